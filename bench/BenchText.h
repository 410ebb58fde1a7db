#pragma once

#include <cstddef>
#include <string>

namespace blanktext::bench {

// A sample text for the edit box: lines of ASCII words, lines of Chinese, lines that mix
// both, long paragraphs that wrap, and runs of the filler that "生成字符" appends. The same
// size always gives the same text.
struct BenchText {
    std::string gbk;      // as the program reads and writes it
    std::u16string utf16; // as the edit box holds it
};

// A text of exactly `gbk_bytes` bytes in GBK, made once per size and kept.
const BenchText& MixedText(std::size_t gbk_bytes);

}
