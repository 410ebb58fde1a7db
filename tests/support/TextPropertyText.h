#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

namespace blanktext::testing {

// The text of bytes in one of the older plain-text forms (STRING, COMPOUND_TEXT), as Xlib
// reads it, in UTF-8.
inline std::string Utf8OfTextProperty(Display* display, Atom encoding, const std::string& bytes)
{
    XTextProperty property{};
    property.value = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
    property.encoding = encoding;
    property.format = 8;
    property.nitems = bytes.size();
    char** list = nullptr;
    int count = 0;
    Xutf8TextPropertyToTextList(display, &property, &list, &count);
    std::string text = count > 0 ? list[0] : "";
    if (list)
        XFreeStringList(list);
    return text;
}

}
