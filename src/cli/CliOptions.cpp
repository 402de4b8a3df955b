/*
 * Turns argv into filled-in options, a help or version action, or a usage error. ParseCommandLine
 * walks the arguments once from left to right, separates each option from its value, finds it in
 * the table and hands both to TParser::Apply, which stores the value at once. Conditions that span
 * several arguments (two modes for one parameter, the number of templates, the default line
 * ending) wait for TParser::Finish, which must therefore run after the last Apply. The first error
 * ends the walk.
 */
#include "CliOptions.h"

#include "CommandLine.h"

#include <array>
#include <charconv>
#include <string_view>
#include <vector>

namespace {

// The kinds from okBase on exist once per parameter; TOptionInfo::Param tells which parameter is
// meant.
enum TOptionKind : std::uint8_t {
    okHelp,
    okVersion,
    okTemplateFile,
    okOutput,
    okLineEnd,
    okCount,
    okBase,
    okStep,
    okRepeat,
    okCycle,
    okWidth,
    okFormat,
};

// Long is stored without its dashes; Short is 0 for an option that has no one-letter form.
struct TOptionInfo {
    std::string Long;
    char Short = 0;
    TOptionKind Kind;
    int Param = 0; // 0..4 for the per-parameter options
};

// Built on the first call and constant afterwards, so the pointers FindLong and FindShort return
// into it stay valid.
const std::vector<TOptionInfo>& OptionTable() {
    static const std::vector<TOptionInfo> table = [] {
        std::vector<TOptionInfo> options = {
            {"help", 'h', okHelp},
            {"version", 0, okVersion},
            {"template-file", 'f', okTemplateFile},
            {"output", 'o', okOutput},
            {"eol", 0, okLineEnd},
            {"count", 'n', okCount},
        };
        constexpr std::array<std::pair<std::string_view, TOptionKind>, 6> perParam = {
            {{"base", okBase},
             {"step", okStep},
             {"repeat", okRepeat},
             {"cycle", okCycle},
             {"width", okWidth},
             {"format", okFormat}}};
        // Names count parameters from 1, Param from 0: "cycle" with k = 2 becomes "cycle3" with
        // Param 2.
        for (const auto& [stem, kind] : perParam)
            for (int k = 0; k < ParamCount; ++k)
                options.push_back({std::string(stem) + std::to_string(k + 1), 0, kind, k});
        return options;
    }();
    return table;
}

// Takes the name without dashes and matches it whole: "out" does not find "output".
const TOptionInfo* FindLong(std::string_view name) {
    for (const TOptionInfo& option : OptionTable())
        if (option.Long == name)
            return &option;
    return nullptr;
}

const TOptionInfo* FindShort(char name) {
    for (const TOptionInfo& option : OptionTable())
        if (option.Short != 0 && option.Short == name)
            return &option;
    return nullptr;
}

// Decides whether ParseCommandLine may consume the following argument as a value.
bool TakesValue(TOptionKind kind) {
    return kind != okHelp && kind != okVersion;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Plain decimal with an optional sign; from_chars alone would refuse "+5"
// and a strtoll would take spaces, hex and trailing junk.
std::variant<std::int64_t, TUsageError> ParseInteger(std::string_view option,
                                                     std::string_view text) {
    std::string_view digits = text;
    const bool plus = digits.starts_with('+');
    if (plus)
        digits.remove_prefix(1);
    // The sign test refuses "+-5", which from_chars would accept once the plus is gone. A lone "-"
    // passes here and fails in from_chars.
    const bool wellFormed = !digits.empty() && (IsDigit(digits[0]) || (digits[0] == '-' && !plus));
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // On overflow from_chars still moves past all the digits, so the end check tells a number that
    // is merely too large from one with junk behind it: "99999999999999999999" is out of range,
    // "99999999999999999999x" is not an integer.
    if (wellFormed && error == std::errc::result_out_of_range &&
        end == digits.data() + digits.size())
        return TUsageError{std::string(option) + ": '" + std::string(text) +
                           "' is beyond the 64-bit integer range"};
    if (!wellFormed || error != std::errc() || end != digits.data() + digits.size())
        return TUsageError{std::string(option) + ": '" + std::string(text) +
                           "' is not a decimal integer"};
    return value;
}

// printf's conversion letters.
std::optional<TValueFormat> FormatNamed(std::string_view letter) {
    if (letter == "d")
        return vfDecimal;
    if (letter == "x")
        return vfHexLower;
    if (letter == "X")
        return vfHexUpper;
    if (letter == "o")
        return vfOctal;
    if (letter == "b")
        return vfBinary;
    return std::nullopt;
}

// Collects state across the walk. Positional holds views into argv, which must outlive the parser;
// Finish copies the template out.
struct TParser {
    TCliOptions Options;
    // Rule.Mode remembers only the last mode set, so these flags are what lets Finish see that
    // both were given, in either order.
    std::array<bool, ParamCount> RepeatGiven{};
    std::array<bool, ParamCount> CycleGiven{};
    std::vector<std::string_view> Positional;

    // Returns an error message, or nothing when the value was taken.
    std::optional<TUsageError> Apply(const TOptionInfo& option, std::string_view shown,
                                     std::string_view value) {
        if (option.Kind == okTemplateFile) {
            Options.TemplateFile = std::string(value);
            return std::nullopt;
        }
        if (option.Kind == okOutput) {
            Options.OutputPath = std::string(value);
            return std::nullopt;
        }
        if (option.Kind == okLineEnd) {
            if (value == "crlf")
                Options.LineEnd = "\r\n";
            else if (value == "lf")
                Options.LineEnd = "\n";
            else
                return TUsageError{std::string(shown) + ": '" + std::string(value) +
                                   "' is neither 'crlf' nor 'lf'"};
            return std::nullopt;
        }
        if (option.Kind == okFormat) {
            const std::optional<TValueFormat> format = FormatNamed(value);
            if (!format)
                return TUsageError{std::string(shown) + ": '" + std::string(value) +
                                   "' is not a format; give d, x, X, o or b"};
            Options.Request.Rules[option.Param].Format = *format;
            return std::nullopt;
        }
        // The kinds left from here on take an integer. An option given twice overwrites its
        // earlier value and origin: "-n 3 -n 5" leaves 5.
        auto parsed = ParseInteger(shown, value);
        if (auto* error = std::get_if<TUsageError>(&parsed))
            return *error;
        const std::int64_t number = std::get<std::int64_t>(parsed);
        TWideParamRule& rule = Options.Request.Rules[option.Param];
        const int k = option.Param;
        // Keeps the spelling the user typed, "-n" or "--count", for later errors about the value.
        const TValueOrigin origin{std::string(shown), std::string(value)};
        switch (option.Kind) {
        case okCount:
            Options.Request.CommandCount = number;
            Options.Origins.CommandCount = origin;
            break;
        case okBase:
            rule.Base = number;
            Options.Origins.Base[k] = origin;
            break;
        case okStep:
            rule.Step = number;
            Options.Origins.Step[k] = origin;
            break;
        case okRepeat:
            rule.Mode = pmRepeat;
            rule.RepeatCount = number;
            RepeatGiven[k] = true;
            Options.Origins.RepeatCount[k] = origin;
            break;
        case okCycle:
            rule.Mode = pmCycle;
            rule.CycleCount = number;
            CycleGiven[k] = true;
            Options.Origins.CycleCount[k] = origin;
            break;
        case okWidth:
            // The engine would clamp any width; asked for from a script, one
            // out of range is more likely a slip than a wish.
            if (number < 0 || number > MaxValueWidth)
                return TUsageError{std::string(shown) + ": '" + std::string(value) +
                                   "' is not a width from 0 to " + std::to_string(MaxValueWidth)};
            // The range check above has to come first: it keeps this narrowing from changing the
            // value.
            rule.Width = static_cast<std::int32_t>(number);
            break;
        default:
            break;
        }
        return std::nullopt;
    }

    std::optional<TUsageError> Finish() {
        for (int k = 0; k < ParamCount; ++k)
            if (RepeatGiven[k] && CycleGiven[k]) {
                const std::string n = std::to_string(k + 1);
                return TUsageError{"parameter " + n + " is given both --repeat" + n +
                                   " and --cycle" + n + "; a parameter takes one mode"};
            }
        if (Positional.size() > 1)
            return TUsageError{"unexpected argument '" + std::string(Positional[1]) +
                               "': the template is one argument (quote it)"};
        // Tests whether the option was given, not its text, so an empty file name still counts as
        // a template source.
        if (!Positional.empty() && Options.TemplateFile)
            return TUsageError{"give either TEMPLATE or --template-file, not both"};
        if (Positional.empty() && !Options.TemplateFile)
            return TUsageError{"no template: give TEMPLATE or --template-file FILE"};
        if (!Positional.empty())
            Options.TemplateArg = std::string(Positional[0]);
        // Empty means no --eol was given, since Apply stores only non-empty endings.
        if (Options.LineEnd.empty())
            Options.LineEnd = NativeLineEnd();
        return std::nullopt;
    }
};

} // namespace

TParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    TParser parser;
    bool onlyPositional = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Only the first "--" is a separator; after it even "-x" or another "--" is positional,
        // which lets a template begin with a dash.
        if (!onlyPositional && arg == "--") {
            onlyPositional = true;
            continue;
        }
        // The size test makes a lone "-" positional.
        if (onlyPositional || arg.size() < 2 || arg[0] != '-') {
            parser.Positional.push_back(arg);
            continue;
        }
        const TOptionInfo* option = nullptr;
        std::string_view shown;
        std::optional<std::string_view> attached;
        if (arg.starts_with("--")) {
            shown = arg;
            // Splits at the first '=', so a value may contain more of them. "--output=" attaches
            // an empty value, which differs from none: the next argument is not consumed.
            if (const auto eq = arg.find('='); eq != std::string_view::npos) {
                shown = arg.substr(0, eq);
                attached = arg.substr(eq + 1);
            }
            option = FindLong(shown.substr(2));
        } else {
            shown = arg.substr(0, 2);
            // Everything after the letter is the value: "-n5" gives "5", while "-n=5" gives "=5",
            // which ParseInteger refuses. Short options cannot be bundled.
            if (arg.size() > 2)
                attached = arg.substr(2);
            option = FindShort(arg[1]);
        }
        if (option == nullptr)
            return TUsageError{"unknown option '" + std::string(shown) + "'"};
        if (!TakesValue(option->Kind)) {
            if (attached)
                return TUsageError{"option '" + std::string(shown) + "' takes no value"};
            // Returns at once, so later arguments go unchecked, but a mistake before --help is
            // still reported.
            return option->Kind == okHelp ? caShowHelp : caShowVersion;
        }
        std::string_view value;
        // The next argument is taken whatever it looks like, so "--base1 -5" gives -5.
        if (attached)
            value = *attached;
        else if (i + 1 < argc)
            value = argv[++i];
        else
            return TUsageError{"option '" + std::string(shown) + "' needs a value"};
        if (auto error = parser.Apply(*option, shown, value))
            return *error;
    }
    if (auto error = parser.Finish())
        return *error;
    return parser.Options;
}
