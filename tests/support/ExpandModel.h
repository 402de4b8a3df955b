// The engine's rules written as plainly as they read: each value in 64-bit
// arithmetic wrapped to 32 bits at the end, each command by a search and
// replace over the template, each value's text by printf. Slow and
// obviously right, which is what the engine tests and the fuzz harnesses
// hold the engine against.
#pragma once

#include "PrintfText.h"

#include "expand/Expand.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline std::int32_t ModelWrapTo32(std::int64_t value) {
    std::int64_t low = value % 4294967296;
    if (low < 0)
        low += 4294967296;
    return static_cast<std::int32_t>(low >= 2147483648 ? low - 4294967296 : low);
}

// Base + Step x factor, the factor being j, j div RepeatCount or j mod
// CycleCount (truncated towards zero); an unchecked zero count keeps the
// base. |Step x factor| < 2^62, so nothing overflows before the wrap.
inline std::int32_t ModelValue(const TParamRule& rule, std::int32_t j) {
    std::int64_t factor = j;
    if (rule.Mode == pmRepeat)
        factor = rule.RepeatCount == 0 ? 0 : std::int64_t{j} / rule.RepeatCount;
    if (rule.Mode == pmCycle)
        factor = rule.CycleCount == 0 ? 0 : std::int64_t{j} % rule.CycleCount;
    return ModelWrapTo32(std::int64_t{rule.Base} + std::int64_t{rule.Step} * factor);
}

// The first five "%d", each searched for from just after the value put in
// for the previous one.
inline std::string ModelCommand(std::string_view templ, const TParamRules& rules, std::int32_t j) {
    std::string command(templ);
    std::size_t from = 0;
    for (int k = 0; k < ParamCount; ++k) {
        const std::size_t at = command.find("%d", from);
        if (at == std::string::npos)
            break;
        const std::string value = PrintfText(rules[k], ModelValue(rules[k], j));
        command.replace(at, 2, value);
        from = at + value.size();
    }
    return command;
}
