// A batch of any length allocates the same handful of times: the command is
// built in one buffer that lives for the whole run. Counts every global
// operator new of this program.
#include "expand/expand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::int64_t> Allocations{0};

void* CountedAllocate(std::size_t size) {
    ++Allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocate(size);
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

namespace {

std::int64_t AllocationsDuringBatch(const TExpandRequest& request) {
    std::uint64_t bytes = 0;
    std::int32_t lastDone = 0;
    const std::int64_t before = Allocations.load();
    ExpandBatch(
        request, [&bytes](std::string_view command) { bytes += command.size(); },
        [&lastDone](std::int32_t done, std::int32_t) { lastDone = done; });
    const std::int64_t during = Allocations.load() - before;
    EXPECT_EQ(lastDone, request.CommandCount);
    EXPECT_GT(bytes, 0u);
    return during;
}

class NoAllocationPerCommand : public testing::TestWithParam<const char*> {};

TEST_P(NoAllocationPerCommand, ShortAndLongRunAllocateAlike) {
    TExpandRequest request{.Template = GetParam()};
    request.Rules[1] = {.Base = 2147483000, .Step = 97, .Mode = pmRepeat, .RepeatCount = 3};
    request.Rules[2] = {.Base = -5, .Step = -1, .Mode = pmCycle, .CycleCount = 1000};
    request.CommandCount = 1000;
    const std::int64_t shortRun = AllocationsDuringBatch(request);
    request.CommandCount = 100000;
    const std::int64_t longRun = AllocationsDuringBatch(request);
    EXPECT_EQ(longRun, shortRun);
    EXPECT_LE(longRun, 1);
}

std::string TemplateName(const testing::TestParamInfo<const char*>& info) {
    static const char* const Names[] = {"OnePlaceholder", "FivePlaceholdersLongTail",
                                        "NoPlaceholder"};
    return Names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Templates, NoAllocationPerCommand,
                         testing::Values("ping 192.168.1.%d",
                                         "useradd -u %d -g %d user%d_%d --comment %d and a tail "
                                         "well past any small string buffer %d",
                                         "no placeholder at all"),
                         TemplateName);

} // namespace
