// Which request is refused, with which result and message, on both the
// engine's 32-bit request and the window's 64-bit one.
#include "expand/Check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

// Checks which result CheckRequest gives, row by row: a row takes a request that passes, applies
// its change and names the expected code. The first table runs twice, once on the 64-bit request
// and once on the 32-bit copy that Narrowed makes, so both widths must reach the same verdict. The
// second table holds counts that do not fit 32 bits and so runs on the wide request alone. Small
// change builders can be combined, which lets a row break two rules at once and fix which one is
// reported. A last group compares CheckMessage with exact bytes for each result.
struct TCheckRow {
    const char* Name;
    std::function<void(TWideRequest&)> Change; // applied to a request that passes
    TCheckResult Expected;
};

// GoogleTest finds this overload through the row's namespace and prints the name when a row fails;
// without it the struct would be dumped as raw bytes.
void PrintTo(const TCheckRow& row, std::ostream* os) {
    *os << row.Name;
}

// Sets the template alone and leaves the rest at its defaults. The row DefaultsWithPlaceholder
// pins that this passes, so any other result comes from the row's own change.
TWideRequest Passing() {
    TWideRequest request;
    request.Template = "ping %d";
    return request;
}

// The same request in the engine's width; every row's values fit.
TExpandRequest Narrowed(const TWideRequest& wide) {
    TExpandRequest request;
    request.Template = wide.Template;
    // The cast drops the high half without warning: 4294967296 would arrive as 0. Rows with such
    // values therefore belong in WideCheckTable.
    request.CommandCount = static_cast<std::int32_t>(wide.CommandCount);
    for (int k = 0; k < ParamCount; ++k) {
        const TWideParamRule& from = wide.Rules[k];
        // Both counts are copied whatever the mode is, so a row that puts a zero count beside a
        // mode that ignores it still tests that on the narrow request.
        request.Rules[k] = {.Base = static_cast<std::int32_t>(from.Base),
                            .Step = static_cast<std::int32_t>(from.Step),
                            .Mode = from.Mode,
                            .RepeatCount = static_cast<std::int32_t>(from.RepeatCount),
                            .CycleCount = static_cast<std::int32_t>(from.CycleCount)};
    }
    return request;
}

// Both tests below run for every row of CheckTable, so a new row must hold values that fit 32
// bits.
class CheckRows : public testing::TestWithParam<TCheckRow> {};

TEST_P(CheckRows, WideRequest) {
    TWideRequest request = Passing();
    GetParam().Change(request);
    EXPECT_EQ(CheckRequest(request), GetParam().Expected);
}

TEST_P(CheckRows, NarrowRequest) {
    TWideRequest request = Passing();
    GetParam().Change(request);
    // Change takes the wide request, so the row is applied first and the finished request is
    // narrowed afterwards.
    EXPECT_EQ(CheckRequest(Narrowed(request)), GetParam().Expected);
}

// The text is captured by value because the lambda lives on in the table, long after this call's
// parameter is gone.
auto SetTemplate(std::string text) {
    return [text](TWideRequest& r) { r.Template = text; };
}
// Parameters count from 1, so RepeatAt(5, 0) writes Rules[4]; param must lie in 1 to ParamCount.
// The mode is set along with the count because a bad repeat count is accepted in the other modes.
auto RepeatAt(int param, std::int64_t count) {
    return [=](TWideRequest& r) {
        r.Rules[param - 1].Mode = pmRepeat;
        r.Rules[param - 1].RepeatCount = count;
    };
}
// Leaves RepeatCount untouched, so a row can add a zero there and show that cycle mode ignores it.
auto CycleAt(int param, std::int64_t count) {
    return [=](TWideRequest& r) {
        r.Rules[param - 1].Mode = pmCycle;
        r.Rules[param - 1].CycleCount = count;
    };
}
auto Count(std::int64_t count) {
    return [=](TWideRequest& r) { r.CommandCount = count; };
}
// The fold over the comma operator applies the changes from left to right, so where two of them
// set the same field the later one wins.
template <class... Changes> auto Both(Changes... changes) {
    return [=](TWideRequest& r) { (changes(r), ...); };
}

// The last rows fix the order of refusal: placeholder, repeat count, cycle count, command count.
// LaterRepeatBeatsEarlierCycle puts a zero cycle count on parameter 1 and a zero repeat count on
// parameter 4 and expects crRepeatCount, so the order goes by kind of fault and not by parameter
// number.
const TCheckRow CheckTable[] = {
    {"DefaultsWithPlaceholder", [](TWideRequest&) {}, crOk},
    {"EmptyTemplate", SetTemplate(""), crNoPlaceholder},
    {"UpperCaseDOnly", SetTemplate("%D"), crNoPlaceholder},
    {"LonePercent", SetTemplate("100%"), crNoPlaceholder},
    {"PercentSpaceD", SetTemplate("% d"), crNoPlaceholder},
    {"DBeforePercent", SetTemplate("d%"), crNoPlaceholder},
    {"PlaceholderSplitByLineBreak", SetTemplate("%\r\nd"), crNoPlaceholder},
    {"GbkTrailByteD", SetTemplate("%\xB0\x64"), crNoPlaceholder},
    {"DoublePercentHasPlaceholder", SetTemplate("%%d"), crOk},
    {"MoreThanFivePlaceholders", SetTemplate("%d%d%d%d%d%d%d"), crOk},
    {"PlaceholderOnSecondLine", SetTemplate("echo\r\n%d"), crOk},
    {"RepeatCountZero", RepeatAt(1, 0), crRepeatCount},
    {"RepeatCountNegative", RepeatAt(1, -3), crRepeatCount},
    {"RepeatCountOne", RepeatAt(1, 1), crOk},
    {"RepeatCountZeroOnFifth", RepeatAt(5, 0), crRepeatCount},
    {"RepeatCountZeroButLinear", [](TWideRequest& r) { r.Rules[0].RepeatCount = 0; }, crOk},
    {"RepeatCountZeroButCycle",
     Both(CycleAt(2, 5), [](TWideRequest& r) { r.Rules[1].RepeatCount = 0; }), crOk},
    {"CycleCountZero", CycleAt(1, 0), crCycleCount},
    {"CycleCountNegative", CycleAt(3, -1), crCycleCount},
    {"CycleCountOne", CycleAt(3, 1), crOk},
    {"CycleCountZeroOnFifth", CycleAt(5, 0), crCycleCount},
    {"CycleCountZeroButLinear", [](TWideRequest& r) { r.Rules[2].CycleCount = 0; }, crOk},
    {"CycleCountZeroButRepeat",
     Both(RepeatAt(4, 2), [](TWideRequest& r) { r.Rules[3].CycleCount = -7; }), crOk},
    {"CommandCountZero", Count(0), crCommandCount},
    {"CommandCountNegative", Count(-1), crCommandCount},
    {"CommandCountOne", Count(1), crOk},
    {"NoPlaceholderBeatsCommandCount", Both(SetTemplate("echo"), Count(0)), crNoPlaceholder},
    {"NoPlaceholderBeatsRepeatCount", Both(SetTemplate(""), RepeatAt(1, 0)), crNoPlaceholder},
    {"LaterRepeatBeatsEarlierCycle", Both(RepeatAt(4, 0), CycleAt(1, 0)), crRepeatCount},
    {"RepeatBeatsCommandCount", Both(RepeatAt(2, 0), Count(0)), crRepeatCount},
    {"CycleBeatsCommandCount", Both(CycleAt(2, 0), Count(-5)), crCycleCount},
};

INSTANTIATE_TEST_SUITE_P(Requests, CheckRows, testing::ValuesIn(CheckTable),
                         [](const testing::TestParamInfo<TCheckRow>& info) {
                             // The name becomes part of the test's name, so it must be unique
                             // within the table and use letters, digits and underscores only.
                             return std::string(info.param.Name);
                         });

// Values that only the 64-bit fields can hold: the sign decides, not the
// low 32 bits.
class WideCheckRows : public testing::TestWithParam<TCheckRow> {};

TEST_P(WideCheckRows, WideRequest) {
    TWideRequest request = Passing();
    GetParam().Change(request);
    EXPECT_EQ(CheckRequest(request), GetParam().Expected);
}

// -4294967295 has the low 32 bits of 1, so a check made after cutting it to 32 bits would let it
// pass. 4294967296 has low bits of 0 and would be refused although it is positive.
const TCheckRow WideCheckTable[] = {
    {"RepeatCountFarBelowZero", RepeatAt(1, -3'000'000'000), crRepeatCount},
    {"RepeatCountWhoseLowBitsArePositive", RepeatAt(1, -4294967295), crRepeatCount},
    {"RepeatCountAboveIntRangeIsChecksOk", RepeatAt(1, 3'000'000'000), crOk},
    {"CycleCountWhoseLowBitsAreZero", CycleAt(2, 4294967296), crOk},
    {"CycleCountFarBelowZero", CycleAt(2, -4294967296), crCycleCount},
    {"CommandCountAboveIntRange", Count(3'000'000'000), crOk},
    {"CommandCountWhoseLowBitsArePositive", Count(-4294967295), crCommandCount},
    {"CommandCountMinimum", Count(std::numeric_limits<std::int64_t>::min()), crCommandCount},
};

INSTANTIATE_TEST_SUITE_P(Requests, WideCheckRows, testing::ValuesIn(WideCheckTable),
                         [](const testing::TestParamInfo<TCheckRow>& info) {
                             return std::string(info.param.Name);
                         });

struct TMessageRow {
    TCheckResult Result;
    std::string_view Expected;
};

// The result code is the index into Names, so the names must stand in the order of the code
// values. A row with a new code needs a name here too, or the read goes past the end of the array.
std::string ResultName(const testing::TestParamInfo<TMessageRow>& info) {
    static const char* const Names[] = {"Ok", "NoPlaceholder", "RepeatCount", "CycleCount",
                                        "CommandCount"};
    return Names[info.param.Result];
}

class CheckMessageRows : public testing::TestWithParam<TMessageRow> {};

// Spelled out in bytes as well, so that a look-alike character (an ASCII
// "!" for the full-width one, curly quotes) cannot slip in.
TEST_P(CheckMessageRows, ExactBytes) {
    EXPECT_EQ(CheckMessage(GetParam().Result), GetParam().Expected);
}

// The quotes around %d and the >0 are plain ASCII, while each message that is not empty ends in EF
// BC 81, the full-width exclamation mark.
INSTANTIATE_TEST_SUITE_P(
    Results, CheckMessageRows,
    testing::Values(
        TMessageRow{crOk, ""},
        // 请输入带有"%d"格式参数的命令模板！
        TMessageRow{crNoPlaceholder,
                    "\xE8\xAF\xB7\xE8\xBE\x93\xE5\x85\xA5\xE5\xB8\xA6\xE6\x9C\x89"
                    "\"%d\""
                    "\xE6\xA0\xBC\xE5\xBC\x8F\xE5\x8F\x82\xE6\x95\xB0\xE7\x9A\x84"
                    "\xE5\x91\xBD\xE4\xBB\xA4\xE6\xA8\xA1\xE6\x9D\xBF\xEF\xBC\x81"},
        // 参数重复次数要>0！
        TMessageRow{crRepeatCount, "\xE5\x8F\x82\xE6\x95\xB0\xE9\x87\x8D\xE5\xA4\x8D\xE6\xAC\xA1"
                                   "\xE6\x95\xB0\xE8\xA6\x81>0\xEF\xBC\x81"},
        // 参数循环次数要>0！
        TMessageRow{crCycleCount, "\xE5\x8F\x82\xE6\x95\xB0\xE5\xBE\xAA\xE7\x8E\xAF\xE6\xAC\xA1"
                                  "\xE6\x95\xB0\xE8\xA6\x81>0\xEF\xBC\x81"},
        // 命令数量要>0！
        TMessageRow{crCommandCount, "\xE5\x91\xBD\xE4\xBB\xA4\xE6\x95\xB0\xE9\x87\x8F\xE8\xA6\x81"
                                    ">0\xEF\xBC\x81"}),
    ResultName);

} // namespace
