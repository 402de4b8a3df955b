// A small tmpfs of its own for tests that need a full disk or a read-only
// folder for real. Root ignores permission bits, so a read-only mount is the
// one refusal that holds for every user; a size limit is the one full disk
// that does not fill the machine's. Mounting needs root (or CAP_SYS_ADMIN):
// where it is refused, reason() says why and the test skips.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

class ScratchMount {
public:
    explicit ScratchMount(const char* size = "64k") {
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
    ~ScratchMount() {
        if (mounted_)
            ::umount2(native(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return mounted_; }
    QString reason() const { return reason_; }
    QString path() const { return root_.path(); }
    QString filePath(const QString& name) const { return QDir(path()).filePath(name); }

    // Files put there before the remount stay readable afterwards.
    bool makeReadOnly() {
        return ::mount("tmpfs", native(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                       options_.constData()) == 0;
    }

private:
    const char* native() const {
        nativePath_ = QFile::encodeName(root_.path());
        return nativePath_.constData();
    }

    QTemporaryDir root_;
    QByteArray options_;
    mutable QByteArray nativePath_;
    QString reason_;
    bool mounted_ = false;
};
