/*
 * Declares the rounded-square sprite kind, which overrides the base's hooks that make the values
 * object, fill it and turn it into an outline.
 */
#pragma once

// Rounded-square sprites; `cornerRadius` is in sprite units (40 rounds 40 % of the half-extent,
// 100 and above make a circle).

#include "core/paint/MNBasePathBasedGeneratedPattern.h"

class MNRectsGeneratedPattern : public MNBasePathBasedGeneratedPattern {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string displayNameKey() const override { return "_RectsGeneratedPattern"; }

    float cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(float radius);

    platform::ValueArray propertyEditDictionaries() const override;
    std::vector<StoredValue> storedValues() const override;

protected:
    // What the outline reads during a render; pathWithSizeForRender casts to this type, so
    // newSpriteValues has to return it.
    struct RectsValues : ColoredSpriteValues {
        float cornerRadius = 0;
    };
    std::shared_ptr<SpriteValues> newSpriteValues() const override { return std::make_shared<RectsValues>(); }
    void fillSpriteValues(SpriteValues& values) const override;
    std::optional<platform::Path> pathWithSizeForRender(float halfExtent, SpriteRender& render) const override;

private:
    float m_cornerRadius = 5;
};
