/*
 * Serves the replaced operator new from malloc, counts each request and throws for sizes inside a
 * range that a TFailingAllocations opens and closes. The range and counters are shared by the
 * whole process, so only one guard may live at a time.
 */
#include "FailingAllocator.h"

#include "LibraryAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> FailFrom{0};
std::atomic<std::size_t> FailTo{0};
std::atomic<int> Failures{0};
std::atomic<std::int64_t> Allocations{0};

void* Allocate(std::size_t size) {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    if (size >= FailFrom.load(std::memory_order_relaxed) &&
        size < FailTo.load(std::memory_order_relaxed)) {
        Failures.fetch_add(1, std::memory_order_relaxed);
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would look like a failure, so an empty request takes one
    // byte.
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

} // namespace

TFailingAllocations::TFailingAllocations(std::size_t from, std::size_t to) {
    // Routing comes before the range opens, as it may allocate memory itself.
    RouteLibraryAllocations(static_cast<TAllocate>(&::operator new),
                            static_cast<TAllocate>(&::operator new[]));
    Failures = 0;
    FailFrom = from;
    // Until this store FailTo is 0 and the range is empty; the destructor closes it in the reverse
    // order.
    FailTo = to;
}

TFailingAllocations::~TFailingAllocations() {
    FailTo = 0;
    FailFrom = 0;
}

int TFailingAllocations::failures() const {
    return Failures;
}

std::int64_t AllocationsSoFar() {
    return Allocations.load(std::memory_order_relaxed);
}

// The nothrow and aligned forms of the standard library call these or use
// malloc and free themselves, so these four pairs are all a replacement needs.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
