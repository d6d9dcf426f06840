/*
 * Stores one path anchor with its control points, archives it, and turns it into path commands.
 * Edits end in setType or changePoint, which return early when nothing changes, register an undo
 * step with the old value, announce the store and then tell the path object. The canvas-space
 * setters convert their point to local space and use those same setters. The path object is held
 * weakly and looked up again on each call, so its absence is tested for each time.
 */
#include "core/paths_text/MNPathObjectPathElement.h"

#include "platform/foundation/LocalizedFormat.h"
#include "core/model/MNDocumentUnarchiver.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObject.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/Identifiers.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <atomic>
#include <cmath>

namespace {
// Atomic, so elements constructed on different threads still get distinct numbers. The number is
// not archived and differs between an element and its copy, whereas the identifier is archived and
// copied.
std::atomic<std::int64_t> g_nextElementNumber{1};

bool isFinite(platform::Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}
} // namespace

// The first call builds and registers the class description, and the function-local static hands
// the same one to later calls. The setters announce changes under these same key strings, so both
// places must be renamed together.
const platform::ClassInfo& MNPathObjectPathElement::classInfo()
{
    using E = MNPathObjectPathElement;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<E>("MNPathObjectPathElement", MNTimelineAnimateableObject::classInfo())
            .supportsSecureCoding()
            .property("type", &E::type, &E::setType)
            .property("relativePosition", &E::relativePosition, &E::setRelativePosition)
            .property("controlPoint1", &E::controlPoint1, &E::setControlPoint1)
            .property("controlPoint2", &E::controlPoint2, &E::setControlPoint2)
            .property("globalRelativePointIncludingControlPoints", &E::globalRelativePointIncludingControlPoints,
                      &E::setGlobalRelativePointIncludingControlPoints)
            .property("globalFlippedRelativePointIncludingControlPoints",
                      &E::globalFlippedRelativePointIncludingControlPoints,
                      &E::setGlobalFlippedRelativePointIncludingControlPoints)
            .property("globalControlPoint1", &E::globalControlPoint1, &E::setGlobalControlPoint1)
            .property("globalFlippedControlPoint1", &E::globalFlippedControlPoint1, &E::setGlobalFlippedControlPoint1)
            .property("globalControlPoint2", &E::globalControlPoint2, &E::setGlobalControlPoint2)
            .property("globalFlippedControlPoint2", &E::globalFlippedControlPoint2, &E::setGlobalFlippedControlPoint2)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPathObjectPathElement)

MNPathObjectPathElement::MNPathObjectPathElement() : m_elementNumber(g_nextElementNumber.fetch_add(1)) {}
MNPathObjectPathElement::~MNPathObjectPathElement() = default;

std::shared_ptr<MNPathObjectPathElement> MNPathObjectPathElement::create(const std::shared_ptr<MNPathObject>& pathObject,
                                                                         std::optional<std::string> identifier)
{
    auto element = std::make_shared<MNPathObjectPathElement>();
    if (identifier)
        element->initWithPathObjectAndIdentifier(pathObject, std::move(*identifier));
    else
        element->initWithPathObject(pathObject);
    return element;
}

void MNPathObjectPathElement::initWithPathObjectAndIdentifier(const std::shared_ptr<MNPathObject>& pathObject,
                                                              std::string identifier)
{
    m_pathObject = pathObject;
    m_identifier = std::move(identifier);
    m_type = 0;
    m_pathRun = 0;
    m_relativePosition = m_controlPoint1 = m_controlPoint2 = platform::Point();
}

void MNPathObjectPathElement::initWithPathObject(const std::shared_ptr<MNPathObject>& pathObject)
{
    initWithPathObjectAndIdentifier(pathObject, platform::Identifiers::globallyUniqueString());
}

// The copy is created without a path object, so the setters find no undo or change manager and
// setType leaves the control points alone. Attaching a path object before the setters have run
// could record undo steps for the copy.
std::shared_ptr<platform::Object> MNPathObjectPathElement::copy() const
{
    auto made = create(nullptr, m_identifier);
    made->setRelativePosition(m_relativePosition);
    made->setPathRun(m_pathRun);
    made->setType(m_type);
    made->setControlPoint1(m_controlPoint1);
    made->setControlPoint2(m_controlPoint2);
    return made;
}

void MNPathObjectPathElement::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodePoint(m_relativePosition, "relativePosition");
    coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(pathObject())), "pathObject");
    coder.encodeString(m_identifier, "identifier");
    coder.encodePoint(m_controlPoint1, "controlPoint1");
    coder.encodePoint(m_controlPoint2, "controlPoint2");
    coder.encodeInt32(m_type, "type");
    coder.encodeInt64(m_pathRun, "pathRun");
}

// The order of reading matters: the path object comes before the type, because the fallback for
// archives without a type asks it how the run is closed. Values go straight into the fields, so
// loading registers no undo step.
void MNPathObjectPathElement::initWithCoder(platform::KeyedUnarchiver& coder)
{
    initWithPathObjectAndIdentifier(nullptr, std::string());
    m_relativePosition = coder.decodePoint("relativePosition");
    m_pathObject = coder.decodeObjectOfClass<MNPathObject>("pathObject");
    if (auto identifier = coder.decodeString("identifier"))
        m_identifier = *identifier;
    // An archive with only "controlPoint" supplies its single point as controlPoint1. With neither
    // key the point stays at the origin from the reset above, which isSet reads as not set.
    if (coder.containsValueForKey("controlPoint1"))
        m_controlPoint1 = coder.decodePoint("controlPoint1");
    else if (coder.containsValueForKey("controlPoint"))
        m_controlPoint1 = coder.decodePoint("controlPoint");
    m_controlPoint2 = coder.decodePoint("controlPoint2");
    if (coder.containsValueForKey("type")) {
        m_type = coder.decodeInt32("type");
    } else {
        // With no stored type, the replaced class name decides: "MNCurveToPathElement" gives type
        // 2, for example. When no name is recorded or none matches, m_type keeps the 0 from the
        // reset, an open start.
        const std::optional<std::string> retired = MNDocumentUnarchiver::lastReplacedClassNameDuringDecodeOnCurentThread();
        const std::string name = retired.value_or("");
        if (name == "MNMoveToPathElement") {
            auto path = pathObject();
            // The closing style comes from the path object here: type 10 when it closes its path
            // automatically, otherwise type 0, also when there is no path object to ask.
            m_type = path && path->legacyAutomaticallyClosePath() ? TypeStartClosedByLine : TypeStart;
        } else if (name == "MNLineToPathElement") {
            m_type = TypeLine;
        } else if (name == "MNCurveToPathElement") {
            m_type = TypeCubic;
        } else if (name == "MNQuadCurveToPathElement") {
            m_type = TypeQuad;
        }
    }
    // Only a hint: the owning path renumbers its runs after reading its list.
    m_pathRun = coder.decodeInt64("pathRun");
    // Checked after all the points have been read, so one taken from the "controlPoint" key is
    // covered as well.
    if (!isFinite(m_relativePosition) || !isFinite(m_controlPoint1) || !isFinite(m_controlPoint2))
        coder.failWithError(platform::Error{"MondrelDocument", 100, platform::localizedString("core", "_MNPathObject_PointNotFinite"), ""});
}

void MNPathObjectPathElement::teardown()
{
    m_pathObject.reset();
    MNTimelineAnimateableObject::teardown();
}

std::shared_ptr<MNObjectsChangeManager> MNPathObjectPathElement::changeManager() const
{
    auto path = pathObject();
    return path ? path->changeManager() : nullptr;
}

// The undo manager belongs to the container, so a path object outside a container yields null and
// the edit goes ahead without an undo step.
std::shared_ptr<platform::UndoManager> MNPathObjectPathElement::undoManager() const
{
    auto path = pathObject();
    if (!path)
        return nullptr;
    auto container = path->objectsContainer();
    return container ? container->undoManager() : nullptr;
}

void MNPathObjectPathElement::tellPathObjectOfChange() const
{
    if (auto path = pathObject())
        path->pathElementHasBeenChanged();
}

// --- Setters --------------------------------------------------------------------------------------

void MNPathObjectPathElement::setType(std::int32_t type)
{
    if (type == m_type)
        return;
    // The old type is kept by value for the undo step. Undo calls setType again, so that call
    // registers the opposite change in its turn.
    const std::int32_t old = m_type;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNPathObjectPathElement& e) { e.setType(old); });
    {
        platform::ChangeAnnouncement announce(this, "type");
        m_type = type;
    }
    auto path = pathObject();
    // Runs change only when the element starts or stops starting one.
    if (path && isRunStartType(old) != isRunStartType(type))
        path->updatePathRunCounters();
    // Must follow the store, since it picks its rule from m_type. Points it fills in go through
    // changePoint and get undo steps of their own.
    calculateControlPointsIfNecessary();
    if (path) {
        platform::ChangeAnnouncement inspector(path.get(), "customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas");
    }
    tellPathObjectOfChange();
}

// Shared by the three point setters. The setter argument is what undo calls, so an undone edit
// takes the same route, notifications included, and can be redone.
void MNPathObjectPathElement::changePoint(platform::Point& field, platform::Point value, const char* key,
                                          void (MNPathObjectPathElement::*setter)(platform::Point))
{
    // The comparison is exact: a repeated value leaves no undo step and no notification, while a
    // NaN never equals anything and is stored each time.
    if (field.x == value.x && field.y == value.y)
        return;
    // A copy is needed because field refers to the member itself and would show the new value
    // after the store.
    const platform::Point old = field;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old, setter](MNPathObjectPathElement& e) { (e.*setter)(old); });
    auto manager = changeManager();
    // weak_from_this() yields null when no shared_ptr owns the element. The change manager is then
    // skipped, but the store, the undo step and the message to the path object still happen.
    auto self = std::static_pointer_cast<MNChangeManagerAwareObject>(weak_from_this().lock());
    if (manager && self)
        manager->objectWillChangeValueForKeyFromValue(self, key, platform::Value(old));
    {
        platform::ChangeAnnouncement announce(this, key);
        field = value;
    }
    if (manager && self)
        manager->objectDidChangeValueForKeyToValue(self, key, platform::Value(value));
    tellPathObjectOfChange();
}

void MNPathObjectPathElement::setRelativePosition(platform::Point point)
{
    changePoint(m_relativePosition, point, "relativePosition", &MNPathObjectPathElement::setRelativePosition);
}

void MNPathObjectPathElement::setControlPoint1(platform::Point point)
{
    changePoint(m_controlPoint1, point, "controlPoint1", &MNPathObjectPathElement::setControlPoint1);
}

void MNPathObjectPathElement::setControlPoint2(platform::Point point)
{
    changePoint(m_controlPoint2, point, "controlPoint2", &MNPathObjectPathElement::setControlPoint2);
}

// --- Canvas space ---------------------------------------------------------------------------------

platform::AffineTransform MNPathObjectPathElement::pathTransform() const
{
    auto path = pathObject();
    return path ? path->maskTransform() : platform::AffineTransform::identity();
}

// Gives 0 without a container, and flipping then only negates y.
double MNPathObjectPathElement::containerHeight() const
{
    auto path = pathObject();
    auto container = path ? path->objectsContainer() : nullptr;
    return container ? container->size().height : 0.0;
}

namespace {
// This is its own inverse, so getters and setters share it: with height 100, y 30 becomes 70, and
// 70 becomes 30 again.
platform::Point flip(platform::Point p, double height)
{
    return platform::Point(p.x, height - p.y);
}
} // namespace

platform::Point MNPathObjectPathElement::globalRelativePointIncludingControlPoints() const
{
    return pathObject() ? platform::pointApplyTransform(m_relativePosition, pathTransform()) : platform::Point();
}

// Goes through moveAnchorToLocalPoint, so placing the anchor from canvas space also shifts
// adjoining control points, unlike setRelativePosition. Without a path object the transform is the
// identity and the point is taken as local.
void MNPathObjectPathElement::setGlobalRelativePointIncludingControlPoints(platform::Point point)
{
    moveAnchorToLocalPoint(platform::pointApplyTransform(point, platform::transformInvert(pathTransform())));
}

platform::Point MNPathObjectPathElement::globalFlippedRelativePointIncludingControlPoints() const
{
    return pathObject() ? flip(globalRelativePointIncludingControlPoints(), containerHeight()) : platform::Point();
}

void MNPathObjectPathElement::setGlobalFlippedRelativePointIncludingControlPoints(platform::Point point)
{
    setGlobalRelativePointIncludingControlPoints(flip(point, containerHeight()));
}

platform::Point MNPathObjectPathElement::globalControlPoint1() const
{
    return pathObject() ? platform::pointApplyTransform(m_controlPoint1, pathTransform()) : platform::Point();
}

void MNPathObjectPathElement::setGlobalControlPoint1(platform::Point point)
{
    setControlPoint1(platform::pointApplyTransform(point, platform::transformInvert(pathTransform())));
}

platform::Point MNPathObjectPathElement::globalFlippedControlPoint1() const
{
    return pathObject() ? flip(globalControlPoint1(), containerHeight()) : platform::Point();
}

void MNPathObjectPathElement::setGlobalFlippedControlPoint1(platform::Point point)
{
    setGlobalControlPoint1(flip(point, containerHeight()));
}

platform::Point MNPathObjectPathElement::globalControlPoint2() const
{
    return pathObject() ? platform::pointApplyTransform(m_controlPoint2, pathTransform()) : platform::Point();
}

void MNPathObjectPathElement::setGlobalControlPoint2(platform::Point point)
{
    setControlPoint2(platform::pointApplyTransform(point, platform::transformInvert(pathTransform())));
}

platform::Point MNPathObjectPathElement::globalFlippedControlPoint2() const
{
    return pathObject() ? flip(globalControlPoint2(), containerHeight()) : platform::Point();
}

void MNPathObjectPathElement::setGlobalFlippedControlPoint2(platform::Point point)
{
    setGlobalControlPoint2(flip(point, containerHeight()));
}

// Each element stores the segment arriving at it, so the arm leaving this anchor is the next
// element's controlPoint1. Moving (10,10) to (15,12) gives delta (5,2), and a cubic's
// controlPoint2 of (8,4) goes to (13,6). A quadratic's own control point stays put here; it moves
// with the anchor its segment leaves.
void MNPathObjectPathElement::moveAnchorToLocalPoint(platform::Point local)
{
    // Taken before setRelativePosition overwrites the old anchor; afterwards it would be zero.
    const platform::Point delta(local.x - m_relativePosition.x, local.y - m_relativePosition.y);
    setRelativePosition(local);
    if (m_type == TypeCubic || m_type == TypeStartClosedByCubic)
        setControlPoint2(platform::Point(m_controlPoint2.x + delta.x, m_controlPoint2.y + delta.y));
    auto path = pathObject();
    auto next = path ? path->nextPathElementForPathElement(this) : nullptr;
    if (next && usesControlPoint1(next->type())) {
        const platform::Point c = next->controlPoint1();
        next->setControlPoint1(platform::Point(c.x + delta.x, c.y + delta.y));
    }
}

// --- Building platform paths ----------------------------------------------------------------------

void MNPathObjectPathElement::appendToPath(platform::MutablePath& path) const
{
    // The start types only move here. Their closing segment has to wait until the rest of the run
    // has been appended, so closePathWithPath draws it.
    switch (m_type) {
    case TypeStart:
    case TypeStartClosedByLine:
    case TypeStartClosedByCubic:
    case TypeStartClosedByQuad:
        path.moveTo(m_relativePosition);
        break;
    case TypeLine:
        path.lineTo(m_relativePosition);
        break;
    case TypeCubic:
        path.cubicTo(m_controlPoint1, m_controlPoint2, m_relativePosition);
        break;
    case TypeQuad:
        path.quadTo(m_controlPoint1, m_relativePosition);
        break;
    default:
        break;
    }
}

// Call this after the run's last element has been appended, because the curves start from the
// path's current point. They end at this element's anchor, the start of the run. Type 0 appends
// nothing and leaves the run open.
void MNPathObjectPathElement::closePathWithPath(platform::MutablePath& path) const
{
    switch (m_type) {
    case TypeStartClosedByLine:
        path.close();
        break;
    case TypeStartClosedByCubic:
        path.cubicTo(m_controlPoint1, m_controlPoint2, m_relativePosition);
        break;
    case TypeStartClosedByQuad:
        path.quadTo(m_controlPoint1, m_relativePosition);
        break;
    default:
        break;
    }
}

std::optional<platform::Path> MNPathObjectPathElement::pathWithPathElementSegment() const
{
    auto path = pathObject();
    auto previous = path ? path->previousPathElementForPathElement(this) : nullptr;
    if (!previous)
        return std::nullopt;
    platform::MutablePath segment;
    segment.moveTo(previous->relativePosition());
    // A closing line is drawn with lineTo, because close() would return to the segment's own
    // starting move, the previous anchor, and draw nothing towards this one. An open start reaches
    // appendToPath and gives two moves with no drawn segment.
    if (m_type == TypeStartClosedByCubic || m_type == TypeStartClosedByQuad)
        closePathWithPath(segment);
    else if (m_type == TypeStartClosedByLine)
        segment.lineTo(m_relativePosition);
    else
        appendToPath(segment);
    return segment.path();
}
