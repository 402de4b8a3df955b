/*
 * Offers the same scratch folder on Windows, where only part of the failure states can be made.
 * Links and read-only files are real; the small disk, the FIFO, foreign owners and the locked
 * folder answer with a reason text instead, and their companion methods do nothing or return
 * neutral values. A caller should look at the returned reason before it relies on the state.
 */
#include "ScratchFolder.h"

#include <windows.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

bool IsExpectedError(TExpectedError expected, int code) {
    // The code arrives as int, while the Windows error constants are compared as DWORD.
    const auto error = static_cast<DWORD>(code);
    switch (expected) {
    case eeNone:
        return error == ERROR_SUCCESS;
    case eeNoSpace:
        return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
    case eeLinkLoop:
        return error == ERROR_CANT_RESOLVE_FILENAME || error == ERROR_TOO_MANY_LINKS;
    case eeNoReader:
        return error == ERROR_PIPE_NOT_CONNECTED;
    // Both cases share one code, so a match cannot tell a refused file from a folder used as a
    // file.
    case eeDenied:
    case eeIsFolder: // as cmd.exe refuses "> folder"
        return error == ERROR_ACCESS_DENIED;
    case eeMissingFolder:
        return error == ERROR_PATH_NOT_FOUND;
    }
    return false;
}

TScratchFolder::TScratchFolder(const std::string& name)
    : Root(fs::temp_directory_path() / ("vemora-writer-" + name)) {
    fs::remove_all(Root);
    fs::create_directories(Root);
}

TScratchFolder::~TScratchFolder() {
    std::error_code ignored;
    // The read-only attribute set by MakeReadOnly can block deletion, so it is cleared first. Only
    // direct entries are visited, not those in subfolders.
    for (const auto& entry : fs::directory_iterator(Root, ignored))
        SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(Root, ignored);
}

std::vector<std::string> TScratchFolder::Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Root)) {
        // Names come out as UTF-8 whatever the active code page is; the char8_t units are copied
        // one by one into a plain string.
        const std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TWhyNot TScratchFolder::MountSmall(const char*) {
    return std::string("no small file system of the test's own on Windows");
}

// MountSmall never provides a disk of its own here, so there is none to fill.
void TScratchFolder::FillDisk() {}

TWhyNot TScratchFolder::MakeFifo(const std::string&) {
    return std::string("Windows has no FIFO in a folder");
}

void TScratchFolder::OpenFifoReader(const std::string&) {}

void TScratchFolder::CloseFifoReader() {}

std::future<std::string> TScratchFolder::ReadFifo(const std::string&) {
    // Deferred means no thread starts: the empty string is produced when the caller asks for it.
    return std::async(std::launch::deferred, [] { return std::string(); });
}

TWhyNot TScratchFolder::GiveAway(const std::string&, unsigned, unsigned, unsigned) {
    return std::string("owners and modes are ACLs on Windows, which ReplaceFileW keeps");
}

void TScratchFolder::Ownership(const std::string&, unsigned& owner, unsigned& group,
                               unsigned& mode) const {
    // Fixed zeros, so values taken before and after a save compare equal.
    owner = group = mode = 0;
}

TWhyNot TScratchFolder::MakeReadOnly(const std::string& name) {
    // This call replaces the whole attribute set of the file, not just the read-only flag.
    if (!SetFileAttributesW(Path(name).c_str(), FILE_ATTRIBUTE_READONLY))
        return std::string("cannot make the file read-only");
    return std::nullopt;
}

TWhyNot TScratchFolder::Link(const std::string& name, const std::string& target) {
    std::error_code error;
    // The target is taken as UTF-8, matching Entries. The error_code overload turns a refusal,
    // such as a missing privilege to make links, into a reason text instead of an exception.
    fs::create_symlink(fs::path(std::u8string(target.begin(), target.end())), Path(name), error);
    if (error)
        return "cannot make a link here: " + error.message();
    return std::nullopt;
}

TWhyNot TScratchFolder::LockFolder() {
    return std::string("a folder's write permission is an ACL on Windows");
}

TWhyNot TScratchFolder::BecomeNobody() {
    // No switch takes place, yet nullopt lets the case go on as the current user.
    return std::nullopt;
}

void TScratchFolder::BecomeSelf() {}
