#pragma once

#include "canvas/Font.h"

namespace blanktext::testing {

// A face of fixed advances, like a 12-pixel CJK face: narrow characters 6 pixels wide (so tab
// stops fall every 48), wide ones 12, a zero-width space none.
class FixedMetrics final : public FontMetrics {
public:
    int LineHeight() const override { return 14; }
    int Ascent() const override { return 11; }
    double Advance(char32_t c) const override { return c == U'\u200B' ? 0 : c >= 0x2E80 ? 12 : 6; }
};

}
