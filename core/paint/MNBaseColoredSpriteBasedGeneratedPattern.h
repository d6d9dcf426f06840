#pragma once

// Sprites of one colour shaded at random: each sprite's hue is spread over +- colorVariation / 2
// of the colour circle around the colour's own hue (wrapping round), its brightness over
// +- brightnessVariation / 2 (held within 0 ... 1). Every sprite's colour takes two numbers of
// the render's random sequence, also when both variations are 0, so switching them on later
// moves no other sprite.

#include "core/paint/MNBaseSpriteBasedGeneratedPattern.h"

class MNBaseColoredSpriteBasedGeneratedPattern : public MNBaseSpriteBasedGeneratedPattern {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initDefaults() override;

    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_colorHandle; }
    void setColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    float colorVariation() const { return m_colorVariation; }
    void setColorVariation(float variation);
    float brightnessVariation() const { return m_brightnessVariation; }
    void setBrightnessVariation(float variation);

    std::vector<std::shared_ptr<MNColorHandle>> colorHandles() const override
    {
        return {backgroundColorHandle(), m_colorHandle};
    }
    platform::ValueArray propertyEditDictionaries() const override;
    std::vector<StoredValue> storedValues() const override;

    struct ColoredSpriteValues : SpriteValues {
        std::optional<platform::Color> color;
        float colorVariation = 0, brightnessVariation = 0;
    };
    // The next sprite's colour from the render's sequence (always two numbers); none without a
    // sprite colour.
    static std::optional<platform::Color> randomColor(MNGeneratedPatternRenderContext& render, const ColoredSpriteValues& values);

protected:
    std::shared_ptr<SpriteValues> newSpriteValues() const override { return std::make_shared<ColoredSpriteValues>(); }
    void fillSpriteValues(SpriteValues& values) const override;

private:
    std::shared_ptr<MNColorHandle> m_colorHandle;
    float m_colorVariation = 0.25f;
    float m_brightnessVariation = 0.25f;
};
