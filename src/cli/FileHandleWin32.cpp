/*
 * Converts text between UTF-8 and UTF-16 and pushes blocks out to Win32 handles. Raw bytes go
 * through WriteAllToHandle, which throws on failure; console text goes through WriteToConsole,
 * which widens it with the same helper as Utf16 and gives up silently when the console refuses it.
 * A failed WriteFile passes its error code to LastErrorFileError, which pairs the system's text
 * with the closed-pipe flag. Nothing is kept between calls.
 */
#include "FileHandleWin32.h"

#include "system/FileWriter.h"

#include <algorithm>
#include <climits>

namespace {

// Win32 lengths are ints and DWORDs: large blocks go in pieces of this size.
constexpr std::size_t PieceBytes = std::size_t{1} << 30;

std::wstring Widen(std::string_view text, UINT codePage) {
    std::wstring wide;
    for (std::size_t at = 0; at < text.size();) {
        // A piece never ends inside a UTF-8 sequence; the other code pages
        // come here in blocks far below a piece.
        std::size_t size = std::min(text.size() - at, PieceBytes);
        // If the cut would fall before the last byte of a three-byte character, size drops by two
        // and the whole character opens the next piece. Stopping at 1 keeps the outer loop moving
        // even on malformed text.
        if (codePage == CP_UTF8 && at + size < text.size())
            while (size > 1 && (static_cast<unsigned char>(text[at + size]) & 0xC0) == 0x80)
                --size;
        const int bytes = static_cast<int>(size);
        // With no output buffer the call only reports the length needed, which sizes the string
        // for the second call.
        const int units = MultiByteToWideChar(codePage, 0, text.data() + at, bytes, nullptr, 0);
        const std::size_t done = wide.size();
        wide.resize(done + static_cast<std::size_t>(units));
        MultiByteToWideChar(codePage, 0, text.data() + at, bytes, wide.data() + done, units);
        at += size;
    }
    return wide;
}

} // namespace

std::wstring Utf16(std::string_view utf8) {
    return Widen(utf8, CP_UTF8);
}

std::string Utf8(std::wstring_view utf16) {
    // WideCharToMultiByte rejects a length of zero, so empty text is answered here.
    if (utf16.empty())
        return {};
    const int units = static_cast<int>(std::min<std::size_t>(utf16.size(), INT_MAX));
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), units, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), units, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

std::string SystemReason(DWORD error) {
    return SystemErrorText(static_cast<int>(error));
}

TFileError LastErrorFileError(std::string path, DWORD error) {
    // A pipe whose reader has gone: "being closed" on Windows, "not
    // connected" under Wine.
    const bool closedPipe =
        error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED;
    return TFileError{std::move(path), SystemReason(error), closedPipe};
}

void WriteAllToHandle(HANDLE handle, std::string_view block, const std::string& shownName) {
    while (!block.empty()) {
        const auto size = static_cast<DWORD>(std::min(block.size(), PieceBytes));
        DWORD written = 0;
        if (!WriteFile(handle, block.data(), size, &written, nullptr))
            throw LastErrorFileError(shownName, GetLastError());
        block.remove_prefix(written);
    }
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    // GetConsoleMode fails for a file or a pipe, so redirected output gives false.
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

void WriteToConsole(HANDLE console, std::string_view text, UINT codePage) {
    const std::wstring wide = Widen(text, codePage);
    std::wstring_view rest = wide;
    while (!rest.empty()) {
        // The console takes a limited amount per call.
        const auto size = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 8192));
        DWORD written = 0;
        // A call that succeeds but takes nothing must also end the loop, or it would repeat
        // forever.
        if (!WriteConsoleW(console, rest.data(), size, &written, nullptr) || written == 0)
            return;
        rest.remove_prefix(written);
    }
}
