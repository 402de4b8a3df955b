// ExpandBatch, ExpandBatchJoined and the pieces they share with
// ExpandCommand. Included by Expand.h; templates so that the caller's sinks
// and progress inline into the per-command loop.
#pragma once

#include "expand/Expand.h"
#include "expand/StyledText.h"
#include "expand/ValueText.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>

// A template cut at its first up to five "%d": Segments[0] precedes the first
// placeholder, Segments[k] follows placeholder k, and the last one used is the
// tail, which may still hold literal "%d".
struct TTemplatePieces {
    std::array<std::string_view, ParamCount + 1> Segments{};
    int Placeholders = 0;
};

TTemplatePieces SplitTemplate(std::string_view templ);

// Literal text is copied in moves of this fixed size instead of calls to
// memcpy with a variable length.
inline constexpr std::size_t SegmentBlock = 16;

// Whether a placeholder of the template takes a parameter that asks for
// another format or a width.
bool HasStyledSlot(const TTemplatePieces& pieces, const TParamRules& rules);

// Builds the commands of one run one after another. The literal pieces (the
// text before, between and after the placeholders, the last one followed by
// the caller's suffix) are kept in the run's buffer, each padded with a block
// of zeros, so that a short one is copied with a single load and store.
// Styled, every slot takes TStyledText; plain, the decimal TValueText, so a
// run without styles is built by the same code as before styles existed.
template <bool Styled> class TCommandWriter {
public:
    TCommandWriter(const TTemplatePieces& source, const TParamRules& rules,
                   std::string_view suffix);

    // Room the padded pieces take in the run's buffer.
    std::size_t PieceBytes() const { return PaddedBytes; }
    // Bytes of the longest command the run can build, suffix included.
    std::size_t LongestCommand() const { return Longest; }
    // Copies the pieces to `at`, where they must stay for the whole run.
    void PlacePieces(char* at);

    int Placeholders() const { return Slots; }

    // Builds the next command at `out` and returns its end. Up to
    // SegmentBlock bytes past the end may be overwritten. The number of
    // placeholders is a constant here, so the slots unroll into straight code.
    template <int Count> VEMORA_EXPAND_INLINE char* Write(char* out) {
        return WriteSlots<0, Count>(CopyPiece(out, 0));
    }

private:
    template <int K, int Count> VEMORA_EXPAND_INLINE char* WriteSlots(char* out) {
        if constexpr (K < Count) {
            out = Texts[K].Write(out);
            out = CopyPiece(out, K + 1);
            Texts[K].Advance();
            return WriteSlots<K + 1, Count>(out);
        } else {
            return out;
        }
    }

    // Pieces longer than this go to memcpy, which moves wider blocks.
    static constexpr std::size_t LoopedCopyLimit = 4 * SegmentBlock;

    VEMORA_EXPAND_INLINE char* CopyPiece(char* out, int piece) const {
        const char* const from = Pieces + Offsets[piece];
        const std::size_t size = Sizes[piece];
        if (size > LoopedCopyLimit) [[unlikely]] {
            std::memcpy(out, from, size);
            return out + size;
        }
        std::memcpy(out, from, SegmentBlock);
        for (std::size_t done = SegmentBlock; done < size; done += SegmentBlock)
            std::memcpy(out + done, from + done, SegmentBlock);
        return out + size;
    }

    TTemplatePieces Source;
    std::string_view Suffix;
    int Slots = 0;
    std::array<std::conditional_t<Styled, TStyledText, TValueText>, ParamCount> Texts{};
    std::array<std::size_t, ParamCount + 1> Sizes{};
    std::array<std::size_t, ParamCount + 1> Offsets{};
    std::size_t PaddedBytes = 0;
    std::size_t Longest = 0;
    const char* Pieces = nullptr;
};

// Where commands are built, for the one loop below: Next() is where the
// next command goes, Done(end) takes it once built, Finish() ends the run.

// Every command at the start of one buffer, handed to the sink alone.
template <class Sink> class TCommandAlone {
public:
    explicit TCommandAlone(Sink& sink) : CommandSink(sink) {}

    std::size_t AreaBytes(std::size_t longestCommand) const { return longestCommand; }
    void Start(char* area) { Begin = area; }
    VEMORA_EXPAND_INLINE char* Next() const { return Begin; }
    VEMORA_EXPAND_INLINE void Done(const char* end) {
        CommandSink(std::string_view(Begin, static_cast<std::size_t>(end - Begin)));
    }
    void Finish() {}

private:
    Sink& CommandSink;
    char* Begin = nullptr;
};

// Commands back to back in one block, handed over whenever the block has no
// room left for the longest command, and once more at the end.
template <class BlockSink> class TCommandsJoined {
public:
    TCommandsJoined(BlockSink& sink, std::size_t blockBytes) : Sink(sink), BlockBytes(blockBytes) {}

    std::size_t AreaBytes(std::size_t longestCommand) {
        Longest = longestCommand;
        Capacity = std::max(BlockBytes, longestCommand);
        return Capacity;
    }
    void Start(char* area) {
        Begin = area;
        At = area;
        LastStart = area + (Capacity - Longest);
    }
    VEMORA_EXPAND_INLINE char* Next() const { return At; }
    VEMORA_EXPAND_INLINE void Done(char* end) {
        At = end;
        if (At > LastStart)
            HandOver();
    }
    void Finish() {
        if (At != Begin)
            HandOver();
    }

private:
    void HandOver() {
        Sink(std::string_view(Begin, static_cast<std::size_t>(At - Begin)));
        At = Begin;
    }

    BlockSink& Sink;
    std::size_t BlockBytes;
    std::size_t Capacity = 0;
    std::size_t Longest = 0;
    char* Begin = nullptr;
    char* At = nullptr;
    char* LastStart = nullptr; // the last place where the longest command still fits
};

// The one loop behind both front doors, for `Count` placeholders.
template <int Count, class Writer, class Placement, class Progress>
void RunCommands(Writer& writer, Placement& placement, Progress& progress, std::int32_t total) {
    for (std::int32_t j = 0; j < total; ++j) {
        placement.Done(writer.template Write<Count>(placement.Next()));
        progress(j + 1, total);
    }
}

// One allocation for the whole run: the padded pieces, then the area the
// placement builds commands in.
template <bool Styled, class Placement, class Progress>
void BuildCommandsWith(const TTemplatePieces& pieces, const TExpandRequest& request,
                       std::string_view suffix, Placement& placement, Progress& progress) {
    const std::int32_t total = request.CommandCount;
    TCommandWriter<Styled> writer(pieces, request.Rules, suffix);
    const std::size_t areaBytes = placement.AreaBytes(writer.LongestCommand());
    // A block size near the top of the range must not wrap into a small
    // buffer.
    if (areaBytes > std::numeric_limits<std::size_t>::max() - SegmentBlock - writer.PieceBytes())
        throw std::bad_alloc();
    const auto buffer =
        std::make_unique_for_overwrite<char[]>(writer.PieceBytes() + areaBytes + SegmentBlock);
    writer.PlacePieces(buffer.get());
    placement.Start(buffer.get() + writer.PieceBytes());

    switch (writer.Placeholders()) {
    case 0:
        RunCommands<0>(writer, placement, progress, total);
        break;
    case 1:
        RunCommands<1>(writer, placement, progress, total);
        break;
    case 2:
        RunCommands<2>(writer, placement, progress, total);
        break;
    case 3:
        RunCommands<3>(writer, placement, progress, total);
        break;
    case 4:
        RunCommands<4>(writer, placement, progress, total);
        break;
    default:
        RunCommands<ParamCount>(writer, placement, progress, total);
        break;
    }
    placement.Finish();
}

template <class Placement, class Progress>
void BuildCommands(const TExpandRequest& request, std::string_view suffix, Placement& placement,
                   Progress& progress) {
    if (request.CommandCount <= 0)
        return;
    const TTemplatePieces pieces = SplitTemplate(request.Template);
    if (HasStyledSlot(pieces, request.Rules))
        BuildCommandsWith<true>(pieces, request, suffix, placement, progress);
    else
        BuildCommandsWith<false>(pieces, request, suffix, placement, progress);
}

// sink(std::string_view command) is called right after command j is built;
// progress(std::int32_t done, std::int32_t total) is then called with j + 1
// and CommandCount. The text handed to the sink lives only during the call.
template <class Sink, class Progress>
void ExpandBatch(const TExpandRequest& request, Sink&& sink, Progress&& progress) {
    TCommandAlone<std::remove_reference_t<Sink>> placement(sink);
    BuildCommands(request, {}, placement, progress);
}

template <class Sink> void ExpandBatch(const TExpandRequest& request, Sink&& sink) {
    ExpandBatch(request, std::forward<Sink>(sink), [](std::int32_t, std::int32_t) {});
}

// The same commands, each followed by `suffix` (a line end, say), built back
// to back straight into a block of about `blockBytes` that blockSink
// (std::string_view block) receives whenever it is full, and once more at
// the end if anything is left; never an empty block, never a command cut in
// two. A block is "full" when the longest command the template can give no
// longer fits, so blocks run from blockBytes less one such command up to
// blockBytes, or hold a single command when that is longer than blockBytes.
// progress(done, total) follows each command, after any block that command
// completed. The block lives only during the call.
template <class BlockSink, class Progress>
void ExpandBatchJoined(const TExpandRequest& request, std::string_view suffix,
                       std::size_t blockBytes, BlockSink&& blockSink, Progress&& progress) {
    TCommandsJoined<std::remove_reference_t<BlockSink>> placement(blockSink, blockBytes);
    BuildCommands(request, suffix, placement, progress);
}

template <class BlockSink>
void ExpandBatchJoined(const TExpandRequest& request, std::string_view suffix,
                       std::size_t blockBytes, BlockSink&& blockSink) {
    ExpandBatchJoined(request, suffix, blockBytes, std::forward<BlockSink>(blockSink),
                      [](std::int32_t, std::int32_t) {});
}
