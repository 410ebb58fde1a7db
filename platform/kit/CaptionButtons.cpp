/*
 * Lays out and drives a window's row of caption buttons: the constructor turns each set into a
 * button with its own scaled skin, and Layout places the buttons from the window size. The pointer
 * calls Hover, Leave, Press and Release set the pressed and hovered indices, and each of them ends
 * in Refresh. Refresh turns those indices, the enabled flag and the selected flags into a slot per
 * button and starts a cross-fade from the old slot. The owner calls StepFade every FadeInterval
 * while IsFading holds, and Paint draws both looks.
 */
#include "CaptionButtons.h"

#include <algorithm>

namespace blanktext {

namespace {

constexpr int kDisabledSlot = 4;
constexpr int kSelectedSlotOffset = 4;
// Intervals this short would keep the window busy; they are raised to this one.
constexpr int kShortestFadeInterval = 15;

int EffectiveFadeInterval(int stored)
{
    // Zero or negative means no fade; 1 or 2 become 15 ms, and any longer interval is kept, so 40
    // stays 40.
    if (stored <= 0)
        return 0;
    return stored <= 2 ? kShortestFadeInterval : stored;
}

Size FirstImageSize(const SkinImageSet& images)
{
    // A button's size is that of its slot 1 image; without one it counts as zero by zero.
    const SkinImage* first = images.Slot(1);
    if (!first)
        return {};
    const Rect source = first->SourceRect();
    return {source.width, source.height};
}

}

CaptionButtons::CaptionButtons(const std::vector<CaptionButtonSet>& sets, int fade_interval_ms)
    : m_fade_interval(EffectiveFadeInterval(fade_interval_ms))
{
    for (const CaptionButtonSet& set : sets) {
        Button button(ScaledSkin(std::make_shared<const SkinImageSet>(set.images)));
        button.action = set.action;
        m_buttons.push_back(std::move(button));
        m_right_offset = set.right_offset;
        m_top_offset = set.top_offset;
    }
}

void CaptionButtons::Layout(Size window_size)
{
    if (m_buttons.empty()) {
        m_row = {};
        return;
    }
    int row_width = 0;
    // Example: a window 800 wide, three 30 × 30 buttons and a right offset of 5 give a row at x
    // 705, 90 wide, with the buttons at 705, 735 and 765.
    for (const Button& button : m_buttons)
        row_width += FirstImageSize(button.skin.Set()).width;
    // The row's height is the first button's.
    const int row_height = FirstImageSize(m_buttons.front().skin.Set()).height;
    m_row = {window_size.width - row_width - m_right_offset, m_top_offset, row_width, row_height};
    int left = m_row.x;
    for (Button& button : m_buttons) {
        const int width = FirstImageSize(button.skin.Set()).width;
        button.place = {left, m_row.y, width, row_height};
        left += width;
    }
}

std::optional<int> CaptionButtons::ButtonAt(Point p) const
{
    if (!m_enabled || !m_row.ContainsStrictly(p))
        return std::nullopt;
    // Scanning from the right, the first button whose left edge lies strictly left of the point
    // takes it; at x 735 in the example above that is button 0.
    for (int index = Count() - 1; index >= 0; --index)
        if (p.x > m_buttons[index].place.x)
            return index;
    return std::nullopt;
}

bool CaptionButtons::Hover(Point p)
{
    // While a press lasts, the hover stays on the pressed button and does not follow the pointer.
    if (m_pressed)
        return false;
    m_hovered = ButtonAt(p);
    return Refresh();
}

bool CaptionButtons::Leave()
{
    if (m_pressed)
        return false;
    m_hovered.reset();
    return Refresh();
}

bool CaptionButtons::Press(Point p)
{
    m_pressed = ButtonAt(p);
    if (!m_pressed)
        return false;
    // The pressed button also counts as hovered, for the release's comparison and for the look
    // while held.
    m_hovered = m_pressed;
    Refresh();
    return true;
}

std::optional<int> CaptionButtons::Release(Point p)
{
    // The press ends even when the release is outside every button.
    const std::optional<int> pressed = m_pressed;
    m_pressed.reset();
    m_hovered = ButtonAt(p);
    Refresh();
    // Both must be set and equal: a release without a press, or over another button, gives
    // nothing.
    if (pressed && pressed == m_hovered)
        return m_buttons[*pressed].action;
    return std::nullopt;
}

void CaptionButtons::SetSelected(int index, bool selected)
{
    m_buttons[index].selected = selected;
    Refresh();
}

void CaptionButtons::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    // Disabling drops any press and hover, so a later Release gives no action.
    if (!enabled) {
        m_pressed.reset();
        m_hovered.reset();
    }
    Refresh();
}

std::optional<int> CaptionButtons::Find(CaptionAction action) const
{
    for (int index = 0; index < Count(); ++index)
        if (m_buttons[index].action == static_cast<int>(action))
            return index;
    return std::nullopt;
}

int CaptionButtons::SlotOf(int index) const
{
    const Button& button = m_buttons[index];
    int slot = kDisabledSlot;
    if (m_enabled) {
        slot = 1;
        // Pressed wins over hover.
        if (m_pressed == index)
            slot = 3;
        else if (m_hovered == index)
            slot = 2;
    }
    // Selected looks lie four slots higher: hovered and selected is slot 6.
    return button.selected ? slot + kSelectedSlotOffset : slot;
}

bool CaptionButtons::Refresh()
{
    bool changed = false;
    for (int index = 0; index < Count(); ++index) {
        Button& button = m_buttons[index];
        const int slot = SlotOf(index);
        if (slot == button.shown_slot)
            continue;
        changed = true;
        button.previous_slot = button.shown_slot;
        button.shown_slot = slot;
        // With a fade, the new look starts invisible over the old one; with none, it shows at
        // once.
        button.fade_opacity = m_fade_interval > 0 ? 0 : 255;
    }
    return changed;
}

bool CaptionButtons::IsFading() const
{
    return std::any_of(m_buttons.begin(), m_buttons.end(), [](const Button& b) { return b.fade_opacity < 255; });
}

void CaptionButtons::StepFade()
{
    for (Button& button : m_buttons)
        button.fade_opacity = std::min(255, button.fade_opacity + kFadeStep);
}

void CaptionButtons::DrawSlot(Canvas& canvas, Button& button, int slot, std::uint8_t opacity)
{
    const Bitmap* image = button.skin.Scaled(slot, {button.place.width, button.place.height});
    // A missing image or zero opacity draws nothing.
    if (image && opacity > 0)
        canvas.DrawBitmap(*image, {0, 0, image->Width(), image->Height()}, button.place, Filter::Nearest, opacity);
}

void CaptionButtons::Paint(Canvas& canvas)
{
    for (Button& button : m_buttons) {
        // The old look is drawn first, at the remaining opacity, and the new look goes over it.
        if (button.fade_opacity < 255)
            DrawSlot(canvas, button, button.previous_slot, static_cast<std::uint8_t>(255 - button.fade_opacity));
        DrawSlot(canvas, button, button.shown_slot, static_cast<std::uint8_t>(button.fade_opacity));
    }
}

}
