#include "ProgressLine.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr auto QuietStart = std::chrono::seconds(1);
constexpr auto RedrawEvery = std::chrono::milliseconds(250);

void WriteToStderr(const char* text, std::size_t size) {
    // Best effort: a progress line that cannot be shown is no reason to stop.
    while (size > 0) {
        const ssize_t written = write(STDERR_FILENO, text, size);
        if (written <= 0)
            return;
        text += written;
        size -= static_cast<std::size_t>(written);
    }
}

bool SameTerminal(int a, int b) {
    struct stat first {};
    struct stat second {};
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

} // namespace

bool TProgressLine::Wanted(bool commandsOnStdout) {
    if (isatty(STDERR_FILENO) == 0)
        return false;
    return !commandsOnStdout || isatty(STDOUT_FILENO) == 0 ||
           !SameTerminal(STDOUT_FILENO, STDERR_FILENO);
}

TProgressLine::TProgressLine() : Started(TClock::now()), LastDrawn(Started) {}

void TProgressLine::Update(std::int32_t done, std::int32_t total) {
    const auto now = TClock::now();
    if (now - Started < QuietStart || (Drawn && now - LastDrawn < RedrawEvery))
        return;
    const int percent = total > 0 ? static_cast<int>(std::int64_t{done} * 100 / total) : 0;
    char line[96];
    const int size =
        std::snprintf(line, sizeof line, "\r%d / %d commands (%d%%)", done, total, percent);
    if (size > 0)
        WriteToStderr(line, static_cast<std::size_t>(size));
    Drawn = true;
    LastDrawn = now;
}

void TProgressLine::Clear() {
    if (!Drawn)
        return;
    static constexpr char erase[] = "\r\033[K";
    WriteToStderr(erase, sizeof erase - 1);
    Drawn = false;
}
