#pragma once

// Perlin noise blended between two colours: colour 1 where the noise is strongest, colour 2
// where it is weakest. The noise is one image of the mask rect's size laid out from its corner,
// from a fixed generator (never the render's random sequence nor the process-wide one), so
// it is the same at every render; the frequency is divided by the zoom, so the noise keeps its
// size in canvas units. `bands` repeats the colour ramp across the same noise.
//
// The gradient noise kind (the gradient editor's floor) draws the same noise through a
// gradient and shares the noise numbers and their ranges with this kind.

#include "core/paint/MNBaseGeneratedPattern.h"

#include "platform/graphics/Color.h"

class MNPerlinNoiseGeneratedPattern : public MNBaseGeneratedPattern {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initDefaults() override;
    std::string displayNameKey() const override { return "_PerlinNoiseGeneratedPattern"; }

    float octaves() const { return m_octaves; }
    void setOctaves(float octaves);
    float frequency() const { return m_frequency; }
    void setFrequency(float frequency);
    float bands() const { return m_bands; }
    void setBands(float bands);
    const std::shared_ptr<MNColorHandle>& color1Handle() const { return m_color1Handle; }
    void setColor1Handle(const std::shared_ptr<MNColorHandle>& handle);
    const std::shared_ptr<MNColorHandle>& color2Handle() const { return m_color2Handle; }
    void setColor2Handle(const std::shared_ptr<MNColorHandle>& handle);

    std::vector<std::shared_ptr<MNColorHandle>> colorHandles() const override { return {m_color1Handle, m_color2Handle}; }
    platform::ValueArray propertyEditDictionaries() const override;
    std::vector<StoredValue> storedValues() const override;
    void alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(
        platform::GraphicsContext& context, const platform::Image& mask, float zoomFactor, const platform::Rect& maskRect,
        const platform::Rect& paddedRect, MNGeneratedPatternRenderContext& render) const override;

    // --- What both noise kinds share
    struct NoiseNumbers {
        float octaves, frequency, bands;
    };
    // The numbers held within the editor's ranges (octaves and bands 1 ... 10, frequency 0.1 ...
    // 250); a frequency not above 0 stays 0 and draws nothing.
    static NoiseNumbers noiseNumbersWithinRanges(float octaves, float frequency, float bands);
    // The three noise numbers in archive order.
    static std::vector<StoredValue> noiseStoredValues();
    // The noise for a mask rect of the size at the zoom, blended from colour 2 (weakest) to
    // colour 1 (strongest); null when nothing is to be drawn.
    static platform::Image noiseImage(const NoiseNumbers& numbers, const platform::Color& color1, const platform::Color& color2,
                                      float zoomFactor, platform::Size size);

protected:
    void refreshRenderValues() override;

private:
    struct Values {
        NoiseNumbers numbers;
        platform::Color color1, color2;
    };
    float m_octaves = 5;
    float m_frequency = 10;
    float m_bands = 1;
    std::shared_ptr<MNColorHandle> m_color1Handle;
    std::shared_ptr<MNColorHandle> m_color2Handle;
    Snapshot<Values> m_values;
};
