#include "FileReplace.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

bool FlushToDisk(QFile& file) {
    // A device or a FIFO has no disk to go to (EINVAL): its bytes are gone.
    return file.flush() && (::fsync(file.handle()) == 0 || errno == EINVAL);
}

bool ReplaceFile(const QString& finished, const QString& target) {
    // rename(2) replaces in one step; Qt's own rename refuses an existing
    // target.
    return std::rename(QFile::encodeName(finished).constData(),
                       QFile::encodeName(target).constData()) == 0;
}
