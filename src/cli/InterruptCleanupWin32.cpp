#include "InterruptCleanup.h"

#include "FileHandleWin32.h"

namespace {

// Ctrl+C, Ctrl+Break and a closed console window arrive on a thread of
// their own, so the pending name is guarded by a lock the hold takes too.
// It is recursive: the name is set while a hold is alive.
struct TPending {
    CRITICAL_SECTION Lock;
    std::wstring Path;
    bool Watching = false;

    TPending() { InitializeCriticalSection(&Lock); }
};

TPending& Pending() {
    static TPending pending;
    return pending;
}

BOOL WINAPI RemovePendingAndEnd(DWORD event) {
    TPending& pending = Pending();
    EnterCriticalSection(&pending.Lock);
    // The file is open for writing; it was opened to allow this delete,
    // which takes effect when the process ends and its handle closes.
    if (!pending.Path.empty())
        DeleteFileW(pending.Path.c_str());
    pending.Path.clear();
    // Ctrl+C and Ctrl+Break end the program as Windows itself would, with
    // the status that tells a script it was interrupted, not that it was
    // done. A closed console, a logoff or a shutdown end it anyway.
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        ExitProcess(STATUS_CONTROL_C_EXIT);
    LeaveCriticalSection(&pending.Lock);
    return FALSE;
}

} // namespace

TInterruptHold::TInterruptHold() {
    EnterCriticalSection(&Pending().Lock);
}

TInterruptHold::~TInterruptHold() {
    LeaveCriticalSection(&Pending().Lock);
}

void RemoveOnInterrupt(const std::string& path) {
    TPending& pending = Pending();
    EnterCriticalSection(&pending.Lock);
    pending.Path = Utf16(path);
    if (!pending.Watching)
        pending.Watching = SetConsoleCtrlHandler(RemovePendingAndEnd, TRUE) != 0;
    LeaveCriticalSection(&pending.Lock);
}

void ForgetOnInterrupt() {
    TPending& pending = Pending();
    EnterCriticalSection(&pending.Lock);
    pending.Path.clear();
    LeaveCriticalSection(&pending.Lock);
}
