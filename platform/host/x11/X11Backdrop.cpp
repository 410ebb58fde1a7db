/*
 * Gives a translucent window a screen behind it. Take snapshots the root-window pixels under the
 * window and turns each into opaque 8-bit channels using the default visual's masks. Composite
 * copies that snapshot and draws a frame over it. Take must run first.
 */
#include "X11Backdrop.h"

#include "canvas/Canvas.h"

#include <bit>

namespace blanktext {

namespace {

// One colour channel of a true-colour pixel, by the channel's mask, as eight bits.
std::uint8_t Channel(unsigned long pixel, unsigned long mask)
{
    // A zero mask would make the division below by zero.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const unsigned long maximum = mask >> shift;
    // The channel is scaled to 0..255 with rounding. For example, mask 0xF800 gives shift 11 and
    // maximum 31, and a raw value of 16 gives (4080+15)/31 = 132.
    return static_cast<std::uint8_t>((((pixel & mask) >> shift) * 255 + maximum / 2) / maximum);
}

}

void X11Backdrop::Take(Display* display, const Rect& place)
{
    m_screen = Bitmap(place.width, place.height);
    // Parts of place that lie off the screen keep this opaque black.
    m_screen.Fill({255, 0, 0, 0});
    const int screen = DefaultScreen(display);
    // The server copies only what lies on the root window.
    const Rect on_screen = place.Intersected({0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)});
    if (on_screen.IsEmpty())
        return;
    XImage* image = XGetImage(display, DefaultRootWindow(display), on_screen.x, on_screen.y,
                              static_cast<unsigned>(on_screen.width), static_cast<unsigned>(on_screen.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return;
    const Visual* visual = DefaultVisual(display, screen);
    for (int y = 0; y < on_screen.height; ++y) {
        for (int x = 0; x < on_screen.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Converts root coordinates to the bitmap's. For example, place.x = -20 and
            // on_screen.x = 0 put root column 0 at bitmap column 20.
            m_screen.Set(on_screen.x - place.x + x, on_screen.y - place.y + y,
                         {255, Channel(pixel, visual->red_mask), Channel(pixel, visual->green_mask),
                          Channel(pixel, visual->blue_mask)});
        }
    }
    XDestroyImage(image);
}

const Bitmap& X11Backdrop::Composite(const Bitmap& frame)
{
    // Starts from the clean snapshot each time, so earlier frames never show through.
    m_composed = m_screen;
    auto canvas = OpenCanvas(m_composed);
    const Rect whole{0, 0, frame.Width(), frame.Height()};
    // The frame is drawn at the origin at its own size.
    canvas->DrawBitmap(frame, whole, whole, Filter::Nearest);
    return m_composed;
}

}
