#include "OutputFile.h"

#include "FileDescriptorPosix.h"
#include "InterruptCleanup.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

struct TOutputFile::TState {
    std::string ShownPath;   // as the user typed it, for messages
    std::string Destination; // the file replaced: the path, or its symlink's target
    std::string TempPath;    // empty when writing directly
    int Fd = -1;
    mode_t Mode = 0;
    bool KeepOwner = false;
    uid_t Owner = 0;
    gid_t Group = 0;
    bool Committed = false;
};

namespace {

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

// The temporary file's descriptor; its name goes to `tempPath`.
int CreateTemporaryBeside(const std::string& destination, const std::string& shownPath,
                          std::string& tempPath) {
    std::string pattern = DirectoryOf(destination) + "/." + NameOf(destination) + ".XXXXXX";
    int fd = -1;
    int createError = 0;
    {
        const TInterruptHold hold;
        fd = mkostemp(pattern.data(), O_CLOEXEC);
        createError = errno;
        if (fd >= 0)
            RemoveOnInterrupt(pattern);
    }
    if (fd < 0)
        throw ErrnoFileError(shownPath, createError);
    tempPath = std::move(pattern);
    return fd;
}

} // namespace

TOutputFile::TOutputFile(std::string path) : State(std::make_unique<TState>()) {
    TState& state = *State;
    state.ShownPath = std::move(path);
    state.Destination = state.ShownPath;
    struct stat info {};
    if (lstat(state.ShownPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // Replace what the link points to and keep the link.
        if (char* resolved = realpath(state.ShownPath.c_str(), nullptr)) {
            state.Destination = resolved;
            std::free(resolved);
        }
    }
    if (stat(state.Destination.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            throw ErrnoFileError(state.ShownPath, EISDIR);
        if (!S_ISREG(info.st_mode)) {
            state.Fd = open(state.Destination.c_str(), O_WRONLY | O_CLOEXEC);
            if (state.Fd < 0)
                throw ErrnoFileError(state.ShownPath, errno);
            return;
        }
        // Renaming over a file needs only the folder's permission; a file
        // its owner made read-only must still stop us, as it stops "> file".
        if (access(state.Destination.c_str(), W_OK) != 0)
            throw ErrnoFileError(state.ShownPath, errno);
        state.Mode = info.st_mode & 07777;
        state.KeepOwner = true;
        state.Owner = info.st_uid;
        state.Group = info.st_gid;
    } else if (errno == ENOENT) {
        state.Mode = NewFileMode();
    } else {
        throw ErrnoFileError(state.ShownPath, errno);
    }
    state.Fd = CreateTemporaryBeside(state.Destination, state.ShownPath, state.TempPath);
}

TOutputFile::~TOutputFile() {
    TState& state = *State;
    if (state.Fd >= 0)
        close(state.Fd);
    if (!state.TempPath.empty() && !state.Committed) {
        unlink(state.TempPath.c_str());
        ForgetOnInterrupt();
    }
}

const std::string& TOutputFile::Path() const {
    return State->ShownPath;
}

void TOutputFile::Write(std::string_view block) {
    WriteAllToFd(State->Fd, block, State->ShownPath);
}

void TOutputFile::Commit() {
    TState& state = *State;
    if (state.TempPath.empty()) {
        const int fd = state.Fd;
        state.Fd = -1;
        if (close(fd) != 0)
            throw ErrnoFileError(state.ShownPath, errno);
        state.Committed = true;
        return;
    }
    // Owner first: a change of owner may clear the mode's set-id bits.
    if (state.KeepOwner && fchown(state.Fd, state.Owner, state.Group) != 0) {
        // Only root may give a file away; an ordinary user's new copy is theirs.
    }
    if (fchmod(state.Fd, state.Mode) != 0 || fsync(state.Fd) != 0)
        throw ErrnoFileError(state.ShownPath, errno);
    const int fd = state.Fd;
    state.Fd = -1;
    if (close(fd) != 0 || rename(state.TempPath.c_str(), state.Destination.c_str()) != 0)
        throw ErrnoFileError(state.ShownPath, errno);
    state.Committed = true;
    ForgetOnInterrupt();
    SyncDirectory(DirectoryOf(state.Destination));
}
