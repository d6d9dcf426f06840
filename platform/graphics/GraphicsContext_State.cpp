#include "platform/graphics/GraphicsContext.h"

#include "platform/graphics/GraphicsContextImpl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

void GraphicsContext::saveGState()
{
    if (!impl_->usable()) {
        return;
    }
    cairo_save(impl_->cr);
    impl_->states.push_back(impl_->state());
}

void GraphicsContext::restoreGState()
{
    if (!impl_->usable() || impl_->states.size() <= 1) {
        return;
    }
    // A restore may not reach below the state of an open layer.
    if (!impl_->layerDepths.empty() && impl_->states.size() <= impl_->layerDepths.back() + 1) {
        return;
    }
    cairo_restore(impl_->cr);
    impl_->states.pop_back();
}

void GraphicsContext::translateCTM(double tx, double ty)
{
    if (impl_->usable()) {
        cairo_translate(impl_->cr, tx, ty);
    }
}

void GraphicsContext::scaleCTM(double sx, double sy)
{
    if (impl_->usable() && sx != 0 && sy != 0 && std::isfinite(sx) && std::isfinite(sy)) {
        cairo_scale(impl_->cr, sx, sy);
    }
}

void GraphicsContext::rotateCTM(double radians)
{
    if (impl_->usable() && std::isfinite(radians)) {
        cairo_rotate(impl_->cr, radians);
    }
}

void GraphicsContext::concatCTM(const AffineTransform& t)
{
    if (!impl_->usable()) {
        return;
    }
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_matrix_t probe = m;
    if (cairo_matrix_invert(&probe) != CAIRO_STATUS_SUCCESS) {
        return; // a singular transform would put the cairo context into an error state
    }
    cairo_transform(impl_->cr, &m);
}

AffineTransform GraphicsContext::ctm() const
{
    if (!impl_->usable()) {
        return {};
    }
    cairo_matrix_t m;
    cairo_get_matrix(impl_->cr, &m);
    cairo_matrix_t inverseBase = impl_->base;
    cairo_matrix_invert(&inverseBase);
    cairo_matrix_t r;
    cairo_matrix_multiply(&r, &m, &inverseBase);
    return {r.xx, r.yx, r.xy, r.yy, r.x0, r.y0};
}

void GraphicsContext::setFillColor(const Color& color)
{
    impl_->state().fillColor = color;
    impl_->state().fillPattern.reset();
}

void GraphicsContext::setStrokeColor(const Color& color) { impl_->state().strokeColor = color; }

void GraphicsContext::setAlpha(double alpha)
{
    impl_->state().alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
}

void GraphicsContext::setBlendMode(BlendMode mode) { impl_->state().blendMode = mode; }
BlendMode GraphicsContext::blendMode() const { return impl_->states.back().blendMode; }

void GraphicsContext::setLineWidth(double width)
{
    if (std::isfinite(width) && width >= 0) {
        impl_->state().stroke.width = width;
    }
}

void GraphicsContext::setLineCap(LineCap cap) { impl_->state().stroke.cap = cap; }
void GraphicsContext::setLineJoin(LineJoin join) { impl_->state().stroke.join = join; }

void GraphicsContext::setMiterLimit(double limit)
{
    if (std::isfinite(limit)) {
        impl_->state().stroke.miterLimit = limit;
    }
}

void GraphicsContext::setLineDash(double phase, const std::vector<double>& lengths)
{
    double total = 0;
    for (double l : lengths) {
        if (!std::isfinite(l) || l < 0) {
            return;
        }
        total += l;
    }
    GState& s = impl_->state();
    s.dashPhase = std::isfinite(phase) ? phase : 0;
    s.dashes = total > 0 ? lengths : std::vector<double>{};
}

void GraphicsContext::setShouldAntialias(bool antialias) { impl_->state().antialias = antialias; }
void GraphicsContext::setInterpolationQuality(InterpolationQuality quality) { impl_->state().interpolation = quality; }

void GraphicsContext::setShadow(Size offset, double blur, const Color& color)
{
    ShadowState& sh = impl_->state().shadow;
    sh.offset = Size(std::isfinite(offset.width) ? offset.width : 0, std::isfinite(offset.height) ? offset.height : 0);
    sh.blur = std::isfinite(blur) && blur > 0 ? blur : 0;
    sh.color = color.toGenericRGB();
    sh.on = sh.color.components[3] > 0;
}

void GraphicsContext::clearShadow() { impl_->state().shadow = ShadowState{}; }

void GraphicsContext::clipToPath(const Path& path, FillRule rule)
{
    if (!impl_->usable()) {
        return;
    }
    cairo_t* cr = impl_->cr;
    cairo_new_path(cr);
    impl_->addPath(cr, path);
    cairo_set_fill_rule(cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_set_antialias(cr, impl_->state().antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_clip(cr);
    impl_->state().clipped = true;
}

void GraphicsContext::clipToRect(const Rect& rect)
{
    if (!impl_->usable() || rect.isNull()) {
        return;
    }
    cairo_t* cr = impl_->cr;
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_antialias(cr, impl_->state().antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_clip(cr);
    impl_->state().clipped = true;
}

namespace {

int coverageStride(int width) { return cairo_format_stride_for_width(CAIRO_FORMAT_A8, width); }

// The coverage bytes (A8 rows, cairo's stride) that a clip to `mask` reads.
std::shared_ptr<const std::uint8_t> makeCoverage(const Image& mask, const GraphicsContext::ParallelLoop& loop)
{
    const int w = mask.width();
    const int h = mask.height();
    const std::size_t stride = std::size_t(coverageStride(w));
    if (stride < std::size_t(w))
        return nullptr;
    std::shared_ptr<std::uint8_t> out(static_cast<std::uint8_t*>(std::malloc(stride * std::size_t(h))),
                                      [](std::uint8_t* p) { std::free(p); });
    if (!out)
        return nullptr;
    // The kind of mask is decided once, not per pixel: this runs for every pixel of a mask.
    const bool gray = mask.isGray();
    const Image bgra = gray ? mask : mask.convertedToBGRA();
    if (bgra.isNull())
        return nullptr;
    const bool coverageFromAlpha = !gray && mask.alphaInfo() != AlphaInfo::None &&
                                   mask.alphaInfo() != AlphaInfo::NoneSkipFirst &&
                                   mask.alphaInfo() != AlphaInfo::NoneSkipLast;
    const auto convertRows = [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const std::uint8_t* src = bgra.data() + static_cast<std::size_t>(y) * bgra.bytesPerRow();
            std::uint8_t* dst = out.get() + static_cast<std::size_t>(y) * stride;
            if (gray) {
                std::memcpy(dst, src, static_cast<std::size_t>(w));
            } else if (coverageFromAlpha) {
                for (int x = 0; x < w; ++x)
                    dst[x] = src[4 * x + 3];
            } else {
                std::memset(dst, 255, static_cast<std::size_t>(w));
            }
            // The row's padding is never read; cleared, the bytes are the same on every run.
            std::memset(dst + w, 0, stride - std::size_t(w));
        }
    };
    // A picture-sized mask is worth the threads when the context spreads its work.
    constexpr int kRowsPerPart = 64;
    if (loop && std::int64_t(w) * h >= (1 << 18)) {
        loop(std::size_t((h + kRowsPerPart - 1) / kRowsPerPart), [&](std::size_t part) {
            const int first = int(part) * kRowsPerPart;
            convertRows(first, std::min(h, first + kRowsPerPart));
        });
    } else {
        convertRows(0, h);
    }
    return out;
}

// The coverage of the last few large masks, kept while their images live: a pattern drawn through
// the same mask on every render would otherwise convert all its pixels again each time.
// Image pixels never change once made, so the same storage, size and layout give the same bytes.
// An entry whose pixels are gone is dropped on the next clip; at most a few are held at all.
struct KeptCoverage {
    std::weak_ptr<const std::uint8_t> pixels;
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    std::size_t bytesPerRow = 0;
    ImageFormat format;
    std::shared_ptr<const std::uint8_t> coverage;
};

bool sameLayout(const ImageFormat& a, const ImageFormat& b)
{
    return a.bitsPerComponent == b.bitsPerComponent && a.bitsPerPixel == b.bitsPerPixel && a.alphaInfo == b.alphaInfo &&
           a.byteOrder == b.byteOrder && a.colorSpace == b.colorSpace;
}

std::shared_ptr<const std::uint8_t> maskCoverage(const Image& mask, const GraphicsContext::ParallelLoop& loop)
{
    // Small masks are cheap to convert; keeping them would only hold memory.
    constexpr std::int64_t kKeptFrom = 1 << 18;
    constexpr std::size_t kKeptAtMost = 4;
    const std::shared_ptr<const std::uint8_t> pixels = mask.sharedBytes();
    if (!pixels || std::int64_t(mask.width()) * mask.height() < kKeptFrom)
        return makeCoverage(mask, loop);
    static std::mutex lock;
    static std::vector<KeptCoverage> kept;
    const auto matches = [&](const KeptCoverage& k) {
        return !k.pixels.owner_before(pixels) && !pixels.owner_before(k.pixels) && k.data == mask.data() &&
               k.width == mask.width() && k.height == mask.height() && k.bytesPerRow == mask.bytesPerRow() &&
               sameLayout(k.format, mask.format());
    };
    {
        std::lock_guard<std::mutex> hold(lock);
        std::erase_if(kept, [](const KeptCoverage& k) { return k.pixels.expired(); });
        for (const KeptCoverage& k : kept)
            if (matches(k))
                return k.coverage;
    }
    // Made outside the lock: the conversion may run on the loop's threads, and one of them may
    // come back here for another mask.
    std::shared_ptr<const std::uint8_t> made = makeCoverage(mask, loop);
    if (!made)
        return made;
    std::lock_guard<std::mutex> hold(lock);
    for (const KeptCoverage& k : kept)
        if (matches(k))
            return k.coverage;
    if (kept.size() >= kKeptAtMost)
        kept.erase(kept.begin());
    kept.push_back(KeptCoverage{pixels, mask.data(), mask.width(), mask.height(), mask.bytesPerRow(), mask.format(), made});
    return made;
}

} // namespace

void GraphicsContext::clipToMask(const Rect& rect, const Image& mask)
{
    if (!impl_->usable()) {
        return;
    }
    if (mask.isNull() || rect.isNull() || !(rect.size.width > 0) || !(rect.size.height > 0)) {
        // Nothing covers: everything afterwards is clipped away.
        cairo_new_path(impl_->cr);
        cairo_rectangle(impl_->cr, 0, 0, 0, 0);
        cairo_clip(impl_->cr);
        impl_->state().clipped = true;
        return;
    }
    const int w = mask.width();
    const int h = mask.height();
    const std::shared_ptr<const std::uint8_t> coverage = maskCoverage(mask, impl_->fillLoop);
    if (!coverage)
        return;
    // Each clip gets a surface of its own over the shared bytes: cairo only reads them, and a
    // surface is not shared between threads that draw at once.
    cairo_surface_t* a8 = cairo_image_surface_create_for_data(const_cast<std::uint8_t*>(coverage.get()), CAIRO_FORMAT_A8,
                                                              w, h, coverageStride(w));
    if (cairo_surface_status(a8) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(a8);
        return;
    }
    static const cairo_user_data_key_t bytesKey{};
    auto* holder = new std::shared_ptr<const std::uint8_t>(coverage);
    if (cairo_surface_set_user_data(a8, &bytesKey, holder, [](void* p) {
            delete static_cast<std::shared_ptr<const std::uint8_t>*>(p);
        }) != CAIRO_STATUS_SUCCESS) {
        delete holder;
        cairo_surface_destroy(a8);
        return;
    }
    PatternRef pattern = adoptPattern(cairo_pattern_create_for_surface(a8));
    cairo_surface_destroy(a8);
    // User space to mask pixels: the top row of the mask at the top of the rect.
    cairo_matrix_t userToPixel;
    cairo_matrix_init(&userToPixel, w / rect.size.width, 0, 0, -h / rect.size.height,
                      -rect.origin.x * w / rect.size.width, (rect.origin.y + rect.size.height) * h / rect.size.height);
    cairo_matrix_t deviceToUser;
    cairo_get_matrix(impl_->cr, &deviceToUser);
    cairo_matrix_invert(&deviceToUser);
    cairo_matrix_t deviceToPixel;
    cairo_matrix_multiply(&deviceToPixel, &deviceToUser, &userToPixel);
    cairo_pattern_set_matrix(pattern.get(), &deviceToPixel);
    cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_BILINEAR);
    // Edge pixels are repeated, as for images, so that a scaled mask does not fade at its
    // border; the rect clip below bounds it.
    cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
    impl_->state().masks.push_back(MaskClip{pattern});
    // Nothing outside the mask's rect is drawn either.
    clipToRect(rect);
}

Rect GraphicsContext::clipBoundingBox() const
{
    if (!impl_->usable()) {
        return Rect::null();
    }
    double x1, y1, x2, y2;
    cairo_clip_extents(impl_->cr, &x1, &y1, &x2, &y2);
    return Rect(x1, y1, x2 - x1, y2 - y1);
}

bool GraphicsContext::drawsAtFullCoverage() const
{
    if (!impl_->usable())
        return false;
    const GState& s = impl_->states.back();
    if (s.alpha < 1 || s.shadow.on || !s.masks.empty())
        return false;
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    bool whole = list->status == CAIRO_STATUS_SUCCESS;
    const auto integral = [](double v) { return v == std::round(v); };
    for (int i = 0; whole && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        whole = integral(r.x) && integral(r.y) && integral(r.width) && integral(r.height);
    }
    cairo_rectangle_list_destroy(list);
    return whole;
}

void GraphicsContext::beginTransparencyLayer(const Rect* bounds)
{
    if (!impl_->usable()) {
        return;
    }
    impl_->drawGatheredFills();
    saveGState();
    if (bounds != nullptr) {
        clipToRect(*bounds);
    }
    impl_->layerDepths.push_back(impl_->states.size() - 1);
    // The layer's own drawing starts with a fresh alpha, blend mode, shadow and image clips;
    // the saved ones apply when the layer is composited.
    GState inner = impl_->state();
    inner.alpha = 1;
    inner.blendMode = BlendMode::Normal;
    inner.shadow = ShadowState{};
    inner.masks.clear();
    cairo_push_group(impl_->cr);
    impl_->states.push_back(inner);
}

void GraphicsContext::endTransparencyLayer()
{
    if (!impl_->usable() || impl_->layerDepths.empty()) {
        return;
    }
    const std::size_t depth = impl_->layerDepths.back();
    // Balance any saves left open inside the layer.
    while (impl_->states.size() > depth + 2) {
        cairo_restore(impl_->cr);
        impl_->states.pop_back();
    }
    impl_->states.pop_back();
    impl_->layerDepths.pop_back();
    PatternRef group = adoptPattern(cairo_pop_group(impl_->cr));
    DrawShape shape;
    shape.kind = DrawShape::Paint;
    impl_->draw(shape, DrawSource{group.get(), impl_->state().alpha});
    restoreGState();
}

} // namespace platform
