// What the system hands a command-line program and expects of it: the
// arguments, and how a text line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The program's arguments, the program's name first. On POSIX the bytes as
// given; on Windows the command line's text (UTF-16) in UTF-8, since the
// narrow argv of main has already lost what the ANSI code page cannot hold.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// The platform's own convention for ending a text line.
std::string_view NativeLineEnd();
