/*
 * Builds a throwaway folder under the system temp path and brings it into states that make a file
 * save fail, such as a full disk, a FIFO without a reader, a link loop or missing permission.
 * Setup steps that can be impossible return a reason as text, and nullopt once the state is in
 * place. The destructor undoes the mount and the lock before it deletes the tree. A case that
 * calls BecomeNobody has to call BecomeSelf before the folder goes, since unmounting needs root
 * again.
 */
#include "ScratchFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Each expected error maps to one errno value, so the code passed in must be the errno of the
// failed call, or 0 for success.
bool IsExpectedError(TExpectedError expected, int code) {
    switch (expected) {
    case eeNone:
        return code == 0;
    case eeNoSpace:
        return code == ENOSPC;
    case eeLinkLoop:
        return code == ELOOP;
    case eeNoReader:
        return code == ENXIO;
    case eeDenied:
        return code == EACCES;
    case eeIsFolder:
        return code == EISDIR;
    case eeMissingFolder:
        return code == ENOENT;
    }
    return false;
}

TScratchFolder::TScratchFolder(const std::string& name)
    : Root(fs::temp_directory_path() / ("vemora-writer-" + name)) {
    // Clears what an earlier run with the same name left behind; two live folders must therefore
    // not share a name.
    fs::remove_all(Root);
    fs::create_directories(Root);
}

TScratchFolder::~TScratchFolder() {
    CloseFifoReader();
    // LockFolder may have taken the write bit, and without it a user other than root could not
    // delete the entries.
    chmod(Root.c_str(), 0755);
    // A mount point cannot be removed while mounted. MNT_DETACH works even if a descriptor inside
    // is still open.
    if (Mounted)
        umount2(Root.c_str(), MNT_DETACH);
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ignored;
    fs::remove_all(Root, ignored);
}

std::vector<std::string> TScratchFolder::Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Root))
        names.push_back(entry.path().filename().string());
    // The directory iterator promises no order, so sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// The options string goes to tmpfs as it is, for example a size limit. The mount hides whatever
// Root held before, so call this before creating files.
TWhyNot TScratchFolder::MountSmall(const char* options) {
    if (mount("tmpfs", Root.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options) != 0)
        return std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    Mounted = true;
    return std::nullopt;
}

// Writes until the disk refuses, so it belongs after a successful MountSmall; otherwise it would
// fill the file system that holds the temp folder.
void TScratchFolder::FillDisk() {
    const int fd = open(Path("filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::string page(4096, 'f');
    while (write(fd, page.data(), page.size()) > 0) {
    }
    // A whole page can be refused while a few bytes still fit; single bytes use up that rest.
    while (write(fd, "f", 1) > 0) {
    }
    close(fd);
}

TWhyNot TScratchFolder::MakeFifo(const std::string& name) {
    if (mkfifo(Path(name).c_str(), 0666) != 0)
        return std::string("cannot make a FIFO: ") + std::strerror(errno);
    return std::nullopt;
}

void TScratchFolder::OpenFifoReader(const std::string& name) {
    // With O_NONBLOCK the open returns at once instead of waiting for a writer.
    FifoReader = open(Path(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

void TScratchFolder::CloseFifoReader() {
    if (FifoReader >= 0)
        close(FifoReader);
    // Back to -1, so the destructor can call this again without closing a descriptor twice.
    FifoReader = -1;
}

// Keep the returned future: its destructor waits for the reading thread, so dropping it would
// block before the writer starts.
std::future<std::string> TScratchFolder::ReadFifo(const std::string& name) {
    // Open before the writer looks, so it finds a reader.
    const int fd = open(Path(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return std::async(std::launch::async, [fd] {
        std::string got;
        if (fd < 0)
            return got;
        // Clears O_NONBLOCK, so once a writer is connected read waits for data instead of failing
        // with EAGAIN.
        fcntl(fd, F_SETFL, 0);
        char chunk[65536];
        // The end of the file before any writer came only means that none
        // has come yet; after the first bytes it means the writer is done.
        for (int wait = 0; wait < 10000;) {
            const ssize_t size = read(fd, chunk, sizeof chunk);
            if (size > 0) {
                got.append(chunk, static_cast<std::size_t>(size));
            } else if (size == 0 && got.empty()) {
                // 10000 waits of 1 ms give a writer roughly ten seconds to appear; after that the
                // result is empty.
                usleep(1000);
                ++wait;
            } else {
                break;
            }
        }
        close(fd);
        return got;
    });
}

TWhyNot TScratchFolder::GiveAway(const std::string& name, unsigned owner, unsigned group,
                                 unsigned mode) {
    if (geteuid() != 0)
        return std::string("only root gives a file to another user");
    // The mode comes after the owner because chown can clear the set-user-ID and set-group-ID
    // bits.
    if (chown(Path(name).c_str(), owner, group) != 0 || chmod(Path(name).c_str(), mode) != 0)
        return std::string("cannot give the file away: ") + std::strerror(errno);
    return std::nullopt;
}

void TScratchFolder::Ownership(const std::string& name, unsigned& owner, unsigned& group,
                               unsigned& mode) const {
    struct stat info {};
    stat(Path(name).c_str(), &info);
    owner = info.st_uid;
    group = info.st_gid;
    // Drops the file type and keeps the permission and special bits: 0100644 becomes 0644.
    mode = info.st_mode & 07777;
}

TWhyNot TScratchFolder::MakeReadOnly(const std::string& name) {
    // Root writes through permission bits: the case saves as nobody.
    chmod(Path(name).c_str(), 0444);
    return std::nullopt;
}

// The target is stored as text and need not exist. A relative one is resolved from the link's own
// folder, so a link naming itself makes a loop.
TWhyNot TScratchFolder::Link(const std::string& name, const std::string& target) {
    if (symlink(target.c_str(), Path(name).c_str()) != 0)
        return std::string("cannot make a link: ") + std::strerror(errno);
    return std::nullopt;
}

TWhyNot TScratchFolder::LockFolder() {
    // Without the write bit nobody but root can create, rename or delete entries here; existing
    // files keep their own modes.
    chmod(Root.c_str(), 0555);
    return std::nullopt;
}

TWhyNot TScratchFolder::BecomeNobody() {
    // An ordinary user is already bound by permission bits, so there is nothing to switch.
    if (geteuid() != 0)
        return std::nullopt;
    // The group goes first, as changing it needs the root rights that seteuid gives up. Only
    // effective ids change; the real user id stays 0 and lets BecomeSelf return.
    if (setegid(65534) != 0 || seteuid(65534) != 0)
        return std::string("root cannot act as nobody here");
    return std::nullopt;
}

void TScratchFolder::BecomeSelf() {
    // Reverse order: the user id first, to regain the right to set the group. A process not
    // started by root skips all of this.
    if (getuid() == 0 && geteuid() != 0 && (seteuid(0) != 0 || setegid(0) != 0))
        std::abort(); // the other cases must not run as nobody
}
