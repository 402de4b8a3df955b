/*
 * Drops a template's final line end and rewrites the breaks inside it, both treating CR LF as one
 * break.
 */
#include "TemplateLines.h"

std::string_view WithoutFinalLineEnd(std::string_view fileText) {
    if (fileText.ends_with('\n'))
        fileText.remove_suffix(fileText.ends_with("\r\n") ? 2 : 1);
    return fileText;
}

// With "\n" as lineEnd, "a\r\nb\rc" becomes "a\nb\rc"; text after the last LF is copied unchanged.
std::string WithLineEnds(std::string_view templ, std::string_view lineEnd) {
    std::string written;
    written.reserve(templ.size());
    for (;;) {
        const auto lf = templ.find('\n');
        if (lf == std::string_view::npos)
            break;
        // An LF at the very start has no character before it to look at.
        const std::size_t lineSize = lf > 0 && templ[lf - 1] == '\r' ? lf - 1 : lf;
        written.append(templ.substr(0, lineSize));
        written.append(lineEnd);
        templ.remove_prefix(lf + 1);
    }
    written.append(templ);
    return written;
}
