/*
 * Checks the run time's text blocks: building them from bytes, joining, measuring and releasing
 * them, and the conversion between UTF-16 and GBK. Take copies a block into a std::string and
 * releases it, so each test can end by asking LiveBlockCount for zero. A block that was never
 * handed out must be ignored on release.
 */
#include "runtime/Memory.h"
#include "runtime/Text.h"
#include "text/Gbk.h"

#include <gtest/gtest.h>

#include <string>

namespace blanktext {
namespace {

// A null text becomes "<absent>", so a check can tell an absent text from an empty one.
std::string Take(char* text)
{
    std::string bytes = text ? text : "<absent>";
    ReleaseBlock(text);
    return bytes;
}

TEST(Texts, BytesToTextStopsAtTheFirstZeroAndNeverGivesAnEmptyText)
{
    const unsigned char line_break[] = {13, 10};
    const unsigned char with_zero[] = {'a', 0, 'b'};
    const unsigned char only_zero[] = {0, 'x'};
    EXPECT_EQ(Take(BytesToText({line_break, 2})), "\r\n");
    // The bytes after the first zero are dropped; a zero in the first byte, or a length of 0,
    // gives no text at all.
    EXPECT_EQ(Take(BytesToText({with_zero, 3})), "a");
    EXPECT_EQ(Take(BytesToText({only_zero, 2})), "<absent>");
    EXPECT_EQ(Take(BytesToText({line_break, 0})), "<absent>");
    EXPECT_EQ(LiveBlockCount(), 0u);
}

TEST(Texts, JoinTextsCountsAbsentPartsAsEmptyAndIsNeverAbsent)
{
    EXPECT_EQ(Take(JoinTexts({nullptr, "\r\n", "\xA1\xA1", "\r\n"})), "\r\n\xA1\xA1\r\n");
    EXPECT_EQ(Take(JoinTexts({"abc", nullptr, "d"})), "abcd");
    // Unlike BytesToText, a join of absent parts still gives an empty text rather than none.
    EXPECT_EQ(Take(JoinTexts({nullptr, nullptr})), "");
    EXPECT_EQ(MeasureText(nullptr), 0u);
    // Counts bytes, so a two-byte GBK character measures 2.
    EXPECT_EQ(MeasureText("\xA1\xA1"), 2u);
}

TEST(Texts, ReleasingWhatTheRunTimeDidNotHandOutDoesNothing)
{
    static const char kConstant[] = "constant";
    char* text = JoinTexts({"x"});
    ReleaseBlock(kConstant);
    ReleaseBlock(nullptr);
    ReleaseBlock(text);
    // The first release already removed the block, so this call meets an unknown pointer.
    ReleaseBlock(text); // a second release of the same block is ignored too
    EXPECT_EQ(LiveBlockCount(), 0u);
}

struct GbkCase {
    std::u16string unicode;
    std::string gbk;
};

// Prints the case as its GBK bytes (gtest would otherwise print the struct's raw bytes).
void PrintTo(const GbkCase& gbk_case, std::ostream* out) { *out << ::testing::PrintToString(gbk_case.gbk); }

class GbkConversion : public ::testing::TestWithParam<GbkCase> {};

TEST_P(GbkConversion, RoundTrips)
{
    // Both directions are checked, so each pair must convert exactly back to where it started.
    EXPECT_EQ(Utf16ToGbk(GetParam().unicode), GetParam().gbk);
    EXPECT_EQ(GbkToUtf16(GetParam().gbk), GetParam().unicode);
}

INSTANTIATE_TEST_SUITE_P(Texts, GbkConversion,
                         ::testing::Values(GbkCase{u"\r\n\u3000\r\n", "\r\n\xA1\xA1\r\n"},
                                           GbkCase{u"abc", "abc"},
                                           GbkCase{u"字符数：", "\xD7\xD6\xB7\xFB\xCA\xFD\xA3\xBA"},
                                           GbkCase{u"", ""}));

TEST(Texts, CharactersThatGbkLacksBecomeAQuestionMark)
{
    EXPECT_EQ(Utf16ToGbk(u"a\u20A9b"), "a?b");         // the won sign has no GBK form
    EXPECT_EQ(Utf16ToGbk(u"x\U0001F600y"), "x?y");     // a surrogate pair is one character
    // The unmappable character between the two ideographic spaces becomes a single "?" byte.
    EXPECT_EQ(Utf16ToGbk(u"\u3000\u0E01\u3000"), "\xA1\xA1?\xA1\xA1");
}

TEST(Texts, GbkBytesThatFormNoCharacterBecomeAQuestionMark)
{
    EXPECT_EQ(GbkToUtf16("a\xFF" "b"), u"a?b");
    // A lead byte with no second byte after it becomes "?".
    EXPECT_EQ(GbkToUtf16("a\xA1"), u"a?");
}

}
}
