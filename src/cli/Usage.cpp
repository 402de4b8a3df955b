/*
 * Builds the help and version texts as strings for the caller to print. The help is fixed text
 * with two kinds of insertion: the program name, in the usage lines and the examples, and the
 * platform's line end. Limits and defaults stated in it are plain words, not taken from the
 * constants that enforce them, so a change to such a constant, TemplateFileMaxBytes for one, needs
 * a matching edit here.
 */
#include "Usage.h"

#include "CommandLine.h"

#include <string>

std::string HelpText(std::string_view program) {
    std::string text = "Usage: ";
    text += program;
    // The raw literals are printed exactly as laid out, indentation and line breaks included. Each
    // one stops just where an inserted value goes, so the spaces before its closing parenthesis
    // are part of the help. A parenthesis followed directly by a double quote inside the text
    // would end the literal early.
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
  -f, --template-file FILE
                           read the template from FILE ("-" for standard
                           input), at most 16 MiB; its bytes are kept but
                           for one final line end, which is dropped, as
                           $(cat FILE) drops it
Run:
  -n, --count N            number of commands (default 100)
      --baseK N            parameter K's value for the first command (default 0)
      --stepK N            what parameter K adds per step (default 1)
      --repeatK N          parameter K moves one step every N commands
      --cycleK N           parameter K starts again from its base after N commands
                           (K is 1 to 5; a parameter takes --repeatK or --cycleK,
                           not both; without either it moves every command)
Values:
      --widthK N           write parameter K's value at least N characters wide
                           (0 to 32, default 0), zero-filled after any minus
                           sign, as printf's "%0Nd" does
      --formatK F          write parameter K's value in F: d decimal (default),
                           x or X hexadecimal, o octal, b binary; all but d
                           write the 32-bit two's-complement pattern (-1 is
                           ffffffff) without a prefix
Output:
  -o, --output FILE        write FILE (replaced whole, or left as it was on
                           failure) instead of standard output
      --eol crlf|lf        what ends every line written: each command and each
                           line break inside a multi-line template (default:
                           the platform's, )";
    // Completes the sentence left open above, giving "the platform's, lf here)" where the native
    // line end is not CR LF.
    text += NativeLineEnd() == "\r\n" ? "crlf" : "lf";
    text += R"( here)
  -h, --help               show this help and exit
      --version            show the version and exit

Numbers are decimal integers with an optional sign. Put "--" before a
template that begins with "-".

Exit status: 0 done, 1 a file could not be read or written, 2 a usage error
or a request that cannot run (in the memory at hand, too).

Examples:
  )";
    text += program;
    // The last number follows from the default step of 1: base 1 plus 253 steps gives 254.
    text += R"( -n 254 --base1 1 'ping 192.168.1.%d'
      ping 192.168.1.1 to ping 192.168.1.254
  )";
    text += program;
    // Width 2 turns 1 into 01, while 20 already fills it.
    text += R"( -n 20 --base1 1 --width1 2 'ssh web%d'
      ssh web01 to ssh web20, so the names sort and line up
  )";
    text += program;
    // Without --base1 the value starts at 0, so 256 commands run from 0 to 255, which is ff in
    // hexadecimal.
    text += R"( -n 256 --format1 x --width1 2 'wakeonlan 00:1a:2b:3c:4d:%d'
      a MAC address sweep, its last part from 00 to ff
)";
    return text;
}

// The program, then the package it comes with, as GNU programs write it.
std::string VersionText() {
    // The pieces are joined at compile time, so VEMORA_VERSION must be defined as a string
    // literal.
    return "vemora-gen (Vemora) " VEMORA_VERSION "\n";
}
