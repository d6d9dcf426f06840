/*
 * Keeps two points as the whole geometry of an object and routes edits to them through two
 * setters. Placing, transforming, moving and handle drags all end in setFromPoint and setToPoint,
 * while initialising and decoding write the fields directly. A handle drag runs in three steps:
 * the begin call opens an undo group, each move sets one point, and the finish call closes the
 * group. The handle identifiers and the archive keys are plain strings that have to agree between
 * the methods that write and read them.
 */
#include "core/objects/MNEndPointObject.h"

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNEndPointGeometry.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

using platform::Point;

void MNEndPointObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
    const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> uniqueIdentifier)
{
    MNBaseObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(container,
                                                                         std::move(uniqueIdentifier));
    // Written to the fields rather than through the setters, so a new object starts without an
    // undo step or a change report.
    m_fromPoint = m_toPoint = Point();
}

void MNEndPointObject::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseObject::encodeWithCoder(coder);
    coder.encodePoint(m_toPoint, "toPoint");
    coder.encodePoint(m_fromPoint, "fromPoint");
}

void MNEndPointObject::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseObject::initWithCoder(coder);
    // The keys must stay the same as in encodeWithCoder, or stored points are no longer found.
    m_toPoint = MNEndPointGeometry::finiteOrOrigin(coder.decodePoint("toPoint"));
    m_fromPoint = MNEndPointGeometry::finiteOrOrigin(coder.decodePoint("fromPoint"));
}

void MNEndPointObject::copyEndPointsTo(MNEndPointObject& made) const
{
    made.setFromPoint(m_fromPoint);
    made.setToPoint(m_toPoint);
}

void MNEndPointObject::setFromPoint(Point point)
{
    changeValue(m_fromPoint, point, "fromPoint", &MNEndPointObject::setFromPoint, Reported{},
                MarksDirty::Content);
}

void MNEndPointObject::setToPoint(Point point)
{
    changeValue(m_toPoint, point, "toPoint", &MNEndPointObject::setToPoint, Reported{}, MarksDirty::Content);
}

void MNEndPointObject::setStandardSizeOfObjectForContainerWithPreferredBounds(
    const std::shared_ptr<MNObjectsContainer>&, const platform::Rect& bounds)
{
    // The manager may be null, and then the points are simply set. Disabling and enabling form a
    // pair, so an early return between them would leave recording switched off.
    auto manager = changeManager();
    if (manager)
        manager->disableRecordingChanges();
    setFromPoint(bounds.origin);
    // Bounds at (10, 20) of size 100 x 50 put the from point at (10, 20) and the to point at (110,
    // 70).
    setToPoint(Point(bounds.origin.x + bounds.size.width, bounds.origin.y + bounds.size.height));
    if (manager)
        manager->enableRecordingChanges();
}

// --- Geometry ------------------------------------------------------------------------------------

std::optional<std::vector<Point>> MNEndPointObject::boundingPointsToUseForGroupScaling() const
{
    return std::vector<Point>{m_fromPoint, m_toPoint};
}

void MNEndPointObject::transformUsingAffineTransform(const platform::AffineTransform& transform)
{
    // Each new point is worked out from its own old value only, so setting the first does not
    // disturb the second.
    setFromPoint(MNEndPointGeometry::applied(transform, m_fromPoint));
    setToPoint(MNEndPointGeometry::applied(transform, m_toPoint));
}

void MNEndPointObject::moveByDelta(double dx, double dy)
{
    setFromPoint(Point(m_fromPoint.x + dx, m_fromPoint.y + dy));
    setToPoint(Point(m_toPoint.x + dx, m_toPoint.y + dy));
    // The setters mark only the content as dirty, so a move marks the geometry itself, once both
    // points are in place.
    markGeometryAsDirty();
}

// --- Handles ------------------------------------------------------------------------------------

MNEndPointObject::HandleList MNEndPointObject::handlesForCanvas(MNDocumentCanvasViewServices& canvas)
{
    HandleList handles;
    // The move method compares against these same identifiers; renaming one here alone would make
    // its handle do nothing.
    for (const auto& [identifier, position] : {std::pair<const char*, Point>{"FromPoint", m_fromPoint},
                                               std::pair<const char*, Point>{"ToPoint", m_toPoint}}) {
        auto handle = canvas.handleForIdentifierForObject(identifier, sharedBaseObject());
        handle->setPosition(position);
        handles.push_back(handle);
    }
    return handles;
}

void MNEndPointObject::willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    // The base step comes before the undo group is opened, and didFinishMovingHandle undoes this
    // in reverse: group closed first, base step last.
    MNBaseObject::willBeginMovingHandle(handle);
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager(),
                                                                     m_behaviour.handleDragUndoLabel);
}

void MNEndPointObject::
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, Point delta, bool proportionalModifier,
        bool secondaryProportionalModifier, bool snappingDisabledModifier)
{
    MNBaseObject::
        handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
            handle, delta, proportionalModifier, secondaryProportionalModifier, snappingDisabledModifier);
    // The base step above has already run by now, also for a null handle or one with a foreign
    // identifier.
    if (!handle)
        return;
    const bool from = handle->identifier() == "FromPoint";
    if (!from && handle->identifier() != "ToPoint")
        return;
    // The new point comes from the handle's absolute position; the delta is only passed on to the
    // base step.
    Point moved = handle->position();
    // The opposite end point, which this drag leaves alone, serves as the reference for snapping.
    if (!(snappingDisabledModifier && m_behaviour.handlesHonourSnappingDisabledModifier))
        moved = MNEndPointGeometry::snappedToAxesOf(moved, from ? m_toPoint : m_fromPoint);
    if (from)
        setFromPoint(moved);
    else
        setToPoint(moved);
}

void MNEndPointObject::didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    // Needs the same label as the one used when the group was opened.
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager(),
                                                                   m_behaviour.handleDragUndoLabel);
    MNBaseObject::didFinishMovingHandle(handle);
}

// --- Inspector -----------------------------------------------------------------------------------

void MNEndPointObject::appendEndPointRowsToGeneralGroup(platform::ValueArray& list, bool asPositions) const
{
    using namespace MNPropertyDescriptionBuilder;
    platform::ValueArray rows;
    for (const auto& [key, text] :
         {std::pair<const char*, const char*>{"fromPoint", "_StartPoint"}, {"toPoint", "_EndPoint"}}) {
        platform::ValueDictionary row =
            asPositions ? positionPointRow(key, text)
                        : editor(MNPropertyEditorClassNames::kPointValueEditor, key, text);
        row[MNPropertyDescriptionKeys::kUsesDeltaValuesForAdditionalValueTargets] = true;
        rows.emplace_back(std::move(row));
    }
    appendRowsToGroup(list, "GeneralGroup", std::move(rows));
}
