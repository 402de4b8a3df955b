// How a parameter's value, and its decimal text, move from one command to
// the next inside a batch. Reached through expand/Expand.h.
#pragma once

#include "expand/Expand.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

// The steps taken for every command must inline into the caller's loop,
// whatever the compiler's size estimates say: a call per placeholder costs
// as much as the work it does.
#if defined(__GNUC__) || defined(__clang__)
#define VEMORA_EXPAND_INLINE [[gnu::always_inline]] inline
#elif defined(_MSC_VER)
#define VEMORA_EXPAND_INLINE __forceinline
#else
#define VEMORA_EXPAND_INLINE inline
#endif

// The longest decimal text of a 32-bit value: "-2147483648".
inline constexpr std::size_t MaxValueDigits = 11;
// The longest text of any value in any format and width: 32 binary digits.
inline constexpr std::size_t MaxValueText = 32;

// The eight bytes of a word in the opposite order, for the digit words whose
// byte order follows the machine's (std::endian).
VEMORA_EXPAND_INLINE std::uint64_t ByteSwap(std::uint64_t word) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_bswap64(word);
#elif defined(_MSC_VER)
    return _byteswap_uint64(word);
#else
    std::uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i)
        swapped |= ((word >> (8 * i)) & 0xFF) << (8 * (7 - i));
    return swapped;
#endif
}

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

    enum TMove : std::uint8_t { mvInner, mvPeriod, mvRestart };

    VEMORA_EXPAND_INLINE TMove Advance() {
        if (++Counter == Period) {
            Counter = 0;
            if (RestartsAtBase) {
                Value = Base;
                return mvRestart;
            }
            Value += PeriodStep;
            return mvPeriod;
        }
        Value += InnerStep;
        return mvInner;
    }

    std::int32_t Current() const { return static_cast<std::int32_t>(Value); }

private:
    static std::uint32_t Magnitude(std::int32_t count) {
        const auto bits = static_cast<std::uint32_t>(count);
        return count < 0 ? 0u - bits : bits;
    }
};

// How the engine reads a rule's style: a format it does not know is decimal,
// a width is clamped to 0..MaxValueWidth.
inline TValueFormat FormatOf(const TParamRule& rule) {
    return rule.Format <= vfBinary ? rule.Format : vfDecimal;
}
inline std::uint32_t WidthOf(const TParamRule& rule) {
    return static_cast<std::uint32_t>(std::clamp(rule.Width, 0, MaxValueWidth));
}
// Plain decimal: a width of 1 pads nothing, since every text has a digit.
inline bool IsPlain(const TParamRule& rule) {
    return FormatOf(rule) == vfDecimal && WidthOf(rule) <= 1;
}
// The longest text a rule's values can take.
inline std::size_t LongestValueText(const TParamRule& rule) {
    static constexpr std::size_t Natural[] = {MaxValueDigits, 8, 8, 11, 32};
    return std::max<std::size_t>(Natural[FormatOf(rule)], WidthOf(rule));
}

// A parameter's value together with its decimal text, kept up to date as the
// value moves instead of being converted afresh for every command.
//
// The text is a prefix (a minus sign and the digits above the low eight) and
// the low eight digits of the magnitude, held one digit per byte in a 64-bit
// word, units in the lowest byte, each digit plus 0xF6 so that a 9 is 0xFF
// and a carry runs on into the next digit by itself. As long as the value
// stays in a range where the prefix and the number of digits shown do not
// change, moving it by a step is one addition of the step's digits and a
// fix-up of the digits that carried; leaving that range, or a cycle's
// restart, sets the text up again. Both words are handed out with one
// fixed-size store each, so nothing reads back bytes just written one by one.
//
// Padded, the text is zero-filled to the rule's width: zeros the low word
// already holds are shown by showing more of its digits, and any beyond
// them join the prefix, which then is a lead of up to MaxValueWidth bytes.
// Only the shape changes, so moving the value costs what it costs unpadded;
// the unpadded text keeps its four-byte prefix and its single store.
template <bool Padded> class TDecimalText {
public:
    static TDecimalText Start(const TParamRule& rule) {
        TDecimalText text;
        if constexpr (Padded)
            text.MinLength = WidthOf(rule);
        text.Cursor = TValueCursor::Start(rule);
        text.InnerMove = TStepDigits::Of(text.Cursor.InnerStep);
        text.PeriodMove = TStepDigits::Of(text.Cursor.PeriodStep);
        text.Reshape();
        text.AtBase = text.Now;
        return text;
    }

    // Stores the text at `out` and returns its end; the MaxValueDigits bytes
    // from `out` may all be overwritten.
    // Padded, up to 16 bytes past the end may be overwritten instead.
    VEMORA_EXPAND_INLINE char* Write(char* out) const {
        if constexpr (Padded) {
            std::memcpy(out, Now.Lead.Bytes.data(), LeadBlock);
            if (Now.PrefixLength > LeadBlock) [[unlikely]]
                std::memcpy(out + LeadBlock, Now.Lead.Bytes.data() + LeadBlock, LeadBlock);
        } else {
            std::memcpy(out, &Now.Prefix, sizeof Now.Prefix);
        }
        out += Now.PrefixLength;
        std::memcpy(out, &Now.Digits, sizeof Now.Digits);
        return out + Now.DigitCount;
    }

    VEMORA_EXPAND_INLINE void Advance() {
        switch (Cursor.Advance()) {
        case TValueCursor::mvInner:
            Move(Now.InnerDigits);
            break;
        case TValueCursor::mvPeriod:
            Move(Now.PeriodDigits);
            break;
        case TValueCursor::mvRestart:
            Now = AtBase;
            break;
        }
    }

    std::int32_t Current() const { return Cursor.Current(); }

private:
    static constexpr std::uint32_t LowDigits = 8;
    static constexpr std::uint32_t LowModulus = 100'000'000;
    static constexpr std::uint64_t EveryByte = 0x0101'0101'0101'0101;
    static constexpr std::uint64_t DigitBias = 0xF6 * EveryByte;
    static constexpr std::uint64_t HighBits = 0x80 * EveryByte;
    static constexpr std::uint64_t BiasToAscii = (0xF6 - '0') * EveryByte;

    // A step as the unbiased digits to add to the low word, modulo 10^8:
    // one for a non-negative value, one for a negative value, whose
    // magnitude moves the other way.
    struct TStepDigits {
        std::uint64_t Up = 0;
        std::uint64_t Down = 0;

        static TStepDigits Of(std::uint32_t step) {
            const std::int64_t signedStep = static_cast<std::int32_t>(step);
            const auto up =
                static_cast<std::uint32_t>(((signedStep % LowModulus) + LowModulus) % LowModulus);
            const std::uint32_t down = up == 0 ? 0 : LowModulus - up;
            return {ByteSwap(EightDigits(up)), ByteSwap(EightDigits(down))};
        }
    };

    // A padded text's prefix: the sign, the zeros the low word cannot hold
    // and the digits above it, stored in blocks of LeadBlock bytes.
    static constexpr std::size_t LeadBlock = 16;
    struct TLead {
        std::array<char, 2 * LeadBlock> Bytes{};
    };
    struct TNoLead {};

    // What the text looks like while the value stays in [Low, Low + Width)
    // (taken modulo 2^32, never mixing signs), and the digits a step adds.
    struct TShape {
        std::uint32_t Low = 0;
        std::uint32_t Width = 0;
        std::uint64_t Biased = 0;       // the low eight digits, as described above
        std::uint64_t Digits = 0;       // the digits shown, ready to store
        std::uint64_t InnerDigits = 0;  // TStepDigits for this sign
        std::uint64_t PeriodDigits = 0; // TStepDigits for this sign
        std::uint32_t Prefix = 0;       // up to three characters, ready to store
        std::uint32_t PrefixLength = 0; // of Prefix, or of Lead when padded
        std::uint32_t DigitCount = 0;
        std::uint32_t HiddenBits = 0; // of the eight digits, the leading zeros not shown
        [[no_unique_address]] std::conditional_t<Padded, TLead, TNoLead> Lead;
    };

    // The eight decimal digits of n < 10^8, leading zeros included, one per
    // byte with the first digit in the lowest-order byte: two four-digit halves
    // split into pairs, then into digits, all lanes at once.
    static std::uint64_t EightDigits(std::uint32_t n) {
        std::uint64_t x = (n / 10000) | (std::uint64_t{n % 10000} << 32);
        std::uint64_t quotient = ((x * 5243) >> 19) & 0x0000'007F'0000'007F; // / 100
        x = quotient | ((x - quotient * 100) << 16);
        quotient = ((x * 103) >> 10) & 0x000F'000F'000F'000F; // / 10
        return quotient | ((x - quotient * 10) << 8);
    }

    // The digits of the biased word that are shown, as text in memory order.
    VEMORA_EXPAND_INLINE static std::uint64_t Shown(std::uint64_t biased,
                                                    std::uint32_t hiddenBits) {
        const std::uint64_t ascii = biased - BiasToAscii; // every byte is >= 0xF6: no borrow
        if constexpr (std::endian::native == std::endian::big)
            return ascii << hiddenBits;
        else
            return ByteSwap(ascii) >> hiddenBits;
    }

    // A digit that carried is left without its bias (0..9, high bit clear);
    // one that did not is still 0xF6..0xFF. The carry out of the eighth digit
    // falls off the word, which is the wanted modulo 10^8.
    VEMORA_EXPAND_INLINE static std::uint64_t AddDigits(std::uint64_t biased,
                                                        std::uint64_t digits) {
        const std::uint64_t sum = biased + digits;
        const std::uint64_t carried = (~sum & HighBits) >> 7;
        return sum + carried * 0xF6;
    }

    VEMORA_EXPAND_INLINE void Move(std::uint64_t stepDigits) {
        if (Cursor.Value - Now.Low < Now.Width) [[likely]] {
            Now.Biased = AddDigits(Now.Biased, stepDigits);
            Now.Digits = Shown(Now.Biased, Now.HiddenBits);
        } else {
            Reshape();
        }
    }

    // Sets the text up afresh for the current value. Out of line: it runs
    // only when the text changes shape, and keeping it out of the loop lets
    // Advance inline.
    void Reshape();

    TValueCursor Cursor;
    std::uint32_t MinLength = 0; // read only when padded
    TStepDigits InnerMove;
    TStepDigits PeriodMove;
    TShape Now;
    TShape AtBase; // where a cycle restarts
};

// The text every unstyled slot writes: the window's, and vemora-gen's
// without --width or --format.
using TValueText = TDecimalText<false>;
