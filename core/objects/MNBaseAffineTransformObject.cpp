/*
 * Places an object on the canvas through one affine transform, from which position, scale,
 * rotation and shear are derived at each read. Their setters turn a request into a change of that
 * transform, so edits made here come together in setMaskTransform, which handles undo, reports,
 * locking and dirty marks. Decoding stores through a quieter path of its own, which also converts
 * two retired layouts. Both paths refuse a transform whose decomposition is not finite, so the
 * derived values stay usable.
 */
#include "core/objects/MNBaseAffineTransformObject.h"

#include "core/helpers/HVGeometryHelper.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;

// Read by every shape, so made once.
const platform::KeyedUnarchiver::ClassList kMaskTransformClasses{
    platform::ArchiveClass::Dictionary, platform::ArchiveClass::Number, platform::ArchiveClass::String};

// The parts a transform is split into, used to validate it and to find out which derived
// properties a change touched.
struct Decomposition {
    platform::Point translation;
    platform::Size scale;
    double shear = 0;
    double rotation = 0;

    bool isFinite() const
    {
        // One infinite or NaN part is enough to reject the transform, since each derived property
        // would otherwise read it back.
        return std::isfinite(translation.x) && std::isfinite(translation.y) && std::isfinite(scale.width) &&
               std::isfinite(scale.height) && std::isfinite(shear) && std::isfinite(rotation);
    }
};

Decomposition decompose(const platform::AffineTransform& transform)
{
    Decomposition parts;
    HVGeometryHelper::decomposeTransformIntoTranslationAndScaleAndXShearAndRotation(
        transform, &parts.translation, &parts.scale, &parts.shear, &parts.rotation);
    return parts;
}

// The linear part as the dirty-mark decision sees it: two sums at a millionth, as integers.
std::pair<long, long> linearFingerprint(const platform::AffineTransform& t)
{
    // The translation is left out, so a pure move keeps the fingerprint. The identity gives
    // (1000000, 1000000); doubling the x scale gives (2000000, 1000000). Rounding hides the tiny
    // differences that repeated concatenation leaves behind.
    const float first = static_cast<float>((t.a + t.c) * 1000000.0);
    const float second = static_cast<float>((t.b + t.d) * 1000000.0);
    return {std::lround(first), std::lround(second)};
}

// Unordered values (a NaN on either side) count as equal.
bool sameNumber(double a, double b)
{
    // Written without == so that a part that is NaN on either side causes no announcement.
    return !(a < b || a > b);
}

platform::AffineTransform translation(platform::Point p)
{
    return platform::transformMakeTranslation(p.x, p.y);
}

// Applies first, then second. Thus then(x, m_maskTransform) acts in the object's own space and
// then(m_maskTransform, x) acts on the canvas; swapping the arguments changes the result as soon
// as rotation or scale is involved.
platform::AffineTransform then(const platform::AffineTransform& first, const platform::AffineTransform& second)
{
    return platform::transformConcat(first, second);
}
} // namespace

const platform::ClassInfo& MNBaseAffineTransformObject::classInfo()
{
    using O = MNBaseAffineTransformObject;
    // Without a setter, proposedAspectRatio is registered for reading only.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNBaseAffineTransformObject", MNBaseObject::classInfo())
            .supportsSecureCoding()
            .property("maskTransform", &O::maskTransform,
                      [](O& o, platform::AffineTransform t) { o.setMaskTransform(t); })
            .property("position", &O::position, &O::setPosition)
            .property("flippedPosition", &O::flippedPosition, &O::setFlippedPosition)
            .property("scale", &O::scale, &O::setScale)
            .property("rotation", &O::rotation, &O::setRotation)
            .property("shearX", &O::shearX, &O::setShearX)
            .property("scaleForUserPresentation", &O::scaleForUserPresentation, &O::setScaleForUserPresentation)
            .property("proposedAspectRatio", &O::proposedAspectRatio)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseAffineTransformObject)

MNBaseAffineTransformObject::MNBaseAffineTransformObject() = default;
MNBaseAffineTransformObject::~MNBaseAffineTransformObject() = default;

void MNBaseAffineTransformObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
    const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> uniqueIdentifier)
{
    MNBaseObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::move(uniqueIdentifier));
    // Assigned directly, so a new object starts without an undo step or a change report for its
    // transform.
    m_maskTransform = platform::AffineTransform::identity();
}

std::shared_ptr<platform::Object> MNBaseAffineTransformObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNBaseAffineTransformObject>(MNBaseObject::copy());
    // The cast fails when the base copy yields nothing or an object of another kind; the caller
    // then gets null.
    if (!made)
        return nullptr;
    // The begin and end calls must enclose the setter: setMaskTransform leaves out the
    // announcements for derived properties while isCurrentlyCopying() holds.
    made->beginCopyWithZone();
    made->setMaskTransform(m_maskTransform);
    made->endCopyWithZone();
    return made;
}

void MNBaseAffineTransformObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseObject::encodeWithCoder(coder);
    // Written as a dictionary, the form initWithCoder expects back; anything else under this key
    // is ignored there.
    coder.encodeObject(platform::Value(HVGeometryHelper::dictionaryFromCGAffineTransform(m_maskTransform)),
                       "maskTransform");
}

void MNBaseAffineTransformObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseObject::initWithCoder(coder);
    // Held in a local so that recording is enabled again on the same manager on which it was
    // disabled, after the last store.
    auto manager = changeManager();
    if (manager)
        manager->disableRecordingChanges();

    if (coder.containsValueForKey("maskTransform")) {
        const platform::Value boxed =
            coder.decodeObjectOfClasses(kMaskTransformClasses, "maskTransform");
        if (const platform::ValueDictionary* dictionary = boxed.asDictionary())
            storeDecodedMaskTransform(HVGeometryHelper::CGAffineTransformFromDictionary(*dictionary));
    }

    // Read for both retired layouts; an absent key gives 0 and so no turn. A stored 90 becomes
    // -0.25 of a turn, or -pi/2.
    const float degrees = coder.decodeFloat("rotation");
    // Retired layouts turned clockwise by "rotation" degrees.
    const double radians = static_cast<double>(degrees * (-1.0f / 360.0f)) * 2.0 * std::numbers::pi;
    // Tested apart from "maskTransform", so an archive holding both ends up with the transform
    // built from the frame. Within the retired layouts "frame" takes precedence over "position".
    if (coder.containsValueForKey("frame")) {
        const platform::Rect unit = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
        const platform::Rect frame = coder.decodeRect("frame");
        const platform::Point center(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2);
        // Maps the untransformed rectangle onto the frame, then turns it about the frame's centre.
        // With a unit rectangle at (0, 0), a frame at (100, 50) of size 200 x 80 and no rotation,
        // (0, 0) lands on (100, 50) and (1, 1) on (300, 130). The steps must keep this order: the
        // centre (200, 90) is in canvas coordinates, so moving it to the origin makes sense only
        // after scaling and placing.
        platform::AffineTransform t = translation(unit.origin);
        t = then(t, platform::transformMakeScale(frame.size.width, frame.size.height));
        t = then(t, translation(frame.origin));
        t = then(t, translation(platform::Point(-center.x, -center.y)));
        t = then(t, platform::transformMakeRotation(radians));
        t = then(t, translation(center));
        storeDecodedMaskTransform(t);
    } else if (coder.containsValueForKey("position")) {
        // This layout carries no size, so the scale stays 1 and the turn is about the object's own
        // origin, which then lands on the position.
        storeDecodedMaskTransform(then(platform::transformMakeRotation(radians), translation(coder.decodePoint("position"))));
    }

    if (manager)
        manager->enableRecordingChanges();
}

void MNBaseAffineTransformObject::storeDecodedMaskTransform(const platform::AffineTransform& transform)
{
    // Reading restores what the file says: no undo step, no report, no dirty mark (which would
    // also move the object's change date), but a transform that cannot be decomposed is still
    // refused.
    if (!decompose(transform).isFinite())
        return;
    // Taken after the check, so the decomposition does not hold up threads reading the transform.
    // A refused transform leaves the former value in place.
    PropertyLockScope lock(*this);
    m_maskTransform = transform;
}

// --- The transform ------------------------------------------------------------------------------

void MNBaseAffineTransformObject::setMaskTransform(const platform::AffineTransform& transform)
{
    // An equal transform leaves no undo step, report or dirty mark. Setters that work out to no
    // change rely on this.
    if (transform == m_maskTransform)
        return;
    const platform::AffineTransform old = m_maskTransform;
    // The old transform is captured by value. Undoing comes back through setMaskTransform, which
    // registers the opposite step in turn, so redo works the same way.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNBaseAffineTransformObject& o) { o.setMaskTransformFromValue(platform::Value(old)); });
    // Not through changeValue: the store takes the lock, and a transform that cannot be
    // decomposed is refused after the undo step and the reports (the old one is stored again).
    tellChangeManagerWillChange("maskTransform", platform::Value(old));
    {
        // Declared before the lock and so destroyed after it, which lets the closing half of the
        // announcement go out with the lock released.
        platform::ChangeAnnouncement announce(this, "maskTransform");
        // Rendering threads read the transform under the lock; the reports around the store
        // stay outside it, so that whoever they reach may ask this object again.
        PropertyLockScope lock(*this);
        m_maskTransform = decompose(transform).isFinite() ? transform : old;
    }
    // Reports what was stored, which is the old transform when the new one was refused.
    tellChangeManagerDidChange("maskTransform", platform::Value(m_maskTransform));
    // A pure move normally needs a geometry mark only. Filters that depend on compositor images
    // force a content mark even then, because their result can change with the place on the
    // canvas.
    const bool contentChanged =
        hasFiltersDependingOnCompositorImages() || linearFingerprint(old) != linearFingerprint(m_maskTransform);

    if (!isCurrentlyCopying()) {
        // Both transforms are decomposed so that observers hear only of the parts that differ.
        // Presentation values are announced along with the part they are derived from.
        const Decomposition before = decompose(old);
        const Decomposition after = decompose(m_maskTransform);
        auto announce = [this](const char* key) {
            willChangeValueForKey(key);
            didChangeValueForKey(key);
        };
        if (!(before.translation == after.translation)) {
            announce("position");
            announce("flippedPosition");
        }
        if (!(before.scale == after.scale)) {
            announce("scale");
            announce("scaleForUserPresentation");
        }
        if (!sameNumber(before.rotation, after.rotation))
            announce("rotation");
        if (!sameNumber(before.shear, after.shear))
            announce("shearX");
    }

    if (contentChanged)
        markContentAsDirty();
    else
        markGeometryAsDirty();
}

void MNBaseAffineTransformObject::setMaskTransformFromValue(const platform::Value& value)
{
    // Values of another kind are ignored. The undo step enters here with its boxed transform.
    if (const platform::AffineTransform* transform = value.asAffineTransform())
        setMaskTransform(*transform);
}

void MNBaseAffineTransformObject::transformUsingAffineTransform(const platform::AffineTransform& transform)
{
    // Appended after the current transform, so the change is in canvas coordinates: a scale also
    // moves the object away from or towards the canvas origin.
    setMaskTransform(then(m_maskTransform, transform));
}

// --- Derived properties ---------------------------------------------------------------------------

platform::Point MNBaseAffineTransformObject::position() const
{
    // The point where the object's own (0, 0) lands, not its centre.
    return platform::Point(m_maskTransform.tx, m_maskTransform.ty);
}

void MNBaseAffineTransformObject::setPosition(platform::Point requested)
{
    // Each axis is checked separately: one beyond the limit stays where it is while the other
    // still moves. With tx at 30, a request for 50 gives dx = 20.
    const double dx = std::fabs(requested.x) > kMaximumPositionOrScale ? 0.0 : requested.x - m_maskTransform.tx;
    const double dy = std::fabs(requested.y) > kMaximumPositionOrScale ? 0.0 : requested.y - m_maskTransform.ty;
    moveByDelta(dx, dy);
}

platform::Point MNBaseAffineTransformObject::flippedPosition() const
{
    auto container = objectsContainer();
    const double height = container ? container->size().height : 0.0;
    // Measures y from the opposite edge of the canvas. With height 600, scale height 100 and ty 50
    // the result is 600 - (100 + 50) = 450. Without a container the height counts as 0.
    return platform::Point(m_maskTransform.tx, height - (scale().height + m_maskTransform.ty));
}

void MNBaseAffineTransformObject::setFlippedPosition(platform::Point requested)
{
    auto container = objectsContainer();
    const double height = container ? container->size().height : 0.0;
    const double sy = scale().height;
    const double dx = std::fabs(requested.x) > kMaximumPositionOrScale ? 0.0 : requested.x - m_maskTransform.tx;
    // Inverts the getter: 600 - 100 - 450 gives back 50. The limit is tested on this converted
    // value, since that is what ty would become.
    const double top = height - sy - requested.y;
    const double dy = std::fabs(top) > kMaximumPositionOrScale ? 0.0 : top - m_maskTransform.ty;
    moveByDelta(dx, dy);
}

platform::Size MNBaseAffineTransformObject::scale() const
{
    return HVGeometryHelper::scaleFromTransform(m_maskTransform);
}

void MNBaseAffineTransformObject::setScale(platform::Size requested)
{
    const platform::Size current = scale();
    // The setter works with factors relative to the current scale: from 200 to 300 is 1.5. A
    // current scale of 0 makes the division non-finite, and setMaskTransform then keeps the old
    // transform.
    const double fx = std::fabs(requested.width) > kMaximumPositionOrScale ? 0.0 : requested.width / current.width;
    const double fy = std::fabs(requested.height) > kMaximumPositionOrScale ? 0.0 : requested.height / current.height;
    // Scaling comes first, in the object's own space, so tx and ty, and with them the position,
    // stay unchanged.
    setMaskTransform(then(platform::transformMakeScale(fx, fy), m_maskTransform));
}

float MNBaseAffineTransformObject::rotation() const
{
    return static_cast<float>(HVGeometryHelper::rotationDegreesFromTransform(m_maskTransform));
}

void MNBaseAffineTransformObject::setRotation(float degrees)
{
    // Passes on the difference to the current angle, so the turn itself is left to rotateByDelta.
    rotateByDelta(degrees - rotation());
}

float MNBaseAffineTransformObject::shearX() const
{
    return static_cast<float>(HVGeometryHelper::shearXFromTransform(m_maskTransform));
}

void MNBaseAffineTransformObject::setShearX(float requested)
{
    const platform::Size current = scale();
    const float k = shearX();
    // The step is applied before the object's scale, hence the height to width ratio. With scale
    // 200 x 100, no rotation, shear 0 and a request for 0.5, d is 0.25; times the width 200 that
    // adds 50 to c, which is 0.5 of the height.
    float d = (requested - k) * static_cast<float>(current.height) / static_cast<float>(current.width);
    // A step of 0 makes the matrix below the identity, so the transform comes out equal and
    // setMaskTransform returns early.
    if (std::fabs(k + d) > kMaximumShear)
        d = 0.0f;
    setMaskTransform(then(platform::AffineTransform(1, 0, d, 1, 0, 0), m_maskTransform));
}

platform::Size MNBaseAffineTransformObject::scaleForUserPresentation() const
{
    const platform::Size s = scale();
    const platform::Size f = scaleFactorsForUserPresentation();
    // The presentation factors affect what is shown and entered, never the stored transform. With
    // a factor of 2, a scale of 50 reads as 100.
    return platform::Size(s.width * f.width, s.height * f.height);
}

void MNBaseAffineTransformObject::setScaleForUserPresentation(platform::Size requested)
{
    const platform::Size f = scaleFactorsForUserPresentation();
    // Divides by the same factors the getter multiplies with, so they must not be 0.
    setScale(platform::Size(requested.width / f.width, requested.height / f.height));
}

platform::Size MNBaseAffineTransformObject::proposedMaximumScale() const
{
    // The largest double stands for no practical limit.
    const double largest = std::numeric_limits<double>::max();
    return platform::Size(largest, largest);
}

// --- Object interface --------------------------------------------------------------------------

platform::Rect MNBaseAffineTransformObject::untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform&) const
{
    // A unit square, so for an object that keeps this rectangle the transform's scale is its size
    // on the canvas.
    return platform::Rect(0, 0, 1, 1);
}

std::optional<std::vector<platform::Point>> MNBaseAffineTransformObject::boundingPointsToUseForGroupScaling() const
{
    const platform::Rect r = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    const double x0 = platform::rectMinX(r), x1 = platform::rectMaxX(r);
    const double y0 = platform::rectMinY(r), y1 = platform::rectMaxY(r);
    std::vector<platform::Point> points;
    // The corners go round the rectangle and are transformed one by one, so a turned or sheared
    // object gives its true corners instead of an enclosing upright box. Scale 200 x 100 at (10,
    // 20) gives (10, 20), (210, 20), (210, 120), (10, 120).
    for (const platform::Point& corner : {platform::Point(x0, y0), platform::Point(x1, y0), platform::Point(x1, y1),
                                          platform::Point(x0, y1)})
        points.push_back(platform::pointApplyTransform(corner, m_maskTransform));
    return points;
}

platform::ValueArray MNBaseAffineTransformObject::customPropertyEditDictionaries() const
{
    using namespace MNPropertyDescriptionBuilder;
    platform::ValueArray list = MNBaseObject::customPropertyEditDictionaries();
    // Extends the group the base class has already made. If no entry is identified as
    // "GeneralGroup", the list is returned as it came.
    for (platform::Value& entry : list) {
        const platform::ValueDictionary* found = entry.asDictionary();
        if (!found)
            continue;
        auto identifier = found->find(Keys::kIdentifier);
        if (identifier == found->end() || !identifier->second.asString() ||
            *identifier->second.asString() != "GeneralGroup")
            continue;
        // Works on a copy because the entry is reached through a const pointer; the copy replaces
        // the entry once complete.
        platform::ValueDictionary general = *found;
        platform::ValueDictionary* description = &general;
        platform::ValueArray rows;
        // Existing rows are kept, and the geometry rows follow them.
        if (auto existing = description->find(Keys::kGroupValueDescriptionProperties);
            existing != description->end() && existing->second.asArray())
            rows = *existing->second.asArray();

        // Edits flippedPosition, so the user sees y measured from the opposite edge while ty is
        // what gets stored.
        platform::ValueDictionary position = editor(Editors::kPointValueEditor, "flippedPosition", "_Position");
        position[Keys::kUsesDeltaValuesForAdditionalValueTargets] = true;
        position[Keys::kUsageIdentifier] = "Position";
        position[Keys::kHasAdditionalSpacingToPrevious] = true;
        rows.emplace_back(std::move(position));
        platform::ValueDictionary size = editor(Editors::kPointValueEditor, "scaleForUserPresentation", "_Scale");
        // The usage identifier is set just for objects whose scale is to be shown in a measurement
        // unit.
        if (scaleShouldBeConvertedToMeasurementUnit())
            size[Keys::kUsageIdentifier] = "Scale";
        rows.emplace_back(std::move(size));
        rows.emplace_back(editor(Editors::kNumberValueEditor, "rotation", "_Rotation"));
        rows.emplace_back(editor(Editors::kNumberValueEditor, "shearX", "_ShearX"));
        (*description)[Keys::kGroupValueDescriptionProperties] = platform::Value(std::move(rows));
        entry = platform::Value(std::move(general));
        // The assignment above replaced the dictionary that found points into, so neither it nor
        // the iterator may be used afterwards.
        break;
    }
    return list;
}

std::string MNBaseAffineTransformObject::displayNameInTimelineForPropertyKey(std::string_view key) const
{
    using MNPropertyDescriptionBuilder::localized;
    // Keys not handled here, such as "flippedPosition", fall through to the base class.
    if (key == "position")
        return localized("_Position");
    if (key == "shearX")
        return localized("_ShearX");
    if (key == "rotation")
        return localized("_Rotation");
    if (key == "scale")
        return localized("_Scale");
    return MNBaseObject::displayNameInTimelineForPropertyKey(key);
}
