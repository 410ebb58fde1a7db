#pragma once

#include <string>
#include <string_view>

namespace blanktext {

// Conversions between UTF-16 and GBK (code page 936). A character that GBK lacks becomes
// "?"; a surrogate pair counts as one character. Line breaks stay the bytes 13 10.
std::string Utf16ToGbk(std::u16string_view text);
// GBK bytes that form no character become "?".
std::u16string GbkToUtf16(std::string_view bytes);

}
