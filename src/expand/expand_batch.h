// ExpandBatch and the pieces it shares with ExpandCommand. Included by
// expand.h; a template so that the caller's sink and progress inline into
// the per-command loop.
#pragma once

#include "expand/expand.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

// A template cut at its first up to five "%d": Segments[0] precedes the first
// placeholder, Segments[k] follows placeholder k, and the last one used is the
// tail, which may still hold literal "%d".
struct TTemplatePieces {
    std::array<std::string_view, ParamCount + 1> Segments{};
    int Placeholders = 0;
};

TTemplatePieces SplitTemplate(std::string_view templ);

// The longest decimal text of a 32-bit value: "-2147483648".
inline constexpr std::size_t MaxValueDigits = 11;

// Text between placeholders up to this long is copied with one fixed-size
// move instead of a call to memcpy with a variable length.
inline constexpr std::size_t SegmentBlock = 16;

// Walks one parameter's value from command to command without a division:
// after Period commands the value either restarts at the base (cycle) or
// moves by PeriodStep (repeat); in between it moves by InnerStep (linear and
// cycle). The counter does not come back to 0 within a 32-bit run, so a
// Period of 0 stands for "never".
struct TValueCursor {
    std::uint32_t Value = 0;
    std::uint32_t Base = 0;
    std::uint32_t InnerStep = 0;
    std::uint32_t PeriodStep = 0;
    std::uint32_t Period = 0;
    std::uint32_t Counter = 0;
    bool RestartsAtBase = false;

    // Counts are taken as ExpandCommand's signed div and mod read them, so an
    // unchecked negative count gives the same values here as there; a zero
    // count keeps the base.
    static TValueCursor Start(const TParamRule& rule) {
        TValueCursor cursor;
        const auto base = static_cast<std::uint32_t>(rule.Base);
        const auto step = static_cast<std::uint32_t>(rule.Step);
        cursor.Value = base;
        cursor.Base = base;
        switch (rule.Mode) {
        case pmRepeat:
            if (rule.RepeatCount != 0) {
                cursor.Period = Magnitude(rule.RepeatCount);
                cursor.PeriodStep = rule.RepeatCount > 0 ? step : 0u - step;
            }
            break;
        case pmCycle:
            if (rule.CycleCount != 0) {
                cursor.Period = Magnitude(rule.CycleCount);
                cursor.InnerStep = step;
                cursor.RestartsAtBase = true;
            }
            break;
        default:
            cursor.InnerStep = step;
            break;
        }
        return cursor;
    }

    void Advance() {
        if (++Counter == Period) {
            Counter = 0;
            Value = RestartsAtBase ? Base : Value + PeriodStep;
        } else {
            Value += InnerStep;
        }
    }

    std::int32_t Current() const { return static_cast<std::int32_t>(Value); }

private:
    static std::uint32_t Magnitude(std::int32_t count) {
        const auto bits = static_cast<std::uint32_t>(count);
        return count < 0 ? 0u - bits : bits;
    }
};

// sink(std::string_view command) is called right after command j is built;
// progress(std::int32_t done, std::int32_t total) is then called with j + 1
// and CommandCount. The text handed to the sink lives only during the call.
template <class Sink, class Progress>
void ExpandBatch(const TExpandRequest& request, Sink&& sink, Progress&& progress) {
    const std::int32_t total = request.CommandCount;
    if (total <= 0)
        return;

    const TTemplatePieces pieces = SplitTemplate(request.Template);
    // The bound is known, but stating it lets the compiler see every slot
    // index stays inside the arrays.
    const int slots = std::min(pieces.Placeholders, ParamCount);
    std::array<TValueCursor, ParamCount> cursors{};
    for (int k = 0; k < ParamCount; ++k)
        cursors[k] = TValueCursor::Start(request.Rules[k]);
    std::size_t capacity = 0;
    for (int k = 0; k <= slots; ++k)
        capacity += pieces.Segments[k].size();
    capacity += MaxValueDigits * static_cast<std::size_t>(slots);

    // The segments after the placeholders are kept each followed by a block
    // of zeros, so that a short one can be copied as one fixed-size block (a
    // single load and store) into the command, which has the same slack.
    std::array<std::size_t, ParamCount> sizes{};
    std::array<std::size_t, ParamCount> offsets{};
    std::size_t segmentBytes = 0;
    for (int k = 0; k < slots; ++k) {
        sizes[k] = pieces.Segments[k + 1].size();
        offsets[k] = segmentBytes;
        segmentBytes += sizes[k] + SegmentBlock;
    }

    // One allocation for the whole run: the command being built, then the
    // padded segments. The text before the first placeholder never changes,
    // so it is written once.
    const std::size_t commandBytes = capacity + SegmentBlock;
    const auto buffer = std::make_unique<char[]>(commandBytes + segmentBytes);
    char* const begin = buffer.get();
    char* const segments = begin + commandBytes;
    for (int k = 0; k < slots; ++k)
        if (sizes[k] != 0)
            std::memcpy(segments + offsets[k], pieces.Segments[k + 1].data(), sizes[k]);
    const std::string_view head = pieces.Segments[0];
    if (!head.empty())
        std::memcpy(begin, head.data(), head.size());
    char* const afterHead = begin + head.size();
    char* const limit = begin + capacity;

    for (std::int32_t j = 0; j < total; ++j) {
        char* out = afterHead;
        for (int k = 0; k < slots; ++k) {
            out = std::to_chars(out, limit, cursors[k].Current()).ptr;
            const char* const segment = segments + offsets[k];
            if (sizes[k] <= SegmentBlock)
                std::memcpy(out, segment, SegmentBlock);
            else
                std::memcpy(out, segment, sizes[k]);
            out += sizes[k];
            cursors[k].Advance();
        }
        sink(std::string_view(begin, static_cast<std::size_t>(out - begin)));
        progress(j + 1, total);
    }
}

template <class Sink> void ExpandBatch(const TExpandRequest& request, Sink&& sink) {
    ExpandBatch(request, std::forward<Sink>(sink), [](std::int32_t, std::int32_t) {});
}
