/*
 * Splits the process's UTF-16 command line into UTF-8 arguments and supplies the CR LF line
 * ending.
 */
#include "CommandLine.h"

#include "FileHandleWin32.h"

#include <shellapi.h>

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // If the split fails, the narrow argv still serves.
    if (wide == nullptr)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        arguments.push_back(Utf8(wide[i]));
    // One block holds the pointers and strings, so it is freed after the copying.
    LocalFree(wide);
    return arguments;
}

std::string_view NativeLineEnd() {
    return "\r\n";
}
