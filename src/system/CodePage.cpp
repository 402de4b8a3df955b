/*
 * Builds the error text for a failed conversion, showing the offending character itself, encoded
 * as UTF-8, beside its number.
 */
#include "system/CodePage.h"

#include <cstdio>

namespace {

std::string Utf8Of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // U+1F600 becomes F0 9F 98 80: the top three bits go in the lead byte, then six bits in
        // each byte that follows.
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

std::string TUnencodable::Message() const {
    const std::string codePage = "code page " + std::to_string(CodePage);
    // Zero marks input that was not UTF-8, so it has to be handled before the value is formatted
    // as a character.
    if (Character == 0)
        return "The text is not UTF-8 and cannot be put in " + codePage;
    char number[16];
    // At least four digits, more when needed: U+0041, U+1F600. Eight digits would still fit the
    // buffer.
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(Character));
    std::string message = "The text holds ";
    // A control character is named by its number alone.
    if (Character >= 0x20) {
        message += '"';
        message += Utf8Of(Character);
        message += "\" ";
    }
    message += '(';
    message += number;
    message += "), which ";
    message += codePage;
    message += " has no character for";
    return message;
}
