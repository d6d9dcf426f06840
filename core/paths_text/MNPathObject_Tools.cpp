// Point editing on the canvas (tools mode 0): the tools and tool actions, the action a press
// would perform at the pointer (recomputed on every move so the overlay can preview it), and
// what press, drag and release do for each tool. A whole press-drag-release is one undo step.

#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/helpers/HVImageHelper.h"
#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPointSnappingGeometry.h"
#include "core/model/MNPreferenceController.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "core/paths_text/MNPathObject.h"
#include "platform/foundation/UserDefaults.h"

#include <cmath>
#include <limits>

namespace {
using Element = MNPathObjectPathElement;
using platform::Point;

// The press opens the group with this label and the release closes it with the same one.
constexpr const char* kPathToolsUndoLabel = "Path Tools";

// One row of the tool table: the identifier the mouse methods compare against, the key of the
// localized label and the name of the PNG icon.
struct ToolName
{
    const char* identifier;
    const char* labelKey;
    const char* icon;
};
// The row order is the order of the list from pathTools(). The identifiers are repeated as
// literals in the proposal, press, drag and release code, so a renamed row must be renamed there
// too.
constexpr ToolName kTools[] = {
    {"SmartEdit", "_PathTools_SmartEdit", "SmartEditTool"},
    {"Append", "_PathTools_Append", "AppendTool"},
    {"Prepend", "_PathTools_Prepend", "PrependTool"},
    {"Insert", "_PathTools_Insert", "InsertTool"},
    {"Move", "_PathTools_Move", "MoveTool"},
    {"NewSubPath", "_PathTools_NewSubPath", "NewSubPathTool"},
    {"Select", "_PathTools_Select", "SelectTool"},
    {"Deselect", "_PathTools_Deselect", "DeselectTool"},
    {"Remove", "_PathTools_Remove", "RemoveTool"},
    {"Freehand", "_PathTools_Freehand", "FreehandTool"},
};

// One row of the action table. The title key is localized when the list is built, while the action
// string is handed on unchanged next to the path as its target.
struct ToolAction
{
    const char* titleKey;
    const char* actionString;
};
constexpr ToolAction kToolActions[] = {
    {"_MakeSymmetrical", "makeSymetrical"},
    {"_SimplifyPath", "simplifyPath"},
    {"_FlipPathHorizontalAction", "flipPathHorizontal"},
    {"_FlipPathVerticalAction", "flipPathVertical"},
    {"_RotatePath90CW", "rotate90CW"},
    {"_RotatePath90CCW", "rotate90CCW"},
    {"_RotatePath45CW", "rotate45CW"},
    {"_RotatePath45CCW", "rotate45CCW"},
};

// The marker counts only when both coordinates hold it, so a real point that happens to share one
// of them is still pending.
bool hasPendingPoint(Point p)
{
    return !(p.x == MNPathObject::kNoPendingPoint && p.y == MNPathObject::kNoPendingPoint);
}

bool isFinite(Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

float distance(Point a, Point b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(static_cast<float>(dx * dx + dy * dy));
}

// A null tool yields an empty identifier, which matches no row of the table, so hovering without a
// tool proposes nothing.
std::string identifierOf(const MNPathObject::Tool& tool)
{
    return tool ? tool->identifier() : std::string();
}

bool isOneOf(const std::string& id, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (id == name)
            return true;
    return false;
}

// The handle types that stand for an anchor. The corner gesture refuses a press on other handle
// types.
bool isPointHandleType(std::int32_t type)
{
    return type == MNDocumentCanvasViewHandle::TypePathPoint ||
           type == MNDocumentCanvasViewHandle::TypeSubpathStart;
}

Point cubicAt(Point p0, Point p1, Point p2, Point p3, double t)
{
    const double s = 1 - t;
    const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
    return Point(a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y);
}

// t = 0 gives a and t = 1 gives b. Repeated calls split a cubic when a point is inserted.
Point lerp(Point a, Point b, double t)
{
    const double s = 1 - t;
    return Point(s * a.x + t * b.x, s * a.y + t * b.y);
}

constexpr std::uint64_t kShift = MNDocumentCanvasViewServices::kShiftKeyMask;
constexpr std::uint64_t kControl = MNDocumentCanvasViewServices::kControlKeyMask;
constexpr std::uint64_t kCommand = MNDocumentCanvasViewServices::kCommandKeyMask;
} // namespace

// --- Protocol basics --------------------------------------------------------------------------------

std::shared_ptr<MNBaseObject> MNPathObject::objectToSelectWhenEnteringSingleObjectToolsMode() const
{
    return std::const_pointer_cast<MNBaseObject>(
        std::static_pointer_cast<const MNBaseObject>(shared_from_this()));
}

void MNPathObject::selectedObjectHasBeenClickedInCanvasButNotMovedInCanvas(MNDocumentCanvasViewServices& canvas)
{
    canvas.enterSingleObjectToolModeForObject(
        std::dynamic_pointer_cast<MNDocumentCanvasViewSingleObjectToolsModeProtocol>(sharedBaseObject()));
}

std::optional<MNBaseObjectSet> MNPathObject::objectsToDisplayTransparentDuringSingleObjectsToolsMode() const
{
    // With the preference off there is no set at all; with it on, the set holds just this path.
    if (!MNPreferenceController::userDefaults().boolForKey(MondrelCorePreference_FadeOutPathWhenEditingPaths))
        return std::nullopt;
    return MNBaseObjectSet{objectToSelectWhenEnteringSingleObjectToolsMode()};
}

std::optional<std::string> MNPathObject::toolIdentifierToSelectFirst() const
{
    // With fewer than two elements there is hardly anything to move, so editing starts with the
    // tool that adds points.
    return std::string(m_pathElements.size() < 2 ? "SmartEdit" : "Move");
}

// Builds the tools on first use and keeps them until the tool mode is left. The returned reference
// points into that cache, so it must not be held past willExitSingleObjectToolModeForCanvas.
const MNPathObject::ToolList& MNPathObject::pathTools()
{
    if (!cachedAvailableTools) {
        auto self = std::static_pointer_cast<MNPathObject>(shared_from_this());
        ToolList tools;
        for (const ToolName& name : kTools) {
            auto tool = MNDocumentCanvasViewSingleObjectTool::create(name.identifier, self);
            tool->setLabel(MNPropertyDescriptionBuilder::localized(name.labelKey));
            tool->setIcon(HVImageHelper::imageRefFromPlattformImage(
                HVImageHelper::platformImageFromPNGNamed(name.icon)));
            tools.push_back(std::move(tool));
        }
        cachedAvailableTools = std::move(tools);
    }
    return *cachedAvailableTools;
}

// Returns null for an unknown identifier. The lookup goes through pathTools(), so it builds the
// list if there is none yet.
MNPathObject::Tool MNPathObject::availableToolWithIdentifier(const std::string& identifier)
{
    for (const auto& tool : pathTools())
        if (tool->identifier() == identifier)
            return tool;
    return nullptr;
}

std::optional<platform::ValueArray> MNPathObject::availableToolActions() const
{
    auto self = std::const_pointer_cast<platform::Object>(shared_from_this());
    platform::ValueArray actions;
    for (const ToolAction& action : kToolActions)
        actions.emplace_back(
            platform::ValueDictionary{{"title", MNPropertyDescriptionBuilder::localized(action.titleKey)},
                                      {"target", platform::Value(self)},
                                      {"actionString", action.actionString}});
    return actions;
}

void MNPathObject::willEnterSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices& canvas)
{
    // No append point exists until a pointer move proposes one, so a press before that cannot add
    // a point at a leftover place.
    appendPointForNewElement = Point(kNoPendingPoint, kNoPendingPoint);
    // Kept for the tool actions, which are called without a canvas argument; makeSymetrical locks
    // it.
    canvasViewForSingleToolsMode = canvas.sharedServices();
}

void MNPathObject::willExitSingleObjectToolModeForCanvas(MNDocumentCanvasViewServices&)
{
    canvasViewForSingleToolsMode.reset();
    cachedAvailableTools.reset();
}

// --- The proposal -----------------------------------------------------------------------------------

bool MNPathObject::findProposedMouseDownActionWithToolToPointWithModifiersOnLayerInCanvas(
    const Tool& tool, Point point, std::uint64_t modifiers, const Layer& layer, MNDocumentCanvasViewServices& canvas)
{
    // From press to release the proposal is frozen, because drag and release keep acting on the
    // action the press started with.
    if (isCurrentlyApplyingTools)
        return true;
    if (!isFinite(point)) {
        // A pointer without a place proposes nothing, so a press there adds nothing.
        proposedMouseDownAction = ActionNone;
        insertionElement.reset();
        return true;
    }
    // Remembered so that moving onto a handle redraws only if there was a preview to take away.
    const std::int32_t old = proposedMouseDownAction;
    proposedMouseDownAction = ActionNone;
    insertionElement.reset();
    const std::string id = identifierOf(tool);
    const auto activeContainer = canvas.activeObjectsContainer();

    // The brush tools and Freehand work across handles. For the others a handle under the pointer
    // takes precedence: nothing is proposed and the result is false.
    if (!isOneOf(id, {"Select", "Deselect", "Remove", "Freehand"}) && canvas.handleOfLayer(layer)) {
        canvas.displaySnappingGeometryInObjectsContainer(std::nullopt, activeContainer);
        if (old != ActionNone)
            canvas.needsRedisplay();
        return false;
    }

    std::optional<MNSnappingDisplayGeometryList> display;
    const double z = canvas.zoomFactor();
    // An element added by the current press blocks new proposals until the release resets it. The
    // zoom must be positive because the hit distance is divided by it.
    if (!justAddedPathElement.lock() && z > 0) {
        // Maps the path's local coordinates to canvas coordinates. The pointer arrives in canvas
        // coordinates, the elements store local ones, and the inverse leads back.
        const platform::AffineTransform m = maskTransform();
        const platform::AffineTransform inverse = platform::transformInvert(m);
        const bool controlAndCommand = (modifiers & kControl) && (modifiers & kCommand);

        // Control with Command turns SmartEdit into the corner gesture, so it must not offer an
        // insertion then.
        if (id == "Insert" || (id == "SmartEdit" && !controlAndCommand)) {
            Point closest;
            float t = 0;
            auto element = nearestPathElementToPointClosestPointOnElementUsingTransformWithClosestTOnPath(
                point, &closest, m, &t);
            // Dividing by the zoom keeps the reach constant on screen: at zoom 2 the limit is
            // kInsertDistance / 2 in canvas units.
            if (element && distance(closest, point) < kInsertDistance / z) {
                proposedMouseDownAction = ActionInsert;
                insertionElement = element;
                // Stored in local coordinates here, and the insert branch of the press uses it
                // without converting. The new subpath case stores a canvas point in the same
                // field, so the meaning depends on the proposed action.
                insertionPointForElement = platform::pointApplyTransform(closest, inverse);
                insertTOnInsertElement = t;
                if (element->type() == Element::TypeCubic ||
                    element->type() == Element::TypeStartClosedByCubic) {
                    // A closing cubic belongs to the start element, and its curve begins at the
                    // element before it, so this lookup is the one that wraps around. Without a
                    // predecessor the element's own anchor stands in.
                    const auto previous = previousPathElementForPathElement(element.get());
                    const Point p0 = previous ? previous->relativePosition() : element->relativePosition();
                    float sample = 0, bestT = 0;
                    float best = std::numeric_limits<float>::max();
                    // For cubics the parameter is searched again on the local curve, as the press
                    // splits by this value. Steps of 0.0025 give about 400 samples from 0 up to,
                    // but not including, 1. Squared distances suffice for comparing, and on a tie
                    // the earlier sample stays.
                    while (sample < 1) {
                        const Point at = cubicAt(p0, element->controlPoint1(), element->controlPoint2(),
                                                 element->relativePosition(), sample);
                        const double dx = at.x - insertionPointForElement.x,
                                     dy = at.y - insertionPointForElement.y;
                        const float d = static_cast<float>(dx * dx + dy * dy);
                        if (d < best) {
                            best = d;
                            bestT = sample;
                        }
                        sample = static_cast<float>(static_cast<double>(sample) + 0.0025);
                    }
                    insertTOnInsertElement = bestT;
                }
            }
        }

        // Reached by SmartEdit only when no insertion was found, so near the path it inserts and
        // elsewhere it extends the path.
        if (proposedMouseDownAction == ActionNone && isOneOf(id, {"SmartEdit", "Append", "Prepend"})) {
            // Shift swaps the end that grows. Prepending needs at least two elements; with none or
            // one, the result is an append whatever the tool or modifier.
            const bool shift = modifiers & kShift;
            if (id == "Prepend")
                proposedMouseDownAction =
                    shift ? ActionAppend : (m_pathElements.size() > 1 ? ActionPrepend : ActionAppend);
            else
                proposedMouseDownAction = shift && m_pathElements.size() > 1 ? ActionPrepend : ActionAppend;
            // Held in canvas coordinates so that snapping and the Control alignment can work on
            // it; the press converts it to local ones.
            appendPointForNewElement = point;
            bool snapped = false;
            auto container = objectsContainer();
            // Holding Command turns snapping off for this point.
            if (!(modifiers & kCommand) && container) {
                auto self = std::static_pointer_cast<platform::Object>(shared_from_this());
                const MNSnappingGeometryList fixed =
                    container
                        ->staticSnappingGeometryForSingleObjectsModeForObjectInCanvasForDraggingHandleOnlyAllowingObjectsAndSubObjects(
                            self, &canvas, nullptr, canvas.presentedObjectsFromActiveObjectsContainer());
                auto mouse = MNBaseSnappingGeometry::createWithRepresentedObject<MNPointSnappingGeometry>(
                    self, "MousePoint");
                mouse->setPoint(appendPointForNewElement);
                const bool focus = canvas.isInFocusMode();
                MNSnappingDisplayGeometryList shown;
                const Point k =
                    container
                        ->deltaOfSnappingGeometryWithDeltaToStaticSetOfSnappingGeometryWithZoomFactorWithReturnSnappingGeometryForDisplayForSingleObjectModeForceDisableSnappingToCanvasBordersForceDisableRulerGuideSnappingForceDisableGridSnapping(
                            {mouse}, Point(), &fixed, static_cast<float>(z), &shown, true, focus, focus,
                            focus);
                // A zero shift does not count as snapped, so the Control alignment below may still
                // apply.
                if (k.x != 0 || k.y != 0) {
                    appendPointForNewElement =
                        Point(appendPointForNewElement.x + k.x, appendPointForNewElement.y + k.y);
                    snapped = true;
                }
                display = std::move(shown);
            }
            // Aligns the new point with an end of the path along the axis of the smaller offset.
            // With the reference at (10,10) and the pointer at (50,18), the offsets are 40 and 8,
            // so y becomes 10 and the point (50,10). Equal offsets align x. A snapped point is
            // left alone, since aligning it would pull it off its snap position.
            if ((modifiers & kControl) && !snapped && !m_pathElements.empty()) {
                const auto& reference = id == "Prepend" ? m_pathElements.front() : m_pathElements.back();
                const Point r = platform::pointApplyTransform(reference->relativePosition(), m);
                Point& a = appendPointForNewElement;
                if (std::abs(a.x - r.x) > std::abs(a.y - r.y))
                    a.y = r.y;
                else
                    a.x = r.x;
            }
        }

        if (proposedMouseDownAction == ActionNone && id == "NewSubPath") {
            proposedMouseDownAction = ActionNewSubPath;
            // A canvas point this time, unlike the insertion case; the press applies the inverse
            // transform to it.
            insertionPointForElement = point;
        }
        // The brush points stay in canvas coordinates, and the drag moves them along with the
        // pointer.
        if (proposedMouseDownAction == ActionNone) {
            if (id == "Remove") {
                proposedMouseDownAction = ActionRemove;
                selectionPointForRemovePoints = point;
            } else if (id == "Select") {
                proposedMouseDownAction = ActionSelect;
                selectionPointForSelectPoints = point;
            } else if (id == "Deselect") {
                proposedMouseDownAction = ActionDeselect;
                selectionPointForDeselectPoints = point;
            } else if (id == "Freehand") {
                proposedMouseDownAction = ActionFreehand;
            }
        }
    }
    // Display geometry is present only if the snapping step ran; otherwise an empty optional is
    // passed.
    canvas.displaySnappingGeometryInObjectsContainer(display, activeContainer);
    canvas.needsRedisplay();
    return true;
}

std::optional<bool> MNPathObject::mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(
    const Tool& tool, Point point, std::uint64_t modifiers, const Layer& layer, MNDocumentCanvasViewServices& canvas,
    const EventInformation&)
{
    return findProposedMouseDownActionWithToolToPointWithModifiersOnLayerInCanvas(tool, point, modifiers,
                                                                                  layer, canvas);
}

std::optional<bool> MNPathObject::mouseExitedCanvasWithToolInCanvas(const Tool&, MNDocumentCanvasViewServices&)
{
    // During a drag the pointer may leave the canvas, and the release still needs the action to
    // finish its work.
    if (!isCurrentlyApplyingTools)
        proposedMouseDownAction = ActionNone;
    return true;
}

// --- Press ------------------------------------------------------------------------------------------

std::optional<bool>
MNPathObject::mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(
    const Tool& tool, Point point, std::uint64_t modifiers, int clickCount, const Layer& layer,
    MNDocumentCanvasViewServices& canvas, const EventInformation&)
{
    // The press carries out what the last pointer move proposed and does not work it out again;
    // only the corner gesture replaces the proposal. Each refusal returns before the undo group is
    // opened, so nothing is left to close.
    if (!isFinite(point))
        return false;
    const std::string id = identifierOf(tool);
    const double z = canvas.zoomFactor();
    const bool controlAndCommand = (modifiers & kControl) && (modifiers & kCommand);
    const auto handle = canvas.handleOfLayer(layer);
    // Handles of other objects may carry other user data, so the element is read only when the
    // handle belongs to this path. Converting this to the provider interface first gives both
    // sides of the comparison the same pointer type.
    const MNDocumentCanvasViewHandleProvider* provider = this;
    const auto handleElement = handle && handle->object().get() == provider
                                   ? handle->userData().objectAs<MNPathObjectPathElement>()
                                   : nullptr;

    // A double click on a point selects the handles of its whole run. It changes no elements, so
    // it returns without an undo group. If no handle is obtained, the selection stays as it was.
    if (clickCount == 2 && handleElement && indexOfPathElement(handleElement.get())) {
        HandleList run;
        for (const auto& element : pathElementsInPathRun(handleElement->pathRun()))
            if (auto h = element->handleForSelectionInCanvas(canvas))
                run.push_back(h);
        if (!run.empty())
            canvas.setSelectedHandles(run);
        return true;
    }
    // The corner gesture needs an anchor handle whose element is still in the path. A plain start
    // is refused because no segment leads into it, while a closed start has its closing segment.
    const bool cornerTool = controlAndCommand && isOneOf(id, {"Move", "SmartEdit"});
    if (cornerTool && handle) {
        if (!isPointHandleType(handle->type()) || !handleElement ||
            handleElement->type() == Element::TypeStart || !indexOfPathElement(handleElement.get()))
            return false;
    } else if (handle && !isOneOf(id, {"Remove", "Select", "Deselect", "Freehand"})) {
        return false;
    }
    // Reached only when no handle was hit, so pressing on empty canvas with Move clears the
    // selection.
    if (id == "Move" && !controlAndCommand) {
        canvas.setSelectedHandles({});
        return true;
    }
    // The brush radius is divided by the zoom further down, so this check has to come before the
    // group is opened.
    if (!(z > 0))
        return false;

    // The matching end is in the mouse-up method, guarded by the flag set next. An early return
    // added below this point must leave both in place or undo both.
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager(), kPathToolsUndoLabel);
    isCurrentlyApplyingTools = true;
    const platform::AffineTransform inverse = platform::transformInvert(maskTransform());
    const Point q = platform::pointApplyTransform(point, inverse);
    auto self = std::static_pointer_cast<MNPathObject>(shared_from_this());

    // Overrides whatever the pointer move proposed and remembers the element for the drag, which
    // does the actual reshaping.
    if (cornerTool && handle) {
        proposedMouseDownAction = ActionCornerOrSmooth;
        bezierPointsCorrectionElement = handleElement;
        canvas.setSelectedHandles({handle});
    }

    ElementPointer added;
    switch (proposedMouseDownAction) {
    case ActionPrepend:
        if (hasPendingPoint(appendPointForNewElement) && !m_pathElements.empty()) {
            // The old first element now has a predecessor, so it turns from a start into a line
            // before the new start goes in at index 0.
            m_pathElements.front()->setType(Element::TypeLine);
            added = Element::create(self);
            added->setType(Element::TypeStart);
            added->setRelativePosition(platform::pointApplyTransform(appendPointForNewElement, inverse));
            addPathElementAtIndex(added, 0);
        }
        break;
    case ActionAppend:
        if (hasPendingPoint(appendPointForNewElement)) {
            added = Element::create(self);
            // The first element of an empty path has to be a start; later ones begin as straight
            // lines and may be bent by the drag.
            added->setType(m_pathElements.empty() ? Element::TypeStart : Element::TypeLine);
            added->setRelativePosition(platform::pointApplyTransform(appendPointForNewElement, inverse));
            addPathElement(added);
        }
        break;
    case ActionInsert: {
        const auto e = insertionElement.lock();
        const auto previous = e ? previousPathElementForPathElement(e.get()) : nullptr;
        if (!e || !previous)
            break;
        // Both indices are looked up before anything changes. The element or its predecessor may
        // no longer be in the path, and then nothing is inserted.
        const auto previousIndex = indexOfPathElement(previous.get());
        const auto index = indexOfPathElement(e.get());
        if (!previousIndex || !index)
            break;
        const std::int32_t type = e->type();
        if (type == Element::TypeLine || type == Element::TypeStartClosedByLine ||
            type == Element::TypeQuad) {
            added = Element::create(self);
            added->setType(Element::TypeLine);
            added->setRelativePosition(insertionPointForElement);
            // Normally the new point goes directly before the hit element. A closing segment runs
            // from the last element of the run back to its start, so there it goes after the
            // predecessor: with a run at indices 0 to 3, at index 4.
            addPathElementAtIndex(added,
                                  type == Element::TypeStartClosedByLine ? *previousIndex + 1 : *index);
        } else if (type == Element::TypeCubic || type == Element::TypeStartClosedByCubic) {
            const double t = insertTOnInsertElement;
            const Point p0 = previous->relativePosition(), p1 = e->controlPoint1(), p2 = e->controlPoint2(),
                        p3 = e->relativePosition();
            // Splits the curve at t by de Casteljau's method, leaving its shape unchanged. For
            // (0,0), (0,4), (4,4), (4,0) and t = 0.5: q0 = (0,2), q1 = (2,4), q2 = (4,2), r0 =
            // (1,3), r1 = (3,3) and s = (2,3). The new element takes q0, r0 and s; the old one
            // keeps its anchor and takes r1 and q2.
            const Point q0 = lerp(p0, p1, t), q1 = lerp(p1, p2, t), q2 = lerp(p2, p3, t);
            const Point r0 = lerp(q0, q1, t), r1 = lerp(q1, q2, t);
            const Point s = lerp(r0, r1, t);
            added = Element::create(self);
            added->setType(Element::TypeCubic);
            added->setControlPoint1(q0);
            added->setControlPoint2(r0);
            added->setRelativePosition(s);
            e->setControlPoint1(r1);
            e->setControlPoint2(q2);
            addPathElementAtIndex(added,
                                  type == Element::TypeStartClosedByCubic ? *previousIndex + 1 : *index);
        }
        break;
    }
    case ActionNewSubPath: {
        auto start = Element::create(self);
        start->setType(Element::TypeStart);
        start->setRelativePosition(platform::pointApplyTransform(insertionPointForElement, inverse));
        addPathElement(start);
        // Set here directly because the local "added" stays null in this case, so no handle is
        // selected, yet the drag can still move the new start.
        justAddedPathElement = start;
        break;
    }
    case ActionRemove:
        // The hits are collected before the first removal, so each one is checked to be still in
        // the path. Dividing by the zoom keeps the brush the same size on screen.
        for (const auto& element : elementsAtPointWithRadius(q, static_cast<float>(kBrushRadius / z)))
            if (indexOfPathElement(element.get()))
                removePathElement(element);
        break;
    case ActionSelect:
    case ActionDeselect: {
        // Command reverses the brush: Select with Command removes handles from the selection, and
        // Deselect with Command adds them.
        const bool adding =
            (proposedMouseDownAction == ActionSelect) != static_cast<bool>(modifiers & kCommand);
        for (const auto& element : elementsAtPointWithRadius(q, static_cast<float>(kBrushRadius / z))) {
            auto h = element->handleForSelectionInCanvas(canvas);
            if (!h)
                continue;
            if (adding)
                canvas.addSelectedHandle(h);
            else
                canvas.removeSelectedHandle(h);
        }
        break;
    }
    case ActionFreehand:
        canvas.updateHandles();
        // Freehand points are collected in local coordinates from the press onwards; the release
        // turns them into elements.
        addPointToCurrentFreehandPoints(q);
        break;
    default:
        break;
    }
    if (added) {
        // Lets the drag find the new element and keeps new proposals away until the release.
        justAddedPathElement = added;
        // Its handles made in full, so the point handle carries its element at once.
        if (const auto handles = added->handlesForCanvas(canvas); !handles.empty())
            canvas.setSelectedHandles({handles.front()});
    }
    return true;
}

// --- Drag -------------------------------------------------------------------------------------------

std::optional<bool>
MNPathObject::mouseDraggedWithToolFromPointToPointWithModifiersOnLayerInCanvasAndEventInformation(
    const Tool& tool, Point, Point toPoint, std::uint64_t modifiers, const Layer&,
    MNDocumentCanvasViewServices& canvas, const EventInformation&)
{
    const std::string id = identifierOf(tool);
    const double z = canvas.zoomFactor();
    // A move without a usable place or zoom is treated as handled and changes nothing.
    if (!(z > 0) || !isFinite(toPoint))
        return true;
    const Point q = platform::pointApplyTransform(toPoint, platform::transformInvert(maskTransform()));
    const auto j = justAddedPathElement.lock();
    const bool pointTool = isOneOf(id, {"SmartEdit", "Append", "Prepend", "Insert", "NewSubPath"});
    // The new element may have vanished or left the path since the press, and then the drag must
    // not reshape it.
    const bool live = j && indexOfPathElement(j.get());

    switch (proposedMouseDownAction) {
    case ActionInsert:
    case ActionNewSubPath:
        if (pointTool && live)
            j->moveAnchorToLocalPoint(q);
        break;
    case ActionPrepend:
    case ActionAppend: {
        // A start that was appended has no segment of its own to bend. A prepended start is
        // allowed through, because the segment after it is bent instead.
        if (!pointTool || !live || (j->type() == Element::TypeStart && id != "Prepend"))
            break;
        const float d = distance(j->relativePosition(), q);
        const Point a = j->relativePosition();
        // The pointer mirrored through the new anchor: with the anchor at (10,10) and the pointer
        // at (14,10), this is (6,10).
        const Point pulled(2 * a.x - q.x, 2 * a.y - q.y);
        // Dragging back close to the anchor makes the segment straight again, so a curve pulled by
        // accident can be undone within the same drag. An append concerns the new element's own
        // segment, a prepend that of the next element.
        if (d <= kStraightBackDistance / z) {
            if (proposedMouseDownAction == ActionAppend) {
                if (j->type() == Element::TypeCubic)
                    j->setType(Element::TypeLine);
            } else if (auto next = nextPathElementForPathElementWithoutWrappingAround(j.get());
                       next && next->type() == Element::TypeCubic) {
                next->setType(Element::TypeLine);
            }
        } else if (proposedMouseDownAction == ActionAppend) {
            if (j->type() == Element::TypeLine)
                j->setType(Element::TypeCubic);
            if (j->type() == Element::TypeCubic) {
                if (auto p = previousPathElementForPathElementWithoutWrappingAround(j.get())) {
                    const Point pa = p->relativePosition();
                    // After a cubic the curve continues smoothly by mirroring the previous second
                    // control point: with pa = (10,0) and that point at (8,1), the result is
                    // (12,-1). After other types the control point lies a third of the way to the
                    // new anchor: from (0,0) to (9,3) that is (3,1).
                    if (p->type() == Element::TypeCubic)
                        j->setControlPoint1(Point(pa.x + (pa.x - p->controlPoint2().x),
                                                  pa.y + (pa.y - p->controlPoint2().y)));
                    else
                        j->setControlPoint1(Point(pa.x + (a.x - pa.x) / 3, pa.y + (a.y - pa.y) / 3));
                }
                // The incoming side gets the mirrored point, so the pointer itself shows the
                // direction in which the path leaves the anchor.
                j->setControlPoint2(pulled);
            }
        } else if (auto next = nextPathElementForPathElementWithoutWrappingAround(j.get())) {
            if (next->type() == Element::TypeLine)
                next->setType(Element::TypeCubic);
            // The next element's segment begins at the new start, so its first control point is
            // the one beside the new anchor.
            if (next->type() == Element::TypeCubic)
                next->setControlPoint1(pulled);
        }
        break;
    }
    case ActionRemove:
        selectionPointForRemovePoints = toPoint;
        for (const auto& element : elementsAtPointWithRadius(q, static_cast<float>(kBrushRadius / z)))
            if (indexOfPathElement(element.get()))
                removePathElement(element);
        break;
    case ActionSelect:
    case ActionDeselect: {
        if (proposedMouseDownAction == ActionSelect)
            selectionPointForSelectPoints = toPoint;
        else
            selectionPointForDeselectPoints = toPoint;
        // The modifiers are read on every move, so pressing or releasing Command during the drag
        // changes the effect from there on.
        const bool adding =
            (proposedMouseDownAction == ActionSelect) != static_cast<bool>(modifiers & kCommand);
        for (const auto& element : elementsAtPointWithRadius(q, static_cast<float>(kBrushRadius / z))) {
            auto h = element->handleForSelectionInCanvas(canvas);
            if (!h)
                continue;
            if (adding)
                canvas.addSelectedHandle(h);
            else
                canvas.removeSelectedHandle(h);
        }
        break;
    }
    case ActionCornerOrSmooth: {
        const auto e = bezierPointsCorrectionElement.lock();
        // Held weakly since the press, so the element is checked again on each move.
        if (!e || !indexOfPathElement(e.get()))
            break;
        const auto next = nextPathElementForPathElement(e.get());
        // In a run of one element the wrapping lookup can return the element itself, which must
        // not be treated as its own neighbour.
        const bool nextIsOther = next && next != e;
        // Close to the anchor the point becomes a corner: curved segments into it, and a cubic out
        // of it, turn straight. A closed start changes to its line-closed type, so the run stays
        // closed.
        if (distance(q, e->relativePosition()) <= kCornerDistance / z) {
            if (e->type() == Element::TypeCubic || e->type() == Element::TypeQuad)
                e->setType(Element::TypeLine);
            else if (e->type() == Element::TypeStartClosedByCubic ||
                     e->type() == Element::TypeStartClosedByQuad)
                e->setType(Element::TypeStartClosedByLine);
            if (nextIsOther) {
                if (next->type() == Element::TypeCubic)
                    next->setType(Element::TypeLine);
                else if (next->type() == Element::TypeStartClosedByCubic)
                    next->setType(Element::TypeStartClosedByLine);
            }
        } else {
            if (e->type() == Element::TypeLine)
                e->setType(Element::TypeCubic);
            else if (e->type() == Element::TypeStartClosedByLine)
                e->setType(Element::TypeStartClosedByCubic);
            // The pointer sets the incoming control point directly, after the segment has been
            // given a type that uses one.
            e->setControlPoint2(q);
            if (nextIsOther) {
                if (next->type() == Element::TypeLine)
                    next->setType(Element::TypeCubic);
                else if (next->type() == Element::TypeStart || next->type() == Element::TypeStartClosedByLine)
                    next->setType(Element::TypeStartClosedByCubic);
                const Point a = e->relativePosition(), c2 = e->controlPoint2();
                // The outgoing control point mirrors the incoming one, so both lie on one line
                // through the anchor and the point is smooth: with a = (10,10) and c2 = (13,12),
                // it becomes (7,8).
                next->setControlPoint1(Point(2 * a.x - c2.x, 2 * a.y - c2.y));
            }
        }
        break;
    }
    case ActionFreehand:
        addPointToCurrentFreehandPoints(q);
        break;
    default:
        break;
    }
    // The drag does no snapping of its own, so geometry still shown from the proposal is taken
    // away.
    canvas.displaySnappingGeometryInObjectsContainer(std::nullopt, canvas.activeObjectsContainer());
    canvas.needsRedisplay();
    return true;
}

// --- Release ----------------------------------------------------------------------------------------

std::optional<bool> MNPathObject::mouseUpWithToolAtPointWithModifiersOnLayerInCanvasAndEventInformation(
    const Tool&, Point point, std::uint64_t, const Layer&, MNDocumentCanvasViewServices& canvas,
    const EventInformation&)
{
    if (proposedMouseDownAction == ActionNewSubPath) {
        // The new start is the last element of the path, so with SmartEdit chosen the following
        // presses can extend the new subpath.
        if (auto smartEdit = availableToolWithIdentifier("SmartEdit"))
            canvas.setCurrentTool(smartEdit);
    }
    if (proposedMouseDownAction == ActionFreehand && isCurrentlyApplyingTools) {
        // A release without a valid place adds no last point, but the curve is still made from the
        // points collected so far. This runs before the undo group is closed, so the generated
        // elements belong to the same step.
        if (isFinite(point))
            addPointToCurrentFreehandPoints(
                platform::pointApplyTransform(point, platform::transformInvert(maskTransform())));
        doneDrawingFreehandCurveAndGeneratePathElementsInCanvas(true, canvas);
    }
    // Some presses, such as a double click or a plain Move press, open no group, so the release
    // ends one only when the flag is set.
    if (isCurrentlyApplyingTools) {
        HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(undoManager(), kPathToolsUndoLabel);
        isCurrentlyApplyingTools = false;
    }
    // Clearing this lets the pointer moves make proposals again.
    justAddedPathElement.reset();
    bezierPointsCorrectionElement.reset();
    insertTOnInsertElement = 0;
    insertionPointForElement = Point();
    // Marks the append point as absent until the next proposal stores a new one.
    appendPointForNewElement = Point(kNoPendingPoint, kNoPendingPoint);
    canvas.displaySnappingGeometryInObjectsContainer(std::nullopt, canvas.activeObjectsContainer());
    canvas.needsRedisplay();
    return true;
}
