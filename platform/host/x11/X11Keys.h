#pragma once

#include "host/HostEvents.h"

#include "XlibHeaders.h"

#include <string>
#include <string_view>

namespace blanktext {

// The key that a keysym stands for; ISO_Left_Tab is Tab (Shift+Tab gives it).
Key KeyFromKeysym(KeySym keysym);

// Shift, Control and Mod1 (Alt) of an event's state, plus Shift for ISO_Left_Tab, which
// some layouts produce with Shift already consumed.
Modifier ModifiersOf(unsigned state, KeySym keysym);

// A printable character: neither a C0 or C1 control character nor delete.
bool IsPrintable(char32_t character);

std::u32string DecodeUtf8(std::string_view utf8);
std::u16string EncodeUtf16(std::u32string_view text);

}
