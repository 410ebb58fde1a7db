/*
 * Paints the kit's built-in button images pixel by pixel from a small table of colours and serves
 * them as one shared, read-only skin set. Paint walks every pixel of a 45 × 25 bitmap and asks
 * PixelOf, which picks the ring, frame or band colour by position. Each row of kLooks becomes the
 * slot with the same index.
 */
#include "BuiltinButtonSkin.h"

#include <array>

namespace blanktext {

namespace {

constexpr int kWidth = 45;
constexpr int kHeight = 25;
constexpr int kSlotCount = 8;
constexpr Insets kFiveEachSide{5, 5, 5, 5};
constexpr std::uint8_t kInsideOpacity = 179;

// One image, painted from the outside in: a one-pixel ring, an inner frame (columns 1 and
// 43, rows 1 to 4 and row 23) and four horizontal colour bands filling the rest.
struct ButtonLook {
    std::uint32_t ring;
    std::uint8_t ring_opacity;
    std::uint32_t frame;
    // Rows 5–9, 10–12, 13–15 and 16–22.
    std::array<std::uint32_t, 4> bands;
};

constexpr std::array<ButtonLook, 4> kLooks{{
    {0xAAB2BD, kInsideOpacity, 0xFAFBFD, {0xF4F8F9, 0xF0F4F6, 0xEBF1F4, 0xE5EDF0}}, // normal
    {0xAAB2BD, kInsideOpacity, 0xDBDCDD, {0xDBDCDD, 0xDBDCDD, 0xDBDCDD, 0xDBDCDD}}, // hover
    {0xAAB2BD, kInsideOpacity, 0xC6C7C8, {0xC6C7C8, 0xC6C7C8, 0xC6C7C8, 0xC6C7C8}}, // pressed
    {0x9A9A9A, 255, 0xC9CACB, {0xC3C5C6, 0xC1C3C5, 0xBFC3C4, 0xBEC4C6}},             // disabled
}};

// Rows 5 to 9 give band 0, row 11 gives band 1, row 14 band 2 and rows 16 to 22 band 3. Rows
// outside 5 to 22 never reach here, as PixelOf sends them to the ring or frame first.
int BandOfRow(int y)
{
    if (y <= 9)
        return 0;
    if (y <= 12)
        return 1;
    if (y <= 15)
        return 2;
    return 3;
}

// The tests run outermost first: (0, 10) is ring, (1, 10) and (20, 3) are frame, and (20, 11)
// takes band 1.
Argb PixelOf(const ButtonLook& look, int x, int y)
{
    const int right = kWidth - 1;
    const int bottom = kHeight - 1;
    if (x == 0 || x == right || y == 0 || y == bottom)
        return Argb::FromRgb(look.ring, look.ring_opacity);
    if (x == 1 || x == right - 1 || y <= 4 || y == bottom - 1)
        return Argb::FromRgb(look.frame, kInsideOpacity);
    return Argb::FromRgb(look.bands[BandOfRow(y)], kInsideOpacity);
}

SkinImage Paint(const ButtonLook& look)
{
    SkinImage image;
    image.picture = Bitmap(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.picture.Set(x, y, PixelOf(look, x, y));
    image.grid = kFiveEachSide;
    image.content = kFiveEachSide;
    return image;
}

}

std::shared_ptr<const SkinImageSet> BuiltinButtonSkin()
{
    // Built once, on the first call, and every caller gets the same set. The slots past the four
    // looks stay value-initialized.
    static const std::shared_ptr<const SkinImageSet> skin = [] {
        auto set = std::make_shared<SkinImageSet>();
        set->slots.resize(kSlotCount);
        for (std::size_t index = 0; index < kLooks.size(); ++index)
            set->slots[index] = Paint(kLooks[index]);
        return set;
    }();
    return skin;
}

}
