/*
 * Sends each block to the descriptor at once, unbuffered, looping until write(2) has taken all of
 * it.
 */
#include "OutputWriter.h"

#include "FileError.h"

#include <cerrno>
#include <unistd.h>

TOutputWriter::TOutputWriter(int fd, std::string shownName)
    : Fd(fd), ShownName(std::move(shownName)) {}

void TOutputWriter::Write(std::string_view block) {
    const char* data = block.data();
    std::size_t size = block.size();
    while (size > 0) {
        const ssize_t written = write(Fd, data, size);
        if (written < 0) {
            // The signal came before any byte went out, so the same range is tried again.
            if (errno == EINTR)
                continue;
            throw TFileError{ShownName, errno};
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}
