#include "WindowEx.h"

#include "ElementWindow.h"

namespace blanktext {

namespace {

const Argb kBackground = Argb::FromRgb(0xEEEEEE);

}

WindowEx::WindowEx(WindowSkinSettings settings) : Element({0, 0, 0, 0}), m_settings(settings) {}

void WindowEx::FitWindow(Size window_size) { SetPlace({0, 0, window_size.width, window_size.height}); }

bool WindowEx::ClaimsPoint(Point p) const
{
    const Rect& place = Place();
    return p.x < kFrameMargin || p.y < kFrameMargin || p.x >= place.width - kFrameMargin ||
           p.y >= place.height - kFrameMargin;
}

Rect WindowEx::ControlArea() const
{
    return Rect{0, 0, Place().width, Place().height}.Inset(kFrameMargin, kFrameMargin, kFrameMargin, kFrameMargin);
}

void WindowEx::OnPress(const PointerEvent& event)
{
    if (event.position.y < kCaptionHeight && m_settings.move_mode >= 1 && Window())
        Window()->Native().BeginInteractiveMove(event.position);
}

void WindowEx::Paint(Canvas& canvas) const
{
    const Rect whole{0, 0, Place().width, Place().height};
    canvas.FillRect(whole, kBackground);
    canvas.StrokeRect(whole, m_settings.outer_ring);
    canvas.StrokeRect(whole.Inset(1, 1, 1, 1), m_settings.inner_ring);
}

}
