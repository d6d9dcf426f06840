// The freeform gradient editor's handles, guide lines, tools and removal actions.

#include "core/paint/editor/MNFreeformGradientSingleObjectToolsModeAdaptor.h"

#include "core/helpers/HVImageHelper.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNDocument.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNFreeformGradient.h"
#include "core/paint/MNFreeformGradientBeziersGeometry.h"
#include "core/paint/MNFreeformGradientBeziersGeometryPoint.h"
#include "core/paint/MNFreeformGradientLinesGeometry.h"
#include "core/paint/MNFreeformGradientLinesGeometryPoint.h"
#include "core/paint/MNFreeformGradientPointGeometry.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNBaseMetalDrawingContext.h"

#include "platform/foundation/Bundle.h"
#include "platform/graphics/Path.h"

#include <algorithm>
#include <cstdint>

namespace {

// Without a "core" bundle the key itself becomes the text, so a tool still gets a label.
std::string localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

// substr clamps the length, so a text shorter than the prefix compares unequal instead of reading
// past its end.
bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Null when there is no canvas or the canvas has no document. Both ends of an undo group come
// through here, so they reach the same manager as long as the canvas keeps its document.
std::shared_ptr<platform::UndoManager> documentUndoManager(MNDocumentCanvasViewServices* canvas)
{
    return canvas && canvas->document() ? canvas->document()->undoManager() : nullptr;
}

// Finds a colour on a point geometry or on a point of a line. Bezier points derive from line
// points, so the second cast covers them. A line geometry has no colour of its own here and
// answers null, which lets callers go on to the handle's second user data.
std::shared_ptr<MNColorHandle> colorHandleOf(const platform::Value& value)
{
    auto object = value.asObject();
    if (auto point = std::dynamic_pointer_cast<MNFreeformGradientPointGeometry>(object))
        return point->colorHandle();
    if (auto linePoint = std::dynamic_pointer_cast<MNFreeformGradientLinesGeometryPoint>(object))
        return linePoint->colorHandle();
    return nullptr;
}

} // namespace

// The element's address in decimal serves as its name: an element at 0x1000 gives "Position 4096".
// The same living element thus yields the same identifier on every call, which lets mouse up find
// the handle of a point just added. An address can be used again once its element is gone, so an
// identifier must not outlive the element.
std::string MNFreeformGradientSingleObjectToolsModeAdaptor::handleIdentifier(const char* prefix,
                                                                              const MNFreeformGradientBaseElement& element)
{
    return std::string(prefix) + std::to_string(std::uint64_t(reinterpret_cast<std::uintptr_t>(&element)));
}

// --- Handles -----------------------------------------------------------------------------------------

MNDocumentCanvasViewHandleProvider::HandleList MNFreeformGradientSingleObjectToolsModeAdaptor::handlesForCanvas(
    MNDocumentCanvasViewServices& canvas)
{
    // Handles follow the gradient's order, and within a curve all positions come before the
    // control points. A Bezier geometry with three points gives three position handles and then
    // two pairs of control handles, seven in all.
    HandleList handles;
    const auto gradient = this->gradient();
    if (!gradient)
        return handles;
    const auto provider = selfAsProvider();
    // The canvas is asked for the handle by identifier and provider, and its settings are written
    // again on each pass, so a handle follows its element after the gradient changes.
    const auto make = [&](const std::string& identifier, platform::Point relative, std::int32_t type) {
        auto handle = canvas.handleForIdentifierForObject(identifier, provider);
        handle->setPosition(canvasPointForRelativePoint(relative));
        handle->setType(type);
        handle->setRotation(90.0f);
        handle->setCanHideDuringDrag(false);
        handles.push_back(handle);
        return handle;
    };
    for (const auto& geometry : gradient->gradientGeometries()) {
        // The first user data holds the geometry that owns the handle; for lines and curves the
        // second holds the point. Moving, double-clicking and selecting the last handle all rely
        // on this layout.
        const platform::Value owner(std::static_pointer_cast<platform::Object>(geometry));
        if (auto point = std::dynamic_pointer_cast<MNFreeformGradientPointGeometry>(geometry)) {
            auto handle = make(handleIdentifier("Position ", *point), point->position(), 11);
            handle->setCanBeSelected(true);
            handle->setUserData(owner);
            continue;
        }
        // A geometry that is neither a point nor a line gets no handles.
        auto line = std::dynamic_pointer_cast<MNFreeformGradientLinesGeometry>(geometry);
        if (!line)
            continue;
        for (const auto& point : line->linePoints()) {
            auto handle = make(handleIdentifier("Position ", *point), point->position(), 11);
            handle->setCanBeSelected(true);
            handle->setUserData(owner);
            handle->setUserData2(platform::Value(std::static_pointer_cast<platform::Object>(point)));
        }
        if (!std::dynamic_pointer_cast<MNFreeformGradientBeziersGeometry>(line))
            continue;
        const auto& points = line->linePoints();
        // A segment's control points are stored on its end point, so the loop starts at 1: the
        // first point ends no segment, and its control points get no handles.
        for (std::size_t i = 1; i < points.size(); ++i) {
            auto point = std::dynamic_pointer_cast<MNFreeformGradientBeziersGeometryPoint>(points[i]);
            if (!point)
                continue;
            const platform::Value pointValue(std::static_pointer_cast<platform::Object>(point));
            auto first = make(handleIdentifier("Control Point 1 ", *point), point->controlPoint1(), 5);
            first->setPriority(100);
            first->setUserData(owner);
            first->setUserData2(pointValue);
            // The first control point belongs to the start of the segment, so its connection runs
            // to the previous point; the second one's runs to the point that stores it.
            first->setRelatedPosition(canvasPointForRelativePoint(points[i - 1]->position()));
            first->setShowRelatedPositionConnection(true);
            auto second = make(handleIdentifier("Control Point 2 ", *point), point->controlPoint2(), 5);
            second->setPriority(100);
            second->setUserData(owner);
            second->setUserData2(pointValue);
            second->setRelatedPosition(canvasPointForRelativePoint(point->position()));
            second->setShowRelatedPositionConnection(true);
        }
    }
    return handles;
}

// Opens the undo group that didFinishMovingHandle closes. The two calls must stay paired and use
// the same label, so that the changes of one handle drag are grouped.
void MNFreeformGradientSingleObjectToolsModeAdaptor::willBeginMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(documentUndoManager(handle ? handle->canvas() : nullptr),
                                                                     kHandlesUndoLabel);
}

void MNFreeformGradientSingleObjectToolsModeAdaptor::didFinishMovingHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(documentUndoManager(handle ? handle->canvas() : nullptr),
                                                                   kHandlesUndoLabel);
}

void MNFreeformGradientSingleObjectToolsModeAdaptor::
    handleHasBeenMovedWithDeltaWithProportionalModifierAndSecondaryProportionalModifierAndSnappingDisabledModifier(
        const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point, bool, bool, bool)
{
    if (!handle)
        return;
    // The delta argument is ignored: the new value comes from the handle's own position, taken
    // back to relative coordinates. If that conversion fails, the model keeps its value.
    const auto relative = relativePointForCanvasPoint(handle->position());
    if (!relative)
        return;
    const std::string& identifier = handle->identifier();
    auto geometry = handle->userData().objectAs<MNFreeformGradientBaseGeometry>();
    if (auto point = std::dynamic_pointer_cast<MNFreeformGradientPointGeometry>(geometry)) {
        point->setPosition(*relative);
    } else if (auto line = std::dynamic_pointer_cast<MNFreeformGradientLinesGeometry>(geometry)) {
        auto linePoint = handle->userData2().objectAs<MNFreeformGradientLinesGeometryPoint>();
        if (linePoint && startsWith(identifier, "Position ")) {
            // The old position has to be read before setPosition overwrites it, as the line is
            // told the delta as well as the new place. From (0.2, 0.3) to (0.5, 0.4) the delta is
            // (0.3, 0.1).
            const platform::Point old = linePoint->position();
            const platform::Point delta(relative->x - old.x, relative->y - old.y);
            const platform::Point moved(old.x + delta.x, old.y + delta.y);
            linePoint->setPosition(moved);
            line->pointHasBeenMovedToWithDelta(linePoint, moved, delta);
        }
        // Position handles of a curve get here too, but match neither prefix, so their control
        // points are not set directly by this block.
        if (auto bezierPoint = std::dynamic_pointer_cast<MNFreeformGradientBeziersGeometryPoint>(linePoint)) {
            if (startsWith(identifier, "Control Point 1 "))
                bezierPoint->setControlPoint1(*relative);
            else if (startsWith(identifier, "Control Point 2 "))
                bezierPoint->setControlPoint2(*relative);
        }
    }
    // With an associated object, nothing here refreshes the handles; without one, this call moves
    // the other handles and the connection lines along with the change.
    if (!m_associatedBaseObject)
        if (auto canvas = m_documentCanvasView.lock())
            canvas->updateHandles();
}

bool MNFreeformGradientSingleObjectToolsModeAdaptor::showHandlesAndSelectionInCanvasEvenIfCursorIsNotInCanvasView(
    MNDocumentCanvasViewServices&, bool* evenIfCursorIsNotInCanvasView)
{
    if (evenIfCursorIsNotInCanvasView)
        *evenIfCursorIsNotInCanvasView = true;
    return true;
}

void MNFreeformGradientSingleObjectToolsModeAdaptor::handleHasBeenDoubleClicked(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    if (!handle || !handle->canvas())
        return;
    // A point geometry answers from the first user data. For a line that value is the geometry,
    // which has no colour, so the point in the second is tried. Control handles carry their point
    // there too, so double-clicking one edits the colour of the point at the segment's end.
    auto colorHandle = colorHandleOf(handle->userData());
    if (!colorHandle)
        colorHandle = colorHandleOf(handle->userData2());
    if (colorHandle)
        requestEditOfColorHandle(*handle->canvas(), colorHandle, handle);
}

void MNFreeformGradientSingleObjectToolsModeAdaptor::requestEditOfColorHandle(MNDocumentCanvasViewServices& canvas,
                                                                              const std::shared_ptr<MNColorHandle>& colorHandle,
                                                                              const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    // The carrier is a separate handle made for this request; it is not among those
    // handlesForCanvas returns. The handle passed in travels alongside it as the second argument.
    m_lastColorHandleRequestedForEdit = colorHandle;
    // The window reads the colour handle from the carrier's user data.
    auto carrier = MNDocumentCanvasViewHandle::create("Color", selfAsProvider(), &canvas);
    carrier->setUserData(platform::Value(std::static_pointer_cast<platform::Object>(colorHandle)));
    canvas.requestEditOfColorHandle(carrier, handle);
}

// --- Overlay -----------------------------------------------------------------------------------------

bool MNFreeformGradientSingleObjectToolsModeAdaptor::needsCanvasOverlayInCanvasView(MNDocumentCanvasViewServices&)
{
    return m_isInSingleObjectToolMode;
}

// Each segment ends at the point of its index and takes its control points from that same point,
// matching the layout of the control handles. A line without points has no guide; one with a
// single point gives a path holding just the starting move.
std::optional<platform::Path> MNFreeformGradientSingleObjectToolsModeAdaptor::guidePathForGeometry(
    const MNFreeformGradientBaseGeometry& geometry) const
{
    const auto* line = dynamic_cast<const MNFreeformGradientLinesGeometry*>(&geometry);
    if (!line || line->linePoints().empty())
        return std::nullopt;
    const bool curved = dynamic_cast<const MNFreeformGradientBeziersGeometry*>(line) != nullptr;
    platform::MutablePath path;
    const auto& points = line->linePoints();
    path.moveTo(canvasPointForRelativePoint(points.front()->position()));
    for (std::size_t i = 1; i < points.size(); ++i) {
        const platform::Point to = canvasPointForRelativePoint(points[i]->position());
        auto bezier = std::dynamic_pointer_cast<MNFreeformGradientBeziersGeometryPoint>(points[i]);
        // Both the geometry and the end point must be of the Bezier kind; otherwise the segment is
        // drawn straight.
        if (curved && bezier)
            path.cubicTo(canvasPointForRelativePoint(bezier->controlPoint1()), canvasPointForRelativePoint(bezier->controlPoint2()), to);
        else
            path.lineTo(to);
    }
    return path.path();
}

void MNFreeformGradientSingleObjectToolsModeAdaptor::drawOverlayInContext(MNBaseDrawingContext& context,
                                                                          MNDocumentCanvasViewServices& view)
{
    const auto gradient = this->gradient();
    if (!gradient)
        return;
    // Without an associated object the editor paints the gradient itself, and just on a Metal
    // context. One rectangle serves as both the filled area and the reference for the points. The
    // transform is not asked for, as it is the identity in this case.
    if (!m_associatedBaseObject)
        if (auto metal = dynamic_cast<MNBaseMetalDrawingContext*>(&context)) {
            platform::Rect r;
            calculateGradientRectAndTransform(&r, nullptr);
            metal->fillRectWithFreeformGradientWithRectForPointsWithAdditionalMultipliedAlphaWithAdditionalPointsTransformWithBlendModeAndColorModifiers(
                r, gradient, r, 1.0, platform::AffineTransform(), 0, {});
        }
    // Dividing by the zoom keeps the guides equally thin on screen: at zoom 4 the width is 0.25
    // canvas units, which shows as 1. A zoom of zero or less falls back to a width of 1 and avoids
    // the division.
    const double zoom = view.zoomFactor();
    const platform::Color colour = MNAppearanceHelper::sharedAppearanceHelper()->lineArtworkColor();
    // Disabled geometries are drawn too: they are still being edited.
    for (const auto& geometry : gradient->gradientGeometries()) {
        auto path = guidePathForGeometry(*geometry);
        if (!path)
            continue;
        // The path is moved into the descriptor, so it must not be used afterwards. The descriptor
        // lives for one drawing call and is torn down after it.
        auto descriptor = MNPathDescriptor::create(std::move(*path));
        descriptor->setPathMode(1);
        descriptor->setStrokeLineWidth(static_cast<float>(zoom > 0 ? 1.0 / zoom : 1.0));
        context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(descriptor, colour, 1.0, 0);
        descriptor->teardown();
    }
}

// --- Tools -------------------------------------------------------------------------------------------

std::optional<std::vector<MNDocumentCanvasViewSingleObjectToolsModeProtocol::Tool>> MNFreeformGradientSingleObjectToolsModeAdaptor::availableTools()
{
    struct Entry
    {
        const char* identifier;
        const char* label;
        const char* icon;
    };
    // The identifiers are compared as text in the mouse methods, and "Move" is also the tool
    // selected first, so a renamed entry has to be changed there as well. The order here is the
    // order of the returned tools.
    const Entry entries[] = {{"Move", "_FreeformGradientTools_Move", "MoveTool"},
                             {"InsertPoint", "_FreeformGradientTools_InsertPoint", "AddTool"},
                             {"InsertLine", "_FreeformGradientTools_InsertLine", "AppendTool"},
                             {"InsertBezier", "_FreeformGradientTools_InsertBezier", "AppendBezierTool"}};
    // shared_from_this requires that the editor is already owned by a shared pointer, so the tools
    // cannot be asked for during construction.
    auto self = std::static_pointer_cast<MNFreeformGradientSingleObjectToolsModeAdaptor>(shared_from_this());
    std::vector<Tool> tools;
    for (const auto& entry : entries) {
        auto tool = MNDocumentCanvasViewSingleObjectTool::create(entry.identifier, self);
        tool->setLabel(localized(entry.label));
        tool->setIcon(HVImageHelper::createImageRefFromPNGNamed(entry.icon));
        tools.push_back(tool);
    }
    return tools;
}

// A drag decides what to move by which of these fields is set, trying the point geometry first. A
// field left over from an earlier press would receive the drags of the next insertion, so mouse up
// empties them together.
void MNFreeformGradientSingleObjectToolsModeAdaptor::clearJustAdded()
{
    m_justAddedPointGeometry.reset();
    m_justAddedLineGeometry.reset();
    m_justAddedLineGeometryPoint.reset();
    m_justAddedBezierGeometry.reset();
    m_justAddedBezierGeometryPoint.reset();
}

void MNFreeformGradientSingleObjectToolsModeAdaptor::selectLastHandleOf(MNDocumentCanvasViewServices& canvas,
                                                                       const std::shared_ptr<MNFreeformGradientBaseGeometry>& geometry)
{
    // The handles are refreshed first, because a geometry or point added a moment ago has none
    // yet.
    canvas.updateHandles();
    std::shared_ptr<MNDocumentCanvasViewHandle> last;
    // The loop runs to the end so that the last match wins. With no match the selection is
    // emptied.
    for (const auto& handle : canvas.currentHandles())
        if (handle && handle->userData().objectAs<MNFreeformGradientBaseGeometry>() == geometry)
            last = handle;
    canvas.setSelectedHandles(last ? HandleList{last} : HandleList{});
}

std::optional<bool> MNFreeformGradientSingleObjectToolsModeAdaptor::mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(
    const Tool& tool, platform::Point point, std::uint64_t, int, const Layer& layer, MNDocumentCanvasViewServices& canvas,
    const EventInformation&)
{
    // A press on an existing handle inserts nothing and answers false, whatever the tool. This
    // must come before the insertions, or clicking a handle with an insert tool would add a point
    // under it.
    if (layer && canvas.handleOfLayer(layer))
        return false;
    const auto gradient = this->gradient();
    // Without a gradient, a tool or a usable inverse, the press answers true but changes nothing.
    // The Move tool also ends in true, as it matches none of the insert branches.
    const auto relative = relativePointForCanvasPoint(point);
    if (!gradient || !relative || !tool)
        return true;
    const std::string& identifier = tool->identifier();
    if (identifier == "InsertPoint") {
        // The geometry is kept until mouse up, so that a drag can go on placing it and the release
        // can ask for its colour.
        m_justAddedPointGeometry = gradient->addGradientPointGeometry();
        m_justAddedPointGeometry->setPosition(*relative);
        selectLastHandleOf(canvas, m_justAddedPointGeometry);
    } else if (identifier == "InsertLine") {
        // The selection is read before anything is added, because selectLastHandleOf replaces it.
        // One selected polyline point means its line is extended; any other selection starts a new
        // line.
        const auto selected = selectedSubGeometriesFromHandles();
        std::shared_ptr<MNFreeformGradientLinesGeometry> line;
        // The class names are compared instead of casting, because a Bezier point also passes as a
        // line point: a cast would let the polyline tool extend a curve.
        if (selected.size() == 1 && selected.front()->objectClass().name() == MNFreeformGradientLinesGeometryPoint::classInfo().name())
            line = std::static_pointer_cast<MNFreeformGradientLinesGeometryPoint>(selected.front())->geometry();
        if (!line)
            line = gradient->addGradientLinesGeometry(true);
        m_justAddedLineGeometry = line;
        m_justAddedLineGeometryPoint = line->addNewPoint();
        m_justAddedLineGeometryPoint->setPosition(*relative);
        selectLastHandleOf(canvas, line);
    } else if (identifier == "InsertBezier") {
        const auto selected = selectedSubGeometriesFromHandles();
        std::shared_ptr<MNFreeformGradientBeziersGeometry> line;
        // A cast is enough here, since a plain polyline point fails it. A selected polyline point
        // therefore leads to a new curve, not to a curved segment on its line.
        if (selected.size() == 1)
            if (auto bezierPoint = std::dynamic_pointer_cast<MNFreeformGradientBeziersGeometryPoint>(selected.front()))
                line = std::dynamic_pointer_cast<MNFreeformGradientBeziersGeometry>(bezierPoint->geometry());
        if (!line)
            line = gradient->addGradientBeziersGeometry(true);
        m_justAddedBezierGeometry = line;
        m_justAddedBezierGeometryPoint = std::static_pointer_cast<MNFreeformGradientBeziersGeometryPoint>(line->addNewPoint());
        m_justAddedBezierGeometryPoint->setPosition(*relative);
        // The first point of a curve ends no segment and needs no control points. Afterwards each
        // control point starts a tenth of the width and height before its end of the segment,
        // which keeps its handle apart from the position handle. With a previous point at (0.4,
        // 0.5) and a new one at (0.7, 0.6), they start at (0.3, 0.4) and (0.6, 0.5).
        if (line->linePoints().size() >= 2) {
            const platform::Point previous = line->linePoints()[line->linePoints().size() - 2]->position();
            m_justAddedBezierGeometryPoint->setControlPoint1(platform::Point(previous.x - 0.1, previous.y - 0.1));
            m_justAddedBezierGeometryPoint->setControlPoint2(platform::Point(relative->x - 0.1, relative->y - 0.1));
        }
        selectLastHandleOf(canvas, line);
    }
    return true;
}

std::optional<bool> MNFreeformGradientSingleObjectToolsModeAdaptor::mouseDraggedWithToolFromPointToPointWithModifiersOnLayerInCanvasAndEventInformation(
    const Tool& tool, platform::Point, platform::Point to, std::uint64_t, const Layer& layer, MNDocumentCanvasViewServices& canvas,
    const EventInformation&)
{
    const bool move = tool && tool->identifier() == "Move";
    if (!move) {
        // A drag that cannot be converted leaves the new element where it was and opens no undo
        // group.
        const auto relative = relativePointForCanvasPoint(to);
        if (!relative)
            return true;
        if (m_justAddedPointGeometry) {
            m_justAddedPointGeometry->setPosition(*relative);
        } else {
            std::shared_ptr<MNFreeformGradientLinesGeometryPoint> point = m_justAddedLineGeometryPoint;
            std::shared_ptr<MNFreeformGradientLinesGeometry> line = m_justAddedLineGeometry;
            // Polyline and Bezier insertions share the code below. If neither is under way, the
            // drag changes nothing.
            if (!point) {
                point = m_justAddedBezierGeometryPoint;
                line = m_justAddedBezierGeometry;
            }
            if (!point || !line)
                return true;
            // As when a handle is moved, the point takes its new position first and its line is
            // then told the place and the delta.
            const platform::Point old = point->position();
            const platform::Point delta(relative->x - old.x, relative->y - old.y);
            const platform::Point moved(old.x + delta.x, old.y + delta.y);
            point->setPosition(moved);
            line->pointHasBeenMovedToWithDelta(point, moved, delta);
        }
    } else if (!layer || !canvas.handleOfLayer(layer)) {
        // A Move drag that is not on a handle stops here, so it opens no undo group.
        return true;
    }
    // Many drag events can arrive between press and release, and the flag makes the first of them
    // open the group and the rest join it. Mouse up relies on the same flag to close it once.
    if (!m_undoGroupForDragOpened) {
        HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(documentUndoManager(&canvas), kToolsUndoLabel);
        m_undoGroupForDragOpened = true;
    }
    if (!m_associatedBaseObject)
        canvas.updateHandles();
    return true;
}

std::optional<bool> MNFreeformGradientSingleObjectToolsModeAdaptor::mouseUpWithToolAtPointWithModifiersOnLayerInCanvasAndEventInformation(
    const Tool&, platform::Point, std::uint64_t, const Layer&, MNDocumentCanvasViewServices& canvas, const EventInformation&)
{
    // Placing a single point leads straight on to choosing its colour; inserting into a line or
    // curve does not. This must run before clearJustAdded, which drops the geometry needed here
    // for both the identifier and the colour handle.
    if (m_justAddedPointGeometry) {
        const auto handle =
            canvas.findHandleForIdentifierForObject(handleIdentifier("Position ", *m_justAddedPointGeometry), selfAsProvider());
        requestEditOfColorHandle(canvas, m_justAddedPointGeometry->colorHandle(), handle);
    }
    clearJustAdded();
    // A click without a drag opened no group, so there is none to close.
    if (m_undoGroupForDragOpened) {
        HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(documentUndoManager(&canvas), kToolsUndoLabel);
        m_undoGroupForDragOpened = false;
    }
    return true;
}

std::optional<bool> MNFreeformGradientSingleObjectToolsModeAdaptor::deleteKeyPressedWithToolInCanvas(const Tool&, MNDocumentCanvasViewServices&)
{
    // With false, Delete can take single points out of longer lines instead of removing the whole
    // line.
    removeSelectedGeometries(false);
    return true;
}

std::optional<bool> MNFreeformGradientSingleObjectToolsModeAdaptor::escKeyPressedInCanvas(MNDocumentCanvasViewServices& canvas)
{
    // Esc answers true just when it had a selection to drop.
    if (canvas.selectedHandles().empty())
        return false;
    canvas.setSelectedHandles({});
    return true;
}

// --- Removal -----------------------------------------------------------------------------------------

void MNFreeformGradientSingleObjectToolsModeAdaptor::removeSelectedGeometries(bool wholeGeometriesOnly)
{
    const auto gradient = this->gradient();
    if (!gradient)
        return;
    // Both lists are taken before the first change, since removing points and refreshing the
    // handles can alter the selection they are read from.
    const auto points = selectedSubGeometriesFromHandles();
    const auto geometries = selectedGeometriesFromHandles();
    GeometryList kept;
    if (!wholeGeometriesOnly)
        for (const auto& element : points) {
            auto point = std::dynamic_pointer_cast<MNFreeformGradientLinesGeometryPoint>(element);
            auto line = point ? point->geometry() : nullptr;
            // The size is checked anew for each point, so a line is never cut below two points
            // here. With all four points of a line selected, two leave (4, 3, 2) and the others
            // are skipped; the line is already in kept and survives. A line that had two points
            // from the start is not kept, so selecting one of them removes it whole.
            if (!line || line->linePoints().size() <= 2)
                continue;
            line->removePoint(point);
            if (std::find(kept.begin(), kept.end(), line) == kept.end())
                kept.push_back(line);
        }
    // Lines that lost points are spared; point geometries and short lines go. When whole
    // geometries are asked for, kept is empty and every selected geometry is removed.
    for (const auto& geometry : geometries)
        if (std::find(kept.begin(), kept.end(), geometry) == kept.end())
            gradient->removeGradientGeometry(geometry);
    // The refresh comes before the new selection, which is made through the handles.
    if (auto canvas = m_documentCanvasView.lock())
        canvas->updateHandles();
    // Exactly one shortened line is selected again, by its first point as no points are named.
    // With several, this method sets no selection.
    if (kept.size() == 1)
        setSelectedGeometriesAndSelectedSubGeometries(kept, std::nullopt);
}

void MNFreeformGradientSingleObjectToolsModeAdaptor::removeSelectedSubGeometries()
{
    const auto gradient = this->gradient();
    if (!gradient)
        return;
    // Lines to be removed are collected and taken out after the loop, so the gradient's list of
    // geometries is not changed while points are still being handled.
    GeometryList removed;
    GeometryList kept;
    for (const auto& element : selectedSubGeometriesFromHandles()) {
        auto point = std::dynamic_pointer_cast<MNFreeformGradientLinesGeometryPoint>(element);
        auto line = point ? point->geometry() : nullptr;
        // Selected point geometries belong to no line and are passed over, so they stay in the
        // gradient.
        if (!line)
            continue;
        // The limit is lower than in removeSelectedGeometries: a line may shrink to one point.
        // With both points of a two-point line selected, the first leaves, the second finds a size
        // of 1, and the whole line is marked for removal.
        if (line->linePoints().size() < 2) {
            if (std::find(removed.begin(), removed.end(), line) == removed.end())
                removed.push_back(line);
            continue;
        }
        line->removePoint(point);
        if (std::find(kept.begin(), kept.end(), line) == kept.end())
            kept.push_back(line);
    }
    for (const auto& line : removed)
        gradient->removeGradientGeometry(line);
    if (auto canvas = m_documentCanvasView.lock())
        canvas->updateHandles();
    // Unlike removeSelectedGeometries, this passes on the shortened lines whatever their number:
    // one gets its first point selected, several get all their points.
    setSelectedGeometriesAndSelectedSubGeometries(kept, std::nullopt);
}
