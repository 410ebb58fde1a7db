// The least a program needs to open a window and draw one Chinese label with Xlib, Cairo
// and Pango. The start-up benchmark sets the program's start-up time and idle memory
// beside this one's.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <pango/pangocairo.h>

namespace {

constexpr int kWidth = 384;
constexpr int kHeight = 240;

void Draw(cairo_t* cairo, PangoLayout* layout, cairo_surface_t* surface)
{
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    cairo_set_source_rgb(cairo, 0, 0, 0);
    cairo_move_to(cairo, 16, 16);
    pango_cairo_show_layout(cairo, layout);
    cairo_surface_flush(surface);
}

}

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen),
                                              (DisplayWidth(display, screen) - kWidth) / 2,
                                              (DisplayHeight(display, screen) - kHeight) / 2, kWidth, kHeight, 0,
                                              BlackPixel(display, screen), WhitePixel(display, screen));
    XSelectInput(display, window, ExposureMask | KeyPressMask);
    Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &delete_window, 1);
    XMapWindow(display, window);

    cairo_surface_t* surface = cairo_xlib_surface_create(display, window, DefaultVisual(display, screen), kWidth, kHeight);
    cairo_t* cairo = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cairo);
    // A serif face for Chinese, as the program's stand-in for its Chinese font is, so that
    // both map the same font file.
    pango_context_set_language(pango_layout_get_context(layout), pango_language_from_string("zh-cn"));
    PangoFontDescription* font = pango_font_description_from_string("serif 12px");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "生成字符", -1);

    for (bool running = true; running;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0)
            Draw(cairo, layout, surface);
        else if (event.type == KeyPress && XLookupKeysym(&event.xkey, 0) == XK_Escape)
            running = false;
        else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == delete_window)
            running = false;
    }

    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
