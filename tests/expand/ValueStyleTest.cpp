// A value's text in each format and width, as printf writes it: the sign
// first and inside the width, two's-complement patterns for the formats
// other than decimal, no prefix, and the rule's style read leniently.
#include "expand/Expand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr std::int32_t MinInt = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MaxInt = std::numeric_limits<std::int32_t>::max();

struct TStyleRow {
    const char* Name;
    std::int32_t Value;
    TValueFormat Format;
    std::int32_t Width;
    const char* Text;
};

const TStyleRow StyleRows[] = {
    {"plain", -5, vfDecimal, 0, "-5"},
    {"width 1 pads nothing", 7, vfDecimal, 1, "7"},
    {"zero-filled", 7, vfDecimal, 3, "007"},
    {"sign first, counted in the width", -5, vfDecimal, 3, "-05"},
    {"longer than the width, whole", 12345, vfDecimal, 3, "12345"},
    {"negative exactly the width", -12, vfDecimal, 3, "-12"},
    {"zero", 0, vfDecimal, 4, "0000"},
    {"lowest value, padded past its length", MinInt, vfDecimal, 14, "-0002147483648"},
    {"highest value, widest", MaxInt, vfDecimal, 32, "00000000000000000000002147483647"},
    {"hex", 255, vfHexLower, 0, "ff"},
    {"hex, two digits", 10, vfHexLower, 2, "0a"},
    {"upper-case hex", 48879, vfHexUpper, 0, "BEEF"},
    {"hex of -1 is the 32-bit pattern", -1, vfHexLower, 0, "ffffffff"},
    {"hex of the lowest value", MinInt, vfHexUpper, 10, "0080000000"},
    {"hex zero", 0, vfHexLower, 0, "0"},
    {"octal", 8, vfOctal, 0, "10"},
    {"octal of -1", -1, vfOctal, 0, "37777777777"},
    {"octal padded", 7, vfOctal, 4, "0007"},
    {"binary", 5, vfBinary, 0, "101"},
    {"binary padded", 5, vfBinary, 8, "00000101"},
    {"binary of -1", -1, vfBinary, 0, "11111111111111111111111111111111"},
    {"binary of the lowest value", MinInt, vfBinary, 0, "10000000000000000000000000000000"},
    // The engine refuses nothing: vemora-gen checks the range first.
    {"a negative width counts as 0", 42, vfDecimal, -3, "42"},
    {"a width beyond 32 is 32", 1, vfHexLower, 1000, "00000000000000000000000000000001"},
    {"an unknown format is decimal", -9, static_cast<TValueFormat>(77), 3, "-09"},
};

TEST(ValueStyle, TextOfEveryFormatAndWidth) {
    for (const TStyleRow& row : StyleRows) {
        SCOPED_TRACE(row.Name);
        TParamRule rule{.Base = row.Value, .Step = 0};
        rule.Format = row.Format;
        rule.Width = row.Width;
        EXPECT_EQ(ValueText(rule, row.Value), row.Text);
        // The single command and the batch write the same text.
        std::string framed = "<";
        framed.append(row.Text).append(">");
        EXPECT_EQ(ExpandCommand("<%d>", {rule}, 0), framed);
        TExpandRequest request{.Template = "<%d>", .Rules = {rule}, .CommandCount = 2};
        std::string batch;
        ExpandBatch(request, [&batch](std::string_view command) { batch.append(command); });
        EXPECT_EQ(batch, framed + framed);
    }
}

// Styles of parameters the template has no placeholder for change nothing,
// and a styled parameter leaves its plain neighbours' text as it was.
TEST(ValueStyle, OnlyTheStyledPlaceholderChanges) {
    TExpandRequest request{.Template = "a%db%dc", .CommandCount = 3};
    request.Rules[1].Base = -3;
    request.Rules[2].Format = vfBinary;
    request.Rules[2].Width = 9;
    std::string plain;
    ExpandBatch(request, [&plain](std::string_view command) { plain.append(command).append(";"); });
    EXPECT_EQ(plain, "a0b-3c;a1b-2c;a2b-1c;");

    request.Rules[0].Format = vfHexUpper;
    request.Rules[0].Base = 9;
    std::string styled;
    ExpandBatch(request,
                [&styled](std::string_view command) { styled.append(command).append(";"); });
    EXPECT_EQ(styled, "a9b-3c;aAb-2c;aBb-1c;");
}

} // namespace
