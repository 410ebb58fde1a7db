/*
 * Copies a skin font's spec, with its face resolved where possible.
 */
#include "InstalledFont.h"

namespace blanktext {

FontSpec InstalledFont(const SkinFont& font)
{
    FontSpec spec = font.Spec();
    if (auto face = ResolveFace(spec.face))
        spec.face = *face;
    return spec;
}

}
