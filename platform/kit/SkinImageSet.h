#pragma once

#include "canvas/Bitmap.h"
#include "canvas/Geometry.h"

#include <optional>
#include <vector>

namespace blanktext {

// Distances in from the four sides of a rectangle.
struct Insets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const Insets&, const Insets&) = default;
};

// One state image of a skin: a picture with alpha, the margins by which it is scaled
// nine-grid, the inset of the content drawn over it and, optionally, the part of the
// picture to use.
struct SkinImage {
    Bitmap picture;
    Insets grid;
    Insets content;
    std::optional<Rect> source;

    Rect SourceRect() const { return source ? *source : Rect{0, 0, picture.Width(), picture.Height()}; }
};

// The skin of an element: state-image slots, numbered from 1, each empty or holding an
// image. The element picks a slot by its state.
struct SkinImageSet {
    std::vector<std::optional<SkinImage>> slots;
    // Captions drawn over the skin stay on one line.
    bool single_line = false;

    // The image of a slot, or null when the slot is empty or does not exist.
    const SkinImage* Slot(int number) const
    {
        if (number < 1 || number > static_cast<int>(slots.size()) || !slots[number - 1])
            return nullptr;
        return &*slots[number - 1];
    }
};

}
