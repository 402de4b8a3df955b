#include "TemplateFile.h"

#include "FileDescriptorPosix.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string ReadAll(int fd, const std::string& shownPath) {
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got == 0)
            return bytes;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw ErrnoFileError(shownPath, errno);
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

} // namespace

std::string ReadTemplateFile(const std::string& path) {
    if (path == "-")
        return ReadAll(STDIN_FILENO, "standard input");
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ErrnoFileError(path, errno);
    try {
        std::string bytes = ReadAll(fd, path);
        close(fd);
        return bytes;
    } catch (...) {
        close(fd);
        throw;
    }
}
