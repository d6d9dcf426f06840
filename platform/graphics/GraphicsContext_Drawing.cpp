/*
 * Turns fill, stroke, clear, image and pattern calls into cairo drawing. Rect and ellipse calls
 * build a path and pass through fillPath or strokePath, which pair a shape with a source and hand
 * both to impl_->draw. A fill is first offered to gatherFill, which may keep it to be drawn later.
 * clearRect works on the cairo context itself, so it has to draw the gathered fills first.
 * setFillPattern draws nothing on the target: it records one tile and stores it in the state for
 * later fills.
 */
#include "platform/graphics/GraphicsContext.h"

#include "platform/graphics/GraphicsContextImpl.h"

#include <cmath>

namespace platform {

namespace {

// Cairo tells user data apart by the key's address, so the contents do not matter.
const cairo_user_data_key_t kImageKey{};

// A cairo surface over an image's pixels that keeps them alive as long as cairo holds it (PDF
// output keeps sources until the page ends).
cairo_surface_t* surfaceForImage(const Image& image)
{
    Image bgra = image.convertedToBGRA();
    if (bgra.isNull()) {
        return nullptr;
    }
    cairo_surface_t* s = cairo_image_surface_create_for_data(const_cast<std::uint8_t*>(bgra.data()), CAIRO_FORMAT_ARGB32,
                                                             bgra.width(), bgra.height(),
                                                             static_cast<int>(bgra.bytesPerRow()));
    // Cairo reports failure through an error surface rather than null, hence the status check.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    // The surface already points at these pixels, so this relies on the move leaving the buffer at
    // the same address.
    auto* keep = new Image(std::move(bgra));
    // Cairo runs this deleter when the last reference to the surface goes, which may be long after
    // drawImage has returned.
    cairo_surface_set_user_data(s, &kImageKey, keep, [](void* p) { delete static_cast<Image*>(p); });
    return s;
}

cairo_filter_t filterFor(InterpolationQuality q)
{
    switch (q) {
    case InterpolationQuality::None: return CAIRO_FILTER_NEAREST;
    case InterpolationQuality::Low: return CAIRO_FILTER_BILINEAR;
    case InterpolationQuality::High: return CAIRO_FILTER_BEST;
    case InterpolationQuality::Medium:
    case InterpolationQuality::Default: return CAIRO_FILTER_GOOD;
    }
    return CAIRO_FILTER_GOOD;
}

bool finiteRect(const Rect& r)
{
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

} // namespace

void GraphicsContext::fillPath(const Path& path, FillRule rule)
{
    if (!impl_->usable() || path.isEmpty()) {
        return;
    }
    // True means the fill is dealt with: either queued with a copy of the path and state, or found
    // to cover no pixel.
    if (impl_->gatherFill(path, rule)) {
        return;
    }
    PatternRef source = impl_->fillSource();
    DrawShape shape;
    shape.kind = DrawShape::Fill;
    shape.path = &path;
    shape.rule = rule;
    // DrawSource takes a bare pointer, so the local source must outlive this call. The state's
    // alpha is passed separately for a pattern only; otherwise the factor is 1.0.
    impl_->draw(shape, DrawSource{source.get(), impl_->state().fillPattern ? impl_->state().alpha : 1.0});
}

void GraphicsContext::strokePath(const Path& path)
{
    // Written as a negated comparison so that a NaN width is turned away along with zero and
    // negative ones.
    if (!impl_->usable() || path.isEmpty() || !(impl_->state().stroke.width > 0)) {
        return;
    }
    PatternRef source = impl_->strokeSource();
    DrawShape shape;
    shape.kind = DrawShape::Stroke;
    shape.path = &path;
    impl_->draw(shape, DrawSource{source.get(), 1.0});
}

void GraphicsContext::fillRect(const Rect& rect)
{
    if (rect.isNull() || !finiteRect(rect)) {
        return;
    }
    fillPath(Path::fromRect(rect));
}

void GraphicsContext::strokeRect(const Rect& rect)
{
    if (rect.isNull() || !finiteRect(rect)) {
        return;
    }
    strokePath(Path::fromRect(rect));
}

void GraphicsContext::fillEllipseInRect(const Rect& rect)
{
    if (rect.isNull() || !finiteRect(rect)) {
        return;
    }
    fillPath(Path::fromEllipseInRect(rect));
}

void GraphicsContext::clearRect(const Rect& rect)
{
    if (!impl_->usable() || rect.isNull() || !finiteRect(rect)) {
        return;
    }
    // Gathered fills were issued before this call; drawn afterwards, they would reappear in the
    // cleared area.
    impl_->drawGatheredFills();
    cairo_t* cr = impl_->cr;
    // The save keeps the clear operator from leaking into later drawing. It does not cover the
    // current path, which is why new_path comes next.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
}

void GraphicsContext::drawImage(const Rect& rect, const Image& image)
{
    // A zero width or height would be a divisor in the matrix below.
    if (!impl_->usable() || image.isNull() || rect.isNull() || !finiteRect(rect) || rect.size.width == 0 ||
        rect.size.height == 0) {
        return;
    }
    cairo_surface_t* surface = surfaceForImage(image);
    if (surface == nullptr) {
        return;
    }
    PatternRef pattern = adoptPattern(cairo_pattern_create_for_surface(surface));
    // The pattern holds its own reference, so the surface and its pixels now live as long as the
    // pattern.
    cairo_surface_destroy(surface);
    const double w = image.width();
    const double h = image.height();
    // User space to image pixels: the image's first row at the top of the rect.
    cairo_matrix_t m;
    // For a 100 by 50 image in the rect (10, 20, 200, 100), x maps to 0.5x - 5 and y to -0.5y +
    // 60. The rect's top left (10, 120) gives pixel (0, 0), and (210, 20) gives (100, 50).
    cairo_matrix_init(&m, w / rect.size.width, 0, 0, -h / rect.size.height, -rect.origin.x * w / rect.size.width,
                      (rect.origin.y + rect.size.height) * h / rect.size.height);
    cairo_pattern_set_matrix(pattern.get(), &m);
    cairo_pattern_set_filter(pattern.get(), filterFor(impl_->state().interpolation));
    // Edge pixels are repeated so that scaling does not fade the image's border; the rect
    // bounds the drawing.
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    DrawShape shape;
    shape.kind = DrawShape::RectArea;
    shape.rect = rect;
    impl_->draw(shape, DrawSource{pattern.get(), impl_->state().alpha});
}

void GraphicsContext::setFillPattern(const TiledPattern& pattern, Point phase)
{
    // A step that is zero, negative or NaN falls back to the cell's size. If that gives no
    // positive finite step either, the call returns and the previous fill pattern stays set.
    const double stepX = pattern.xStep > 0 ? pattern.xStep : pattern.cellSize.width;
    const double stepY = pattern.yStep > 0 ? pattern.yStep : pattern.cellSize.height;
    if (!impl_->usable() || !(stepX > 0) || !(stepY > 0) || !std::isfinite(stepX) || !std::isfinite(stepY)) {
        return;
    }
    cairo_matrix_t patternToBase;
    const AffineTransform& t = pattern.matrix;
    // The phase is added to the translation, so it shifts the tiles in base space, unscaled by the
    // pattern's matrix.
    cairo_matrix_init(&patternToBase, t.a, t.b, t.c, t.d, t.tx + phase.x, t.ty + phase.y);
    cairo_matrix_t baseToPattern = patternToBase;
    if (cairo_matrix_invert(&baseToPattern) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    // The cell is recorded, so vector output keeps it as vectors and bitmaps render it at the
    // resolution it is used at.
    cairo_rectangle_t extents{0, 0, stepX, stepY};
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    cairo_t* cellCr = cairo_create(recording);
    if (pattern.drawCell) {
        // The cell context draws through cellCr, so its scope closes before cellCr is destroyed.
        std::unique_ptr<GraphicsContext> cell = createForCairo(cellCr, stepY, impl_->kind);
        if (cell) {
            cell->clipToRect(Rect(0, 0, stepX, stepY));
            pattern.drawCell(*cell);
        }
    }
    cairo_destroy(cellCr);
    PatternRef source = adoptPattern(cairo_pattern_create_for_surface(recording));
    cairo_surface_destroy(recording);
    cairo_pattern_set_extend(source.get(), CAIRO_EXTEND_REPEAT);
    // Pattern space is y-up; the recorded tile is y-down.
    cairo_matrix_t flip;
    // With stepY 10, pattern y 0 becomes tile y 10, and y 10 becomes 0.
    cairo_matrix_init(&flip, 1, 0, 0, -1, 0, stepY);
    cairo_matrix_t baseToTile;
    // Cairo applies the first factor first: base to pattern, then the flip. With an identity
    // matrix, phase y 3 and stepY 10, base y 13 becomes 10, then tile row 0.
    cairo_matrix_multiply(&baseToTile, &baseToPattern, &flip);
    // The matrix is kept beside the pattern, not set on it here, so the two must be replaced
    // together.
    impl_->state().fillPattern = source;
    impl_->state().fillPatternMatrix = baseToTile;
}

} // namespace platform
