#include "BuiltinCaptionButtons.h"

#include "canvas/Canvas.h"

#include <array>
#include <functional>

namespace blanktext {

namespace {

constexpr int kSide = 30;
constexpr int kSlotCount = 8;
constexpr Argb kSymbol = Argb::FromRgb(0xFFFFFF);
constexpr Argb kEdge = Argb::FromRgb(0x000000, 29);
constexpr Argb kHoverWash = Argb::FromRgb(0xFFFFFF, 38);
constexpr Argb kPressedWash = Argb::FromRgb(0xFFFFFF, 77);
constexpr Argb kCloseHover = Argb::FromRgb(0xD44027);
constexpr Argb kClosePressed = Argb::FromRgb(0xA62A15);
constexpr std::uint8_t kRoundedCornerOpacity = 73;

// Which pixels of the image a symbol covers, given the symbol's offset (one pixel right and
// down while pressed).
using Shape = std::function<bool(int x, int y)>;

bool InRect(int x, int y, int left, int top, int width, int height)
{
    return x >= left && x < left + width && y >= top && y < top + height;
}

// A rectangle outline with a 2-pixel stroke.
bool InOutline(int x, int y, int left, int top, int width, int height)
{
    return InRect(x, y, left, top, width, height) && !InRect(x, y, left + 2, top + 2, width - 4, height - 4);
}

Shape MinimizeBar(int shift)
{
    return [shift](int x, int y) { return InRect(x - shift, y - shift, 10, 17, 10, 2); };
}

Shape MaximizeFrame(int shift)
{
    return [shift](int x, int y) { return InOutline(x - shift, y - shift, 10, 11, 10, 8); };
}

// Two overlapping outlines; the rear one shows only outside the front one.
Shape RestoreFrames(int shift)
{
    return [shift](int x, int y) {
        x -= shift;
        y -= shift;
        return InOutline(x, y, 9, 11, 9, 8) || (InOutline(x, y, 13, 8, 9, 8) && !InRect(x, y, 9, 11, 9, 8));
    };
}

// Two diagonal strokes, three pixels across horizontally, within x 10 to 18, y 10 to 18.
Shape CloseCross(int shift)
{
    return [shift](int x, int y) {
        x -= shift;
        y -= shift;
        if (!InRect(x, y, 10, 10, 9, 9))
            return false;
        const int down = x - y;
        const int up = x + y - 28;
        return (down >= -1 && down <= 1) || (up >= -1 && up <= 1);
    };
}

bool Touches(const Shape& shape, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (shape(x + dx, y + dy))
                return true;
    return false;
}

struct Look {
    Argb ground;          // fills the whole image first; transparent for none
    bool edge;            // a faint dark edge one pixel around the symbol
    bool rounded_corner;  // the top-right pixel made translucent
};

SkinImage Paint(const Shape& shape, const Look& look)
{
    SkinImage image;
    image.picture = Bitmap(kSide, kSide);
    auto canvas = OpenCanvas(image.picture);
    canvas->FillRect({0, 0, kSide, kSide}, look.ground);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if (shape(x, y))
                canvas->FillRect({x, y, 1, 1}, kSymbol);
            else if (look.edge && Touches(shape, x, y))
                canvas->FillRect({x, y, 1, 1}, kEdge);
        }
    }
    canvas.reset();
    if (look.rounded_corner)
        image.picture.Set(kSide - 1, 0, look.ground.WithAlpha(kRoundedCornerOpacity));
    return image;
}

// Normal, hover and pressed looks of a symbol on the light grounds.
std::array<SkinImage, 3> WashedLooks(Shape (*symbol)(int))
{
    return {Paint(symbol(0), {Argb{}, true, false}), Paint(symbol(0), {kHoverWash, true, false}),
            Paint(symbol(1), {kPressedWash, true, false})};
}

CaptionButtonSet MakeSet(CaptionAction action, const std::array<SkinImage, 3>& looks,
                         const std::array<SkinImage, 3>* selected_looks)
{
    CaptionButtonSet set;
    set.action = static_cast<int>(action);
    set.images.slots.resize(kSlotCount);
    for (int index = 0; index < 3; ++index) {
        set.images.slots[index] = looks[index];
        if (selected_looks)
            set.images.slots[index + 4] = (*selected_looks)[index];
    }
    return set;
}

}

const std::vector<CaptionButtonSet>& BuiltinCaptionButtons()
{
    static const std::vector<CaptionButtonSet> sets = [] {
        const std::array<SkinImage, 3> restore = WashedLooks(RestoreFrames);
        const std::array<SkinImage, 3> close{Paint(CloseCross(0), {Argb{}, true, false}),
                                             Paint(CloseCross(0), {kCloseHover, false, true}),
                                             Paint(CloseCross(1), {kClosePressed, false, true})};
        return std::vector<CaptionButtonSet>{
            MakeSet(CaptionAction::Minimize, WashedLooks(MinimizeBar), nullptr),
            MakeSet(CaptionAction::MaximizeOrRestore, WashedLooks(MaximizeFrame), &restore),
            MakeSet(CaptionAction::Close, close, nullptr)};
    }();
    return sets;
}

}
