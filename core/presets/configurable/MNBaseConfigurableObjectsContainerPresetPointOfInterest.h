#pragma once

// One place on a preset's canvas where the user customises the preset: a marker is shown there
// and a click on it opens the point's editors. The identifier is either the unique identifier
// of the object whose standard editors the point gathers, or a name the preset gives a slot of
// its own ("Picture 1 Front").

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <string>
#include <vector>

class MNBaseObject;
class MNObjectsContainer;

class MNBaseConfigurableObjectsContainerPresetPointOfInterest : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNBaseConfigurableObjectsContainerPresetPointOfInterest>
    pointOfInterestWithPointInCanvasAndIdentifierInObjectsContainer(platform::Point point, std::string identifier,
                                                                    std::shared_ptr<MNObjectsContainer> container);
    // At (x + width * anchor.x, y + height * anchor.y) of the object's mask rectangle on its
    // canvas, on that canvas. Without an object the point is (0, 0) on no canvas.
    static std::shared_ptr<MNBaseConfigurableObjectsContainerPresetPointOfInterest>
    pointOfInterestWithPointOnObjectWithAnchorPointOnObjectAndIdentifier(const std::shared_ptr<MNBaseObject>& object,
                                                                         platform::Point anchor, std::string identifier);
    // The same at the object's centre.
    static std::shared_ptr<MNBaseConfigurableObjectsContainerPresetPointOfInterest>
    pointOfInterestWithPointOnObjectAndIdentifier(const std::shared_ptr<MNBaseObject>& object, std::string identifier);

    const std::string& identifier() const { return m_identifier; }
    platform::Point pointInCanvas() const { return m_pointInCanvas; }
    const std::shared_ptr<MNObjectsContainer>& objectsContainer() const { return m_objectsContainer; }

    void teardown() override;

private:
    std::string m_identifier;
    platform::Point m_pointInCanvas;
    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
};

using MNConfigurablePresetPointOfInterestPointer = std::shared_ptr<MNBaseConfigurableObjectsContainerPresetPointOfInterest>;
using MNConfigurablePresetPointOfInterestList = std::vector<MNConfigurablePresetPointOfInterestPointer>;
