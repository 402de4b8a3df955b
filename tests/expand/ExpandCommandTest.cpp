// What the user sees in the output: the first commands of typical and tricky
// templates, built one at a time and as a batch.
#include "JoinedRun.h"

#include "expand/Expand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Runs one table of templates and rules through three ways of building commands: ExpandCommand for
// a single index, ExpandBatch for the whole run, and the joined batch in blocks of several sizes.
// A row lists the expected texts from command 0 onward, and the length of that list is the command
// count of both batch runs. Small builders turn base, step and count into a rule, and With puts it
// in place by parameter number, so a row states only what differs from the defaults. All three
// ways are held against the same literal texts rather than against each other.
constexpr std::int32_t MinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MaxInt = std::numeric_limits<std::int32_t>::max();

// The value of command j is base + step * j, so Linear(5, 2) gives 5, 7, 9. The counts stay at
// their defaults, which this mode does not use.
TParamRule Linear(std::int32_t base, std::int32_t step) {
    return {.Base = base, .Step = step, .Mode = pmLinear};
}
// The value moves on after every count commands: base + step * (j / count). Repeat(5, 2, 3) at j =
// 3 gives 5 + 2 * 1 = 7.
TParamRule Repeat(std::int32_t base, std::int32_t step, std::int32_t count) {
    return {.Base = base, .Step = step, .Mode = pmRepeat, .RepeatCount = count};
}
// The value starts over after count commands: base + step * (j % count). Cycle(5, 2, 3) gives 9 at
// j = 2 and is back at 5 at j = 3.
TParamRule Cycle(std::int32_t base, std::int32_t step, std::int32_t count) {
    return {.Base = base, .Step = step, .Mode = pmCycle, .CycleCount = count};
}

std::vector<std::string> RunBatch(const std::string& templ, const TParamRules& rules,
                                  std::int32_t count) {
    TExpandRequest request{.Template = templ, .Rules = rules, .CommandCount = count};
    std::vector<std::string> commands;
    // emplace_back builds a string of its own from the view, which is needed because the batch
    // reuses the buffer behind it.
    ExpandBatch(request, [&commands](std::string_view command) { commands.emplace_back(command); });
    return commands;
}

struct TCommandsRow {
    const char* Name;
    std::string Template;
    TParamRules Rules;
    std::vector<std::string> Expected; // commands 0, 1, 2, ...
};

void PrintTo(const TCommandsRow& row, std::ostream* os) {
    *os << row.Name;
}

class ExpandCommandRows : public testing::TestWithParam<TCommandsRow> {};

// Each command is asked for by index with no run before it, so its text must follow from the
// template, the rules and j alone.
TEST_P(ExpandCommandRows, EachCommandAlone) {
    const TCommandsRow& row = GetParam();
    for (std::size_t j = 0; j < row.Expected.size(); ++j)
        EXPECT_EQ(ExpandCommand(row.Template, row.Rules, static_cast<std::int32_t>(j)),
                  row.Expected[j])
            << "command " << j;
}

TEST_P(ExpandCommandRows, WholeBatch) {
    const TCommandsRow& row = GetParam();
    // Comparing whole vectors also catches a command too many or too few.
    EXPECT_EQ(RunBatch(row.Template, row.Rules, static_cast<std::int32_t>(row.Expected.size())),
              row.Expected);
}

// Each row's commands, now back to back with a line end after each, in
// blocks from smaller than one command to larger than the whole run.
TEST_P(ExpandCommandRows, JoinedBatch) {
    const TCommandsRow& row = GetParam();
    const TExpandRequest request{.Template = row.Template,
                                 .Rules = row.Rules,
                                 .CommandCount = static_cast<std::int32_t>(row.Expected.size())};
    for (const std::string_view suffix : {"\r\n", "\n", ""}) {
        const std::size_t longest = LongestCommand(request, suffix);
        // The longest command can have 0 bytes, as with an empty template and an empty suffix.
        // Subtracting 1 from an unsigned 0 would wrap to the largest size, which the joined batch
        // refuses to allocate.
        const std::size_t shortOfOne = longest > 0 ? longest - 1 : 0;
        // The sizes sit on both sides of one longest command. For "%d" with "\n" that is 11
        // characters for the widest number plus 1, so the blocks are 0, 1, 11, 12, 13, 29 and
        // 65536 bytes.
        for (const std::size_t blockBytes : {std::size_t{0}, std::size_t{1}, shortOfOne, longest,
                                             longest + 1, 2 * longest + 5, std::size_t{1} << 16}) {
            SCOPED_TRACE("suffix of " + std::to_string(suffix.size()) + " bytes, blocks of " +
                         std::to_string(blockBytes));
            const TJoinedRun run = RunJoined(request, suffix, blockBytes);
            EXPECT_TRUE(BlocksHoldCommands(run.Blocks, row.Expected, suffix, blockBytes, longest));
            // Progress is reported once per command, even where the commands have no bytes and no
            // block is handed out.
            EXPECT_EQ(run.ProgressReports, request.CommandCount);
            EXPECT_TRUE(run.ProgressInOrder);
        }
    }
}

// By default a parameter starts at 0 and goes up by 1 in linear mode, as rows such as
// PlaceholderAlone show with 0, 1, 2.
TParamRules Defaults() {
    return {};
}

// Takes the rule set by value and returns the changed copy, so calls can be nested: the innermost
// rule is set first and the outer ones are added to it. param counts from 1 and must not exceed
// the number of rules.
TParamRules With(int param, TParamRule rule, TParamRules rules = {}) {
    rules[param - 1] = rule;
    return rules;
}

// Values wrap at 32 bits: in QuarterRangeStepWraps, 2 * 1073741824 is one past the maximum and
// becomes -2147483648. CountOfOtherModeIgnored gives each mode's unused count a value that would
// change the output if it were read. The GBK rows split their literals before a digit because a
// hex escape takes in every hex digit that follows, so "\x64" and "0" must stay apart.
const TCommandsRow CommandRows[] = {
    {"SecondOctetFixedFourthCounts",
     "ping 10.0.%d.%d",
     With(2, Linear(1, 1), With(1, Linear(1, 0))),
     {"ping 10.0.1.1", "ping 10.0.1.2", "ping 10.0.1.3"}},
    {"AdjacentPlaceholders", "%d%d", Defaults(), {"00", "11", "22"}},
    {"DoublePercentKeepsFirstAsText", "%%d", Defaults(), {"%0", "%1", "%2"}},
    {"LetterAfterPlaceholderIsText", "%dd", Defaults(), {"0d", "1d", "2d"}},
    {"PlaceholderAtEnd", "host%d", Defaults(), {"host0", "host1", "host2"}},
    {"PlaceholderAlone", "%d", Defaults(), {"0", "1", "2"}},
    {"SixthAndSeventhStayLiteral",
     "%d-%d-%d-%d-%d-%d-%d",
     Defaults(),
     {"0-0-0-0-0-%d-%d", "1-1-1-1-1-%d-%d", "2-2-2-2-2-%d-%d"}},
    {"ChineseAroundPlaceholder",
     "删除用户%d号",
     Defaults(),
     {"删除用户0号", "删除用户1号", "删除用户2号"}},
    {"ChineseBetweenPlaceholders", "a%d中%db", Defaults(), {"a0中0b", "a1中1b", "a2中2b"}},
    {"NegativeBaseAndStep", "v=%d", With(1, Linear(-5, -3)), {"v=-5", "v=-8", "v=-11"}},
    {"MaxBaseWrapsToMin",
     "%d",
     With(1, Linear(MaxInt, 1)),
     {"2147483647", "-2147483648", "-2147483647"}},
    {"MinBaseMinusOneWrapsToMax",
     "%d",
     With(1, Linear(MinInt, -1)),
     {"-2147483648", "2147483647", "2147483646"}},
    {"QuarterRangeStepWraps",
     "%d",
     With(1, Repeat(0, 1073741824, 1)),
     {"0", "1073741824", "-2147483648", "-1073741824"}},
    {"NoPlaceholderRepeatsTemplate",
     "echo 100%D %s %5",
     Defaults(),
     {"echo 100%D %s %5", "echo 100%D %s %5", "echo 100%D %s %5"}},
    {"EmptyTemplate", "", Defaults(), {"", "", ""}},
    {"LonePercentAtEnd", "%d%", Defaults(), {"0%", "1%", "2%"}},
    {"UpperCaseDIsText", "%D%d", Defaults(), {"%D0", "%D1", "%D2"}},
    {"TwoLinesEachWithOwnValue",
     "a%d\r\nb%d",
     With(2, Linear(10, 5)),
     {"a0\r\nb10", "a1\r\nb15", "a2\r\nb20"}},
    {"TrailingLineBreakKept", "x%d\r\n", Defaults(), {"x0\r\n", "x1\r\n", "x2\r\n"}},
    {"PlaceholderSplitByLineBreakIsNone", "%\r\nd", Defaults(), {"%\r\nd", "%\r\nd", "%\r\nd"}},
    {"LinearExample", "%d", With(1, Linear(5, 2)), {"5", "7", "9", "11", "13", "15", "17"}},
    {"RepeatExample", "%d", With(1, Repeat(5, 2, 3)), {"5", "5", "5", "7", "7", "7", "9"}},
    {"CycleExample", "%d", With(1, Cycle(5, 2, 3)), {"5", "7", "9", "5", "7", "9", "5"}},
    {"StepZeroLinear", "%d", With(1, Linear(42, 0)), {"42", "42", "42", "42"}},
    {"StepZeroRepeat", "%d", With(1, Repeat(42, 0, 2)), {"42", "42", "42", "42"}},
    {"StepZeroCycle", "%d", With(1, Cycle(42, 0, 2)), {"42", "42", "42", "42"}},
    {"CycleOfOneKeepsBase", "%d", With(1, Cycle(7, 3, 1)), {"7", "7", "7", "7"}},
    {"RepeatOfOneIsLinear", "%d", With(1, Repeat(7, 3, 1)), {"7", "10", "13", "16"}},
    {"RepeatLongerThanRunKeepsBase", "%d", With(1, Repeat(7, 3, 1000)), {"7", "7", "7", "7"}},
    {"CountOfOtherModeIgnored",
     "%d %d",
     With(2, {.Base = 0, .Step = 1, .Mode = pmCycle, .RepeatCount = 1, .CycleCount = 100},
          With(1, {.Base = 0, .Step = 1, .Mode = pmRepeat, .RepeatCount = 100, .CycleCount = 1})),
     {"0 0", "0 1", "0 2"}},
    {"RulesBeyondPlaceholdersChangeNothing",
     "%d/%d/%d",
     With(5, Cycle(MinInt, 9, 2), With(4, Repeat(MaxInt, -1, 1), With(3, Linear(30, 3)))),
     {"0/0/30", "1/1/33", "2/2/36"}},
    {"FiveModesSideBySide",
     "%d,%d,%d,%d,%d",
     With(5, Linear(-1, -1),
          With(4, Cycle(100, 10, 2),
               With(3, Repeat(50, 5, 2), With(2, Linear(10, 0), With(1, Linear(0, 1)))))),
     {"0,10,50,100,-1", "1,10,50,110,-2", "2,10,55,100,-3", "3,10,55,110,-4"}},
    {"WidestValuesInEverySlot",
     "%d%d%d%d%d",
     {Linear(MinInt, 0), Linear(MinInt, 0), Linear(MinInt, 0), Linear(MinInt, 0),
      Linear(MinInt, 0)},
     {"-2147483648-2147483648-2147483648-2147483648-2147483648"}},
    {"GbkTrailByteDIsNoPlaceholder",
     "\xB0\x64%d",
     Defaults(),
     {"\xB0\x64"
      "0",
      "\xB0\x64"
      "1"}},
    {"GbkTextAroundPlaceholder",
     "\xC9\xBE\xB3\xFD%d\xBA\xC5",
     Defaults(),
     {"\xC9\xBE\xB3\xFD"
      "0\xBA\xC5",
      "\xC9\xBE\xB3\xFD"
      "1\xBA\xC5"}},
    {"CopyTwoFiles",
     "copy a%d.txt b%d.txt",
     With(2, Linear(100, 10), With(1, Linear(1, 1))),
     {"copy a1.txt b100.txt", "copy a2.txt b110.txt", "copy a3.txt b120.txt"}},
    {"RepeatThreeStepTwo", "%d", With(1, Repeat(0, 2, 3)), {"0", "0", "0", "2", "2", "2", "4"}},
    {"CycleFourFromHundred",
     "%d",
     With(1, Cycle(100, 10, 4)),
     {"100", "110", "120", "130", "100", "110"}},
};

INSTANTIATE_TEST_SUITE_P(Templates, ExpandCommandRows, testing::ValuesIn(CommandRows),
                         [](const testing::TestParamInfo<TCommandsRow>& info) {
                             // Names must be unique and without spaces or punctuation, since
                             // GoogleTest rejects other parameter names.
                             return std::string(info.param.Name);
                         });

} // namespace
