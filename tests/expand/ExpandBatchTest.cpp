// How a batch hands its commands out: order, the progress after each one,
// and runs that produce nothing.
#include "expand/Expand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Sink calls and progress reports in the order they arrived.
struct TRecorder {
    // Both callbacks write to this one list, so comparing it checks how commands and reports
    // interleave as well as what they say.
    std::vector<std::string> Events;

    // Appends without clearing, so each test uses a fresh recorder. The command is copied into a
    // string because the view is good only during the sink call.
    void Run(const TExpandRequest& request) {
        ExpandBatch(
            request,
            [this](std::string_view command) { Events.push_back("cmd " + std::string(command)); },
            [this](std::int32_t done, std::int32_t total) {
                Events.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
            });
    }
};

TEST(ExpandBatch, EachCommandIsFollowedByItsProgress) {
    TExpandRequest request{.Template = "ping 192.168.1.%d", .CommandCount = 3};
    request.Rules[0].Base = 1;
    TRecorder recorder;
    recorder.Run(request);
    const std::vector<std::string> expected = {
        "cmd ping 192.168.1.1", "progress 1/3",         "cmd ping 192.168.1.2",
        "progress 2/3",         "cmd ping 192.168.1.3", "progress 3/3",
    };
    EXPECT_EQ(recorder.Events, expected);
}

// A count of zero or below is an empty run, not an error. The minimum value would show up as a
// huge run if the count were ever taken as unsigned.
class ExpandBatchEmptyRun : public testing::TestWithParam<std::int32_t> {};

TEST_P(ExpandBatchEmptyRun, CallsNeitherSinkNorProgress) {
    TRecorder recorder;
    recorder.Run({.Template = "%d", .CommandCount = GetParam()});
    EXPECT_TRUE(recorder.Events.empty());
}

INSTANTIATE_TEST_SUITE_P(Counts, ExpandBatchEmptyRun,
                         testing::Values(0, -1, std::numeric_limits<std::int32_t>::min()),
                         [](const testing::TestParamInfo<std::int32_t>& info) {
                             // A minus sign is not allowed in a test name, so the negative counts
                             // are named by index: Negative1 for -1 and Negative2 for the minimum.
                             return info.index == 0 ? std::string("Zero")
                                                    : "Negative" + std::to_string(info.index);
                         });

// Values start from command index 0 while progress counts finished commands from 1, hence x0
// together with 1/1.
TEST(ExpandBatch, SingleCommandReportsOneOfOne) {
    TRecorder recorder;
    recorder.Run({.Template = "x%d", .CommandCount = 1});
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"cmd x0", "progress 1/1"}));
}

TEST(ExpandBatch, ProgressCountsEveryCommandOfALongRun) {
    TExpandRequest request{.Template = "%d", .CommandCount = 100000};
    // Counted in the sink and compared with done in the progress callback, which proves that the
    // report for a command comes after its text was handed over.
    std::int32_t commands = 0;
    std::int32_t expectedDone = 1;
    bool inOrder = true;
    ExpandBatch(
        request, [&commands](std::string_view) { ++commands; },
        [&](std::int32_t done, std::int32_t total) {
            // One flag gathers the outcome of all reports instead of one expectation per report.
            // Once it is false the && skips the rest, so it cannot turn true again.
            inOrder = inOrder && done == expectedDone++ && total == 100000 && done == commands;
        });
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(commands, 100000);
}

// The buffer behind the sink's text is reused, so a caller that keeps
// commands must copy them; the copies must all differ as built.
TEST(ExpandBatch, SinkTextIsTheCommandJustBuilt) {
    TExpandRequest request{.Template = "line %d of a template long enough to leave any small "
                                       "string buffer %d",
                           .CommandCount = 12};
    // The first value gains a digit at command 2 (998, 999, 1000) while the second runs -1, -2,
    // -3, so text left over from a shorter or longer command would show.
    request.Rules[0] = {.Base = 998, .Step = 1};
    request.Rules[1] = {.Base = -1, .Step = -1};
    std::vector<std::string> commands;
    ExpandBatch(request, [&commands](std::string_view command) { commands.emplace_back(command); });
    // Must stop the test on a wrong size, since the loop below indexes commands up to 11.
    ASSERT_EQ(commands.size(), 12u);
    for (std::int32_t j = 0; j < 12; ++j)
        EXPECT_EQ(commands[j], ExpandCommand(request.Template, request.Rules, j));
    EXPECT_EQ(commands[2], "line 1000 of a template long enough to leave any small string "
                           "buffer -3");
}

// A command count past the group and cycle lengths, so the counters of the
// batch roll over many times and still agree with the direct formula.
TEST(ExpandBatch, ModesAgreeWithDirectValuesAcrossManyPeriods) {
    TExpandRequest request{.Template = "%d %d %d %d %d", .CommandCount = 5000};
    // The second value is j / 7. The third goes from 10 down to -26 in 13 commands and then starts
    // again at 10. The fourth overflows at once: 2147483000 + 1000 wraps to -2147483296. The fifth
    // has a cycle of one and stays at 5.
    request.Rules = {{{.Base = 3, .Step = 7},
                      {.Base = 0, .Step = 1, .Mode = pmRepeat, .RepeatCount = 7},
                      {.Base = 10, .Step = -3, .Mode = pmCycle, .CycleCount = 13},
                      {.Base = 2147483000, .Step = 1000, .Mode = pmRepeat, .RepeatCount = 1},
                      {.Base = 5, .Step = 2, .Mode = pmCycle, .CycleCount = 1}}};
    std::int32_t j = 0;
    ExpandBatch(request, [&](std::string_view command) {
        // A failed ASSERT leaves only this call of the lambda, before ++j. The batch runs on, and
        // the final count of 5000 then comes out short as well.
        ASSERT_EQ(command, ExpandCommand(request.Template, request.Rules, j)) << "command " << j;
        ++j;
    });
    EXPECT_EQ(j, 5000);
}

// The progress argument may be left out. A template with a line break in it is still one command
// and reaches the sink in one call.
TEST(ExpandBatch, SinkWithoutProgressGetsEveryCommand) {
    std::vector<std::string> commands;
    ExpandBatch({.Template = "a%d\r\nb%d", .CommandCount = 2},
                [&commands](std::string_view command) { commands.emplace_back(command); });
    EXPECT_EQ(commands, (std::vector<std::string>{"a0\r\nb0", "a1\r\nb1"}));
}

} // namespace
