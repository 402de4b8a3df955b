// How much memory this process may still take, for a run that must stop by
// its own count before it starts rather than be ended by the system part-way.
#pragma once

#include <cstddef>
#include <optional>

// The machine's physical memory; 0 when the system does not say.
std::size_t PhysicalMemoryBytes();

// How much more the process may allocate before the system refuses: the
// least room left under the limits that apply to it (its address space and
// data limits, its control group's memory limit, the system's commit limit
// under strict overcommit; on Windows, which never overcommits, the commit
// limit and the free address space). Nothing when none applies. Read afresh on each
// call, as the room changes while the program runs.
std::optional<std::size_t> AllocatableBytes();
