/*
 * Multiplies the system's page count by its page size; a -1 from sysconf for either gives 0.
 */
#include "system/PhysicalMemory.h"

#include <unistd.h>

std::size_t PhysicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
}
