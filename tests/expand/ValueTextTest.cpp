// The decimal text a batch keeps for each parameter and moves along with its
// value: right at every place where the text grows or shrinks a digit,
// changes sign, wraps around the 32-bit range or passes the eighth digit, in
// every mode, with steps from one to the whole range; then the same runs in
// every other format and in widths around the low word's eight digits.
#include "JoinedRun.h"
#include "PrintfText.h"

#include "expand/Expand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr std::int32_t MinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MaxInt = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t RunLength = 120;

struct TTextRow {
    std::string Name;
    TParamRule Rule;
};

void PrintTo(const TTextRow& row, std::ostream* os) {
    *os << row.Name;
}

std::string Named(std::int64_t n) {
    return n < 0 ? "Minus" + std::to_string(-n) : std::to_string(n);
}

// Runs that cross `edge` half way through, one step at a time, in each
// direction; a value's text changes shape at each of these edges.
std::vector<TTextRow> RowsAround(std::int64_t edge) {
    std::vector<TTextRow> rows;
    for (const std::int32_t step : {1, -1, 3, -7}) {
        const auto base = static_cast<std::int32_t>(edge - std::int64_t{step} * (RunLength / 2));
        rows.push_back({"Across" + Named(edge) + "By" + Named(step), {.Base = base, .Step = step}});
    }
    return rows;
}

std::vector<TTextRow> TextRows() {
    std::vector<TTextRow> rows;
    for (std::int64_t power = 10; power <= 1'000'000'000; power *= 10)
        for (const std::int64_t edge : {power, -power})
            for (TTextRow& row : RowsAround(edge))
                rows.push_back(row);
    for (const std::int64_t edge : {0, 200'000'000, -200'000'000, 2'100'000'000, -2'100'000'000})
        for (TTextRow& row : RowsAround(edge))
            rows.push_back(row);
    rows.push_back({"WrapsAtTheTop", {.Base = MaxInt - 50, .Step = 1}});
    rows.push_back({"WrapsAtTheBottom", {.Base = MinInt + 50, .Step = -1}});
    rows.push_back({"WrapsEveryFewSteps", {.Base = 0, .Step = 1'000'000'007}});
    for (const std::int32_t step : {99'999'999, 100'000'000, 100'000'001, 123'456'789, -99'999'999,
                                    -100'000'000, MaxInt, MinInt, MinInt + 1})
        rows.push_back({"LargeStep" + Named(step), {.Base = -3, .Step = step}});
    rows.push_back(
        {"RepeatAcrossADigit", {.Base = 95, .Step = 2, .Mode = pmRepeat, .RepeatCount = 3}});
    rows.push_back(
        {"RepeatDownAcrossZero", {.Base = 20, .Step = -3, .Mode = pmRepeat, .RepeatCount = 4}});
    rows.push_back({"RepeatNegativeCountReversesTheStep",
                    {.Base = 5, .Step = 4, .Mode = pmRepeat, .RepeatCount = -3}});
    rows.push_back(
        {"CycleRestartsFromLonger", {.Base = 97, .Step = 1, .Mode = pmCycle, .CycleCount = 7}});
    rows.push_back({"CycleRestartsAcrossTheWrap",
                    {.Base = MaxInt - 2, .Step = 1, .Mode = pmCycle, .CycleCount = 6}});
    rows.push_back(
        {"CycleOfNineDigits", {.Base = 99'999'990, .Step = 5, .Mode = pmCycle, .CycleCount = 9}});
    rows.push_back(
        {"CycleNegativeCount", {.Base = -4, .Step = 2, .Mode = pmCycle, .CycleCount = -5}});
    rows.push_back({"CountZeroKeepsTheBase",
                    {.Base = -100'000'000, .Step = 9, .Mode = pmCycle, .CycleCount = 0}});
    return rows;
}

class ValueTextRows : public testing::TestWithParam<TTextRow> {};

// The rule in the second of two slots, after one whose text also moves, so
// a slot's text is written among others.
TExpandRequest RequestFor(const TParamRule& rule) {
    TExpandRequest request{.Template = "[%d] v=%d;", .CommandCount = RunLength};
    request.Rules[0] = {.Base = 9, .Step = 1};
    request.Rules[1] = rule;
    return request;
}

std::vector<std::string> Expected(const TExpandRequest& request) {
    std::vector<std::string> commands;
    for (std::int32_t j = 0; j < request.CommandCount; ++j) {
        std::string& command = commands.emplace_back("[");
        command.append(PrintfText(request.Rules[0], ParamValue(request.Rules[0], j)));
        command.append("] v=");
        command.append(PrintfText(request.Rules[1], ParamValue(request.Rules[1], j)));
        command.append(";");
    }
    return commands;
}

TEST_P(ValueTextRows, OneByOne) {
    const TExpandRequest request = RequestFor(GetParam().Rule);
    EXPECT_EQ(BatchCommands(request), Expected(request));
}

TEST_P(ValueTextRows, Joined) {
    const TExpandRequest request = RequestFor(GetParam().Rule);
    const TJoinedRun run = RunJoined(request, "\n", 64);
    EXPECT_TRUE(
        BlocksHoldCommands(run.Blocks, Expected(request), "\n", 64, LongestCommand(request, "\n")));
}

INSTANTIATE_TEST_SUITE_P(Edges, ValueTextRows, testing::ValuesIn(TextRows()),
                         [](const testing::TestParamInfo<TTextRow>& info) {
                             return info.param.Name;
                         });

struct TStyle {
    std::string Name;
    TValueFormat Format;
    std::int32_t Width;
};

// Decimal widths on both sides of the eight digits the low word holds, and
// of a sign with them; every other format bare and padded.
const TStyle Styles[] = {
    {"Width2", vfDecimal, 2},
    {"Width3", vfDecimal, 3},
    {"Width8", vfDecimal, 8},
    {"Width9", vfDecimal, 9},
    {"Width10", vfDecimal, 10},
    {"Width11", vfDecimal, 11},
    {"Width12", vfDecimal, 12},
    {"Width32", vfDecimal, 32},
    {"Hex", vfHexLower, 0},
    {"HexWidth2", vfHexLower, 2},
    {"HexUpperWidth9", vfHexUpper, 9},
    {"Octal", vfOctal, 0},
    {"OctalWidth12", vfOctal, 12},
    {"Binary", vfBinary, 0},
    {"BinaryWidth20", vfBinary, 20},
};

void PrintTo(const TStyle& style, std::ostream* os) {
    *os << style.Name;
}

using TStyledRow = std::tuple<TTextRow, TStyle>;

class StyledTextRows : public testing::TestWithParam<TStyledRow> {};

// The first slot stays plain decimal, now written by the styled run.
TExpandRequest StyledRequestFor(const TStyledRow& row) {
    TParamRule rule = std::get<0>(row).Rule;
    rule.Format = std::get<1>(row).Format;
    rule.Width = std::get<1>(row).Width;
    return RequestFor(rule);
}

TEST_P(StyledTextRows, OneByOne) {
    const TExpandRequest request = StyledRequestFor(GetParam());
    EXPECT_EQ(BatchCommands(request), Expected(request));
}

TEST_P(StyledTextRows, Joined) {
    const TExpandRequest request = StyledRequestFor(GetParam());
    const TJoinedRun run = RunJoined(request, "\n", 64);
    EXPECT_TRUE(
        BlocksHoldCommands(run.Blocks, Expected(request), "\n", 64, LongestCommand(request, "\n")));
}

INSTANTIATE_TEST_SUITE_P(Edges, StyledTextRows,
                         testing::Combine(testing::ValuesIn(TextRows()), testing::ValuesIn(Styles)),
                         [](const testing::TestParamInfo<TStyledRow>& info) {
                             return std::get<0>(info.param).Name + "_" +
                                    std::get<1>(info.param).Name;
                         });

} // namespace
