#include "OutputFile.h"

#include "FileDescriptorPosix.h"
#include "InterruptCleanup.h"

#include "system/FileReplace.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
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

// ".name.XXXXXX", unless that would be longer than a file system may allow:
// a long name then gives up as much of its end as the temporary file's
// additions take, so the temporary name is no longer than the target's own,
// which the system has accepted (or will, for a new file).
std::string TemporaryPattern(const std::string& destination) {
    constexpr std::string_view prefix = ".";
    constexpr std::string_view suffix = ".XXXXXX";
    // Every file system in use takes names this long.
    constexpr std::size_t alwaysFits = 64;
    std::string name = NameOf(destination);
    const std::size_t added = prefix.size() + suffix.size();
    if (name.size() + added > alwaysFits && name.size() > added) {
        std::size_t keep = name.size() - added;
        // Cut before a character, not inside one.
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
            --keep;
        name.resize(keep);
    }
    return DirectoryOf(destination) + "/" + std::string(prefix) + name + std::string(suffix);
}

// The file a chain of symbolic links ends at, whether it exists or not: a
// link is kept and what it points to is written, as "> link" would.
std::string FollowLinks(const std::string& path, const std::string& shownPath) {
    std::string current = path;
    // As many links as the system itself follows before it gives up.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096), '\0');
        ssize_t size = 0;
        for (;;) {
            size = readlink(current.c_str(), target.data(), target.size());
            if (size < 0)
                throw ErrnoFileError(shownPath, errno);
            if (static_cast<std::size_t>(size) < target.size())
                break;
            target.resize(target.size() * 2); // the link changed meanwhile
        }
        target.resize(static_cast<std::size_t>(size));
        current = target.front() == '/' ? target : DirectoryOf(current) + "/" + target;
    }
    throw ErrnoFileError(shownPath, ELOOP);
}

// The temporary file's descriptor, its name in `tempPath`; or -1 with the
// reason in errno when the folder will not take one.
int CreateTemporaryBeside(const std::string& destination, std::string& tempPath) {
    std::string pattern = TemporaryPattern(destination);
    int fd = -1;
    int createError = 0;
    {
        const TInterruptHold hold;
        fd = mkostemp(pattern.data(), O_CLOEXEC);
        createError = errno;
        if (fd >= 0)
            RemoveOnInterrupt(pattern);
    }
    if (fd >= 0)
        tempPath = std::move(pattern);
    errno = createError;
    return fd;
}

int OpenDirectly(const std::string& destination, const std::string& shownPath, int flags) {
    const int fd = open(destination.c_str(), O_WRONLY | O_CLOEXEC | flags);
    if (fd < 0)
        throw ErrnoFileError(shownPath, errno);
    return fd;
}

} // namespace

TOutputFile::TOutputFile(std::string path) : State(std::make_unique<TState>()) {
    TState& state = *State;
    state.ShownPath = std::move(path);
    state.Destination = FollowLinks(state.ShownPath, state.ShownPath);
    struct stat info {};
    const bool exists = stat(state.Destination.c_str(), &info) == 0;
    if (!exists && errno != ENOENT)
        throw ErrnoFileError(state.ShownPath, errno);
    if (exists) {
        if (S_ISDIR(info.st_mode))
            throw ErrnoFileError(state.ShownPath, EISDIR);
        if (!S_ISREG(info.st_mode)) {
            state.Fd = OpenDirectly(state.Destination, state.ShownPath, 0);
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
    } else {
        state.Mode = NewFileMode();
    }
    state.Fd = CreateTemporaryBeside(state.Destination, state.TempPath);
    if (state.Fd >= 0)
        return;
    // A folder that takes no new file (no write permission, a quota of
    // files) may still hold a file that can be written: then it is written
    // in place, as "> file" would, and a failed run leaves it incomplete.
    if (!exists)
        throw ErrnoFileError(state.ShownPath, errno);
    state.Fd = OpenDirectly(state.Destination, state.ShownPath, O_TRUNC);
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
    if (close(fd) != 0)
        throw ErrnoFileError(state.ShownPath, errno);
    if (const std::error_code error = PutInPlace(state.TempPath, state.Destination))
        throw ErrnoFileError(state.ShownPath, error.value());
    state.Committed = true;
    ForgetOnInterrupt();
    SyncDirectory(DirectoryOf(state.Destination));
}
