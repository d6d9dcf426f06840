#pragma once

// Patterns that scatter copies of one small shape, a sprite, over the object: at random places
// or on a regular grid, each copy turned by a random angle and scaled by a random factor, over
// a background colour, the layer of sprites optionally blurred. The kinds say what one sprite
// looks like through the drawing hooks.
//
// Rendering: the sprites are drawn into an off-screen bitmap the size of the padded rect plus
// a margin of 2 x floor(blur) pixels on every side (the margin does not grow with the zoom),
// blurred with sigma = zoom x blur pixels, and the bitmap is laid over the padded rect, less
// the margin, clipped to the mask. Per sprite the render's random sequence gives, in this
// order: x and y (random positions only), the angle and the size; then whatever the kind's
// drawing takes.
//
// Documents carry any number: the count, blur, size, size variation and spacing are held within
// the editor's ranges when read and when drawn; a size, spacing or zoom that is not above 0
// draws no sprites, and a grid needing more than kMaximumSprites sprites draws none.

#include "core/paint/MNBaseGeneratedPattern.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <memory>
#include <optional>

class MNBaseSpriteBasedGeneratedPattern : public MNBaseGeneratedPattern {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static constexpr std::int32_t kPositionsModeRandom = 0;
    static constexpr std::int32_t kPositionsModeGrid = 1;
    static constexpr std::int32_t kPathModeFill = 0;
    static constexpr std::int32_t kPathModeStroke = 1;
    static constexpr std::int64_t kMaximumCount = 500;
    static constexpr float kMaximumBlur = 20;
    static constexpr std::int64_t kMaximumSprites = 250000;

    void initDefaults() override;

    // --- Properties (numbers in canvas units unless said otherwise)
    std::int32_t positionsMode() const { return m_positionsMode; }
    // Undoable; tells observers of the two position-mode answers; not reported as a change.
    void setPositionsMode(std::int32_t mode);
    float blur() const { return m_blur; }
    void setBlur(float blur);
    // The largest turn as a fraction of a half turn.
    float rotation() const { return m_rotation; }
    void setRotation(float rotation);
    // Half the sprite's extent.
    float size() const { return m_size; }
    void setSize(float size);
    // Each sprite's size lies within size x (1 +- sizeVariation / 2).
    float sizeVariation() const { return m_sizeVariation; }
    void setSizeVariation(float variation);
    std::int32_t pathMode() const { return m_pathMode; }
    void setPathMode(std::int32_t mode);
    // In the sprite's own units: a stroked line is strokeLineWidth x size / 100 pixels wide.
    float strokeLineWidth() const { return m_strokeLineWidth; }
    void setStrokeLineWidth(float width);
    std::int64_t count() const { return m_count; }
    void setCount(std::int64_t count);
    // The grid step as a multiple of the sprite's extent.
    float spacing() const { return m_spacing; }
    void setSpacing(float spacing);
    const std::shared_ptr<MNColorHandle>& backgroundColorHandle() const { return m_backgroundColorHandle; }
    // None: no background.
    void setBackgroundColorHandle(const std::shared_ptr<MNColorHandle>& handle);

    bool isInStrokePathMode() const { return m_pathMode == kPathModeStroke; }
    bool isInGridPositionMode() const { return m_positionsMode == kPositionsModeGrid; }
    bool isInRandomPositionMode() const { return m_positionsMode == kPositionsModeRandom; }

    std::vector<std::shared_ptr<MNColorHandle>> colorHandles() const override { return {m_backgroundColorHandle}; }
    platform::ValueArray propertyEditDictionaries() const override;
    std::vector<StoredValue> storedValues() const override;
    void alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(
        platform::GraphicsContext& context, const platform::Image& mask, float zoomFactor, const platform::Rect& maskRect,
        const platform::Rect& paddedRect, MNGeneratedPatternRenderContext& render) const override;

    // The values one render draws with, held within their ranges. Kinds with values of their
    // own extend it.
    struct SpriteValues {
        virtual ~SpriteValues() = default;
        std::int32_t positionsMode = kPositionsModeGrid;
        float blur = 0, rotation = 0, size = 0, sizeVariation = 0;
        std::int32_t pathMode = kPathModeFill;
        float strokeLineWidth = 0;
        std::int64_t count = 0;
        float spacing = 0;
        std::optional<platform::Color> background;
    };
    // What one render of sprites holds: its random sequence, its values, and the sprite path a
    // kind makes once per render.
    struct SpriteRender {
        MNGeneratedPatternRenderContext& random;
        const SpriteValues& values;
        std::optional<platform::Path> cachedPath;
    };

protected:
    // --- The kinds' hooks, called by a render with its own state.
    virtual void beginDrawingSprites(SpriteRender&) const {}
    // Draws one sprite centred at the point (the context's state is saved around the call);
    // the size is in pixels.
    virtual void drawSpriteInContextAtPointWithRotationAndSizeAndZoomFactor(SpriteRender&, platform::GraphicsContext&,
                                                                           platform::Point, float, float, float) const
    {
    }
    virtual void endDrawingSprites(SpriteRender&) const {}
    // The sprite's height divided by its width.
    virtual float aspectSpriteRatio(SpriteRender&) const { return 1; }

    // The values renders take: each kind makes its own struct and every class fills its part.
    virtual std::shared_ptr<SpriteValues> newSpriteValues() const { return std::make_shared<SpriteValues>(); }
    virtual void fillSpriteValues(SpriteValues& values) const;
    void refreshRenderValues() final;
    // The values the next render takes (none before the defaults are made).
    std::shared_ptr<const SpriteValues> spriteValues() const { return m_spriteValues.get(); }

private:
    void drawSpritesInContext(platform::GraphicsContext& layer, float zoomFactor, const platform::Rect& maskRect,
                              double margin, SpriteRender& state) const;

    std::int32_t m_positionsMode = kPositionsModeGrid;
    float m_blur = 3;
    float m_rotation = 0.5f;
    float m_size = 10;
    float m_sizeVariation = 0;
    std::shared_ptr<MNColorHandle> m_backgroundColorHandle;
    std::int32_t m_pathMode = kPathModeFill;
    float m_strokeLineWidth = 4;
    std::int64_t m_count = 200;
    float m_spacing = 1.3f;
    Snapshot<SpriteValues> m_spriteValues;
};
