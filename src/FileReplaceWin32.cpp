#include "FileReplace.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <io.h>
#include <windows.h>

bool FlushToDisk(QFile& file) {
    if (!file.flush())
        return false;
    // Qt hands out a C runtime descriptor for its handle; the system call
    // wants the handle behind it.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    // A device or a pipe has no disk to go to: its bytes are gone.
    return FlushFileBuffers(handle) != 0 || GetFileType(handle) != FILE_TYPE_DISK;
}

bool ReplaceFile(const QString& finished, const QString& target) {
    const std::wstring from = QDir::toNativeSeparators(finished).toStdWString();
    const std::wstring to = QDir::toNativeSeparators(target).toStdWString();
    // ReplaceFileW keeps what the old file had of its own (attributes,
    // security, creation time), as an edit in place would; a new file is
    // simply renamed into place. Both replace in one step.
    if (ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                     nullptr))
        return true;
    const DWORD error = GetLastError();
    // Not there, or removed without the new one taking its name: either way
    // the name is free for a rename.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
        error != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        return false;
    return MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
