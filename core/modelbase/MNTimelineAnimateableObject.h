#pragma once

// Base of everything whose properties the keyframe timeline can animate: how the object and
// its properties are named and grouped in a timeline.

#include "core/modelbase/MNChangeManagerAwareObject.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MNBaseObject;

class MNTimelineAnimateableObject : public MNChangeManagerAwareObject {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The timeline name joined to the names of the animation super objects up to (not
    // including) `stopObject`, outermost first, separated by " - ". None when this object is
    // the stop object.
    virtual std::optional<std::string>
    composedDisplayNameInTimeLineToObject(const std::shared_ptr<const MNTimelineAnimateableObject>& stopObject) const;
    // The first property description whose "ValueTargetKey" equals `key`.
    virtual std::optional<platform::ValueDictionary> propertyEditDictionaryForPropertyKey(std::string_view key) const;
    virtual std::string displayNameInTimeline() const;
    virtual std::string displayNameInTimelineForPropertyKey(std::string_view key) const;
    // The canvas object under which this object's properties are grouped; the base logs and
    // answers none.
    virtual std::shared_ptr<MNTimelineAnimateableObject> objectToGroupByInTimeline();
    // This object as a canvas object, none for any other kind: colours below the model follow
    // their owner to its canvas object without knowing the class.
    virtual std::shared_ptr<MNBaseObject> asBaseObject() { return nullptr; }
    // Property descriptions (dictionaries).
    virtual platform::ValueArray propertyEditDictionaries() const;
    virtual std::vector<std::shared_ptr<MNTimelineAnimateableObject>> animateableSubObjects() const;
    virtual std::shared_ptr<MNTimelineAnimateableObject> superObjectForAnimation() const;
};
