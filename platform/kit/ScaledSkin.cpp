#include "ScaledSkin.h"

#include "NineGrid.h"

namespace blanktext {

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
    std::optional<Bitmap>& scaled = m_scaled[slot - 1];
    if (!scaled)
        scaled = ScaleSkinImage(*image, size);
    return &*scaled;
}

}
