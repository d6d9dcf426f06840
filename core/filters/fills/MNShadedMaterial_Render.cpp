// Sphere maps: the material's background and lights rendered onto a dome, one pixel per surface
// orientation, and the cache that lets every user of the material share one map.

#include "core/filters/fills/MNShadedMaterial.h"

#include "platform/foundation/Dispatch.h"

#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Narrow enough that a 384-pixel map spreads over two dozen workers' strips.
constexpr int kStripColumns = 16;

// A side rounded up to whole steps; 0 when it rounds to nothing, is not a number or is too large.
int sphereMapSide(double suggested)
{
    const float steps = std::ceil(float(suggested) / float(MNShadedMaterial::kSphereMapStep));
    if (!(steps > 0) || !(steps * float(MNShadedMaterial::kSphereMapStep) <= float(MNShadedMaterial::kLargestSphereMapSide)))
        return 0;
    return int(steps) * MNShadedMaterial::kSphereMapStep;
}

} // namespace

platform::Image MNShadedMaterial::sphereMapWithSuggestedSizeWithRotation(platform::Size suggestedSize, float rotation)
{
    const int width = sphereMapSide(suggestedSize.width);
    const int height = sphereMapSide(suggestedSize.height);
    if (width < 1 || height < 1)
        return {};
    if (!std::isfinite(rotation))
        rotation = 0;
    // One request at a time: a second user of the material waits for the map and shares it.
    // The snapshot and the cache are read and written under the short lock only: an edit on the
    // main thread (a new snapshot) waited for whole renders under one lock, and two rendering
    // threads taking it in turn could keep it from the main thread for seconds.
    std::lock_guard renderLock(m_renderMutex);
    std::shared_ptr<const RenderValues> values;
    {
        std::lock_guard lock(m_mutex);
        if (!m_cachedImage.isNull() && rotation == m_cachedImageNormalRotation &&
            width <= std::lround(m_cachedImageSize.width) && height <= std::lround(m_cachedImageSize.height))
            return m_cachedImage;
        values = m_renderValues;
    }
    platform::Image image;
    // While this thread waits for its pixel work it must not pick up unrelated work that could
    // ask for this material again and find the mutex held by its own thread.
    tbb::this_task_arena::isolate(
        [&] { image = renderSphereMapWithRenderValuesWithWidthAndHeightWithRotation(*values, width, height, rotation); });
    if (image.isNull())
        return {};
    std::lock_guard lock(m_mutex);
    // An edit during the render made a new snapshot and dropped the cache: this map shows the
    // values it was asked with, and is not kept for the next request.
    if (m_renderValues != values)
        return image;
    m_cachedImage = image;
    m_cachedImageSize = platform::Size(width, height);
    m_cachedImageNormalRotation = rotation;
    return image;
}

void MNShadedMaterial::dropCachedSphereMap()
{
    std::lock_guard lock(m_mutex);
    m_cachedImage = platform::Image();
    m_cachedImageSize = platform::Size();
    m_cachedImageNormalRotation = 0;
}

platform::Size MNShadedMaterial::cachedImageSize() const
{
    std::lock_guard lock(m_mutex);
    return m_cachedImageSize;
}

float MNShadedMaterial::cachedImageNormalRotation() const
{
    std::lock_guard lock(m_mutex);
    return m_cachedImageNormalRotation;
}

platform::Image MNShadedMaterial::renderSphereMapWithRenderValuesWithWidthAndHeightWithRotation(const RenderValues& values,
                                                                                                int width, int height,
                                                                                                float rotation)
{
    if (width < 1 || height < 1 || width > kLargestSphereMapSide || height > kLargestSphereMapSide)
        return {};
    // Only the lights that can change a pixel, each with its turned direction.
    std::vector<const MNShadedMaterialLight::RenderValues*> lights;
    std::vector<std::array<float, 3>> directions;
    for (const auto& light : values.lights)
        if (light.drawsAnything()) {
            lights.push_back(&light);
            directions.push_back(light.generateRotatedNormalsWithRotation(rotation));
        }

    // The background premultiplied, as bytes B, G, R, A; clear without a colour.
    std::array<std::uint8_t, 4> background{0, 0, 0, 0};
    if (values.background) {
        const auto& c = *values.background;
        const float a = c[3];
        background = {std::uint8_t(c[2] * a * 255.0f), std::uint8_t(c[1] * a * 255.0f), std::uint8_t(c[0] * a * 255.0f),
                      std::uint8_t(a * 255.0f)};
    }

    const std::size_t count = std::size_t(width) * std::size_t(height) * 4;
    // Zeroed: the corners outside the dome stay clear. The image takes the buffer over.
    const std::shared_ptr<std::uint8_t> bytes(new std::uint8_t[count](), std::default_delete<std::uint8_t[]>());
    const float halfWidth = float(width) / 2.0f;
    const float halfHeight = float(height) / 2.0f;
    // Every pixel goes through the background and then the lights in order, each light reading
    // the bytes the one before it wrote: the same as one pass per light, with one visit per pixel.
    const std::size_t strips = std::size_t((width + kStripColumns - 1) / kStripColumns);
    platform::Dispatch::apply(strips, [&](std::size_t strip) {
        const int x0 = int(strip) * kStripColumns;
        const int x1 = std::min(width, x0 + kStripColumns);
        for (int y = 0; y < height; ++y) {
            const float py = (float(y) - halfHeight) / halfHeight;
            std::uint8_t* row = bytes.get() + std::size_t(y) * std::size_t(width) * 4;
            for (int x = x0; x < x1; ++x) {
                const float px = (float(x) - halfWidth) / halfWidth;
                const float q = px * px + py * py;
                if (q > 1)
                    continue;
                std::uint8_t* pixel = row + std::size_t(x) * 4;
                std::copy(background.begin(), background.end(), pixel);
                // The dome's normal once per pixel, not once per light.
                const auto normal = MNShadedMaterialLight::RenderValues::domeNormal(px, py, q);
                for (std::size_t i = 0; i < lights.size(); ++i)
                    lights[i]->renderPixelWithDomeNormal(normal, directions[i], pixel);
            }
        }
    });
    return platform::Image::createWithBytes(width, height, std::size_t(width) * 4, platform::ImageFormat::bgraPremultiplied(),
                                            std::shared_ptr<const std::uint8_t>(bytes));
}
