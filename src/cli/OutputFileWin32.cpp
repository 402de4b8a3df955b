#include "OutputFile.h"

#include "FileHandleWin32.h"
#include "InterruptCleanup.h"

#include "system/FileReplace.h"

struct TOutputFile::TState {
    std::string ShownPath;    // as the user typed it, for messages
    std::wstring Destination; // the file replaced
    std::wstring TempPath;    // empty when writing directly
    HANDLE File = INVALID_HANDLE_VALUE;
    bool Committed = false;
};

namespace {

// The folder part of `path` with its separator ("C:\out\" of "C:\out\a.txt",
// "C:" of "C:a.txt", nothing of "a.txt"), where the temporary file goes so
// that putting it in place is a rename on the same volume.
std::wstring FolderPrefixOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        return path.substr(0, slash + 1);
    if (path.size() >= 2 && path[1] == L':')
        return path.substr(0, 2);
    return {};
}

// A short name of its own, so a destination name near the system's limit
// still leaves room for it. Open for writing only, and shared for deletion
// alone, so an interrupt's clean-up can still remove it. INVALID_HANDLE_VALUE
// with the reason in `error` when the folder takes no new file.
HANDLE CreateTemporaryBeside(const std::wstring& destination, std::wstring& tempPath,
                             DWORD& error) {
    const std::wstring folder = FolderPrefixOf(destination);
    DWORD seed = GetCurrentProcessId() * 2654435761u ^ static_cast<DWORD>(GetTickCount64());
    error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && error == ERROR_FILE_EXISTS; ++attempt) {
        wchar_t name[32];
        swprintf(name, sizeof name / sizeof name[0], L"~vemora-%08lx.tmp",
                 static_cast<unsigned long>(seed));
        seed = seed * 1664525u + 1013904223u;
        std::wstring candidate = folder + name;
        HANDLE file = INVALID_HANDLE_VALUE;
        {
            const TInterruptHold hold;
            file = CreateFileW(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            error = GetLastError();
            if (file != INVALID_HANDLE_VALUE)
                RemoveOnInterrupt(Utf8(candidate));
        }
        if (file != INVALID_HANDLE_VALUE) {
            tempPath = std::move(candidate);
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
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

} // namespace

TOutputFile::TOutputFile(std::string path) : State(std::make_unique<TState>()) {
    TState& state = *State;
    state.ShownPath = std::move(path);
    state.Destination = FullPathOf(Utf16(state.ShownPath));
    // A folder is refused as cmd.exe refuses "> folder".
    const DWORD attributes = GetFileAttributesW(state.Destination.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw LastErrorFileError(state.ShownPath, ERROR_ACCESS_DENIED);
    // Opening what is there for writing changes nothing yet, and meets what
    // would stop the replace at the end (a read-only file, one another
    // program holds open) before any work is done.
    const HANDLE existing = CreateFileW(state.Destination.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool exists = existing != INVALID_HANDLE_VALUE;
    if (exists) {
        // NUL, CON or a pipe cannot be replaced: it is written directly.
        if (GetFileType(existing) != FILE_TYPE_DISK) {
            state.File = existing;
            return;
        }
        CloseHandle(existing);
    } else if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND) {
        throw LastErrorFileError(state.ShownPath, error);
    }
    DWORD createError = 0;
    state.File = CreateTemporaryBeside(state.Destination, state.TempPath, createError);
    if (state.File != INVALID_HANDLE_VALUE)
        return;
    // A folder that takes no new file may still hold a file that can be
    // written: then it is written in place, as "> file" would, and a failed
    // run leaves it incomplete.
    if (!exists)
        throw LastErrorFileError(state.ShownPath, createError);
    state.File = CreateFileW(state.Destination.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (state.File == INVALID_HANDLE_VALUE)
        throw LastErrorFileError(state.ShownPath, GetLastError());
}

TOutputFile::~TOutputFile() {
    TState& state = *State;
    if (state.File != INVALID_HANDLE_VALUE)
        CloseHandle(state.File);
    if (!state.TempPath.empty() && !state.Committed) {
        DeleteFileW(state.TempPath.c_str());
        ForgetOnInterrupt();
    }
}

const std::string& TOutputFile::Path() const {
    return State->ShownPath;
}

void TOutputFile::Write(std::string_view block) {
    WriteAllToHandle(State->File, block, State->ShownPath);
}

void TOutputFile::Commit() {
    TState& state = *State;
    const HANDLE file = state.File;
    state.File = INVALID_HANDLE_VALUE;
    if (state.TempPath.empty()) {
        if (!CloseHandle(file))
            throw LastErrorFileError(state.ShownPath, GetLastError());
        state.Committed = true;
        return;
    }
    // Every byte on the disk before the name points at it.
    if (!FlushFileBuffers(file)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        throw LastErrorFileError(state.ShownPath, error);
    }
    CloseHandle(file);
    if (const std::error_code error = PutInPlace(state.TempPath, state.Destination))
        throw LastErrorFileError(state.ShownPath, static_cast<DWORD>(error.value()));
    state.Committed = true;
    ForgetOnInterrupt();
}
