#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace blanktext {

// Conversions between UTF-16 and GBK (code page 936), from lookup tables that are built from
// the C library's converter on the first text that is not plain ASCII.
//
// A character that GBK lacks becomes "?"; a surrogate pair counts as one character. Line
// breaks stay the bytes 13 10.
std::string Utf16ToGbk(std::u16string_view text);
// The number of bytes that the text takes in GBK.
std::size_t GbkSize(std::u16string_view text);
// Writes the text in GBK at `out`: GbkSize(text) bytes, with no terminating zero.
void WriteGbk(std::u16string_view text, char* out);

// GBK bytes that form no character become "?": a lead byte and the byte after it count as
// one when that byte may stand second in a pair, else the lead byte stands alone.
std::u16string GbkToUtf16(std::string_view bytes);

}
