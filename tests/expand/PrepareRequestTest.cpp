// The way from the window's 64-bit fields to the engine's request: checks
// first, then the twenty parameter values, then the command count.
#include "expand/Check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

// The nearest values outside the 32-bit range on either side. Cut down to 32 bits they would land
// on the opposite end, 2147483648 as -2147483648 and -2147483649 as 2147483647, so a conversion
// without a range check would yield a plausible number.
constexpr std::int64_t AboveMax = 2147483648;
constexpr std::int64_t BelowMin = -2147483649;
// The low 32 bits of this read as -1294967296, so a plain cast would even change the sign.
constexpr std::int64_t ThreeBillion = 3'000'000'000;

// Check differs from crOk only in the rows that expect psRefused; an overflow is told by Stage
// alone.
struct TPrepareRow {
    const char* Name;
    std::function<void(TWideRequest&)> Change; // applied to a request that is ready
    TPrepareStage Stage;
    TCheckResult Check;
};

void PrintTo(const TPrepareRow& row, std::ostream* os) {
    *os << row.Name;
}

class PrepareRows : public testing::TestWithParam<TPrepareRow> {};

TEST_P(PrepareRows, StageAndCheck) {
    TWideRequest wide;
    // With this template a default TWideRequest is ready, as the Defaults row confirms, so another
    // outcome comes from the row's Change.
    wide.Template = "ping %d";
    GetParam().Change(wide);
    const TPrepared prepared = PrepareRequest(wide);
    EXPECT_EQ(prepared.Stage, GetParam().Stage);
    EXPECT_EQ(prepared.Check, GetParam().Check);
}

using TField = std::int64_t TWideParamRule::*;

// param counts from 1 to ParamCount and is turned into the zero-based index here. The arguments
// are captured by copy because the lambda outlives this call inside the table.
auto Set(int param, TField field, std::int64_t value) {
    return [=](TWideRequest& r) { r.Rules[param - 1].*field = value; };
}
auto Mode(int param, TParamMode mode) {
    return [=](TWideRequest& r) { r.Rules[param - 1].Mode = mode; };
}
auto Count(std::int64_t count) {
    return [=](TWideRequest& r) { r.CommandCount = count; };
}
auto NoPlaceholder() {
    return [](TWideRequest& r) { r.Template = "echo"; };
}
// The comma fold applies the changes from left to right, so the later one wins if two touch the
// same field.
template <class... Changes> auto All(Changes... changes) {
    return [=](TWideRequest& r) { (changes(r), ...); };
}

constexpr TField Base = &TWideParamRule::Base;
constexpr TField Step = &TWideParamRule::Step;
constexpr TField RepeatCount = &TWideParamRule::RepeatCount;
constexpr TField CycleCount = &TWideParamRule::CycleCount;

// Several rows pin down which outcome wins when more than one applies. BelowMin in a RepeatCount
// is an overflow under linear mode, which does not check that count, but the same number in a
// CycleCount under cycle mode is refused with crCycleCount first. A command count of zero or less
// is refused as well, so psCountOverflow is expected only beyond the upper end.
const TPrepareRow PrepareTable[] = {
    {"Defaults", [](TWideRequest&) {}, psReady, crOk},
    {"BaseAtMax", Set(1, Base, 2147483647), psReady, crOk},
    {"BaseAtMin", Set(1, Base, -2147483648), psReady, crOk},
    {"BaseAboveMax", Set(1, Base, AboveMax), psValueOverflow, crOk},
    {"BaseBelowMin", Set(1, Base, BelowMin), psValueOverflow, crOk},
    {"BaseThreeBillion", Set(3, Base, ThreeBillion), psValueOverflow, crOk},
    {"StepOfFifthAboveMax", Set(5, Step, AboveMax), psValueOverflow, crOk},
    {"StepBelowMin", Set(2, Step, BelowMin), psValueOverflow, crOk},
    {"StepAtMin", Set(2, Step, -2147483648), psReady, crOk},
    {"UnusedCycleCountInLinear", Set(1, CycleCount, ThreeBillion), psValueOverflow, crOk},
    {"UnusedRepeatCountInCycle", All(Mode(4, pmCycle), Set(4, RepeatCount, AboveMax)),
     psValueOverflow, crOk},
    {"UnusedNegativeCountInLinear", Set(5, RepeatCount, BelowMin), psValueOverflow, crOk},
    {"UsedCycleCountAboveMax", All(Mode(2, pmCycle), Set(2, CycleCount, AboveMax)), psValueOverflow,
     crOk},
    {"UsedRepeatCountAtMax", All(Mode(2, pmRepeat), Set(2, RepeatCount, 2147483647)), psReady,
     crOk},
    {"CommandCountAtMax", Count(2147483647), psReady, crOk},
    {"CommandCountAboveMax", Count(AboveMax), psCountOverflow, crOk},
    {"CommandCountThreeBillion", Count(ThreeBillion), psCountOverflow, crOk},
    {"ValueOverflowBeforeCountOverflow", All(Set(5, CycleCount, AboveMax), Count(ThreeBillion)),
     psValueOverflow, crOk},
    {"BaseAndStepBothOver", All(Set(1, Base, AboveMax), Set(1, Step, BelowMin)), psValueOverflow,
     crOk},
    {"RefusalBeforeValueOverflow", All(NoPlaceholder(), Set(1, Base, ThreeBillion)), psRefused,
     crNoPlaceholder},
    {"RefusalBeforeCountOverflow",
     All(Mode(1, pmRepeat), Set(1, RepeatCount, 0), Count(ThreeBillion)), psRefused, crRepeatCount},
    {"NegativeCountRefusedNotOverflowing", Count(-ThreeBillion), psRefused, crCommandCount},
    {"NegativeCycleRefusedNotOverflowing", All(Mode(3, pmCycle), Set(3, CycleCount, BelowMin)),
     psRefused, crCycleCount},
    {"ZeroCountWithOverflowingBaseIsRefused", All(Count(0), Set(2, Base, AboveMax)), psRefused,
     crCommandCount},
};

INSTANTIATE_TEST_SUITE_P(Requests, PrepareRows, testing::ValuesIn(PrepareTable),
                         [](const testing::TestParamInfo<TPrepareRow>& info) {
                             return std::string(info.param.Name);
                         });

// Every field lands in its own place: distinct values per parameter and role
// catch a swapped index or role.
TEST(PrepareRequest, ReadyRequestCarriesEveryField) {
    TWideRequest wide;
    wide.Template = "a%d\r\n中%d %d%d%d";
    wide.CommandCount = 2147483647;
    const TParamMode modes[ParamCount] = {pmLinear, pmRepeat, pmCycle, pmRepeat, pmCycle};
    const TValueFormat formats[ParamCount] = {vfBinary, vfOctal, vfHexUpper, vfHexLower, vfDecimal};
    // Base climbs from the lowest 32-bit value and Step descends from the highest, so k = 4 gives
    // -2147483644 and 2147483643, both still in range. The counts start at 100 and 200, which
    // keeps them positive for the repeat and cycle modes above.
    for (int k = 0; k < ParamCount; ++k)
        wide.Rules[k] = {.Base = -2147483648 + k,
                         .Step = 2147483647 - k,
                         .Mode = modes[k],
                         .RepeatCount = 100 + k,
                         .CycleCount = 200 + k,
                         .Format = formats[k],
                         .Width = 30 + k};

    const TPrepared prepared = PrepareRequest(wide);
    // ASSERT ends the test on another stage, so the fields below are compared only in a ready
    // request.
    ASSERT_EQ(prepared.Stage, psReady);
    EXPECT_EQ(prepared.Check, crOk);
    EXPECT_EQ(prepared.Request.Template, wide.Template);
    EXPECT_EQ(prepared.Request.CommandCount, 2147483647);
    for (int k = 0; k < ParamCount; ++k) {
        SCOPED_TRACE("parameter " + std::to_string(k + 1));
        const TParamRule& rule = prepared.Request.Rules[k];
        EXPECT_EQ(rule.Base, -2147483648 + k);
        EXPECT_EQ(rule.Step, 2147483647 - k);
        EXPECT_EQ(rule.Mode, modes[k]);
        EXPECT_EQ(rule.RepeatCount, 100 + k);
        EXPECT_EQ(rule.CycleCount, 200 + k);
        EXPECT_EQ(rule.Format, formats[k]);
        EXPECT_EQ(rule.Width, 30 + k);
    }
}

// Each of the twenty values is narrowed, not only the ones their mode uses.
class EachValueNarrowed : public testing::TestWithParam<int> {};

TEST_P(EachValueNarrowed, OverflowsAlone) {
    const TField roles[] = {Base, Step, RepeatCount, CycleCount};
    const int index = GetParam();
    TWideRequest wide;
    wide.Template = "%d";
    // The index splits into a parameter and a role: 13 gives 13 % 5 = 3 and 13 / 5 = 2, the
    // RepeatCount of the fourth parameter. The template has a single placeholder, so parameters it
    // does not reach must overflow too.
    wide.Rules[index % ParamCount].*roles[index / ParamCount] = BelowMin;
    // Linear mode is set explicitly because a negative count in the mode that uses it would be
    // refused before the narrowing.
    wide.Rules[index % ParamCount].Mode = pmLinear;
    EXPECT_EQ(PrepareRequest(wide).Stage, psValueOverflow);
}

// Splits the index as OverflowsAlone does, so 13 is named RepeatCount4. Roles must keep the order
// of the array there, or the names would point to the wrong field.
std::string FieldName(const testing::TestParamInfo<int>& info) {
    static const char* const Roles[] = {"Base", "Step", "RepeatCount", "CycleCount"};
    return Roles[info.param / ParamCount] + std::to_string(info.param % ParamCount + 1);
}

// The end of Range is exclusive, giving 0 to 19. The 4 is the length of both role arrays and has
// to change with them.
INSTANTIATE_TEST_SUITE_P(Fields, EachValueNarrowed, testing::Range(0, 4 * ParamCount), FieldName);

} // namespace
