#pragma once

// The bevels: an object's relief lit by one directional light. Surfaces facing the light are
// painted in a light colour, surfaces facing away in a shadow colour. The inner bevel lights the
// inside of the outline (the object's heightmap), the outer bevel a ring round it (the inverted
// heightmap, 30 points wide at radius 1). Both add a bitmap plane of the lit relief and a combine
// plane that clips it to the object's planes (inner) or to everything outside them (outer).
//
// Threads: parameters are edited on the main thread; the render hook reads them through a
// snapshot swapped whole on every change, and the colours through their slots' copies.

#include "core/filters/MNFilterColorSlot.h"
#include "core/filters/MNFilterParameterSnapshot.h"
#include "core/model/MNBaseFilter.h"
#include "core/paint/MNColorHandleDelegate.h"

#include <cstdint>
#include <memory>

class MNBaseBevelFilter : public MNBaseFilter, public MNColorHandleDelegate {
public:
    using PlanePointer = std::shared_ptr<MNCompositorObjectRepresentationBasePlane>;

    static constexpr std::int32_t kBevelTypeRound = 0;
    static constexpr std::int32_t kBevelTypeFlat = 1;
    // An outer bevel of radius 1 reaches this many points beyond the outline.
    static constexpr float kOuterBevelReach = 30;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new bevel: round, light from 225 degrees at 0.5 degrees of elevation, radius 0.5,
    // white light and black shadow.
    void initForCopyOrDecoder(bool forCopyOrDecoder) override;

    // --- Class answers
    virtual bool isOuterBevel() const { return false; }
    std::int32_t filterType() const override { return 3; }
    std::string categoryNameKey() const override { return "_Bevel"; }
    std::int32_t principalCategory() const override { return 4; }
    std::int32_t defaultFilterPlacement() const override { return 4; }
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(const FilterList&,
                                                                                            const MNBaseObject&) const override
    {
        return true;
    }

    // --- Parameters. Numbers are kept within their editor ranges (angle 0 ... 360, height
    // 0 ... 90, radius 0 ... 1; a value that is not a number changes nothing); undoable and
    // reported. The type is a pop-up (undoable, not reported); the colours are undone by
    // swapping the handle.
    std::int32_t bevelType() const;
    void setBevelType(std::int32_t type);
    float lightAngle() const;
    void setLightAngle(float angle);
    float lightHeight() const;
    void setLightHeight(float height);
    float radius() const;
    void setRadius(float radius);
    const std::shared_ptr<MNColorHandle>& lightColorHandle() const { return m_lightColor.handle(); }
    void setLightColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    const std::shared_ptr<MNColorHandle>& shadowColorHandle() const { return m_shadowColor.handle(); }
    void setShadowColorHandle(const std::shared_ptr<MNColorHandle>& handle);
    void colorInColorHandleDidChange(const std::shared_ptr<MNColorHandle>& handle) override;

    // --- Filter answers
    void assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object) override;
    platform::ValueArray propertyEditDictionaries() const override;
    void didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) override;
    std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const override;
    void postProcessAfterLoadingFromFile() override;
    // The outer bevel's rect grows by 30 x radius x the effects scaling on every side.
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const override;

    // --- Render: the bitmap plane ("Filter <bevel> Index 0 <bitmap plane>") and the combine
    // plane (index 1). Pixels only on dirty content; rects also on dirty geometry. No picture in
    // X-ray rendering.
    std::vector<PlanePointer>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode) override;

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    void teardown() override;

protected:
    struct Parameters {
        std::int32_t bevelType = kBevelTypeRound;
        float lightAngle = 225;
        float lightHeight = 0.5f;
        float radius = 0.5f;
    };
    std::shared_ptr<const Parameters> parameters() const { return m_parameters.current(); }

private:
    void setNumber(const char* key, float Parameters::*field, float value, float minimum, float maximum);
    void markUsersDirty() const;
    std::shared_ptr<MNColorHandleDelegate> selfAsHandleDelegate();
    void installDefaultColors();

    MNFilterParameterSnapshot<Parameters> m_parameters;
    MNFilterColorSlot m_lightColor;
    MNFilterColorSlot m_shadowColor;
};
