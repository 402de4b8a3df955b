// A small tmpfs of its own for tests that need a full disk or a read-only
// folder for real. Root ignores permission bits, so a read-only mount is the
// one refusal that holds for every user; a size limit is the one full disk
// that does not fill the machine's. Mounting needs root (or CAP_SYS_ADMIN)
// and Linux (ScratchMountLinux.cpp): where it is refused or there is no
// tmpfs (ScratchMountOther.cpp), reason() says why and the test skips.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

class ScratchMount {
public:
    explicit ScratchMount(const char* size = "64k");
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return mounted_; }
    QString reason() const { return reason_; }
    QString path() const { return root_.path(); }
    QString filePath(const QString& name) const { return QDir(path()).filePath(name); }

    // Files put there before the remount stay readable afterwards.
    bool makeReadOnly();

private:
    const char* native() const;

    QTemporaryDir root_;
    QByteArray options_;
    mutable QByteArray nativePath_;
    QString reason_;
    bool mounted_ = false;
};
