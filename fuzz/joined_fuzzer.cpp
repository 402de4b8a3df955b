// ExpandBatchJoined against the model: the same commands, each followed by
// the suffix, handed over in blocks exactly when the block has no room left
// for the longest command the template can give, each block before the
// progress report of the command that filled it, the rest at the end.
// Input: a suffix byte, a 4-byte block size, then the request layout of
// FuzzInput.h.
#include "ExpandModel.h"
#include "FuzzInput.h"
#include "Mismatch.h"
#include "VisibleBytes.h"

#include "expand/Expand.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::int32_t MostCommands = 300;

// One thing the engine hands out: a block, or a progress report.
struct TEvent {
    bool IsBlock = false;
    std::string Block;
    std::int32_t Done = 0;
    std::int32_t Total = 0;

    bool operator==(const TEvent&) const = default;

    std::string Shown() const {
        if (IsBlock)
            return "block of " + std::to_string(Block.size()) + " bytes \"" + Visible(Block) + "\"";
        return "progress " + std::to_string(Done) + " of " + std::to_string(Total);
    }
};

// The longest command a template can give with `suffix` after it: every
// "%d" used holding the longest plain value text, "-2147483648".
std::size_t ModelLongest(std::string_view templ, std::string_view suffix) {
    std::size_t placeholders = 0;
    for (std::size_t at = templ.find("%d"); at != std::string::npos && placeholders < ParamCount;
         at = templ.find("%d", at + 2))
        ++placeholders;
    return templ.size() - 2 * placeholders + 11 * placeholders + suffix.size();
}

std::vector<TEvent> ModelEvents(const TExpandRequest& request, std::string_view suffix,
                                std::size_t blockBytes) {
    const std::size_t longest = ModelLongest(request.Template, suffix);
    // A command longer than the block gets a block of its own size.
    const std::size_t capacity = std::max(blockBytes, longest);
    std::vector<TEvent> events;
    std::string block;
    for (std::int32_t j = 0; j < request.CommandCount; ++j) {
        block += ModelCommand(request.Template, request.Rules, j);
        block += suffix;
        if (block.size() + longest > capacity) {
            events.push_back({.IsBlock = true, .Block = block});
            block.clear();
        }
        events.push_back({.Done = j + 1, .Total = request.CommandCount});
    }
    if (!block.empty())
        events.push_back({.IsBlock = true, .Block = block});
    return events;
}

// Block sizes from none at all to more than a whole run, most of them small
// enough that blocks end all through a run, and the top of the range, which
// must be refused rather than wrap into a small buffer.
std::size_t BlockBytes(std::uint32_t raw) {
    if (raw >= 0xFFFF'FF00)
        return std::numeric_limits<std::size_t>::max() - raw % 32;
    if (raw < 70'000)
        return raw;
    return raw % 2'000;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string_view Suffixes[] = {"\r\n", "\n", "", "%d", std::string_view("\0", 1),
                                                "; "};
    TFuzzInput in(data, size);
    const std::string_view suffix = Suffixes[in.Byte() % std::size(Suffixes)];
    const std::size_t blockBytes = BlockBytes(in.Take<std::uint32_t>());
    const TExpandRequest request = TakeRequest(in, MostCommands, 256);
    const std::string where = "ExpandBatchJoined of \"" + Visible(request.Template) +
                              "\" with suffix \"" + Visible(suffix) + "\", blocks of " +
                              std::to_string(blockBytes) + ": ";

    std::vector<TEvent> events;
    bool refused = false;
    try {
        ExpandBatchJoined(
            request, suffix, blockBytes,
            [&](std::string_view block) { events.push_back({.IsBlock = true, .Block{block}}); },
            [&](std::int32_t done, std::int32_t total) {
                events.push_back({.Done = done, .Total = total});
            });
    } catch (const std::bad_alloc&) {
        refused = true;
    }

    if (blockBytes > std::numeric_limits<std::size_t>::max() - 32 && request.CommandCount > 0) {
        if (!refused || !events.empty())
            Mismatch(where + "a block size at the top of the range was not refused up front");
        return 0;
    }
    if (refused)
        Mismatch(where + "refused with bad_alloc");
    const std::vector<TEvent> model = ModelEvents(request, suffix, blockBytes);
    const std::size_t same = static_cast<std::size_t>(
        std::mismatch(events.begin(), events.end(), model.begin(), model.end()).first -
        events.begin());
    if (same != events.size() || same != model.size())
        Mismatch(where + "event " + std::to_string(same) + " is " +
                 (same < events.size() ? events[same].Shown() : "missing") + ", not " +
                 (same < model.size() ? model[same].Shown() : "nothing"));

    std::vector<std::string> blocks;
    ExpandBatchJoined(request, suffix, blockBytes,
                      [&](std::string_view block) { blocks.emplace_back(block); });
    std::vector<std::string> modelBlocks;
    for (const TEvent& event : model)
        if (event.IsBlock)
            modelBlocks.push_back(event.Block);
    if (blocks != modelBlocks)
        Mismatch(where + "without progress, " + std::to_string(blocks.size()) +
                 " blocks differ from the " + std::to_string(modelBlocks.size()) + " expected");
    return 0;
}
