// What the Win32 files of vemora-gen share: text between UTF-8 (the program's
// own) and UTF-16 (the system's), the system's reason for a failed call, and
// a WriteFile that goes on until all is written.
#pragma once

#include "FileError.h"

#include <windows.h>

#include <string>
#include <string_view>

std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

// The system's own words for `error` (FormatMessageW), in UTF-8.
std::string SystemReason(DWORD error);

TFileError LastErrorFileError(std::string path, DWORD error);

// Writes all of `block`. Throws TFileError naming `shownName`; a reader
// that went away is reported as a closed pipe.
void WriteAllToHandle(HANDLE handle, std::string_view block, const std::string& shownName);

// Whether `handle` is a console, which takes UTF-16 text (WriteConsoleW)
// rather than bytes.
bool IsConsole(HANDLE handle);

// Shows `text` on a console, `codePage` saying what its bytes are.
void WriteToConsole(HANDLE console, std::string_view text, UINT codePage);
