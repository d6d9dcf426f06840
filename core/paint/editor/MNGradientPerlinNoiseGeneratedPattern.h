#pragma once

// Perlin noise mapped through a gradient of any number of steps: the grey noise (black where it
// is strongest) becomes the gradient's colour at each pixel's luminance, so the dark end takes
// the gradient's start. The noise numbers and their ranges are the plain noise kind's.
//
// The pattern owns its gradient (reported as a one-element collection "gradient" when it is
// replaced) and is its delegate and the gradient editor's: the "Edit Gradient" row enters the
// canvas's gradient-steps mode on it. It sits on the gradient editor's floor because the row
// carries a new editor for the pattern.
//
// Renders map the noise through a copy of the gradient taken on the main thread at each change,
// never through the gradient the main thread edits.

#include "core/paint/MNBaseGeneratedPattern.h"
#include "core/paint/MNGradientDelegate.h"
#include "core/paint/MNPerlinNoiseGeneratedPattern.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptorDelegate.h"

class MNGradient;

class MNGradientPerlinNoiseGeneratedPattern : public MNBaseGeneratedPattern,
                                              public MNGradientDelegate,
                                              public MNGradientSingleObjectToolsModeAdaptorDelegate {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    void initDefaults() override;
    std::string displayNameKey() const override { return "_GradientPerlinNoiseGeneratedPattern"; }

    float octaves() const { return m_octaves; }
    void setOctaves(float octaves);
    float frequency() const { return m_frequency; }
    void setFrequency(float frequency);
    float bands() const { return m_bands; }
    void setBands(float bands);
    const std::shared_ptr<MNGradient>& gradient() const { return m_gradient; }
    // Undoable; the pattern becomes the new gradient's owner and one of its delegates.
    void setGradient(const std::shared_ptr<MNGradient>& gradient);

    // NO without a gradient, else the gradient's answer.
    bool isOpaque() const override;
    void setColorsContainer(const std::shared_ptr<MNColorsContainer>& container) override;
    std::vector<std::shared_ptr<MNTimelineAnimateableObject>> animateableSubObjects() const override;
    platform::ValueArray propertyEditDictionaries() const override;
    std::vector<StoredValue> storedValues() const override;
    void alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(
        platform::GraphicsContext& context, const platform::Image& mask, float zoomFactor, const platform::Rect& maskRect,
        const platform::Rect& paddedRect, MNGeneratedPatternRenderContext& render) const override;

    // --- Gradient delegate and gradient editor delegate
    void gradientDidChange(const std::shared_ptr<MNGradient>& gradient) override;
    std::shared_ptr<MNGradient> gradientForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return m_gradient;
    }
    std::shared_ptr<MNObjectsContainer> objectsContainerForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return nullptr;
    }
    std::optional<bool> isGradientForGradientAdaptorRadial(const MNGradientSingleObjectToolsModeAdaptor&) const override
    {
        return false;
    }

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

protected:
    void refreshRenderValues() override;

private:
    void replaceGradientWithReports(const std::shared_ptr<MNGradient>& gradient);

    struct Values {
        MNPerlinNoiseGeneratedPattern::NoiseNumbers numbers;
        std::shared_ptr<const MNGradient> gradient; // a copy, or none
        bool opaque = false;
    };
    float m_octaves = 4;
    float m_frequency = 5;
    float m_bands = 1;
    std::shared_ptr<MNGradient> m_gradient;
    Snapshot<Values> m_values;
};
