/*
 * Reads a template from standard input or a named file through one loop that gathers chunks until
 * the end or the size limit. Only a descriptor opened here is closed, on success and on failure
 * alike.
 */
#include "TemplateFile.h"

#include "FileDescriptorPosix.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string TemplateTooLarge =
    "template file too large (more than " + std::to_string(TemplateFileMaxBytes >> 20) + " MiB)";

void ReadAll(int fd, const std::string& shownPath, std::string& bytes) {
    char chunk[65536];
    for (;;) {
        // Tested before each read, so exactly 16 MiB passes and one byte more throws, with at most
        // one chunk held beyond the limit.
        if (bytes.size() > TemplateFileMaxBytes)
            throw TFileError{shownPath, TemplateTooLarge, false};
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got == 0)
            return;
        if (got < 0) {
            // The signal came before any data was read, so trying again loses nothing.
            if (errno == EINTR)
                continue;
            throw ErrnoFileError(shownPath, errno);
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

} // namespace

std::string ReadTemplateFile(const std::string& path) {
    if (path == "-") {
        std::string bytes;
        ReadAll(STDIN_FILENO, "standard input", bytes);
        return bytes;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ErrnoFileError(path, errno);
    try {
        std::string bytes;
        // A regular file says its size: taken in one allocation.
        struct stat info {};
        // The size only guides the reservation; ReadAll still reads to the end and applies the
        // limit.
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
            bytes.reserve(std::min(static_cast<std::size_t>(info.st_size), TemplateFileMaxBytes) +
                          1);
        ReadAll(fd, path, bytes);
        close(fd);
        return bytes;
    } catch (...) {
        close(fd);
        throw;
    }
}
