#include "StandardOutput.h"

#include "FileHandleWin32.h"

void WriteStandardOutput(std::string_view block) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    // A console shows characters, not bytes: the commands are text in the
    // ANSI code page, which the console's own code page may not be.
    if (IsConsole(output)) {
        WriteToConsole(output, block, CP_ACP);
        return;
    }
    WriteAllToHandle(output, block, "standard output");
}

int ClosedPipeExitStatus() {
    // Windows has no signal for it: the reader going away is a write that
    // failed, reported quietly.
    return 1;
}
