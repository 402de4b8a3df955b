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

BOOL WINAPI RemovePendingAndGoOn(DWORD) {
    TPending& pending = Pending();
    EnterCriticalSection(&pending.Lock);
    // The file is open for writing; it was opened to allow this delete,
    // which takes effect when the process ends and its handle closes.
    if (!pending.Path.empty())
        DeleteFileW(pending.Path.c_str());
    pending.Path.clear();
    LeaveCriticalSection(&pending.Lock);
    return FALSE; // the system's own handling then ends the process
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
        pending.Watching = SetConsoleCtrlHandler(RemovePendingAndGoOn, TRUE) != 0;
    LeaveCriticalSection(&pending.Lock);
}

void ForgetOnInterrupt() {
    TPending& pending = Pending();
    EnterCriticalSection(&pending.Lock);
    pending.Path.clear();
    LeaveCriticalSection(&pending.Lock);
}
