#include "expand/expand.h"

#include <charconv>
#include <cstring>

TTemplatePieces SplitTemplate(std::string_view templ) {
    TTemplatePieces pieces;
    std::string_view rest = templ;
    while (pieces.Placeholders < ParamCount) {
        // '%' is never the trail byte of a double-byte character, so a match
        // always starts on a character boundary.
        const std::size_t at = rest.find("%d");
        if (at == std::string_view::npos)
            break;
        pieces.Segments[pieces.Placeholders] = rest.substr(0, at);
        rest.remove_prefix(at + 2);
        ++pieces.Placeholders;
    }
    pieces.Segments[pieces.Placeholders] = rest;
    return pieces;
}

TCommandWriter::TCommandWriter(const TExpandRequest& request, std::string_view suffix)
    : Source(SplitTemplate(request.Template)), Suffix(suffix),
      // The bound is known, but stating it lets the compiler see every slot
      // index stays inside the arrays.
      Slots(std::min(Source.Placeholders, ParamCount)) {
    for (int k = 0; k < Slots; ++k)
        Texts[k] = TValueText::Start(request.Rules[k]);
    for (int k = 0; k <= Slots; ++k) {
        Sizes[k] = Source.Segments[k].size() + (k == Slots ? Suffix.size() : 0);
        Offsets[k] = PaddedBytes;
        PaddedBytes += Sizes[k] + SegmentBlock;
        Longest += Sizes[k];
    }
    Longest += MaxValueDigits * static_cast<std::size_t>(Slots);
}

void TCommandWriter::PlacePieces(char* at) {
    std::memset(at, 0, PaddedBytes);
    for (int k = 0; k <= Slots; ++k) {
        const std::string_view segment = Source.Segments[k];
        char* const piece = at + Offsets[k];
        if (!segment.empty())
            std::memcpy(piece, segment.data(), segment.size());
        if (k == Slots && !Suffix.empty())
            std::memcpy(piece + segment.size(), Suffix.data(), Suffix.size());
    }
    Pieces = at;
}

// Wrap-around arithmetic is done on unsigned 32-bit numbers, where it is
// defined; the quotient is taken in 64 bits so that no pair of 32-bit
// operands can overflow it. A zero count, which the checks never let
// through, keeps the base instead of dividing by zero.
std::int32_t ParamValue(const TParamRule& rule, std::int32_t j) {
    std::int64_t factor = j;
    if (rule.Mode == pmRepeat)
        factor = rule.RepeatCount == 0 ? 0 : std::int64_t{j} / rule.RepeatCount;
    else if (rule.Mode == pmCycle)
        factor = rule.CycleCount == 0 ? 0 : std::int64_t{j} % rule.CycleCount;
    const auto product = static_cast<std::uint32_t>(rule.Step) * static_cast<std::uint32_t>(factor);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(rule.Base) + product);
}

std::string ExpandCommand(std::string_view templ, const TParamRules& rules, std::int32_t j) {
    const TTemplatePieces pieces = SplitTemplate(templ);
    std::string out(pieces.Segments[0]);
    for (int k = 0; k < pieces.Placeholders; ++k) {
        char digits[MaxValueDigits];
        const auto end = std::to_chars(digits, digits + sizeof digits, ParamValue(rules[k], j)).ptr;
        out.append(digits, end);
        out.append(pieces.Segments[k + 1]);
    }
    return out;
}
