/*
 * Draws a count and percentage through the status-line functions, timed by a steady clock that
 * starts at construction; Drawn records whether there is a line for Clear to remove.
 */
#include "ProgressLine.h"

#include "Terminal.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr auto QuietStart = std::chrono::seconds(1);
constexpr auto RedrawEvery = std::chrono::milliseconds(250);

} // namespace

bool TProgressLine::Wanted(bool commandsOnStdout) {
    if (!StandardErrorIsTerminal())
        return false;
    return !commandsOnStdout || !StandardOutputSharesStandardErrorsTerminal();
}

TProgressLine::TProgressLine() : Started(TClock::now()), LastDrawn(Started) {}

void TProgressLine::Update(std::int32_t done, std::int32_t total) {
    const auto now = TClock::now();
    // The first line waits only for QuietStart; the 250 ms spacing applies once Drawn is set.
    if (now - Started < QuietStart || (Drawn && now - LastDrawn < RedrawEvery))
        return;
    // Worked out in 64 bits because done * 100 passes 32 bits above 21,474,836 commands; a zero
    // total shows 0%.
    const int percent = total > 0 ? static_cast<int>(std::int64_t{done} * 100 / total) : 0;
    char line[96];
    const int size =
        std::snprintf(line, sizeof line, "%d / %d commands (%d%%)", done, total, percent);
    if (size > 0)
        ShowStatusLine(std::string_view(line, static_cast<std::size_t>(size)));
    Drawn = true;
    LastDrawn = now;
}

void TProgressLine::Clear() {
    if (!Drawn)
        return;
    ClearStatusLine();
    Drawn = false;
}
