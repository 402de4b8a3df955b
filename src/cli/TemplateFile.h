#pragma once

#include <cstddef>
#include <string>

// More than any command a system runs takes, and small enough that a few
// copies of it (the request, the block being filled) fit in any machine.
constexpr std::size_t TemplateFileMaxBytes = std::size_t{16} << 20;

// The whole file as bytes ("-" is standard input). Throws TFileError, also
// for a file longer than TemplateFileMaxBytes (or one that never ends, such
// as /dev/zero).
std::string ReadTemplateFile(const std::string& path);
