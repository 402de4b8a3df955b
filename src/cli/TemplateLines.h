// The line breaks of a template as vemora-gen writes them: each command's
// lines end as --eol asks, as the window's save ends every line with CR LF.
#pragma once

#include <string>
#include <string_view>

// A template file's one final line end (LF or CR LF), as every editor writes
// it, is not part of the template: as with the shell's $(cat file), the
// command ends where its text does.
std::string_view WithoutFinalLineEnd(std::string_view fileText);

// `templ` with each line break inside it (LF or CR LF) written as
// `lineEnd`; a lone CR is text and stays.
std::string WithLineEnds(std::string_view templ, std::string_view lineEnd);
