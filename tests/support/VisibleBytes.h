// Bytes made readable in a failure report: CR and LF as \r and \n, other
// controls, the backslash and non-ASCII bytes as \xHH.
#pragma once

#include <string>
#include <string_view>

inline std::string Visible(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\r')
            shown += "\\r";
        else if (byte == '\n')
            shown += "\\n";
        else if (byte >= 0x20 && byte < 0x7F && byte != '\\')
            shown += c;
        else
            shown += {'\\', 'x', Hex[byte >> 4], Hex[byte & 15]};
    }
    return shown;
}
