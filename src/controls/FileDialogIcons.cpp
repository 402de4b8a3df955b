#include "controls/FileDialogIcons.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QMimeType>
#include <QObject>

namespace {

class TNameOnlyFileIcons : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot())
            return icon(Drive);
        if (info.isDir())
            return icon(Folder);
        const QMimeType kind = KindByName(info);
        return QIcon::fromTheme(kind.iconName(),
                                QIcon::fromTheme(kind.genericIconName(), icon(File)));
    }

    QString type(const QFileInfo& info) const override {
        if (info.isDir())
            return QFileIconProvider::type(info); // "Folder", "Drive": no file is read
        return KindByName(info).comment();
    }

private:
    // By the name alone: MatchExtension reads nothing of the file.
    static QMimeType KindByName(const QFileInfo& info) {
        return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    }
};

// The dialog does not own its provider. As a child made after the
// dialog's file list, this goes only after the list and the thread that
// asks it.
class TIconsKeeper : public QObject {
public:
    explicit TIconsKeeper(QFileDialog* dialog) : QObject(dialog) {}
    TNameOnlyFileIcons Icons;
};

} // namespace

void UseNameOnlyFileIcons(QFileDialog* dialog) {
    dialog->setIconProvider(&(new TIconsKeeper(dialog))->Icons);
}
