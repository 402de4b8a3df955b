#include "forms/MainFrm.h"

#include "controls/FileDialogColumns.h"
#include "controls/FileDialogIcons.h"
#include "controls/MessageBoxes.h"
#include "controls/TextBox.h"
#include "forms/SaveText.h"
#include "forms/SavedBytes.h"

#include <QByteArrayView>
#include <QFileDialog>
#include <QLineEdit>

namespace {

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
    // Showing /proc or /dev must never read a file, which may block.
    UseNameOnlyFileIcons(dialog);
    FitFileListColumns(dialog);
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

    // The box hands out UTF-8 with CR LF; the file holds the same lines in
    // the system's 8-bit code page, without a BOM. Where that is UTF-8 the
    // box's own buffer is written as it lies, without a copy.
    const TSystemText saved = SavedBytes(cxMemo2->bytesView());
    const std::string_view bytes = saved.Bytes();
    if (const auto error = SaveTextFile(SaveDialog1FileName,
                                        QByteArrayView(bytes.data(), qsizetype(bytes.size()))))
        throw EPlatformError(*error);
}
