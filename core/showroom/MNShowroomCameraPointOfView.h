#pragma once

// A camera point of view of a showroom scene: an orbit around a centre point (distance, azimuth
// and elevation in degrees, each with optional limits) plus the camera's post effects (depth of
// field, bloom, vignette, reflections, ambient occlusion) with their defaults. A scene has
// several; the current one drives the scene's one camera node. Scenes make theirs in
// `updateCameraPointOfViewsAnimated:` and re-target the ones that watch a model location when
// its model changes. A point of view that is not current never touches the camera.

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"
#include "platform/scene3d/SceneMath.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

class MNShowroomBaseScene;
class MNShowroomModelLocation;

class MNShowroomCameraPointOfView : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The markers of a rotation limit that is not set (minimum, maximum).
    static constexpr double kUnsetMinimumRotation = std::numeric_limits<double>::min();
    static constexpr double kUnsetMaximumRotation = std::numeric_limits<double>::max();
    // The ranges the editors offer; saved values are clamped to them on restore.
    static constexpr double kMinimumFStop = 0.1, kMaximumFStop = 32;
    static constexpr int64_t kMinimumApertureBladeCount = 3, kMaximumApertureBladeCount = 16;
    static constexpr int64_t kMinimumFocalBlurSampleCount = 1, kMaximumFocalBlurSampleCount = 64;

    // Limits and defaults set, live values equal to the defaults. The scene does not hold the
    // new point of view yet: the creator appends it to the scene's `cameraPointOfViews`.
    static std::shared_ptr<MNShowroomCameraPointOfView> initWithIdentifierAndShowroomScene(
        const std::string& identifier, const std::shared_ptr<MNShowroomBaseScene>& scene);

    const std::string& identifier() const { return m_identifier; }
    std::string localizedDisplayName() const;
    std::shared_ptr<MNShowroomBaseScene> showroomScene() const { return m_scene.lock(); }
    bool isCurrent() const;

    // --- Orbit (degrees, scene units). The live setters do nothing for an unchanged value;
    // otherwise they store, clamp and move the camera without animation.
    const platform::scene3d::Vec3& centerLocationToRotateAround() const { return m_center; }
    void setCenterLocationToRotateAroundAnimated(const platform::scene3d::Vec3& center, bool animated);
    void setCenterLocationToRotateAround(const platform::scene3d::Vec3& center);
    void setCenterLocationToRotateAroundX(double x);
    void setCenterLocationToRotateAroundY(double y);
    void setCenterLocationToRotateAroundZ(double z);
    double cameraDistanceToCenter() const { return m_distance; }
    void setCameraDistanceToCenter(double distance);
    // x: azimuth about the vertical axis; y: elevation.
    const platform::Point& cameraRotationAroundCenter() const { return m_rotation; }
    void setCameraRotationAroundCenter(const platform::Point& rotation);
    void setCameraRotationAroundCenterX(double x);
    void setCameraRotationAroundCenterY(double y);

    // --- Limits. The plain setters only store; the animated minimum also backs the camera off.
    double minCameraDistanceToCenter() const { return m_minDistance; }
    double maxCameraDistanceToCenter() const { return m_maxDistance; }
    void setMinCameraDistanceToCenter(double minimum) { m_minDistance = minimum; }
    void setMaxCameraDistanceToCenter(double maximum) { m_maxDistance = maximum; }
    void setMinCameraDistanceToCenterAnimated(float minimum, bool animated);
    const platform::Point& minCameraRotationAroundCenter() const { return m_minRotation; }
    const platform::Point& maxCameraRotationAroundCenter() const { return m_maxRotation; }
    void setMinCameraRotationAroundCenter(const platform::Point& minimum) { m_minRotation = minimum; }
    void setMaxCameraRotationAroundCenter(const platform::Point& maximum) { m_maxRotation = maximum; }

    // --- Which effects the point of view offers (plain stores).
    bool dofSupported() const { return m_dofSupported; }
    void setDofSupported(bool v) { m_dofSupported = v; }
    bool bloomSupported() const { return m_bloomSupported; }
    void setBloomSupported(bool v) { m_bloomSupported = v; }
    bool vignetteSupported() const { return m_vignetteSupported; }
    void setVignetteSupported(bool v) { m_vignetteSupported = v; }
    bool screenSpaceReflectionsSupported() const { return m_reflectionsSupported; }
    void setScreenSpaceReflectionsSupported(bool v) { m_reflectionsSupported = v; }
    bool screenSpaceAmbientOcclusionSupported() const { return m_aoSupported; }
    void setScreenSpaceAmbientOcclusionSupported(bool v) { m_aoSupported = v; }

    // --- Camera and effects: live values (unchanged does nothing; else store and update).
    double fieldOfView() const { return m_fieldOfView; }
    void setFieldOfView(double v);
    bool dofEnabled() const { return m_dofEnabled; }
    void setDofEnabled(bool v);
    double focusDistance() const { return m_focusDistance; }
    void setFocusDistance(double v);
    double fStop() const { return m_fStop; }
    void setFStop(double v);
    int64_t apertureBladeCount() const { return m_apertureBladeCount; }
    void setApertureBladeCount(int64_t v);
    int64_t focalBlurSampleCount() const { return m_focalBlurSampleCount; }
    void setFocalBlurSampleCount(int64_t v);
    bool bloomEnabled() const { return m_bloomEnabled; }
    void setBloomEnabled(bool v);
    double bloomThreshold() const { return m_bloomThreshold; }
    void setBloomThreshold(double v);
    int64_t bloomIterationCount() const { return m_bloomIterationCount; }
    double bloomIterationSpread() const { return m_bloomIterationSpread; }
    double bloomIntensity() const { return m_bloomIntensity; }
    void setBloomIntensity(double v);
    double bloomBlurRadius() const { return m_bloomBlurRadius; }
    void setBloomBlurRadius(double v);
    bool vignetteEnabled() const { return m_vignetteEnabled; }
    void setVignetteEnabled(bool v);
    double vignettePower() const { return m_vignettePower; }
    void setVignettePower(double v);
    double vignetteIntensity() const { return m_vignetteIntensity; }
    void setVignetteIntensity(double v);
    // Stored and saved; the renderer has no reflections to switch.
    bool screenSpaceReflectionsEnabled() const { return m_reflectionsEnabled; }
    void setScreenSpaceReflectionsEnabled(bool v);
    bool screenSpaceAmbientOcclusionEnabled() const { return m_aoEnabled; }
    void setScreenSpaceAmbientOcclusionEnabled(bool v);
    double screenSpaceAmbientOcclusionIntensity() const { return m_aoIntensity; }
    void setScreenSpaceAmbientOcclusionIntensity(double v);
    double screenSpaceAmbientOcclusionRadius() const { return m_aoRadius; }
    void setScreenSpaceAmbientOcclusionRadius(double v);
    double screenSpaceAmbientOcclusionBias() const { return m_aoBias; }
    void setScreenSpaceAmbientOcclusionBias(double v);
    double screenSpaceAmbientOcclusionDepthThreshold() const { return m_aoDepthThreshold; }
    void setScreenSpaceAmbientOcclusionDepthThreshold(double v);
    double screenSpaceAmbientOcclusionNormalThreshold() const { return m_aoNormalThreshold; }
    void setScreenSpaceAmbientOcclusionNormalThreshold(double v);

    // --- Defaults: setting one that differs also sets the live value.
    struct Defaults {
        double cameraDistanceToCenter = 1.5;
        platform::Point cameraRotationAroundCenter{0, 0};
        double fieldOfView = 60;
        bool dofEnabled = false;
        double focusDistance = 0;
        double fStop = 0.4;
        int64_t apertureBladeCount = 6;
        int64_t focalBlurSampleCount = 25;
        bool bloomEnabled = false;
        double bloomIntensity = 1.0;
        double bloomBlurRadius = 25;
        double bloomThreshold = 0.2;
        bool vignetteEnabled = false;
        double vignettePower = 0.5;
        double vignetteIntensity = 0.8;
        bool screenSpaceAmbientOcclusionEnabled = false;
        double screenSpaceAmbientOcclusionIntensity = 1.0;
        double screenSpaceAmbientOcclusionRadius = 5.0;
        double screenSpaceAmbientOcclusionBias = 0.03;
        double screenSpaceAmbientOcclusionDepthThreshold = 0.2;
        double screenSpaceAmbientOcclusionNormalThreshold = 0.3;
    };
    const Defaults& defaults() const { return m_defaults; }
    void setDefaultCameraDistanceToCenter(double v);
    void setDefaultCameraRotationAroundCenter(const platform::Point& v);
    void setDefaultFieldOfView(double v);
    void setDefaultDofEnabled(bool v);
    void setDefaultFocusDistance(double v);
    void setDefaultFStop(double v);
    void setDefaultApertureBladeCount(int64_t v);
    void setDefaultFocalBlurSampleCount(int64_t v);
    void setDefaultBloomEnabled(bool v);
    void setDefaultBloomIntensity(double v);
    void setDefaultBloomBlurRadius(double v);
    void setDefaultBloomThreshold(double v);
    void setDefaultVignetteEnabled(bool v);
    void setDefaultVignettePower(double v);
    void setDefaultVignetteIntensity(double v);
    void setDefaultScreenSpaceAmbientOcclusionEnabled(bool v);
    void setDefaultScreenSpaceAmbientOcclusionIntensity(double v);
    void setDefaultScreenSpaceAmbientOcclusionRadius(double v);
    void setDefaultScreenSpaceAmbientOcclusionBias(double v);
    void setDefaultScreenSpaceAmbientOcclusionDepthThreshold(double v);
    void setDefaultScreenSpaceAmbientOcclusionNormalThreshold(double v);

    // Back to the defaults (called each time the point of view becomes current). The vignette,
    // the reflections switch, the orbit centre and the limits stay.
    virtual void resetToDefaults();
    // Aims at the location's model (animated) and keeps at least its minimal distance (capped
    // by the maximum distance). Without a location: centre and minimum zero.
    virtual void updatePropertiesForModelLocation(const std::shared_ptr<MNShowroomModelLocation>& location);
    void clampRotationAndDistance();
    // Moves the scene's camera node and sets its effects, over 1.5 s when animated; nothing
    // unless this point of view is the scene's current one.
    virtual void updateSCNCameraInSceneAnimated(bool animated);
    void updateSceneKitCameraAnimated(bool animated) { updateSCNCameraInSceneAnimated(animated); }
    // A drag of (dx, dy) points: half a degree of azimuth and a quarter of elevation per point.
    void panByDelta(double dx, double dy);
    // A positive delta moves the camera closer.
    void zoomByDelta(double delta);

    // The camera node's place for an orbit (degrees): centre + d·(cos e sin a, sin e, cos e cos a),
    // Euler angles (−e, a, 0) in radians.
    static platform::scene3d::Vec3 cameraPosition(const platform::scene3d::Vec3& center, double distance,
                                                  const platform::Point& rotationDegrees);
    static platform::scene3d::Vec3 cameraEulerAngles(const platform::Point& rotationDegrees);

    virtual platform::ValueArray propertyEditorDictionaries();
    virtual std::optional<platform::ValueDictionary> saveState() const;
    // Present keys are written in (distance-free: angles and effect values clamped to their
    // editors' ranges, non-finite numbers ignored), then the camera is updated once.
    virtual void restoreFromSaveState(const platform::ValueDictionary& state);

    // --- The orbit in one piece, in radians (kept for code that moves whole orbits).
    struct Orbit {
        platform::scene3d::Vec3 target;
        double azimuth = 0;
        double elevation = 0;
        double distance = 1.5;
        double fieldOfView = 60;
        friend bool operator==(const Orbit&, const Orbit&) = default;
    };
    Orbit orbit() const;
    // Through the live setters: clamped, and the camera moves when current.
    void setOrbit(const Orbit& orbit);
    Orbit defaultOrbit() const;
    // The orbit's distance, rotation and field of view become the defaults (and the live
    // values); its target becomes the orbit centre.
    void setDefaultOrbit(const Orbit& orbit);
    static platform::scene3d::Vec3 cameraPosition(const Orbit& orbit);
    static platform::scene3d::Vec3 cameraEulerAngles(const Orbit& orbit);
    int resetCount() const { return m_resetCount; }

    void teardown() override;

private:
    void changedCameraValue();
    // The camera node moved to the orbit's place, its camera and effects left as they are.
    void moveCameraAlongTheOrbit();

    std::string m_identifier;
    std::weak_ptr<MNShowroomBaseScene> m_scene;
    platform::scene3d::Vec3 m_center;
    double m_distance = 1.5;
    platform::Point m_rotation{0, 0};
    double m_minDistance = 0;
    double m_maxDistance = std::numeric_limits<double>::max();
    platform::Point m_minRotation{kUnsetMinimumRotation, kUnsetMinimumRotation};
    platform::Point m_maxRotation{kUnsetMaximumRotation, kUnsetMaximumRotation};
    double m_fieldOfView = 60;
    bool m_dofSupported = false, m_dofEnabled = false;
    double m_focusDistance = 0;
    double m_fStop = 0.4;
    int64_t m_apertureBladeCount = 6;
    int64_t m_focalBlurSampleCount = 25;
    bool m_bloomSupported = false, m_bloomEnabled = false;
    double m_bloomThreshold = 0.2;
    int64_t m_bloomIterationCount = 0;
    double m_bloomIterationSpread = 0;
    double m_bloomIntensity = 1.0;
    double m_bloomBlurRadius = 25;
    bool m_vignetteSupported = false, m_vignetteEnabled = false;
    double m_vignettePower = 0.5;
    double m_vignetteIntensity = 0.8;
    bool m_reflectionsSupported = false, m_reflectionsEnabled = false;
    bool m_aoSupported = false, m_aoEnabled = false;
    double m_aoIntensity = 1.0;
    double m_aoRadius = 5.0;
    double m_aoBias = 0.03;
    double m_aoDepthThreshold = 0.2;
    double m_aoNormalThreshold = 0.3;
    Defaults m_defaults;
    int m_resetCount = 0;
};
