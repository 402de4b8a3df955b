#include "system/CodePage.h"

// A POSIX system's 8-bit encoding is taken to be UTF-8, as Qt 6 takes it: the
// text is handed on as it is.
unsigned SystemCodePage() {
    return Utf8CodePage;
}

TSystemTextResult ToSystemCodePage(std::string_view utf8) {
    return TSystemText::Borrowed(utf8);
}
