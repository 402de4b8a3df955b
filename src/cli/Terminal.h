// The terminal a progress line is drawn on: standard error, when it is one.
#pragma once

#include <string_view>

bool StandardErrorIsTerminal();

// Whether standard output is a terminal, and the same one as standard error.
bool StandardOutputSharesStandardErrorsTerminal();

// Draws `text` over the current line of standard error, or clears it. Best
// effort: a line that cannot be shown is no reason to stop.
void ShowStatusLine(std::string_view text);
void ClearStatusLine();
