// Allocations that fail on purpose, for the paths a machine short of memory
// takes, and counted, for code that must not allocate per item. The test
// executable that compiles FailingAllocator.cpp replaces the global operator
// new for the whole process, the Qt and QScintilla libraries included, so a
// failure can be placed inside the text box's own code.
#pragma once

#include <cstddef>
#include <cstdint>

// Every operator new of the process so far, failed ones included.
std::int64_t AllocationsSoFar();

// While one lives, every operator new of `from` bytes up to (not including)
// `to` bytes throws std::bad_alloc; smaller and larger ones succeed, so the
// failure lands where a buffer of that size grows.
class TFailingAllocations {
public:
    TFailingAllocations(std::size_t from, std::size_t to);
    ~TFailingAllocations();
    TFailingAllocations(const TFailingAllocations&) = delete;
    TFailingAllocations& operator=(const TFailingAllocations&) = delete;

    // How many allocations have failed so far.
    int failures() const;
};
