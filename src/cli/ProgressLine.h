// A progress line on a terminal's standard error for runs long enough to
// leave the user wondering; nothing at all for short runs or when standard
// error is a file or a pipe.
#pragma once

#include <chrono>
#include <cstdint>

class TProgressLine {
public:
    // Whether a progress line makes sense here: standard error is a terminal
    // and the commands are not going to that same terminal, where the line
    // would be drawn over their text.
    static bool Wanted(bool commandsOnStdout);

    TProgressLine();
    TProgressLine(const TProgressLine&) = delete;
    TProgressLine& operator=(const TProgressLine&) = delete;
    ~TProgressLine() { Clear(); }

    // Called for every command; reads the clock only every 65536 of them.
    void Report(std::int32_t done, std::int32_t total) {
        if ((done & 0xFFFF) == 0)
            Update(done, total);
    }

    // Removes the line, if one was drawn.
    void Clear();

private:
    using TClock = std::chrono::steady_clock;

    void Update(std::int32_t done, std::int32_t total);

    TClock::time_point Started;
    TClock::time_point LastDrawn;
    bool Drawn = false;
};
