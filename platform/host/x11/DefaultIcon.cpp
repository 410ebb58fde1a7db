#include "DefaultIcon.h"

#include <cstdint>

namespace blanktext {

namespace {

constexpr std::uint32_t kTransparent = 0x00000000;
constexpr std::uint32_t kSheet = 0xFFFFFFFF;
constexpr std::uint32_t kSheetEdge = 0xFF7A7A7A;
constexpr std::uint32_t kFold = 0xFFD8D8D8;
constexpr std::uint32_t kRule = 0xFF9CB8D8;

// A blank sheet of paper with a folded top-right corner and a few ruled lines: a picture of
// what the program makes.
std::uint32_t SheetPixel(int x, int y, int size)
{
    int left = size * 3 / 16;
    int right = size - 1 - size * 3 / 16;
    int top = size / 16;
    int bottom = size - 1 - size / 16;
    int fold = size / 4;
    if (x < left || x > right || y < top || y > bottom)
        return kTransparent;
    // The top-right corner is cut along a diagonal; the cut-off corner lies folded over
    // inside the sheet as a grey flap with an edge along its two legs.
    int corner = (right - x) + (y - top);
    if (corner < fold)
        return kTransparent;
    if (corner == fold)
        return kSheetEdge;
    if (right - x <= fold && y - top <= fold)
        return (right - x == fold || y - top == fold) ? kSheetEdge : kFold;
    if (x == left || x == right || y == top || y == bottom)
        return kSheetEdge;
    int line_gap = size >= 32 ? size / 8 : 3;
    int first_line = top + fold + line_gap / 2;
    bool on_rule = y >= first_line && y < bottom - 1 && (y - first_line) % line_gap == 0;
    if (on_rule && x > left + size / 16 && x < right - size / 16)
        return kRule;
    return kSheet;
}

}

std::vector<unsigned long> DefaultIconProperty()
{
    std::vector<unsigned long> property;
    for (int size : {16, 32, 48}) {
        property.push_back(static_cast<unsigned long>(size));
        property.push_back(static_cast<unsigned long>(size));
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x)
                property.push_back(SheetPixel(x, y, size));
        }
    }
    return property;
}

}
