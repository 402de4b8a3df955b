// The one temporary file that must not outlive the process when something
// from outside ends it (an interrupt from the terminal, a kill, a closed
// console) before the file is renamed into place or removed.
#pragma once

#include <string>

// While one lives, the interrupts that remove the file wait, so none can fall
// between the file's creation and RemoveOnInterrupt. Not nested.
class TInterruptHold {
public:
    TInterruptHold();
    ~TInterruptHold();
    TInterruptHold(const TInterruptHold&) = delete;
    TInterruptHold& operator=(const TInterruptHold&) = delete;
};

// From now on an interrupt that ends the process removes `path` first.
void RemoveOnInterrupt(const std::string& path);

// The file has been renamed into place or removed: nothing to remove any more.
void ForgetOnInterrupt();
