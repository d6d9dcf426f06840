/*
 * Holds a straight line as two end points, inherited, plus a width, a cap and an optional dash
 * pattern. The setters go through shared change helpers, while decoding writes the fields
 * directly. Both geometry methods build on the end points: the mask rect is their bounding box
 * grown by a share of the width, and the path is expressed relative to that rect's origin, so the
 * two must change together. In brush mode the path leaves without any stroke settings, and the
 * inspector ties its width and cap rows to the same state. Snapping adds its own lines and points
 * to those of the base class.
 */
#include "core/objects/MNLineObject.h"

#include "core/objects/MNStrokeSettingSetters.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNLineSnappingGeometry.h"
#include "core/model/MNPointSnappingGeometry.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/helpers/MNLineDashDescriptor.h"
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

// Accepts the three cap values 0, 1 and 2. Decoding uses it to replace any other number with 0.
bool isKnownCap(std::int32_t cap)
{
    return cap >= 0 && cap <= 2;
}

} // namespace

const platform::ClassInfo& MNLineObject::classInfo()
{
    using O = MNLineObject;
    // A function-local static, so the class is built and registered on the first call and later
    // calls return the same object. The dash descriptor goes in as an object-kind value through
    // the shared stroke accessors, unlike the plain members above it.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<O>("MNLineObject", MNBaseObject::classInfo())
            .supportsSecureCoding()
            .property("fromPoint", &O::fromPoint, &O::setFromPoint)
            .property("toPoint", &O::toPoint, &O::setToPoint)
            .property("width", &O::width, &O::setWidth)
            .property("lineCap", &O::lineCap, &O::setLineCap)
            .valueProperty("lineDashDescriptor", platform::Value::Kind::Object,
                           MNStrokeSettingSetters::lineDashDescriptorValue<O>,
                           MNStrokeSettingSetters::setLineDashDescriptorValue<O>)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNLineObject)

MNLineObject::MNLineObject() : MNEndPointObject({"Line Handle Drag", true}) {}
MNLineObject::~MNLineObject() = default;

// Runs the base initialisation first, then puts the three stroke fields back to their creation
// defaults: width 10, cap 0, no dash.
void MNLineObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
    const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> uniqueIdentifier)
{
    MNEndPointObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(container,
                                                                             std::move(uniqueIdentifier));
    m_width = kDefaultWidth;
    m_lineCap = 0;
    m_lineDashDescriptor.reset();
}

std::shared_ptr<platform::Object> MNLineObject::copy() const
{
    // The call names MNBaseObject's copy directly, so the end points are carried over by
    // copyEndPointsTo below. A null result, or one of another class, makes the whole copy null.
    auto made = std::dynamic_pointer_cast<MNLineObject>(MNBaseObject::copy());
    if (!made)
        return nullptr;
    // The setters below run between the begin and end calls; a new property that must survive
    // copying belongs inside this pair too.
    made->beginCopyWithZone();
    copyEndPointsTo(*made);
    made->setWidth(m_width);
    made->setLineCap(m_lineCap);
    // The setter stores a copy of the descriptor, so the two lines do not share one dash pattern.
    made->setLineDashDescriptor(m_lineDashDescriptor);
    made->endCopyWithZone();
    return made;
}

// The keys and their types must match those read in initWithCoder: width is a float, the cap a
// 32-bit integer, and the dash an object that may be null.
void MNLineObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNEndPointObject::encodeWithCoder(coder);
    coder.encodeFloat(m_width, "width");
    coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_lineDashDescriptor)),
                       "lineDashDescriptor");
    coder.encodeInt32(m_lineCap, "lineCap");
}

void MNLineObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNEndPointObject::initWithCoder(coder);
    // Stored without the setters' dirty marks, which would stamp a new change date on every
    // object read and make a document differ from itself when saved again.
    const float width = coder.decodeFloat("width");
    // The finite test comes first because std::clamp hands a NaN straight back. A stored 250000
    // becomes 100000, -3 becomes 0, and NaN or either infinity becomes 0, not the maximum.
    m_width = std::isfinite(width) ? std::clamp(width, 0.0f, kMaximumDecodedWidth) : 0.0f;
    m_lineDashDescriptor = coder.decodeObjectOfClass<MNLineDashDescriptor>("lineDashDescriptor");
    const std::int32_t cap = coder.decodeInt32("lineCap");
    // An unknown cap falls back to 0, so a stored 7 is read as 0.
    m_lineCap = isKnownCap(cap) ? cap : 0;
}

void MNLineObject::teardown()
{
    // Releases the line's own reference before the base class tears down the rest.
    m_lineDashDescriptor.reset();
    MNBaseObject::teardown();
}

// --- Properties ----------------------------------------------------------------------------------

void MNLineObject::setWidth(float width)
{
    // Unlike the cap below, the width is passed as Reported, so the change manager hears of it. It
    // marks the content dirty because both the mask rect and the stroked path depend on it.
    changeValue(m_width, width, "width", &MNLineObject::setWidth, Reported{}, MarksDirty::Content);
}

void MNLineObject::setLineCap(std::int32_t cap)
{
    // Not animatable: the change manager does not hear of it.
    changeValue(m_lineCap, cap, "lineCap", &MNLineObject::setLineCap, Unreported{}, MarksDirty::Content);
}

void MNLineObject::setLineDashDescriptor(const std::shared_ptr<MNLineDashDescriptor>& descriptor)
{
    // The field is passed by reference to a helper templated on the object's class, which makes
    // the stored copy and works with the undo manager given here.
    MNStrokeSettingSetters::setLineDashDescriptor(*this, undoManager(), m_lineDashDescriptor, descriptor);
}

// Takes over the stroke style of another object after the base class has taken its share. If the
// other object is not a line, or is null, the base part is all that happens. The end points are
// left alone here, and the values go through the setters, so they count as ordinary changes.
void MNLineObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(
    const std::shared_ptr<MNBaseObject>& other)
{
    MNBaseObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(other);
    auto line = std::dynamic_pointer_cast<MNLineObject>(other);
    if (!line)
        return;
    setWidth(line->width());
    setLineCap(line->lineCap());
    setLineDashDescriptor(line->lineDashDescriptor());
}

std::string MNLineObject::displayName() const
{
    return localized("_LineDisplayName");
}

// --- Geometry ------------------------------------------------------------------------------------

platform::Rect MNLineObject::untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform&) const
{
    // Two zero-sized rects are joined, which gives the bounding box whichever end lies further
    // left or up. A horizontal or vertical line gives a box with no height or width until the
    // margin is added.
    const platform::Rect ends = platform::rectUnion(platform::Rect(fromPoint(), platform::Size()),
                                                    platform::Rect(toPoint(), platform::Size()));
    // A negative inset grows the rect by two thirds of the width on each side, a third more than
    // the half width a stroke reaches sideways. From (0, 0) to (100, 0) with width 10, the margin
    // is about 6.67 and the rect about 113.33 by 13.33.
    const double inset = static_cast<double>(m_width * -0.6666667f);
    return platform::rectInset(ends, inset, inset);
}

std::shared_ptr<MNPathDescriptor>
MNLineObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
    platform::Size, const OptionalTransform&) const
{
    // The path is relative to the mask rect, so its origin is subtracted from both ends. In the
    // example above the origin is about (-6.67, -6.67) and the path runs from (6.67, 6.67) to
    // (106.67, 6.67). Changing the margin there moves the path here by the same amount.
    const Point o = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt).origin;
    const Point from = fromPoint(), to = toPoint();
    platform::MutablePath path;
    path.moveTo(Point(from.x - o.x, from.y - o.y));
    path.lineTo(Point(to.x - o.x, to.y - o.y));
    auto descriptor = MNPathDescriptor::create(path.path());
    // In brush mode the descriptor keeps just the open path, and width, cap and dash are not
    // applied to it.
    if (!isInBrushMode()) {
        descriptor->setPathMode(1);
        descriptor->setLineCap(m_lineCap);
        descriptor->setStrokeLineWidth(m_width);
        descriptor->setStrokeLineDashDescriptor(m_lineDashDescriptor);
    }
    return descriptor;
}

MNLineObject::HandleList MNLineObject::handlesForCanvas(MNDocumentCanvasViewServices& canvas)
{
    if (canvas.isInSingleObjectToolMode())
        return {};
    return MNEndPointObject::handlesForCanvas(canvas);
}

// --- Snapping and inspector ---------------------------------------------------------------------

std::vector<std::shared_ptr<MNBaseSnappingGeometry>> MNLineObject::snappingGeometry() const
{
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>> geometry = MNBaseObject::snappingGeometry();
    // Without a valid mask rect the line adds nothing of its own, and the caller gets the base
    // geometry alone.
    if (!hasValidMaskRect())
        return geometry;
    // In a const method shared_from_this yields a pointer to const, hence the cast before it is
    // handed over as the represented object.
    auto self = std::const_pointer_cast<platform::Object>(shared_from_this());
    const platform::Color grey = platform::Color::gray(0.5, 0.5);
    auto line = [&](const char* identifier, Point a, Point b, float priority) {
        auto made =
            MNBaseSnappingGeometry::createWithRepresentedObject<MNLineSnappingGeometry>(self, identifier);
        made->setStartAndEndPoint(a, b);
        made->setPriority(priority);
        made->setSupportsDistanceBasedSnapping(true);
        made->setColor(grey);
        geometry.push_back(std::move(made));
    };
    auto point = [&](const char* identifier, Point p, float priority) {
        auto made =
            MNBaseSnappingGeometry::createWithRepresentedObject<MNPointSnappingGeometry>(self, identifier);
        made->setPoint(p);
        made->setPriority(priority);
        made->setSupportsDistanceBasedSnapping(true);
        made->setColor(grey);
        geometry.push_back(std::move(made));
    };
    const Point from = fromPoint(), to = toPoint();
    line("MainLine", from, to, 1.5f);
    const Point v(to.x - from.x, to.y - from.y);
    // Coincident ends give a length of 0. The test below then skips the stop lines, which would
    // otherwise divide by zero.
    const float length = std::sqrt(static_cast<float>(v.x * v.x + v.y * v.y));
    if (length > 0) {
        // e points along the line with length 5, and swapping its parts with one sign changed
        // turns it by a right angle. From (0, 0) to (30, 40) the length is 50 and e is (3, 4), so
        // the first stop line runs from (4, -3) to (-4, 3): 10 long and centred on the end.
        const Point e(kStopLineHalfLength * v.x / length, kStopLineHalfLength * v.y / length);
        for (const auto& [identifier, p] : {std::pair<const char*, Point>{"FromStopLine", from},
                                            std::pair<const char*, Point>{"ToStopLine", to}})
            line(identifier, Point(p.x + e.y, p.y - e.x), Point(p.x - e.y, p.y + e.x), 0.5f);
    }
    // The three points are added for coincident ends as well, where they all fall on the same
    // spot.
    point("From", from, 1.5f);
    point("To", to, 1.5f);
    point("Mid", Point((from.x + to.x) / 2, (from.y + to.y) / 2), 1.0f);
    return geometry;
}

platform::ValueArray MNLineObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseObject::customPropertyEditDictionaries();
    // Changes the list received from the base class in place, so it has to follow that call.
    appendEndPointRowsToGeneralGroup(list, true);

    platform::ValueArray rows;
    // The slider's range of 0.1 to 40 belongs to the inspector. Decoding admits widths from 0 to
    // 100000, so a line can hold a value beyond either end of the slider.
    platform::ValueDictionary width = slider("width", "_LineWidth", 0.1, 40);
    width[Keys::kValueEnabledKey] = "isNotInBrushMode";
    rows.emplace_back(std::move(width));
    platform::ValueDictionary cap = editor(Editors::kPopUpValueEditor, "lineCap", "_CapStyle");
    // Titles and icons must both keep this order, which follows the cap values 0, 1 and 2.
    cap[Keys::kPopUpMenuTitles] =
        platform::Value(localizedTitles({"_LineCap_None", "_LineCap_Round", "_LineCap_Square"}));
    cap[Keys::kPopUpMenuIconImages] = platform::Value(platform::ValueArray{
        platform::Value("LineCapNone"), platform::Value("LineCapRound"), platform::Value("LineCapSquare")});
    cap[Keys::kValueEnabledKey] = "isNotInBrushMode";
    rows.emplace_back(std::move(cap));
    rows.emplace_back(
        platform::ValueDictionary{{Keys::kPlaceholderType, Editors::kEditLineDashButtonPlaceholder}});
    list.emplace_back(group("_StrokeHeadline", "Stroke", -100, std::move(rows)));
    return list;
}
