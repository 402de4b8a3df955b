#include "system/FileReplace.h"

#include <io.h>
#include <windows.h>

namespace {

std::error_code LastError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

} // namespace

std::error_code SyncToDisk(int descriptor) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    if (handle == INVALID_HANDLE_VALUE)
        return std::make_error_code(std::errc::bad_file_descriptor);
    // A device or a pipe has no disk to go to: its bytes are gone.
    if (FlushFileBuffers(handle) || GetFileType(handle) != FILE_TYPE_DISK)
        return {};
    return LastError();
}

std::error_code PutInPlace(const std::filesystem::path& finished,
                           const std::filesystem::path& target) {
    // ReplaceFileW keeps what the old file had of its own (attributes,
    // security, creation time); a new file is simply renamed into place.
    // Both replace in one step.
    if (ReplaceFileW(target.c_str(), finished.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                     nullptr, nullptr))
        return {};
    const DWORD error = GetLastError();
    // Not there (any more), or removed without the new one taking its name:
    // either way the name is free for a rename.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
        error != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        return {static_cast<int>(error), std::system_category()};
    if (MoveFileExW(finished.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return LastError();
}
