/*
 * Checks the button control against the built-in button skin in three layers. First the skin's own
 * images are sampled region by region against the kImages table. Then a bare button exactly the
 * images' size is compared with them pixel for pixel in each state. Last, a button placed in a
 * SkinnedWindow is driven through the host's pointer events, and its window pixels are checked
 * against the same table blended over the window background. kImages is indexed by slot minus one,
 * and the in-window tests count click events through the button's event sink.
 */
#include "SkinnedWindow.h"

#include "kit/ButtonEx.h"

namespace blanktext::testing {
namespace {

// Most sampled image pixels are translucent at alpha 179, and this helper keeps the table short;
// slot 4's ring is the one entry built without it.
constexpr Argb Inside(std::uint32_t rgb) { return Argb::FromRgb(rgb, 179); }

// Sample pixels of the built-in skin's images, one region at a time, as the skin's table
// gives them.
struct ImageCase {
    // One-based skin slot; the tests read this entry as kImages[slot - 1], so entries must stay in
    // slot order.
    int slot;
    // Colour of the outermost one-pixel border.
    Argb ring;
    // Colour one pixel inside the ring, including the rows above the first band.
    Argb frame;
    // Band colours from top to bottom, in the same order as the rows of the bands table in the
    // first test.
    Argb bands[4];
};

const ImageCase kImages[] = {
    {1, Inside(0xAAB2BD), Inside(0xFAFBFD), {Inside(0xF4F8F9), Inside(0xF0F4F6), Inside(0xEBF1F4), Inside(0xE5EDF0)}},
    {2, Inside(0xAAB2BD), Inside(0xDBDCDD), {Inside(0xDBDCDD), Inside(0xDBDCDD), Inside(0xDBDCDD), Inside(0xDBDCDD)}},
    {3, Inside(0xAAB2BD), Inside(0xC6C7C8), {Inside(0xC6C7C8), Inside(0xC6C7C8), Inside(0xC6C7C8), Inside(0xC6C7C8)}},
    {4, Argb::FromRgb(0x9A9A9A), Inside(0xC9CACB),
     {Inside(0xC3C5C6), Inside(0xC1C3C5), Inside(0xBFC3C4), Inside(0xBEC4C6)}},
};

// The value that a bitmap stores for a colour, to compare stored pixels exactly.
std::uint32_t Stored(Argb colour)
{
    // A 1×1 bitmap stores the colour the way the skin's bitmaps do, so expected and actual values
    // pass through the same premultiplied form and can be compared exactly.
    Bitmap pixel(1, 1);
    pixel.Set(0, 0, colour);
    return pixel.PremultipliedAt(0, 0);
}

TEST(BuiltinButtonSkin, FourImagesOfTheTableAndFourEmptySlots)
{
    const auto skin = BuiltinButtonSkin();
    // Eight slots, of which 1 to 4 hold images and 5 to 8 are empty.
    ASSERT_EQ(skin->slots.size(), 8u);
    for (int slot = 5; slot <= 8; ++slot)
        EXPECT_EQ(skin->Slot(slot), nullptr) << slot;
    EXPECT_FALSE(skin->single_line);

    // Corners and edge midpoints of the 45×25 picture: x is 0 or 44, y is 0 or 24.
    const Point ring[] = {{0, 0}, {44, 0}, {0, 24}, {44, 24}, {22, 0}, {0, 12}, {44, 12}, {22, 24}};
    // One pixel inside the ring, plus points in rows 1 to 4 that lie above the first band.
    const Point frame[] = {{1, 1}, {43, 1}, {1, 23}, {43, 23}, {1, 12}, {43, 12}, {22, 1}, {22, 4}, {2, 4}, {22, 23}};
    // Band rows in the picture are y 5–9, 10–12, 13–15 and 16–22, sampled between x 2 and 42.
    const Point bands[4][4] = {{{2, 5}, {42, 9}, {22, 7}, {2, 9}},
                               {{2, 10}, {42, 12}, {22, 11}, {30, 10}},
                               {{2, 13}, {42, 15}, {22, 14}, {30, 13}},
                               {{2, 16}, {42, 22}, {22, 19}, {2, 22}}};
    for (const ImageCase& image : kImages) {
        SCOPED_TRACE(image.slot);
        const SkinImage* skin_image = skin->Slot(image.slot);
        ASSERT_NE(skin_image, nullptr);
        const Bitmap& picture = skin_image->picture;
        ASSERT_EQ(picture.GetSize(), (Size{45, 25}));
        // Grid and content insets are 5 on every side for each of the four images.
        EXPECT_EQ(skin_image->grid, (Insets{5, 5, 5, 5}));
        EXPECT_EQ(skin_image->content, (Insets{5, 5, 5, 5}));
        EXPECT_FALSE(skin_image->source);
        for (Point p : ring)
            EXPECT_EQ(picture.PremultipliedAt(p.x, p.y), Stored(image.ring)) << p.x << "," << p.y;
        for (Point p : frame)
            EXPECT_EQ(picture.PremultipliedAt(p.x, p.y), Stored(image.frame)) << p.x << "," << p.y;
        for (int band = 0; band < 4; ++band)
            for (Point p : bands[band])
                EXPECT_EQ(picture.PremultipliedAt(p.x, p.y), Stored(image.bands[band])) << p.x << "," << p.y;
    }
}

// A button exactly as large as its images shows them unscaled, pixel for pixel, in each
// state; the disabled image wins over every state.
TEST(ButtonExLook, ImageSizedButtonShowsEachImageUnscaled)
{
    struct Case {
        const char* name;
        void (*drive)(ButtonEx&);
        int slot;
    };
    // Static so that the captureless lambdas below can use it; only captureless lambdas convert to
    // the plain function pointer in Case.
    static const PointerEvent kPress = [] {
        PointerEvent press;
        press.action = PointerAction::Press;
        press.button = PointerButton::Left;
        return press;
    }();
    const Case cases[] = {
        {"normal", [](ButtonEx&) {}, 1},
        {"hover", [](ButtonEx& button) { button.OnPointerEnter(); }, 2},
        {"pressed", [](ButtonEx& button) { button.OnPress(kPress); }, 3},
        {"disabled", [](ButtonEx& button) { button.SetEnabled(false); }, 4},
        {"disabled while pressed",
         [](ButtonEx& button) {
             // Press first, then disable: the disabled image still wins over the pressed one.
             button.OnPress(kPress);
             button.SetEnabled(false);
         },
         4},
    };
    const auto skin = BuiltinButtonSkin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh 45×25 button per case, with default settings whose pictures match the built-in
        // skin's, so no state carries over and no scaling takes place.
        ButtonEx button({0, 0, 45, 25}, {});
        c.drive(button);
        EXPECT_EQ(button.CurrentSlot(), c.slot);
        const Bitmap& canvas = button.Render();
        const Bitmap& image = skin->Slot(c.slot)->picture;
        // A failed ASSERT here ends the whole test at the first differing pixel, so later cases go
        // unchecked after a failure.
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 45; ++x)
                ASSERT_EQ(canvas.PremultipliedAt(x, y), image.PremultipliedAt(x, y)) << x << "," << y;
    }
}

// Fixture with an 80×24 captioned button at (296, 208) in the skinned window and a click counter;
// the button's centre in window coordinates is (336, 220), where the tests move, press and
// release.
class ButtonInWindow : public SkinnedWindow {
protected:
    ButtonInWindow()
    {
        ButtonSettings settings;
        settings.caption = "关闭程序";
        button = &Add<ButtonEx>(Rect{296, 208, 80, 24}, settings);
        // Counts only kClickEvent; other events from the button are not counted.
        button->SetEventSink([this](int event) {
            if (event == ButtonEx::kClickEvent)
                ++clicks;
            return true;
        });
        // Draws the first frame so that PixelAt shows the button's initial look before any step.
        Frame();
    }

    ButtonEx* button = nullptr;
    int clicks = 0;
};

// Each state's image, scaled nine-grid to 80 × 24, over the window's background: the ring,
// the inner frame and the bands at pixels that no caption reaches and no filter changes.
TEST_F(ButtonInWindow, EachStateShowsItsImageOverTheBackground)
{
    struct Sample {
        Point at; // in the button
        int region; // 0 ring, 1 frame, 2 to 5 the bands
    };
    // Points lie in rows 0–6 or 19–23, or within 4 pixels of the side edges, away from the
    // caption. With 5-pixel grid insets, the button's rows 19–23 take picture rows 20–24 unscaled,
    // so button row 22 is picture row 23 (frame) and row 21 is picture row 22 (last band).
    const Sample samples[] = {
        {{0, 0}, 0},   {{79, 0}, 0},  {{0, 23}, 0},  {{79, 23}, 0},  {{40, 0}, 0},  {{40, 23}, 0}, {{0, 12}, 0},
        {{79, 12}, 0}, {{1, 1}, 1},   {{78, 22}, 1}, {{1, 12}, 1},   {{78, 12}, 1}, {{40, 1}, 1},  {{40, 4}, 1},
        {{40, 22}, 1}, {{2, 6}, 2},   {{4, 6}, 2},   {{77, 6}, 2},   {{2, 19}, 5},  {{4, 21}, 5},  {{77, 20}, 5},
    };
    struct Step {
        const char* name;
        std::function<void()> drive;
        int slot;
    };
    // Steps run in order on one window and build on each other: the release ends the press of the
    // step before, and "left" ends the hover that the release kept.
    const Step steps[] = {
        {"normal", [] {}, 1},
        {"hover", [&] { host.MovePointer({336, 220}); }, 2},
        {"pressed", [&] { host.Press({336, 220}); }, 3},
        {"released", [&] { host.Release({336, 220}); }, 2},
        {"left", [&] { host.MovePointer({200, 100}); }, 1},
        {"disabled", [&] { button->SetEnabled(false); }, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.drive();
        const ImageCase& image = kImages[step.slot - 1];
        for (const Sample& sample : samples) {
            const Argb colour = sample.region == 0 ? image.ring
                                : sample.region == 1 ? image.frame
                                                     : image.bands[sample.region - 2];
            // Expected colour is the image colour composited over the window background, read at
            // the sample point in window coordinates.
            EXPECT_EQ(PixelAt(296 + sample.at.x, 208 + sample.at.y), Over(colour, kWindowBackground))
                << sample.at.x << "," << sample.at.y;
        }
    }
    // The press and release over the button form the one click; disabling afterwards adds none.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonInWindow, StatesFollowThePointerAndTheClickNeedsThePressOnTheButton)
{
    using State = ButtonEx::State;
    // (336, 220) is the button's centre, and (336, 100) lies above the button, outside it.
    host.MovePointer({336, 220});
    EXPECT_EQ(button->GetState(), State::Hover);
    host.MovePointer({336, 100});
    EXPECT_EQ(button->GetState(), State::Normal);

    // Pressed, off and back on before the release: still a click.
    host.MovePointer({336, 220});
    host.Press({336, 220});
    EXPECT_EQ(button->GetState(), State::Pressed);
    // Leaving while pressed shows Normal, yet the press is kept for the release back over the
    // button.
    host.MovePointer({336, 100});
    EXPECT_EQ(button->GetState(), State::Normal);
    host.MovePointer({336, 220});
    host.Release({336, 220});
    EXPECT_EQ(button->GetState(), State::Hover);
    EXPECT_EQ(clicks, 1);

    // A release over the button after a press elsewhere is no click.
    host.Press({100, 100});
    host.MovePointer({336, 220});
    host.Release({336, 220});
    EXPECT_EQ(clicks, 1);
    // The release happened over the button, so it shows Hover even without a click.
    EXPECT_EQ(button->GetState(), State::Hover);
}

TEST_F(ButtonInWindow, DisabledButtonShowsImageFourAndIgnoresThePointer)
{
    // Disabled through the button itself, it keeps the state Normal under hover and click and
    // raises no click, while the shown slot is 4.
    button->SetEnabled(false);
    host.MovePointer({336, 220});
    EXPECT_EQ(button->GetState(), ButtonEx::State::Normal);
    host.Click({336, 220});
    EXPECT_EQ(button->GetState(), ButtonEx::State::Normal);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->CurrentSlot(), 4);
    // (296, 208) is the button's top-left ring pixel; slot 4's ring is opaque, so the window shows
    // it with no background blended in.
    EXPECT_EQ(PixelAt(296, 208), Argb::FromRgb(0x9A9A9A));
}

// Disabling the window, through its skin, disables its buttons in look as well: image 4
// whatever the state, the pointer ignored, and the own image again once the window is enabled.
TEST_F(ButtonInWindow, DisablingTheWindowShowsImageFourOnItsButtons)
{
    // Slot 1's ring is translucent and blends with the background, while slot 4's ring is opaque
    // and only its last band blends.
    const Argb normal_ring = Over(kImages[0].ring, kWindowBackground);
    const Argb disabled_ring = kImages[3].ring;
    const Argb disabled_band = Over(kImages[3].bands[3], kWindowBackground);
    ASSERT_EQ(PixelAt(296, 208), normal_ring);

    // Disabling through the window's skin leaves the button's own enabled flag set; only the look
    // and the pointer handling change.
    skin->SetEnabled(false);
    EXPECT_TRUE(button->IsEnabled());
    EXPECT_EQ(PixelAt(296, 208), disabled_ring);
    // (375, 231) is the button's bottom-right corner (79, 23), and (298, 227) is the last band at
    // button point (2, 19).
    EXPECT_EQ(PixelAt(375, 231), disabled_ring);
    EXPECT_EQ(PixelAt(298, 227), disabled_band);
    host.MovePointer({336, 220});
    host.Click({336, 220});
    EXPECT_EQ(PixelAt(296, 208), disabled_ring);
    EXPECT_EQ(button->GetState(), ButtonEx::State::Normal);
    EXPECT_EQ(clicks, 0);

    // Once the skin is enabled again, the slot-1 look returns and a click counts again.
    skin->SetEnabled(true);
    EXPECT_EQ(PixelAt(296, 208), normal_ring);
    host.Click({336, 220});
    EXPECT_EQ(clicks, 1);
}

// The caption keeps to the rectangle inside the content inset, halo included; outside it
// the button shows only its image.
TEST_F(ButtonInWindow, CaptionStaysInsideTheContentInset)
{
    // A captionless button of the same size, rendered apart from the window, is the reference;
    // both renders are in button coordinates.
    ButtonEx bare({0, 0, 80, 24}, {});
    const Bitmap& without_caption = bare.Render();
    const Bitmap& with_caption = button->Render();
    bool caption_drawn = false;
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 80; ++x) {
            // A content inset of 5 leaves columns 5–74 and rows 5–18 of the 80×24 button for the
            // caption.
            const bool inside = x >= 5 && x < 75 && y >= 5 && y < 19;
            const bool same = with_caption.PremultipliedAt(x, y) == without_caption.PremultipliedAt(x, y);
            if (!inside) {
                ASSERT_TRUE(same) << x << "," << y;
            }
            // Any differing pixel counts as drawn caption; outside the inset the ASSERT has
            // already ruled differences out.
            caption_drawn = caption_drawn || !same;
        }
    }
    EXPECT_TRUE(caption_drawn);
}

TEST(ButtonExLook, EmptySlotLeavesOnlyTheCaptionOnATransparentCanvas)
{
    ButtonSettings settings;
    settings.caption = "复制";
    // A skin whose eight slots are all empty, so no image is drawn under the caption.
    settings.skin = std::make_shared<const SkinImageSet>(SkinImageSet{std::vector<std::optional<SkinImage>>(8), false});
    ButtonEx button({0, 0, 48, 24}, settings);
    const Bitmap& canvas = button.Render();
    // The corners keep the default colour, since nothing is drawn there.
    EXPECT_EQ(canvas.At(0, 0), Argb{});
    EXPECT_EQ(canvas.At(47, 23), Argb{});
    // Some pixel with non-zero alpha shows that the caption was drawn.
    bool drawn = false;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x)
            drawn = drawn || canvas.At(x, y).a != 0;
    EXPECT_TRUE(drawn);
}

}
}
