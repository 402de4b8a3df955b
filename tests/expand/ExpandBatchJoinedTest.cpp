// How the joined batch hands its blocks out: where a block ends, when it is
// handed over relative to the progress reports, and runs that produce
// nothing or commands larger than a block.
#include "JoinedRun.h"

#include "expand/Expand.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace {

// Blocks and progress reports in the order they arrived.
std::vector<std::string> Events(const TExpandRequest& request, std::string_view suffix,
                                std::size_t blockBytes) {
    std::vector<std::string> events;
    ExpandBatchJoined(
        request, suffix, blockBytes,
        [&events](std::string_view block) { events.push_back("block " + std::string(block)); },
        [&events](std::int32_t done, std::int32_t total) {
            events.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
        });
    return events;
}

TExpandRequest Ping(std::int32_t count) {
    TExpandRequest request{.Template = "ping 192.168.1.%d", .CommandCount = count};
    request.Rules[0].Base = 1;
    return request;
}

TEST(ExpandBatchJoined, BlockSmallerThanACommandHoldsOneAheadOfItsProgress) {
    const std::vector<std::string> expected = {
        "block ping 192.168.1.1\n", "progress 1/3", "block ping 192.168.1.2\n", "progress 2/3",
        "block ping 192.168.1.3\n", "progress 3/3",
    };
    EXPECT_EQ(Events(Ping(3), "\n", 1), expected);
}

TEST(ExpandBatchJoined, LargeBlockIsHandedOverAfterTheLastProgress) {
    const std::vector<std::string> expected = {
        "progress 1/3", "progress 2/3", "progress 3/3",
        "block ping 192.168.1.1\r\nping 192.168.1.2\r\nping 192.168.1.3\r\n"};
    EXPECT_EQ(Events(Ping(3), "\r\n", 1 << 16), expected);
}

// The longest command "v%d" can give is "v-2147483648\n", 13 bytes. A
// block of 25 has room for one more of those only while it holds at most
// 12 bytes: the fifth short command passes that, and the block goes out.
TEST(ExpandBatchJoined, BlockIsFullWhenTheLongestCommandNoLongerFits) {
    TExpandRequest request{.Template = "v%d", .CommandCount = 7};
    ASSERT_EQ(LongestCommand(request, "\n"), 13u);
    const std::vector<std::string> expected = {"progress 1/7",
                                               "progress 2/7",
                                               "progress 3/7",
                                               "progress 4/7",
                                               "block v0\nv1\nv2\nv3\nv4\n",
                                               "progress 5/7",
                                               "progress 6/7",
                                               "progress 7/7",
                                               "block v5\nv6\n"};
    EXPECT_EQ(Events(request, "\n", 25), expected);
}

class ExpandBatchJoinedEmptyRun : public testing::TestWithParam<std::int32_t> {};

TEST_P(ExpandBatchJoinedEmptyRun, CallsNeitherSinkNorProgress) {
    EXPECT_TRUE(Events({.Template = "%d", .CommandCount = GetParam()}, "\n", 16).empty());
}

INSTANTIATE_TEST_SUITE_P(Counts, ExpandBatchJoinedEmptyRun,
                         testing::Values(0, -1, std::numeric_limits<std::int32_t>::min()),
                         [](const testing::TestParamInfo<std::int32_t>& info) {
                             return info.index == 0 ? std::string("Zero")
                                                    : "Negative" + std::to_string(info.index);
                         });

TEST(ExpandBatchJoined, CommandsOfNoBytesGiveNoBlockButEveryProgress) {
    const TJoinedRun run = RunJoined({.Template = "", .CommandCount = 4}, "", 8);
    EXPECT_TRUE(run.Blocks.empty());
    EXPECT_EQ(run.ProgressReports, 4);
    EXPECT_TRUE(run.ProgressInOrder);
}

// A template far larger than the block: each command goes out whole, alone.
TEST(ExpandBatchJoined, CommandLargerThanTheBlockGoesAlone) {
    TExpandRequest request{.Template = std::string(100'000, 'x') + "%d" + std::string(5'000, 'y'),
                           .CommandCount = 3};
    request.Rules[0].Base = 99;
    const TJoinedRun run = RunJoined(request, "\r\n", 4096);
    ASSERT_EQ(run.Blocks.size(), 3u);
    EXPECT_EQ(run.Blocks[1], std::string(100'000, 'x') + "100" + std::string(5'000, 'y') + "\r\n");
    EXPECT_TRUE(BlocksHoldCommands(run.Blocks, BatchCommands(request), "\r\n", 4096,
                                   LongestCommand(request, "\r\n")));
}

// Pieces of every length around the sizes copied in one move, each with a
// suffix longer than such a move.
TEST(ExpandBatchJoined, LiteralPiecesOfEveryLengthAndALongSuffix) {
    const std::string suffix = " # end of command, long enough to take several moves\r\n";
    for (std::size_t length = 0; length <= 70; ++length) {
        const std::string piece(length, static_cast<char>('a' + length % 26));
        TExpandRequest request{.Template = piece + "%d" + piece + "%d" + piece, .CommandCount = 40};
        request.Rules[1] = {.Base = -25, .Step = 1};
        SCOPED_TRACE("pieces of " + std::to_string(length) + " bytes");
        const TJoinedRun run = RunJoined(request, suffix, 300);
        EXPECT_TRUE(BlocksHoldCommands(run.Blocks, BatchCommands(request), suffix, 300,
                                       LongestCommand(request, suffix)));
    }
}

TEST(ExpandBatchJoined, ProgressCountsEveryCommandOfALongRun) {
    TExpandRequest request{.Template = "%d", .CommandCount = 100000};
    const TJoinedRun run = RunJoined(request, "\n", 4096);
    EXPECT_EQ(run.ProgressReports, 100000);
    EXPECT_TRUE(run.ProgressInOrder);
    EXPECT_TRUE(BlocksHoldCommands(run.Blocks, BatchCommands(request), "\n", 4096,
                                   LongestCommand(request, "\n")));
}

TEST(ExpandBatchJoined, SinkWithoutProgressGetsEveryCommand) {
    std::string joined;
    ExpandBatchJoined({.Template = "a%d\r\nb%d", .CommandCount = 2}, "\r\n", 1024,
                      [&joined](std::string_view block) { joined += block; });
    EXPECT_EQ(joined, "a0\r\nb0\r\na1\r\nb1\r\n");
}

// A block size at the top of the range is refused as too large to
// allocate instead of wrapping around into a small buffer.
TEST(ExpandBatchJoined, BlockTooLargeToAllocateIsRefused) {
    const auto run = [] {
        ExpandBatchJoined({.Template = "%d", .CommandCount = 3}, "\n",
                          std::numeric_limits<std::size_t>::max(), [](std::string_view) {});
    };
    EXPECT_THROW(run(), std::bad_alloc);
}

} // namespace
