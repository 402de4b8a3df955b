#include "system/FileWriter.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

struct TFileWriter::TState {
    TMode Mode = wmNone;
    int Fd = -1;
    std::string Destination; // the file replaced: the path, or where its links end
    std::string TempPath;    // while a temporary file exists
    bool Existed = false;
    struct stat Old {};
    TTemporaryFileWatch* Watch = nullptr;
};

namespace {

TWriteFailure Failure(TWriteStep step, int code) {
    return TWriteFailure{step, code, SystemErrorText(code), code == EPIPE};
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

// The file a chain of symbolic links ends at, whether it exists or not, or
// the errno of a link that cannot be read; a loop is ELOOP, as the system
// says it.
int FollowLinks(std::string& current) {
    // As many links as Linux follows before it gives up.
    for (int hop = 0; hop <= 40; ++hop) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return 0;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096), '\0');
        ssize_t size = 0;
        for (;;) {
            size = readlink(current.c_str(), target.data(), target.size());
            if (size < 0)
                return errno;
            if (static_cast<std::size_t>(size) < target.size())
                break;
            target.resize(target.size() * 2); // the link changed meanwhile
        }
        target.resize(static_cast<std::size_t>(size));
        current = target.front() == '/' ? target : DirectoryOf(current) + "/" + target;
    }
    return ELOOP;
}

// ".name.XXXXXX", unless that would be longer than a file system may allow:
// a long name then gives up as much of its end as the additions take, so the
// temporary name is no longer than the target's own, which the system has
// accepted (or will, for a new file).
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

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A folder that refuses the user, not one out of room: only then may the
// file be written in place.
bool RefusedForPermission(int error) {
    return error == EACCES || error == EPERM;
}

void SyncDirectory(const std::string& directory) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return; // the rename has happened; this only hardens it against power loss
    fsync(fd);
    close(fd);
}

// The old file's owner and group on the new one where the process may give
// them, then its mode; a set-id bit only with the owner or group it is for.
int TakeOverOwnerAndMode(int fd, const struct stat& old) {
    // Else the old group, where it is one of the user's own; else the new
    // file stays the user's, as any file the user makes.
    if (fchown(fd, old.st_uid, old.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    }
    struct stat now {};
    if (fstat(fd, &now) != 0)
        return errno;
    mode_t mode = old.st_mode & 07777;
    if (now.st_uid != old.st_uid)
        mode &= ~S_ISUID;
    if (now.st_gid != old.st_gid)
        mode &= ~S_ISGID;
    return fchmod(fd, mode) == 0 ? 0 : errno;
}

// While one lives, a write to a pipe whose reader has gone fails with EPIPE
// instead of ending the process (a window would lose its unsaved text);
// a SIGPIPE it raised is taken back, so none is left pending.
class TPipeSignalHeld {
public:
    TPipeSignalHeld() {
        sigemptyset(&Pipe);
        sigaddset(&Pipe, SIGPIPE);
        sigpending(&Before);
        pthread_sigmask(SIG_BLOCK, &Pipe, &Old);
    }
    ~TPipeSignalHeld() {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE) == 1 && sigismember(&Before, SIGPIPE) != 1) {
            const timespec now{};
            sigtimedwait(&Pipe, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &Old, nullptr);
    }
    TPipeSignalHeld(const TPipeSignalHeld&) = delete;
    TPipeSignalHeld& operator=(const TPipeSignalHeld&) = delete;

private:
    sigset_t Pipe{}, Old{}, Before{};
};

} // namespace

std::string SystemErrorText(int code) {
    return std::strerror(code);
}

TFileWriter::TFileWriter() : State(std::make_unique<TState>()) {}

TFileWriter::~TFileWriter() {
    TState& state = *State;
    if (state.Fd >= 0)
        close(state.Fd);
    if (!state.TempPath.empty()) {
        unlink(state.TempPath.c_str());
        if (state.Watch)
            state.Watch->Gone();
    }
}

TFileWriter::TMode TFileWriter::Mode() const {
    return State->Mode;
}

TWriteResult TFileWriter::Open(const std::filesystem::path& path, TReaderWait readerWait,
                               TTemporaryFileWatch* watch) {
    TState& state = *State;
    state.Watch = watch;
    state.Destination = path.native();
    if (const int error = FollowLinks(state.Destination))
        return Failure(wsOpen, error);

    // Opening what is there changes nothing yet. It meets the system's own
    // refusal of a file that may not be written (which a rename would get
    // past), never waits for a FIFO's reader, and says what the file is.
    constexpr int probing = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int existing = open(state.Destination.c_str(), probing);
    if (existing < 0 && errno == ENXIO && readerWait == rwWait)
        existing = open(state.Destination.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (existing < 0 && errno != ENOENT)
        return Failure(wsOpen, errno);
    if (existing >= 0) {
        if (fstat(existing, &state.Old) != 0) {
            const int error = errno;
            close(existing);
            return Failure(wsOpen, error);
        }
        if (!S_ISREG(state.Old.st_mode)) {
            // A device or a FIFO with a reader: written as it is, and
            // waited on like any other write from now on.
            fcntl(existing, F_SETFL, fcntl(existing, F_GETFL) & ~O_NONBLOCK);
            state.Fd = existing;
            state.Mode = wmDirect;
            return std::nullopt;
        }
        state.Existed = true;
    }

    std::string pattern = TemporaryPattern(state.Destination);
    int temporary = -1;
    int createError = 0;
    if (watch)
        watch->Hold();
    temporary = mkostemp(pattern.data(), O_CLOEXEC);
    createError = errno;
    if (temporary >= 0) {
        state.TempPath = pattern;
        if (watch)
            watch->Created(state.TempPath);
    }
    if (watch)
        watch->Release();

    if (temporary >= 0) {
        if (existing >= 0)
            close(existing);
        state.Fd = temporary;
        state.Mode = wmReplace;
        return std::nullopt;
    }
    if (existing < 0 || !RefusedForPermission(createError)) {
        if (existing >= 0)
            close(existing);
        return Failure(wsOpen, createError);
    }
    // The folder refuses a new file, the file itself takes writes.
    fcntl(existing, F_SETFL, fcntl(existing, F_GETFL) & ~O_NONBLOCK);
    if (ftruncate(existing, 0) != 0) {
        const int error = errno;
        close(existing);
        return Failure(wsOpen, error);
    }
    state.Fd = existing;
    state.Mode = wmInPlace;
    return std::nullopt;
}

TWriteResult TFileWriter::Write(std::string_view bytes) {
    TState& state = *State;
    // Only a FIFO or a device has a reader that may go.
    std::optional<TPipeSignalHeld> pipeSignal;
    if (state.Mode == wmDirect)
        pipeSignal.emplace();
    while (!bytes.empty()) {
        const ssize_t written = write(state.Fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            if (!state.TempPath.empty()) {
                close(state.Fd);
                state.Fd = -1;
                unlink(state.TempPath.c_str());
                state.TempPath.clear();
                if (state.Watch)
                    state.Watch->Gone();
            }
            return Failure(wsWrite, error);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

TWriteResult TFileWriter::Commit() {
    TState& state = *State;
    const int fd = state.Fd;
    state.Fd = -1;
    int error = 0;
    if (state.Mode == wmReplace) {
        error = state.Existed ? TakeOverOwnerAndMode(fd, state.Old)
                              : (fchmod(fd, NewFileMode()) == 0 ? 0 : errno);
        if (error == 0 && fsync(fd) != 0)
            error = errno;
    } else if (state.Mode == wmInPlace && fsync(fd) != 0) {
        error = errno;
    }
    // Space the file system only finds missing at the end shows here too.
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && state.Mode == wmReplace &&
        std::rename(state.TempPath.c_str(), state.Destination.c_str()) != 0)
        error = errno;
    if (error != 0)
        return Failure(wsCommit, error); // the destructor removes the temporary file
    if (state.Mode == wmReplace) {
        state.TempPath.clear();
        if (state.Watch)
            state.Watch->Gone();
        SyncDirectory(DirectoryOf(state.Destination));
    }
    return std::nullopt;
}
