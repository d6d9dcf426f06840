/*
 * Translates between the canvas, where gradient handles are dragged, and the relative values an
 * owner object stores for its gradient. The adaptor keeps no geometry itself: a getter asks the
 * owner for a key, reads the value under it, scales it into the owner's rectangle and applies the
 * owner's transform, and a setter walks the same path backwards. Entering the tools mode picks the
 * associated base object, which is passed along whenever rectangle or transform is asked for. The
 * static functions at the end convert between an angle in degrees and a start and end point,
 * including an angle parked during decoding until a mask rectangle is at hand.
 */
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocumentUnarchiver.h"
#include "core/paint/MNGradient.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptorDelegate.h"
#include "core/paint/MNGradientStep.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <atomic>
#include <cmath>

const platform::ClassInfo& MNGradientSingleObjectToolsModeAdaptor::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNGradientSingleObjectToolsModeAdaptor>("MNGradientSingleObjectToolsModeAdaptor",
                                                                       platform::Object::classInfo())
            .property("startPoint", &MNGradientSingleObjectToolsModeAdaptor::startPoint,
                      &MNGradientSingleObjectToolsModeAdaptor::setStartPoint)
            .property("endPoint", &MNGradientSingleObjectToolsModeAdaptor::endPoint,
                      &MNGradientSingleObjectToolsModeAdaptor::setEndPoint)
            .property("centerPoint", &MNGradientSingleObjectToolsModeAdaptor::centerPoint,
                      &MNGradientSingleObjectToolsModeAdaptor::setCenterPoint)
            .property("radius", &MNGradientSingleObjectToolsModeAdaptor::radius,
                      &MNGradientSingleObjectToolsModeAdaptor::setRadius)
            .property("selectedGradientStep", &MNGradientSingleObjectToolsModeAdaptor::selectedGradientStep,
                      &MNGradientSingleObjectToolsModeAdaptor::setSelectedGradientStep)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGradientSingleObjectToolsModeAdaptor)

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

std::uint64_t nextSerialNumber()
{
    // Atomic, so adaptors created on different threads get different numbers; the first one issued
    // is 1.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

bool usableRect(const platform::Rect& rect)
{
    // Guards the divisions by width and height. Negative sides pass, since they still divide
    // properly; zero, infinite and NaN do not.
    return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
           std::isfinite(rect.size.height) && rect.size.width != 0 && rect.size.height != 0;
}

std::optional<platform::AffineTransform> inverted(const platform::AffineTransform& t)
{
    // A scale of 2 by 3 gives 6 and can be inverted; a scale of 2 by 0 flattens the plane, gives 0
    // and yields none.
    const double determinant = t.a * t.d - t.b * t.c;
    if (!(std::isfinite(determinant) && determinant != 0))
        return std::nullopt;
    return platform::transformInvert(t);
}

std::string postponedDecodeKey(const MNGradientSingleObjectToolsModeAdaptorDelegate& owner)
{
    // The owner's number keeps several owners apart, so storing and fetching must name the same
    // owner.
    return "MNGradientSingleObjectToolsModeAdaptor_PostponedDecodeInformation_" +
           std::to_string(owner.gradientAdaptorIdentityNumber());
}

} // namespace

// --- Creation --------------------------------------------------------------------------------------

std::shared_ptr<MNGradientSingleObjectToolsModeAdaptor> MNGradientSingleObjectToolsModeAdaptor::initWithObjectForGradient(
    const std::shared_ptr<MNGradientSingleObjectToolsModeAdaptorDelegate>& owner)
{
    auto adaptor = std::make_shared<MNGradientSingleObjectToolsModeAdaptor>();
    // A null owner is accepted: queries then give null, false, zero or none, and the point and
    // radius setters do nothing.
    adaptor->m_objectWithGradient = owner;
    adaptor->m_serialNumber = nextSerialNumber();
    return adaptor;
}

void MNGradientSingleObjectToolsModeAdaptor::teardown()
{
    m_documentCanvasView.reset();
    m_objectWithGradient.reset();
    m_selectedGradientStep.reset();
    m_associatedBaseObject.reset();
    platform::Object::teardown();
}

std::shared_ptr<MNGradient> MNGradientSingleObjectToolsModeAdaptor::gradient() const
{
    // Asked afresh on each call and not cached, so a gradient replaced in the owner is seen at
    // once.
    return m_objectWithGradient ? m_objectWithGradient->gradientForGradientAdaptor(*this) : nullptr;
}

std::shared_ptr<MNObjectsContainer> MNGradientSingleObjectToolsModeAdaptor::objectsContainer() const
{
    return m_objectWithGradient ? m_objectWithGradient->objectsContainerForGradientAdaptor(*this) : nullptr;
}

bool MNGradientSingleObjectToolsModeAdaptor::isRadial() const
{
    // An owner that gives no answer counts as linear.
    return m_objectWithGradient && m_objectWithGradient->isGradientForGradientAdaptorRadial(*this).value_or(false);
}

// --- Geometry --------------------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNGradientSingleObjectToolsModeAdaptor::valueTarget() const
{
    // Values are read and written on the owner itself. An owner that is no platform::Object gives
    // null, which makes reads fall back to zero and writes stop.
    return std::dynamic_pointer_cast<platform::Object>(m_objectWithGradient);
}

platform::Rect MNGradientSingleObjectToolsModeAdaptor::gradientRect() const
{
    // The empty rectangle doubles as the answer for "unknown": usableRect refuses it, so
    // setCanvasPointForKeyWithEncoding writes nothing.
    if (!m_objectWithGradient)
        return platform::Rect(0, 0, 0, 0);
    return m_objectWithGradient->gradientAdaptorRectForObjectForAssociatedBaseObject(m_associatedBaseObject)
        .value_or(platform::Rect(0, 0, 0, 0));
}

std::optional<platform::AffineTransform> MNGradientSingleObjectToolsModeAdaptor::pointTransform() const
{
    if (!m_objectWithGradient)
        return std::nullopt;
    // No transform means that rectangle space already is canvas space.
    return m_objectWithGradient->gradientAdaptorPointTransformForObjectForAssociatedBaseObject(m_associatedBaseObject);
}

platform::Point MNGradientSingleObjectToolsModeAdaptor::pointForKey(const std::optional<std::string>& key) const
{
    const auto target = valueTarget();
    if (!key || !target)
        return platform::Point(0, 0);
    const platform::Value value = target->valueForKey(*key);
    // A value that is not a point reads as (0, 0), which is the rectangle's corner in corner
    // encoding but its middle in centred encoding.
    return value.asPoint() ? *value.asPoint() : platform::Point(0, 0);
}

namespace {

// The canvas point back in rectangle space; none when the transform cannot be inverted.
std::optional<platform::Point> untransformed(platform::Point point, const std::optional<platform::AffineTransform>& t)
{
    // No transform leaves the point as it is, unlike a transform that cannot be inverted, which
    // makes the caller give up.
    if (!t)
        return point;
    const auto inverse = inverted(*t);
    if (!inverse)
        return std::nullopt;
    return platform::pointApplyTransform(point, *inverse);
}

} // namespace

platform::Point MNGradientSingleObjectToolsModeAdaptor::canvasPointForKeyWithEncoding(const std::optional<std::string>& key,
                                                                                     bool centred) const
{
    // Without a key the answer is the canvas origin itself, not a corner of the rectangle.
    if (!key)
        return platform::Point(0, 0);
    const platform::Point v = pointForKey(key);
    const platform::Rect r = gradientRect();
    // Corner encoding: 0 ... 1 across the rectangle; centred: -1 ... 1 about its middle.
    const platform::Point u = centred ? platform::Point((v.x + 1) / 2, (v.y + 1) / 2) : v;
    // With origin (10, 20) and size 100 by 50, a stored (0.5, 1) gives (60, 70) in corner
    // encoding; centred, it first becomes (0.75, 1) and gives (85, 70).
    platform::Point p(r.origin.x + u.x * r.size.width, r.origin.y + u.y * r.size.height);
    // The transform comes last here, so the setter has to undo it first.
    if (const auto t = pointTransform())
        p = platform::pointApplyTransform(p, *t);
    return p;
}

void MNGradientSingleObjectToolsModeAdaptor::setCanvasPointForKeyWithEncoding(platform::Point point,
                                                                              const std::optional<std::string>& key,
                                                                              bool centred)
{
    const auto target = valueTarget();
    const platform::Rect r = gradientRect();
    const auto p = untransformed(point, pointTransform());
    // Everything is checked before the write, so a failed conversion leaves the stored value as it
    // was.
    if (!target || !key || !p || !usableRect(r))
        return;
    // The reverse of the getter: in a rectangle at (10, 20) sized 100 by 50, the point (85, 70)
    // gives (0.75, 1), and centred (0.5, 1). Nothing is clamped, so a handle dragged outside the
    // rectangle stores values beyond the usual range.
    platform::Point u((p->x - r.origin.x) / r.size.width, (p->y - r.origin.y) / r.size.height);
    if (centred)
        u = platform::Point(u.x * 2 - 1, u.y * 2 - 1);
    target->setValueForKey(platform::Value(u), *key);
}

// The owner names its own properties, and none means it has no such value; getters then return
// zero and setters do nothing.
std::optional<std::string> MNGradientSingleObjectToolsModeAdaptor::keyOf(Key which) const
{
    if (!m_objectWithGradient)
        return std::nullopt;
    switch (which) {
    case Key::Start: return m_objectWithGradient->startPointKeyForGradientAdaptor(*this);
    case Key::End: return m_objectWithGradient->endPointKeyForGradientAdaptor(*this);
    case Key::Centre: return m_objectWithGradient->centerPointKeyForGradientAdaptor(*this);
    case Key::Radius: return m_objectWithGradient->radiusKeyForGradientAdaptor(*this);
    }
    return std::nullopt;
}

platform::Point MNGradientSingleObjectToolsModeAdaptor::startPoint() const
{
    // Start and end use corner encoding. Getter and setter must pass the same flag, or a handle
    // would jump when its own position is written back.
    return canvasPointForKeyWithEncoding(keyOf(Key::Start), false);
}

void MNGradientSingleObjectToolsModeAdaptor::setStartPoint(platform::Point point)
{
    setCanvasPointForKeyWithEncoding(point, keyOf(Key::Start), false);
}

platform::Point MNGradientSingleObjectToolsModeAdaptor::endPoint() const
{
    return canvasPointForKeyWithEncoding(keyOf(Key::End), false);
}

void MNGradientSingleObjectToolsModeAdaptor::setEndPoint(platform::Point point)
{
    setCanvasPointForKeyWithEncoding(point, keyOf(Key::End), false);
}

platform::Point MNGradientSingleObjectToolsModeAdaptor::centerPoint() const
{
    // The centre is stored in centred encoding, so (0, 0) stands for the middle of the rectangle.
    return canvasPointForKeyWithEncoding(keyOf(Key::Centre), true);
}

void MNGradientSingleObjectToolsModeAdaptor::setCenterPoint(platform::Point point)
{
    setCanvasPointForKeyWithEncoding(point, keyOf(Key::Centre), true);
}

// One unit of stored radius is half the longer side of the transformed rectangle: 200 by 100 gives
// 100, so a stored 0.5 is a canvas radius of 50. The absolute values keep it from going negative
// when a side is.
double MNGradientSingleObjectToolsModeAdaptor::radiusUnit() const
{
    platform::Rect r = gradientRect();
    if (const auto t = pointTransform())
        r = platform::rectApplyTransform(r, *t);
    return std::max(std::abs(r.size.width) / 2, std::abs(r.size.height) / 2);
}

double MNGradientSingleObjectToolsModeAdaptor::radius() const
{
    const auto target = valueTarget();
    const auto key = keyOf(Key::Radius);
    if (!target || !key)
        return 0;
    return target->valueForKey(*key).doubleValue() * radiusUnit();
}

void MNGradientSingleObjectToolsModeAdaptor::setRadius(double radius)
{
    const auto target = valueTarget();
    const auto key = keyOf(Key::Radius);
    const double unit = radiusUnit();
    // The negated comparison also turns away a NaN unit, and a zero unit would divide by zero.
    if (!target || !key || !(unit > 0) || !std::isfinite(unit) || !std::isfinite(radius))
        return;
    target->setValueForKey(platform::Value(radius / unit), *key);
}

// --- Tools mode ------------------------------------------------------------------------------------

void MNGradientSingleObjectToolsModeAdaptor::setIsInSingleObjectToolMode(bool yes)
{
    // Stored before the owner is told, so the flag is already current while the owner reacts.
    m_isInSingleObjectToolMode = yes;
    if (m_objectWithGradient)
        m_objectWithGradient->gradientAdaptorDidChangeIsInSingleObjectToolMode(yes);
}

void MNGradientSingleObjectToolsModeAdaptor::willEnterSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas)
{
    m_documentCanvasView = canvas.sharedServices();
    // When the owner finds no object in the selection, the previously associated one stays.
    if (m_objectWithGradient)
        if (auto object = m_objectWithGradient->associatedBaseObjectForGradientAdaptorWithSelectedObjects(
                canvas.selectedObjects()))
            m_associatedBaseObject = object;
    // Starts with the first step in gradient order selected; a gradient without steps leaves the
    // selection alone.
    if (const auto gradient = this->gradient()) {
        const auto ordered = gradient->orderedGradientSteps();
        if (!ordered.empty())
            setSelectedGradientStep(ordered.front());
    }
}

void MNGradientSingleObjectToolsModeAdaptor::willExitSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices&)
{
    // Only the canvas is let go. The associated object and the selected step stay until the mode
    // is entered again or teardown runs.
    m_documentCanvasView.reset();
}

std::optional<bool> MNGradientSingleObjectToolsModeAdaptor::isStillValidForSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices&)
{
    if (!m_objectWithGradient)
        return false;
    // An owner without an opinion counts as still valid; only a missing owner or an explicit no
    // ends the mode.
    return m_objectWithGradient->isStillValidForGradientAdaptor().value_or(true);
}

// --- Direction conversions -------------------------------------------------------------------------

double MNGradientSingleObjectToolsModeAdaptor::directionRadiansOfStartPointAndEndPoint(platform::Point start, platform::Point end)
{
    // Nearly vertical lines divide by a small single-precision epsilon rather than by zero.
    const double epsilon = double(1e-6f);
    // The vector runs from end to start, so a start to the right of the end gives 0 and a start to
    // the left gives half a turn.
    const double dx = start.x - end.x;
    const double dy = start.y - end.y;
    // The arctangent alone covers just the right half plane, so the left half is shifted by half a
    // turn, up or down by the sign of dy. Results stay between minus and plus pi. Coinciding
    // points take the second branch and give pi.
    if (dx > 0)
        return std::atan(dy / std::max(dx, epsilon));
    if (dy >= 0)
        return std::atan(dy / std::min(dx, -epsilon)) + M_PI;
    return std::atan(dy / std::min(dx, -epsilon)) - M_PI;
}

double MNGradientSingleObjectToolsModeAdaptor::directionOfStartPointAndEndPoint(platform::Point start, platform::Point end)
{
    double degrees = directionRadiansOfStartPointAndEndPoint(start, end) * kDegreesPerRadian;
    // Must come before the loops, because adding 360 to minus infinity would never end.
    if (!std::isfinite(degrees))
        return 0;
    // Brings a negative angle into the positive turn, for example -90 to 270.
    while (degrees < 0)
        degrees += 360;
    while (degrees > 360)
        degrees -= 360;
    return degrees;
}

void MNGradientSingleObjectToolsModeAdaptor::applyNewDirectionToStartPointAndEndPoint(double direction, platform::Point& start,
                                                                                     platform::Point& end)
{
    const double current = directionOfStartPointAndEndPoint(start, end);
    // Equal angles leave both points exactly as they are, free of rounding, and a direction that
    // is not finite is ignored.
    if (current - direction == 0 || !std::isfinite(direction))
        return;
    const double theta = -(current - direction) * kRadiansPerDegree;
    // Turning about the midpoint keeps the line's centre and length. With start (10, 0), end (0,
    // 0) and a new direction of 90, the middle is (5, 0) and the points become (5, 5) and (5, -5).
    const platform::Point middle(start.x + (end.x - start.x) * 0.5, start.y + (end.y - start.y) * 0.5);
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const auto rotate = [&](platform::Point q) {
        return platform::Point(middle.x + (c * (q.x - middle.x) - s * (q.y - middle.y)),
                               middle.y + (s * (q.x - middle.x) + c * (q.y - middle.y)));
    };
    // The midpoint was computed beforehand, so overwriting start does not disturb the turn of end.
    start = rotate(start);
    end = rotate(end);
}

void MNGradientSingleObjectToolsModeAdaptor::prepareForPostponedDecodeWithDirectionAndObjectForGradient(
    double direction, const MNGradientSingleObjectToolsModeAdaptorDelegate* owner)
{
    if (!owner)
        return;
    // Wrapped in a dictionary so that the later conversion can tell a stored direction from
    // nothing stored.
    MNDocumentUnarchiver::storeInformationOnCurentThreadDuringDecodeForKey(
        platform::Value(platform::ValueDictionary{{"direction", platform::Value(direction)}}), postponedDecodeKey(*owner));
}

bool MNGradientSingleObjectToolsModeAdaptor::
    convertDirectionAfterDecodeForObjectAndMaskRectForLinearGradientToInitialStartPointAndEndPoint(
        const MNGradientSingleObjectToolsModeAdaptorDelegate* owner, const platform::Rect& maskRect, platform::Point& start,
        platform::Point& end)
{
    if (!owner)
        return false;
    const platform::Value stored = MNDocumentUnarchiver::informationStoredDuringDecodeOnCurentThreadForKey(postponedDecodeKey(*owner));
    const platform::ValueDictionary* information = stored.asDictionary();
    // Nothing was stored for this owner; false is returned with start and end untouched, so the
    // caller's values stand.
    if (!information)
        return false;
    const auto found = information->find("direction");
    // A dictionary without the entry counts as 0 degrees and still converts.
    const double direction = found == information->end() ? 0.0 : found->second.doubleValue();
    platform::Rect r = maskRect;
    // An unusable mask rectangle is replaced by the unit square, which keeps the divisions below
    // defined.
    if (r == platform::Rect(0, 0, 0, 0) || !usableRect(r))
        r = platform::Rect(0, 0, 1, 1);
    const double angle = direction * kRadiansPerDegree;
    const platform::Point s = MNGradient::startPointForDrawingGradientInRectWithAngle(r, angle);
    const platform::Point e = MNGradient::stopPointForDrawingGradientInRectWithAngle(r, angle);
    const auto relative = [&r](platform::Point p) {
        // Makes the point relative to the rectangle and mirrors both axes: in a 200 by 100
        // rectangle at the origin, (50, 100) becomes (0.75, 0).
        return platform::Point(1 - (p.x - r.origin.x) / r.size.width, 1 - (p.y - r.origin.y) / r.size.height);
    };
    // Both outputs are written only here, once nothing can fail any more.
    start = relative(s);
    end = relative(e);
    return true;
}
