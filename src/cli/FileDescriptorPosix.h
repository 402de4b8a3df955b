// What the POSIX files of vemora-gen share: errno turned into a file error,
// and a write(2) that goes on until all is written.
#pragma once

#include "FileError.h"

#include <string>
#include <string_view>

TFileError ErrnoFileError(std::string path, int error);

// Writes all of `block`, going on after a signal or a short write. Throws
// TFileError naming `shownName`.
void WriteAllToFd(int fd, std::string_view block, const std::string& shownName);
