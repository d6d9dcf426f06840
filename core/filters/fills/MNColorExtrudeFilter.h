#pragma once

// An extrusion whose faces blend between a shadow and a highlight palette colour by the
// direction of their edge against a light angle: a face whose edge runs in the direction of
// the angle takes the highlight, one running the opposite way the shadow, the ones between a
// mix that a focus above 1 narrows towards the shadow. Faces are always opaque.

#include "core/filters/fills/MNBaseExtrudeFilter.h"
#include "core/filters/MNFilterColorSlot.h"
#include "core/paint/MNColorHandleDelegate.h"

class MNColorExtrudeFilter : public MNBaseExtrudeFilter, public MNColorHandleDelegate {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    std::string displayNameKey() const override { return "_ColorExtrude"; }

    // --- Parameters
    // Undoable by swapping the handle back; not reported to the change manager.
    const std::shared_ptr<MNColorHandle>& highlightColorHandle() const { return m_highlight.handle(); }
    void setHighlightColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    const std::shared_ptr<MNColorHandle>& shadowColorHandle() const { return m_shadow.handle(); }
    void setShadowColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    // Degrees 0 ... 360 and 1 ... 5; undoable and reported; kept in range when drawn.
    float angle() const { return numbers()->angle; }
    void setAngle(float angle);
    float focus() const { return numbers()->focus; }
    void setFocus(float focus);
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override;

    // How lit a face running at `faceAngle` is under light from `lightAngle`: 1 along it, 0
    // against it, linear between.
    static float lightFactorForFaceAngleAndLightAngle(float faceAngle, float lightAngle);

    // --- Filter answers
    // The base defaults, then the missing palette colours (a pale blue-white highlight and a
    // dark blue shadow), angle 45, focus 1.
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;
    FaceColoring faceColoringForPass() const override;
    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    void postProcessAfterLoadingFromFile() override;

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

private:
    struct Light {
        float angle = 0;
        float focus = 0;
    };
    std::shared_ptr<const Light> numbers() const { return m_light.current(); }
    void setLightNumber(const char* key, float Light::*field, float value);
    void setHandle(MNFilterColorSlot MNColorExtrudeFilter::*slot, const std::shared_ptr<MNColorHandle>& handle,
                   void (MNColorExtrudeFilter::*setter)(const std::shared_ptr<MNColorHandle>&));
    std::shared_ptr<MNColorHandleDelegate> selfAsHandleDelegate();

    MNFilterColorSlot m_highlight;
    MNFilterColorSlot m_shadow;
    MNFilterParameterSnapshot<Light> m_light;
};
