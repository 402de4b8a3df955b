// What vemora-gen says when a value does not fit the engine's 32 bits: the
// window shows the platform's conversion error, a script's author needs to
// know which option to change.
#pragma once

#include "CliOptions.h"

#include <string>

// The first value outside 32 bits, in the order the engine narrows them
// (bases, steps, repeat counts, cycle counts, then the command count), named
// by the option that gave it, without the program's name.
std::string RangeErrorMessage(const TCliOptions& options);
