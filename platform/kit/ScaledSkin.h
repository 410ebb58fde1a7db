#pragma once

#include "SkinImageSet.h"

#include <memory>
#include <vector>

namespace blanktext {

// A skin's images scaled to the size of the element that shows them. Each image is scaled
// once for a size, shared with the elements that show it at the same size, and kept until
// the size changes.
class ScaledSkin {
public:
    explicit ScaledSkin(std::shared_ptr<const SkinImageSet> set);

    const SkinImageSet& Set() const { return *m_set; }
    // The slot's image scaled to `size`, or null when the slot holds no image.
    const Bitmap* Scaled(int slot, Size size);

private:
    std::shared_ptr<const SkinImageSet> m_set;
    Size m_size;
    std::vector<std::shared_ptr<const Bitmap>> m_scaled;
};

}
