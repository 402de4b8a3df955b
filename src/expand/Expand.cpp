#include "expand/Expand.h"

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

bool HasStyledSlot(const TTemplatePieces& pieces, const TParamRules& rules) {
    for (int k = 0; k < std::min(pieces.Placeholders, ParamCount); ++k)
        if (!IsPlain(rules[k]))
            return true;
    return false;
}

template <bool Styled>
TCommandWriter<Styled>::TCommandWriter(const TTemplatePieces& source, const TParamRules& rules,
                                       std::string_view suffix)
    : Source(source), Suffix(suffix),
      // The bound is known, but stating it lets the compiler see every slot
      // index stays inside the arrays.
      Slots(std::min(Source.Placeholders, ParamCount)) {
    for (int k = 0; k < Slots; ++k) {
        if constexpr (Styled) {
            Texts[k] = TStyledText::Start(rules[k]);
            Longest += LongestValueText(rules[k]);
        } else {
            Texts[k] = TValueText::Start(rules[k]);
            Longest += MaxValueDigits;
        }
    }
    for (int k = 0; k <= Slots; ++k) {
        Sizes[k] = Source.Segments[k].size() + (k == Slots ? Suffix.size() : 0);
        Offsets[k] = PaddedBytes;
        PaddedBytes += Sizes[k] + SegmentBlock;
        Longest += Sizes[k];
    }
}

template <bool Styled> void TCommandWriter<Styled>::PlacePieces(char* at) {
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

template class TCommandWriter<false>;
template class TCommandWriter<true>;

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

namespace {

// One value's text worked out on its own, as ExpandCommand needs it:
// to_chars, then the zeros the width asks for after any sign.
char* WriteValueText(char* out, const TParamRule& rule, std::int32_t value) {
    char digits[MaxValueText];
    const auto pattern = static_cast<std::uint32_t>(value);
    char* end = nullptr;
    switch (FormatOf(rule)) {
    case vfHexLower:
    case vfHexUpper:
        end = std::to_chars(digits, digits + sizeof digits, pattern, 16).ptr;
        if (FormatOf(rule) == vfHexUpper)
            for (char* at = digits; at != end; ++at)
                if (*at >= 'a')
                    *at = static_cast<char>(*at - 'a' + 'A');
        break;
    case vfOctal:
        end = std::to_chars(digits, digits + sizeof digits, pattern, 8).ptr;
        break;
    case vfBinary:
        end = std::to_chars(digits, digits + sizeof digits, pattern, 2).ptr;
        break;
    default:
        end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        break;
    }
    const char* from = digits;
    if (*from == '-')
        *out++ = *from++;
    const auto length = static_cast<std::size_t>(end - digits);
    if (const std::size_t width = WidthOf(rule); width > length) {
        std::memset(out, '0', width - length);
        out += width - length;
    }
    std::memcpy(out, from, static_cast<std::size_t>(end - from));
    return out + (end - from);
}

} // namespace

std::string ValueText(const TParamRule& rule, std::int32_t value) {
    char text[MaxValueText];
    return std::string(text, WriteValueText(text, rule, value));
}

std::string ExpandCommand(std::string_view templ, const TParamRules& rules, std::int32_t j) {
    const TTemplatePieces pieces = SplitTemplate(templ);
    std::string out(pieces.Segments[0]);
    for (int k = 0; k < pieces.Placeholders; ++k) {
        char text[MaxValueText];
        out.append(text, WriteValueText(text, rules[k], ParamValue(rules[k], j)));
        out.append(pieces.Segments[k + 1]);
    }
    return out;
}
