#pragma once

// One coloured light of a shaded material: a direction towards the light in sphere-map space
// (x to the right, y towards later rows of the map, z out of it), a colour, how bright and how
// focused it is, a threshold that sharpens its shadow line, how much of it shines through from
// behind, and whether it adds to the dome or replaces what the lights before it made.
//
// Its numbers, direction and colour are reported to the change manager and undoable (the mode
// is a pop-up: undoable only), so the timeline can animate them; every change tells the
// material, which re-renders its users. Numbers are kept within their editor ranges.
//
// Threads: the light lives on the main thread. Renders never read it: the material takes its
// values into an immutable snapshot (`RenderValues`) whenever it changes.

#include "core/filters/MNFilterColorSlot.h"
#include "core/modelbase/MNTimelineAnimateableObject.h"
#include "core/paint/MNColorHandleDelegate.h"

#include "core/helpers/PlatformImage.h"

#include "platform/graphics/Image.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class HVNormalValue;
class MNColorHandle;
class MNColorsContainer;
class MNShadedMaterial;

class MNShadedMaterialLight : public MNTimelineAnimateableObject, public MNColorHandleDelegate {
public:
    static constexpr std::int32_t kModeAdd = 0;
    static constexpr std::int32_t kModeReplace = 1;
    // Editor ranges, also kept by the setters and the decoder.
    static constexpr float kLargestBrightness = 2;
    static constexpr float kSmallestFocus = 0.001f;
    static constexpr float kLargestFocus = 8;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A light of the material (not yet in its list): a random direction from the upper half of
    // the dome, white, focus 0.3, brightness 1, adding.
    static std::shared_ptr<MNShadedMaterialLight> create(const std::shared_ptr<MNShadedMaterial>& material);
    void initWithShadedMaterial(const std::shared_ptr<MNShadedMaterial>& material);

    // --- Parameters
    std::shared_ptr<MNShadedMaterial> shadedMaterial() const { return m_shadedMaterial.lock(); }
    // The back reference only.
    void setShadedMaterial(const std::shared_ptr<MNShadedMaterial>& material) { m_shadedMaterial = material; }
    const std::shared_ptr<HVNormalValue>& normal() const { return m_normal; }
    // Undoable and reported (the same vector object counts as unchanged).
    void setNormal(const std::shared_ptr<HVNormalValue>& normal);
    float brightness() const { return m_brightness; }
    void setBrightness(float brightness);
    float focus() const { return m_focus; }
    void setFocus(float focus);
    float clamp() const { return m_clamp; }
    void setClamp(float clamp);
    float transmittance() const { return m_transmittance; }
    void setTransmittance(float transmittance);
    std::int32_t mode() const { return m_mode; }
    void setMode(std::int32_t mode);
    const std::shared_ptr<MNColorHandle>& colorHandle() const { return m_color.handle(); }
    // Undoable by swapping the handle back; not reported.
    void setColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override;
    const std::shared_ptr<MNColorsContainer>& colorsContainer() const { return m_colorsContainer; }
    void setColorsContainer(const std::shared_ptr<MNColorsContainer>& container);
    // Straight generic-RGB red, green, blue and alpha of the colour; none without a colour.
    std::optional<std::array<double, 4>> cachedComponents() const;

    // --- Names and pictures
    // "Light 2" for the second light of its material.
    std::string displayName() const;
    std::string displayNameInTimeline() const override;
    std::string displayNameInTimelineForPropertyKey(std::string_view key) const override;
    // 32 x 32 pixels: a disc in the light's colour with a soft shadow.
    platform::Image icon() const;
    PlatformImage platformIcon() const;

    // --- Timeline and reports: those of the material
    std::shared_ptr<MNObjectsChangeManager> changeManager() const override;
    std::shared_ptr<platform::UndoManager> undoManager() const override;
    std::shared_ptr<MNTimelineAnimateableObject> objectToGroupByInTimeline() override;
    std::shared_ptr<MNTimelineAnimateableObject> superObjectForAnimation() const override;
    platform::ValueArray propertyEditDictionaries() const override;

    // --- What a render reads
    struct RenderValues {
        bool hasNormal = false;
        float x = 0, y = 0, z = 0;
        // None: the light draws nothing.
        std::optional<std::array<float, 4>> components;
        float brightness = 0;
        float focus = kSmallestFocus;
        float clamp = 0;
        float transmittance = 0;
        std::int32_t mode = kModeAdd;

        // The direction turned by `rotation` degrees about z (clockwise in the map for positive
        // angles): x, y and z.
        std::array<float, 3> generateRotatedNormalsWithRotation(float rotation) const;
        // Lights one dome pixel: (px, py) its place in the unit disc, q = px^2 + py^2 (at most
        // 1), `pixel` its premultiplied B, G, R, A bytes, changed in place; `direction` the
        // rotated direction.
        void renderPixel(float px, float py, float q, const std::array<float, 3>& direction, std::uint8_t* pixel) const;
        // The dome's unit normal at (px, py, q), as renderPixel works it out.
        static std::array<float, 3> domeNormal(float px, float py, float q);
        // renderPixel with the dome's normal already worked out: a map render works it out once
        // per pixel for all its lights, with the same result.
        void renderPixelWithDomeNormal(const std::array<float, 3>& normal, const std::array<float, 3>& direction,
                                       std::uint8_t* pixel) const;
        // Whether this light can change a pixel at all.
        bool drawsAnything() const { return components && (mode == kModeAdd || mode == kModeReplace); }
    };
    RenderValues renderValues() const;

    // --- Archive and copy
    // A plain light (no material) with the same direction, numbers and a copy of the colour.
    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

private:
    // The number convention: equal (or not a number) does nothing; else undo, the reports as
    // float numbers around the store, and the material's change notice.
    void changeNumber(const char* key, float& field, float value, void (MNShadedMaterialLight::*setter)(float));
    void materialDidChange() const;
    std::shared_ptr<MNColorHandleDelegate> selfAsHandleDelegate();
    std::int64_t positionInMaterial() const;

    std::weak_ptr<MNShadedMaterial> m_shadedMaterial;
    std::shared_ptr<HVNormalValue> m_normal;
    MNFilterColorSlot m_color;
    std::shared_ptr<MNColorsContainer> m_colorsContainer;
    float m_brightness = 1;
    float m_focus = 0.3f;
    float m_clamp = 0;
    float m_transmittance = 0;
    std::int32_t m_mode = kModeAdd;
};
