// A batch of any length allocates the same handful of times: the command is
// built in one buffer that lives for the whole run. Counts every global
// operator new of this program (through the replaced allocator).
#include "FailingAllocator.h"
#include "expand/Expand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

namespace {

enum TFrontDoor { fdOneByOne, fdJoined };

std::int64_t AllocationsDuringBatch(const TExpandRequest& request, TFrontDoor door) {
    std::uint64_t bytes = 0;
    std::int32_t lastDone = 0;
    const auto progress = [&lastDone](std::int32_t done, std::int32_t) { lastDone = done; };
    const std::int64_t before = AllocationsSoFar();
    if (door == fdOneByOne)
        ExpandBatch(
            request, [&bytes](std::string_view command) { bytes += command.size(); }, progress);
    else
        // Blocks of a few commands, so that many are handed over.
        ExpandBatchJoined(
            request, "\r\n", 256, [&bytes](std::string_view block) { bytes += block.size(); },
            progress);
    const std::int64_t during = AllocationsSoFar() - before;
    EXPECT_EQ(lastDone, request.CommandCount);
    EXPECT_GT(bytes, 0u);
    return during;
}

// A run of a thousand commands and one of a hundred thousand allocate the
// same, and at most once.
void ExpectShortAndLongRunAllocateAlike(TExpandRequest request, TFrontDoor door) {
    request.CommandCount = 1000;
    const std::int64_t shortRun = AllocationsDuringBatch(request, door);
    request.CommandCount = 100000;
    const std::int64_t longRun = AllocationsDuringBatch(request, door);
    EXPECT_EQ(longRun, shortRun);
    EXPECT_LE(longRun, 1);
}

class NoAllocationPerCommand : public testing::TestWithParam<std::tuple<const char*, TFrontDoor>> {
};

TEST_P(NoAllocationPerCommand, ShortAndLongRunAllocateAlike) {
    const auto [templ, door] = GetParam();
    TExpandRequest request{.Template = templ};
    request.Rules[1] = {.Base = 2147483000, .Step = 97, .Mode = pmRepeat, .RepeatCount = 3};
    request.Rules[2] = {.Base = -5, .Step = -1, .Mode = pmCycle, .CycleCount = 1000};
    ExpectShortAndLongRunAllocateAlike(request, door);
}

// The same with every parameter in another format or width: the styled
// texts live in the run's writer too.
TEST(NoAllocationPerStyledCommand, ShortAndLongRunAllocateAlike) {
    for (const TFrontDoor door : {fdOneByOne, fdJoined}) {
        SCOPED_TRACE(door == fdOneByOne ? "one by one" : "joined");
        TExpandRequest request{.Template = "%d %d %d %d %d"};
        const TValueFormat formats[ParamCount] = {vfDecimal, vfHexLower, vfHexUpper, vfOctal,
                                                  vfBinary};
        for (int k = 0; k < ParamCount; ++k) {
            request.Rules[k] = {.Base = -1000 * k, .Step = 7 + k, .Format = formats[k]};
            request.Rules[k].Width = 4 + 7 * k;
        }
        ExpectShortAndLongRunAllocateAlike(request, door);
    }
}

std::string CaseName(const testing::TestParamInfo<NoAllocationPerCommand::ParamType>& info) {
    static const char* const Templates[] = {"OnePlaceholder", "FivePlaceholdersLongTail",
                                            "NoPlaceholder"};
    static const char* const Doors[] = {"OneByOne", "Joined"};
    return std::string(Templates[info.index / 2]) + Doors[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Templates, NoAllocationPerCommand,
                         testing::Combine(testing::Values("ping 192.168.1.%d",
                                                          "useradd -u %d -g %d user%d_%d "
                                                          "--comment %d and a tail well past "
                                                          "any small string buffer %d",
                                                          "no placeholder at all"),
                                          testing::Values(fdOneByOne, fdJoined)),
                         CaseName);

} // namespace
