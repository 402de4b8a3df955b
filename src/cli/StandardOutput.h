// Standard output, written in whole blocks: the engine builds the commands
// straight into a large block, so one system call carries tens of thousands
// of them.
#pragma once

#include <string_view>

// Writes all of `block`. Throws TFileError; a reader that went away is
// reported as a closed pipe so the caller can end quietly.
void WriteStandardOutput(std::string_view block);

// The exit status that tells a shell the reader went away before the end.
int ClosedPipeExitStatus();
