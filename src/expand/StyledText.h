// A parameter's text in the format and width its rule asks for, moved from
// command to command like the plain decimal text. Reached through
// expand/Expand.h; only runs with a styled parameter use it, so the plain
// text's loop stays as it is.
#pragma once

#include "expand/Expand.h"
#include "expand/ValueText.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Decimal keeps its digits up to date as TDecimalText does. The other
// formats are worked out afresh from the value's bits for each command:
// hexadecimal with all eight digits at once, octal and binary digit by digit.
class TStyledText {
public:
    static TStyledText Start(const TParamRule& rule) {
        TStyledText text;
        text.Format = FormatOf(rule);
        text.MinLength = WidthOf(rule);
        if (text.Format == vfDecimal)
            text.Decimal = TDecimalText<true>::Start(rule);
        else
            text.Cursor = TValueCursor::Start(rule);
        return text;
    }

    // Stores the text at `out` and returns its end; SegmentBlock bytes past
    // the end may be overwritten.
    VEMORA_EXPAND_INLINE char* Write(char* out) const {
        switch (Format) {
        case vfHexLower:
            return WriteHex<false>(out);
        case vfHexUpper:
            return WriteHex<true>(out);
        case vfOctal:
            return WriteByDigits<3>(out);
        case vfBinary:
            return WriteByDigits<1>(out);
        default:
            return Decimal.Write(out);
        }
    }

    VEMORA_EXPAND_INLINE void Advance() {
        if (Format == vfDecimal)
            Decimal.Advance();
        else
            Cursor.Advance();
    }

private:
    static constexpr std::uint64_t EveryByte = 0x0101'0101'0101'0101;
    static constexpr std::size_t ZeroBlock = 16;

    // `count` <= MaxValueWidth zeros, in fixed-size stores.
    VEMORA_EXPAND_INLINE static char* FillZeros(char* out, std::uint32_t count) {
        static constexpr char Zeros[ZeroBlock + 1] = "0000000000000000";
        std::memcpy(out, Zeros, ZeroBlock);
        if (count > ZeroBlock) [[unlikely]]
            std::memcpy(out + ZeroBlock, Zeros, ZeroBlock);
        return out + count;
    }

    // Digits a value needs in base 2^Bits; zero takes one.
    template <unsigned Bits>
    VEMORA_EXPAND_INLINE static std::uint32_t DigitsOf(std::uint32_t value) {
        const auto bits = static_cast<std::uint32_t>(std::bit_width(value | 1u));
        return (bits + Bits - 1) / Bits;
    }

    // The eight hexadecimal digits of `value`, leading zeros included, as
    // text in memory order: the nibbles spread into one byte each, then
    // turned into characters in all lanes at once.
    template <bool Upper> VEMORA_EXPAND_INLINE static std::uint64_t HexWord(std::uint32_t value) {
        std::uint64_t x = value;
        x = (x | (x << 16)) & 0x0000'FFFF'0000'FFFF;
        x = (x | (x << 8)) & 0x00FF'00FF'00FF'00FF;
        x = (x | (x << 4)) & 0x0F0F'0F0F'0F0F'0F0F;                           // nibble i in byte i
        const std::uint64_t letters = ((x + 6 * EveryByte) >> 4) & EveryByte; // nibbles >= 10
        x += '0' * EveryByte + letters * ((Upper ? 'A' : 'a') - '0' - 10);
        // The last digit is in the lowest byte; text puts it at the highest
        // address.
        if constexpr (std::endian::native == std::endian::little)
            return ByteSwap(x);
        else
            return x;
    }

    template <bool Upper> VEMORA_EXPAND_INLINE char* WriteHex(char* out) const {
        const std::uint32_t value = Cursor.Value;
        std::uint32_t shown = std::max(DigitsOf<4>(value), MinLength);
        if (shown > 8) [[unlikely]] {
            out = FillZeros(out, shown - 8);
            shown = 8;
        }
        // Drops the leading digits not shown: the word's first bytes.
        const std::uint32_t hidden = 8 * (8 - shown);
        std::uint64_t word = HexWord<Upper>(value);
        if constexpr (std::endian::native == std::endian::little)
            word >>= hidden;
        else
            word <<= hidden;
        std::memcpy(out, &word, sizeof word);
        return out + shown;
    }

    // Octal and binary: rarer, and with up to 32 digits, written one byte
    // at a time from the last digit back.
    template <unsigned Bits> VEMORA_EXPAND_INLINE char* WriteByDigits(char* out) const {
        std::uint32_t value = Cursor.Value;
        const std::uint32_t digits = DigitsOf<Bits>(value);
        out = FillZeros(out, MinLength > digits ? MinLength - digits : 0);
        char* const end = out + digits;
        for (char* at = end; at != out; value >>= Bits)
            *--at = static_cast<char>('0' + (value & ((1u << Bits) - 1)));
        return end;
    }

    TValueFormat Format = vfDecimal;
    std::uint32_t MinLength = 0;
    TValueCursor Cursor;        // the other formats' value
    TDecimalText<true> Decimal; // decimal's value and text
};
