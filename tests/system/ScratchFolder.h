// A folder of the writer tests' own, and what a test does to it that only
// some systems can: a small file system of its own (for a full disk or no
// free inode), a FIFO, another user's file, a link. Each returns why it
// cannot be done here, or nothing, so a case that needs it skips and says why.
#pragma once

#include "system/FileWriter.h"

#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

// How a failure is meant, whatever the system's code for it.
enum TExpectedError : std::uint8_t {
    eeNone,
    eeNoSpace,      // a full disk, or no inode left
    eeLinkLoop,     // links that lead back to themselves
    eeNoReader,     // a FIFO no one reads
    eeDenied,       // a read-only file
    eeIsFolder,     // the target is a folder
    eeMissingFolder // the folder is not there
};

bool IsExpectedError(TExpectedError expected, int code);

using TWhyNot = std::optional<std::string>;

class TScratchFolder {
public:
    explicit TScratchFolder(const std::string& name);
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    // `name` is UTF-8, as on every system the tests' own names are.
    std::filesystem::path Path(const std::string& name) const {
        return Root / std::filesystem::path(std::u8string(name.begin(), name.end()));
    }
    // Names in the folder, hidden ones included, sorted.
    std::vector<std::string> Entries() const;

    // The folder becomes a small tmpfs (mount options such as
    // "size=64k,nr_inodes=3").
    TWhyNot MountSmall(const char* options);
    // Takes what space is left in a file "filler".
    void FillDisk();
    TWhyNot MakeFifo(const std::string& name);
    // A reader that opens the FIFO and reads nothing until it goes.
    void OpenFifoReader(const std::string& name);
    void CloseFifoReader();
    // Reads everything a FIFO gets until the writer closes it.
    std::future<std::string> ReadFifo(const std::string& name);
    // The file becomes another user's, with `mode`.
    TWhyNot GiveAway(const std::string& name, unsigned owner, unsigned group, unsigned mode);
    // Its owner, group and mode, as GiveAway set them.
    void Ownership(const std::string& name, unsigned& owner, unsigned& group, unsigned& mode) const;
    // Read-only for its owner and for nobody (see BecomeNobody).
    TWhyNot MakeReadOnly(const std::string& name);
    TWhyNot Link(const std::string& name, const std::string& target);
    // The folder takes no new file from the user, whom the next call to
    // BecomeNobody makes an ordinary one where the test runs as root.
    TWhyNot LockFolder();
    static TWhyNot BecomeNobody();
    static void BecomeSelf();

private:
    std::filesystem::path Root;
    bool Mounted = false;
    int FifoReader = -1;
};
