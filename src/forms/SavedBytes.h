// The bytes the result file holds: the output box's text in the system's
// 8-bit code page, the one cmd.exe reads a batch file in. Where that is UTF-8
// (Linux) they are the box's own bytes, not a copy; on Windows the text is
// converted to the ANSI code page.
#pragma once

#include "system/CodePage.h"

#include <string_view>

// `boxText` must outlive the result. Throws EPlatformError naming the first
// character the code page cannot hold: a file of question marks would run
// other commands than the box shows.
TSystemText SavedBytes(std::string_view boxText);
