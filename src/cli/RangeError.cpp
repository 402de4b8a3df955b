/*
 * Finds which option to name once narrowing a request to 32 bits has failed, by testing the wide
 * rule values again. It is for failed requests only: with no misfit among the parameters, the
 * command count is named without a test of its own.
 */
#include "RangeError.h"

#include <cstdint>
#include <limits>

namespace {

constexpr std::int64_t Lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Highest = std::numeric_limits<std::int32_t>::max();

// Both limits are included: 2147483647 fits, 2147483648 does not.
bool Fits(std::int64_t value) {
    return value >= Lowest && value <= Highest;
}

std::string Named(const TValueOrigin& origin) {
    return origin.Option + ": '" + origin.Text + "'";
}

} // namespace

std::string RangeErrorMessage(const TCliOptions& options) {
    const auto& rules = options.Request.Rules;
    const TValueOrigins& from = options.Origins;
    using TRole =
        std::pair<std::int64_t TWideParamRule::*, const std::array<TValueOrigin, ParamCount>*>;
    // Row order decides the message: with base 5 and step 1 both out of range, base 5 is named, as
    // the outer loop goes by role.
    const TRole roles[] = {{&TWideParamRule::Base, &from.Base},
                           {&TWideParamRule::Step, &from.Step},
                           {&TWideParamRule::RepeatCount, &from.RepeatCount},
                           {&TWideParamRule::CycleCount, &from.CycleCount}};
    for (const auto& [member, origins] : roles)
        for (int k = 0; k < ParamCount; ++k)
            if (!Fits(rules[k].*member))
                return Named((*origins)[k]) + " is outside the 32-bit range " +
                       std::to_string(Lowest) + " to " + std::to_string(Highest);
    // The checks before narrowing have refused a count below 1.
    return Named(from.CommandCount) + " is more commands than one run makes (at most " +
           std::to_string(Highest) + ")";
}
