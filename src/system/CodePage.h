// The system's 8-bit code page: the encoding the files Vemora writes are in,
// because it is the one the system's own tools read them in (cmd.exe reads a
// batch file in the ANSI code page, 936 on a simplified-Chinese Windows).
// Where that encoding is UTF-8, as on Linux, text passes through untouched.
#pragma once

#include <string>
#include <string_view>
#include <variant>

// The Windows code page number of the system's 8-bit encoding; UTF-8 is 65001.
inline constexpr unsigned Utf8CodePage = 65001;
unsigned SystemCodePage();

// Text in the system code page. Where that is UTF-8 it is a view of the text
// it was made from, which must outlive it: a large output is not copied.
class TSystemText {
public:
    static TSystemText Borrowed(std::string_view text) { return TSystemText(text); }
    static TSystemText Converted(std::string text) { return TSystemText(std::move(text)); }

    std::string_view Bytes() const {
        if (const auto* own = std::get_if<std::string>(&Text))
            return *own;
        return std::get<std::string_view>(Text);
    }

private:
    explicit TSystemText(std::variant<std::string_view, std::string> text)
        : Text(std::move(text)) {}

    std::variant<std::string_view, std::string> Text;
};

// Why text could not be put in the system code page: the first character it
// has no bytes for, or text that was not UTF-8 to begin with.
struct TUnencodable {
    char32_t Character = 0; // 0 when the text was not UTF-8
    unsigned CodePage = 0;

    // "The text holds "😀" (U+1F600), which code page 936 has no character for"
    std::string Message() const;
};

using TSystemTextResult = std::variant<TSystemText, TUnencodable>;

// `utf8` in the system code page. Never substitutes a character: one the code
// page cannot hold is an error, not a silent question mark.
TSystemTextResult ToSystemCodePage(std::string_view utf8);
