#include "system/PhysicalMemory.h"

#include <gtest/gtest.h>

// Zero would quietly give the window its small fallback limit.
TEST(PhysicalMemory, TheMachineSaysHowMuchItHas) {
    EXPECT_GT(PhysicalMemoryBytes(), std::size_t{64} << 20);
}
