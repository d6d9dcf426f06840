#pragma once

// Sprites drawn from an outline the kind supplies, filled (non-zero winding) or stroked, each in
// its own random shade. The outline is asked for with the half-extent 100, centred on the
// origin, and drawn scaled by the sprite's size / 100 and turned by its angle. Kinds whose
// every sprite is the same make it once per render.

#include "core/paint/MNBaseColoredSpriteBasedGeneratedPattern.h"

#include "platform/graphics/Path.h"

#include <optional>

class MNBasePathBasedGeneratedPattern : public MNBaseColoredSpriteBasedGeneratedPattern {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The sprite outline for the half-extent as the next render would make it first (a render
    // of its own); none when the kind has none.
    std::optional<platform::Path> pathWithSize(float halfExtent) const;
    // Whether every sprite of a render has the same outline.
    virtual bool canCachePath() const { return true; }
    // The outline's height over its width, as a render asks it first.
    float aspectSpriteRatio() const;

protected:
    // The outline for the half-extent, centred on the origin; none here.
    virtual std::optional<platform::Path> pathWithSizeForRender(float, SpriteRender&) const { return std::nullopt; }

    void beginDrawingSprites(SpriteRender& render) const override;
    void drawSpriteInContextAtPointWithRotationAndSizeAndZoomFactor(SpriteRender& render, platform::GraphicsContext& context,
                                                                   platform::Point point, float angle, float size,
                                                                   float zoomFactor) const override;
    void endDrawingSprites(SpriteRender& render) const override;
    float aspectSpriteRatio(SpriteRender& render) const override;
};
