// Commands gathered into one large block and written with few system calls:
// a write per command would cost more than building it.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

class TOutputBuffer {
public:
    static constexpr std::size_t DefaultCapacity = std::size_t{1} << 20;

    // `shownName` names the destination in error messages.
    TOutputBuffer(int fd, std::string shownName, std::size_t capacity = DefaultCapacity);
    TOutputBuffer(const TOutputBuffer&) = delete;
    TOutputBuffer& operator=(const TOutputBuffer&) = delete;

    void AppendLine(std::string_view text, std::string_view lineEnd) {
        const std::size_t need = text.size() + lineEnd.size();
        if (need > Capacity - Used) {
            AppendSlow(text, lineEnd);
            return;
        }
        char* at = Data.get() + Used;
        CopyShort(at, text.data(), text.size());
        CopyShort(at + text.size(), lineEnd.data(), lineEnd.size());
        Used += need;
    }

    // Writes what is buffered. Throws TFileError; EPIPE is reported as such
    // so the caller can end quietly.
    void Flush();

private:
    // Commands are mostly a few dozen bytes, where a call to the library's
    // memcpy costs as much as building the command. Fixed-size copies that
    // may overlap inline into a few moves and never read past the source.
    static void CopyShort(char* to, const char* from, std::size_t size) {
        if (size >= 16 && size <= 32) {
            std::memcpy(to, from, 16);
            std::memcpy(to + size - 16, from + size - 16, 16);
        } else if (size >= 8 && size < 16) {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        } else if (size >= 4 && size < 8) {
            std::memcpy(to, from, 4);
            std::memcpy(to + size - 4, from + size - 4, 4);
        } else if (size < 4) {
            for (std::size_t i = 0; i < size; ++i)
                to[i] = from[i];
        } else {
            std::memcpy(to, from, size);
        }
    }

    void AppendSlow(std::string_view text, std::string_view lineEnd);
    void WriteAll(const char* data, std::size_t size);

    int Fd;
    std::string ShownName;
    std::size_t Capacity;
    std::size_t Used = 0;
    std::unique_ptr<char[]> Data;
};
