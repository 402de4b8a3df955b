#include "system/FileReplace.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

std::error_code SyncToDisk(int descriptor) {
    // A device or a FIFO has no disk to go to (EINVAL): its bytes are gone.
    if (fsync(descriptor) == 0 || errno == EINVAL)
        return {};
    return {errno, std::system_category()};
}

std::error_code PutInPlace(const std::filesystem::path& finished,
                           const std::filesystem::path& target) {
    // rename(2) replaces in one step.
    if (std::rename(finished.c_str(), target.c_str()) == 0)
        return {};
    return {errno, std::system_category()};
}
