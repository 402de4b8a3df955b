// The command expansion engine: a template with "%d" placeholders and five
// parameter rules become numbered command lines. Standard C++ only, no Qt.
//
// Text is bytes in any ASCII-compatible encoding; "%d" is pure ASCII, so a
// search for it never lands inside a multi-byte character.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

enum TParamMode : std::uint8_t { pmLinear, pmRepeat, pmCycle };

// How a value is written. Decimal is signed; the others write the value's
// 32-bit two's-complement pattern, without a prefix (-1 is "ffffffff"). A
// value outside the list is taken as decimal.
enum TValueFormat : std::uint8_t { vfDecimal, vfHexLower, vfHexUpper, vfOctal, vfBinary };

// The widest a value is padded to; a wider Width is taken as this one.
inline constexpr std::int32_t MaxValueWidth = 32;

// One parameter. All numbers are 32-bit; arithmetic on them wraps around.
struct TParamRule {
    std::int32_t Base = 0;
    std::int32_t Step = 1;
    TParamMode Mode = pmLinear;
    std::int32_t RepeatCount = 10; // read only in pmRepeat, >= 1 once checked
    std::int32_t CycleCount = 10;  // read only in pmCycle, >= 1 once checked
    // The defaults write plain decimal, as the window always does. Width is
    // the least number of characters, zero-filled after any minus sign as
    // printf's "%0Nd" does; a negative one counts as 0.
    TValueFormat Format = vfDecimal;
    std::int32_t Width = 0;
};

inline constexpr int ParamCount = 5;
using TParamRules = std::array<TParamRule, ParamCount>;

struct TExpandRequest {
    std::string Template;
    TParamRules Rules{};
    std::int32_t CommandCount = 100; // >= 1 once checked
};

// The value parameter `rule` takes in command j (j >= 0).
std::int32_t ParamValue(const TParamRule& rule, std::int32_t j);

// `value` written as `rule` asks: its format and width.
std::string ValueText(const TParamRule& rule, std::int32_t value);

// Command j: the first five "%d" replaced by the values of rules 1..5.
std::string ExpandCommand(std::string_view templ, const TParamRules& rules, std::int32_t j);

#include "expand/ExpandBatch.h" // ExpandBatch, ExpandBatchJoined: templates, so the sinks inline
