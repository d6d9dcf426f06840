#pragma once

// Minimal form until the filter framework work lands.
// The abstract filter: enabled flag, the style holding it, and the questions the base
// object asks of its filters, with their default answers.

#include "core/model/MNTimelineAnimateableObject.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MNBaseObject;
class MNColorHandle;
class MNFilterCollection;
class MNCompositor;
class MNCompositorBaseObjectRepresentation;
class MNCompositorObjectRepresentationBasePlane;

class MNBaseFilter : public MNTimelineAnimateableObject {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static std::shared_ptr<MNBaseFilter> create() { return std::make_shared<MNBaseFilter>(); }

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    std::shared_ptr<MNFilterCollection> filterCollection() const { return m_filterCollection.lock(); }
    void setFilterCollection(const std::shared_ptr<MNFilterCollection>& c) { m_filterCollection = c; }

    // --- What the compositor's render pass asks
    // The class's kind: 0 planes behind the object, 1 path modifying or mask generating, 2 fill
    // replacing the content, 3 planes over the content, 4 colour or image modifying.
    virtual std::int32_t filterType() const { return 0; }
    // The class's answer, asked of an instance: whether the filter can work on the object.
    virtual bool isValidForObjectReasonString(const MNBaseObject& object, std::string* reason) const { return true; }
    // The render hook: adds, replaces or changes planes of the representation and returns the
    // planes it adds (found again each pass by identifier, or they are removed after its turn).
    virtual std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t renderingMode)
    {
        return {};
    }
    // The planes the hook returns go behind the object's mask.
    virtual bool planesShouldBeOrderedBehindMask() const { return filterType() == 0; }

    // The class's answer, asked of an instance: YES for filters reading other objects' images.
    virtual bool dependsOnCompositorImages() const { return false; }
    virtual bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const std::vector<std::shared_ptr<MNBaseFilter>>& ignored, const MNBaseObject& object) const
    {
        return false;
    }
    virtual bool returnsAdditionalPlanesAndIsNotJustReplacingMask() const { return false; }
    virtual bool shouldUseEffectsScalingForPreviews() const { return true; }
    virtual float hitTestOffsetForPathForObject(const MNBaseObject& object) const { return 0.0f; }
    virtual bool willConvertCombinePlanesToBitmapPlanes() const { return true; }
    // Writes the rects the filter's output covers; both places start as the given rects, so a
    // filter that changes neither leaves them as they were.
    virtual void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect& newMaskRect,
        platform::Rect& newFilterRect, const MNBaseObject& object) const
    {
    }
    virtual std::vector<std::shared_ptr<MNColorHandle>> collectAllUsedColorHandles() const { return {}; }

    std::shared_ptr<platform::Object> copy() const override;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    bool m_enabled = true;
    std::weak_ptr<MNFilterCollection> m_filterCollection;
};
