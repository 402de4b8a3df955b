#include "StandardOutput.h"

#include "FileDescriptorPosix.h"

#include <csignal>
#include <unistd.h>

void WriteStandardOutput(std::string_view block) {
    WriteAllToFd(STDOUT_FILENO, block, "standard output");
}

int ClosedPipeExitStatus() {
    // What the shell reports for a process that SIGPIPE ended, which is how
    // this one ends when SIGPIPE is not ignored.
    return 128 + SIGPIPE;
}
