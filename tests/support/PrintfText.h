// An independent formatting of one value, for holding the engine's styled
// text against: what printf's "%0*d", "%0*x", "%0*X" and "%0*o" write, and
// binary digits built by hand, with the engine's reading of a rule's style.
#pragma once

#include "expand/Expand.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

inline std::string PrintfText(std::int32_t value, TValueFormat format, std::int32_t width) {
    const int shownWidth = std::clamp(width, 0, MaxValueWidth);
    const auto pattern = static_cast<unsigned>(static_cast<std::uint32_t>(value));
    char text[64];
    switch (format) {
    case vfHexLower:
        std::snprintf(text, sizeof text, "%0*x", shownWidth, pattern);
        return text;
    case vfHexUpper:
        std::snprintf(text, sizeof text, "%0*X", shownWidth, pattern);
        return text;
    case vfOctal:
        std::snprintf(text, sizeof text, "%0*o", shownWidth, pattern);
        return text;
    case vfBinary: {
        std::string digits;
        for (unsigned rest = pattern; rest != 0; rest >>= 1)
            digits.insert(digits.begin(), static_cast<char>('0' + (rest & 1)));
        if (digits.empty())
            digits = "0";
        if (digits.size() < static_cast<std::size_t>(shownWidth))
            digits.insert(0, static_cast<std::size_t>(shownWidth) - digits.size(), '0');
        return digits;
    }
    default: // vfDecimal, and any format the engine does not know
        std::snprintf(text, sizeof text, "%0*d", shownWidth, static_cast<int>(value));
        return text;
    }
}

inline std::string PrintfText(const TParamRule& rule, std::int32_t value) {
    return PrintfText(value, rule.Format, rule.Width);
}
