/*
 * Converts between UTF-8 and older X text forms through Xlib's text-property calls, wrapping what
 * Xlib allocates in unique_ptrs with matching deleters so it is freed on every return. EncodeText
 * gives the encoding atom and bytes; DecodeText wraps the given bytes in an XTextProperty without
 * copying them and joins the items of the resulting list with NUL.
 */
#include "X11TextForms.h"

#include <memory>

namespace blanktext {

namespace {

struct XFreeDeleter {
    void operator()(unsigned char* value) const { XFree(value); }
};

struct StringListDeleter {
    void operator()(char** list) const { XFreeStringList(list); }
};

}

std::optional<EncodedText> EncodeText(Display* display, const std::string& utf8, XICCEncodingStyle style)
{
    // The list holds the single string that Xlib converts.
    char* list[] = {const_cast<char*>(utf8.c_str())};
    XTextProperty property{};
    // A positive result counts the characters that the form cannot hold; they are replaced.
    if (Xutf8TextListToTextProperty(display, list, 1, style, &property) < 0)
        return std::nullopt;
    // Owned right after success, so the value is freed on every return.
    std::unique_ptr<unsigned char, XFreeDeleter> value(property.value);
    EncodedText encoded;
    encoded.type = property.encoding;
    if (value)
        encoded.bytes.assign(reinterpret_cast<const char*>(value.get()), property.nitems);
    return encoded;
}

std::optional<std::string> DecodeText(Display* display, Atom type, const std::string& bytes)
{
    XTextProperty property{};
    // The property points into `bytes`, which must outlive the call.
    property.value = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
    property.encoding = type;
    property.format = 8;
    property.nitems = bytes.size();
    char** raw_list = nullptr;
    int count = 0;
    // Negative results are failures; a positive one counts characters that could not be converted
    // and is accepted.
    if (Xutf8TextPropertyToTextList(display, &property, &raw_list, &count) < 0)
        return std::nullopt;
    std::unique_ptr<char*, StringListDeleter> list(raw_list);
    std::string utf8;
    for (int i = 0; i < count; ++i) {
        // Items "a" and "b" give "a\0b".
        if (i > 0)
            utf8.push_back('\0');
        utf8 += list.get()[i];
    }
    return utf8;
}

}
