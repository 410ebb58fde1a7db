/*
 * Translates X key data into the host's key, modifier and text types. KeyFromKeysym and
 * ModifiersOf turn a keysym and an event's state into a Key and Modifier flags, IsPrintable
 * decides whether a character counts as typed text, and DecodeUtf8 and EncodeUtf16 carry Xlib's
 * UTF-8 to 32-bit and then 16-bit text. The functions share no state.
 */
#include "X11Keys.h"

#include <X11/keysym.h>

namespace blanktext {

Key KeyFromKeysym(KeySym keysym)
{
    // Keypad keys map to the same keys as the main ones, and both letter cases to one key; every
    // keysym not listed gives Key::Other.
    switch (keysym) {
    case XK_Escape: return Key::Escape;
    case XK_Tab:
    case XK_ISO_Left_Tab: return Key::Tab;
    case XK_Return:
    case XK_KP_Enter: return Key::Enter;
    case XK_BackSpace: return Key::Backspace;
    case XK_Delete:
    case XK_KP_Delete: return Key::Delete;
    case XK_Left:
    case XK_KP_Left: return Key::Left;
    case XK_Right:
    case XK_KP_Right: return Key::Right;
    case XK_Up:
    case XK_KP_Up: return Key::Up;
    case XK_Down:
    case XK_KP_Down: return Key::Down;
    case XK_Home:
    case XK_KP_Home: return Key::Home;
    case XK_End:
    case XK_KP_End: return Key::End;
    case XK_Prior:
    case XK_KP_Prior: return Key::PageUp;
    case XK_Next:
    case XK_KP_Next: return Key::PageDown;
    case XK_F1: return Key::F1;
    case XK_a:
    case XK_A: return Key::A;
    case XK_c:
    case XK_C: return Key::C;
    case XK_v:
    case XK_V: return Key::V;
    case XK_x:
    case XK_X: return Key::X;
    case XK_z:
    case XK_Z: return Key::Z;
    default: return Key::Other;
    }
}

Modifier ModifiersOf(unsigned state, KeySym keysym)
{
    Modifier modifiers = Modifier::NoModifier;
    // ISO_Left_Tab counts as Shift even when the state lacks the Shift bit.
    if ((state & ShiftMask) != 0 || keysym == XK_ISO_Left_Tab)
        modifiers = modifiers | Modifier::Shift;
    if ((state & ControlMask) != 0)
        modifiers = modifiers | Modifier::Ctrl;
    if ((state & Mod1Mask) != 0)
        modifiers = modifiers | Modifier::Alt;
    return modifiers;
}

bool IsPrintable(char32_t character)
{
    // For example U+0085 is a C1 control and not printable, while U+00A0 is printable.
    bool control = character < 0x20 || character == 0x7F || (character >= 0x80 && character < 0xA0);
    return !control;
}

std::u32string DecodeUtf8(std::string_view utf8)
{
    std::u32string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the length: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx
        // 4; a continuation byte or 0xF8 and above gives 0.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // A bad lead or a sequence cut off at the end becomes one U+FFFD and skips one byte;
        // continuation bytes are not checked.
        if (length == 0 || i + length > utf8.size()) {
            text.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the lead's payload bits: for "é" (C3 A9) 0xC3 & 0x1F is 3, then (3 << 6)
        // | 0x29 gives 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        text.push_back(code);
        i += length;
    }
    return text;
}

std::u16string EncodeUtf16(std::u32string_view text)
{
    std::u16string result;
    result.reserve(text.size());
    for (char32_t code : text) {
        // For example U+1F600: minus 0x10000 is 0xF600, giving 0xD83D (0xD800 + 0x3D) and 0xDE00
        // (0xDC00 + 0x200).
        if (code >= 0x10000 && code <= 0x10FFFF) {
            code -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            // Code points below 0x10000 are one unit each.
            result.push_back(static_cast<char16_t>(code));
        }
    }
    return result;
}

}
