/*
 * Carries a write through partial results, and turns the errno of a failed one into a TFileError
 * whose ClosedPipe is set only for EPIPE.
 */
#include "FileDescriptorPosix.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

TFileError ErrnoFileError(std::string path, int error) {
    return TFileError{std::move(path), std::strerror(error), error == EPIPE};
}

void WriteAllToFd(int fd, std::string_view block, const std::string& shownName) {
    const char* data = block.data();
    std::size_t size = block.size();
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw ErrnoFileError(shownName, errno);
        }
        // After 300 of 1000 bytes, the next pass writes the remaining 700.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}
