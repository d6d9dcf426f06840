/*
 * Fills a rectangle with a repeated two-colour tile whose paths are built once per square side and
 * reused at any scale. A draw rejects unusable sizes, rebuilds the paths if the side changed,
 * narrows the scissor on a Metal context, then walks the tiles from the rectangle's origin and
 * fills those that reach the visible area. Tiles cut by a partial frame go through a
 * block-by-block route whose descriptors are made when the first such tile turns up. Teardown
 * drops both sets together, so tile and blocks always share one square side.
 */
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

// Can run more than once: descriptors are reset and block lists emptied, so a second call, such as
// the destructor's, finds nothing to release. The remembered side is left alone; the next draw
// rebuilds because the even descriptor is null.
void MNCheckerboardDrawCache::teardown()
{
    for (auto* cached : {&m_cachedOddCheckerboardPathDescriptor, &m_cachedEvenCheckerboardPathDescriptor}) {
        if (*cached)
            (*cached)->teardown();
        cached->reset();
    }
    for (auto* blocks : {&m_cachedOddBlockPathDescriptors, &m_cachedEvenBlockPathDescriptors}) {
        for (const auto& block : *blocks)
            if (block)
                block->teardown();
        blocks->clear();
    }
}

void MNCheckerboardDrawCache::rebuildTile()
{
    // Drops the blocks along with the tile. Blocks are rebuilt only when their list is empty, so
    // any left here would keep the old square side.
    teardown();
    const double s = m_checkerboardSize;
    platform::MutablePath even, odd;
    even.reserve(kSquaresPerTileSide * kSquaresPerTileSide * 3);
    odd.reserve(kSquaresPerTileSide * kSquaresPerTileSide * 3);
    // The paths use unscaled tile coordinates, 900 squares split as 450 per colour. Because 30 is
    // even, neighbouring tiles join without a seam: square (29, 0) has an odd sum and the next
    // tile's (0, 0) an even one.
    for (int i = 0; i < kSquaresPerTileSide; ++i) {
        for (int j = 0; j < kSquaresPerTileSide; ++j)
            ((i + j) % 2 == 1 ? even : odd).addRect(platform::Rect(i * s, j * s, s, s));
    }
    m_cachedEvenCheckerboardPathDescriptor = MNPathDescriptor::create(even.path());
    m_cachedOddCheckerboardPathDescriptor = MNPathDescriptor::create(odd.path());
    m_cachedCheckerboardSize = m_checkerboardSize;
}

void MNCheckerboardDrawCache::rebuildBlocks()
{
    const double s = m_checkerboardSize;
    m_cachedEvenBlockPathDescriptors.clear();
    m_cachedOddBlockPathDescriptors.clear();
    // Blocks are appended with bj outermost, the order drawBlocksOfTile relies on for its index:
    // block bi = 2, bj = 1 is entry 1 * 6 + 2 = 8.
    for (int bj = 0; bj < kBlocksPerTileSide; ++bj) {
        for (int bi = 0; bi < kBlocksPerTileSide; ++bi) {
            platform::MutablePath even, odd;
            // i and j count across the whole tile, not within the block. A block is 5 squares
            // wide, an odd number, so block (1, 0) starts at square (5, 0), whose sum is odd;
            // counting from 0 again would swap its colours.
            for (int i = bi * kSquaresPerBlockSide; i < (bi + 1) * kSquaresPerBlockSide; ++i) {
                for (int j = bj * kSquaresPerBlockSide; j < (bj + 1) * kSquaresPerBlockSide; ++j)
                    ((i + j) % 2 == 1 ? even : odd).addRect(platform::Rect(i * s, j * s, s, s));
            }
            m_cachedEvenBlockPathDescriptors.push_back(MNPathDescriptor::create(even.path()));
            m_cachedOddBlockPathDescriptors.push_back(MNPathDescriptor::create(odd.path()));
        }
    }
}

void MNCheckerboardDrawCache::drawBlocksOfTile(MNBaseDrawingContext* context, const platform::Color& color1,
                                               const platform::Color& color2, const platform::AffineTransform& tileTransform,
                                               platform::Point tileOrigin, double scale, const platform::Rect& visible)
{
    if (m_cachedEvenBlockPathDescriptors.empty())
        rebuildBlocks();
    // Side of a block in the caller's coordinates, the same space as tileOrigin and visible. With
    // squares of 8 and a scale of 0.5 it is 5 * 8 * 0.5 = 20.
    const double block = kSquaresPerBlockSide * m_checkerboardSize * scale;
    // One transform serves all blocks, because their paths keep tile coordinates instead of
    // starting at 0.
    context->setTransform(tileTransform);
    for (int bj = 0; bj < kBlocksPerTileSide; ++bj) {
        for (int bi = 0; bi < kBlocksPerTileSide; ++bi) {
            const platform::Rect area(tileOrigin.x + bi * block, tileOrigin.y + bj * block, block, block);
            if (!platform::rectIntersectsRect(area, visible))
                continue;
            const std::size_t index = static_cast<std::size_t>(bj * kBlocksPerTileSide + bi);
            context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                m_cachedEvenBlockPathDescriptors[index], color1, 1, 0);
            context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                m_cachedOddBlockPathDescriptors[index], color2, 1, 0);
            m_lastPathFillCount += 2;
        }
    }
}

std::int64_t MNCheckerboardDrawCache::drawCheckerboardInContext(MNBaseDrawingContext* context, const platform::Color& color1,
                                                                const platform::Color& color2, double scale,
                                                                const platform::Rect& rect)
{
    // Written as negated comparisons so that a NaN width or height is rejected too.
    if (!context || !(rect.size.width > 0) || !(rect.size.height > 0))
        return 0;
    const double tile = kSquaresPerTileSide * scale * m_checkerboardSize;
    // The count is worked out in floating point, where a tiny tile gives a huge or infinite number
    // instead of overflowing an integer. With a tile of 120, a 1000 x 500 rectangle needs 9 * 5 =
    // 45 tiles.
    if (!(tile > 0) || !std::isfinite(tile) || !std::isfinite(rect.size.width) || !std::isfinite(rect.size.height) ||
        std::ceil(rect.size.width / tile) * std::ceil(rect.size.height / tile) > kMaximumTileCount)
        return 0;
    // Scale is not part of the key, since the transform applies it, so zooming reuses the paths.
    // The null test covers the state after teardown, when the remembered side may still match.
    if (m_cachedCheckerboardSize != m_checkerboardSize || !m_cachedEvenCheckerboardPathDescriptor)
        rebuildTile();

    m_lastPathFillCount = 0;
    auto* metal = dynamic_cast<MNBaseMetalDrawingContext*>(context);
    const platform::Rect savedScissor = metal ? metal->scissorRectForDrawCalls() : platform::Rect();
    const bool partialFrame = metal && savedScissor.size.width > 0 && savedScissor.size.height > 0;
    const auto savedTransform = context->transform();
    if (metal) {
        // Kept inside a scissor already set: a partial frame redraws only its damage, and a
        // checkerboard spilling past it would paint over what the frame keeps.
        auto mapped = platform::rectApplyTransform(rect, savedTransform);
        if (!(savedScissor == platform::Rect()))
            mapped = platform::rectIntersection(mapped, savedScissor);
        // Leaves before the scissor or transform is changed, so there is nothing to put back.
        if (mapped.isNull() || mapped.size.width <= 0 || mapped.size.height <= 0) {
            return 0;
        }
        metal->setScissorRectForDrawCalls(mapped);
    }
    const double contentsScale = context->contentsScale() > 0 ? context->contentsScale() : 1;
    platform::Rect visibleInView(0, 0, context->width() / contentsScale, context->height() / contentsScale);
    // A partial frame redraws only inside its scissor: tiles outside it would be set up for
    // nothing (a view of checkerboard is some ten thousand squares).
    if (metal)
        visibleInView = platform::rectIntersection(visibleInView, metal->scissorRectForDrawCalls());
    // Tiles are laid out in the caller's coordinates, so the visible area is taken back through
    // the saved transform before they are compared.
    const auto visible = platform::rectApplyTransform(visibleInView, platform::transformInvert(savedTransform));
    std::int64_t drawn = 0;
    const double right = rect.origin.x + rect.size.width, top = rect.origin.y + rect.size.height;
    for (double x = rect.origin.x; x < right; x += tile) {
        for (double y = rect.origin.y; y < top; y += tile) {
            const platform::Rect area(x, y, tile, tile);
            if (!platform::rectIntersectsRect(area, visible))
                continue;
            // The translation is applied to the saved transform before the scale, so x and y stay
            // in the caller's units and only the tile's contents are scaled; the step already
            // includes the scale.
            auto t = platform::transformTranslate(savedTransform, x, y);
            t = platform::transformScale(t, scale, scale);
            ++drawn;
            // Without a partial frame, a tile crossing the edge of the view is still drawn whole,
            // with two fills.
            if (partialFrame && !platform::rectContainsRect(visible, area)) {
                drawBlocksOfTile(context, color1, color2, t, platform::Point(x, y), scale, visible);
                continue;
            }
            context->setTransform(t);
            context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(m_cachedEvenCheckerboardPathDescriptor,
                                                                                        color1, 1, 0);
            context->fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(m_cachedOddCheckerboardPathDescriptor,
                                                                                        color2, 1, 0);
            m_lastPathFillCount += 2;
        }
    }
    context->setTransform(savedTransform);
    if (metal)
        metal->setScissorRectForDrawCalls(savedScissor);
    return drawn;
}
