#include "system/FileWriter.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

struct TFileWriter::TState {
    TMode Mode = wmNone;
    HANDLE File = INVALID_HANDLE_VALUE;
    std::wstring Destination; // the file replaced: the path, or where its links end
    std::wstring TempPath;    // while a temporary file exists
    bool Existed = false;
    TTemporaryFileWatch* Watch = nullptr;
};

namespace {

// Win32 lengths are DWORDs: large blocks go in pieces of this size.
constexpr std::size_t PieceBytes = std::size_t{1} << 30;

TWriteFailure Failure(TWriteStep step, DWORD code) {
    // A pipe whose reader has gone: "being closed" on Windows, "not
    // connected" under Wine.
    const bool readerGone =
        code == ERROR_BROKEN_PIPE || code == ERROR_NO_DATA || code == ERROR_PIPE_NOT_CONNECTED;
    return TWriteFailure{step, static_cast<int>(code), SystemErrorText(static_cast<int>(code)),
                         readerGone};
}

// The full path: the temporary file's folder must not depend on how the
// name was written, and Wine's ReplaceFileW takes full paths only.
std::wstring FullPathOf(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring full(size, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (written == 0 || written >= size)
        return path;
    full.resize(written);
    return full;
}

// Where the links an open file was reached by end, so that the link stays
// and the file it points to is replaced.
std::wstring FinalPathOf(HANDLE file, const std::wstring& fallback) {
    const DWORD size = GetFinalPathNameByHandleW(file, nullptr, 0, VOLUME_NAME_DOS);
    if (size == 0)
        return fallback;
    std::wstring final(size, L'\0');
    const DWORD written = GetFinalPathNameByHandleW(file, final.data(), size, VOLUME_NAME_DOS);
    if (written == 0 || written >= size)
        return fallback;
    final.resize(written);
    return final;
}

// The folder part of `path` with its separator ("C:\out\" of "C:\out\a.txt"),
// where the temporary file goes so that putting it in place is a rename on
// the same volume.
std::wstring FolderPrefixOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// A folder that refuses the user, not one out of room: only then may the
// file be written in place.
bool RefusedForPermission(DWORD error) {
    return error == ERROR_ACCESS_DENIED;
}

// A short name of its own, so a destination name near the system's limit
// still leaves room for it. Open for writing only, and shared for deletion
// alone, so an interrupt's clean-up can still remove it.
HANDLE CreateTemporaryBeside(const std::wstring& destination, std::wstring& tempPath,
                             TTemporaryFileWatch* watch, DWORD& error) {
    const std::wstring folder = FolderPrefixOf(destination);
    DWORD seed = GetCurrentProcessId() * 2654435761u ^ static_cast<DWORD>(GetTickCount64());
    error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
        wchar_t name[32];
        swprintf(name, sizeof name / sizeof name[0], L"~vemora-%08lx.tmp",
                 static_cast<unsigned long>(seed));
        seed = seed * 1664525u + 1013904223u;
        std::wstring candidate = folder + name;
        if (watch)
            watch->Hold();
        const HANDLE file = CreateFileW(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        error = GetLastError();
        if (file != INVALID_HANDLE_VALUE) {
            tempPath = std::move(candidate);
            if (watch)
                watch->Created(std::filesystem::path(tempPath));
        }
        if (watch)
            watch->Release();
        if (file != INVALID_HANDLE_VALUE)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

// ReplaceFileW keeps what the old file had of its own (owner, security,
// attributes, creation time); a new file is renamed into place. Both
// replace in one step.
DWORD PutInPlace(const std::wstring& finished, const std::wstring& target, bool existed) {
    if (existed) {
        if (ReplaceFileW(target.c_str(), finished.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                         nullptr, nullptr))
            return ERROR_SUCCESS;
        const DWORD error = GetLastError();
        // Gone meanwhile, or removed without the new one taking its name:
        // either way the name is free for a rename.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
            error != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            return error;
    }
    if (MoveFileExW(finished.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return ERROR_SUCCESS;
    return GetLastError();
}

} // namespace

std::string SystemErrorText(int code) {
    wchar_t* text = nullptr;
    const DWORD size = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (size == 0 || text == nullptr)
        return "system error " + std::to_string(code);
    std::wstring_view reason(text, size);
    // The system's texts end in a line break, which a message line must not.
    while (!reason.empty() &&
           (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L' '))
        reason.remove_suffix(1);
    const int units = static_cast<int>(reason.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, reason.data(), units, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, reason.data(), units, utf8.data(), bytes, nullptr, nullptr);
    LocalFree(text);
    return utf8;
}

TFileWriter::TFileWriter() : State(std::make_unique<TState>()) {}

TFileWriter::~TFileWriter() {
    TState& state = *State;
    if (state.File != INVALID_HANDLE_VALUE)
        CloseHandle(state.File);
    if (!state.TempPath.empty()) {
        DeleteFileW(state.TempPath.c_str());
        if (state.Watch)
            state.Watch->Gone();
    }
}

TFileWriter::TMode TFileWriter::Mode() const {
    return State->Mode;
}

TWriteResult TFileWriter::Open(const std::filesystem::path& path, TReaderWait,
                               TTemporaryFileWatch* watch) {
    TState& state = *State;
    state.Watch = watch;
    state.Destination = FullPathOf(path.native());
    const DWORD attributes = GetFileAttributesW(state.Destination.c_str());
    // A folder is refused as cmd.exe refuses "> folder".
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return Failure(wsOpen, ERROR_ACCESS_DENIED);
    // Opening what is there for writing changes nothing yet, and meets what
    // would stop the replace at the end (a read-only file, one another
    // program holds open) before any work is done. A pipe never waits here.
    const HANDLE existing = CreateFileW(state.Destination.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A name that is there but leads nowhere (a link loop, a dangling
        // link) is refused: a rename would put a file in the link's place.
        if (attributes != INVALID_FILE_ATTRIBUTES)
            return Failure(wsOpen, error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                                       ? ERROR_CANT_RESOLVE_FILENAME
                                       : error);
        if (error != ERROR_FILE_NOT_FOUND)
            return Failure(wsOpen, error);
    } else {
        // NUL, CON or a pipe cannot be replaced: it is written directly.
        if (GetFileType(existing) != FILE_TYPE_DISK) {
            state.File = existing;
            state.Mode = wmDirect;
            return std::nullopt;
        }
        // Wine shows a Linux link as a plain file: every name is resolved.
        state.Destination = FinalPathOf(existing, state.Destination);
        CloseHandle(existing);
        state.Existed = true;
    }
    DWORD createError = 0;
    state.File = CreateTemporaryBeside(state.Destination, state.TempPath, watch, createError);
    if (state.File != INVALID_HANDLE_VALUE) {
        state.Mode = wmReplace;
        return std::nullopt;
    }
    // Only a folder that refuses the user, over a file that may be written,
    // has the file written in place; a full disk keeps the old file whole.
    if (!state.Existed || !RefusedForPermission(createError))
        return Failure(wsOpen, createError);
    state.File = CreateFileW(state.Destination.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (state.File == INVALID_HANDLE_VALUE)
        return Failure(wsOpen, GetLastError());
    state.Mode = wmInPlace;
    return std::nullopt;
}

TWriteResult TFileWriter::Write(std::string_view bytes) {
    TState& state = *State;
    while (!bytes.empty()) {
        const auto size = static_cast<DWORD>(std::min(bytes.size(), PieceBytes));
        DWORD written = 0;
        if (!WriteFile(state.File, bytes.data(), size, &written, nullptr)) {
            const DWORD error = GetLastError();
            if (!state.TempPath.empty()) {
                CloseHandle(state.File);
                state.File = INVALID_HANDLE_VALUE;
                DeleteFileW(state.TempPath.c_str());
                state.TempPath.clear();
                if (state.Watch)
                    state.Watch->Gone();
            }
            return Failure(wsWrite, error);
        }
        bytes.remove_prefix(written);
    }
    return std::nullopt;
}

TWriteResult TFileWriter::Commit() {
    TState& state = *State;
    const HANDLE file = state.File;
    state.File = INVALID_HANDLE_VALUE;
    DWORD error = ERROR_SUCCESS;
    // Every byte on the disk before the name points at it.
    if (state.Mode != wmDirect && !FlushFileBuffers(file))
        error = GetLastError();
    if (!CloseHandle(file) && error == ERROR_SUCCESS)
        error = GetLastError();
    if (error == ERROR_SUCCESS && state.Mode == wmReplace)
        error = PutInPlace(state.TempPath, state.Destination, state.Existed);
    if (error != ERROR_SUCCESS)
        return Failure(wsCommit, error); // the destructor removes the temporary file
    if (state.Mode == wmReplace) {
        state.TempPath.clear();
        if (state.Watch)
            state.Watch->Gone();
    }
    return std::nullopt;
}
