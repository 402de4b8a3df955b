#include "system/MemoryHeadroom.h"

#include <windows.h>

#include <algorithm>

namespace {

bool MemoryStatus(MEMORYSTATUSEX& status) {
    status = MEMORYSTATUSEX{};
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) != 0;
}

} // namespace

std::size_t PhysicalMemoryBytes() {
    MEMORYSTATUSEX status;
    return MemoryStatus(status) ? static_cast<std::size_t>(status.ullTotalPhys) : 0;
}

std::optional<std::size_t> AllocatableBytes() {
    // Windows does not overcommit: every allocation is charged against the
    // commit limit, and what is left of it for this process (a job object's
    // limit included) is ullAvailPageFile. The free part of the address
    // space bounds it too.
    MEMORYSTATUSEX status;
    if (!MemoryStatus(status))
        return std::nullopt;
    return static_cast<std::size_t>(std::min(status.ullAvailPageFile, status.ullAvailVirtual));
}
