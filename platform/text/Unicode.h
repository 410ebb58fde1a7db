#pragma once

#include <string>
#include <string_view>

namespace blanktext {

// Conversions between UTF-8 and UTF-16. Malformed input becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
// Appends one code point as UTF-16.
void AppendUtf16(std::u16string& out, char32_t code_point);

}
