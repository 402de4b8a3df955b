// Checks of a request before it runs, and the one rule for turning the
// window's 64-bit field values into the engine's 32-bit request.
#pragma once

#include "expand/Expand.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

enum TCheckResult : std::uint8_t { crOk, crNoPlaceholder, crRepeatCount, crCycleCount, crCommandCount };

// The message shown for a refusal (UTF-8); empty for crOk.
std::string_view CheckMessage(TCheckResult result);

// A request as the fields hold it: 64-bit values, not yet narrowed.
struct TWideParamRule {
    std::int64_t Base = 0;
    std::int64_t Step = 1;
    TParamMode Mode = pmLinear;
    std::int64_t RepeatCount = 10;
    std::int64_t CycleCount = 10;
    // Taken over as they are: they need no narrowing, and the defaults are
    // the window's plain decimal.
    TValueFormat Format = vfDecimal;
    std::int32_t Width = 0;
};

struct TWideRequest {
    std::string Template;
    std::array<TWideParamRule, ParamCount> Rules{};
    std::int64_t CommandCount = 100;
};

// The checks are plain signed comparisons with 0, so both widths give the
// same answer.
TCheckResult CheckRequest(const TExpandRequest& request);
TCheckResult CheckRequest(const TWideRequest& request);

// How far a wide request got on its way to the engine.
enum TPrepareStage : std::uint8_t {
    psRefused,       // CheckRequest refused it; see Check
    psValueOverflow, // one of the twenty parameter values is outside 32 bits
    psCountOverflow, // the parameters fit, the command count does not
    psReady,         // Request holds the narrowed request
};

struct TPrepared {
    TPrepareStage Stage = psRefused;
    TCheckResult Check = crOk;
    TExpandRequest Request; // complete only in psReady
};

// Check, then narrow the twenty parameter values (bases 1-5, steps 1-5,
// repeat counts 1-5, cycle counts 1-5), then the command count. The caller
// does what must happen between the last two steps (the window empties its
// output box and sets the progress maximum before a count overflow).
TPrepared PrepareRequest(const TWideRequest& wide);

// The error text of a value that does not fit in 32 bits.
inline constexpr std::string_view OverflowMessage =
    "Overflow while converting variant of type (Int64) into type (Integer)";
