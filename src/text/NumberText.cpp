#include "text/NumberText.h"

#include <algorithm>
#include <limits>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsSpace(char c) {
    return c == ' ';
}

// Digits of the whole part beyond which no value fits in 64 bits.
constexpr std::int64_t MaxDigits = std::numeric_limits<std::uint64_t>::digits10 + 1; // 20

// The text holds fewer digits than this, so an exponent of this size or more
// already puts the value out of range, or below a tenth when negative, and
// every larger one gives the same answer. Reading the exponent only up to it
// keeps the sums below far from overflowing, however long the text is.
std::int64_t ExponentCap(std::string_view text) {
    return static_cast<std::int64_t>(text.size()) + MaxDigits + 1;
}

struct TScanned {
    bool negative = false;
    std::string digits;        // integer and fraction digits, leading zeros dropped
    std::int64_t exponent = 0; // value = digits x 10^exponent
};

std::optional<TScanned> Scan(std::string_view text) {
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    while (IsSpace(at(i)))
        ++i;
    TScanned out;
    if (at(i) == '+' || at(i) == '-')
        out.negative = at(i++) == '-';

    bool anyDigit = false;
    const auto takeDigit = [&](char c) {
        anyDigit = true;
        if (c != '0' || !out.digits.empty())
            out.digits.push_back(c);
    };
    std::int64_t fractionDigits = 0;
    while (IsDigit(at(i)))
        takeDigit(text[i++]);
    if (at(i) == '.') {
        ++i;
        while (IsDigit(at(i))) {
            // A dropped leading zero after the point still counts here, so
            // the exponent keeps the value right.
            takeDigit(text[i++]);
            ++fractionDigits;
        }
    }
    if (!anyDigit)
        return std::nullopt;

    std::int64_t exponent = 0;
    if (at(i) == 'E' || at(i) == 'e') {
        ++i;
        bool negativeExponent = false;
        if (at(i) == '+' || at(i) == '-')
            negativeExponent = at(i++) == '-';
        const std::int64_t cap = ExponentCap(text);
        while (IsDigit(at(i)))
            exponent = std::min(cap, exponent * 10 + (text[i++] - '0'));
        if (negativeExponent)
            exponent = -exponent;
    }
    while (IsSpace(at(i)))
        ++i;
    if (i != text.size())
        return std::nullopt;
    out.exponent = exponent - fractionDigits;
    return out;
}

} // namespace

std::optional<std::int64_t> ParseNumberText(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && IsSpace(text[first]))
        ++first;
    if (first == text.size())
        return 0;

    const std::optional<TScanned> scanned = Scan(text);
    if (!scanned)
        return std::nullopt;
    const std::string& digits = scanned->digits;
    if (digits.empty())
        return 0;

    // Split into the whole part and the first dropped digit plus whether
    // anything non-zero follows it, which is all halves-to-even needs.
    const auto length = static_cast<std::int64_t>(digits.size());
    const std::int64_t wholeLength = length + scanned->exponent;
    if (wholeLength > MaxDigits)
        return std::nullopt;

    std::uint64_t magnitude = 0;
    constexpr std::uint64_t Limit = std::numeric_limits<std::uint64_t>::max();
    for (std::int64_t k = 0; k < wholeLength; ++k) {
        const unsigned digit = k < length ? static_cast<unsigned>(digits[k] - '0') : 0U;
        if (magnitude > (Limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }

    int firstDropped = 0;
    bool restNonZero = false;
    if (wholeLength < length) {
        const std::int64_t dropFrom = wholeLength < 0 ? 0 : wholeLength;
        if (wholeLength >= 0)
            firstDropped = digits[dropFrom] - '0';
        // With wholeLength < 0 the first dropped digit is a leading zero and
        // every kept digit is beyond it.
        const std::int64_t restFrom = wholeLength >= 0 ? dropFrom + 1 : 0;
        for (std::int64_t k = restFrom; k < length && !restNonZero; ++k)
            restNonZero = digits[k] != '0';
    }
    const bool roundUp =
        firstDropped > 5 || (firstDropped == 5 && (restNonZero || (magnitude & 1U) != 0));
    if (roundUp) {
        if (magnitude == Limit)
            return std::nullopt;
        ++magnitude;
    }

    constexpr auto MaxPositive =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (scanned->negative) {
        if (magnitude > MaxPositive + 1)
            return std::nullopt;
        // Negate in unsigned arithmetic so the lowest value needs no overflow.
        return static_cast<std::int64_t>(0U - magnitude);
    }
    if (magnitude > MaxPositive)
        return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

std::string NumberToText(std::int64_t value) {
    return std::to_string(value);
}
