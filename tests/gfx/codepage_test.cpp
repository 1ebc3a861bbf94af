#include "gfx/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace gfx {
namespace {

// Bytes as the original program stores its messages (code page 950).
const std::string kHitBig5 = "\x20\xB3\x51\xC0\xBB\xA4\xA4\xA4\x46\x21\x21\x20\x28";
const std::string kTimesBig5 = "\x29\x20\xA6\xB8";

TEST(Codepage, Cp950DecodesToUtf8)
{
    EXPECT_EQ(Cp950ToUtf8(kHitBig5), " 被擊中了!! (");
    EXPECT_EQ(Cp950ToUtf8(kTimesBig5), ") 次");
    EXPECT_EQ(Cp950ToUtf8(""), "");
    EXPECT_EQ(Cp950ToUtf8("plain ASCII 123"), "plain ASCII 123");
}

TEST(Codepage, RoundTripsThroughCp950)
{
    const std::string leave = "離開";
    const std::string big5 = Utf8ToCp950(leave);
    EXPECT_EQ(big5.size(), 4u);
    EXPECT_EQ(Cp950ToUtf8(big5), leave);

    EXPECT_EQ(Utf8ToCp950(" 被擊中了!! ("), kHitBig5);
    EXPECT_EQ(Utf8ToCp950(") 次"), kTimesBig5);
}

TEST(Codepage, UndefinedBytesBecomeQuestionMarks)
{
    // 0xFF is neither a character nor a lead byte (0x80 is U+0080 in glibc's CP950).
    EXPECT_EQ(Cp950ToUtf8("a\xFF"
                          "b"),
        "a?b");
    // A lead byte cut off at the end.
    EXPECT_EQ(Cp950ToUtf8("\xA6\xB8\xA6"), "次?");
    // A lead byte followed by a byte that cannot trail: one "?", and the next byte stands alone.
    EXPECT_EQ(Cp950ToUtf8("\xA6\x0A"
                          "x"),
        "?\nx");
    // Conversion continues after the bad spot.
    EXPECT_EQ(Cp950ToUtf8("\xFF\xA6\xB8\xFF"), "?次?");
}

TEST(Codepage, UnencodableCharactersBecomeQuestionMarks)
{
    // An emoji has no code-page-950 form; malformed UTF-8 neither.
    EXPECT_EQ(Utf8ToCp950("a\xF0\x9F\x98\x80"
                          "b"),
        "a?b");
    EXPECT_EQ(Utf8ToCp950("\xC3(x"), "?(x");
    EXPECT_EQ(Utf8ToCp950("次\xE6\xAC"), kTimesBig5.substr(2) + "?");
    // A sequence cut short by a byte that cannot continue it is one "?", not one per byte.
    EXPECT_EQ(Utf8ToCp950("\xE6\xAC"
                          "x\xF0\x9F\x98"
                          "y"),
        "?x?y");
    EXPECT_EQ(Utf8ToCp950(""), "");
}

TEST(Codepage, LongTextConverts)
{
    std::string utf8;
    for (int i = 0; i < 2000; ++i)
        utf8 += "離開 ";
    const std::string big5 = Utf8ToCp950(utf8);
    EXPECT_EQ(big5.size(), 2000u * 5);
    EXPECT_EQ(Cp950ToUtf8(big5), utf8);
}

TEST(Codepage, ALeadAndATrailByteMakeOneCharacter)
{
    const std::pair<std::string, std::size_t> cases[] = {
        { "a", 1 },
        { "\xA6\xB8", 2 }, // 次
        { "\xA4\x46", 2 }, // a trail byte in the ASCII range belongs to its lead byte
        { "\xA4", 1 },     // a lone lead byte at the end
        { "\xA4\x20", 1 }, // a lead byte before a byte that cannot trail
    };
    for (const auto& [text, length] : cases)
        EXPECT_EQ(Cp950CharLength(text, 0), length) << text;
}

TEST(Codepage, LastChar)
{
    EXPECT_EQ(Cp950LastChar(""), "");
    EXPECT_EQ(Cp950LastChar("ab"), "b");
    EXPECT_EQ(Cp950LastChar(kTimesBig5), "\xA6\xB8");
    EXPECT_EQ(Cp950LastChar(kHitBig5), "(");
    // 0xA4 0x46 is one character whose trail byte looks like 'F'.
    EXPECT_EQ(Cp950LastChar("x\xA4\x46"), "\xA4\x46");
    // 0xA4 0xA4 0xA4 0x46: two characters, not "A4" then "A4 A4" then "F".
    EXPECT_EQ(Cp950LastChar("\xA4\xA4\xA4\x46"), "\xA4\x46");
    EXPECT_EQ(Cp950LastChar("a\xA4"), "\xA4");
}

}
}
