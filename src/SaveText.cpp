#include "SaveText.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString CannotCreate(const QString& path, const QString& reason) {
    const QString fullPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    return QStringLiteral("Cannot create file \"%1\". %2").arg(fullPath, reason);
}

// QSaveFile words two refusals of an existing target in its own terms
// ("Existing file … is not writable", "Filename refers to a directory"),
// where the user should read the system's reason. Opening the target for
// writing without creating or truncating it changes nothing and meets the
// same refusal from the system. When the target itself is writable, the
// temporary file beside it was refused, and QSaveFile's text already is the
// system's (it comes from the failing call's errno).
QString SystemReasonForRefusal(const QString& path, const QSaveFile& refused) {
    if (QFileInfo::exists(path)) {
        QFile target(path);
        if (!target.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
            return target.errorString();
    }
    return refused.errorString();
}

} // namespace

std::optional<QString> SaveTextFile(const QString& path, QByteArrayView bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return CannotCreate(path, SystemReasonForRefusal(path, file));

    // A short write is not an error to QIODevice: without this check commit()
    // would rename a truncated file over the old one.
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        file.cancelWriting();
        return QStringLiteral("Stream write error");
    }
    // commit() flushes to disk before the rename; space the file system only
    // finds missing then is a write error of the same kind.
    if (!file.commit())
        return QStringLiteral("Stream write error");
    return std::nullopt;
}
