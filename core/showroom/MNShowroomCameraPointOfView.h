#pragma once

// A camera point of view of a showroom scene: an orbit around a target (azimuth, elevation,
// distance, field of view) that moves the scene's one camera node. Scenes make theirs in
// `updateCameraPointOfViewsAnimated:` and re-target the ones that watch a model location when
// its model changes. The user's editors for a point of view and the scenes' own kinds build on
// this base.

#include "platform/foundation/Object.h"
#include "platform/scene3d/SceneMath.h"

#include <memory>
#include <optional>
#include <string>

class MNShowroomBaseScene;
class MNShowroomModelLocation;

class MNShowroomCameraPointOfView : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNShowroomCameraPointOfView> initWithIdentifierAndShowroomScene(
        const std::string& identifier, const std::shared_ptr<MNShowroomBaseScene>& scene);

    const std::string& identifier() const { return m_identifier; }
    std::string localizedDisplayName() const;

    // --- The orbit (radians and metres); the defaults are what `resetToDefaults` returns to.
    struct Orbit {
        platform::scene3d::Vec3 target;
        double azimuth = 0;
        double elevation = 0.3;
        double distance = 3;
        double fieldOfView = 40;
        friend bool operator==(const Orbit&, const Orbit&) = default;
    };
    const Orbit& orbit() const { return m_orbit; }
    void setOrbit(const Orbit& orbit) { m_orbit = orbit; }
    const Orbit& defaultOrbit() const { return m_defaultOrbit; }
    void setDefaultOrbit(const Orbit& orbit) { m_defaultOrbit = orbit; }
    // The camera's position and Euler angles for an orbit: looking at the target.
    static platform::scene3d::Vec3 cameraPosition(const Orbit& orbit);
    static platform::scene3d::Vec3 cameraEulerAngles(const Orbit& orbit);

    virtual void resetToDefaults();
    // Moves the scene's camera node to this point of view (over 1.5 s when animated).
    virtual void updateSceneKitCameraAnimated(bool animated);
    // Aims at the location's model and keeps at least its minimal distance.
    virtual void updatePropertiesForModelLocation(const std::shared_ptr<MNShowroomModelLocation>& location);
    int resetCount() const { return m_resetCount; }

    virtual platform::ValueArray propertyEditorDictionaries() { return {}; }
    virtual std::optional<platform::ValueDictionary> saveState() const;
    virtual void restoreFromSaveState(const platform::ValueDictionary& state);

    void teardown() override;

private:
    std::string m_identifier;
    std::weak_ptr<MNShowroomBaseScene> m_scene;
    Orbit m_orbit;
    Orbit m_defaultOrbit;
    int m_resetCount = 0;
};
