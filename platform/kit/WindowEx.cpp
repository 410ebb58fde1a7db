/*
 * Skins a whole window: it sizes itself to the window, sorts each pointer position into a sizing,
 * caption-button, caption or surface zone, and uses that zone for the cursor, for starting a
 * system move and for running the caption buttons. Pointer events feed the buttons, and each
 * change of their look goes through ButtonsChanged, which redraws and keeps one fade timer running
 * while they fade. Painting builds the background lazily from the settings and the size, then
 * draws two frame rings and the buttons. The background cache is dropped whenever the place
 * changes, and the fade timer is stopped on destruction.
 */
#include "WindowEx.h"

#include "ElementWindow.h"

#include <array>

namespace blanktext {

namespace {

constexpr int kMoveFromCaption = 1;
constexpr int kMoveFromSurface = 3;
constexpr int kMoveFromAnywhere = 4;

}

// m_buttons is built from m_settings after the move, which works only because m_settings is
// declared before m_buttons.
WindowEx::WindowEx(WindowSkinSettings settings)
    : Element({0, 0, 0, 0}), m_settings(std::move(settings)),
      m_buttons(m_settings.caption_buttons, m_settings.caption_fade_interval)
{
}

// The timer callback captures this, so it must not fire after destruction.
WindowEx::~WindowEx() { StopFadeTimer(); }

void WindowEx::FitWindow(Size window_size) { SetPlace({0, 0, window_size.width, window_size.height}); }

void WindowEx::OnPlaceChanged()
{
    // The cached background depends on the size, so it is rebuilt at the next paint.
    m_background.reset();
    m_buttons.Layout({Place().width, Place().height});
}

void WindowEx::OnEnabledChanged()
{
    m_buttons.SetEnabled(IsEnabled());
}

bool WindowEx::ClaimsPoint(Point p) const
{
    // With a frame margin of 2 and a width of 100, x = 0, 1, 98 and 99 are claimed.
    const Rect& place = Place();
    return p.x < kFrameMargin || p.y < kFrameMargin || p.x >= place.width - kFrameMargin ||
           p.y >= place.height - kFrameMargin;
}

Rect WindowEx::ControlArea() const
{
    // For a 400 × 300 window with the caption kept free, this gives {2, 30, 396, 268}.
    const int top = m_settings.controls_cover_caption ? kFrameMargin : kCaptionHeight;
    return {kFrameMargin, top, Place().width - 2 * kFrameMargin, Place().height - kFrameMargin - top};
}

// --- Zones and pointers

SkinZone WindowEx::ZoneAt(Point p) const
{
    // Sizing bands are tested first, so a button lying within 3 pixels of an edge loses those
    // pixels to sizing. The top and bottom bands take the corners before the left and right bands
    // are checked.
    if (m_settings.resize_by_edges) {
        const bool left = p.x < kSizingBand;
        const bool right = p.x >= Place().width - kSizingBand;
        const bool top = p.y < kSizingBand;
        const bool bottom = p.y >= Place().height - kSizingBand;
        if (top)
            return left ? SkinZone::SizeTopLeft : right ? SkinZone::SizeTopRight : SkinZone::SizeTop;
        if (bottom)
            return left ? SkinZone::SizeBottomLeft : right ? SkinZone::SizeBottomRight : SkinZone::SizeBottom;
        if (left)
            return SkinZone::SizeLeft;
        if (right)
            return SkinZone::SizeRight;
    }
    if (m_settings.show_caption_buttons && m_buttons.ButtonAt(p))
        return SkinZone::CaptionButton;
    if (p.y < kCaptionHeight)
        return SkinZone::Caption;
    return SkinZone::Surface;
}

CursorShape WindowEx::PointerFor(SkinZone zone)
{
    // This relies on the enum order: the first eight zones are the sizing zones, clockwise from
    // the top-left, so the two diagonals repeat. Any later zone gets the arrow.
    static constexpr std::array<CursorShape, 8> kSizing{
        CursorShape::SizeNWSE, CursorShape::SizeNS, CursorShape::SizeNESW, CursorShape::SizeWE,
        CursorShape::SizeNWSE, CursorShape::SizeNS, CursorShape::SizeNESW, CursorShape::SizeWE,
    };
    const auto index = static_cast<std::size_t>(zone);
    return index < kSizing.size() ? kSizing[index] : CursorShape::Arrow;
}

CursorShape WindowEx::Cursor(Point point) const { return PointerFor(ZoneAt(point)); }

// --- Pointer input

bool WindowEx::MovesFrom(SkinZone zone) const
{
    if (zone == SkinZone::CaptionButton)
        return false;
    if (zone == SkinZone::Caption)
        return m_settings.move_mode >= kMoveFromCaption;
    if (zone == SkinZone::Surface)
        return m_settings.move_mode >= kMoveFromSurface;
    // Only sizing zones reach this point, so they move the window only at mode 4.
    return m_settings.move_mode >= kMoveFromAnywhere;
}

void WindowEx::OnPointerMove(const PointerEvent& event)
{
    if (m_settings.show_caption_buttons && m_buttons.Hover(event.position))
        ButtonsChanged();
}

void WindowEx::OnPointerLeave()
{
    if (m_settings.show_caption_buttons && m_buttons.Leave())
        ButtonsChanged();
}

void WindowEx::OnPress(const PointerEvent& event)
{
    ElementWindow* window = Window();
    if (!window)
        return;
    const SkinZone zone = ZoneAt(event.position);
    if (zone == SkinZone::CaptionButton) {
        m_buttons.Press(event.position);
        // The capture routes the release here even if it ends outside the button.
        window->CaptureFor(*this);
        ButtonsChanged();
        return;
    }
    // A maximized window is never dragged.
    if (MovesFrom(zone) && !window->Native().IsMaximized())
        window->Native().BeginInteractiveMove(event.position);
}

void WindowEx::OnRelease(const PointerEvent& event, Element*)
{
    // Only a press that began on a button leads to an action.
    if (!m_settings.show_caption_buttons || !m_buttons.IsPressed())
        return;
    const std::optional<int> action = m_buttons.Release(event.position);
    ButtonsChanged();
    if (action)
        Act(*action);
}

void WindowEx::Act(int action)
{
    HostWindow& native = Window()->Native();
    switch (static_cast<CaptionAction>(action)) {
    case CaptionAction::Minimize:
        native.Apply(WindowCommand::Minimize);
        return;
    case CaptionAction::MaximizeOrRestore:
        // The button's symbol changes when the window system reports the new state
        // (ShowMaximized), which it may refuse.
        native.Apply(native.IsMaximized() ? WindowCommand::Restore : WindowCommand::Maximize);
        return;
    case CaptionAction::Close:
        // The close road may destroy the window and this skin with it: nothing follows.
        Window()->HandleCloseRequest();
        return;
    }
}

void WindowEx::ShowMaximized(bool maximized)
{
    const std::optional<int> button = m_buttons.Find(CaptionAction::MaximizeOrRestore);
    // This skips the redraw when the button already shows the requested state.
    if (!button || m_buttons.IsSelected(*button) == maximized)
        return;
    m_buttons.SetSelected(*button, maximized);
    ButtonsChanged();
}

// --- Fade

void WindowEx::ButtonsChanged()
{
    Invalidate();
    // At most one timer runs. Its callback steps the fade and stops itself once the fading ends.
    if (!m_buttons.IsFading() || m_fade_timer || !Window())
        return;
    m_fade_timer = Window()->StartTimer(m_buttons.FadeInterval(), [this] {
        m_buttons.StepFade();
        Invalidate();
        if (!m_buttons.IsFading())
            StopFadeTimer();
    });
}

void WindowEx::StopFadeTimer()
{
    if (m_fade_timer && Window())
        Window()->GetHost().StopTimer(*m_fade_timer);
    // The id is cleared even without a window, so a later ButtonsChanged can start a new timer.
    m_fade_timer.reset();
}

// --- Drawing

void WindowEx::Paint(Canvas& canvas) const
{
    const Size size{Place().width, Place().height};
    if (!m_background)
        m_background = MakeWindowBackground(
            m_settings.background_picture ? *m_settings.background_picture : Bitmap(), m_settings.background_mode, size);
    m_background->Paint(canvas, size);
    const Rect whole{0, 0, size.width, size.height};
    canvas.StrokeRect(whole, m_settings.outer_ring);
    // The inner ring is drawn one pixel inside the outer ring.
    canvas.StrokeRect(whole.Inset(1, 1, 1, 1), m_settings.inner_ring);
    if (m_settings.show_caption_buttons)
        m_buttons.Paint(canvas);
}

}
