// The engine against a deliberately plain model of the same rules: 64-bit
// arithmetic wrapped to 32 bits at the end, and a search-and-replace loop,
// over random templates and rules, plain and in random formats and widths,
// which the model writes with printf.
#include "ExpandModel.h"
#include "JoinedRun.h"
#include "VisibleBytes.h"

#include "expand/Expand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Pieces a template is drawn from; the multi-byte ones are a UTF-8 and a GBK
// character, the latter with "d" as its second byte.
const std::vector<std::string> TemplatePieces = {
    "%", "%", "%", "d", "d",  "%d", "%d",   "D",  "0",
    "7", "-", " ", "x", "\r", "\n", "\r\n", "中", "\xB0\x64",
};

std::string RandomTemplate(std::mt19937& random) {
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<std::size_t> piece(0, TemplatePieces.size() - 1);
    std::string templ;
    for (int n = length(random); n > 0; --n)
        templ += TemplatePieces[piece(random)];
    return templ;
}

std::int32_t RandomNumber(std::mt19937& random) {
    constexpr std::int32_t MinInt = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t MaxInt = std::numeric_limits<std::int32_t>::max();
    static const std::int32_t Extremes[] = {
        MinInt, MinInt + 1, -65536, -2, -1, 0, 1, 2, 3, 7, 1073741824, 65536, MaxInt - 1, MaxInt};
    switch (std::uniform_int_distribution<int>(0, 2)(random)) {
    case 0:
        return Extremes[std::uniform_int_distribution<std::size_t>(0, std::size(Extremes) -
                                                                          1)(random)];
    case 1:
        return std::uniform_int_distribution<std::int32_t>(-20, 20)(random);
    default:
        return std::uniform_int_distribution<std::int32_t>(MinInt, MaxInt)(random);
    }
}

// Counts mostly small so that groups and cycles turn over within a short
// batch, sometimes extreme; zero and negative ones are the unchecked cases.
std::int32_t RandomCount(std::mt19937& random) {
    if (std::uniform_int_distribution<int>(0, 3)(random) == 0)
        return RandomNumber(random);
    return std::uniform_int_distribution<std::int32_t>(1, 9)(random);
}

enum TStyles : std::uint8_t { stPlain, stRandom };

// Formats include one the engine does not know, widths some beyond both
// ends of the range.
void RandomStyle(std::mt19937& random, TParamRule& rule) {
    rule.Format = static_cast<TValueFormat>(std::uniform_int_distribution<int>(0, 5)(random));
    rule.Width = std::uniform_int_distribution<std::int32_t>(-2, MaxValueWidth + 2)(random);
}

TParamRules RandomRules(std::mt19937& random, TStyles styles) {
    TParamRules rules;
    for (TParamRule& rule : rules) {
        rule.Base = RandomNumber(random);
        rule.Step = RandomNumber(random);
        rule.Mode = static_cast<TParamMode>(std::uniform_int_distribution<int>(0, 2)(random));
        rule.RepeatCount = RandomCount(random);
        rule.CycleCount = RandomCount(random);
        // Now and then one slot stays plain among styled ones.
        if (styles == stRandom && std::uniform_int_distribution<int>(0, 4)(random) != 0)
            RandomStyle(random, rule);
    }
    return rules;
}

// A short run (zero commands included) of a random template and rules.
TExpandRequest RandomRequest(std::mt19937& random, TStyles styles) {
    TExpandRequest request{.Template = RandomTemplate(random),
                           .Rules = RandomRules(random, styles)};
    request.CommandCount = std::uniform_int_distribution<std::int32_t>(0, 60)(random);
    return request;
}

constexpr unsigned SeedCount = 3000;

class ModelComparison : public testing::TestWithParam<TStyles> {};

TEST_P(ModelComparison, BatchMatchesModelForEveryCommand) {
    for (unsigned seed = 1; seed <= SeedCount; ++seed) {
        std::mt19937 random(seed);
        const TExpandRequest request = RandomRequest(random, GetParam());
        SCOPED_TRACE("seed " + std::to_string(seed) + ", template \"" + Visible(request.Template) +
                     "\"");
        std::int32_t j = 0;
        ExpandBatch(request, [&](std::string_view command) {
            ASSERT_EQ(command, ModelCommand(request.Template, request.Rules, j)) << "command " << j;
            ++j;
        });
        ASSERT_EQ(j, std::max(request.CommandCount, 0));
    }
}

// Block sizes mostly below a few commands, so that blocks end everywhere,
// sometimes below a single command, sometimes larger than the whole run.
std::size_t RandomBlockBytes(std::mt19937& random) {
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
    case 0:
        return std::uniform_int_distribution<std::size_t>(0, 8)(random);
    case 1:
        return std::uniform_int_distribution<std::size_t>(9, 200)(random);
    case 2:
        return std::uniform_int_distribution<std::size_t>(201, 5000)(random);
    default:
        return std::size_t{1} << 16;
    }
}

TEST_P(ModelComparison, JoinedBatchMatchesModelForEveryCommand) {
    static const std::string_view Suffixes[] = {"\r\n", "\n", ""};
    for (unsigned seed = 1; seed <= SeedCount; ++seed) {
        std::mt19937 random(seed);
        const TExpandRequest request = RandomRequest(random, GetParam());
        const std::string_view suffix = Suffixes[seed % std::size(Suffixes)];
        const std::size_t blockBytes = RandomBlockBytes(random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", template \"" + Visible(request.Template) +
                     "\", blocks of " + std::to_string(blockBytes) + ", suffix of " +
                     std::to_string(suffix.size()) + " bytes");
        std::vector<std::string> model;
        for (std::int32_t j = 0; j < request.CommandCount; ++j)
            model.push_back(ModelCommand(request.Template, request.Rules, j));
        const TJoinedRun run = RunJoined(request, suffix, blockBytes);
        ASSERT_TRUE(BlocksHoldCommands(run.Blocks, model, suffix, blockBytes,
                                       LongestCommand(request, suffix)));
        ASSERT_EQ(run.ProgressReports, std::max(request.CommandCount, 0));
        ASSERT_TRUE(run.ProgressInOrder);
    }
}

TEST_P(ModelComparison, SingleCommandMatchesModelAnywhereInTheRange) {
    for (unsigned seed = 1; seed <= SeedCount; ++seed) {
        std::mt19937 random(seed);
        const std::string templ = RandomTemplate(random);
        const TParamRules rules = RandomRules(random, GetParam());
        SCOPED_TRACE("seed " + std::to_string(seed) + ", template \"" + Visible(templ) + "\"");
        for (int n = 0; n < 8; ++n) {
            const auto j = std::uniform_int_distribution<std::int32_t>(
                0, std::numeric_limits<std::int32_t>::max())(random);
            ASSERT_EQ(ExpandCommand(templ, rules, j), ModelCommand(templ, rules, j))
                << "command " << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, ModelComparison, testing::Values(stPlain, stRandom),
                         [](const testing::TestParamInfo<TStyles>& info) {
                             return info.param == stPlain ? "Plain" : "Styled";
                         });

} // namespace
