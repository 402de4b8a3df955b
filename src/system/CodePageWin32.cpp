#include "system/CodePage.h"

#include <windows.h>

#include <vector>

namespace {

// The text is converted a piece at a time, so that besides the result only
// one piece's UTF-16 is held, however large the output box.
constexpr std::size_t PieceBytes = std::size_t{1} << 24;

// The end of the next piece: at most PieceBytes, never inside a UTF-8
// sequence (a continuation byte is 10xxxxxx).
std::size_t PieceEnd(std::string_view rest) {
    if (rest.size() <= PieceBytes)
        return rest.size();
    std::size_t end = PieceBytes;
    while (end > 0 && (static_cast<unsigned char>(rest[end]) & 0xC0) == 0x80)
        --end;
    // Nothing but continuation bytes is not UTF-8; the conversion says so.
    return end == 0 ? PieceBytes : end;
}

char32_t CodePointAt(const wchar_t* wide, int units) {
    if (units == 2)
        return 0x10000 + ((char32_t(wide[0]) - 0xD800) << 10) + (char32_t(wide[1]) - 0xDC00);
    return wide[0];
}

// Only on the way to an error message: the characters of a refused piece one
// by one, until the one the code page lacks.
char32_t FirstUnencodable(const std::vector<wchar_t>& wide, UINT codePage) {
    const int size = static_cast<int>(wide.size());
    for (int i = 0; i < size;) {
        const int units =
            IS_HIGH_SURROGATE(wide[i]) && i + 1 < size && IS_LOW_SURROGATE(wide[i + 1]) ? 2 : 1;
        char bytes[8];
        BOOL usedDefault = FALSE;
        const int written = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, &wide[i], units,
                                                bytes, sizeof bytes, nullptr, &usedDefault);
        if (written == 0 || usedDefault)
            return CodePointAt(&wide[i], units);
        i += units;
    }
    return 0xFFFD;
}

} // namespace

unsigned SystemCodePage() {
    return GetACP();
}

TSystemTextResult ToSystemCodePage(std::string_view utf8) {
    const UINT codePage = GetACP();
    if (codePage == CP_UTF8 || utf8.empty())
        return TSystemText::Borrowed(utf8);

    std::string out;
    std::vector<wchar_t> wide;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::string_view piece = utf8.substr(at, PieceEnd(utf8.substr(at)));
        const int pieceBytes = static_cast<int>(piece.size());
        const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, piece.data(),
                                              pieceBytes, nullptr, 0);
        if (units == 0)
            return TUnencodable{0, codePage};
        wide.resize(static_cast<std::size_t>(units));
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, piece.data(), pieceBytes, wide.data(),
                            units);

        // Without WC_NO_BEST_FIT_CHARS a character the code page lacks could
        // become a look-alike; with it, it becomes the default character,
        // which usedDefault reports.
        const int bytes = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), units,
                                              nullptr, 0, nullptr, nullptr);
        if (bytes == 0)
            return TUnencodable{FirstUnencodable(wide, codePage), codePage};
        const std::size_t done = out.size();
        out.resize(done + static_cast<std::size_t>(bytes));
        BOOL usedDefault = FALSE;
        WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), units, out.data() + done,
                            bytes, nullptr, &usedDefault);
        if (usedDefault)
            return TUnencodable{FirstUnencodable(wide, codePage), codePage};
        at += piece.size();
    }
    return TSystemText::Converted(std::move(out));
}
