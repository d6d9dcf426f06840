/*
 * Declares the star sprite kind, which adds a point count and an inner width to the base's sprite
 * settings and hands them to the outline through its own values object.
 */
#pragma once

// Star sprites: `sides` points reaching the sprite's circle, the inner corners at `innerWidth`
// of its radius.

#include "core/paint/MNBasePathBasedGeneratedPattern.h"

class MNStarsGeneratedPattern : public MNBasePathBasedGeneratedPattern {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initDefaults() override;
    std::string displayNameKey() const override { return "_StarsGeneratedPattern"; }

    std::int64_t sides() const { return m_sides; }
    void setSides(std::int64_t sides);
    float innerWidth() const { return m_innerWidth; }
    void setInnerWidth(float width);

    platform::ValueArray propertyEditDictionaries() const override;
    std::vector<StoredValue> storedValues() const override;

protected:
    // The render's copy of both numbers, within range once fillSpriteValues has run; the count is
    // narrowed to 32 bits here.
    struct StarsValues : ColoredSpriteValues {
        std::int32_t sides = 5;
        float innerWidth = 0;
    };
    std::shared_ptr<SpriteValues> newSpriteValues() const override { return std::make_shared<StarsValues>(); }
    void fillSpriteValues(SpriteValues& values) const override;
    std::optional<platform::Path> pathWithSizeForRender(float halfExtent, SpriteRender& render) const override;

private:
    // Wider than the render copy and limited only when copied there, so the outline reads
    // StarsValues instead.
    std::int64_t m_sides = 5;
    float m_innerWidth = 0.4f;
};
