// ParseNumberText against a reference that moves the decimal point through
// the digit string itself and rounds by looking at the digits after it, so
// it shares nothing with the parser but the grammar; and NumberToText read
// back. Input: the text.
#include "Mismatch.h"
#include "VisibleBytes.h"

#include "text/NumberText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string Digits(std::string_view text, std::size_t& i) {
    std::string digits;
    while (i < text.size() && IsDigit(text[i]))
        digits += text[i++];
    return digits;
}

std::string WithoutLeadingZeros(const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

// a > b for decimal digit strings without leading zeros.
bool Greater(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() > b.size() : a > b;
}

std::string PlusOne(std::string digits) {
    std::size_t k = digits.size();
    while (k > 0 && digits[k - 1] == '9')
        digits[--k] = '0';
    if (k == 0)
        return "1" + digits;
    ++digits[k - 1];
    return digits;
}

// The value as plain decimal text ("-12", "0"), or nothing.
std::optional<std::string> ReferenceValue(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    if (begin == end)
        return "0";
    const std::string_view number = text.substr(begin, end - begin);

    std::size_t i = 0;
    bool negative = false;
    if (number[i] == '+' || number[i] == '-')
        negative = number[i++] == '-';
    const std::string whole = Digits(number, i);
    std::string fraction;
    if (i < number.size() && number[i] == '.')
        fraction = Digits(number, ++i);
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    bool exponentNegative = false;
    std::string exponentDigits;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            exponentNegative = number[i++] == '-';
        exponentDigits = WithoutLeadingZeros(Digits(number, i));
    }
    if (i != number.size())
        return std::nullopt;

    // value = digits x 10^(exponent - fraction length)
    const std::string digits = WithoutLeadingZeros(whole + fraction);
    if (digits.empty())
        return "0";
    // An exponent of 10^18 or more moves the point further than any text
    // holds digits: out of range, or far below a half.
    if (exponentDigits.size() > 18)
        return exponentNegative ? std::optional<std::string>("0") : std::nullopt;
    const std::int64_t exponent =
        (exponentDigits.empty() ? 0 : std::stoll(exponentDigits)) * (exponentNegative ? -1 : 1);
    // Where the point falls, counted in digits from the left of `digits`.
    const std::int64_t point = static_cast<std::int64_t>(digits.size()) + exponent -
                               static_cast<std::int64_t>(fraction.size());
    if (point > 25) // 26 digits or more before the point
        return std::nullopt;
    if (point < -2) // below 0.001
        return "0";

    const auto length = static_cast<std::int64_t>(digits.size());
    std::string integer;
    std::string rest;
    if (point <= 0) {
        rest = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= length) {
        integer = digits + std::string(static_cast<std::size_t>(point - length), '0');
    } else {
        integer = digits.substr(0, static_cast<std::size_t>(point));
        rest = digits.substr(static_cast<std::size_t>(point));
    }

    if (!rest.empty()) {
        const bool beyondHalf = rest.find_first_not_of('0', 1) != std::string::npos;
        const bool odd = !integer.empty() && (integer.back() - '0') % 2 == 1;
        if (rest[0] > '5' || (rest[0] == '5' && (beyondHalf || odd)))
            integer = PlusOne(integer);
    }
    integer = WithoutLeadingZeros(integer);
    if (integer.empty())
        return "0";
    if (Greater(integer, negative ? "9223372036854775808" : "9223372036854775807"))
        return std::nullopt;
    return (negative ? "-" : "") + integer;
}

std::string Shown(const std::optional<std::string>& value) {
    return value ? *value : "invalid";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size < 1024 ? size : 1024);
    const std::optional<std::int64_t> parsed = ParseNumberText(text);
    const std::optional<std::string> got =
        parsed ? std::optional<std::string>(std::to_string(*parsed)) : std::nullopt;
    const std::optional<std::string> expected = ReferenceValue(text);
    if (got != expected)
        Mismatch("ParseNumberText(\"" + Visible(text) + "\") is " + Shown(got) + ", not " +
                 Shown(expected));
    if (parsed && ParseNumberText(NumberToText(*parsed)) != parsed)
        Mismatch("NumberToText(" + *got + ") does not read back");
    return 0;
}
