#pragma once

#include "Element.h"
#include "SkinFont.h"

#include <string>

namespace blanktext {

struct LabelSettings {
    std::string caption; // UTF-8
    SkinFont font = SkinFont::Standard1();
    Argb text_colour = {255, 0, 0, 0};
    int alignment = 4;   // c div 3: left, centre, right; c mod 3: top, middle, bottom
    bool word_wrap = true;
    Argb background = {0, 0, 0, 0};
};

// A caption on a (by default transparent) background. It does not react to the pointer.
class LabelEx : public Element {
public:
    LabelEx(const Rect& place, LabelSettings settings);

    const LabelSettings& Settings() const { return m_settings; }
    // The layout of an alignment code; codes outside 0 to 8 give left and top.
    static TextLayout LayoutFor(int alignment, bool word_wrap);

protected:
    void Paint(Canvas& canvas) const override;

private:
    LabelSettings m_settings;
};

}
