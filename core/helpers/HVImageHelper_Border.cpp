// The raster ring of the borders: which pixels of a mask's picture lie between two distances
// from its outline, from the plain and inverted heightmaps.

#include "core/helpers/HVImageHelper.h"
#include "core/helpers/HVImageHelperMaskPixels.h"

#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Columns of one work item of the ring pass.
constexpr std::size_t kStripWidth = 50;

// An infinite or not-a-number distance counts as 0. If both ring distances end up 0 the ring is
// empty and the picture is clear.
float finiteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

// A clear picture of the size (colour and alpha bytes 0).
platform::Image clearPicture(int width, int height)
{
    const std::size_t size = std::size_t(width) * std::size_t(height) * 4;
    auto bytes = hvimagepixels::allocatePixelBytes(size);
    if (!bytes)
        return platform::Image();
    // Fresh pixel memory is not zeroed by the allocator, so the clearing is needed.
    std::memset(bytes.get(), 0, size);
    return platform::Image::createWithBytes(width, height, std::size_t(width) * 4, platform::ImageFormat::bgraPremultiplied(),
                                            std::shared_ptr<const std::uint8_t>(bytes, bytes.get()));
}

} // namespace

// Builds just the distance maps the type needs (1 the inside, 2 the outside, 0 both) and hands
// them to the method below. Any other type computes no map and ends as a clear picture there.
platform::Image HVImageHelper::borderMaskWithMaskWithRadiusAndInnerDistanceRadiusAndType(const platform::Image& mask,
                                                                                        float radius, float innerDistance,
                                                                                        std::int32_t type)
{
    if (mask.isNull())
        return platform::Image();
    const bool needsOutside = type == 0 || type == 2;
    const bool needsInside = type == 0 || type == 1;
    std::optional<Heightmap> outside;
    std::optional<Heightmap> inside;
    // The two transforms are independent sweeps: a middle ring runs them side by side.
    platform::Dispatch::apply(2, [&](std::size_t which) {
        // Each work item fills its own optional, so the two runs share nothing they write.
        if (which == 0 && needsOutside)
            outside = invertedHeightmapFromMaskImageAndLargestValue(mask, nullptr);
        if (which == 1 && needsInside)
            inside = heightmapFromMaskImageAndLargestValue(mask, nullptr);
    });
    // A needed map that could not be made yields a clear picture of the mask's size, not a null
    // image.
    if ((needsOutside && !outside) || (needsInside && !inside))
        return clearPicture(mask.width(), mask.height());
    return borderMaskFromDistanceMapsWithMaskWithRadiusAndInnerDistanceRadiusAndType(
        outside ? *outside : Heightmap(), inside ? *inside : Heightmap(), mask, radius, innerDistance, type);
}

// Takes ready-made maps, so a caller can reuse them for several rings. A map the type does not
// read may be empty; one it does read must have one value per mask pixel, since the loop indexes
// it unchecked.
platform::Image HVImageHelper::borderMaskFromDistanceMapsWithMaskWithRadiusAndInnerDistanceRadiusAndType(
    const Heightmap& outside, const Heightmap& inside, const platform::Image& mask, float radius, float innerDistance,
    std::int32_t type)
{
    if (mask.isNull())
        return platform::Image();
    const int width = mask.width();
    const int height = mask.height();
    const std::size_t count = std::size_t(width) * std::size_t(height);
    const bool readsOutside = type == 0 || type == 2;
    const bool readsInside = type == 0 || type == 1;
    const platform::Image pixels = mask.convertedToBGRA();
    if ((type < 0 || type > 2) || pixels.isNull() || (readsOutside && outside.size() != count) ||
        (readsInside && inside.size() != count))
        return clearPicture(width, height);

    const std::size_t size = count * 4;
    auto bytes = hvimagepixels::allocatePixelBytes(size);
    if (!bytes)
        return platform::Image();
    std::uint8_t* out = bytes.get();
    const std::uint8_t* in = pixels.data();
    const std::size_t inRow = pixels.bytesPerRow();
    // The two distances may come in either order; the smaller is the ring's near edge and the
    // larger its far edge.
    const float lo = std::min(finiteOrZero(radius), finiteOrZero(innerDistance));
    const float hi = std::max(finiteOrZero(radius), finiteOrZero(innerDistance));

    // Strips cover separate columns, so no pixel is written twice. A width of 120 gives 3 strips,
    // the last 20 columns wide.
    platform::Dispatch::apply((std::size_t(width) + kStripWidth - 1) / kStripWidth, [&](std::size_t strip) {
        const std::size_t first = strip * kStripWidth;
        const std::size_t last = std::min(std::size_t(width), first + kStripWidth);
        for (std::size_t y = 0; y < std::size_t(height); ++y) {
            for (std::size_t x = first; x < last; ++x) {
                const std::size_t i = y * std::size_t(width) + x;
                std::uint8_t* pixel = out + i * 4;
                float e = type == 1 ? inside[i] : type == 2 ? outside[i] : std::max(outside[i], inside[i]);
                e = std::max(e, 0.0f);
                // The ring is half open: lo belongs to it, hi does not. Pixels outside are cleared
                // explicitly because the buffer starts uninitialised.
                if (e >= hi || e < lo) {
                    std::memset(pixel, 0, 4);
                    continue;
                }
                // Opacity ramps over one pixel at each edge. For lo = 2 and hi = 6, e = 2.25 gives
                // 0.25, e = 4 gives 1 and e = 5.5 gives 0.5. With lo at or below 0 the near edge
                // has no ramp. The far edge is tested first, so in a ring from 2 to 2.5, e = 2.25
                // gives 0.25.
                float a;
                if (e >= hi - 1)
                    a = hi - e;
                else if (lo <= 0)
                    a = 1;
                else if (e > lo + 1)
                    a = 1;
                else
                    a = e - lo;
                const float coverage = float(in[y * inRow + x * 4 + 3]);
                // The middle ring ignores the mask's coverage. The inside ring is scaled by it,
                // and the outside ring by its squared complement: coverage 0 leaves 255, 128
                // leaves 190.75 and 255 leaves nothing.
                float alpha;
                if (type == 0)
                    alpha = a * 255.0f;
                else if (type == 1)
                    alpha = coverage * a;
                else
                    alpha = (255.0f - coverage * coverage / 255.0f) * a;
                // Black is the one colour that is valid premultiplied at every alpha, so the ring
                // is carried by alpha alone.
                pixel[0] = pixel[1] = pixel[2] = 0;
                pixel[3] = std::uint8_t(std::clamp(alpha, 0.0f, 255.0f));
            }
        }
    });
    return platform::Image::createWithBytes(width, height, std::size_t(width) * 4, platform::ImageFormat::bgraPremultiplied(),
                                            std::shared_ptr<const std::uint8_t>(bytes, out));
}
