#pragma once

#include "XlibHeaders.h"

#include <optional>
#include <string>

namespace blanktext {

// Text in one of the older plain-text forms of the X clipboard.
struct EncodedText {
    Atom type = None;
    std::string bytes;
};

// The UTF-8 text in the form that Xlib makes for the style: STRING (ISO Latin-1, with Xlib's
// stand-in for each character outside it), COMPOUND_TEXT, or with XStdICCTextStyle whichever
// of the two holds the text. Nothing when Xlib cannot convert it.
std::optional<EncodedText> EncodeText(Display* display, const std::string& utf8, XICCEncodingStyle style);

// The text of an 8-bit STRING or COMPOUND_TEXT property as UTF-8, as Xlib converts it; the
// property's NUL-separated items stay separated by NUL. Nothing when Xlib cannot convert it.
std::optional<std::string> DecodeText(Display* display, Atom type, const std::string& bytes);

}
