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

// One parameter. All numbers are 32-bit; arithmetic on them wraps around.
struct TParamRule {
    std::int32_t Base = 0;
    std::int32_t Step = 1;
    TParamMode Mode = pmLinear;
    std::int32_t RepeatCount = 10; // read only in pmRepeat, >= 1 once checked
    std::int32_t CycleCount = 10;  // read only in pmCycle, >= 1 once checked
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

// Command j: the first five "%d" replaced by the values of rules 1..5.
std::string ExpandCommand(std::string_view templ, const TParamRules& rules, std::int32_t j);

#include "expand/expand_batch.h" // ExpandBatch, ExpandBatchJoined: templates, so the sinks inline
