/*
 * Mounts a size-limited tmpfs over a new temporary folder, remounts it read-only on request and
 * detaches it before the folder itself is removed.
 */
#include "ScratchMount.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

ScratchMount::ScratchMount(const char* size) {
    if (!root_.isValid()) {
        reason_ = QStringLiteral("no temporary folder: ") + root_.errorString();
        return;
    }
    options_ = QByteArray("size=") + size;
    if (::mount("tmpfs", native(), "tmpfs", MS_NOSUID | MS_NODEV, options_.constData()) != 0) {
        reason_ = QStringLiteral("cannot mount a tmpfs here (%1)")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    mounted_ = true;
}

ScratchMount::~ScratchMount() {
    if (mounted_)
        ::umount2(native(), MNT_DETACH);
}

bool ScratchMount::makeReadOnly() {
    // A remount sets the flags afresh, so nosuid and nodev are repeated here or they would be
    // dropped.
    return ::mount("tmpfs", native(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                   options_.constData()) == 0;
}

const char* ScratchMount::native() const {
    // Kept in a member so that the returned pointer outlives this call; the next call replaces it.
    nativePath_ = QFile::encodeName(root_.path());
    return nativePath_.constData();
}
