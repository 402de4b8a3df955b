#pragma once

#include <string>

// The whole file as bytes ("-" is standard input). Throws TFileError.
std::string ReadTemplateFile(const std::string& path);
