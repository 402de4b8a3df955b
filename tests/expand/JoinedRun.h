// ExpandBatchJoined run and held against ExpandBatch: the same commands,
// each followed by the suffix, cut into blocks only between commands.
#pragma once

#include "expand/Expand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TJoinedRun {
    std::vector<std::string> Blocks;
    std::int32_t ProgressReports = 0;
    bool ProgressInOrder = true;
};

inline TJoinedRun RunJoined(const TExpandRequest& request, std::string_view suffix,
                            std::size_t blockBytes) {
    TJoinedRun run;
    ExpandBatchJoined(
        request, suffix, blockBytes,
        [&run](std::string_view block) { run.Blocks.emplace_back(block); },
        [&run, &request](std::int32_t done, std::int32_t total) {
            run.ProgressInOrder = run.ProgressInOrder && done == run.ProgressReports + 1 &&
                                  total == request.CommandCount;
            ++run.ProgressReports;
        });
    return run;
}

// The longest text a rule can give: "-2147483648" in plain decimal, eight
// hexadecimal digits, eleven octal ones, 32 binary ones, or the width if
// that is more.
inline std::size_t LongestValueTextOf(const TParamRule& rule) {
    std::size_t natural = 11;
    if (rule.Format == vfHexLower || rule.Format == vfHexUpper)
        natural = 8;
    else if (rule.Format == vfBinary)
        natural = 32;
    return std::max<std::size_t>(natural, std::clamp(rule.Width, 0, MaxValueWidth));
}

// What one command can take at most: every "%d" used replaced by the
// longest text of its rule.
inline std::size_t LongestCommand(const TExpandRequest& request, std::string_view suffix) {
    std::size_t placeholders = 0;
    std::size_t valueBytes = 0;
    for (std::size_t at = request.Template.find("%d");
         at != std::string::npos && placeholders < ParamCount;
         at = request.Template.find("%d", at + 2))
        valueBytes += LongestValueTextOf(request.Rules[placeholders++]);
    return request.Template.size() - 2 * placeholders + valueBytes + suffix.size();
}

// The blocks hold exactly `commands`, each followed by `suffix`, in order,
// never cut inside one. None is empty; one of several commands stays
// within blockBytes; every block but the last was handed over only once it
// had no room for another command of the longest kind.
inline testing::AssertionResult BlocksHoldCommands(const std::vector<std::string>& blocks,
                                                   const std::vector<std::string>& commands,
                                                   std::string_view suffix, std::size_t blockBytes,
                                                   std::size_t longest) {
    std::size_t next = 0;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::string& block = blocks[b];
        if (block.empty())
            return testing::AssertionFailure() << "block " << b << " is empty";
        std::size_t at = 0;
        std::size_t inBlock = 0;
        while (at < block.size()) {
            if (next == commands.size())
                return testing::AssertionFailure() << "block " << b << " holds more than the "
                                                   << commands.size() << " commands";
            const std::string expected = commands[next] + std::string(suffix);
            if (expected.empty())
                return testing::AssertionFailure() << "block " << b << " holds empty commands";
            if (block.compare(at, expected.size(), expected) != 0)
                return testing::AssertionFailure()
                       << "block " << b << " at byte " << at << " does not hold command " << next
                       << " (\"" << commands[next] << "\") with its suffix";
            at += expected.size();
            ++next;
            ++inBlock;
        }
        if (inBlock > 1 && block.size() > blockBytes)
            return testing::AssertionFailure()
                   << "block " << b << " holds " << inBlock << " commands in " << block.size()
                   << " bytes, more than " << blockBytes;
        if (b + 1 < blocks.size() && block.size() + longest <= std::max(blockBytes, longest))
            return testing::AssertionFailure()
                   << "block " << b << " of " << block.size() << " bytes was handed over while "
                   << longest << " more would still fit in " << blockBytes;
    }
    // Commands of no bytes at all leave nothing to hand over.
    while (next < commands.size() && commands[next].empty() && suffix.empty())
        ++next;
    if (next != commands.size())
        return testing::AssertionFailure()
               << "the blocks hold " << next << " of " << commands.size() << " commands";
    return testing::AssertionSuccess();
}

inline std::vector<std::string> BatchCommands(const TExpandRequest& request) {
    std::vector<std::string> commands;
    ExpandBatch(request, [&commands](std::string_view command) { commands.emplace_back(command); });
    return commands;
}
