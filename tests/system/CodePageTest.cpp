/*
 * Checks both outcomes of ToSystemCodePage: text in the system's code page, or a TUnencodable
 * saying what stopped the conversion. The machine decides what runs: the first test needs a UTF-8
 * code page and the fixture's tests need 936, so one run covers at most one of the two groups.
 */
#include "system/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// A failure becomes a marker, so it shows as an ordinary mismatch. The view may point into the
// result, so compare it in the same expression that makes a temporary one.
std::string_view Converted(const TSystemTextResult& result) {
    const auto* text = std::get_if<TSystemText>(&result);
    return text != nullptr ? text->Bytes() : std::string_view("<unencodable>");
}

TEST(SystemCodePage, Utf8TextIsHandedOnWithoutACopy) {
    if (SystemCodePage() != Utf8CodePage)
        GTEST_SKIP() << "the system's code page is " << SystemCodePage();
    const std::string text = "ping 中文 😀\r\n";
    const TSystemTextResult result = ToSystemCodePage(text);
    ASSERT_TRUE(std::holds_alternative<TSystemText>(result));
    // Equal addresses prove that the result views the caller's string, which must therefore
    // outlive it.
    EXPECT_EQ(std::get<TSystemText>(result).Bytes().data(), text.data());
    EXPECT_EQ(std::get<TSystemText>(result).Bytes().size(), text.size());
}

// Simplified Chinese Windows: the bytes cmd.exe reads a batch file in.
class CodePage936 : public testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running.
        if (SystemCodePage() != 936)
            GTEST_SKIP() << "the system's code page is " << SystemCodePage() << ", not 936";
    }
};

// The lengths differ between the encodings: "é€" is 2 + 3 bytes in UTF-8 but 2 + 1 here.
TEST_F(CodePage936, TextIsWrittenInTheCodePagesBytes) {
    const struct {
        std::string_view Utf8;
        std::string_view Expected;
    } cases[] = {
        {"", ""},
        {"ping 192.168.1.1\r\n", "ping 192.168.1.1\r\n"},
        {"echo 中文", "echo \xD6\xD0\xCE\xC4"},
        {"名%d", "\xC3\xFB%d"},
        {"é€", "\xA8\xA6\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Converted(ToSystemCodePage(c.Utf8)), c.Expected) << c.Utf8;
}

// Longer than one piece of the conversion, with a character across the
// boundary between pieces: nothing is cut or doubled.
TEST_F(CodePage936, LargeTextKeepsEveryCharacter) {
    std::string utf8;
    std::string expected;
    // Each round adds 4 bytes of UTF-8 and 3 expected ones, so 4,194,320 rounds give 16,777,280
    // and 12,582,960 bytes.
    while (utf8.size() < (std::size_t{1} << 24) + 64) {
        utf8 += "a中";
        expected += "a\xD6\xD0";
    }
    // A plain truth check keeps a failure from printing both huge strings.
    EXPECT_TRUE(Converted(ToSystemCodePage(utf8)) == expected);
}

TEST_F(CodePage936, ACharacterTheCodePageLacksIsNamedNotReplaced) {
    // Invalid UTF-8 has no character to name, hence the 0. Its literal is split because "b" would
    // otherwise extend the hex escape.
    const struct {
        std::string_view Utf8;
        char32_t Character;
        std::string_view Message;
    } cases[] = {
        {"echo 😀", U'\U0001F600',
         "The text holds \"😀\" (U+1F600), which code page 936 has no character for"},
        {"ok 한국", U'한',
         "The text holds \"한\" (U+D55C), which code page 936 has no character for"},
        {"a\xFF"
         "b",
         0, "The text is not UTF-8 and cannot be put in code page 936"},
    };
    for (const auto& c : cases) {
        const TSystemTextResult result = ToSystemCodePage(c.Utf8);
        ASSERT_TRUE(std::holds_alternative<TUnencodable>(result)) << c.Utf8;
        const TUnencodable& error = std::get<TUnencodable>(result);
        EXPECT_EQ(error.Character, c.Character);
        EXPECT_EQ(error.CodePage, 936u);
        EXPECT_EQ(error.Message(), c.Message);
    }
}

} // namespace
