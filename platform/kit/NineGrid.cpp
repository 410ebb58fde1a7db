/*
 * Draws a rectangle of a bitmap into a target by the nine-grid rule and builds scaled copies of
 * skin images. DrawNineGrid cuts the source and the target into three columns and three rows at
 * the margins and hands each pair of pieces to DrawPiece, which chooses the resampling filter from
 * the two piece sizes. ScaleSkinImage runs that drawing into a fresh bitmap of the requested size.
 */
#include "NineGrid.h"

#include "Resampling.h"

namespace blanktext {

namespace {

void DrawPiece(Canvas& canvas, const Bitmap& image, const Rect& from, const Rect& to)
{
    // Pieces with nothing to copy or nowhere to go are skipped, so a zero-width middle column or
    // row draws nothing.
    if (from.IsEmpty() || to.IsEmpty())
        return;
    canvas.DrawBitmap(image, from, to, ResampleFilter({from.width, from.height}, {to.width, to.height}));
}

}

void DrawNineGrid(Canvas& canvas, const Bitmap& image, const Rect& source, const Insets& margins, const Rect& target)
{
    const int w = target.width;
    const int h = target.height;
    // At the same size the image is drawn whole.
    if (w == source.width && h == source.height) {
        DrawPiece(canvas, image, source, target);
        return;
    }
    // A target that is larger in both directions always uses the grid, however small the margins;
    // only a shrinking target can fall back to stretching the whole image.
    const bool smaller = w < source.width || h < source.height;
    if (smaller && (w < margins.left + margins.right || h < margins.top + margins.bottom)) {
        DrawPiece(canvas, image, source, target);
        return;
    }

    // Column and row boundaries of the source and of the target: left margin, middle, right
    // margin; top margin, middle, bottom margin.
    const int source_x[4] = {source.x, source.x + margins.left, source.Right() - margins.right, source.Right()};
    // For example, a 30-wide source with margins 10 and 10 into a 50-wide target gives source
    // columns {0, 10, 20, 30} and target columns {0, 10, 40, 50}. The corners keep their 10 pixels
    // and the 10-pixel middle stretches to 30.
    const int source_y[4] = {source.y, source.y + margins.top, source.Bottom() - margins.bottom, source.Bottom()};
    const int target_x[4] = {target.x, target.x + margins.left, target.Right() - margins.right, target.Right()};
    const int target_y[4] = {target.y, target.y + margins.top, target.Bottom() - margins.bottom, target.Bottom()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect from{source_x[column], source_y[row], source_x[column + 1] - source_x[column],
                            source_y[row + 1] - source_y[row]};
            const Rect to{target_x[column], target_y[row], target_x[column + 1] - target_x[column],
                          target_y[row + 1] - target_y[row]};
            DrawPiece(canvas, image, from, to);
        }
    }
}

Bitmap ScaleSkinImage(const SkinImage& image, Size size)
{
    Bitmap scaled(size.width, size.height);
    // A zero-sized result gets no canvas and is returned empty.
    if (!scaled.IsEmpty()) {
        auto canvas = OpenCanvas(scaled);
        DrawNineGrid(*canvas, image.picture, image.SourceRect(), image.grid, {0, 0, size.width, size.height});
    }
    return scaled;
}

}
