#include "platform/graphics/AlphaBytesPainting.h"

#include "platform/graphics/GraphicsContextImpl.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Runs `paint` on an A8 surface over the pixels x0 <= x < x1, y0 <= y < y1 of the bytes, in the
// bytes' own coordinates. The bytes are wrapped directly when their rows already have cairo's
// stride; otherwise the rows go through a buffer of that stride and come back.
template <class Paint>
void paintRegion(std::uint8_t* bytes, int width, int x0, int y0, int x1, int y1, Paint paint)
{
    const int w = x1 - x0, h = y1 - y0;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, w);
    const bool direct = x0 == 0 && w == width && stride == width;
    std::vector<std::uint8_t> buffer;
    std::uint8_t* data = bytes + static_cast<std::size_t>(y0) * static_cast<std::size_t>(width);
    if (!direct) {
        buffer.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y)
            std::memcpy(buffer.data() + static_cast<std::size_t>(y) * stride,
                        bytes + (static_cast<std::size_t>(y0 + y) * width + x0), static_cast<std::size_t>(w));
        data = buffer.data();
    }
    cairo_surface_t* surface = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_A8, w, h, stride);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_t* cr = cairo_create(surface);
        cairo_translate(cr, -x0, -y0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
    cairo_surface_destroy(surface);
    if (!direct)
        for (int y = 0; y < h; ++y)
            std::memcpy(bytes + (static_cast<std::size_t>(y0 + y) * width + x0),
                        buffer.data() + static_cast<std::size_t>(y) * stride, static_cast<std::size_t>(w));
}

bool usable(const std::uint8_t* bytes, int width, int height, const Path& path)
{
    return bytes && width > 0 && height > 0 && !path.isEmpty();
}

} // namespace

bool fillPathInAlphaBytes(std::uint8_t* bytes, int width, int height, const Path& path, std::uint8_t value)
{
    if (!usable(bytes, width, height, path))
        return false;
    const Rect box = path.boundingBox();
    if (!std::isfinite(box.origin.x) || !std::isfinite(box.origin.y) || !std::isfinite(box.size.width)
        || !std::isfinite(box.size.height))
        return false;
    // One pixel more on every side for the anti-aliased edge.
    const int x0 = static_cast<int>(std::clamp(std::floor(box.origin.x) - 1, 0.0, double(width)));
    const int y0 = static_cast<int>(std::clamp(std::floor(box.origin.y) - 1, 0.0, double(height)));
    const int x1 = static_cast<int>(std::clamp(std::ceil(box.origin.x + box.size.width) + 1, 0.0, double(width)));
    const int y1 = static_cast<int>(std::clamp(std::ceil(box.origin.y + box.size.height) + 1, 0.0, double(height)));
    if (x1 <= x0 || y1 <= y0)
        return false;
    paintRegion(bytes, width, x0, y0, x1, y1, [&](cairo_t* cr) {
        appendPathToCairo(cr, path);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_set_source_rgba(cr, 0, 0, 0, value / 255.0);
        cairo_fill(cr);
    });
    return true;
}

bool fillOutsideOfPathInAlphaBytes(std::uint8_t* bytes, int width, int height, const Path& path, std::uint8_t value)
{
    if (!usable(bytes, width, height, path))
        return false;
    paintRegion(bytes, width, 0, 0, width, height, [&](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, width, height);
        appendPathToCairo(cr, path);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_set_source_rgba(cr, 0, 0, 0, value / 255.0);
        cairo_fill(cr);
    });
    return true;
}

} // namespace platform
