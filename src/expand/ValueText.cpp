#include "expand/Expand.h"

#include <algorithm>
#include <bit>
#include <cstring>

// Each field is stored on its own: a shape built elsewhere and copied in
// would be read back in wide blocks right after being written in narrow
// fields, which the processor cannot forward.
template <bool Padded> void TDecimalText<Padded>::Reshape() {
    static constexpr std::uint32_t PowersOfTen[] = {
        1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};
    const std::uint32_t value = Cursor.Value;
    const bool negative = static_cast<std::int32_t>(value) < 0;
    const std::uint32_t magnitude = negative ? 0u - value : value;
    const std::uint32_t high = magnitude / LowModulus;
    const std::uint64_t digits = EightDigits(magnitude % LowModulus);

    // The magnitudes [first, end) that share this prefix and digit count.
    std::uint32_t digitCount = LowDigits;
    std::int64_t first = 0;
    std::int64_t end = 0;
    if (high > 0) {
        first = std::int64_t{high} * LowModulus;
        const std::int64_t largest = (std::int64_t{1} << 31) - (negative ? 0 : 1);
        end = std::min(first + LowModulus, largest + 1);
    } else {
        // Leading zero digits are the zero bytes at the low end.
        const int zeros = std::min(std::countr_zero(digits) / 8, int{LowDigits} - 1);
        digitCount = LowDigits - static_cast<std::uint32_t>(zeros);
        first = digitCount == 1 ? (negative ? 1 : 0) : PowersOfTen[digitCount - 1];
        end = PowersOfTen[digitCount];
    }

    // Padding first shows the low word's own leading zeros; the rest go
    // into the lead, after the sign.
    std::uint32_t shownDigits = digitCount;
    std::uint32_t leadZeros = 0;
    if constexpr (Padded) {
        const std::uint32_t highDigits = high >= 10 ? 2 : high > 0 ? 1 : 0;
        const std::uint32_t length = (negative ? 1 : 0) + highDigits + digitCount;
        if (MinLength > length) {
            std::uint32_t zeros = MinLength - length;
            if (high == 0) {
                const std::uint32_t inWord = std::min(zeros, LowDigits - digitCount);
                shownDigits += inWord;
                zeros -= inWord;
            }
            leadZeros = zeros;
        }
    }

    std::uint32_t prefix = 0;
    std::uint32_t prefixLength = 0;
    const auto append = [&](char c) {
        if constexpr (Padded) {
            Now.Lead.Bytes[prefixLength] = c;
        } else {
            const std::uint32_t byte = static_cast<unsigned char>(c);
            if constexpr (std::endian::native == std::endian::big)
                prefix |= byte << (8 * (sizeof prefix - 1 - prefixLength));
            else
                prefix |= byte << (8 * prefixLength);
        }
        ++prefixLength;
    };
    if (negative)
        append('-');
    for (std::uint32_t n = 0; n < leadZeros; ++n)
        append('0');
    if (high >= 10)
        append(static_cast<char>('0' + high / 10));
    if (high > 0)
        append(static_cast<char>('0' + high % 10));

    Now.Low = static_cast<std::uint32_t>(negative ? -(end - 1) : first);
    Now.Width = static_cast<std::uint32_t>(end - first);
    Now.InnerDigits = negative ? InnerMove.Down : InnerMove.Up;
    Now.PeriodDigits = negative ? PeriodMove.Down : PeriodMove.Up;
    Now.Prefix = prefix;
    Now.PrefixLength = prefixLength;
    Now.DigitCount = shownDigits;
    Now.HiddenBits = 8 * (LowDigits - shownDigits);
    Now.Biased = ByteSwap(digits) + DigitBias;
    Now.Digits = Shown(Now.Biased, Now.HiddenBits);
}

template class TDecimalText<false>;
template class TDecimalText<true>;
