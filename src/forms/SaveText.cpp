#include "forms/SaveText.h"

#include "system/FileWriter.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>

namespace {

QString CannotCreate(const QString& path, const TWriteFailure& failure) {
    const QString fullPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    // The system's text, in Qt's words where its catalogue has them, as
    // Qt's own file errors read.
    return QStringLiteral("Cannot create file \"%1\". %2")
        .arg(fullPath, qt_error_string(failure.Code));
}

QString StreamWriteError() {
    return QStringLiteral("Stream write error");
}

} // namespace

std::optional<QString> SaveTextFile(const QString& path, QByteArrayView bytes) {
    TFileWriter writer;
    // The window must never wait: a FIFO without a reader is refused at once.
    if (const TWriteResult failure =
            writer.Open(std::filesystem::path(path.toStdU16String()), rwRefuse))
        return CannotCreate(path, *failure);
    if (writer.Write(std::string_view(bytes.data(), std::size_t(bytes.size()))) || writer.Commit())
        return StreamWriteError();
    return std::nullopt;
}
