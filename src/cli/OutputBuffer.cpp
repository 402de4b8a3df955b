/*
 * Collects lines in a fixed buffer and writes it out when the next line does not fit. Nothing is
 * flushed on destruction, so the owner must call Flush after the last line.
 */
#include "OutputBuffer.h"

#include "FileError.h"

#include <cerrno>
#include <unistd.h>

TOutputBuffer::TOutputBuffer(int fd, std::string shownName, std::size_t capacity)
    : Fd(fd), ShownName(std::move(shownName)), Capacity(capacity),
      Data(std::make_unique_for_overwrite<char[]>(capacity)) {}

void TOutputBuffer::Flush() {
    WriteAll(Data.get(), Used);
    Used = 0;
}

void TOutputBuffer::AppendSlow(std::string_view text, std::string_view lineEnd) {
    // Earlier lines go out first to keep the order, and with the buffer empty the AppendLine call
    // below cannot come back here.
    Flush();
    if (text.size() + lineEnd.size() <= Capacity) {
        AppendLine(text, lineEnd);
        return;
    }
    // A command larger than the whole buffer goes out directly.
    WriteAll(text.data(), text.size());
    WriteAll(lineEnd.data(), lineEnd.size());
}

void TOutputBuffer::WriteAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(Fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw TFileError{ShownName, errno};
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}
