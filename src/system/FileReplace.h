// The two steps of a safe save that end on the system itself: making what
// was written durable, and putting the finished file in place of the old one
// in one step, so that a reader sees either the old file or the new one,
// never neither. The window's save and vemora-gen -o both end this way.
#pragma once

#include <filesystem>
#include <system_error>

// Has the system write what the open C runtime descriptor `descriptor`
// holds to the disk. A device or a pipe has no disk to go to and counts as
// written. The system's error, or none.
std::error_code SyncToDisk(int descriptor);

// Renames the closed file `finished` over `target` on the same volume,
// replacing `target` if it exists. On Windows an existing target keeps its
// attributes and security, as an edit in place would. The system's error,
// or none.
std::error_code PutInPlace(const std::filesystem::path& finished,
                           const std::filesystem::path& target);
