// A fuzzer's bytes read as the fields of a request, in a fixed order. Past
// the end every field reads as zero, so any input, even an empty one, is a
// request, and a small change of the bytes is a small change of the request.
#pragma once

#include "expand/Expand.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

class TFuzzInput {
public:
    TFuzzInput(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}

    std::uint8_t Byte() { return At < Size ? Data[At++] : 0; }

    // A little-endian integer of sizeof(T) bytes.
    template <class T> T Take() {
        using TBits = std::make_unsigned_t<T>;
        TBits bits = 0;
        for (std::size_t k = 0; k < sizeof(T); ++k)
            bits = static_cast<TBits>(bits | static_cast<TBits>(TBits{Byte()} << (8 * k)));
        return static_cast<T>(bits);
    }

    // What is left, at most `most` bytes of it.
    std::string_view Rest(std::size_t most) {
        const std::size_t count = std::min(most, Size - At);
        const std::string_view rest(reinterpret_cast<const char*>(Data + At), count);
        At += count;
        return rest;
    }

private:
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t At = 0;
};

// Layout shared by the engine's harnesses: the command count (4 bytes), then
// five rules of a mode byte and four 4-byte numbers (base, step, repeat
// count, cycle count), then the template as the rest of the input.
inline TParamRule TakeRule(TFuzzInput& in) {
    TParamRule rule;
    rule.Mode = static_cast<TParamMode>(in.Byte() % 3);
    rule.Base = in.Take<std::int32_t>();
    rule.Step = in.Take<std::int32_t>();
    rule.RepeatCount = in.Take<std::int32_t>();
    rule.CycleCount = in.Take<std::int32_t>();
    return rule;
}

inline TParamRules TakeRules(TFuzzInput& in) {
    TParamRules rules;
    for (TParamRule& rule : rules)
        rule = TakeRule(in);
    return rules;
}

// Runs are kept short so that every input takes well under a millisecond:
// at most `mostCommands` commands (zero and negative counts stay as they
// are) of a template of at most `mostTemplateBytes`.
inline TExpandRequest TakeRequest(TFuzzInput& in, std::int32_t mostCommands,
                                  std::size_t mostTemplateBytes) {
    TExpandRequest request;
    request.CommandCount = in.Take<std::int32_t>();
    if (request.CommandCount > mostCommands)
        request.CommandCount %= mostCommands + 1;
    request.Rules = TakeRules(in);
    request.Template = std::string(in.Rest(mostTemplateBytes));
    return request;
}
