/*
 * Builds reproducible sample texts from a fixed-seed generator that picks line kinds, ASCII words
 * and common GB2312 characters. TextBuilder keeps adding NextLine's lines until the next one would
 * overflow, then pads with 'x' to the exact byte count. MixedText converts each text to UTF-16
 * once and caches the pair by size.
 */
#include "BenchText.h"

#include "text/Gbk.h"

#include <cstdint>
#include <map>

namespace blanktext::bench {

namespace {

// A small linear congruential generator: the texts must not change between runs.
class Sequence {
public:
    std::uint32_t Next(std::uint32_t bound)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The high bits of a power-of-two LCG vary far more than its low bits; bound must not be
        // zero.
        return static_cast<std::uint32_t>(m_state >> 33) % bound;
    }

private:
    std::uint64_t m_state = 0x2545F4914F6CDD1DULL;
};

// The first level of GB2312 (the common characters), two GBK bytes each.
std::string CommonChineseGbk()
{
    std::string bytes;
    // Rows B0 to D7 take trail bytes A1 to FE, but row D7 stops at F9: 39 × 94 + 89 = 3755
    // characters.
    for (int lead = 0xB0; lead <= 0xD7; ++lead)
        for (int trail = 0xA1; trail <= (lead == 0xD7 ? 0xF9 : 0xFE); ++trail) {
            bytes += static_cast<char>(lead);
            bytes += static_cast<char>(trail);
        }
    return bytes;
}

// Builds the text in GBK, one line at a time, until the next line would not fit.
class TextBuilder {
public:
    explicit TextBuilder(std::size_t size) : m_size(size), m_chinese(CommonChineseGbk()) {}

    std::string Build()
    {
        while (m_text.size() < m_size) {
            std::string line = NextLine();
            // Stops at the first line that would overflow rather than trying shorter ones; the
            // single-byte 'x' padding then makes the size exact without splitting a two-byte
            // character.
            if (m_text.size() + line.size() > m_size)
                break;
            m_text += line;
        }
        m_text.append(m_size - m_text.size(), 'x');
        return std::move(m_text);
    }

private:
    void AppendWords(std::string& line, std::uint32_t count)
    {
        for (std::uint32_t word = 0; word < count; ++word) {
            const std::uint32_t length = 1 + m_sequence.Next(10);
            for (std::uint32_t i = 0; i < length; ++i)
                line += static_cast<char>('a' + m_sequence.Next(26));
            line += ' ';
        }
    }

    void AppendChinese(std::string& line, std::uint32_t count)
    {
        // An even offset keeps each appended pair one whole GBK character.
        for (std::uint32_t i = 0; i < count; ++i)
            line.append(m_chinese, 2 * m_sequence.Next(static_cast<std::uint32_t>(m_chinese.size() / 2)), 2);
    }

    std::string NextLine()
    {
        static const std::string kFillerUnit = "\r\n\xA1\xA1\r\n";
        std::string line;
        // Kinds 0 to 3 give ASCII words, 4 and 5 give Chinese, 6 and 7 give both, 8 gives a long
        // paragraph, and 9 gives a run of 1 to 9 filler units.
        const std::uint32_t kind = m_sequence.Next(10);
        if (kind < 4) {
            AppendWords(line, 2 + m_sequence.Next(12));
        } else if (kind < 6) {
            AppendChinese(line, 4 + m_sequence.Next(40));
        } else if (kind < 8) {
            for (std::uint32_t part = 0; part < 3; ++part) {
                AppendWords(line, 1 + m_sequence.Next(4));
                AppendChinese(line, 1 + m_sequence.Next(8));
            }
        } else if (kind < 9) {
            // A paragraph long enough to wrap over several lines.
            AppendWords(line, 30 + m_sequence.Next(60));
            AppendChinese(line, 40 + m_sequence.Next(80));
        } else {
            for (std::uint32_t unit = 1 + m_sequence.Next(9); unit > 0; --unit)
                line += kFillerUnit;
            return line;
        }
        line += "\r\n";
        return line;
    }

    std::size_t m_size;
    std::string m_chinese;
    std::string m_text;
    Sequence m_sequence;
};

}

const BenchText& MixedText(std::size_t gbk_bytes)
{
    // References handed out earlier stay valid, because map nodes do not move when other sizes are
    // added.
    static std::map<std::size_t, BenchText> texts;
    auto it = texts.find(gbk_bytes);
    if (it == texts.end()) {
        std::string gbk = TextBuilder(gbk_bytes).Build();
        std::u16string utf16 = GbkToUtf16(gbk);
        it = texts.emplace(gbk_bytes, BenchText{std::move(gbk), std::move(utf16)}).first;
    }
    return it->second;
}

}
