#include "Terminal.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void WriteToStderr(std::string_view text) {
    const char* data = text.data();
    std::size_t size = text.size();
    while (size > 0) {
        const ssize_t written = write(STDERR_FILENO, data, size);
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

} // namespace

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}

bool StandardOutputSharesStandardErrorsTerminal() {
    if (isatty(STDOUT_FILENO) == 0)
        return false;
    struct stat out {};
    struct stat err {};
    return fstat(STDOUT_FILENO, &out) == 0 && fstat(STDERR_FILENO, &err) == 0 &&
           out.st_dev == err.st_dev && out.st_ino == err.st_ino;
}

void ShowStatusLine(std::string_view text) {
    // One write, so the line never shows half drawn.
    std::string line = "\r";
    line += text;
    WriteToStderr(line);
}

void ClearStatusLine() {
    WriteToStderr("\r\033[K");
}

void PrintErrorLine(std::string_view text) {
    // Two writes rather than a copy: the message may be "out of memory".
    WriteToStderr(text);
    WriteToStderr("\n");
}
