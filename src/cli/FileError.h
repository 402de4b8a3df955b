// A file that could not be read or written: the path the user named and the
// system's reason, so the message can say both. The reason is already in the
// system's own words, so the message reads the same whichever system made it.
#pragma once

#include <string>

struct TFileError {
    std::string Path;
    std::string Reason;
    // The reader of a pipe went away (head has seen enough): not a failure
    // worth a word.
    bool ClosedPipe = false;

    std::string Message() const { return Path + ": " + Reason; }
};
