#include "Usage.h"

#include "CommandLine.h"

#include <string>

std::string HelpText(std::string_view program) {
    std::string text = "Usage: ";
    text += program;
    text += R"( [OPTION]... TEMPLATE
  or:  )";
    text += program;
    text += R"( [OPTION]... -f FILE
Write numbered commands, one per line: each "%d" of TEMPLATE (the first five)
takes the value of parameter 1, 2, ... 5 for that command.

Template:
  TEMPLATE                 the template as one argument, its text written in
                           the system's 8-bit code page (on Windows the ANSI
                           code page; a character it cannot hold is an error)
  -f, --template-file FILE read the template from FILE ("-" for standard
                           input), bytes unchanged, line breaks included,
                           at most 16 MiB
Run:
  -n, --count N            number of commands (default 100)
      --baseK N            parameter K's value for the first command (default 0)
      --stepK N            what parameter K adds per step (default 1)
      --repeatK N          parameter K moves one step every N commands
      --cycleK N           parameter K starts again from its base after N commands
                           (K is 1 to 5; a parameter takes --repeatK or --cycleK,
                           not both; without either it moves every command)
Output:
  -o, --output FILE        write FILE (replaced whole, or left as it was on
                           failure) instead of standard output
      --eol crlf|lf        what ends each command (default: the platform's,
                           )";
    text += NativeLineEnd() == "\r\n" ? "crlf" : "lf";
    text += R"( here)
  -h, --help               show this help and exit
      --version            show the version and exit

Numbers are decimal integers with an optional sign. Put "--" before a
template that begins with "-".

Exit status: 0 done, 1 a file could not be read or written, 2 a usage error
or a request that cannot run (in the memory at hand, too).

Example: )";
    text += program;
    text += R"( -n 254 --base1 1 'ping 192.168.1.%d'
)";
    return text;
}

std::string VersionText() {
    return "Vemora " VEMORA_VERSION "\n";
}
