/*
 * Bends an outline by mapping its bounding frame onto a quad whose four corners can be dragged.
 * Each corner is stored as an offset relative to the frame size, so the same settings fit any
 * object. Edits go through setCornerOffsetSkippingValidation, which registers undo and normally
 * has the offset validated so that the quad stays convex. Rendering turns the offsets into
 * absolute corners, builds one transform from them and sends the outline's points through it. The
 * constructor, copying and unarchiving write the offsets directly, without undo or validation.
 */
#include "core/filters/paths/MNFreeformPathDistorterFilter.h"

#include "core/filters/MNFilterParameterSupport.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <cmath>

using platform::Point;
using platform::Rect;
using platform::Value;

const platform::ClassInfo& MNFreeformPathDistorterFilter::classInfo()
{
    using F = MNFreeformPathDistorterFilter;
    // The property names equal kOffsetKeys, and the point editors and the reset button below refer
    // to these properties and this action by name.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<F>("MNFreeformPathDistorterFilter", MNBasePathDistorterFilter::classInfo())
            .supportsSecureCoding()
            .property("leftTopPointRelativeOffset", &F::leftTopPointRelativeOffset,
                      &F::setLeftTopPointRelativeOffset)
            .property("rightTopPointRelativeOffset", &F::rightTopPointRelativeOffset,
                      &F::setRightTopPointRelativeOffset)
            .property("rightBottomPointRelativeOffset", &F::rightBottomPointRelativeOffset,
                      &F::setRightBottomPointRelativeOffset)
            .property("leftBottomPointRelativeOffset", &F::leftBottomPointRelativeOffset,
                      &F::setLeftBottomPointRelativeOffset)
            .action("reset", &F::reset)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFreeformPathDistorterFilter)

namespace {

// Indexed by corner number, going round the quad, so index + 1 and + 3 (modulo 4) are neighbours
// and + 2 is the opposite corner. The strings also serve as archive keys, so renaming one would
// lose that offset in saved documents.
constexpr std::array<const char*, 4> kOffsetKeys{"leftTopPointRelativeOffset", "rightTopPointRelativeOffset",
                                                 "rightBottomPointRelativeOffset",
                                                 "leftBottomPointRelativeOffset"};
// Each corner's place in the unit frame.
constexpr std::array<Point, 4> kCornerBases{Point(0, 0), Point(1, 0), Point(1, 1), Point(0, 1)};

// Returns a reference into the caller's struct, so it can write inside an edit as well as read
// from a copy. Any unlisted number falls to the left top corner, which is why callers check the
// range first.
Point& offsetOf(MNFreeformQuadOffsets& offsets, std::int32_t corner)
{
    switch (corner) {
    case MNFreeformPathDistorterFilter::RightTop:
        return offsets.rightTop;
    case MNFreeformPathDistorterFilter::RightBottom:
        return offsets.rightBottom;
    case MNFreeformPathDistorterFilter::LeftBottom:
        return offsets.leftBottom;
    default:
        return offsets.leftTop;
    }
}

bool isFinitePoint(Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Strictly on the left of A -> B, the side a convex quad's corner must keep.
bool isOnAllowedSide(Point a, Point b, Point p)
{
    // The cross product of A -> B and A -> P. For A (1, 0), B (1, 1) and P (0, 0) it is 1, so P is
    // allowed; a point exactly on the line gives 0 and is refused.
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return (p.y - a.y) * dx - dy * (p.x - a.x) > 0;
}

// P moved onto the line through A and B, then a margin further to the line's left.
Point correctedOntoLine(Point a, Point b, Point p, double margin)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // The position of P's foot along the line, 0 at A and 1 at B. A and B must differ or this
    // divides by zero; the validation rules that out beforehand.
    const double f = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    // The reciprocal length as a single-precision estimate refined by one Newton step.
    const float lengthSquared = float(dx * dx + dy * dy);
    float reciprocal = 1.0f / std::sqrt(lengthSquared);
    reciprocal = reciprocal * (1.5f - 0.5f * lengthSquared * reciprocal * reciprocal);
    // The vector (-dy, dx) points to the left, the allowed side. With A (1, 0), B (1, 1) and P
    // (1.3, 0.4), f is 0.4 and the result is (1 - margin, 0.4).
    return Point(a.x + f * dx - dy * double(reciprocal) * margin,
                 a.y + f * dy + dx * double(reciprocal) * margin);
}

} // namespace

MNFreeformPathDistorterFilter::MNFreeformPathDistorterFilter()
{
    // A new filter starts visibly distorted: in the unit frame the left top corner sits at (-0.5,
    // -0.5) and the right top corner at (2, 0).
    m_offsets.edit([](MNFreeformQuadOffsets& q) {
        q.leftTop = Point(-0.5, -0.5);
        q.rightTop = Point(1, 0);
    });
}

// --- Offsets -------------------------------------------------------------------------------------

Point MNFreeformPathDistorterFilter::cornerOffset(std::int32_t corner) const
{
    // Works on a local copy, because offsetOf needs a struct it may hand out by reference.
    auto offsets = this->offsets();
    return offsetOf(offsets, corner);
}

void MNFreeformPathDistorterFilter::setCornerOffsetSkippingValidation(std::int32_t corner, Point offset,
                                                                      bool skipping)
{
    // An unknown corner or a non-finite offset is dropped before anything is registered or
    // reported.
    if (corner < LeftTop || corner > LeftBottom || !isFinitePoint(offset))
        return;
    const Point stored = cornerOffset(corner);
    // An unchanged offset must not leave an empty step in the undo history.
    if (offset == stored)
        return;
    // Registered before the edit, with the old offset captured by value. Undoing calls this same
    // method, which registers the opposite step in turn; that call runs with validation on,
    // whatever this one used.
    if (auto manager = undoManager())
        manager->registerUndo(*this, [corner, stored](MNFreeformPathDistorterFilter& filter) {
            filter.setCornerOffsetSkippingValidation(corner, stored, false);
        });
    const Point value = skipping ? offset : validatePointOffsetWithDragPointWithIndex(offset, corner);
    // The report receives the value actually stored, which can differ from the requested one after
    // validation. The edit itself is passed in as a callback.
    reportParameterChange(kOffsetKeys[std::size_t(corner)], Value(stored), Value(value), [&] {
        m_offsets.edit([&](MNFreeformQuadOffsets& q) { offsetOf(q, corner) = value; });
    });
}

// Returns the offset unchanged when it keeps the quad convex, a corrected one when the corner
// crossed a line, or the stored offset when no correction is found. It changes nothing itself.
Point MNFreeformPathDistorterFilter::validatePointOffsetWithDragPointWithIndex(Point offset,
                                                                               std::int32_t corner) const
{
    if (corner < LeftTop || corner > LeftBottom)
        return offset;
    const MNFreeformQuadOffsets stored = offsets();
    const auto cornerAt = [&](std::int32_t index) {
        auto copy = stored;
        const Point base = kCornerBases[std::size_t(index)];
        const Point o = offsetOf(copy, index);
        return Point(base.x + o.x, base.y + o.y);
    };
    const Point kept = cornerOffset(corner);
    const Point n1 = cornerAt((corner + 1) % 4);
    const Point n2 = cornerAt((corner + 2) % 4);
    const Point n3 = cornerAt((corner + 3) % 4);
    // The two sides that do not touch the dragged corner, and the diagonal between its neighbours.
    // Keeping to the left of all three keeps the quad convex; the diagonal is what stops the
    // corner from denting inwards.
    const std::array<std::array<Point, 2>, 3> segments{{{n1, n2}, {n2, n3}, {n1, n3}}};
    // Two neighbours on one spot leave no side to keep to.
    for (const auto& segment : segments)
        if (segment[0] == segment[1])
            return kept;
    if (!isFinitePoint(offset))
        return kept;

    const Point base = kCornerBases[std::size_t(corner)];
    Point p(base.x + offset.x, base.y + offset.y);
    // Each correction starts from the previous one; a corner crossing two or three lines is
    // brought back across them in turn.
    for (int round = 0; round <= 3; ++round) {
        // Only the first violated line is handled in a round, since moving the point can change
        // the result for the others.
        const std::array<Point, 2>* violated = nullptr;
        for (const auto& segment : segments)
            if (!isOnAllowedSide(segment[0], segment[1], p)) {
                violated = &segment;
                break;
            }
        // An offset that passes at once is returned as given, without the rounding of adding and
        // subtracting the base. With all stored offsets zero, dragging the left top corner by
        // (1.5, 0) crosses the right side and comes back as (1 - kValidationMargin, 0).
        if (!violated)
            return round == 0 ? offset : Point(p.x - base.x, p.y - base.y);
        // The fourth round only checks the third correction. If a line is still violated, the
        // corner stays where it was.
        if (round == 3)
            break;
        p = correctedOntoLine((*violated)[0], (*violated)[1], p, kValidationMargin);
    }
    return kept;
}

void MNFreeformPathDistorterFilter::reset()
{
    // Corners are zeroed one at a time, so validation would measure each against neighbours that
    // are still displaced and could alter or refuse the zero. Skipping it is fine because the
    // finished quad is the frame itself. Each corner that moves registers its own undo.
    for (std::int32_t corner = LeftTop; corner <= LeftBottom; ++corner)
        setCornerOffsetSkippingValidation(corner, Point(0, 0), true);
}

// --- The transform ------------------------------------------------------------------------------

MNFreeformTransform
MNFreeformPathDistorterFilter::rectToQuadQuadTLXQuadTLYQuadTRXQuadTRYQuadBLXQuadBLYQuadBRXQuadBRY(
    const Rect& rect, double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    return mnfreeform::rectToQuad(rect, x1, y1, x2, y2, x3, y3, x4, y4);
}

Point MNFreeformPathDistorterFilter::convertPointWithTransform(Point point,
                                                               const MNFreeformTransformSinglePrecision& t)
{
    return mnfreeform::convertPointWithTransform(point, t);
}

// Scales the relative offsets by the frame and adds them to its corners. In a 200 by 100 frame at
// the origin, a right top offset of (1, 0) gives (400, 0).
std::array<Point, 4> MNFreeformPathDistorterFilter::quadCornersInFrame(const MNFreeformQuadOffsets& q,
                                                                       const Rect& frame)
{
    const double bx = frame.origin.x;
    const double by = frame.origin.y;
    const double bw = frame.size.width;
    const double bh = frame.size.height;
    // Left bottom comes before right bottom here, unlike in the corner numbering, because
    // rectToQuad takes its corners in this order. Do not index this array with a corner number.
    return {Point(bx + q.leftTop.x * bw, by + q.leftTop.y * bh),
            Point(bx + bw + q.rightTop.x * bw, by + q.rightTop.y * bh),
            Point(bx + q.leftBottom.x * bw, by + bh + q.leftBottom.y * bh),
            Point(bx + bw + q.rightBottom.x * bw, by + bh + q.rightBottom.y * bh)};
}

// --- Filter answers ------------------------------------------------------------------------------

MNBasePathModifyingFilter::PathPointer MNFreeformPathDistorterFilter::
    alternatePathDescriptorOfPathPlaneWithBoundsOfAllPlanesToAlternateWithRenderingModeOfObject(
        const PathPointer& path, const PlanePointer&, const Rect& bounds, std::int32_t,
        const MNBaseObject*) const
{
    if (!path)
        return nullptr;
    const auto outline = path->createPathRefWithStrockedElementsAsPath();
    const platform::Path source = outline ? *outline : platform::Path();
    // A frame without width or height, or with non-finite numbers, cannot be mapped onto a quad;
    // the outline is then returned undistorted.
    const bool usableFrame = std::isfinite(bounds.origin.x) && std::isfinite(bounds.origin.y) &&
                             std::isfinite(bounds.size.width) && std::isfinite(bounds.size.height) &&
                             bounds.size.width != 0 && bounds.size.height != 0;
    if (!usableFrame)
        return MNPathDescriptor::create(source);
    // The quad is built from the bounds passed in, not from this path's own box, so paths given
    // the same bounds are bent by the same transform.
    const auto corners = quadCornersInFrame(*m_offsets.current(), bounds);
    const auto transform = MNFreeformTransformSinglePrecision::fromTransform(
        rectToQuadQuadTLXQuadTLYQuadTRXQuadTRYQuadBLXQuadBLYQuadBRXQuadBRY(
            bounds, corners[0].x, corners[0].y, corners[1].x, corners[1].y, corners[2].x, corners[2].y,
            corners[3].x, corners[3].y));
    platform::MutablePath mapped;
    // Each source element adds at most one element, so this capacity is enough.
    mapped.reserve(source.elementCount());
    for (const platform::PathElement& element : source.elements()) {
        switch (element.type) {
        case platform::PathElementType::Move:
            mapped.moveTo(convertPointWithTransform(element.points[0], transform));
            break;
        case platform::PathElementType::Line:
            mapped.lineTo(convertPointWithTransform(element.points[0], transform));
            break;
        case platform::PathElementType::Close:
            // A close with no element before it has nothing to close and is left out.
            if (!mapped.isEmpty())
                mapped.close();
            break;
        case platform::PathElementType::Quad:
        case platform::PathElementType::Cubic:
            break;
        }
    }
    return MNPathDescriptor::create(mapped.path());
}

platform::ValueArray MNFreeformPathDistorterFilter::propertyEditDictionaries() const
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto rows = MNBasePathDistorterFilter::propertyEditDictionaries();
    // Added after the rows of the base class. The const cast is needed because this method is
    // const while the dictionary takes a non-const object; shared_from_this requires the filter to
    // be owned by a shared_ptr.
    rows.push_back(Value(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kEnterSingleObjectsToolsModeValueEditor},
        {Keys::kObjectForToolsMode,
         Value(std::const_pointer_cast<platform::Object>(
             std::static_pointer_cast<const platform::Object>(shared_from_this())))},
        {Keys::kTitle, MNFilterParameterSupport::localized("_EditEdgePointsButton")},
    }));
    return rows;
}

std::optional<platform::ValueArray>
MNFreeformPathDistorterFilter::customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(
    MNDocumentCanvasViewServices&)
{
    namespace Keys = MNPropertyDescriptionKeys;
    namespace Editors = MNPropertyEditorClassNames;
    using MNFilterParameterSupport::localized;
    const Value self(std::static_pointer_cast<platform::Object>(shared_from_this()));
    // Titles name the corners as shown: y points up, so the "bottom" offsets are on top.
    const auto point = [&](const char* title, const char* key) {
        // The key must be one of the registered offset properties, since the editor is given only
        // the target and the property name.
        return Value(platform::ValueDictionary{
            {Keys::kPropertyEditorClassName, Editors::kPointValueEditor},
            {Keys::kTextDescription, localized(title)},
            {Keys::kValueTargetKey, key},
            {Keys::kValueTarget, self},
            {Keys::kUsageIdentifier, "Scale"},
        });
    };
    platform::ValueArray entries{
        point("_TopLeftEdge", "leftBottomPointRelativeOffset"),
        point("_TopRightEdge", "rightBottomPointRelativeOffset"),
        point("_BottomLeftEdge", "leftTopPointRelativeOffset"),
        point("_BottomRightEdge", "rightTopPointRelativeOffset"),
        Value(platform::ValueDictionary{
            {Keys::kPropertyEditorClassName, Editors::kButtonValueEditor},
            {Keys::kTitle, localized("_Reset")},
            {Keys::kTarget, self},
            {Keys::kAction, "reset"},
        }),
    };
    // The entries are moved into the group, so they must not be used after this point.
    return platform::ValueArray{Value(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kGroupValueEditor},
        {Keys::kTitle, localized("_Points")},
        {Keys::kIdentifier, "PathPoint"},
        {Keys::kOrder, Value(std::int64_t(100000))},
        {Keys::kGroupValueDescriptionProperties, Value(std::move(entries))},
    })};
}

// --- Copying and archiving ---------------------------------------------------------------------------

std::shared_ptr<platform::Object> MNFreeformPathDistorterFilter::copy() const
{
    // The base class copy does not carry the offsets, so they are transferred here. If the copy is
    // not of this class, the cast gives null and null is returned.
    auto made = std::dynamic_pointer_cast<MNFreeformPathDistorterFilter>(MNBasePathDistorterFilter::copy());
    if (made) {
        const auto offsets = this->offsets();
        made->m_offsets.edit([&](MNFreeformQuadOffsets& q) { q = offsets; });
    }
    return made;
}

void MNFreeformPathDistorterFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBasePathDistorterFilter::encodeWithCoder(coder);
    const auto offsets = this->offsets();
    // The indexes are written out, so each must stay paired with the field of the same name;
    // decoding finds the field through offsetOf instead.
    coder.encodePoint(offsets.leftTop, kOffsetKeys[0]);
    coder.encodePoint(offsets.rightTop, kOffsetKeys[1]);
    coder.encodePoint(offsets.rightBottom, kOffsetKeys[2]);
    coder.encodePoint(offsets.leftBottom, kOffsetKeys[3]);
}

void MNFreeformPathDistorterFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBasePathDistorterFilter::initWithCoder(coder);
    MNFreeformQuadOffsets read;
    for (std::int32_t corner = LeftTop; corner <= LeftBottom; ++corner) {
        const Point p = coder.decodePoint(kOffsetKeys[std::size_t(corner)]);
        // A non-finite point from a document becomes a zero offset, which keeps the rule of the
        // setter that stored offsets are finite.
        offsetOf(read, corner) = isFinitePoint(p) ? p : Point(0, 0);
    }
    // All four corners are read first and stored in one edit, replacing the constructor's starting
    // offsets together.
    m_offsets.edit([&](MNFreeformQuadOffsets& q) { q = read; });
}
