/*
 * Implements an arrow that is defined by two end points, a shaft width and optional heads at
 * either end. Setters pass changes on with their key and mark the content dirty; the outline is
 * not stored but derived from the fields. appendArrowPath draws one head, and both the mask
 * rectangle and the mask path call it. The path is expressed relative to the rectangle's origin,
 * so those two must keep using the same geometry. Copying, archiving and the editor rows each list
 * the fields again, so a new field has to be added to all of them.
 */
#include "core/objects/MNArrowObject.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>

namespace {
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;
using namespace MNPropertyDescriptionBuilder;
using platform::Point;

// Limits what an archive can bring into the geometry, for the ratios as well as the lengths. The
// finite test has to come first, because NaN compares false with both bounds and would pass
// through std::clamp unchanged.
float decodedLength(platform::KeyedUnarchiver& coder, const char* key)
{
    const float value = coder.decodeFloat(key);
    return std::isfinite(value) ? std::clamp(value, -MNArrowObject::kMaximumDecodedLength,
                                             MNArrowObject::kMaximumDecodedLength)
                                : 0.0f;
}

Point plus(Point a, Point b)
{
    return Point(a.x + b.x, a.y + b.y);
}
Point minus(Point a, Point b)
{
    return Point(a.x - b.x, a.y - b.y);
}
Point times(Point a, double k)
{
    return Point(a.x * k, a.y * k);
}

platform::ValueDictionary noYesRow(const char* key, const char* text)
{
    platform::ValueDictionary row = editor(Editors::kPopUpValueEditor, key, text);
    // No comes first so that the positions 0 and 1 agree with the values reported for the flags.
    row[Keys::kPopUpMenuTitles] = platform::Value(localizedTitles({"_No", "_Yes"}));
    row[Keys::kIsAnimateable] = false;
    return row;
}
} // namespace

const platform::ClassInfo& MNArrowObject::classInfo()
{
    using O = MNArrowObject;
    // The registered parent is MNBaseObject although the C++ code builds on MNEndPointObject, so
    // the two end points are listed here with the arrow's own properties.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNArrowObject", MNBaseObject::classInfo())
            .supportsSecureCoding()
            .property("fromPoint", &O::fromPoint, &O::setFromPoint)
            .property("toPoint", &O::toPoint, &O::setToPoint)
            .property("width", &O::width, &O::setWidth)
            .property("arrowHeight", &O::arrowHeight, &O::setArrowHeight)
            .property("arrowLength", &O::arrowLength, &O::setArrowLength)
            .property("arrowInset", &O::arrowInset, &O::setArrowInset)
            .property("arrowHeadRounding", &O::arrowHeadRounding, &O::setArrowHeadRounding)
            .property("arrowAtStart", &O::arrowAtStart, &O::setArrowAtStart)
            .property("arrowAtEnd", &O::arrowAtEnd, &O::setArrowAtEnd)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNArrowObject)

// The arrow snaps a moved end to the other's axes whatever the snapping modifier says.
MNArrowObject::MNArrowObject() : MNEndPointObject({"Arrow Handle Drag", false}) {}

void MNArrowObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
    const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> uniqueIdentifier)
{
    MNEndPointObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(container,
                                                                             std::move(uniqueIdentifier));
    // Runs after the base initializer and writes the fields directly, so setting the defaults does
    // not go through changeValue. A new arrow has a head at its end only.
    m_width = kDefaultWidth;
    m_arrowHeight = kDefaultArrowHeight;
    m_arrowLength = kDefaultArrowLength;
    m_arrowInset = kDefaultArrowInset;
    m_arrowHeadRounding = 0.0f;
    m_arrowAtStart = false;
    m_arrowAtEnd = true;
}

std::shared_ptr<platform::Object> MNArrowObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNArrowObject>(MNBaseObject::copy());
    if (!made)
        return nullptr;
    // The setters below go through changeValue, so they stay between the begin and end calls. The
    // copy itself comes from MNBaseObject, which is why the end points are carried over by a call
    // of their own.
    made->beginCopyWithZone();
    copyEndPointsTo(*made);
    made->setWidth(m_width);
    made->setArrowHeight(m_arrowHeight);
    made->setArrowLength(m_arrowLength);
    made->setArrowInset(m_arrowInset);
    made->setArrowHeadRounding(m_arrowHeadRounding);
    made->setArrowAtStart(m_arrowAtStart);
    made->setArrowAtEnd(m_arrowAtEnd);
    made->endCopyWithZone();
    return made;
}

void MNArrowObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNEndPointObject::encodeWithCoder(coder);
    // These keys have to match the ones in initWithCoder. Renaming one would cut existing archives
    // off from their value.
    coder.encodeFloat(m_width, "width");
    coder.encodeFloat(m_arrowHeight, "arrowHeight");
    coder.encodeFloat(m_arrowLength, "arrowLength");
    coder.encodeFloat(m_arrowInset, "arrowInset");
    coder.encodeFloat(m_arrowHeadRounding, "arrowHeadRounding");
    coder.encodeBool(m_arrowAtStart, "arrowAtStart");
    coder.encodeBool(m_arrowAtEnd, "arrowAtEnd");
}

void MNArrowObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNEndPointObject::initWithCoder(coder);
    // Assigns the fields directly, so loading does not go through changeValue as an edit would.
    m_width = decodedLength(coder, "width");
    m_arrowHeight = decodedLength(coder, "arrowHeight");
    m_arrowLength = decodedLength(coder, "arrowLength");
    m_arrowInset = decodedLength(coder, "arrowInset");
    m_arrowHeadRounding = decodedLength(coder, "arrowHeadRounding");
    m_arrowAtStart = coder.decodeBool("arrowAtStart");
    m_arrowAtEnd = coder.decodeBool("arrowAtEnd");
}

// --- Properties ----------------------------------------------------------------------------------

void MNArrowObject::setWidth(float width)
{
    // The key is the same text as in classInfo and in the editor row. It has to stay the same in
    // all three places, since descriptions are looked up by it.
    changeValue(m_width, width, "width", &MNArrowObject::setWidth, Reported{}, MarksDirty::Content);
}
void MNArrowObject::setArrowHeight(float height)
{
    changeValue(m_arrowHeight, height, "arrowHeight", &MNArrowObject::setArrowHeight, Reported{},
                MarksDirty::Content);
}
void MNArrowObject::setArrowLength(float length)
{
    changeValue(m_arrowLength, length, "arrowLength", &MNArrowObject::setArrowLength, Reported{},
                MarksDirty::Content);
}
void MNArrowObject::setArrowInset(float inset)
{
    changeValue(m_arrowInset, inset, "arrowInset", &MNArrowObject::setArrowInset, Reported{},
                MarksDirty::Content);
}
void MNArrowObject::setArrowHeadRounding(float rounding)
{
    changeValue(m_arrowHeadRounding, rounding, "arrowHeadRounding", &MNArrowObject::setArrowHeadRounding,
                Reported{}, MarksDirty::Content);
}
// The flags go to the change manager as the numbers 0 and 1, like the arrow's other values.
void MNArrowObject::setArrowAtStart(bool yes)
{
    changeValue(m_arrowAtStart, yes, "arrowAtStart", &MNArrowObject::setArrowAtStart, ReportedAsFloat{},
                MarksDirty::Content);
}
void MNArrowObject::setArrowAtEnd(bool yes)
{
    changeValue(m_arrowAtEnd, yes, "arrowAtEnd", &MNArrowObject::setArrowAtEnd, ReportedAsFloat{},
                MarksDirty::Content);
}

void MNArrowObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
    const std::shared_ptr<MNBaseObject>& other)
{
    // An object of another kind contributes only what the base method takes over. For another
    // arrow the look is copied through the setters, but this method does not touch the end points,
    // so its look changes and not its place.
    MNBaseObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(other);
    auto arrow = std::dynamic_pointer_cast<MNArrowObject>(other);
    if (!arrow)
        return;
    setWidth(arrow->width());
    setArrowHeight(arrow->arrowHeight());
    setArrowLength(arrow->arrowLength());
    setArrowInset(arrow->arrowInset());
    setArrowHeadRounding(arrow->arrowHeadRounding());
    setArrowAtStart(arrow->arrowAtStart());
    setArrowAtEnd(arrow->arrowAtEnd());
}

std::string MNArrowObject::displayName() const
{
    return localized("_ArrowDisplayName");
}

// --- Outline -------------------------------------------------------------------------------------

void MNArrowObject::appendArrowPath(Point a, Point c, double zoomFactor, platform::MutablePath& path) const
{
    const Point d = minus(c, a);
    const float length = std::sqrt(static_cast<float>(d.x * d.x + d.y * d.y));
    // Without a direction there is no normal to divide out, so nothing is added. Written this way
    // the test also catches NaN. The path may therefore still be empty afterwards, which the
    // rectangle code checks.
    if (!(length > 0))
        return;
    const Point n(-d.y / length, d.x / length);
    // The inset moves the shaft's joint from the base towards the tip as a share of the head's
    // length: 0 leaves the back of the head flat, larger values notch it.
    const Point b = plus(a, times(d, m_arrowInset));
    const double halfWidth = m_width / 2.0;
    const Point first = minus(b, times(n, halfWidth));
    // An empty path starts here. Otherwise the line to this point forms one side of the shaft,
    // coming from the head drawn before.
    if (path.isEmpty())
        path.moveTo(first);
    else
        path.lineTo(first);
    // At full rounding the control points are shifted sideways by 15 percent of the edge's length.
    // Positive values bend the edges towards the axis, negative ones away from it.
    const double k = 0.15 * m_arrowHeadRounding;
    const Point p1 = minus(a, times(n, m_arrowHeight * zoomFactor));
    const Point v = minus(p1, c);
    // The edge vector turned by a right angle. With zero rounding it vanishes, the control points
    // lie on the edge itself, and the curve is a straight line.
    const Point shiftV(k * v.y, -k * v.x);
    path.lineTo(p1);
    path.cubicTo(plus(minus(p1, times(v, 0.35)), shiftV), plus(plus(c, times(v, 0.35)), shiftV), c);
    path.lineTo(c);
    const Point p2 = plus(a, times(n, m_arrowHeight * zoomFactor));
    const Point w = minus(p2, c);
    // The signs are opposite to those of shiftV because this edge is the mirror image; with equal
    // signs one edge would bend inwards and the other outwards.
    const Point shiftW(-k * w.y, k * w.x);
    path.cubicTo(plus(plus(c, times(w, 0.35)), shiftW), plus(minus(p2, times(w, 0.35)), shiftW), p2);
    path.lineTo(plus(b, times(n, halfWidth)));
}

platform::Rect
MNArrowObject::untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform&) const
{
    // Puts a square around each end point with room for half the shaft width in any direction. At
    // width 6 the offset is 4 and the side 9, so it reaches from 4 before the point to 5 past it.
    const double offset = 2.0 * m_width / 3.0;
    const platform::Size side(1.5 * m_width, 1.5 * m_width);
    const Point from = fromPoint(), to = toPoint();
    platform::Rect rect =
        platform::rectUnion(platform::Rect(Point(from.x - offset, from.y - offset), side),
                            platform::Rect(Point(to.x - offset, to.y - offset), side));
    if (from == to)
        return rect;
    const Point d = minus(to, from);
    const float length = std::sqrt(static_cast<float>(d.x * d.x + d.y * d.y));
    if (!(length > 0))
        return rect;
    const Point e(d.x / length, d.y / length);
    // The tip lies a head's length beyond the end point, so the squares alone would not hold it.
    // From (0, 0) to (100, 0) with width 6, head length 20, height 10 and no inset or rounding,
    // the rectangle grows from (-4, -4)-(105, 5) to (-4, -10)-(120, 10).
    if (m_arrowAtEnd) {
        platform::MutablePath head;
        appendArrowPath(to, plus(to, times(e, m_arrowLength)), 1.0, head);
        if (!head.isEmpty())
            rect = platform::rectUnion(rect, head.path().boundingBox());
    }
    if (m_arrowAtStart) {
        platform::MutablePath head;
        appendArrowPath(from, minus(from, times(e, m_arrowLength)), 1.0, head);
        if (!head.isEmpty())
            rect = platform::rectUnion(rect, head.path().boundingBox());
    }
    return rect;
}

std::shared_ptr<MNPathDescriptor>
MNArrowObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
    platform::Size, const OptionalTransform&) const
{
    // Moves both ends into the mask's own coordinates. In the example with the origin at (-4,
    // -10), the start point (0, 0) becomes (4, 10). The size passed in is not used, since the
    // rectangle is computed again here.
    const Point o = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt).origin;
    const Point f = minus(fromPoint(), o);
    const Point t = minus(toPoint(), o);
    const Point d = minus(t, f);
    const float length = std::sqrt(static_cast<float>(d.x * d.x + d.y * d.y));
    platform::MutablePath path;
    // Coinciding ends leave the path empty, but the caller still gets a descriptor.
    if (length > 0) {
        const Point e(d.x / length, d.y / length);
        const Point n(-e.y, e.x);
        const double halfWidth = m_width / 2.0;
        if (m_arrowAtEnd) {
            appendArrowPath(t, plus(t, times(e, m_arrowLength)), 1.0, path);
        } else {
            path.moveTo(minus(t, times(n, halfWidth)));
            path.lineTo(plus(t, times(n, halfWidth)));
        }
        if (m_arrowAtStart) {
            // This head points the other way, so its normal is reversed too. It therefore begins
            // on the side where the end's outline stopped, and the connecting line runs along the
            // shaft instead of crossing it.
            appendArrowPath(f, minus(f, times(e, m_arrowLength)), 1.0, path);
        } else {
            path.lineTo(plus(f, times(n, halfWidth)));
            path.lineTo(minus(f, times(n, halfWidth)));
        }
    }
    auto descriptor = MNPathDescriptor::create(path.path());
    // The outline stops at the start of the arrow; the second long side is left to the automatic
    // close.
    descriptor->setAutomaticallyClosePath(true);
    return descriptor;
}

void MNArrowObject::transformUsingAffineTransform(const platform::AffineTransform& transform)
{
    MNEndPointObject::transformUsingAffineTransform(transform);
    // The outline depends on the end points, so it has to be rebuilt once the base class has
    // transformed them.
    markContentAsDirty();
}

platform::ValueArray MNArrowObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseObject::customPropertyEditDictionaries();
    // Changes `list` in place, so it has to run on the inherited groups before the path group is
    // added.
    appendEndPointRowsToGeneralGroup(list, false);

    platform::ValueArray rows;
    // The last member marks real lengths. The inset and the rounding are ratios and get no usage
    // identifier.
    for (const auto& [key, text, low, high, isLength] :
         {std::tuple<const char*, const char*, double, double, bool>{"width", "_LineWidth", 0.1, 40, true},
          {"arrowHeight", "_ArrowHeight", 3, 200, true},
          {"arrowLength", "_ArrowLength", 3, 200, true},
          {"arrowInset", "_ArrowInset", 0, 1, false},
          {"arrowHeadRounding", "_Rounding", -1, 1, false}}) {
        platform::ValueDictionary row = slider(key, text, low, high);
        if (isLength)
            row[Keys::kUsageIdentifier] = "Length";
        rows.emplace_back(std::move(row));
    }
    rows.emplace_back(noYesRow("arrowAtStart", "_ArrowAtStart"));
    rows.emplace_back(noYesRow("arrowAtEnd", "_ArrowAtEnd"));
    list.emplace_back(group("_PathHeadline", "Path", -100, std::move(rows)));
    return list;
}
