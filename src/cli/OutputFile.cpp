#include "OutputFile.h"

#include "FileError.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary file an interrupt must not leave behind. A signal handler can
// only read a plain buffer, not a std::string.
std::array<char, 4096> PendingTempPath{};

extern "C" void RemovePendingTempAndDie(int signal) {
    if (PendingTempPath[0] != '\0')
        unlink(PendingTempPath.data());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void WatchInterrupts(const std::string& tempPath) {
    if (tempPath.size() >= PendingTempPath.size())
        return;
    tempPath.copy(PendingTempPath.data(), tempPath.size());
    PendingTempPath[tempPath.size()] = '\0';
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        sigaction(signal, nullptr, &old);
        if (old.sa_handler != SIG_DFL)
            continue; // an ignored signal stays ignored
        struct sigaction removeTemp {};
        removeTemp.sa_handler = RemovePendingTempAndDie;
        sigemptyset(&removeTemp.sa_mask);
        sigaction(signal, &removeTemp, nullptr);
    }
}

void ForgetPendingTemp() {
    PendingTempPath[0] = '\0';
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SyncDirectory(const std::string& directory) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return; // the rename has happened; this only hardens it against power loss
    fsync(fd);
    close(fd);
}

} // namespace

TOutputFile::TOutputFile(std::string path) : ShownPath(std::move(path)) {
    Destination = ShownPath;
    struct stat info {};
    if (lstat(ShownPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // Replace what the link points to and keep the link.
        if (char* resolved = realpath(ShownPath.c_str(), nullptr)) {
            Destination = resolved;
            std::free(resolved);
        }
    }
    if (stat(Destination.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            throw TFileError{ShownPath, EISDIR};
        if (!S_ISREG(info.st_mode)) {
            FileFd = open(Destination.c_str(), O_WRONLY | O_CLOEXEC);
            if (FileFd < 0)
                throw TFileError{ShownPath, errno};
            return;
        }
        // Renaming over a file needs only the folder's permission; a file
        // its owner made read-only must still stop us, as it stops "> file".
        if (access(Destination.c_str(), W_OK) != 0)
            throw TFileError{ShownPath, errno};
        Mode = info.st_mode & 07777;
        KeepOwner = true;
        Owner = info.st_uid;
        Group = info.st_gid;
    } else if (errno == ENOENT) {
        Mode = NewFileMode();
    } else {
        throw TFileError{ShownPath, errno};
    }
    OpenTemporaryBeside(Destination);
}

void TOutputFile::OpenTemporaryBeside(const std::string& destination) {
    std::string pattern = DirectoryOf(destination) + "/." + NameOf(destination) + ".XXXXXX";
    // An interrupt between creating the file and watching for interrupts
    // would leave the file behind; it waits until the watch is set.
    sigset_t interrupts;
    sigset_t previous;
    sigemptyset(&interrupts);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&interrupts, signal);
    sigprocmask(SIG_BLOCK, &interrupts, &previous);
    FileFd = mkostemp(pattern.data(), O_CLOEXEC);
    const int createError = errno;
    if (FileFd >= 0)
        WatchInterrupts(pattern);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (FileFd < 0)
        throw TFileError{ShownPath, createError};
    TempPath = std::move(pattern);
}

TOutputFile::~TOutputFile() {
    if (FileFd >= 0)
        close(FileFd);
    if (!TempPath.empty() && !Committed) {
        unlink(TempPath.c_str());
        ForgetPendingTemp();
    }
}

void TOutputFile::Commit() {
    if (TempPath.empty()) {
        const int fd = FileFd;
        FileFd = -1;
        if (close(fd) != 0)
            throw TFileError{ShownPath, errno};
        Committed = true;
        return;
    }
    // Owner first: a change of owner may clear the mode's set-id bits.
    if (KeepOwner && fchown(FileFd, Owner, Group) != 0) {
        // Only root may give a file away; an ordinary user's new copy is theirs.
    }
    if (fchmod(FileFd, Mode) != 0 || fsync(FileFd) != 0)
        throw TFileError{ShownPath, errno};
    const int fd = FileFd;
    FileFd = -1;
    if (close(fd) != 0 || rename(TempPath.c_str(), Destination.c_str()) != 0)
        throw TFileError{ShownPath, errno};
    Committed = true;
    ForgetPendingTemp();
    SyncDirectory(DirectoryOf(Destination));
}
