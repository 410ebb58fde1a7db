#include "ScaledSkin.h"

#include "NineGrid.h"

#include <map>
#include <tuple>

namespace blanktext {

namespace {

// Elements that show the same skin image at the same size share its scaled copy: the second
// button of a row costs no scaling. An entry lives as long as some element holds its copy,
// and such an element also holds the skin, so the image's address names one image only.
std::shared_ptr<const Bitmap> SharedScaledImage(const SkinImage& image, Size size)
{
    static std::map<std::tuple<const SkinImage*, int, int>, std::weak_ptr<const Bitmap>> shared;
    std::weak_ptr<const Bitmap>& entry = shared[{&image, size.width, size.height}];
    if (std::shared_ptr<const Bitmap> scaled = entry.lock())
        return scaled;
    auto scaled = std::make_shared<const Bitmap>(ScaleSkinImage(image, size));
    entry = scaled;
    return scaled;
}

}

ScaledSkin::ScaledSkin(std::shared_ptr<const SkinImageSet> set)
    : m_set(set ? std::move(set) : std::make_shared<const SkinImageSet>()), m_scaled(m_set->slots.size())
{
}

const Bitmap* ScaledSkin::Scaled(int slot, Size size)
{
    const SkinImage* image = m_set->Slot(slot);
    if (!image)
        return nullptr;
    if (size != m_size) {
        m_size = size;
        for (auto& scaled : m_scaled)
            scaled.reset();
    }
    std::shared_ptr<const Bitmap>& scaled = m_scaled[slot - 1];
    if (!scaled)
        scaled = SharedScaledImage(*image, size);
    return scaled.get();
}

}
