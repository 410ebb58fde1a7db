#pragma once

#include "canvas/Bitmap.h"
#include "canvas/Font.h"
#include "canvas/Geometry.h"
#include "host/HostEvents.h"

#include <string>
#include <string_view>
#include <vector>

namespace blanktext {

// The look of the message box: an icon mark, the text line by line and one "确定" button,
// laid out once for the text and painted through the canvas.
class MessageBoxView {
public:
    MessageBoxView(std::string_view text, MessageIcon icon);

    Size GetSize() const { return m_size; }
    const Rect& Button() const { return m_button; }
    void Paint(Bitmap& target, bool button_pressed) const;

private:
    FontSpec m_font;
    MessageIcon m_icon;
    std::vector<std::string> m_lines;
    int m_line_height = 0;
    Rect m_icon_place;
    Point m_text_origin;
    Rect m_button;
    Size m_size;
};

}
