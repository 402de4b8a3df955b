// ExpandBatch, with and without progress, against the model: every command
// in order, each followed by its progress report, and nothing else.
// Input: the request layout of FuzzInput.h.
#include "ExpandModel.h"
#include "FuzzInput.h"
#include "Mismatch.h"
#include "VisibleBytes.h"

#include "expand/Expand.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// TakeRequest reduces larger counts modulo 301: 300 stays, 301 becomes 0 and 1000 becomes 97. This
// also bounds the model built for each input.
constexpr std::int32_t MostCommands = 300;

void ExpectCommand(const std::vector<std::string>& model, std::size_t j, std::string_view got,
                   std::string_view templ) {
    // This has to come before the comparison, which would otherwise index past the end of the
    // model when a surplus command arrives.
    if (j >= model.size())
        Mismatch("ExpandBatch of \"" + Visible(templ) + "\" gave a command past the last, " +
                 std::to_string(model.size()));
    if (got != model[j])
        Mismatch("ExpandBatch of \"" + Visible(templ) + "\": command " + std::to_string(j) +
                 " is \"" + Visible(got) + "\", not \"" + Visible(model[j]) + "\"");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzInput in(data, size);
    const TExpandRequest request = TakeRequest(in, MostCommands, 256);
    std::vector<std::string> model;
    // A zero or negative count leaves the model empty, so a single callback from ExpandBatch is
    // then a mismatch.
    for (std::int32_t j = 0; j < request.CommandCount; ++j)
        model.push_back(ModelCommand(request.Template, request.Rules, j));

    std::size_t commands = 0;
    std::int32_t reports = 0;
    ExpandBatch(
        request,
        [&](std::string_view command) {
            // Before command n, counted from 0, exactly n reports must have come. A skipped or
            // doubled report therefore shows at the next command.
            if (static_cast<std::size_t>(reports) != commands)
                Mismatch("ExpandBatch: command " + std::to_string(commands) + " came after " +
                         std::to_string(reports) + " progress reports");
            ExpectCommand(model, commands++, command, request.Template);
        },
        [&](std::int32_t done, std::int32_t total) {
            ++reports;
            // The command callback has already counted its command, so all three numbers agree:
            // after the first command, done, reports and commands are all 1.
            if (done != reports || static_cast<std::size_t>(done) != commands ||
                total != request.CommandCount)
                Mismatch("ExpandBatch: progress " + std::to_string(done) + " of " +
                         std::to_string(total) + " after " + std::to_string(commands) +
                         " commands of " + std::to_string(request.CommandCount));
        });
    // The callbacks cannot notice a run that ends early, as each call they saw was right; only the
    // totals show it.
    if (commands != model.size() || static_cast<std::size_t>(reports) != model.size())
        Mismatch("ExpandBatch gave " + std::to_string(commands) + " commands and " +
                 std::to_string(reports) + " reports, not " + std::to_string(model.size()));

    std::size_t withoutProgress = 0;
    // Without a progress callback the same model must hold, with numbering starting again at 0.
    ExpandBatch(request, [&](std::string_view command) {
        ExpectCommand(model, withoutProgress++, command, request.Template);
    });
    if (withoutProgress != model.size())
        Mismatch("ExpandBatch without progress gave " + std::to_string(withoutProgress) +
                 " commands, not " + std::to_string(model.size()));
    return 0;
}
