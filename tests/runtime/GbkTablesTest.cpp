#include "text/Gbk.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

// The table-driven GBK conversions against the C library's converter that they are built
// from: every character of the basic plane, every byte pair with a lead byte and every single
// byte, one at a time.
namespace blanktext {
namespace {

class Iconv {
public:
    Iconv(const char* to, const char* from) : m_descriptor(iconv_open(to, from)) {}
    ~Iconv() { iconv_close(m_descriptor); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // The whole input converted, or nothing when any of it does not convert.
    std::optional<std::string> Convert(std::string_view input)
    {
        iconv(m_descriptor, nullptr, nullptr, nullptr, nullptr);
        char out[16];
        auto* in = const_cast<char*>(input.data());
        std::size_t in_left = input.size();
        char* out_pointer = out;
        std::size_t out_left = sizeof out;
        if (iconv(m_descriptor, &in, &in_left, &out_pointer, &out_left) == static_cast<std::size_t>(-1) || in_left)
            return std::nullopt;
        return std::string(out, out_pointer);
    }

private:
    iconv_t m_descriptor;
};

std::string_view Bytes(const std::u16string& text) { return {reinterpret_cast<const char*>(text.data()), text.size() * 2}; }

std::u16string Units(const std::string& bytes)
{
    std::u16string text(bytes.size() / 2, u'\0');
    bytes.copy(reinterpret_cast<char*>(text.data()), text.size() * 2);
    return text;
}

TEST(GbkTables, EncodeEveryBasicPlaneCharacterAsIconvDoes)
{
    Iconv to_gbk("GBK", "UTF-16LE");
    int mismatches = 0;
    for (char32_t code = 1; code < 0x10000; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF)
            continue;
        const std::u16string text(1, static_cast<char16_t>(code));
        const std::string expected = to_gbk.Convert(Bytes(text)).value_or("?");
        const std::string actual = Utf16ToGbk(text);
        if (actual != expected && ++mismatches <= 10)
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(code) << ": " << ::testing::PrintToString(actual)
                          << " instead of " << ::testing::PrintToString(expected);
        if (GbkSize(text) != actual.size() && ++mismatches <= 10)
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(code) << " measures wrongly";
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(GbkTables, DecodeEveryBytePairAndSingleByteAsIconvDoes)
{
    Iconv to_utf16("UTF-16LE", "GBK");
    int mismatches = 0;
    const auto check = [&](const std::string& bytes, const std::u16string& fallback) {
        const std::optional<std::string> converted = to_utf16.Convert(bytes);
        const std::u16string expected = converted ? Units(*converted) : fallback;
        const std::u16string actual = GbkToUtf16(bytes);
        if (actual != expected && ++mismatches <= 10)
            ADD_FAILURE() << ::testing::PrintToString(bytes) << " gives " << actual.size() << " units, unlike iconv";
    };
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned second = 0; second < 0x100; ++second) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(second)};
            // Where iconv finds no character: one "?" for a pair with a possible second byte,
            // else a "?" for the lead byte and the second byte read alone.
            const bool possible_second = second >= 0x40 && second <= 0xFE && second != 0x7F;
            const std::u16string alone = GbkToUtf16(std::string(1, static_cast<char>(second)));
            check(pair, possible_second ? u"?" : u"?" + alone);
        }
    }
    for (unsigned byte = 0; byte < 0x100; ++byte)
        check(std::string(1, static_cast<char>(byte)), u"?");
    EXPECT_EQ(mismatches, 0);
}

struct Malformed {
    std::string gbk;
    std::u16string unicode;
};

void PrintTo(const Malformed& malformed, std::ostream* out) { *out << ::testing::PrintToString(malformed.gbk); }

class GbkMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(GbkMalformed, BecomesQuestionMarks) { EXPECT_EQ(GbkToUtf16(GetParam().gbk), GetParam().unicode); }

INSTANTIATE_TEST_SUITE_P(GbkTables, GbkMalformed,
                         ::testing::Values(Malformed{"\xA1", u"?"},                      // a lead byte at the end
                                           Malformed{"ab\xD7", u"ab?"},                  // the same after ASCII
                                           Malformed{"\xA1\r\n", u"?\r\n"},              // a line break is no second byte
                                           Malformed{"\xA1 \xA1\xA1", u"? \u3000"},      // nor a space
                                           Malformed{"\xAA\xA1x", u"?x"},                // a pair that GBK leaves unused
                                           Malformed{"\xFF\xA1\xA1", u"?\u3000"},        // a byte that is never a lead
                                           Malformed{"\x80", u"\u20AC"},                 // the one single byte above ASCII
                                           Malformed{"\xA1\xA1\xA1", u"\u3000?"}));     // a pair, then half of one

struct Unpaired {
    std::u16string unicode;
    std::string gbk;
};

void PrintTo(const Unpaired& unpaired, std::ostream* out) { *out << ::testing::PrintToString(unpaired.gbk); }

class GbkSurrogates : public ::testing::TestWithParam<Unpaired> {};

TEST_P(GbkSurrogates, PairAsOneCharacterAndAloneAsOne)
{
    EXPECT_EQ(Utf16ToGbk(GetParam().unicode), GetParam().gbk);
    EXPECT_EQ(GbkSize(GetParam().unicode), GetParam().gbk.size());
}

INSTANTIATE_TEST_SUITE_P(GbkTables, GbkSurrogates,
                         ::testing::Values(Unpaired{u"a\U0001F600b", "a?b"},
                                           Unpaired{std::u16string{u'a', 0xD83D}, "a?"},        // high at the end
                                           Unpaired{std::u16string{0xD83D, u'a'}, "?a"},        // high before ASCII
                                           Unpaired{std::u16string{0xDE00, 0x3000}, "?\xA1\xA1"}, // low alone
                                           Unpaired{std::u16string{0xD83D, 0xD83D, 0xDE00}, "??"}));

}
}
