// Standard output or the -o file, written in whole blocks: the engine builds
// the commands straight into a large block, so one write(2) carries tens of
// thousands of them.
#pragma once

#include <string>
#include <string_view>

class TOutputWriter {
public:
    // `shownName` names the destination in error messages.
    TOutputWriter(int fd, std::string shownName);

    // Writes all of `block`, going on after a signal or a short write.
    // Throws TFileError; EPIPE is reported as such so the caller can end
    // quietly.
    void Write(std::string_view block);

private:
    int Fd;
    std::string ShownName;
};
