#include "MainFrm.h"

#include "SaveText.h"
#include "platform/MessageBoxes.h"
#include "platform/TextBox.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QTreeView>

#include <algorithm>
#include <utility>

namespace {

// Qt sizes the kind and date columns of the file list for English samples;
// the Chinese words for a file's kind and the Chinese date are wider. The
// dialog grows by what they gain, so the list still shows every column.
void FitDetailColumns(QFileDialog* dialog) {
    auto* files = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!files)
        return;
    const QFontMetrics metrics(files->font());
    const int padding = metrics.horizontalAdvance(QLatin1Char('w')) * 2;
    const QString kind = QStringLiteral("纯文本文档");
    const QString date = QLocale::system().toString(QDateTime(QDate(2026, 12, 22), QTime(23, 59)),
                                                    QLocale::ShortFormat);
    QHeaderView* header = files->header();
    int gained = 0;
    for (const auto& [column, sample] : {std::pair{2, kind}, std::pair{3, date}}) {
        const int width =
            std::max(header->sectionSize(column), metrics.horizontalAdvance(sample) + padding);
        gained += width - header->sectionSize(column);
        header->resizeSection(column, width);
    }
    dialog->resize(dialog->width() + gained + padding, dialog->height());
}

// Qt's own widget dialog rather than the desktop's: it looks and behaves the
// same on every system, tests can drive it, and it asks before replacing a
// file itself. It has no read-only check box to hide.
QFileDialog* CreateSaveDialog(QWidget* owner) {
    auto* dialog = new QFileDialog(owner);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOptions(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilter(QStringLiteral("文本文件(*.txt)"));
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->setSizeGripEnabled(true);
    FitDetailColumns(dialog);
    return dialog;
}

} // namespace

void TMainForm::cxButton2Click() {
    // Made on first use rather than at start-up: the dialog starts watching
    // the file system as soon as it exists.
    if (!SaveDialog1)
        SaveDialog1 = CreateSaveDialog(this);
    // The dialog's own name box keeps whatever was typed before a cancel;
    // the next showing offers the last confirmed name instead.
    SaveDialog1->selectFile(SaveDialog1FileName);
    if (SaveDialog1FileName.isEmpty())
        if (auto* nameBox = SaveDialog1->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nameBox->clear();
    if (SaveDialog1->exec() != QDialog::Accepted)
        return;
    SaveDialog1FileName = SaveDialog1->selectedFiles().value(0);

    // The box hands out UTF-8 with CR LF, exactly as the file should hold it:
    // the system's 8-bit encoding here is the locale's, which Qt 6 takes to
    // be UTF-8, so the bytes go to disk unconverted and without a BOM.
    const std::string text = cxMemo2->textBytes();
    const QByteArray bytes = QByteArray::fromRawData(text.data(), qsizetype(text.size()));
    if (const auto error = SaveTextFile(SaveDialog1FileName, bytes))
        throw EPlatformError(*error);
}
