#include "system/MemoryHeadroom.h"

#include <gtest/gtest.h>

// Zero would quietly give the window its small fallback limit.
TEST(MemoryHeadroom, TheMachineSaysHowMuchItHas) {
    EXPECT_GT(PhysicalMemoryBytes(), std::size_t{64} << 20);
}

// A room of zero would refuse every run, however small.
TEST(MemoryHeadroom, AnyRoomReportedLeavesSomething) {
    const auto room = AllocatableBytes();
    if (room) {
        EXPECT_GT(*room, std::size_t{1} << 20);
    }
}
