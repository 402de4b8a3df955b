#include "SaveText.h"

#include "system/FileReplace.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

namespace {

QString CannotCreate(const QString& path, const QString& reason) {
    const QString fullPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    return QStringLiteral("Cannot create file \"%1\". %2").arg(fullPath, reason);
}

std::filesystem::path NativePath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

QString StreamWriteError() {
    return QStringLiteral("Stream write error");
}

// The file a chain of symbolic links ends at, whether it exists or not.
QString FollowLinks(const QString& path) {
    QString current = path;
    // As many links as the system itself follows before it gives up.
    for (int hop = 0; hop < 40 && QFileInfo(current).isSymbolicLink(); ++hop)
        current = QFileInfo(current).symLinkTarget();
    return current;
}

// ".name.XXXXXX" beside the target; a long name gives up as much of its end
// as the additions take, so the temporary name is no longer than the
// target's, counted both in the bytes of an 8-bit file system and in the
// UTF-16 units of NTFS.
QString TemporaryName(const QString& target, const QString& randomPart) {
    const QFileInfo info(target);
    const QString whole = info.fileName();
    QString name = whole;
    const auto bytes = [](const QString& text) { return QFile::encodeName(text).size(); };
    const auto temporary = [&] { return QLatin1Char('.') + name + QLatin1Char('.') + randomPart; };
    // Every file system in use takes names this long.
    constexpr qsizetype alwaysFits = 64;
    const qsizetype byteLimit = std::max(bytes(whole), alwaysFits);
    const qsizetype unitLimit = std::max(whole.size(), alwaysFits);
    while (!name.isEmpty() && (bytes(temporary()) > byteLimit || temporary().size() > unitLimit)) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1); // a character is kept whole or not at all
    }
    return info.dir().filePath(temporary());
}

QString RandomPart() {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString part;
    for (int i = 0; i < 6; ++i)
        part += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    return part;
}

// A new file beside `target` that no one else has, created with the
// system's default permissions. False, with the reason in `file`, when the
// folder takes none.
bool OpenTemporaryBeside(const QString& target, QFile& file) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.setFileName(TemporaryName(target, RandomPart()));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!file.exists())
            return false;
    }
    return false;
}

// Writes every byte and has the system put them on disk.
bool WriteWhole(QFile& file, QByteArrayView bytes) {
    // A short write is not an error to QIODevice: without the size check a
    // truncated file would be taken for a saved one.
    return file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush() &&
           !SyncToDisk(file.handle());
}

std::optional<QString> WriteInPlace(const QString& path, const QString& target,
                                    QByteArrayView bytes) {
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return CannotCreate(path, file.errorString());
    if (!WriteWhole(file, bytes))
        return StreamWriteError();
    file.close();
    if (file.error() != QFileDevice::NoError)
        return StreamWriteError();
    return std::nullopt;
}

} // namespace

std::optional<QString> SaveTextFile(const QString& path, QByteArrayView bytes) {
    const QString target = FollowLinks(path);
    const QFileInfo info(target);
    const bool exists = info.exists();
    if (exists && !info.isFile() && !info.isDir())
        return WriteInPlace(path, target, bytes);
    if (exists) {
        // A folder or a file its owner made read-only must stop the save, as
        // it stops a plain one, although a rename would get past it. Opening
        // for writing without creating or truncating changes nothing and
        // meets the system's own refusal, in the system's words.
        QFile probe(target);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
            return CannotCreate(path, probe.errorString());
    }

    QFile temporary;
    if (!OpenTemporaryBeside(target, temporary)) {
        if (!exists)
            return CannotCreate(path, temporary.errorString());
        return WriteInPlace(path, target, bytes);
    }
    if (exists)
        temporary.setPermissions(info.permissions());
    if (!WriteWhole(temporary, bytes)) {
        temporary.remove();
        return StreamWriteError();
    }
    temporary.close();
    // Space the file system only finds missing at the end is a write error
    // of the same kind.
    if (temporary.error() != QFileDevice::NoError ||
        PutInPlace(NativePath(temporary.fileName()), NativePath(target))) {
        temporary.remove();
        return StreamWriteError();
    }
    return std::nullopt;
}
