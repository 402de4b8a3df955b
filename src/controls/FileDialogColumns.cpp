/*
 * Widens two columns of the dialog's file list once, at the call, then leaves an event filter on
 * the dialog that grows it at each showing by whatever width the columns still lack. Both steps
 * look the list up by its object name and do nothing where it isn't found.
 */
#include "controls/FileDialogColumns.h"

#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>

#include <algorithm>
#include <utility>

namespace {

QTreeView* FileList(QFileDialog* dialog) {
    return dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
}

int Padding(const QWidget* list) {
    return list->fontMetrics().horizontalAdvance(QLatin1Char('w')) * 2;
}

// The list's share of the dialog is known only once the dialog is laid out
// for showing, which is when this widens it.
class TWidenOnShow : public QObject {
public:
    explicit TWidenOnShow(QFileDialog* dialog) : QObject(dialog) {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* dialog = static_cast<QFileDialog*>(watched);
            if (QTreeView* list = FileList(dialog)) {
                // Columns totalling 700 with a padding of 20 in a viewport of 650 lack 70 pixels;
                // zero or less leaves the dialog's width alone, so it never shrinks here.
                const int missing =
                    list->header()->length() + Padding(list) - list->viewport()->width();
                if (missing > 0)
                    dialog->resize(dialog->width() + missing, dialog->height());
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void FitFileListColumns(QFileDialog* dialog) {
    QTreeView* list = FileList(dialog);
    if (!list)
        return;
    const QFontMetrics metrics = list->fontMetrics();
    const QString kind = QStringLiteral("纯文本文档");
    const QString date = QLocale::system().toString(QDateTime(QDate(2026, 12, 22), QTime(23, 59)),
                                                    QLocale::ShortFormat);
    QHeaderView* header = list->header();
    // A section only grows: with a sample of 90 and a padding of 20, one of 80 becomes 110, while
    // one of 150 stays.
    for (const auto& [column, sample] : {std::pair{2, kind}, std::pair{3, date}})
        header->resizeSection(column, std::max(header->sectionSize(column),
                                               metrics.horizontalAdvance(sample) + Padding(list)));
    // The dialog owns the filter as its parent, so nothing here has to delete it.
    new TWidenOnShow(dialog);
}
