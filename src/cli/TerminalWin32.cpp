#include "Terminal.h"

#include "FileHandleWin32.h"

#include <algorithm>
#include <new>
#include <string>

namespace {

HANDLE StandardError() {
    return GetStdHandle(STD_ERROR_HANDLE);
}

// Characters of the status line last drawn, which clearing overwrites: the
// console knows no "erase to the end of the line" without its VT mode.
std::size_t StatusWidth = 0;

void WriteConsoleText(std::string_view text) {
    WriteToConsole(StandardError(), text, CP_UTF8);
}

} // namespace

bool StandardErrorIsTerminal() {
    return IsConsole(StandardError());
}

bool StandardOutputSharesStandardErrorsTerminal() {
    // A process has at most one console.
    return IsConsole(GetStdHandle(STD_OUTPUT_HANDLE)) && StandardErrorIsTerminal();
}

void ShowStatusLine(std::string_view text) {
    std::string line = "\r";
    line += text;
    if (text.size() < StatusWidth)
        line.append(StatusWidth - text.size(), ' ');
    StatusWidth = std::max(StatusWidth, text.size());
    WriteConsoleText(line);
}

void ClearStatusLine() {
    std::string line = "\r";
    line.append(StatusWidth, ' ');
    line += '\r';
    WriteConsoleText(line);
    StatusWidth = 0;
}

void PrintErrorLine(std::string_view text) {
    const HANDLE error = StandardError();
    try {
        if (IsConsole(error)) {
            WriteConsoleText(std::string(text) + "\n");
            return;
        }
        // Best effort: the code page's default character stands in for one
        // it lacks, as the message is for reading, not for running.
        const std::wstring wide = Utf16(std::string(text) + "\r\n");
        const int units = static_cast<int>(wide.size());
        const int bytes =
            WideCharToMultiByte(CP_ACP, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
        std::string line(static_cast<std::size_t>(bytes), '\0');
        WideCharToMultiByte(CP_ACP, 0, wide.data(), units, line.data(), bytes, nullptr, nullptr);
        DWORD written = 0;
        WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    } catch (const std::bad_alloc&) {
        // The message may be "out of memory" itself: its bytes as they are.
        DWORD written = 0;
        WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        WriteFile(error, "\r\n", 2, &written, nullptr);
    }
}
