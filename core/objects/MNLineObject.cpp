#include "core/objects/MNLineObject.h"

#include "core/paths_text/MNStrokeSettingSetters.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewHandle.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNLineSnappingGeometry.h"
#include "core/model/MNObjectsChangeManager.h"
#include "core/model/MNPointSnappingGeometry.h"
#include "core/model/MNPropertyDescriptionKeys.h"
#include "core/objects/MNEndPointGeometry.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/paths_text/MNLineDashDescriptor.h"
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

constexpr const char* kDragUndoLabel = "Line Drag";
constexpr const char* kHandleDragUndoLabel = "Line Handle Drag";

bool isKnownCap(std::int32_t cap)
{
    return cap >= 0 && cap <= 2;
}

} // namespace

const platform::ClassInfo& MNLineObject::classInfo()
{
    using O = MNLineObject;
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

MNLineObject::MNLineObject() = default;
MNLineObject::~MNLineObject() = default;

void MNLineObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
    const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> uniqueIdentifier)
{
    MNBaseObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(container,
                                                                         std::move(uniqueIdentifier));
    m_fromPoint = Point();
    m_toPoint = Point();
    m_width = kDefaultWidth;
    m_lineCap = 0;
    m_lineDashDescriptor.reset();
}

std::shared_ptr<platform::Object> MNLineObject::copy() const
{
    auto made = std::dynamic_pointer_cast<MNLineObject>(MNBaseObject::copy());
    if (!made)
        return nullptr;
    made->beginCopyWithZone();
    made->setFromPoint(m_fromPoint);
    made->setToPoint(m_toPoint);
    made->setWidth(m_width);
    made->setLineCap(m_lineCap);
    made->setLineDashDescriptor(m_lineDashDescriptor);
    made->endCopyWithZone();
    return made;
}

void MNLineObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseObject::encodeWithCoder(coder);
    coder.encodePoint(m_toPoint, "toPoint");
    coder.encodePoint(m_fromPoint, "fromPoint");
    coder.encodeFloat(m_width, "width");
    coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_lineDashDescriptor)),
                       "lineDashDescriptor");
    coder.encodeInt32(m_lineCap, "lineCap");
}

void MNLineObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseObject::initWithCoder(coder);
    // Stored without the setters' dirty marks, which would stamp a new change date on every
    // object read and make a document differ from itself when saved again.
    m_toPoint = MNEndPointGeometry::finiteOrOrigin(coder.decodePoint("toPoint"));
    m_fromPoint = MNEndPointGeometry::finiteOrOrigin(coder.decodePoint("fromPoint"));
    const float width = coder.decodeFloat("width");
    m_width = std::isfinite(width) ? std::clamp(width, 0.0f, kMaximumDecodedWidth) : 0.0f;
    m_lineDashDescriptor = coder.decodeObjectOfClass<MNLineDashDescriptor>("lineDashDescriptor");
    const std::int32_t cap = coder.decodeInt32("lineCap");
    m_lineCap = isKnownCap(cap) ? cap : 0;
}

void MNLineObject::teardown()
{
    m_lineDashDescriptor.reset();
    MNBaseObject::teardown();
}

// --- Properties ----------------------------------------------------------------------------------

void MNLineObject::setFromPoint(Point point)
{
    if (point == m_fromPoint)
        return;
    const Point old = m_fromPoint;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNLineObject& o) { o.setFromPoint(old); });
    reportValueChange("fromPoint", platform::Value(old), platform::Value(point),
                      [&] { m_fromPoint = point; });
    markContentAsDirty();
}

void MNLineObject::setToPoint(Point point)
{
    if (point == m_toPoint)
        return;
    const Point old = m_toPoint;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNLineObject& o) { o.setToPoint(old); });
    reportValueChange("toPoint", platform::Value(old), platform::Value(point), [&] { m_toPoint = point; });
    markContentAsDirty();
}

void MNLineObject::setWidth(float width)
{
    if (width == m_width)
        return;
    const float old = m_width;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNLineObject& o) { o.setWidth(old); });
    reportValueChange("width", platform::Value(old), platform::Value(width), [&] { m_width = width; });
    markContentAsDirty();
}

void MNLineObject::setLineCap(std::int32_t cap)
{
    if (cap == m_lineCap)
        return;
    const std::int32_t old = m_lineCap;
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old](MNLineObject& o) { o.setLineCap(old); });
    m_lineCap = cap;
    markContentAsDirty();
}

void MNLineObject::setLineDashDescriptor(const std::shared_ptr<MNLineDashDescriptor>& descriptor)
{
    MNStrokeSettingSetters::setLineDashDescriptor(*this, undoManager(), m_lineDashDescriptor, descriptor);
}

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

void MNLineObject::setStandardSizeOfObjectForContainerWithPreferredBounds(
    const std::shared_ptr<MNObjectsContainer>&, const platform::Rect& bounds)
{
    auto manager = changeManager();
    if (manager)
        manager->disableRecordingChanges();
    setFromPoint(bounds.origin);
    setToPoint(Point(bounds.origin.x + bounds.size.width, bounds.origin.y + bounds.size.height));
    if (manager)
        manager->enableRecordingChanges();
}

std::string MNLineObject::displayName() const
{
    return localized("_LineDisplayName");
}

// --- Geometry ------------------------------------------------------------------------------------

platform::Rect MNLineObject::untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform&) const
{
    const platform::Rect ends = platform::rectUnion(platform::Rect(m_fromPoint, platform::Size()),
                                                    platform::Rect(m_toPoint, platform::Size()));
    const double inset = static_cast<double>(m_width * -0.6666667f);
    return platform::rectInset(ends, inset, inset);
}

std::shared_ptr<MNPathDescriptor>
MNLineObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(
    platform::Size, const OptionalTransform&) const
{
    const Point o = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt).origin;
    platform::MutablePath path;
    path.moveTo(Point(m_fromPoint.x - o.x, m_fromPoint.y - o.y));
    path.lineTo(Point(m_toPoint.x - o.x, m_toPoint.y - o.y));
    auto descriptor = MNPathDescriptor::create(path.path());
    if (!isInBrushMode()) {
        descriptor->setPathMode(1);
        descriptor->setLineCap(m_lineCap);
        descriptor->setStrokeLineWidth(m_width);
        descriptor->setStrokeLineDashDescriptor(m_lineDashDescriptor);
    }
    return descriptor;
}

std::optional<std::vector<Point>> MNLineObject::boundingPointsToUseForGroupScaling() const
{
    return std::vector<Point>{m_fromPoint, m_toPoint};
}

void MNLineObject::transformUsingAffineTransform(const platform::AffineTransform& transform)
{
    setFromPoint(MNEndPointGeometry::applied(transform, m_fromPoint));
    setToPoint(MNEndPointGeometry::applied(transform, m_toPoint));
}

void MNLineObject::moveByDelta(double dx, double dy)
{
    setFromPoint(Point(m_fromPoint.x + dx, m_fromPoint.y + dy));
    setToPoint(Point(m_toPoint.x + dx, m_toPoint.y + dy));
    markGeometryAsDirty();
}

// --- Dragging and handles -----------------------------------------------------------------------

void MNLineObject::willBeginDraggingWithPoint(Point point)
{
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager(), kDragUndoLabel);
    m_dragStartPoint = point;
    m_fromDragStartPoint = m_fromPoint;
    m_toDragStartPoint = m_toPoint;
}

void MNLineObject::draggedToPoint(Point point)
{
    const double dx = point.x - m_dragStartPoint.x;
    const double dy = point.y - m_dragStartPoint.y;
    setFromPoint(Point(m_fromDragStartPoint.x + dx, m_fromDragStartPoint.y + dy));
    setToPoint(Point(m_toDragStartPoint.x + dx, m_toDragStartPoint.y + dy));
}

void MNLineObject::didEndDraggingWithPoint(Point)
{
    m_dragStartPoint = m_fromDragStartPoint = m_toDragStartPoint = Point();
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager(), kDragUndoLabel);
}

MNLineObject::HandleList MNLineObject::handlesForCanvas(MNDocumentCanvasView& canvas)
{
    if (canvas.isInSingleObjectToolMode())
        return {};
    HandleList handles;
    for (const auto& [identifier, position] : {std::pair<const char*, Point>{"FromPoint", m_fromPoint},
                                               std::pair<const char*, Point>{"ToPoint", m_toPoint}}) {
        auto handle = canvas.handleForIdentifierForObject(identifier, sharedBaseObject());
        handle->setPosition(position);
        handles.push_back(handle);
    }
    return handles;
}

void MNLineObject::willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    MNBaseObject::willBeginMovingHandle(handle);
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager(), kHandleDragUndoLabel);
}

void MNLineObject::
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, Point delta, bool proportionalModifier,
        bool secondaryProportionalModifier, bool snappingDisabledModifier)
{
    MNBaseObject::
        handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            handle, delta, proportionalModifier, secondaryProportionalModifier, snappingDisabledModifier);
    if (!handle)
        return;
    const bool from = handle->identifier() == "FromPoint";
    if (!from && handle->identifier() != "ToPoint")
        return;
    Point moved = handle->position();
    if (!snappingDisabledModifier)
        moved = MNEndPointGeometry::snappedToAxesOf(moved, from ? m_toPoint : m_fromPoint);
    if (from)
        setFromPoint(moved);
    else
        setToPoint(moved);
}

void MNLineObject::didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager(), kHandleDragUndoLabel);
    MNBaseObject::didFinishMovingHandle(handle);
}

// --- Snapping and inspector ---------------------------------------------------------------------

std::vector<std::shared_ptr<MNBaseSnappingGeometry>> MNLineObject::snappingGeometry() const
{
    std::vector<std::shared_ptr<MNBaseSnappingGeometry>> geometry = MNBaseObject::snappingGeometry();
    if (!hasValidMaskRect())
        return geometry;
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
    line("MainLine", m_fromPoint, m_toPoint, 1.5f);
    const Point v(m_toPoint.x - m_fromPoint.x, m_toPoint.y - m_fromPoint.y);
    const float length = std::sqrt(static_cast<float>(v.x * v.x + v.y * v.y));
    if (length > 0) {
        const Point e(kStopLineHalfLength * v.x / length, kStopLineHalfLength * v.y / length);
        for (const auto& [identifier, p] : {std::pair<const char*, Point>{"FromStopLine", m_fromPoint},
                                            std::pair<const char*, Point>{"ToStopLine", m_toPoint}})
            line(identifier, Point(p.x + e.y, p.y - e.x), Point(p.x - e.y, p.y + e.x), 0.5f);
    }
    point("From", m_fromPoint, 1.5f);
    point("To", m_toPoint, 1.5f);
    point("Mid", Point((m_fromPoint.x + m_toPoint.x) / 2, (m_fromPoint.y + m_toPoint.y) / 2), 1.0f);
    return geometry;
}

platform::ValueArray MNLineObject::customPropertyEditDictionaries() const
{
    platform::ValueArray list = MNBaseObject::customPropertyEditDictionaries();
    platform::ValueArray general;
    general.emplace_back(positionPointRow("fromPoint", "_StartPoint"));
    general.emplace_back(positionPointRow("toPoint", "_EndPoint"));
    appendRowsToGroup(list, "GeneralGroup", std::move(general));

    platform::ValueArray rows;
    platform::ValueDictionary width = slider("width", "_LineWidth", 0.1, 40);
    width[Keys::kValueEnabledKey] = "isNotInBrushMode";
    rows.emplace_back(std::move(width));
    platform::ValueDictionary cap = editor(Editors::kPopUpValueEditor, "lineCap", "_CapStyle");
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
