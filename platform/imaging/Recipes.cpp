/*
 * Builds images as trees of recipes that compute pixels only when a region is asked for. The
 * functions at the end wrap their arguments in a recipe object with an extent. Its render() fills
 * the buffer it is given, and a recipe with inputs first calls evaluate() on them for the region
 * it needs, so requests run down to the leaves and pixels come back up. Pixels that a recipe does
 * not write keep the transparent zeros of the buffer.
 */
#include "platform/imaging/Recipes.h"

#include "platform/foundation/ParallelRange.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::imaging::recipes {

namespace {

// Runs body(y) for every row of the buffer, rows in parallel.
template <class Body>
void forEachRow(const PixelRect& r, Body body)
{
    // Rows run concurrently, so body may write only to its own row. The callables that recipes
    // invoke from here can be called from several threads at once and must not change shared state
    // without locking.
    parallelForRange(r.y, r.maxY(), 16, [&](std::int64_t begin, std::int64_t end) {
        for (std::int64_t y = begin; y != end; ++y)
            body(y);
    });
}

class EmptyRecipe final : public ImageRecipe {
public:
    EmptyRecipe() : ImageRecipe(Rect::null()) {}
    void render(PixelBuffer&) const override {}
};

class BitmapRecipe final : public ImageRecipe {
public:
    BitmapRecipe(const Image& image, bool bottomRowFirst)
        : ImageRecipe(Rect(0, 0, image.width(), image.height())), image_(image.convertedToBGRA()),
          bottomRowFirst_(bottomRowFirst)
    {
    }
    void render(PixelBuffer& out) const override
    {
        const PixelRect r = out.rect().intersection(pixelExtent());
        const int h = image_.height();
        const std::uint8_t* bytes = image_.data();
        const std::size_t stride = image_.bytesPerRow();
        forEachRow(r, [&](std::int64_t y) {
            // y counts up from the bottom. For a bitmap 10 rows high stored top row first, y = 0
            // reads memory row 9.
            const std::int64_t memoryRow = bottomRowFirst_ ? y : h - 1 - y;
            const std::uint8_t* p = bytes + std::size_t(memoryRow) * stride + std::size_t(r.x) * 4;
            float* q = out.pixel(r.x, y);
            for (std::int64_t x = 0; x < r.width; ++x, p += 4, q += 4) {
                // The bytes are B, G, R, A and the floats R, G, B, A, hence the crossed indices.
                q[0] = p[2] * (1.0f / 255);
                q[1] = p[1] * (1.0f / 255);
                q[2] = p[0] * (1.0f / 255);
                q[3] = p[3] * (1.0f / 255);
            }
        });
    }

private:
    Image image_;
    bool bottomRowFirst_;
};


class ConstantRecipe final : public ImageRecipe {
public:
    explicit ConstantRecipe(const Rgba& c) : ImageRecipe(infiniteExtent()), colour_(c) {}
    void render(PixelBuffer& out) const override
    {
        // Fills the buffer without clipping, as the extent is without bounds.
        float* p = out.data();
        for (std::int64_t i = 0; i < out.rect().area(); ++i, p += 4)
            std::copy(colour_.begin(), colour_.end(), p);
    }

private:
    Rgba colour_;
};

class PointwiseRecipe final : public ImageRecipe {
public:
    PointwiseRecipe(RecipePointer input, PixelMap f, const Rect& extent)
        : ImageRecipe(extent), input_(std::move(input)), f_(std::move(f))
    {
    }
    void render(PixelBuffer& out) const override
    {
        const PixelRect r = out.rect().intersection(pixelExtent());
        const PixelBuffer in = input_->evaluate(r);
        forEachRow(r, [&](std::int64_t y) {
            for (std::int64_t x = r.x; x < r.maxX(); ++x) {
                // at() gives transparent where the input has no pixel, and f_ still runs there, so
                // a function that turns transparent into a colour paints the whole extent.
                const Rgba v = f_(in.at(x, y));
                std::copy(v.begin(), v.end(), out.pixel(x, y));
            }
        });
    }

private:
    RecipePointer input_;
    PixelMap f_;
};

class BinaryRecipe final : public ImageRecipe {
public:
    BinaryRecipe(RecipePointer a, RecipePointer b, PixelMix f, const Rect& extent)
        : ImageRecipe(extent), a_(std::move(a)), b_(std::move(b)), f_(std::move(f))
    {
    }
    void render(PixelBuffer& out) const override
    {
        const PixelRect r = out.rect().intersection(pixelExtent());
        // Both inputs are evaluated over the same region, so a smaller one contributes transparent
        // pixels to f_ rather than limiting the result.
        const PixelBuffer a = a_->evaluate(r);
        const PixelBuffer b = b_->evaluate(r);
        forEachRow(r, [&](std::int64_t y) {
            for (std::int64_t x = r.x; x < r.maxX(); ++x) {
                const Rgba v = f_(a.at(x, y), b.at(x, y));
                std::copy(v.begin(), v.end(), out.pixel(x, y));
            }
        });
    }

private:
    RecipePointer a_, b_;
    PixelMix f_;
};

class GeneratorRecipe final : public ImageRecipe {
public:
    GeneratorRecipe(Generator f, const Rect& extent) : ImageRecipe(extent), f_(std::move(f)) {}
    void render(PixelBuffer& out) const override
    {
        const PixelRect r = out.rect().intersection(pixelExtent());
        forEachRow(r, [&](std::int64_t y) {
            for (std::int64_t x = r.x; x < r.maxX(); ++x) {
                const Rgba v = f_(double(x) + 0.5, double(y) + 0.5);
                std::copy(v.begin(), v.end(), out.pixel(x, y));
            }
        });
    }

private:
    Generator f_;
};

class WarpRecipe final : public ImageRecipe {
public:
    WarpRecipe(RecipePointer input, PointMap inverse, const Rect& extent)
        : ImageRecipe(extent), input_(std::move(input)), inverse_(std::move(inverse))
    {
    }
    void render(PixelBuffer& out) const override
    {
        const PixelRect r = out.rect().intersection(pixelExtent());
        // Source points of every output pixel; their bounding box (plus the bilinear
        // neighbours) is all of the input this needs.
        std::vector<Point> points(std::size_t(r.area()));
        forEachRow(r, [&](std::int64_t y) {
            for (std::int64_t x = r.x; x < r.maxX(); ++x)
                points[std::size_t((y - r.y) * r.width + (x - r.x))] = inverse_(Point(x + 0.5, y + 0.5));
        });
        const PixelRect inputPixels = input_->pixelExtent();
        double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
        for (const Point& p : points) {
            // Non-finite points would spoil the box, so they are left out here; sample() later
            // turns them into transparent pixels.
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                continue;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        // The box is still inverted when no point was finite.
        if (x0 > x1)
            return;
        // The extra pixel on each side holds the bilinear neighbours. Points from 2.5 to 5.5 give
        // a box from 1.5 to 6.5, which covers pixels 1 to 6; sampling at 5.5 touches pixels 5 and
        // 6. Clipping to the input loses nothing, since sample() is transparent beyond the buffer.
        const PixelRect needed = PixelRect::covering(Rect(x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2)).intersection(inputPixels);
        if (needed.isEmpty())
            return;
        const PixelBuffer in = input_->evaluate(needed);
        forEachRow(r, [&](std::int64_t y) {
            for (std::int64_t x = r.x; x < r.maxX(); ++x) {
                const Point& p = points[std::size_t((y - r.y) * r.width + (x - r.x))];
                const Rgba v = in.sample(p.x, p.y);
                std::copy(v.begin(), v.end(), out.pixel(x, y));
            }
        });
    }

private:
    RecipePointer input_;
    PointMap inverse_;
};

class CustomRecipe final : public ImageRecipe {
public:
    CustomRecipe(const Rect& extent, RenderFunction f) : ImageRecipe(extent), f_(std::move(f)) {}
    // f_ gets the whole buffer, unclipped, so keeping to the extent is up to f_.
    void render(PixelBuffer& out) const override { f_(out); }

private:
    RenderFunction f_;
};

} // namespace

Rect infiniteExtent()
{
    constexpr double big = std::numeric_limits<double>::max();
    // Starting at minus half the largest double keeps the far edge, -big / 2 + big, finite.
    return Rect(-big / 2, -big / 2, big, big);
}

bool isInfiniteExtent(const Rect& extent)
{
    // The threshold lies well below the full size of about 1.8e308, so an extent that was trimmed
    // still counts, and one unbounded side is enough.
    return !extent.isNull() && (std::abs(extent.size.width) >= 1e307 || std::abs(extent.size.height) >= 1e307 ||
                                std::isinf(extent.size.width) || std::isinf(extent.size.height));
}

RecipePointer empty() { return std::make_shared<EmptyRecipe>(); }

RecipePointer bitmap(const Image& image, bool bottomRowFirst)
{
    // Gives a null pointer, not an empty recipe. Callers must test for it, because the other
    // functions here use their input without a check.
    if (image.isNull())
        return nullptr;
    return std::make_shared<BitmapRecipe>(image, bottomRowFirst);
}

RecipePointer constant(const Rgba& premultiplied) { return std::make_shared<ConstantRecipe>(premultiplied); }

RecipePointer pointwise(RecipePointer input, PixelMap f, const Rect& extent)
{
    return std::make_shared<PointwiseRecipe>(std::move(input), std::move(f), extent);
}

RecipePointer pointwiseStraight(RecipePointer input, PixelMap f, const Rect& extent)
{
    // A premultiplied pixel (0.25, 0, 0, 0.5) reaches f as (0.5, 0, 0, 0.5).
    return pointwise(
        std::move(input), [f = std::move(f)](const Rgba& c) { return premultiply(f(unpremultiply(c))); }, extent);
}

RecipePointer binary(RecipePointer first, RecipePointer second, PixelMix f, const Rect& extent)
{
    return std::make_shared<BinaryRecipe>(std::move(first), std::move(second), std::move(f), extent);
}

RecipePointer generator(Generator f, const Rect& extent) { return std::make_shared<GeneratorRecipe>(std::move(f), extent); }

RecipePointer warp(RecipePointer input, PointMap inverse, const Rect& extent)
{
    return std::make_shared<WarpRecipe>(std::move(input), std::move(inverse), extent);
}

RecipePointer crop(RecipePointer input, const Rect& rect)
{
    const Rect extent = rectIntersection(input->extent(), rect);
    const Rect r = rectStandardize(rect);
    return custom(extent, [input, r](PixelBuffer& out) {
        const PixelBuffer in = input->evaluate(out.rect());
        const PixelRect pr = out.rect();
        for (std::int64_t y = pr.y; y < pr.maxY(); ++y) {
            const double cy = double(y) + 0.5;
            // The lower edge is included and the upper one excluded, so two crops that meet at an
            // edge never both keep a pixel. A rectangle from 1.5 to 3.5 keeps pixels 1 and 2,
            // whose centres are 1.5 and 2.5.
            if (cy < r.origin.y || cy >= r.origin.y + r.size.height)
                continue;
            for (std::int64_t x = pr.x; x < pr.maxX(); ++x) {
                const double cx = double(x) + 0.5;
                // pixel() has no range check, so the copy relies on evaluate() returning a buffer
                // that covers out.rect().
                if (cx >= r.origin.x && cx < r.origin.x + r.size.width)
                    std::copy(in.pixel(x, y), in.pixel(x, y) + 4, out.pixel(x, y));
            }
        }
    });
}

RecipePointer custom(const Rect& extent, RenderFunction render)
{
    return std::make_shared<CustomRecipe>(extent, std::move(render));
}

Rgba unpremultiply(const Rgba& c)
{
    if (c[3] <= 0)
        return Rgba{0, 0, 0, 0};
    const float a = c[3];
    // A colour above its alpha is held to 1: 0.6 over alpha 0.5 would otherwise give 1.2.
    return Rgba{clamp01(c[0] / a), clamp01(c[1] / a), clamp01(c[2] / a), clamp01(a)};
}

Rgba premultiply(const Rgba& c)
{
    // With alpha and colours clamped before the product, no result exceeds its alpha.
    const float a = clamp01(c[3]);
    return Rgba{clamp01(c[0]) * a, clamp01(c[1]) * a, clamp01(c[2]) * a, a};
}

} // namespace platform::imaging::recipes
