/*
 * Checks the main window's skin in two ways. The design is parsed so the stored skin settings and
 * caption-button pictures can be read directly, and the program is run headless so the pixels of
 * its frame can be read. Expected colours for translucent looks are computed with Over, which
 * blends a colour onto the opaque background. WithCaptionButtonsOn edits the design text so that a
 * single run can load a variant of it.
 */
#include "ProgramRun.h"

#include "canvas/ArgbPrinting.h"
#include "kit/BuiltinCaptionButtons.h"
#include "runtime/Design.h"

namespace blanktext::testing {
namespace {

constexpr Argb kBackground = Argb::FromRgb(0xEEEEEE);
constexpr std::uint32_t kSkinUnit = 0x16010007;
constexpr Point kCloseGround{356, 2};

Argb Over(Argb top, Argb bottom)
{
    // Source-over per channel: source × alpha + target × (255 − alpha), with +127 rounding to
    // nearest before the division by 255. For example, 0x80 at alpha 0x96 (150) over 0xEE gives
    // (19200 + 24990 + 127) / 255 = 173 = 0xAD, the outer ring colour checked below.
    auto channel = [&](std::uint8_t source, std::uint8_t target) {
        return static_cast<std::uint8_t>((source * top.a + target * (255 - top.a) + 127) / 255);
    };
    // The result is always opaque, because the background it lands on is opaque.
    return {255, channel(top.r, bottom.r), channel(top.g, bottom.g), channel(top.b, bottom.b)};
}

const WindowSkinSettings& SkinOf(const Design& design)
{
    // The settings come from the first unit in the main window with the skin unit's id; std::get
    // throws if that unit holds a different kind of settings.
    for (const UnitDesign& unit : design.Find(kMainWindow)->units)
        if (unit.id == kSkinUnit)
            return std::get<WindowSkinSettings>(unit.settings);
    throw std::logic_error("the design has no window skin");
}

// The design with its caption buttons switched on.
std::string WithCaptionButtonsOn()
{
    std::string design(kMainWindowDesign);
    // The text must match exactly, including the single space after the colon; when it is missing,
    // the EXPECT records the failure.
    const std::string off = "\"show_caption_buttons\": false";
    const auto at = design.find(off);
    EXPECT_NE(at, std::string::npos);
    design.replace(at, off.size(), "\"show_caption_buttons\": true");
    return design;
}

TEST(WindowSkinDesign, StoresTheSkinSettings)
{
    const std::optional<Design> design = ParseDesign(kMainWindowDesign);
    ASSERT_TRUE(design);
    const WindowSkinSettings& skin = SkinOf(*design);
    EXPECT_EQ(skin.border_type, 1);
    EXPECT_EQ(skin.outer_ring, Argb::FromArgb(0x96808080));
    EXPECT_EQ(skin.inner_ring, Argb::FromArgb(0x8CFFFFFF));
    EXPECT_EQ(skin.background_mode, 0);
    ASSERT_TRUE(skin.background_picture);
    EXPECT_EQ(skin.background_picture->GetSize(), (Size{15, 15}));
    EXPECT_FALSE(skin.show_icon);
    EXPECT_FALSE(skin.show_title);
    EXPECT_FALSE(skin.show_caption_buttons);
    EXPECT_FALSE(skin.resize_by_edges);
    EXPECT_TRUE(skin.controls_cover_caption);
    EXPECT_EQ(skin.move_mode, 1);
    EXPECT_EQ(skin.caption_fade_interval, 18);
}

// The caption-button sets are stored as picture data: 30 × 30 pictures in the slots that
// have a look, data that is no picture in slot 4 (and slot 8 of the second set), which
// leaves those slots without an image.
TEST(WindowSkinDesign, CaptionButtonSetsAreStoredPictures)
{
    const std::optional<Design> design = ParseDesign(kMainWindowDesign);
    ASSERT_TRUE(design);
    const std::vector<CaptionButtonSet>& sets = SkinOf(*design).caption_buttons;
    const std::vector<CaptionButtonSet>& builtin = BuiltinCaptionButtons();
    ASSERT_EQ(sets.size(), 3u);
    // Each set's action, in the order the sets are stored.
    const int actions[] = {-3, -2, -1};
    for (std::size_t index = 0; index < sets.size(); ++index) {
        SCOPED_TRACE(index);
        const CaptionButtonSet& set = sets[index];
        EXPECT_EQ(set.action, actions[index]);
        EXPECT_EQ(set.right_offset, 0);
        EXPECT_EQ(set.top_offset, 0);
        ASSERT_EQ(set.images.slots.size(), 8u);
        for (int slot = 1; slot <= 8; ++slot) {
            SCOPED_TRACE(slot);
            // Slots 1–3 have a look in every set, and slots 5–7 only in the second set, which
            // therefore has six images against the others' three.
            const bool has_look = slot <= 3 || (index == 1 && slot >= 5 && slot <= 7);
            const SkinImage* image = set.images.Slot(slot);
            ASSERT_EQ(image != nullptr, has_look);
            if (!image)
                continue;
            EXPECT_EQ(image->picture.GetSize(), (Size{30, 30}));
            EXPECT_EQ(image->grid, Insets{});
            EXPECT_EQ(image->content, Insets{});
            EXPECT_FALSE(image->source);
            // The same looks as the kit's own, up to the rounding of a stored picture.
            const Bitmap& expected = builtin[index].images.Slot(slot)->picture;
            for (int y = 0; y < 30; ++y) {
                for (int x = 0; x < 30; ++x) {
                    const Argb a = image->picture.At(x, y), b = expected.At(x, y);
                    // Alpha must match exactly. Colour is compared only where the pixel has some
                    // opacity, within two levels to allow for the rounding of a stored picture.
                    ASSERT_EQ(a.a, b.a) << x << "," << y;
                    if (a.a > 0) {
                        ASSERT_NEAR(a.r, b.r, 2) << x << "," << y;
                        ASSERT_NEAR(a.g, b.g, 2) << x << "," << y;
                        ASSERT_NEAR(a.b, b.b, 2) << x << "," << y;
                    }
                }
            }
        }
    }
}

// --- The real window

class WindowSkinRun : public ProgramRun {
protected:
    // Reads the main window's current frame, so it is usable only from a queued step while the
    // window is open.
    Argb Pixel(Point p) const { return host.MainWindow()->Frame().At(p.x, p.y); }
};

TEST_F(WindowSkinRun, RingsBackgroundAndButtonFrames)
{
    host.Queue([&] {
        // The outer ring is at (0, 0), the inner ring at (1, 1), and background from (2, 2); the
        // same order holds inward from (383, 239), the last pixel of the 384 × 240 window.
        for (auto [point, colour] :
             {std::pair{Point{0, 0}, Argb::FromRgb(0xADADAD)}, {Point{1, 1}, Argb::FromRgb(0xF7F7F7)},
              {Point{2, 2}, kBackground}, {Point{383, 239}, Argb::FromRgb(0xADADAD)},
              {Point{382, 238}, Argb::FromRgb(0xF7F7F7)}, {Point{381, 237}, kBackground},
              {Point{380, 15}, kBackground}, {Point{356, 2}, kBackground}, {Point{200, 204}, kBackground}})
            EXPECT_EQ(Pixel(point), colour) << point.x << "," << point.y;
        // The corners of the three buttons: ring and inner frame of the normal image.
        const Argb ring = Over(Argb::FromRgb(0xAAB2BD, 179), kBackground);
        // On each 80 × 24 button, the outermost pixel shows the ring and the pixel one step in
        // shows the normal image's frame, both at alpha 179 over the background.
        const Argb frame = Over(Argb::FromRgb(0xFAFBFD, 179), kBackground);
        for (Rect button : {Rect{296, 208, 80, 24}, Rect{208, 208, 80, 24}}) {
            EXPECT_EQ(Pixel({button.x, button.y}), ring);
            EXPECT_EQ(Pixel({button.Right() - 1, button.Bottom() - 1}), ring);
            EXPECT_EQ(Pixel({button.x + 1, button.y + 1}), frame);
        }
    });
    host.Queue([&] { host.PressKey(Key::Escape); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(WindowSkinRun, HoverAndPressChangeTheButtonsLook)
{
    const Point inside_frame{209, 209}; // "生成字符", pixel (1, 1)
    host.Queue([&] {
        // Hovering lightens the frame pixel, pressing darkens it, releasing while still over the
        // button returns it to the hover look, and leaving restores the normal frame.
        host.MovePointer({248, 220});
        EXPECT_EQ(Pixel(inside_frame), Over(Argb::FromRgb(0xDBDCDD, 179), kBackground));
        host.Press({248, 220});
        EXPECT_EQ(Pixel(inside_frame), Over(Argb::FromRgb(0xC6C7C8, 179), kBackground));
        host.Release({248, 220});
        EXPECT_EQ(Pixel(inside_frame), Over(Argb::FromRgb(0xDBDCDD, 179), kBackground));
        host.MovePointer({200, 100});
        EXPECT_EQ(Pixel(inside_frame), Over(Argb::FromRgb(0xFAFBFD, 179), kBackground));
    });
    host.Queue([&] { host.PressKey(Key::Escape); });
    EXPECT_EQ(Run(), 0);
}

TEST_F(WindowSkinRun, CaptionStripMovesTheWindowWhereNoControlTakesThePress)
{
    host.Queue([&] {
        HeadlessWindow& window = *host.MainWindow();
        // None of these presses starts a move: y 30 is just below the strip, (4, 100) and (380,
        // 100) are below it, and (100, 20) lands on the edit box, which takes the press.
        for (Point p : {Point{380, 30}, Point{4, 100}, Point{380, 100}, Point{100, 20}}) {
            host.Press(p);
            host.Release(p);
            EXPECT_EQ(window.MoveStartedAt(), std::nullopt) << p.x << "," << p.y;
        }
        // Inside the strip (y 0 to 29), wherever no control lies, each press starts a move at
        // exactly that point.
        for (Point p : {Point{100, 5}, Point{380, 20}, Point{380, 29}, Point{380, 5}}) {
            host.Press(p);
            host.Release(p);
            EXPECT_EQ(window.MoveStartedAt(), p) << p.x << "," << p.y;
        }
        EXPECT_FALSE(window.IsMinimized());
        EXPECT_FALSE(window.IsMaximized());
        // After presses close to the right edge, the cursor is still the arrow.
        EXPECT_EQ(window.Cursor(), CursorShape::Arrow);
    });
    host.Queue([&] { host.PressKey(Key::Escape); });
    EXPECT_EQ(Run(), 0);
}

// A design that switches the caption buttons on: the stored pictures show, fade in, and the
// close button takes the close road, which ends the program. The edit box lies above the
// row from y 8 down and left of x 376, so the buttons are reached above it or right of it.
TEST_F(WindowSkinRun, DesignWithCaptionButtonsOn)
{
    const std::string design = WithCaptionButtonsOn();
    host.Queue([&] {
        // Before any hover, the close button's ground pixel shows plain background.
        EXPECT_EQ(Pixel(kCloseGround), kBackground);
        host.MovePointer({380, 15});
        // Eight steps of the stored fade interval of 18 make 144 time units, after which the close
        // button's hover colour shows in full.
        host.AdvanceTime(8 * 18);
        EXPECT_EQ(Pixel(kCloseGround), Argb::FromRgb(0xD44027));
        // Both clicks lie at y 5, above the edit box; they hit the minimize and maximize buttons,
        // and neither starts a window move.
        host.Click({310, 5});
        EXPECT_TRUE(host.MainWindow()->IsMinimized());
        host.Click({340, 5});
        EXPECT_TRUE(host.MainWindow()->IsMaximized());
        EXPECT_EQ(host.MainWindow()->MoveStartedAt(), std::nullopt);
    });
    // Right of the edit box, this click hits the close button; the program ends with 0 and leaves
    // no windows behind.
    host.Queue([&] { host.Click({380, 15}); });
    EXPECT_EQ(Run(design), 0);
    EXPECT_TRUE(host.Windows().empty());
}

}
}
