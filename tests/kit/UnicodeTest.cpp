#include "text/Unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace blanktext {
namespace {

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// Sequences that end or break a run of ASCII at every place of its eight-byte steps, and
// malformed input, each becoming U+FFFD one byte at a time.
TEST(Unicode, Utf8ToUtf16DecodesAndReplacesMalformedBytes)
{
    const Utf8Case cases[] = {
        {"empty", "", u""},
        {"short ASCII", "abc", u"abc"},
        {"ASCII then Chinese inside a step", "abcdefg\xE4\xB8\xAD", u"abcdefg中"},
        {"Chinese then a full step", "\xE4\xB8\xAD" "abcdefgh" "i", u"中abcdefghi"},
        {"two- and four-byte", "\xC3\xA9\xF0\x9F\x98\x80", u"é\U0001F600"},
        {"truncated at the end", "abcdefgh\xE4\xB8", u"abcdefgh\uFFFD\uFFFD"},
        {"stray continuation", "a\x80" "b", u"a\uFFFDb"},
        {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
        {"NUL kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Utf8Case& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.name;
}

// A text longer than the blocks that the conversion writes in, mixed so that steps and
// sequences straddle every block boundary, comes out whole and round-trips.
TEST(Unicode, Utf8ToUtf16OfALongMixedTextRoundTrips)
{
    std::u16string expected;
    for (int i = 0; i < 5000; ++i)
        expected += (i % 7 == 0) ? u"中文" : (i % 5 == 0) ? u"\U0001F600" : u"abcdefghij";
    const std::string utf8 = Utf16ToUtf8(expected);
    EXPECT_EQ(Utf8ToUtf16(utf8), expected);
}

}
}
