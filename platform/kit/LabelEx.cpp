/*
 * Paints a label's caption over its background, turning a 0 to 8 alignment code into horizontal
 * and vertical placement.
 */
#include "LabelEx.h"

#include "SkinText.h"

namespace blanktext {

LabelEx::LabelEx(const Rect& place, LabelSettings settings) : Element(place), m_settings(std::move(settings)) {}

TextLayout LabelEx::LayoutFor(int alignment, bool word_wrap)
{
    if (alignment < 0 || alignment > 8)
        alignment = 0;
    // Code 5 gives horizontal 1 (centre) and vertical 2 (bottom); the default 4 centres both ways.
    return {HorizontalAlign(alignment / 3), VerticalAlign(alignment % 3), word_wrap};
}

void LabelEx::Paint(Canvas& canvas) const
{
    const Rect whole{0, 0, Place().width, Place().height};
    canvas.Clear(m_settings.background);
    DrawSkinText(canvas, m_settings.caption, whole, m_settings.font, m_settings.text_colour,
                 LayoutFor(m_settings.alignment, m_settings.word_wrap));
}

}
