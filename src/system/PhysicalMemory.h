// How much memory the machine has, for limits that must hold before any of
// it is taken.
#pragma once

#include <cstddef>

// Bytes of physical memory, or 0 when the system does not say.
std::size_t PhysicalMemoryBytes();
