/*
 * Reads the total from GlobalMemoryStatusEx, which fails unless dwLength is set before the call.
 */
#include "system/PhysicalMemory.h"

#include <windows.h>

std::size_t PhysicalMemoryBytes() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return 0;
    return static_cast<std::size_t>(status.ullTotalPhys);
}
