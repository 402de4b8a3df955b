// Standard error: the messages for the user, and the terminal a progress
// line is drawn on when it is one.
#pragma once

#include <string_view>

bool StandardErrorIsTerminal();

// Whether standard output is a terminal, and the same one as standard error.
bool StandardOutputSharesStandardErrorsTerminal();

// Draws `text` over the current line of standard error, or clears it. Best
// effort: a line that cannot be shown is no reason to stop.
void ShowStatusLine(std::string_view text);
void ClearStatusLine();

// A message for the user on its own line. It is UTF-8 text; a Windows
// console shows it as such, and a file or pipe gets it in the system's code
// page, as any other program's messages.
void PrintErrorLine(std::string_view text);
