#pragma once

#include <string>
#include <string_view>

// The text of --help, with the program name as invoked.
std::string HelpText(std::string_view program);

// The text of --version.
std::string VersionText();
