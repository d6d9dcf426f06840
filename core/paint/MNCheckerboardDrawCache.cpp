#include "core/paint/MNCheckerboardDrawCache.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNBaseMetalDrawingContext.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/graphics/Path.h"

#include <cmath>

namespace {

// More tiles than any screen can show: a scale or square side that would need more draws
// nothing rather than stalling the frame.
constexpr std::int64_t kMaximumTileCount = 100000;

} // namespace

const platform::ClassInfo& MNCheckerboardDrawCache::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCheckerboardDrawCache>("MNCheckerboardDrawCache", platform::Object::classInfo()).registerClass();
    return info;
}

MNCheckerboardDrawCache::~MNCheckerboardDrawCache()
{
    teardown();
}

void MNCheckerboardDrawCache::teardown()
{
    for (auto* cached : {&m_cachedOddCheckerboardPathDescriptor, &m_cachedEvenCheckerboardPathDescriptor}) {
        if (*cached)
            (*cached)->teardown();
        cached->reset();
    }
}

void MNCheckerboardDrawCache::rebuildTile()
{
    teardown();
    const double s = m_checkerboardSize;
    platform::MutablePath even, odd;
    even.reserve(kSquaresPerTileSide * kSquaresPerTileSide * 3);
    odd.reserve(kSquaresPerTileSide * kSquaresPerTileSide * 3);
    for (int i = 0; i < kSquaresPerTileSide; ++i) {
        for (int j = 0; j < kSquaresPerTileSide; ++j)
            ((i + j) % 2 == 1 ? even : odd).addRect(platform::Rect(i * s, j * s, s, s));
    }
    m_cachedEvenCheckerboardPathDescriptor = MNPathDescriptor::create(even.path());
    m_cachedOddCheckerboardPathDescriptor = MNPathDescriptor::create(odd.path());
    m_cachedCheckerboardSize = m_checkerboardSize;
}

std::int64_t MNCheckerboardDrawCache::drawCheckerboardInContext(MNBaseDrawingContext* context, const platform::Color& color1,
                                                                const platform::Color& color2, double scale,
                                                                const platform::Rect& rect)
{
    if (!context || !(rect.size.width > 0) || !(rect.size.height > 0))
        return 0;
    const double tile = kSquaresPerTileSide * scale * m_checkerboardSize;
    if (!(tile > 0) || !std::isfinite(tile) || !std::isfinite(rect.size.width) || !std::isfinite(rect.size.height) ||
        std::ceil(rect.size.width / tile) * std::ceil(rect.size.height / tile) > kMaximumTileCount)
        return 0;
    if (m_cachedCheckerboardSize != m_checkerboardSize || !m_cachedEvenCheckerboardPathDescriptor)
        rebuildTile();

    auto* metal = dynamic_cast<MNBaseMetalDrawingContext*>(context);
    const platform::Rect savedScissor = metal ? metal->scissorRectForDrawCalls() : platform::Rect();
    const auto savedTransform = context->transform();
    if (metal) {
        // Kept inside a scissor already set: a partial frame redraws only its damage, and a
        // checkerboard spilling past it would paint over what the frame keeps.
        auto mapped = platform::rectApplyTransform(rect, savedTransform);
        if (!(savedScissor == platform::Rect()))
            mapped = platform::rectIntersection(mapped, savedScissor);
        if (mapped.isNull() || mapped.size.width <= 0 || mapped.size.height <= 0) {
            return 0;
        }
        metal->setScissorRectForDrawCalls(mapped);
    }
    const double contentsScale = context->contentsScale() > 0 ? context->contentsScale() : 1;
    const auto visible = platform::rectApplyTransform(
        platform::Rect(0, 0, context->width() / contentsScale, context->height() / contentsScale),
        platform::transformInvert(savedTransform));
    std::int64_t drawn = 0;
    const double right = rect.origin.x + rect.size.width, top = rect.origin.y + rect.size.height;
    for (double x = rect.origin.x; x < right; x += tile) {
        for (double y = rect.origin.y; y < top; y += tile) {
            if (!platform::rectIntersectsRect(platform::Rect(x, y, tile, tile), visible))
                continue;
            auto t = platform::transformTranslate(savedTransform, x, y);
            t = platform::transformScale(t, scale, scale);
            context->setTransform(t);
            context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(m_cachedEvenCheckerboardPathDescriptor,
                                                                                        color1, 1, 0);
            context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(m_cachedOddCheckerboardPathDescriptor,
                                                                                        color2, 1, 0);
            ++drawn;
        }
    }
    context->setTransform(savedTransform);
    if (metal)
        metal->setScissorRectForDrawCalls(savedScissor);
    return drawn;
}
