/*
 * Pixel, hit-test, move, cursor and background tests for the WindowEx skin on a 384 × 240 window.
 * Most tests use the SkinnedWindow fixture, whose frames show two one-pixel rings around a flat
 * fill. Others build their own WindowEx, or their own host and window, to change the settings
 * first. Each move test presses and releases on the headless host, then reads the point where the
 * native window recorded a move as starting. The background tests call BuildWindowBackground
 * directly with small generated pictures and one of several mode numbers.
 */
#include "SkinnedWindow.h"

#include "kit/WindowBackground.h"

namespace blanktext::testing {
namespace {

// The outer ring lies on the window edge, at distance 0, and the inner ring lies one pixel in, at
// distance 1.
constexpr Argb kOuterRing = Argb::FromRgb(0xADADAD);
constexpr Argb kInnerRing = Argb::FromRgb(0xF7F7F7);

// An opaque element of one colour, standing for any control.
class Slab : public Element {
public:
    // Slab clears its whole canvas, so any pixel that escapes clipping shows up in red.
    Slab(const Rect& place, Argb colour) : Element(place), m_colour(colour) {}
    void OnPress(const PointerEvent&) override { ++presses; }
    int presses = 0;

protected:
    void Paint(Canvas& canvas) const override { canvas.Clear(m_colour); }

private:
    Argb m_colour;
};

using WindowExLook = SkinnedWindow;

TEST_F(WindowExLook, FlatBackgroundInsideTwoSquareRings)
{
    for (auto [point, colour] : {std::pair{Point{0, 0}, kOuterRing}, {Point{1, 1}, kInnerRing},
                                 {Point{2, 2}, kWindowBackground}, {Point{383, 239}, kOuterRing},
                                 {Point{382, 238}, kInnerRing}, {Point{381, 237}, kWindowBackground}}) {
        EXPECT_EQ(PixelAt(point.x, point.y), colour) << point.x << "," << point.y;
    }
    const Bitmap& frame = Frame();
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 384; ++x) {
            // Distance to the nearest edge: (383, 5) gives min(383, 5, 0, 234) = 0, the outer
            // ring, and (1, 100) gives 1, the inner ring.
            const int ring = std::min({x, y, 383 - x, 239 - y});
            const Argb expected = ring == 0 ? kOuterRing : ring == 1 ? kInnerRing : kWindowBackground;
            ASSERT_EQ(frame.At(x, y), expected) << x << "," << y;
        }
    }
}

// A control whose rectangle reaches the edges is clipped to the area inside the frame.
TEST_F(WindowExLook, NoControlPixelLandsOnTheRings)
{
    const Argb red = Argb::FromRgb(0xFF0000);
    // The rectangle overhangs the window by 5 pixels left and top, by 11 right (−5 + 400 − 384)
    // and by 15 bottom. Only clipping to the control area keeps the rings intact.
    Add<Slab>(Rect{-5, -5, 400, 260}, red);
    const Bitmap& frame = Frame();
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 384; ++x) {
            const int ring = std::min({x, y, 383 - x, 239 - y});
            const Argb expected = ring == 0 ? kOuterRing : ring == 1 ? kInnerRing : red;
            ASSERT_EQ(frame.At(x, y), expected) << x << "," << y;
        }
    }
    // 384 − 2·2 = 380 and 240 − 2·2 = 236: two rings are taken off each side.
    EXPECT_EQ(skin->ControlArea(), (Rect{2, 2, 380, 236}));
}

TEST(WindowExSettings, ControlsBelowTheCaptionStripWhenTheyMayNotCoverIt)
{
    WindowSkinSettings settings = DesignSkinSettings();
    settings.controls_cover_caption = false;
    WindowEx skin(settings);
    skin.FitWindow({384, 240});
    // The caption strip covers rows 0–29, so controls start at y = 30. Their height is 240 − 30 −
    // 2 = 208, with only the two rings below.
    EXPECT_EQ(skin.ControlArea(), (Rect{2, 30, 380, 208}));
}

// The frame margin takes its points before the controls do.
TEST_F(WindowExLook, FrameMarginClaimsPointsBeforeTheControls)
{
    Slab& slab = Add<Slab>(Rect{-5, -5, 400, 260}, Argb::FromRgb(0xFF0000));
    // Points on the rings, at distances 0 and 1 from an edge, go to the skin even though the slab
    // covers them. The points at distance 2 go to the slab.
    for (Point p : {Point{0, 100}, Point{1, 100}, Point{100, 1}, Point{383, 100}, Point{382, 100}, Point{100, 238}})
        EXPECT_EQ(window.ElementAt(p), skin) << p.x << "," << p.y;
    for (Point p : {Point{2, 100}, Point{100, 2}, Point{381, 100}, Point{100, 237}})
        EXPECT_EQ(window.ElementAt(p), &slab) << p.x << "," << p.y;
}

class WindowExMove : public SkinnedWindow {
protected:
    // Where a press starts the window system's move, if it does.
    std::optional<Point> MoveFrom(Point press)
    {
        // Frame() shows the window and flushes it first, so the press reaches a visible native
        // window.
        Frame();
        host.Press(press);
        host.Release(press);
        return Native().MoveStartedAt();
    }
};

TEST_F(WindowExMove, LeftPressInTheCaptionStripMovesTheWindow)
{
    // Each move records its own press point, so every point shows its own move.
    for (Point p : {Point{100, 5}, Point{380, 20}, Point{380, 29}, Point{380, 5}, Point{0, 0}})
        EXPECT_EQ(MoveFrom(p), p) << p.x << "," << p.y;
}

TEST_F(WindowExMove, PressBelowTheStripOrOnAControlDoesNotMove)
{
    // The slab spans x 8–375 and y 8–199. (100, 20) is inside the strip but on the slab, and (380,
    // 30) is just below the strip. (4, 100) and (380, 100) are bare margin below it.
    Add<Slab>(Rect{8, 8, 368, 192}, Argb::FromRgb(0xFFFFFF));
    for (Point p : {Point{380, 30}, Point{4, 100}, Point{380, 100}, Point{100, 20}})
        EXPECT_EQ(MoveFrom(p), std::nullopt) << p.x << "," << p.y;
    // The right button starts no move, even inside the strip.
    host.Press({100, 5}, PointerButton::Right);
    EXPECT_EQ(Native().MoveStartedAt(), std::nullopt);
}

TEST_F(WindowExMove, MaximizedWindowDoesNotMove)
{
    Native().Apply(WindowCommand::Maximize);
    EXPECT_EQ(MoveFrom({100, 5}), std::nullopt);
}

TEST(WindowExMoveModes, ModeDecidesWhereAPressMoves)
{
    struct Case {
        int mode;
        bool from_caption;
        bool from_surface;
    };
    // Mode 0 never moves, modes 1 and 2 move from the caption only, and modes 3 and 4 move from
    // the bare surface as well.
    for (Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, false}, Case{3, true, true},
                   Case{4, true, true}}) {
        SCOPED_TRACE(c.mode);
        WindowSkinSettings settings = DesignSkinSettings();
        settings.move_mode = c.mode;
        // A new host and window for each case, so no recorded move start carries over from the
        // case before.
        HeadlessHost host;
        ElementWindow window(host, TestWindowSpec());
        auto& skin = static_cast<WindowEx&>(window.Add(std::make_unique<WindowEx>(settings)));
        window.AttachSkin(skin, skin);
        window.Show();
        host.Press({100, 100});
        host.Release({100, 100});
        EXPECT_EQ(host.MainWindow()->MoveStartedAt().has_value(), c.from_surface);
        host.Press({100, 10});
        host.Release({100, 10});
        EXPECT_EQ(host.MainWindow()->MoveStartedAt().has_value(), c.from_caption || c.from_surface);
    }
}

TEST_F(WindowExMove, ArrowEverywhereWithoutResizing)
{
    Frame();
    for (Point p : {Point{0, 0}, Point{1, 120}, Point{383, 239}, Point{200, 5}, Point{200, 100}, Point{380, 5}}) {
        host.MovePointer(p);
        // With resize_by_edges off, both the native cursor and the skin's own answer stay the
        // arrow, even on the ring corners.
        EXPECT_EQ(Native().Cursor(), CursorShape::Arrow) << p.x << "," << p.y;
        EXPECT_EQ(skin->Cursor(p), CursorShape::Arrow);
    }
}

TEST(WindowExZones, SizingBandComesFirstWhenResizingIsOn)
{
    WindowSkinSettings settings = DesignSkinSettings();
    settings.resize_by_edges = true;
    WindowEx skin(settings);
    skin.FitWindow({384, 240});
    struct Case {
        Point at;
        SkinZone zone;
        CursorShape pointer;
    };
    // The sizing band reaches distance 2 from each edge: (100, 2) and (2, 100) still size, while
    // (3, 3) is caption. Points within the band near two edges, such as (381, 1) and (2, 238),
    // take the corner zones. Row 29 is still caption and row 30 is surface.
    const Case cases[] = {
        {{0, 0}, SkinZone::SizeTopLeft, CursorShape::SizeNWSE},
        {{100, 2}, SkinZone::SizeTop, CursorShape::SizeNS},
        {{381, 1}, SkinZone::SizeTopRight, CursorShape::SizeNESW},
        {{383, 100}, SkinZone::SizeRight, CursorShape::SizeWE},
        {{383, 239}, SkinZone::SizeBottomRight, CursorShape::SizeNWSE},
        {{100, 237}, SkinZone::SizeBottom, CursorShape::SizeNS},
        {{2, 238}, SkinZone::SizeBottomLeft, CursorShape::SizeNESW},
        {{2, 100}, SkinZone::SizeLeft, CursorShape::SizeWE},
        {{3, 3}, SkinZone::Caption, CursorShape::Arrow},
        {{100, 29}, SkinZone::Caption, CursorShape::Arrow},
        {{100, 30}, SkinZone::Surface, CursorShape::Arrow},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(skin.ZoneAt(c.at), c.zone) << c.at.x << "," << c.at.y;
        EXPECT_EQ(skin.Cursor(c.at), c.pointer) << c.at.x << "," << c.at.y;
    }
}

// --- Background image

Bitmap Picture(int width, int height, const std::function<Argb(int, int)>& colour)
{
    // Each pixel's colour comes from `colour(x, y)`, so a test describes its picture as a formula.
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.Set(x, y, colour(x, y));
    return picture;
}

TEST(WindowBackground, DefaultPictureIsFifteenSquarePixelsOfEEEEEE)
{
    const auto picture = DefaultWindowBackground();
    ASSERT_EQ(picture->GetSize(), (Size{15, 15}));
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            ASSERT_EQ(picture->At(x, y), kWindowBackground);
    // The picture is only 15 × 15, yet every probed point matches. Beyond the picture the fill is
    // its average colour, which here is the same EEEEEE.
    const Bitmap background = BuildWindowBackground(*picture, 0, {384, 240});
    for (Point p : {Point{0, 0}, Point{14, 14}, Point{15, 15}, Point{200, 100}, Point{383, 239}})
        EXPECT_EQ(background.At(p.x, p.y), kWindowBackground);
}

// Mode 0: the picture at its natural size, the rest its average colour, and the picture's
// right and bottom bands growing towards that colour at their outer edge.
TEST(WindowBackground, NaturalSizeOverTheAverageWithFadingEdges)
{
    // The left half is black and the right half white, so the average red channel sits near 128; a
    // tolerance of 12 allows for rounding.
    const Bitmap picture = Picture(100, 100, [](int x, int) { return Argb::FromRgb(x < 50 ? 0x000000 : 0xFFFFFF); });
    const Bitmap background = BuildWindowBackground(picture, 0, {384, 240});
    const Argb average = background.At(300, 200);
    EXPECT_EQ(average.a, 255);
    EXPECT_NEAR(average.r, 128, 12);
    // (100, 0) and (0, 100) lie just outside the 100 × 100 picture, so they show the average.
    EXPECT_EQ(average, background.At(100, 0));
    EXPECT_EQ(average, background.At(0, 100));
    EXPECT_EQ(background.At(10, 10), Argb::FromRgb(0x000000));
    // Inside the right band the white half turns towards the average, more so further out.
    const Argb inner = background.At(52, 10);
    // x = 99 is the picture's outermost column, where the fade nearly reaches the average; x = 52
    // is further in and stays lighter.
    const Argb outer = background.At(99, 10);
    EXPECT_GT(inner.r, outer.r);
    EXPECT_LT(inner.r, 255);
    EXPECT_NEAR(outer.r, average.r, 4);
}

TEST(WindowBackground, OtherModes)
{
    const Argb colours[2][2] = {{Argb::FromRgb(0xFF0000), Argb::FromRgb(0x00FF00)},
                                {Argb::FromRgb(0x0000FF), Argb::FromRgb(0xFFFF00)}};
    // Four 6 × 6 quarters in a 12 × 12 picture, indexed as colours[row][column].
    const Bitmap quarters = Picture(12, 12, [&](int x, int y) { return colours[y / 6][x / 6]; });
    // Stretched: each quarter covers a quarter of the window.
    const Bitmap stretched = BuildWindowBackground(quarters, 1, {384, 240});
    EXPECT_EQ(stretched.At(10, 10), colours[0][0]);
    EXPECT_EQ(stretched.At(370, 10), colours[0][1]);
    EXPECT_EQ(stretched.At(10, 230), colours[1][0]);
    EXPECT_EQ(stretched.At(370, 230), colours[1][1]);
    // Nine-grid with margins of 6: the corners keep their size, the middle stretches.
    const Bitmap grid = BuildWindowBackground(quarters, -6, {384, 240});
    EXPECT_EQ(grid.At(5, 5), colours[0][0]);
    EXPECT_EQ(grid.At(378, 234), colours[1][1]);
    // Two or more: no picture at all.
    for (int mode : {2, 7}) {
        const Bitmap none = BuildWindowBackground(quarters, mode, {384, 240});
        // For these modes every probed pixel is a default-constructed Argb, with nothing of the
        // picture drawn.
        EXPECT_EQ(none.At(10, 10), Argb{});
        EXPECT_EQ(none.At(200, 120), Argb{});
    }
}

}
}
