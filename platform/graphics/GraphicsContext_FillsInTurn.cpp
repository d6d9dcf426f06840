// Fills in turn: many small plain fills (sprites, dabs) gathered and drawn on several threads
// with the bytes of drawing them one after another.
//
// Each fill is drawn by cairo exactly as drawPrimitive would draw it (the same transform, path,
// rule, anti-aliasing and solid source, operator over, no clip), only through a cairo context of
// its own over the same pixels: cairo's coverage of a fill depends on the fill alone, so it is
// the same wherever it is drawn from. What can differ is the order in which fills that share
// pixels blend: each fill therefore waits until the earlier fills whose pixels it may share are
// drawn, and fills that share none draw at once.

#include "platform/graphics/GraphicsContext.h"

#include "platform/graphics/GraphicsContextImpl.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// Below this many gathered fills the waves are not worth their set-up.
constexpr std::size_t kFewestFillsToSpread = 8;
// A rect on whole pixels is drawn in parts of this many rows.
constexpr int kRowsPerRectPart = 64;

void drawFill(cairo_t* c, const GatheredFill& fill)
{
    cairo_save(c);
    cairo_set_matrix(c, &fill.ctm);
    cairo_new_path(c);
    cairo_set_antialias(c, fill.antialias);
    cairo_set_operator(c, CAIRO_OPERATOR_OVER);
    appendPathToCairo(c, fill.path);
    cairo_set_fill_rule(c, fill.rule);
    PatternRef source = adoptPattern(cairo_pattern_create_rgba(fill.rgba[0], fill.rgba[1], fill.rgba[2], fill.rgba[3]));
    cairo_set_source(c, source.get());
    cairo_fill(c);
    cairo_restore(c);
}

// The device pixels a fill may touch: its control points' box under the transform, one pixel
// more on every side for the anti-aliased edge, within the surface. Anything not finite may
// touch everything.
void setReach(GatheredFill& fill, const Path& path, int width, int height)
{
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    bool finite = true;
    for (const PathElement& e : path.elements()) {
        const int count = e.type == PathElementType::Close ? 0
                          : e.type == PathElementType::Quad ? 2
                          : e.type == PathElementType::Cubic ? 3
                                                             : 1;
        for (int i = 0; i < count; ++i) {
            double x = e.points[i].x, y = e.points[i].y;
            cairo_matrix_transform_point(&fill.ctm, &x, &y);
            finite = finite && std::isfinite(x) && std::isfinite(y);
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
    if (!finite || !(maxX >= minX) || !(maxY >= minY)) {
        fill.x0 = 0;
        fill.y0 = 0;
        fill.x1 = width;
        fill.y1 = height;
        return;
    }
    const auto clampTo = [](double v, int limit) {
        return int(std::clamp(v, 0.0, double(limit)));
    };
    fill.x0 = clampTo(std::floor(minX) - 1, width);
    fill.y0 = clampTo(std::floor(minY) - 1, height);
    fill.x1 = clampTo(std::ceil(maxX) + 1, width);
    fill.y1 = clampTo(std::ceil(maxY) + 1, height);
}

} // namespace

void GraphicsContext::beginSpreadingWork(ParallelLoop loop)
{
    impl_->drawGatheredFills();
    impl_->outerLoops.push_back(std::move(impl_->fillLoop));
    impl_->fillLoop = std::move(loop);
    impl_->gatheringFills = static_cast<bool>(impl_->fillLoop);
}

void GraphicsContext::endSpreadingWork()
{
    impl_->drawGatheredFills();
    if (impl_->outerLoops.empty()) {
        impl_->fillLoop = nullptr;
    } else {
        impl_->fillLoop = std::move(impl_->outerLoops.back());
        impl_->outerLoops.pop_back();
    }
    impl_->gatheringFills = static_cast<bool>(impl_->fillLoop);
}

bool GraphicsContext::Impl::gatherFill(const Path& path, FillRule rule)
{
    if (!gatheringFills || !usable() || kind != ContextKind::Bitmap || gray || !layerDepths.empty())
        return false;
    const GState& s = state();
    if (s.fillPattern || s.blendMode != BlendMode::Normal || s.shadow.on || !s.masks.empty() || s.clipped)
        return false;
    GatheredFill fill;
    fill.path = path;
    cairo_get_matrix(cr, &fill.ctm);
    const Color c = s.fillColor.toGenericRGB();
    fill.rgba[0] = c.components[0];
    fill.rgba[1] = c.components[1];
    fill.rgba[2] = c.components[2];
    fill.rgba[3] = c.components[3] * s.alpha;
    fill.rule = rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
    fill.antialias = s.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE;
    // A rect on whole device pixels covers each of them in full (cairo fills it as boxes),
    // so it may as well be rows of rects: those draw at once, each with the sprites over it.
    Rect rect;
    if (path.isRect(&rect) && fill.ctm.xy == 0 && fill.ctm.yx == 0) {
        double x0 = rect.origin.x, y0 = rect.origin.y;
        double x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
        cairo_matrix_transform_point(&fill.ctm, &x0, &y0);
        cairo_matrix_transform_point(&fill.ctm, &x1, &y1);
        const auto whole = [](double v) { return std::isfinite(v) && v == std::round(v) && std::abs(v) < 1e7; };
        if (whole(x0) && whole(y0) && whole(x1) && whole(y1)) {
            const int left = int(std::max(0.0, std::min(x0, x1))), right = int(std::min(double(width), std::max(x0, x1)));
            const int top = int(std::max(0.0, std::min(y0, y1))), bottom = int(std::min(double(height), std::max(y0, y1)));
            if (left >= right || top >= bottom)
                return true; // covers no pixel of the bitmap: draws nothing
            cairo_matrix_init_identity(&fill.ctm);
            for (int y = top; y < bottom; y += kRowsPerRectPart) {
                GatheredFill part = fill;
                const int end = std::min(bottom, y + kRowsPerRectPart);
                part.path = Path::fromRect(Rect(left, y, right - left, end - y));
                part.x0 = left;
                part.x1 = right;
                part.y0 = y;
                part.y1 = end;
                gatheredFills.push_back(std::move(part));
            }
            return true;
        }
    }
    setReach(fill, path, width, height);
    gatheredFills.push_back(std::move(fill));
    return true;
}

void GraphicsContext::Impl::drawGatheredFills()
{
    if (gatheredFills.empty())
        return;
    std::vector<GatheredFill> fills;
    fills.swap(gatheredFills);
    if (!usable())
        return;
    cairo_surface_flush(surface);
    std::uint8_t* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // The fills draw through surfaces and contexts of their own over the same pixels: the
    // context's own state (a clip or layer begun since) stays out, and cairo keeps state in
    // both, so none is shared between threads.
    if (fills.size() < kFewestFillsToSpread || !fillLoop) {
        cairo_surface_t* own = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
        cairo_t* c = cairo_create(own);
        for (const GatheredFill& fill : fills)
            drawFill(c, fill);
        cairo_destroy(c);
        cairo_surface_finish(own);
        cairo_surface_destroy(own);
        cairo_surface_mark_dirty(surface);
        return;
    }
    // On a grid of tiles, each tile remembers the latest fill that may touch it; a fill waits
    // for the latest one on each of its tiles, which itself waited for those before it there.
    // So a fill comes after every earlier fill whose reach shares a tile with its own (a little
    // more than sharing pixels, never less), and fills apart from one another draw at once.
    int tile = 32;
    while ((std::int64_t(width) / tile + 1) * (std::int64_t(height) / tile + 1) > (1 << 16))
        tile *= 2;
    const int columns = width / tile + 1;
    const int rows = height / tile + 1;
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> latest(std::size_t(columns) * std::size_t(rows), kNone);
    std::vector<std::size_t> firstWait(fills.size() + 1, 0);
    std::vector<std::uint32_t> waits;
    for (std::size_t i = 0; i < fills.size(); ++i) {
        firstWait[i] = waits.size();
        const GatheredFill& f = fills[i];
        if (f.x0 >= f.x1 || f.y0 >= f.y1)
            continue; // touches nothing: waits for nothing, draws nothing
        const int tx0 = f.x0 / tile, tx1 = (f.x1 - 1) / tile, ty0 = f.y0 / tile, ty1 = (f.y1 - 1) / tile;
        for (int ty = ty0; ty <= ty1; ++ty)
            for (int tx = tx0; tx <= tx1; ++tx) {
                std::uint32_t& last = latest[std::size_t(ty) * std::size_t(columns) + std::size_t(tx)];
                if (last != kNone)
                    waits.push_back(last);
                last = std::uint32_t(i);
            }
        std::sort(waits.begin() + std::ptrdiff_t(firstWait[i]), waits.end());
        waits.erase(std::unique(waits.begin() + std::ptrdiff_t(firstWait[i]), waits.end()), waits.end());
    }
    firstWait[fills.size()] = waits.size();
    // Each fill counts the earlier fills it still waits for; a fill whose count reaches nought
    // is ready, and lanes take the earliest ready fill, so none sits waiting behind a fill that
    // cannot start. A lane with nothing ready sleeps while another lane draws (whose fill may
    // free some), and ends once nothing is ready or being drawn: then every fill is drawn, since
    // a fill not drawn waits, through its chain, for one that is ready or being drawn. A lane
    // never waits on a lane that has not started, so the lanes always finish, whatever the loop
    // runs at once.
    std::vector<std::uint32_t> waitingFor(fills.size());
    std::vector<std::size_t> firstFreed(fills.size() + 1, 0);
    for (std::size_t i = 0; i < fills.size(); ++i) {
        waitingFor[i] = std::uint32_t(firstWait[i + 1] - firstWait[i]);
        for (std::size_t w = firstWait[i]; w < firstWait[i + 1]; ++w)
            ++firstFreed[waits[w] + 1];
    }
    for (std::size_t i = 0; i < fills.size(); ++i)
        firstFreed[i + 1] += firstFreed[i];
    std::vector<std::uint32_t> freed(waits.size());
    {
        std::vector<std::size_t> at(firstFreed.begin(), firstFreed.end() - 1);
        for (std::size_t i = 0; i < fills.size(); ++i)
            for (std::size_t w = firstWait[i]; w < firstWait[i + 1]; ++w)
                freed[at[waits[w]]++] = std::uint32_t(i);
    }
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::uint32_t> ready; // a heap, earliest fill on top
    for (std::size_t i = 0; i < fills.size(); ++i)
        if (waitingFor[i] == 0)
            ready.push_back(std::uint32_t(i));
    std::make_heap(ready.begin(), ready.end(), std::greater<>());
    std::size_t beingDrawn = 0;
    const std::size_t lanes = std::min<std::size_t>(fills.size(), std::max(1u, std::thread::hardware_concurrency()));
    fillLoop(lanes, [&](std::size_t) {
        cairo_surface_t* own = nullptr;
        cairo_t* c = nullptr;
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            changed.wait(hold, [&] { return !ready.empty() || beingDrawn == 0; });
            if (ready.empty())
                break;
            std::pop_heap(ready.begin(), ready.end(), std::greater<>());
            const std::uint32_t i = ready.back();
            ready.pop_back();
            ++beingDrawn;
            hold.unlock();
            const GatheredFill& f = fills[i];
            if (f.x0 < f.x1 && f.y0 < f.y1) {
                if (!c) {
                    own = cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
                    c = cairo_create(own);
                }
                drawFill(c, f);
            }
            hold.lock();
            --beingDrawn;
            std::size_t madeReady = 0;
            for (std::size_t k = firstFreed[i]; k < firstFreed[i + 1]; ++k)
                if (--waitingFor[freed[k]] == 0) {
                    ready.push_back(freed[k]);
                    std::push_heap(ready.begin(), ready.end(), std::greater<>());
                    ++madeReady;
                }
            // Sleepers wake for new fills, and all of them once nothing is left to wait for.
            if (beingDrawn == 0 && ready.empty())
                changed.notify_all();
            else if (madeReady > 1)
                changed.notify_all();
            else if (madeReady == 1)
                changed.notify_one();
        }
        hold.unlock();
        if (c) {
            cairo_destroy(c);
            cairo_surface_finish(own);
            cairo_surface_destroy(own);
        }
    });
    cairo_surface_mark_dirty(surface);
}

} // namespace platform
