// What the command line asks for, parsed but not yet checked: the numbers
// stay 64-bit so that the engine's own checks and narrowing judge them, as
// they judge the window's fields.
#pragma once

#include "expand/Check.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct TCliOptions {
    TWideRequest Request;                    // Template filled here only from TEMPLATE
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
