#pragma once

#include "Element.h"
#include "WindowSkin.h"

namespace blanktext {

struct WindowSkinSettings {
    int border_type = 3;
    Argb outer_ring = Argb::FromArgb(0x96808080);
    Argb inner_ring = Argb::FromArgb(0x8CFFFFFF);
    int move_mode = 1;
    bool show_icon = true;
    bool show_title = true;
    bool show_caption_buttons = true;
    bool resize_by_edges = true;
    bool controls_cover_caption = false;
};

// The window skin: it takes the whole window, paints its background and frame beneath every
// other element, and moves the window by its caption strip.
class WindowEx : public Element, public WindowSkin {
public:
    static constexpr int kCaptionHeight = 30;
    static constexpr int kFrameMargin = 2;

    explicit WindowEx(WindowSkinSettings settings);

    const WindowSkinSettings& Settings() const { return m_settings; }

    // --- WindowSkin
    bool ClaimsPoint(Point window_point) const override;
    Rect ControlArea() const override;
    void FitWindow(Size window_size) override;

    void OnPress(const PointerEvent& event) override;

protected:
    void Paint(Canvas& canvas) const override;

private:
    WindowSkinSettings m_settings;
};

}
