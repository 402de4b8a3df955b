// What the command line asks for, parsed but not yet checked: the numbers
// stay 64-bit so that the engine's own checks and narrowing judge them, as
// they judge the window's fields.
#pragma once

#include "expand/Check.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The option that gave a 64-bit value, as it was typed (--base1, -n,
// --count), and the value's text: an error about the value names both.
struct TValueOrigin {
    std::string Option; // empty for a default, which always fits
    std::string Text;
};

struct TValueOrigins {
    std::array<TValueOrigin, ParamCount> Base, Step, RepeatCount, CycleCount;
    TValueOrigin CommandCount;
};

struct TCliOptions {
    TWideRequest Request;                    // Template filled here only from TEMPLATE
    TValueOrigins Origins;                   // where Request's numbers came from
    std::optional<std::string> TemplateArg;  // the TEMPLATE argument
    std::optional<std::string> TemplateFile; // -f FILE; "-" is standard input
    std::optional<std::string> OutputPath;   // -o FILE; none is standard output
    std::string_view LineEnd;                // what follows each command (a literal)
};

enum TCliAction : std::uint8_t { caShowHelp, caShowVersion };

// A mistake in the command line, worded for the user (no program name, no
// hint: the caller adds those).
struct TUsageError {
    std::string Message;
};

using TParsedCommandLine = std::variant<TCliOptions, TCliAction, TUsageError>;

TParsedCommandLine ParseCommandLine(int argc, const char* const* argv);
