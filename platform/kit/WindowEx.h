#pragma once

#include "BuiltinCaptionButtons.h"
#include "CaptionButtons.h"
#include "Element.h"
#include "WindowBackground.h"
#include "WindowSkin.h"
#include "host/Host.h"

#include <memory>
#include <optional>
#include <vector>

namespace blanktext {

// The settings of a window skin. The defaults are what a skin without stored settings takes.
struct WindowSkinSettings {
    int border_type = 3;
    Argb outer_ring = Argb::FromArgb(0x96808080);
    Argb inner_ring = Argb::FromArgb(0x8CFFFFFF);
    std::shared_ptr<const Bitmap> background_picture = DefaultWindowBackground();
    int background_mode = 0;
    std::vector<CaptionButtonSet> caption_buttons = BuiltinCaptionButtons();
    int caption_fade_interval = 18; // milliseconds
    int move_mode = 1;              // 0 never, 1 caption strip, 2 also the frame band, 3 also the surface, 4 anywhere
    bool show_icon = true;
    bool show_title = true;
    bool show_caption_buttons = true;
    bool resize_by_edges = true;
    bool controls_cover_caption = false;
};

// Where a point of the window lies for the skin: the sizing zones clockwise from the
// top-left corner, the caption buttons, the caption strip, the rest of the surface.
enum class SkinZone {
    SizeTopLeft,
    SizeTop,
    SizeTopRight,
    SizeRight,
    SizeBottomRight,
    SizeBottom,
    SizeBottomLeft,
    SizeLeft,
    CaptionButton,
    Caption,
    Surface,
};

// The window skin: it takes the whole window, paints its background and frame beneath every
// other element, claims the frame margin for pointer input, moves the window by its caption
// strip and runs the caption buttons.
class WindowEx : public Element, public WindowSkin {
public:
    static constexpr int kCaptionHeight = 30;
    static constexpr int kFrameMargin = 2;
    static constexpr int kSizingBand = 3;

    explicit WindowEx(WindowSkinSettings settings);
    ~WindowEx() override;

    const WindowSkinSettings& Settings() const { return m_settings; }
    SkinZone ZoneAt(Point window_point) const;
    static CursorShape PointerFor(SkinZone zone);
    // The caption buttons, where the settings show them.
    const CaptionButtons* Buttons() const { return m_settings.show_caption_buttons ? &m_buttons : nullptr; }

    WindowSkin* AsWindowSkin() override { return this; }

    // --- WindowSkin
    bool ClaimsPoint(Point window_point) const override;
    Rect ControlArea() const override;
    void FitWindow(Size window_size) override;
    void PaintWindow(Canvas& frame) const override { Paint(frame); }
    void ShowMaximized(bool maximized) override;

    void OnPointerMove(const PointerEvent& event) override;
    void OnPointerLeave() override;
    void OnPress(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event, Element* pressed) override;
    CursorShape Cursor(Point point) const override;

protected:
    void Paint(Canvas& canvas) const override;
    void OnPlaceChanged() override;
    void OnEnabledChanged() override;

private:
    bool MovesFrom(SkinZone zone) const;
    // A caption button's look changed: redraw, and keep the fade going while it lasts.
    void ButtonsChanged();
    void StopFadeTimer();
    void Act(int action);

    WindowSkinSettings m_settings;
    // Painting is const; the background and the buttons' scaled images are caches of the
    // settings and the size.
    mutable std::optional<WindowBackground> m_background;
    mutable CaptionButtons m_buttons;
    std::optional<TimerId> m_fade_timer;
};

}
