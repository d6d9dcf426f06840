// An image drawn unscaled on whole pixels through one image mask, in rows of pixels on several
// threads. Every pixel of such a drawing depends on its own image and mask pixels alone, so the
// rows give the bytes of the whole drawn at once; each row is drawn by cairo as the whole would
// be, through surfaces, patterns and a context of its own over the same pixels (cairo keeps
// state in all of them, so none is shared between threads).

#include "platform/graphics/GraphicsContext.h"

#include "platform/graphics/GraphicsContextImpl.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

constexpr int kRowsPerPart = 64;

struct PixelBox {
    int x0, y0, x1, y1;
};

// A pattern like `pattern` over a surface of its own on the same pixels; null when the pattern
// is not over an image surface.
cairo_pattern_t* samePatternOverOwnSurface(cairo_pattern_t* pattern, const cairo_matrix_t& matrix)
{
    cairo_surface_t* surface = nullptr;
    if (cairo_pattern_get_surface(pattern, &surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    cairo_surface_flush(surface);
    cairo_surface_t* own = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(surface), cairo_image_surface_get_format(surface),
        cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
        cairo_image_surface_get_stride(surface));
    cairo_pattern_t* made = cairo_pattern_create_for_surface(own);
    cairo_surface_destroy(own);
    cairo_pattern_set_matrix(made, &matrix);
    cairo_pattern_set_filter(made, cairo_pattern_get_filter(pattern));
    cairo_pattern_set_extend(made, cairo_pattern_get_extend(pattern));
    return made;
}

bool isImageSurfacePattern(cairo_pattern_t* pattern)
{
    cairo_surface_t* surface = nullptr;
    return cairo_pattern_get_type(pattern) == CAIRO_PATTERN_TYPE_SURFACE &&
           cairo_pattern_get_surface(pattern, &surface) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE && cairo_image_surface_get_data(surface) != nullptr;
}

} // namespace

bool GraphicsContext::Impl::drawImageAreaThroughMaskInRows(const cairo_matrix_t& deviceToImage, cairo_pattern_t* image,
                                                           int x0, int y0, int x1, int y1)
{
    if (!fillLoop || kind != ContextKind::Bitmap || gray || !layerDepths.empty() || state().masks.size() != 1 ||
        cairo_get_target(cr) != surface)
        return false;
    cairo_pattern_t* mask = state().masks.front().pattern.get();
    if (!isImageSurfacePattern(image) || !isImageSurfacePattern(mask))
        return false;
    // The clip as whole-pixel rects in device space, each within the area and the bitmap.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    std::vector<PixelBox> boxes;
    bool whole = list->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; whole && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        whole = r.x == std::round(r.x) && r.y == std::round(r.y) && r.width == std::round(r.width) &&
                r.height == std::round(r.height) && std::abs(r.x) < 1e7 && std::abs(r.y) < 1e7 && r.width < 1e7 &&
                r.height < 1e7;
        if (!whole)
            break;
        const PixelBox b{std::max({int(r.x), x0, 0}), std::max({int(r.y), y0, 0}),
                         std::min({int(r.x + r.width), x1, width}), std::min({int(r.y + r.height), y1, height})};
        if (b.x0 < b.x1 && b.y0 < b.y1)
            boxes.push_back(b);
    }
    cairo_rectangle_list_destroy(list);
    if (!whole)
        return false;
    if (boxes.empty())
        return true; // the clip leaves nothing to draw
    int top = height, bottom = 0;
    for (const PixelBox& b : boxes) {
        top = std::min(top, b.y0);
        bottom = std::max(bottom, b.y1);
    }
    // The image's place as cairo sees it: a shift by whole pixels (within a millionth of one).
    cairo_matrix_t toImage = deviceToImage;
    toImage.x0 = std::round(toImage.x0);
    toImage.y0 = std::round(toImage.y0);
    cairo_matrix_t toMask;
    cairo_pattern_get_matrix(mask, &toMask);
    cairo_surface_flush(surface);
    std::uint8_t* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int parts = (bottom - top + kRowsPerPart - 1) / kRowsPerPart;
    fillLoop(std::size_t(parts), [&](std::size_t part) {
        const int rowTop = top + int(part) * kRowsPerPart;
        const int rowBottom = std::min(bottom, rowTop + kRowsPerPart);
        cairo_surface_t* own = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
        cairo_t* c = cairo_create(own);
        bool any = false;
        for (const PixelBox& b : boxes) {
            const int by0 = std::max(b.y0, rowTop), by1 = std::min(b.y1, rowBottom);
            if (by0 < by1) {
                cairo_rectangle(c, b.x0, by0, b.x1 - b.x0, by1 - by0);
                any = true;
            }
        }
        if (any) {
            cairo_clip(c);
            cairo_pattern_t* ownImage = samePatternOverOwnSurface(image, toImage);
            cairo_pattern_t* ownMask = samePatternOverOwnSurface(mask, toMask);
            cairo_set_source(c, ownImage);
            cairo_set_operator(c, CAIRO_OPERATOR_OVER);
            cairo_mask(c, ownMask);
            cairo_pattern_destroy(ownImage);
            cairo_pattern_destroy(ownMask);
        }
        cairo_destroy(c);
        cairo_surface_finish(own);
        cairo_surface_destroy(own);
    });
    cairo_surface_mark_dirty(surface);
    return true;
}

} // namespace platform
