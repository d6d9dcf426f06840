/*
 * Draws a sprite by filling or stroking an outline obtained from pathWithSizeForRender. Where the
 * kind allows it, beginDrawingSprites puts one outline into the SpriteRender before the sprites,
 * each draw call reuses it, and endDrawingSprites drops it; otherwise each draw call makes its
 * own. The two public queries ask the same hooks, but with a render state of their own over the
 * current snapshot.
 */
#include "core/paint/MNBasePathBasedGeneratedPattern.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/graphics/GraphicsContext.h"

const platform::ClassInfo& MNBasePathBasedGeneratedPattern::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBasePathBasedGeneratedPattern>("MNBasePathBasedGeneratedPattern",
                                                                MNBaseColoredSpriteBasedGeneratedPattern::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBasePathBasedGeneratedPattern)

std::optional<platform::Path> MNBasePathBasedGeneratedPattern::pathWithSize(float halfExtent) const
{
    const auto values = spriteValues();
    if (!values)
        return std::nullopt;
    // A separate context keeps numbers drawn here out of the sequence of a render in progress.
    MNGeneratedPatternRenderContext random;
    SpriteRender render{random, *values, std::nullopt};
    return pathWithSizeForRender(halfExtent, render);
}

float MNBasePathBasedGeneratedPattern::aspectSpriteRatio() const
{
    const auto values = spriteValues();
    if (!values)
        return 0;
    MNGeneratedPatternRenderContext random;
    SpriteRender render{random, *values, std::nullopt};
    return aspectSpriteRatio(render);
}

void MNBasePathBasedGeneratedPattern::beginDrawingSprites(SpriteRender& render) const
{
    if (canCachePath())
        render.cachedPath = pathWithSizeForRender(100, render);
}

void MNBasePathBasedGeneratedPattern::endDrawingSprites(SpriteRender& render) const
{
    render.cachedPath.reset();
}

float MNBasePathBasedGeneratedPattern::aspectSpriteRatio(SpriteRender& render) const
{
    // Made anew even when an outline is cached. The ratio does not depend on the extent: a box 200
    // wide and 100 high gives 0.5.
    const auto path = pathWithSizeForRender(100, render);
    if (!path)
        return 0;
    const platform::Rect box = path->pathBoundingBox();
    // No width: no usable row step, so a grid of it draws nothing.
    return box.size.width > 0 ? float(box.size.height / box.size.width) : 0.0f;
}

void MNBasePathBasedGeneratedPattern::drawSpriteInContextAtPointWithRotationAndSizeAndZoomFactor(
    SpriteRender& render, platform::GraphicsContext& context, platform::Point point, float angle, float size, float) const
{
    const auto& values = static_cast<const ColoredSpriteValues&>(render.values);
    // Moving comes first so that the point stays in layer pixels; size 40 then scales the
    // half-extent 100 to 40. The caller restores the transform.
    context.translateCTM(point.x, point.y);
    const double scale = double(size * 0.01f);
    context.scaleCTM(scale, scale);
    context.rotateCTM(angle);
    std::optional<platform::Path> made;
    const platform::Path* path = nullptr;
    if (canCachePath() && render.cachedPath) {
        path = &*render.cachedPath;
    } else {
        made = pathWithSizeForRender(100, render);
        path = made ? &*made : nullptr;
    }
    if (values.pathMode == kPathModeStroke) {
        context.setLineWidth(values.strokeLineWidth);
        // Asked for before the path is tested, so a missing outline does not change which colour
        // request later sprites make.
        const auto color = randomColor(render.random, values);
        if (color && path) {
            context.setStrokeColor(*color);
            context.strokePath(*path);
        }
    } else if (values.pathMode == kPathModeFill) {
        const auto color = randomColor(render.random, values);
        if (color && path) {
            context.setFillColor(*color);
            context.fillPath(*path, platform::FillRule::NonZero);
        }
    }
}
