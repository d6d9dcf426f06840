/*
 * Turns an object and a relative anchor into a fixed point on the object's canvas. The factories
 * form a chain: the one for the centre passes the anchor (0.5, 0.5) to the anchored one, which
 * computes the position and hands it to the one that fills in the fields. The position is computed
 * once, so a point does not follow an object that moves later. The point shares ownership of its
 * container until teardown releases it.
 */
#include "core/presets/configurable/MNBaseConfigurableObjectsContainerPresetPointOfInterest.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"

#include "platform/foundation/ClassBuilder.h"

using PointOfInterest = MNBaseConfigurableObjectsContainerPresetPointOfInterest;

const platform::ClassInfo& PointOfInterest::classInfo()
{
    // The static runs the registration once, at the first call, even when several threads arrive
    // together.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<PointOfInterest>("MNBaseConfigurableObjectsContainerPresetPointOfInterest",
                                                platform::Object::classInfo())
            .property("identifier", [](const PointOfInterest& p) { return p.identifier(); })
            .property("pointInCanvas", &PointOfInterest::pointInCanvas)
            .registerClass();
    return info;
}

std::shared_ptr<PointOfInterest> PointOfInterest::pointOfInterestWithPointInCanvasAndIdentifierInObjectsContainer(
    platform::Point point, std::string identifier, std::shared_ptr<MNObjectsContainer> container)
{
    auto made = std::make_shared<PointOfInterest>();
    made->m_pointInCanvas = point;
    made->m_identifier = std::move(identifier);
    made->m_objectsContainer = std::move(container);
    return made;
}

std::shared_ptr<PointOfInterest> PointOfInterest::pointOfInterestWithPointOnObjectWithAnchorPointOnObjectAndIdentifier(
    const std::shared_ptr<MNBaseObject>& object, platform::Point anchor, std::string identifier)
{
    const platform::Rect rect = object ? object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt) : platform::Rect();
    // A rectangle at (10, 20) of 200 by 100 with the anchor (0.5, 0.25) gives (10 + 100, 20 + 25)
    // = (110, 45).
    const platform::Point point(rect.origin.x + rect.size.width * anchor.x, rect.origin.y + rect.size.height * anchor.y);
    return pointOfInterestWithPointInCanvasAndIdentifierInObjectsContainer(point, std::move(identifier),
                                                                           object ? object->objectsContainer() : nullptr);
}

std::shared_ptr<PointOfInterest> PointOfInterest::pointOfInterestWithPointOnObjectAndIdentifier(
    const std::shared_ptr<MNBaseObject>& object, std::string identifier)
{
    return pointOfInterestWithPointOnObjectWithAnchorPointOnObjectAndIdentifier(object, platform::Point(0.5, 0.5),
                                                                                std::move(identifier));
}

void PointOfInterest::teardown()
{
    // From here on objectsContainer() returns null, so readers must be done with it before
    // teardown.
    m_objectsContainer.reset();
    platform::Object::teardown();
}
