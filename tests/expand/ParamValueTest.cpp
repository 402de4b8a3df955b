// The value sequence of one parameter, including the far ends of the 32-bit
// range where the arithmetic wraps around.
#include "expand/Expand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr std::int32_t MinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MaxInt = std::numeric_limits<std::int32_t>::max();

// J is the zero-based index of the command, so J = 0 gives the Base itself in LinearFirst. Fields
// a row does not set keep the defaults of TParamRule, and the rows without a Mode count on that
// default being linear.
struct TValueRow {
    const char* Name;
    TParamRule Rule;
    std::int32_t J;
    std::int32_t Expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of TValueRow. Without it a failing row would be shown as raw bytes.
void PrintTo(const TValueRow& row, std::ostream* os) {
    *os << row.Name;
}

class ParamValueRows : public testing::TestWithParam<TValueRow> {};

TEST_P(ParamValueRows, Value) {
    const TValueRow& row = GetParam();
    EXPECT_EQ(ParamValue(row.Rule, row.J), row.Expected);
}

// The expected value is Base + Step * n cut to the low 32 bits, where n is J in linear mode, J /
// RepeatCount in repeat mode and J % CycleCount in cycle mode. With a RepeatCount of 3, J = 2
// gives n = 0 and stays at 5, while J = 3 gives n = 1 and 7. In ProductKeepsLowBits, 3 *
// 2147483647 = 6442450941, less 4294967296, leaves 2147483645.
const TValueRow ValueRows[] = {
    {"LinearFirst", {.Base = 5, .Step = 2}, 0, 5},
    {"LinearLater", {.Base = 5, .Step = 2}, 6, 17},
    {"RepeatHoldsWithinGroup", {.Base = 5, .Step = 2, .Mode = pmRepeat, .RepeatCount = 3}, 2, 5},
    {"RepeatMovesOnGroupStart", {.Base = 5, .Step = 2, .Mode = pmRepeat, .RepeatCount = 3}, 3, 7},
    {"CycleLastBeforeRestart", {.Base = 5, .Step = 2, .Mode = pmCycle, .CycleCount = 3}, 2, 9},
    {"CycleRestartsAtBase", {.Base = 5, .Step = 2, .Mode = pmCycle, .CycleCount = 3}, 3, 5},
    {"RepeatReadsOnlyRepeatCount",
     {.Base = 0, .Step = 1, .Mode = pmRepeat, .RepeatCount = 4, .CycleCount = 1},
     9,
     2},
    {"CycleReadsOnlyCycleCount",
     {.Base = 0, .Step = 1, .Mode = pmCycle, .RepeatCount = 1, .CycleCount = 4},
     9,
     1},
    {"LinearReadsNoCount", {.Base = 0, .Step = 1, .RepeatCount = 0, .CycleCount = 0}, 9, 9},
    {"SumWrapsUp", {.Base = MaxInt, .Step = 1}, 1, MinInt},
    {"SumWrapsDown", {.Base = MinInt, .Step = -1}, 1, MaxInt},
    {"MaxBaseMinStep", {.Base = MaxInt, .Step = MinInt}, 1, -1},
    {"MaxBaseMinStepTwice", {.Base = MaxInt, .Step = MinInt}, 2, MaxInt},
    {"MinStepOddFactor", {.Base = 0, .Step = MinInt}, 3, MinInt},
    {"ProductKeepsLowBits", {.Base = 0, .Step = 3}, MaxInt, 2147483645},
    {"ProductOfExtremes", {.Base = MinInt, .Step = MaxInt}, MaxInt, -2147483647},
    {"NegativeProductWraps", {.Base = 0, .Step = -65536}, 65536, 0},
    {"QuarterStepThirdCommand",
     {.Base = 0, .Step = 1073741824, .Mode = pmRepeat, .RepeatCount = 1},
     2,
     MinInt},
    {"QuarterStepFourthCommand",
     {.Base = 0, .Step = 1073741824, .Mode = pmRepeat, .RepeatCount = 1},
     3,
     -1073741824},
    {"RepeatAtLastCommand",
     {.Base = 0, .Step = 1, .Mode = pmRepeat, .RepeatCount = 2},
     MaxInt,
     1073741823},
    {"CycleAtLastCommand", {.Base = 0, .Step = 1, .Mode = pmCycle, .CycleCount = 10}, MaxInt, 7},
    {"HugeRepeatNeverMoves",
     {.Base = 1, .Step = 1, .Mode = pmRepeat, .RepeatCount = MaxInt},
     MaxInt - 1,
     1},
    {"HugeCycleNeverRestarts",
     {.Base = 0, .Step = 1, .Mode = pmCycle, .CycleCount = MaxInt},
     MaxInt - 1,
     MaxInt - 1},
    // Counts the checks refuse still give a defined value: the quotient and
    // remainder truncate toward zero, and a zero count keeps the base.
    {"UncheckedNegativeRepeat", {.Base = 0, .Step = 1, .Mode = pmRepeat, .RepeatCount = -3}, 7, -2},
    {"UncheckedNegativeCycle", {.Base = 0, .Step = 1, .Mode = pmCycle, .CycleCount = -3}, 7, 1},
    {"UncheckedZeroRepeat", {.Base = 9, .Step = 1, .Mode = pmRepeat, .RepeatCount = 0}, 7, 9},
    {"UncheckedZeroCycle", {.Base = 9, .Step = 1, .Mode = pmCycle, .CycleCount = 0}, 7, 9},
    {"UncheckedMinRepeat",
     {.Base = 0, .Step = 1, .Mode = pmRepeat, .RepeatCount = MinInt},
     MaxInt,
     0},
};

INSTANTIATE_TEST_SUITE_P(Rules, ParamValueRows, testing::ValuesIn(ValueRows),
                         [](const testing::TestParamInfo<TValueRow>& info) {
                             // The row name becomes part of the test name, so it must be unique
                             // within the table and made of letters, digits and underscores only;
                             // GoogleTest stops on a duplicate.
                             return std::string(info.param.Name);
                         });

} // namespace
