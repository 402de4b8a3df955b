// A file that could not be read or written: the path the user named and the
// system's reason, so the message can say both.
#pragma once

#include <cstring>
#include <string>

struct TFileError {
    std::string Path;
    int Errno = 0;

    std::string Message() const { return Path + ": " + std::strerror(Errno); }
};
