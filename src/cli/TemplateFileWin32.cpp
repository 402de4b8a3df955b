/*
 * Reads a template from standard input or a named file through Win32 handles, in chunks up to the
 * size limit. The handle opened for a named file is closed on success and on failure, while the
 * standard input handle is left open.
 */
#include "TemplateFile.h"

#include "FileHandleWin32.h"

#include <algorithm>

namespace {

const std::string TemplateTooLarge =
    "template file too large (more than " + std::to_string(TemplateFileMaxBytes >> 20) + " MiB)";

std::string ReadAll(HANDLE file, const std::string& shownPath) {
    std::string bytes;
    // A file on disk says its size: taken in one allocation.
    LARGE_INTEGER size{};
    // Only a hint: for a pipe or console, or when the size query fails, the string simply grows as
    // chunks arrive.
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && size.QuadPart > 0)
        bytes.reserve(std::min(static_cast<std::size_t>(size.QuadPart), TemplateFileMaxBytes) + 1);
    char chunk[65536];
    for (;;) {
        // Exactly 16 MiB passes, as the next read finds the end; one byte more is appended and
        // then refused here.
        if (bytes.size() > TemplateFileMaxBytes)
            throw TFileError{shownPath, TemplateTooLarge, false};
        DWORD got = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
            // A pipe whose writer has finished reads as broken, not as empty.
            if (GetLastError() == ERROR_BROKEN_PIPE)
                return bytes;
            throw LastErrorFileError(shownPath, GetLastError());
        }
        // A successful read of zero bytes is the end of a file.
        if (got == 0)
            return bytes;
        bytes.append(chunk, got);
    }
}

} // namespace

std::string ReadTemplateFile(const std::string& path) {
    if (path == "-")
        return ReadAll(GetStdHandle(STD_INPUT_HANDLE), "standard input");
    // Sharing all three kinds of access lets the file open even while another program holds it
    // open for writing.
    const HANDLE file = CreateFileW(Utf16(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw LastErrorFileError(path, GetLastError());
    try {
        std::string bytes = ReadAll(file, path);
        CloseHandle(file);
        return bytes;
    } catch (...) {
        CloseHandle(file);
        throw;
    }
}
