/*
 * Holds an orbit around a center point together with lens and effect values, and writes them into
 * the scene's camera node. The usual path is a setter that returns on an equal value, announces
 * the change, stores it and then brings the node up to date. The node is touched only while this
 * object is the scene's current point of view; otherwise the values are just kept. Default setters
 * store the default and hand the same value to the live setter, and a reset goes back through
 * those live setters. Angles are stored in degrees, while the Orbit struct carries radians.
 */
#include "core/showroom/MNShowroomCameraPointOfView.h"

#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/showroom/MNShowroomBaseScene.h"
#include "core/showroom/MNShowroomModelLocation.h"
#include "core/showroom/MNShowroomSupport.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/scene3d/SceneAnimation.h"

#include <algorithm>
#include <cmath>

using platform::Point;
using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;
using platform::scene3d::Vec3;
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;

namespace {
// Radians per degree: multiply to get radians, divide to get degrees, so 90 * kDegrees is about
// 1.5708.
constexpr double kDegrees = M_PI / 180.0;
using P = MNShowroomCameraPointOfView;
} // namespace

// The setters announce only the whole center or rotation, so the dependentKey entries are what
// ties a key such as cameraRotationAroundCenterX to that announcement. A new part key needs its
// own entry. The static local makes the registration run once, on the first call.
const platform::ClassInfo& MNShowroomCameraPointOfView::classInfo()
{
    // The editors' switches and the orbit's parts, so that editors and observers reach them by key.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<P>("MNShowroomCameraPointOfView", Object::classInfo())
            .property("dofEnabled", &P::dofEnabled, &P::setDofEnabled)
            .property("bloomEnabled", &P::bloomEnabled, &P::setBloomEnabled)
            .property("vignetteEnabled", &P::vignetteEnabled, &P::setVignetteEnabled)
            .property("screenSpaceReflectionsEnabled", &P::screenSpaceReflectionsEnabled,
                      &P::setScreenSpaceReflectionsEnabled)
            .property("screenSpaceAmbientOcclusionEnabled", &P::screenSpaceAmbientOcclusionEnabled,
                      &P::setScreenSpaceAmbientOcclusionEnabled)
            .property("fieldOfView", &P::fieldOfView, &P::setFieldOfView)
            .property("cameraDistanceToCenter", &P::cameraDistanceToCenter, &P::setCameraDistanceToCenter)
            .property("cameraRotationAroundCenter", &P::cameraRotationAroundCenter, &P::setCameraRotationAroundCenter)
            .property(
                "cameraRotationAroundCenterX", [](const P& p) { return p.cameraRotationAroundCenter().x; },
                [](P& p, double v) { p.setCameraRotationAroundCenterX(v); })
            .property(
                "cameraRotationAroundCenterY", [](const P& p) { return p.cameraRotationAroundCenter().y; },
                [](P& p, double v) { p.setCameraRotationAroundCenterY(v); })
            .property(
                "centerLocationToRotateAroundX", [](const P& p) { return p.centerLocationToRotateAround().x; },
                [](P& p, double v) { p.setCenterLocationToRotateAroundX(v); })
            .property(
                "centerLocationToRotateAroundY", [](const P& p) { return p.centerLocationToRotateAround().y; },
                [](P& p, double v) { p.setCenterLocationToRotateAroundY(v); })
            .property(
                "centerLocationToRotateAroundZ", [](const P& p) { return p.centerLocationToRotateAround().z; },
                [](P& p, double v) { p.setCenterLocationToRotateAroundZ(v); })
            .dependentKey("centerLocationToRotateAroundX", {"centerLocationToRotateAround"})
            .dependentKey("centerLocationToRotateAroundY", {"centerLocationToRotateAround"})
            .dependentKey("centerLocationToRotateAroundZ", {"centerLocationToRotateAround"})
            .dependentKey("cameraRotationAroundCenterX", {"cameraRotationAroundCenter"})
            .dependentKey("cameraRotationAroundCenterY", {"cameraRotationAroundCenter"})
            .registerClass();
    return info;
}

// Only builds the object: it is neither added to the scene's list nor made current, so the camera
// node stays as it is. It has to live in a shared_ptr, because propertyEditorDictionaries calls
// shared_from_this.
std::shared_ptr<MNShowroomCameraPointOfView> MNShowroomCameraPointOfView::initWithIdentifierAndShowroomScene(
    const std::string& identifier, const std::shared_ptr<MNShowroomBaseScene>& scene)
{
    // The members start at the limits and defaults, and the live values equal the defaults.
    auto made = std::make_shared<MNShowroomCameraPointOfView>();
    made->m_identifier = identifier;
    // Held weakly: the scene's list owns its points of view, and a strong reference back would
    // keep both alive forever. Each use therefore locks it and copes with a scene that is gone.
    made->m_scene = scene;
    return made;
}

std::string MNShowroomCameraPointOfView::localizedDisplayName() const
{
    // The identifier is part of the text key, so "front" looks up
    // "_MNShowroomCameraPointOfView_front". Renaming an identifier means renaming its text too.
    return MNShowroomSupport::localized("_MNShowroomCameraPointOfView_" + m_identifier);
}

bool MNShowroomCameraPointOfView::isCurrent() const
{
    // Compares object identity, not identifiers: a second point of view with the same identifier
    // is not current. False as well once the scene is gone.
    auto scene = m_scene.lock();
    return scene && scene->currentCameraPointOfView().get() == this;
}

// --- Orbit

void MNShowroomCameraPointOfView::setCenterLocationToRotateAroundAnimated(const Vec3& center, bool animated)
{
    // An equal center ends the call here, so no announcement is sent and no animation starts.
    if (center == m_center)
        return;
    {
        // The inner block ends the announcement before the camera is updated; the new center has
        // to be stored within it.
        platform::ChangeAnnouncement a(this, "centerLocationToRotateAround");
        m_center = center;
    }
    updateSCNCameraInSceneAnimated(animated);
}

void MNShowroomCameraPointOfView::setCenterLocationToRotateAround(const Vec3& center)
{
    setCenterLocationToRotateAroundAnimated(center, false);
}

void MNShowroomCameraPointOfView::setCenterLocationToRotateAroundX(double x)
{
    // Goes through the whole-vector setter with the other two parts unchanged, so the equality
    // test, the announcement and the camera update exist in one place.
    setCenterLocationToRotateAround({x, m_center.y, m_center.z});
}

void MNShowroomCameraPointOfView::setCenterLocationToRotateAroundY(double y)
{
    setCenterLocationToRotateAround({m_center.x, y, m_center.z});
}

void MNShowroomCameraPointOfView::setCenterLocationToRotateAroundZ(double z)
{
    setCenterLocationToRotateAround({m_center.x, m_center.y, z});
}

void MNShowroomCameraPointOfView::setCameraDistanceToCenter(double distance)
{
    // The test sees the requested value, before any limit. At a maximum of 10 and a distance of
    // 10, a request for 12 passes it, is announced and ends at 10 again. Infinity and NaN are
    // turned away, since the clamp could not bring a NaN into range.
    if (distance == m_distance || !std::isfinite(distance))
        return;
    {
        platform::ChangeAnnouncement a(this, "cameraDistanceToCenter");
        m_distance = distance;
        // Clamped while the announcement is still open, so that the distance is already within its
        // limits when the announcement ends.
        clampRotationAndDistance();
    }
    updateSCNCameraInSceneAnimated(false);
}

void MNShowroomCameraPointOfView::setCameraRotationAroundCenter(const Point& rotation)
{
    // Both angles must be finite: the wrap in clampRotationAndDistance computes with them and
    // would turn an infinity into NaN.
    if (rotation == m_rotation || !std::isfinite(rotation.x) || !std::isfinite(rotation.y))
        return;
    // Must be read before the clamp below, which may overwrite m_distance.
    const double distanceBefore = m_distance;
    {
        platform::ChangeAnnouncement a(this, "cameraRotationAroundCenter");
        m_rotation = rotation;
        clampRotationAndDistance();
    }
    // A turn alone changes only where the camera stands; the clamp can also move the distance,
    // which the focus follows, and then the whole camera is brought up to date.
    if (m_distance == distanceBefore)
        moveCameraAlongTheOrbit();
    else
        updateSCNCameraInSceneAnimated(false);
}

void MNShowroomCameraPointOfView::setCameraRotationAroundCenterX(double x)
{
    // The other angle is passed along as it stands, and both go through the clamp.
    setCameraRotationAroundCenter({x, m_rotation.y});
}

void MNShowroomCameraPointOfView::setCameraRotationAroundCenterY(double y)
{
    setCameraRotationAroundCenter({m_rotation.x, y});
}

// Raises the distance if it lies below the new minimum, but never lowers it: with a distance of 8,
// a minimum of 10 moves the camera to 10, and a later minimum of 2 leaves it there. The maximum is
// not consulted here, so the caller has to keep the minimum at or below it.
void MNShowroomCameraPointOfView::setMinCameraDistanceToCenterAnimated(float minimum, bool animated)
{
    if (double(minimum) == m_minDistance)
        return;
    m_minDistance = minimum;
    // The distance is announced only if it really moves; a new minimum below the current distance
    // changes no announced value.
    if (m_distance < m_minDistance) {
        platform::ChangeAnnouncement a(this, "cameraDistanceToCenter");
        m_distance = m_minDistance;
    }
    updateSCNCameraInSceneAnimated(animated);
}

// Writes the fields directly, because the distance and rotation setters call this method and would
// otherwise recurse. The wrap has to come before the rotation limits, which are compared with the
// wrapped angle.
void MNShowroomCameraPointOfView::clampRotationAndDistance()
{
    if (m_distance < m_minDistance)
        m_distance = m_minDistance;
    else if (m_distance > m_maxDistance)
        m_distance = m_maxDistance;
    // Brings each angle into -180 to 180 by whole turns: 190 becomes -170, 540 becomes 180 and
    // -190 becomes 170. Exactly 180 and -180 both stay as they are.
    for (double* angle : {&m_rotation.x, &m_rotation.y}) {
        // One step instead of a loop of 360s: a hostile 1e300 would never finish.
        if (*angle > 180)
            *angle -= 360 * std::ceil((*angle - 180) / 360);
        else if (*angle < -180)
            *angle += 360 * std::ceil((-180 - *angle) / 360);
    }
    // Each limit counts only if it differs from its unset marker. Since the angle is already
    // wrapped, limits have to lie within -180 to 180: with a minimum of 0, a request for 350
    // arrives here as -10 and ends at 0.
    if (m_minRotation.x != kUnsetMinimumRotation && m_rotation.x < m_minRotation.x)
        m_rotation.x = m_minRotation.x;
    if (m_minRotation.y != kUnsetMinimumRotation && m_rotation.y < m_minRotation.y)
        m_rotation.y = m_minRotation.y;
    // The upper limits come last, so they win over the lower ones should the two ever cross.
    if (m_maxRotation.x != kUnsetMaximumRotation && m_rotation.x > m_maxRotation.x)
        m_rotation.x = m_maxRotation.x;
    if (m_maxRotation.y != kUnsetMaximumRotation && m_rotation.y > m_maxRotation.y)
        m_rotation.y = m_maxRotation.y;
}

void MNShowroomCameraPointOfView::panByDelta(double dx, double dy)
{
    // Half a degree per unit sideways and a quarter per unit up or down, both against the sign of
    // the delta: dx 10 and dy 20 change each angle by -5. One call for both axes gives one
    // announcement and one camera move.
    setCameraRotationAroundCenter({m_rotation.x + dx * -0.5, m_rotation.y + dy * -0.25});
}

void MNShowroomCameraPointOfView::zoomByDelta(double delta)
{
    // A positive delta brings the camera closer. The setter stops it at the limits, so a large
    // delta cannot carry the camera through the center.
    setCameraDistanceToCenter(m_distance - delta);
}

// --- Camera and effects

void MNShowroomCameraPointOfView::changedCameraValue()
{
    // Without animation, so that a value changed by an editor shows at once.
    updateSCNCameraInSceneAnimated(false);
}

// Generates a setter that does nothing on an equal value, closes its announcement before the
// camera is updated, and applies no range of its own. The key is the name observers use, so for a
// property registered in classInfo it must be spelled the same there.
#define MN_LIVE_SETTER(Name, member, Type, key)                                                                        \
    void MNShowroomCameraPointOfView::Name(Type v)                                                                     \
    {                                                                                                                  \
        if (v == member)                                                                                               \
            return;                                                                                                    \
        {                                                                                                              \
            platform::ChangeAnnouncement a(this, key);                                                                 \
            member = v;                                                                                                \
        }                                                                                                              \
        changedCameraValue();                                                                                          \
    }

// Registered with classInfo under the same key, so a write by key also ends in this setter and
// reaches the camera.
MN_LIVE_SETTER(setFieldOfView, m_fieldOfView, double, "fieldOfView")
MN_LIVE_SETTER(setDofEnabled, m_dofEnabled, bool, "dofEnabled")
MN_LIVE_SETTER(setFocusDistance, m_focusDistance, double, "focusDistance")
MN_LIVE_SETTER(setFStop, m_fStop, double, "fStop")
MN_LIVE_SETTER(setApertureBladeCount, m_apertureBladeCount, int64_t, "apertureBladeCount")
MN_LIVE_SETTER(setFocalBlurSampleCount, m_focalBlurSampleCount, int64_t, "focalBlurSampleCount")
MN_LIVE_SETTER(setBloomEnabled, m_bloomEnabled, bool, "bloomEnabled")
MN_LIVE_SETTER(setBloomThreshold, m_bloomThreshold, double, "bloomThreshold")
MN_LIVE_SETTER(setBloomIntensity, m_bloomIntensity, double, "bloomIntensity")
MN_LIVE_SETTER(setBloomBlurRadius, m_bloomBlurRadius, double, "bloomBlurRadius")
MN_LIVE_SETTER(setVignetteEnabled, m_vignetteEnabled, bool, "vignetteEnabled")
MN_LIVE_SETTER(setVignettePower, m_vignettePower, double, "vignettePower")
MN_LIVE_SETTER(setVignetteIntensity, m_vignetteIntensity, double, "vignetteIntensity")
MN_LIVE_SETTER(setScreenSpaceReflectionsEnabled, m_reflectionsEnabled, bool, "screenSpaceReflectionsEnabled")
MN_LIVE_SETTER(setScreenSpaceAmbientOcclusionEnabled, m_aoEnabled, bool, "screenSpaceAmbientOcclusionEnabled")
MN_LIVE_SETTER(setScreenSpaceAmbientOcclusionIntensity, m_aoIntensity, double, "screenSpaceAmbientOcclusionIntensity")
MN_LIVE_SETTER(setScreenSpaceAmbientOcclusionRadius, m_aoRadius, double, "screenSpaceAmbientOcclusionRadius")
MN_LIVE_SETTER(setScreenSpaceAmbientOcclusionBias, m_aoBias, double, "screenSpaceAmbientOcclusionBias")
MN_LIVE_SETTER(setScreenSpaceAmbientOcclusionDepthThreshold, m_aoDepthThreshold, double,
               "screenSpaceAmbientOcclusionDepthThreshold")
MN_LIVE_SETTER(setScreenSpaceAmbientOcclusionNormalThreshold, m_aoNormalThreshold, double,
               "screenSpaceAmbientOcclusionNormalThreshold")
#undef MN_LIVE_SETTER

// --- Defaults

#define MN_DEFAULT_SETTER(Name, field, Type, Live)                                                                     \
    void MNShowroomCameraPointOfView::Name(Type v)                                                                     \
    {                                                                                                                  \
        if (v == m_defaults.field)                                                                                     \
            return;                                                                                                    \
        m_defaults.field = v;                                                                                          \
        Live(v);                                                                                                       \
    }

MN_DEFAULT_SETTER(setDefaultCameraDistanceToCenter, cameraDistanceToCenter, double, setCameraDistanceToCenter)
MN_DEFAULT_SETTER(setDefaultCameraRotationAroundCenter, cameraRotationAroundCenter, const Point&,
                  setCameraRotationAroundCenter)
MN_DEFAULT_SETTER(setDefaultFieldOfView, fieldOfView, double, setFieldOfView)
MN_DEFAULT_SETTER(setDefaultDofEnabled, dofEnabled, bool, setDofEnabled)
MN_DEFAULT_SETTER(setDefaultFocusDistance, focusDistance, double, setFocusDistance)
MN_DEFAULT_SETTER(setDefaultFStop, fStop, double, setFStop)
MN_DEFAULT_SETTER(setDefaultApertureBladeCount, apertureBladeCount, int64_t, setApertureBladeCount)
MN_DEFAULT_SETTER(setDefaultFocalBlurSampleCount, focalBlurSampleCount, int64_t, setFocalBlurSampleCount)
MN_DEFAULT_SETTER(setDefaultBloomEnabled, bloomEnabled, bool, setBloomEnabled)
MN_DEFAULT_SETTER(setDefaultBloomIntensity, bloomIntensity, double, setBloomIntensity)
MN_DEFAULT_SETTER(setDefaultBloomBlurRadius, bloomBlurRadius, double, setBloomBlurRadius)
MN_DEFAULT_SETTER(setDefaultBloomThreshold, bloomThreshold, double, setBloomThreshold)
MN_DEFAULT_SETTER(setDefaultVignetteEnabled, vignetteEnabled, bool, setVignetteEnabled)
MN_DEFAULT_SETTER(setDefaultVignettePower, vignettePower, double, setVignettePower)
MN_DEFAULT_SETTER(setDefaultVignetteIntensity, vignetteIntensity, double, setVignetteIntensity)
MN_DEFAULT_SETTER(setDefaultScreenSpaceAmbientOcclusionEnabled, screenSpaceAmbientOcclusionEnabled, bool,
                  setScreenSpaceAmbientOcclusionEnabled)
MN_DEFAULT_SETTER(setDefaultScreenSpaceAmbientOcclusionIntensity, screenSpaceAmbientOcclusionIntensity, double,
                  setScreenSpaceAmbientOcclusionIntensity)
MN_DEFAULT_SETTER(setDefaultScreenSpaceAmbientOcclusionRadius, screenSpaceAmbientOcclusionRadius, double,
                  setScreenSpaceAmbientOcclusionRadius)
MN_DEFAULT_SETTER(setDefaultScreenSpaceAmbientOcclusionBias, screenSpaceAmbientOcclusionBias, double,
                  setScreenSpaceAmbientOcclusionBias)
MN_DEFAULT_SETTER(setDefaultScreenSpaceAmbientOcclusionDepthThreshold, screenSpaceAmbientOcclusionDepthThreshold,
                  double, setScreenSpaceAmbientOcclusionDepthThreshold)
MN_DEFAULT_SETTER(setDefaultScreenSpaceAmbientOcclusionNormalThreshold, screenSpaceAmbientOcclusionNormalThreshold,
                  double, setScreenSpaceAmbientOcclusionNormalThreshold)
#undef MN_DEFAULT_SETTER

void MNShowroomCameraPointOfView::resetToDefaults()
{
    // Counted up before any value changes, and also when all values already equal their defaults.
    // Code that reads it during the announcements below sees the new count.
    ++m_resetCount;
    const Defaults& d = m_defaults;
    // Goes through the live setters, so values already at their default stay silent and the others
    // are announced one by one. The limits apply again: a default distance of 50 under a maximum
    // of 20 gives 20. The center has no default and stays.
    setCameraDistanceToCenter(d.cameraDistanceToCenter);
    setCameraRotationAroundCenter(d.cameraRotationAroundCenter);
    setFieldOfView(d.fieldOfView);
    setDofEnabled(d.dofEnabled);
    setFocusDistance(d.focusDistance);
    setFStop(d.fStop);
    setApertureBladeCount(d.apertureBladeCount);
    setFocalBlurSampleCount(d.focalBlurSampleCount);
    setBloomEnabled(d.bloomEnabled);
    setBloomThreshold(d.bloomThreshold);
    setBloomIntensity(d.bloomIntensity);
    setBloomBlurRadius(d.bloomBlurRadius);
    setScreenSpaceAmbientOcclusionEnabled(d.screenSpaceAmbientOcclusionEnabled);
    setScreenSpaceAmbientOcclusionIntensity(d.screenSpaceAmbientOcclusionIntensity);
    setScreenSpaceAmbientOcclusionRadius(d.screenSpaceAmbientOcclusionRadius);
    setScreenSpaceAmbientOcclusionBias(d.screenSpaceAmbientOcclusionBias);
    setScreenSpaceAmbientOcclusionDepthThreshold(d.screenSpaceAmbientOcclusionDepthThreshold);
    setScreenSpaceAmbientOcclusionNormalThreshold(d.screenSpaceAmbientOcclusionNormalThreshold);
}

// Aims the orbit at the location's model and keeps the camera at least the model's minimal
// distance away. Without a location the center is the origin and the minimum 0. A camera already
// farther away than the minimum keeps its distance.
void MNShowroomCameraPointOfView::updatePropertiesForModelLocation(const std::shared_ptr<MNShowroomModelLocation>& location)
{
    float minimal = 0;
    // The call returns the center and fills minimal through its reference argument.
    const Vec3 center = location ? location->modelCenterPositionAndMinimalDistance(minimal) : Vec3{};
    if (!location)
        minimal = 0;
    setCenterLocationToRotateAroundAnimated(center, true);
    // The minimum is capped at the maximum, which the setter does not check: 250 under a maximum
    // of 100 becomes 100. The 3.0e38 lies just below the largest float, so a huge maximum still
    // converts to a finite float.
    setMinCameraDistanceToCenterAnimated(std::min(minimal, float(std::min(m_maxDistance, 3.0e38))), true);
}

// Spherical to cartesian, with rotation.x as the turn around the vertical axis and rotation.y as
// the height angle, in degrees. Around the origin at distance 10, (0, 0) gives (0, 0, 10), (90, 0)
// gives (10, 0, 0) and (0, 90) gives (0, 10, 0), apart from rounding.
Vec3 MNShowroomCameraPointOfView::cameraPosition(const Vec3& center, double d, const Point& rotation)
{
    const double a = rotation.x * kDegrees, e = rotation.y * kDegrees;
    return center + Vec3{d * std::cos(e) * std::sin(a), d * std::sin(e), d * std::cos(e) * std::cos(a)};
}

Vec3 MNShowroomCameraPointOfView::cameraEulerAngles(const Point& rotation)
{
    // Turns the camera back towards the center, in radians. The height angle is negated because a
    // camera raised by 30 degrees has to tilt down by 30; the roll stays 0. Must be changed
    // together with cameraPosition, or the camera looks past the center.
    return {-rotation.y * kDegrees, rotation.x * kDegrees, 0};
}

void MNShowroomCameraPointOfView::moveCameraAlongTheOrbit()
{
    // Every drag step comes here, so only the node's place is set: the camera's effects depend
    // on no angle, and the point of view set them when it became current and on every change
    // since (nothing else gives the scene's camera node its camera).
    auto scene = m_scene.lock();
    // Without a scene or camera node, or while another point of view is current, the new angles
    // are only stored.
    if (!scene || scene->currentCameraPointOfView().get() != this || !scene->cameraNode())
        return;
    const auto& node = scene->cameraNode();
    namespace s3 = platform::scene3d;
    s3::SceneTransaction::begin();
    // A duration of 0 lets the camera follow the drag directly instead of gliding after it.
    s3::SceneTransaction::setAnimationDuration(0.0);
    node->setPosition(cameraPosition(m_center, m_distance, m_rotation));
    node->setEulerAngles(cameraEulerAngles(m_rotation));
    s3::SceneTransaction::commit();
}

// Writes the whole state, orbit and effects, in one transaction, so that position, angles and lens
// change together. Calling it on a point of view that is not current does nothing, so setters need
// not check first.
void MNShowroomCameraPointOfView::updateSCNCameraInSceneAnimated(bool animated)
{
    auto scene = m_scene.lock();
    // Returns before the transaction begins, so every begin below is matched by the commit at the
    // end.
    if (!scene || !isCurrent() || !scene->cameraNode())
        return;
    const auto& node = scene->cameraNode();
    namespace s3 = platform::scene3d;
    s3::SceneTransaction::begin();
    s3::SceneTransaction::setAnimationDuration(animated ? 1.5 : 0.0);
    // Starts from the node's present camera, so settings not written below survive; a node without
    // a camera starts from a default one.
    s3::SceneCamera camera = node->camera().value_or(s3::SceneCamera{});
    s3::SceneCameraEffects& fx = camera.effects;
    fx.wantsHDR = true;
    fx.wantsExposureAdaptation = false;
    node->setPosition(cameraPosition(m_center, m_distance, m_rotation));
    node->setEulerAngles(cameraEulerAngles(m_rotation));
    camera.fieldOfView = m_fieldOfView;
    fx.wantsDepthOfField = m_dofEnabled;
    // A stored focus distance of 0 means the focus follows the orbit: at distance 12 the focus is
    // 12, while a stored 5 stays 5 at any distance. This is why a changed distance needs this full
    // update and a mere turn does not.
    fx.focusDistance = m_focusDistance == 0 ? m_distance : m_focusDistance;
    fx.fStop = m_fStop;
    // Clamped in 64 bits before narrowing to int, so 5000000000 becomes 1000 instead of an
    // unrelated number.
    fx.apertureBladeCount = int(std::clamp<int64_t>(m_apertureBladeCount, 0, 1000));
    fx.focalBlurSampleCount = int(std::clamp<int64_t>(m_focalBlurSampleCount, 0, 1000));
    if (m_bloomEnabled) {
        fx.bloomThreshold = m_bloomThreshold;
        fx.bloomIntensity = m_bloomIntensity;
        fx.bloomBlurRadius = m_bloomBlurRadius;
    } else {
        // Switching off only zeroes the intensity in the camera. The members keep their values, so
        // switching bloom on again brings back the former look; vignette and ambient occlusion
        // work the same way.
        fx.bloomIntensity = 0;
    }
    if (m_vignetteEnabled) {
        fx.vignettingPower = m_vignettePower;
        fx.vignettingIntensity = m_vignetteIntensity;
    } else {
        // The vignette is switched off through its power; the camera's intensity keeps its last
        // value.
        fx.vignettingPower = 0;
    }
    // Reflections are a setting of the scene and not of the camera, so they are written outside
    // the camera struct and need a loaded scene.
    if (scene->scene())
        scene->scene()->setWantsScreenSpaceReflection(m_reflectionsEnabled);
    if (m_aoEnabled) {
        fx.screenSpaceAmbientOcclusionIntensity = m_aoIntensity;
        fx.screenSpaceAmbientOcclusionRadius = m_aoRadius;
        fx.screenSpaceAmbientOcclusionBias = m_aoBias;
        fx.screenSpaceAmbientOcclusionDepthThreshold = m_aoDepthThreshold;
        fx.screenSpaceAmbientOcclusionNormalThreshold = m_aoNormalThreshold;
    } else {
        fx.screenSpaceAmbientOcclusionIntensity = 0;
    }
    // The camera is built as a copy and set only if something differs. A node without a camera
    // compares as different and so receives its first one here.
    if (node->camera() != camera)
        node->setCamera(camera);
    s3::SceneTransaction::commit();
}

ValueArray MNShowroomCameraPointOfView::propertyEditorDictionaries()
{
    // Each row below gets this object as its target, together with a key from classInfo, so a
    // switch in an editor runs the matching setter.
    const Value self(std::static_pointer_cast<platform::Object>(shared_from_this()));
    struct Row {
        // Taken from the support flags. They decide only whether a switch is listed; the effect's
        // value is still saved and applied to the camera.
        bool shown;
        const char* key;
        const char* text;
        int order;
    };
    const Row rows[] = {
        {m_dofSupported, "dofEnabled", "_MNShowroomCameraPointOfView_DofEnabled", -5000},
        {m_bloomSupported, "bloomEnabled", "_MNShowroomCameraPointOfView_BloomEnabled", -8000},
        {m_vignetteSupported, "vignetteEnabled", "_MNShowroomCameraPointOfView_VignetteEnabled", -9000},
        {m_reflectionsSupported, "screenSpaceReflectionsEnabled",
         "_MNShowroomCameraPointOfView_ScreenSpaceReflectionsEnabled", -9300},
        {m_aoSupported, "screenSpaceAmbientOcclusionEnabled", "_MNShowroomCameraPointOfView_AmbientOcclusionEnabled",
         -9600},
    };
    ValueArray list;
    for (const Row& row : rows)
        if (row.shown)
            list.push_back(ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kBoolValueEditor},
                                           {Keys::kValueTarget, self},
                                           {Keys::kValueTargetKey, row.key},
                                           {Keys::kTextDescription, MNShowroomSupport::localized(row.text)},
                                           {Keys::kOrder, row.order},
                                           {Keys::kHasAdditionalSpacingToPrevious, true}});
    return list;
}

std::optional<ValueDictionary> MNShowroomCameraPointOfView::saveState() const
{
    // These keys must match those in restoreFromSaveState. Orbit, field of view, focal blur sample
    // count and defaults are left out. The two bloom iteration values are carried along only for
    // the document, as the camera update does not read them.
    return ValueDictionary{{"dofEnabled", m_dofEnabled},
                           {"focusDistance", m_focusDistance},
                           {"fStop", m_fStop},
                           {"apertureBladeCount", m_apertureBladeCount},
                           {"bloomEnabled", m_bloomEnabled},
                           {"bloomThreshold", m_bloomThreshold},
                           {"bloomIterationCount", m_bloomIterationCount},
                           {"bloomIterationSpread", m_bloomIterationSpread},
                           {"bloomIntensity", m_bloomIntensity},
                           {"bloomBlurRadius", m_bloomBlurRadius},
                           {"vignetteEnabled", m_vignetteEnabled},
                           {"vignettePower", m_vignettePower},
                           {"vignetteIntensity", m_vignetteIntensity},
                           {"screenSpaceReflectionsEnabled", m_reflectionsEnabled},
                           {"screenSpaceAmbientOcclusionEnabled", m_aoEnabled},
                           {"screenSpaceAmbientOcclusionIntensity", m_aoIntensity},
                           {"screenSpaceAmbientOcclusionRadius", m_aoRadius},
                           {"screenSpaceAmbientOcclusionBias", m_aoBias},
                           {"screenSpaceAmbientOcclusionDepthThreshold", m_aoDepthThreshold},
                           {"screenSpaceAmbientOcclusionNormalThreshold", m_aoNormalThreshold}};
}

void MNShowroomCameraPointOfView::restoreFromSaveState(const ValueDictionary& state)
{
    // A document is outside input: numbers are read finite and kept inside the editors' ranges
    // (or, for values without an editor range, to what the renderer can take).
    const auto number = [&](const char* key, double& field, double low, double high) {
        // A value that cannot be read leaves the field as it was; one out of range moves to the
        // nearest end, so a bloomThreshold of 250 becomes 100 and -3 becomes 0.
        if (auto v = MNShowroomSupport::finiteNumber(state, key))
            field = std::clamp(*v, low, high);
    };
    const auto integer = [&](const char* key, int64_t& field, int64_t low, int64_t high) {
        // Clamped before rounding, because llround has no defined result for numbers beyond its
        // range. A bloomIterationCount of 7.5 becomes 8, and 1e30 becomes 100.
        if (auto v = MNShowroomSupport::finiteNumber(state, key))
            field = int64_t(std::llround(std::clamp(*v, double(low), double(high))));
    };
    const auto flag = [&](const char* key, bool& field) {
        auto it = state.find(key);
        // A missing entry or one of another type, such as a string, keeps the present setting.
        if (it != state.end() && it->second.isNumber())
            field = it->second.boolValue();
    };
    // Fields are written directly and not through the setters, so no announcements are sent and
    // the camera is updated once at the end instead of after each value.
    flag("dofEnabled", m_dofEnabled);
    number("focusDistance", m_focusDistance, 0, 1e6);
    number("fStop", m_fStop, kMinimumFStop, kMaximumFStop);
    integer("apertureBladeCount", m_apertureBladeCount, kMinimumApertureBladeCount, kMaximumApertureBladeCount);
    flag("bloomEnabled", m_bloomEnabled);
    number("bloomThreshold", m_bloomThreshold, 0, 100);
    integer("bloomIterationCount", m_bloomIterationCount, 0, 100);
    number("bloomIterationSpread", m_bloomIterationSpread, 0, 100);
    number("bloomIntensity", m_bloomIntensity, 0, 100);
    number("bloomBlurRadius", m_bloomBlurRadius, 0, 1000);
    flag("vignetteEnabled", m_vignetteEnabled);
    number("vignettePower", m_vignettePower, 0, 100);
    number("vignetteIntensity", m_vignetteIntensity, 0, 100);
    flag("screenSpaceReflectionsEnabled", m_reflectionsEnabled);
    flag("screenSpaceAmbientOcclusionEnabled", m_aoEnabled);
    number("screenSpaceAmbientOcclusionIntensity", m_aoIntensity, 0, 100);
    number("screenSpaceAmbientOcclusionRadius", m_aoRadius, 0, 1000);
    number("screenSpaceAmbientOcclusionBias", m_aoBias, 0, 100);
    number("screenSpaceAmbientOcclusionDepthThreshold", m_aoDepthThreshold, 0, 100);
    number("screenSpaceAmbientOcclusionNormalThreshold", m_aoNormalThreshold, 0, 100);
    // The orbit is not saved, but a point of view's values must sit inside its limits whatever
    // came before.
    clampRotationAndDistance();
    updateSCNCameraInSceneAnimated(false);
}

// --- The orbit in one piece

MNShowroomCameraPointOfView::Orbit MNShowroomCameraPointOfView::orbit() const
{
    // Converts the two angles to radians; the distance and field of view are passed on unchanged.
    return {m_center, m_rotation.x * kDegrees, m_rotation.y * kDegrees, m_distance, m_fieldOfView};
}

void MNShowroomCameraPointOfView::setOrbit(const Orbit& o)
{
    // Each part takes its normal setter, so limits and wrapping apply and orbit() may return
    // something else than was set: an azimuth of 200 degrees, in radians, reads back as -160
    // degrees.
    setCenterLocationToRotateAround(o.target);
    setCameraDistanceToCenter(o.distance);
    setCameraRotationAroundCenter({o.azimuth / kDegrees, o.elevation / kDegrees});
    setFieldOfView(o.fieldOfView);
}

MNShowroomCameraPointOfView::Orbit MNShowroomCameraPointOfView::defaultOrbit() const
{
    // The center is the live one, as no default is kept for it.
    return {m_center, m_defaults.cameraRotationAroundCenter.x * kDegrees,
            m_defaults.cameraRotationAroundCenter.y * kDegrees, m_defaults.cameraDistanceToCenter, m_defaults.fieldOfView};
}

void MNShowroomCameraPointOfView::setDefaultOrbit(const Orbit& o)
{
    // The center is set live each time, but the default setters below return when the default is
    // unchanged. Passing the same orbit twice thus leaves a distance or rotation the user has
    // changed since. Defaults are stored unclamped; only the live values are limited.
    setCenterLocationToRotateAround(o.target);
    setDefaultCameraDistanceToCenter(o.distance);
    setDefaultCameraRotationAroundCenter({o.azimuth / kDegrees, o.elevation / kDegrees});
    setDefaultFieldOfView(o.fieldOfView);
}

Vec3 MNShowroomCameraPointOfView::cameraPosition(const Orbit& o)
{
    // Back to degrees, because the overload called here expects them and converts once more.
    return cameraPosition(o.target, o.distance, {o.azimuth / kDegrees, o.elevation / kDegrees});
}

Vec3 MNShowroomCameraPointOfView::cameraEulerAngles(const Orbit& o)
{
    // The same angles as in the overload for degrees, but an Orbit already holds radians, so
    // nothing is converted.
    return {-o.elevation, o.azimuth, 0};
}

void MNShowroomCameraPointOfView::teardown()
{
    // From here on the scene cannot be locked, so a setter called later stores its value without
    // reaching the camera node.
    m_scene.reset();
    m_identifier.clear();
    Object::teardown();
}
