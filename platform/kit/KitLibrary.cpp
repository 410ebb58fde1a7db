/*
 * Resolves and measures both standard skin fonts at start, stopping with a message box at the
 * first face not found.
 */
#include "KitLibrary.h"

#include "SkinFont.h"

namespace blanktext {

void StartKit(Host& host)
{
    for (const SkinFont& font : {SkinFont::Standard1(), SkinFont::Standard3()}) {
        FontSpec spec = font.Spec();
        auto face = ResolveFace(spec.face);
        if (!face) {
            host.ShowMessageBox("字体族创建失败", "信息", MessageIcon::NoIcon);
            return;
        }
        spec.face = *face;
        MetricsFor(spec);
    }
}

}
