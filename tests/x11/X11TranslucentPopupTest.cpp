#include "X11TestSupport.h"

namespace blanktext::testing {
namespace {

using namespace std::chrono_literals;

constexpr Rect kBeneath{200, 200, 100, 100};
constexpr Rect kPopup{220, 220, 40, 40};
// Blue at half opacity.
constexpr Argb kFill{128, 0, 0, 255};

// A translucent popup over a red window that another client shows beneath it.
class X11TranslucentPopupTest : public X11HostTest {
protected:
    void SetUp() override
    {
        X11HostTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        XSetWindowAttributes attributes{};
        attributes.background_pixel = 0xFF0000;
        attributes.override_redirect = True;
        m_beneath = XCreateWindow(m_display, DefaultRootWindow(m_display), kBeneath.x, kBeneath.y, kBeneath.width,
                                  kBeneath.height, 0, CopyFromParent, InputOutput, CopyFromParent,
                                  CWBackPixel | CWOverrideRedirect, &attributes);
        XMapWindow(m_display, m_beneath);
        XSync(m_display, False);
        ASSERT_TRUE(PumpUntil(*m_host, [&] { return ScreenPixel(kBeneath.x + 1, kBeneath.y + 1) == 0xFFFF0000; }));
    }

    void TearDown() override
    {
        if (m_beneath != None)
            XDestroyWindow(m_display, m_beneath);
        X11HostTest::TearDown();
    }

    // Shows a translucent popup filled with kFill and waits until its pixel at (5, 5)
    // is no longer the red beneath.
    std::unique_ptr<HostWindow> ShowPopup(const Rect& place)
    {
        WindowSpec spec;
        spec.place = place;
        spec.popup = true;
        spec.translucent = true;
        auto popup = m_host->CreateHostWindow(spec, m_client);
        Bitmap frame(place.width, place.height);
        frame.Fill(kFill);
        popup->Show();
        popup->Present(frame);
        EXPECT_TRUE(PumpUntil(*m_host, [&] {
            const std::optional<Window> id = FindShown(place);
            return id && (WindowPixel(*id, 5, 5) & 0xFFFFFF) != 0xFF0000;
        }));
        return popup;
    }

    // A pixel of a window's contents as 0xAARRGGBB, its alpha byte included.
    std::uint32_t WindowPixel(Window window, int x, int y)
    {
        XImage* image = XGetImage(m_display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0));
        XDestroyImage(image);
        return pixel;
    }
    std::uint32_t ScreenPixel(int x, int y) { return 0xFF000000 | WindowPixel(DefaultRootWindow(m_display), x, y); }

    RecordingClient m_client;
    Window m_beneath = None;
};

// Without a compositing manager the popup puts its frame over a copy of the screen beneath.
TEST_F(X11TranslucentPopupTest, WithoutCompositorTheFrameLiesOverTheScreenBeneath)
{
    auto popup = ShowPopup(kPopup);
    const std::uint32_t blended = ScreenPixel(kPopup.x + 10, kPopup.y + 10);
    EXPECT_NEAR(static_cast<int>((blended >> 16) & 0xFF), 127, 1) << std::hex << blended;
    EXPECT_EQ((blended >> 8) & 0xFF, 0u) << std::hex << blended;
    EXPECT_NEAR(static_cast<int>(blended & 0xFF), 128, 1) << std::hex << blended;
    // Past the red window the screen's own black lies beneath.
    popup.reset();
    const Rect straddling{kBeneath.Right() - 10, kBeneath.Bottom() - 10, 20, 20};
    auto second = ShowPopup(straddling);
    EXPECT_EQ(ScreenPixel(straddling.x + 5, straddling.y + 5), blended);
    EXPECT_EQ(ScreenPixel(straddling.x + 15, straddling.y + 15), 0xFF000080u);
}

// Where a compositing manager runs, the popup's pixels carry their alpha for it to blend.
TEST_F(X11TranslucentPopupTest, WithCompositorThePopupHasAlpha)
{
    Window manager = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(m_display, XInternAtom(m_display, "_NET_WM_CM_S0", False), manager, CurrentTime);
    XSync(m_display, False);
    auto popup = ShowPopup(kPopup);
    const std::optional<Window> id = FindShown(kPopup);
    ASSERT_TRUE(id.has_value());
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_display, *id, &attributes);
    EXPECT_EQ(attributes.depth, 32);
    // Premultiplied, as compositing managers take it.
    EXPECT_EQ(WindowPixel(*id, 10, 10), 0x80000080u);
    XDestroyWindow(m_display, manager);
    XSync(m_display, False);
}

}
}
