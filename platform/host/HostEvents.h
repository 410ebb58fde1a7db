#pragma once

#include "canvas/Geometry.h"

#include <cstdint>
#include <string>

namespace blanktext {

enum class Modifier : unsigned {
    NoModifier = 0,
    Shift = 1,
    Ctrl = 2,
    Alt = 4,
};
constexpr Modifier operator|(Modifier a, Modifier b) { return Modifier(unsigned(a) | unsigned(b)); }
constexpr bool HasModifier(Modifier set, Modifier m) { return (unsigned(set) & unsigned(m)) != 0; }

enum class PointerAction { Move, Press, Release, Leave, Wheel };
enum class PointerButton { NoButton, Left, Middle, Right };

// One pointer event in window coordinates. Presses and releases come one at a time and in
// order; a host never reports a held button as state alone. Double clicks are worked out
// by the kit from the press times.
struct PointerEvent {
    PointerAction action = PointerAction::Move;
    PointerButton button = PointerButton::NoButton;
    Point position;
    Modifier modifiers = Modifier::NoModifier;
    std::uint32_t time_ms = 0;
    int wheel_delta = 0; // positive: turned away from the user
};

// Keys that the window or an element acts on. Everything else arrives as Key::Other.
enum class Key {
    Other,
    Escape,
    Tab,
    Enter,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    F1,
    A,
    C,
    V,
    X,
    Z,
};

struct KeyEvent {
    Key key = Key::Other;
    bool down = true;
    Modifier modifiers = Modifier::NoModifier;
    // The character that the key produces, 0 for none. Input-method text comes as TextEvent.
    char32_t character = 0;
};

// Text committed by the input method, in one piece.
struct TextEvent {
    std::u16string text;
};

enum class CursorShape { Arrow, IBeam, SizeWE, SizeNS, SizeNWSE, SizeNESW };

enum class MessageIcon { NoIcon, Error, Information };

}
