#include "Picture.h"

#include <cairo.h>

#include <cstring>
#include <memory>

namespace blanktext {

namespace {

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePointer = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// Feeds the PNG reader from memory; running past the end is a read error, which makes the
// whole decode fail instead of returning a partial picture.
struct ByteReader {
    std::span<const unsigned char> bytes;
    std::size_t offset = 0;

    static cairo_status_t Read(void* closure, unsigned char* data, unsigned int length)
    {
        auto& reader = *static_cast<ByteReader*>(closure);
        if (reader.bytes.size() - reader.offset < length)
            return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, reader.bytes.data() + reader.offset, length);
        reader.offset += length;
        return CAIRO_STATUS_SUCCESS;
    }
};

}

std::optional<Bitmap> DecodePicture(std::span<const unsigned char> bytes)
{
    ByteReader reader{bytes};
    SurfacePointer decoded(cairo_image_surface_create_from_png_stream(&ByteReader::Read, &reader));
    if (cairo_surface_status(decoded.get()) != CAIRO_STATUS_SUCCESS)
        return std::nullopt;

    // The reader picks its own pixel format (no alpha channel for opaque pictures, wider
    // formats for deep ones), so every picture is painted once onto a premultiplied 32-bit
    // surface of the bitmap's layout.
    int width = cairo_image_surface_get_width(decoded.get());
    int height = cairo_image_surface_get_height(decoded.get());
    SurfacePointer converted(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* context = cairo_create(converted.get());
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(context, decoded.get(), 0, 0);
    cairo_paint(context);
    cairo_status_t status = cairo_status(context);
    cairo_destroy(context);
    if (status != CAIRO_STATUS_SUCCESS)
        return std::nullopt;

    cairo_surface_flush(converted.get());
    Bitmap picture(width, height);
    const unsigned char* rows = cairo_image_surface_get_data(converted.get());
    int stride = cairo_image_surface_get_stride(converted.get());
    for (int y = 0; y < height; ++y)
        std::memcpy(picture.Data() + static_cast<std::size_t>(y) * width, rows + static_cast<std::size_t>(y) * stride,
                    static_cast<std::size_t>(picture.Stride()));
    return picture;
}

}
