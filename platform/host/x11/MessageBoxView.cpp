/*
 * Lays out and paints a simple message box of text lines, an optional error or information icon
 * and one button in a grey band at the bottom. The constructor splits the text and measures it
 * with the chosen font, then fixes the whole layout: overall size, icon square, text origin and
 * button rectangle. Paint only draws that stored layout into a bitmap, and the caller supplies
 * whether the button is shown pressed.
 */
#include "MessageBoxView.h"

#include "canvas/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace blanktext {

namespace {

constexpr int kMargin = 24;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
constexpr int kMinimumWidth = 200;
constexpr int kBandHeight = 44;
constexpr Size kButtonSize{80, 24};
constexpr int kFontSize = 12;
constexpr std::string_view kButtonCaption = "确定";

constexpr Argb kTextBackground = Argb::FromRgb(0xFFFFFF);
constexpr Argb kBandBackground = Argb::FromRgb(0xF0F0F0);
constexpr Argb kTextColour = Argb::FromRgb(0x000000);
constexpr Argb kErrorRed = Argb::FromRgb(0xD7262B);
constexpr Argb kInformationBlue = Argb::FromRgb(0x1E6FD0);
constexpr Argb kMarkWhite = Argb::FromRgb(0xFFFFFF);
constexpr Argb kButtonFace = Argb::FromRgb(0xE1E1E1);
constexpr Argb kButtonFacePressed = Argb::FromRgb(0xCCE4F7);
// The button is the default one and has the keys, so it wears the accent border.
constexpr Argb kButtonBorder = Argb::FromRgb(0x0078D7);
constexpr Argb kButtonBorderPressed = Argb::FromRgb(0x005499);

// The text's lines; CR LF, LF or CR end a line, and a break at the very end opens no line.
std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        // A CR LF pair counts as one break, so "a\r\nb\n" yields just "a" and "b".
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    // Empty text still gives one empty line, so the text is one line high.
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

// A straight stroke of the given width between two points, as a four-cornered polygon.
void FillStroke(Canvas& canvas, PointF from, PointF to, double width, Argb colour)
{
    double dx = to.x - from.x;
    double dy = to.y - from.y;
    double length = std::hypot(dx, dy);
    // This is the unit normal scaled to half the width; the corners sit that far on either side of
    // both ends.
    double nx = -dy / length * width / 2;
    double ny = dx / length * width / 2;
    const std::array<PointF, 4> corners{{{from.x + nx, from.y + ny},
                                         {to.x + nx, to.y + ny},
                                         {to.x - nx, to.y - ny},
                                         {from.x - nx, from.y - ny}}};
    canvas.FillPolygon(corners, colour);
}

void PaintIcon(Canvas& canvas, const Rect& place, MessageIcon icon)
{
    // Only the width is read, so the place is treated as a square.
    double size = place.width;
    double centre_x = place.x + size / 2;
    double centre_y = place.y + size / 2;
    if (icon == MessageIcon::Error) {
        canvas.FillRoundedRect(place, size / 2, kErrorRed);
        // For a 32-pixel icon the arms reach 6.4 pixels from the centre and the strokes are 2.88
        // wide, crossing as an X on the red disc.
        double arm = size * 0.2;
        FillStroke(canvas, {centre_x - arm, centre_y - arm}, {centre_x + arm, centre_y + arm}, size * 0.09, kMarkWhite);
        FillStroke(canvas, {centre_x + arm, centre_y - arm}, {centre_x - arm, centre_y + arm}, size * 0.09, kMarkWhite);
    } else if (icon == MessageIcon::Information) {
        canvas.FillRoundedRect(place, size / 2, kInformationBlue);
        // For a 32-pixel icon the dot is 4 pixels at y+6 and the stem is 3 wide at y+13 and 12
        // high; NoIcon paints nothing.
        int dot = static_cast<int>(size * 0.14);
        canvas.FillRoundedRect({static_cast<int>(centre_x) - dot / 2, place.y + static_cast<int>(size * 0.2), dot, dot},
                               dot / 2.0, kMarkWhite);
        int stem = static_cast<int>(size * 0.12);
        canvas.FillRect({static_cast<int>(centre_x) - stem / 2, place.y + static_cast<int>(size * 0.42), stem,
                         static_cast<int>(size * 0.38)},
                        kMarkWhite);
    }
}

}

MessageBoxView::MessageBoxView(std::string_view text, MessageIcon icon)
    : m_icon(icon), m_lines(SplitLines(text))
{
    // When the named face cannot be resolved, the face name stays empty.
    m_font.face = ResolveFace("宋体").value_or(std::string());
    m_font.pixel_size = kFontSize;
    m_line_height = MetricsFor(m_font).LineHeight();

    int text_width = 0;
    for (const std::string& line : m_lines)
        text_width = std::max(text_width, TextExtent(line, m_font, 0, false).width);
    int text_height = m_line_height * static_cast<int>(m_lines.size());

    bool has_icon = icon != MessageIcon::NoIcon;
    // With an icon the text starts at 24 + 32 + 12 = 68.
    int text_left = has_icon ? kMargin + kIconSize + kIconGap : kMargin;
    // Content is at least as tall as the icon.
    int content_height = has_icon ? std::max(kIconSize, text_height) : text_height;
    m_icon_place = has_icon ? Rect{kMargin, kMargin, kIconSize, kIconSize} : Rect{};
    // A text lower than the icon stands in the middle beside it.
    m_text_origin = {text_left, kMargin + (content_height - text_height) / 2};

    // The width is the largest of the content, the button with margins and the minimum: text 100
    // wide beside an icon needs 68 + 100 + 24 = 192, so it becomes 200.
    int width = std::max({text_left + text_width + kMargin, kButtonSize.width + 2 * kMargin, kMinimumWidth});
    int band_top = kMargin + content_height + kMargin;
    m_size = {width, band_top + kBandHeight};
    // The button's right edge sits half a margin (12) from the window edge, vertically centred in
    // the band: (44 - 24) / 2 = 10 below its top.
    m_button = {width - kMargin / 2 - kButtonSize.width, band_top + (kBandHeight - kButtonSize.height) / 2,
                kButtonSize.width, kButtonSize.height};
}

void MessageBoxView::Paint(Bitmap& target, bool button_pressed) const
{
    auto canvas = OpenCanvas(target);
    // This is the same band top the constructor derived, recovered from the stored size.
    int band_top = m_size.height - kBandHeight;
    canvas->Clear(kTextBackground);
    canvas->FillRect({0, band_top, m_size.width, kBandHeight}, kBandBackground);
    PaintIcon(*canvas, m_icon_place, m_icon);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        // Lines stack one line height apart from the computed origin.
        Point origin{m_text_origin.x, m_text_origin.y + static_cast<int>(i) * m_line_height};
        canvas->DrawTextLine(m_lines[i], origin, m_font, kTextColour);
    }
    // The pressed state swaps both the face and the border colour.
    canvas->FillRect(m_button, button_pressed ? kButtonFacePressed : kButtonFace);
    canvas->StrokeRect(m_button, button_pressed ? kButtonBorderPressed : kButtonBorder);
    canvas->DrawText(kButtonCaption, m_button, m_font, kTextColour,
                     {HorizontalAlign::Centre, VerticalAlign::Middle, false});
}

}
