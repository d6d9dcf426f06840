/*
 * Implements two mouse tools that work on the selected layer of a doodle controller, one shifting
 * runs of the strokes path and the other placing coloured markers in holes. Both are made by name
 * through a registry and load their setting from the user defaults when initialised. The move tool
 * carries state from mouse down through the drags to mouse up: the chosen runs, the last mouse
 * point and the summed movement. The fill tool does its placing on mouse down; later changes to a
 * marker come through its canvas handle, whose user data leads back to the marker.
 */
#include "core/doodle/MNDoodleControllerMoveAndFillTools.h"

#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleControllerPath.h"
#include "core/helpers/HVColorHelper.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/modelbase/MNDocumentCanvasViewServices.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"

#include <cmath>

namespace Keys = MNPropertyDescriptionKeys;
using platform::Point;

namespace {

// The initialiser runs the two registrations during static initialisation; the returned true
// exists only so that a constant can carry the call.
const bool registered = [] {
    MNDoodleControllerToolRegistry::registerTool("Move", [] { return std::make_shared<MNDoodleControllerMoveTool>(); });
    MNDoodleControllerToolRegistry::registerTool("Fill", [] { return std::make_shared<MNDoodleControllerFillTool>(); });
    return true;
}();

// Falls back to the key itself when the bundle cannot be found, so a label still has some text.
std::string localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

// Null stands for a missing controller, layer or path alike, so callers need a single test.
MNDoodleControllerPathPointer selectedStrokesPath(const MNDoodleController* controller)
{
    const auto layer = controller ? controller->selectedLayer() : nullptr;
    return layer ? layer->strokesPath() : nullptr;
}

// The prefix is the same constant that handleIdentifierForMarker puts in front of the serial
// number, so changing how identifiers are built must keep this test true.
bool isFillMarkerHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    return handle && handle->identifier().starts_with(MNDoodleControllerFillTool::kFillMarkerHandlePrefix);
}

std::shared_ptr<MNDoodleControllerLayerFillMarker> markerOf(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    return handle ? handle->userData().objectAs<MNDoodleControllerLayerFillMarker>() : nullptr;
}

} // namespace

// --- Move --------------------------------------------------------------------------------------

const platform::ClassInfo& MNDoodleControllerMoveTool::classInfo()
{
    using T = MNDoodleControllerMoveTool;
    // The property name here is the same string as in the change notifications, the defaults key
    // and the editor description; renaming it in one place would break the connection between
    // them.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<T>("MNDoodleControllerMoveTool", MNDoodleControllerBaseTool::classInfo())
            .property("moveCompleteRunsIncludingHoles", &T::moveCompleteRunsIncludingHoles,
                      &T::setMoveCompleteRunsIncludingHoles)
            .registerClass();
    (void)registered;
    return info;
}

void MNDoodleControllerMoveTool::initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller)
{
    MNDoodleControllerBaseTool::initWithDoodleController(controller);
    m_moveCompleteRunsIncludingHoles = true;
    // A stored boolean is taken as it is, and a value that reads as a number counts as on unless
    // it is 0, so 0 gives false and 2 gives true. NaN or an unreadable value leaves the default of
    // true. The field is written directly, so loading neither notifies observers nor saves the
    // value again.
    if (hasValueForKeyInUserDefaults("moveCompleteRunsIncludingHoles")) {
        const platform::Value stored = valueForKeyInUserDefaults("moveCompleteRunsIncludingHoles");
        if (const bool* yes = stored.asBool())
            m_moveCompleteRunsIncludingHoles = *yes;
        else if (const auto number = stored.toDouble(); number && !std::isnan(*number))
            m_moveCompleteRunsIncludingHoles = *number != 0;
    }
}

void MNDoodleControllerMoveTool::teardown()
{
    m_runsToMoveWithMoveTool.reset();
    MNDoodleControllerBaseTool::teardown();
}

// The two notifications must enclose the assignment, so that observers can see the value before
// and after. Saving and telling the delegates come last, when the new value is already in place.
// An equal value causes none of this.
void MNDoodleControllerMoveTool::setMoveCompleteRunsIncludingHoles(bool yes)
{
    if (yes == m_moveCompleteRunsIncludingHoles)
        return;
    willChangeValueForKey("moveCompleteRunsIncludingHoles");
    m_moveCompleteRunsIncludingHoles = yes;
    didChangeValueForKey("moveCompleteRunsIncludingHoles");
    saveValueToUserDefaultsWithKey(platform::Value(yes), "moveCompleteRunsIncludingHoles");
    makeDelegatesPerform([this](MNDoodleControllerBaseToolDelegate& d) { d.configurationOfToolHasBeenChanged(*this); });
}

platform::ValueArray MNDoodleControllerMoveTool::propertyEditDictionariesForToolSettings() const
{
    platform::ValueArray descriptions = MNDoodleControllerBaseTool::propertyEditDictionariesForToolSettings();
    // The editor gets the tool itself as its target and writes the switch by key. In a const
    // method shared_from_this yields a pointer to const, hence the cast.
    descriptions.push_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, "BoolValueEditor"},
        {Keys::kValueTargetKey, "moveCompleteRunsIncludingHoles"},
        {Keys::kValueTarget, platform::Value(std::const_pointer_cast<platform::Object>(shared_from_this()))},
        {Keys::kTextDescription, localized("_MNDoodleController_MoveCompleteShapessIncludingHoles")}});
    return descriptions;
}

// Decides which runs the whole drag will move. With the switch on, an outline with two holes moves
// as three runs, whether the press hits the outline or one of its holes. With the switch off, just
// the run that was hit moves.
bool MNDoodleControllerMoveTool::toolMouseDownAtPoint(Point point, std::uint64_t modifiers, int clickCount,
                                                      const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                                      const EventInformation& information)
{
    MNDoodleControllerBaseTool::toolMouseDownAtPoint(point, modifiers, clickCount, layer, canvas, information);
    m_completeMouseDeltaFromDownToUp = Point(0, 0);
    // Clears what an earlier drag may have left, so a press that hits no run cannot move the old
    // ones.
    m_runsToMoveWithMoveTool.reset();
    const auto controller = doodleController();
    const auto path = selectedStrokesPath(controller.get());
    const auto run = path ? path->findBestRunAtPoint(point) : nullptr;
    if (!run)
        return true;
    std::vector<MNDoodleControllerPathRunPointer> runs;
    if (run->isHole() && m_moveCompleteRunsIncludingHoles) {
        // A hole leads to its parent, and the parent's children already include the hole, so it is
        // not added a second time; a run listed twice would move twice as far. A hole without a
        // parent leaves the list empty.
        if (const auto parent = run->parentRun()) {
            runs.push_back(parent);
            runs.insert(runs.end(), parent->childRuns().begin(), parent->childRuns().end());
        }
    } else {
        runs.push_back(run);
        if (!run->isHole() && m_moveCompleteRunsIncludingHoles)
            runs.insert(runs.end(), run->childRuns().begin(), run->childRuns().end());
    }
    // The list is stored even when it is empty, because mouse up tests just whether it is set.
    // That way the begin call below gets its matching end call although nothing moves.
    m_runsToMoveWithMoveTool = std::move(runs);
    controller->beginApplyingToolToStrokePathWithStartingMousePointRegisterUndoForStrokesPath(point, true);
    m_lastMousePoint = point;
    return true;
}

bool MNDoodleControllerMoveTool::toolMouseDraggedFromPointToPoint(Point from, Point to, std::uint64_t modifiers,
                                                                  const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                                                  const EventInformation& information)
{
    MNDoodleControllerBaseTool::toolMouseDraggedFromPointToPoint(from, to, modifiers, layer, canvas, information);
    if (!m_runsToMoveWithMoveTool || m_runsToMoveWithMoveTool->empty())
        return true;
    // Measured from the last point that was applied, not from the event's own start point. When a
    // step is skipped below, that point stays where it was and the next event makes up the
    // distance.
    const Point delta(to.x - m_lastMousePoint.x, to.y - m_lastMousePoint.y);
    const float dx = float(delta.x), dy = float(delta.y);
    const float step = std::sqrt(dx * dx + dy * dy);
    // The negated test catches NaN as well as zero, and the second one catches infinity, so no
    // such value reaches the points. A drag from (10,10) to (13,14) has step 5 and passes; a
    // repeated event at (13,14) has step 0 and stops here.
    if (!(step > 0) || !std::isfinite(step))
        return true;
    for (const auto& run : *m_runsToMoveWithMoveTool)
        for (const auto& p : run->points())
            p->setLocation(Point(p->location().x + delta.x, p->location().y + delta.y));
    // The points were changed directly, without telling the path, so its cache must be dropped
    // before the canvas redraws. The fuller notice, pathPointsHaveBeenChanged, waits until mouse
    // up.
    const auto controller = doodleController();
    if (const auto path = selectedStrokesPath(controller.get()))
        path->invalidatePathCache();
    if (auto view = controller ? controller->canvasView() : nullptr)
        view->needsRedisplay();
    m_lastMousePoint = to;
    // Sums just the movement that was really applied: (3,4) followed by (2,-1) gives (5,3). Mouse
    // up needs this total because the markers stay put during the drag.
    m_completeMouseDeltaFromDownToUp =
        Point(m_completeMouseDeltaFromDownToUp.x + delta.x, m_completeMouseDeltaFromDownToUp.y + delta.y);
    return true;
}

bool MNDoodleControllerMoveTool::toolMouseUpAtPoint(Point point, std::uint64_t modifiers, const Layer& layer,
                                                    MNDocumentCanvasViewServices* canvas, const EventInformation& information)
{
    MNDoodleControllerBaseTool::toolMouseUpAtPoint(point, modifiers, layer, canvas, information);
    if (!m_runsToMoveWithMoveTool)
        return true;
    // Brings each marker along with its run in one step, so a drag costs a marker one undo entry
    // instead of one per mouse event. With a total of (5,3) a marker at (20,20) ends at (25,23).
    // After a plain click the total is (0,0), and the marker's setter returns without doing
    // anything.
    for (const auto& run : *m_runsToMoveWithMoveTool)
        if (const auto marker = run->associatedFillMarker())
            marker->setLocation(Point(marker->location().x + m_completeMouseDeltaFromDownToUp.x,
                                      marker->location().y + m_completeMouseDeltaFromDownToUp.y));
    const auto controller = doodleController();
    // Comes after the markers have moved, so they already have their new places when the path
    // learns that its points changed.
    if (const auto path = selectedStrokesPath(controller.get()))
        path->pathPointsHaveBeenChanged();
    // Closes what mouse down began. Presses that hit no run returned above, as nothing was begun
    // for them.
    if (controller)
        controller->endApplyingToolToStrokePathAndCleanup();
    m_runsToMoveWithMoveTool.reset();
    return true;
}

// --- Fill --------------------------------------------------------------------------------------

const platform::ClassInfo& MNDoodleControllerFillTool::classInfo()
{
    using T = MNDoodleControllerFillTool;
    static const platform::ClassInfo& info =
        platform::ClassBuilder<T>("MNDoodleControllerFillTool", MNDoodleControllerBaseTool::classInfo())
            .property("fillColor", &T::fillColor, &T::setFillColor)
            .action("removeSelectedFillMarkerFromHandles", &T::removeSelectedFillMarkerFromHandles)
            .registerClass();
    (void)registered;
    return info;
}

void MNDoodleControllerFillTool::initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller)
{
    MNDoodleControllerBaseTool::initWithDoodleController(controller);
    // A stored text that does not read as a colour is someone's edit of the defaults: the blue.
    m_fillColor = defaultFillColor();
    // The colour is kept as text, the form setFillColor writes. A value of another type also
    // leaves the default in place, and assigning the field directly avoids saving it back.
    if (hasValueForKeyInUserDefaults("fillColor")) {
        const platform::Value stored = valueForKeyInUserDefaults("fillColor");
        if (const std::string* text = stored.asString())
            if (const auto color = HVColorHelper::platformColorFromString(*text))
                m_fillColor = *color;
    }
}

void MNDoodleControllerFillTool::teardown()
{
    MNDoodleControllerBaseTool::teardown();
}

// Affects markers placed from now on, since mouse down copies this colour into the new marker;
// those already placed keep theirs.
void MNDoodleControllerFillTool::setFillColor(const platform::Color& color)
{
    if (color == m_fillColor)
        return;
    willChangeValueForKey("fillColor");
    m_fillColor = color;
    didChangeValueForKey("fillColor");
    saveValueToUserDefaultsWithKey(platform::Value(HVColorHelper::stringFromPlatformColor(color)), "fillColor");
}

platform::ValueArray MNDoodleControllerFillTool::propertyEditDictionariesForToolSettings() const
{
    platform::ValueArray descriptions = MNDoodleControllerBaseTool::propertyEditDictionariesForToolSettings();
    descriptions.push_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, "ColorValueEditor"},
        {Keys::kValueTargetKey, "fillColor"},
        {Keys::kValueTarget, platform::Value(std::const_pointer_cast<platform::Object>(shared_from_this()))},
        {Keys::kTextDescription, localized("_MNDoodleController_FillColor")}});
    // The help text is an entry without a target or key: it shows a label and edits nothing.
    descriptions.push_back(platform::ValueDictionary{{Keys::kPropertyEditorClassName, "HelpLabelValueEditor"},
                                                     {"LabelString", localized("_MNDoodleController_FillToolHelp")},
                                                     {"HasAdditionalSpacingToPrevious", true}});
    return descriptions;
}

// With several markers selected, the first one in the selection order counts. The property group
// and the remove button both ask here, so they act on the same marker as long as the selection
// stays the same.
std::shared_ptr<MNDoodleControllerLayerFillMarker> MNDoodleControllerFillTool::markerOfFirstSelectedFillMarkerHandle() const
{
    const auto controller = doodleController();
    const auto view = controller ? controller->canvasView() : nullptr;
    if (!view)
        return nullptr;
    for (const auto& handle : view->selectedHandles())
        if (isFillMarkerHandle(handle))
            return markerOf(handle);
    return nullptr;
}

platform::ValueArray MNDoodleControllerFillTool::additionalPropertyEditDictionaries() const
{
    platform::ValueArray descriptions = MNDoodleControllerBaseTool::additionalPropertyEditDictionaries();
    const auto marker = markerOfFirstSelectedFillMarkerHandle();
    if (!marker)
        return descriptions;
    // The colour editor targets the marker, not the tool, so an edit runs through the marker's own
    // setter with its undo step and change report. The button targets the tool and names the
    // action registered in classInfo.
    const platform::ValueArray built{
        platform::ValueDictionary{{Keys::kPropertyEditorClassName, "ColorValueEditor"},
                                  {Keys::kValueTargetKey, "platformColor"},
                                  {Keys::kValueTarget, platform::Value(std::static_pointer_cast<platform::Object>(marker))},
                                  {Keys::kTextDescription, localized("_MNDoodleController_FillColor")}},
        platform::ValueDictionary{{Keys::kPropertyEditorClassName, "ButtonValueEditor"},
                                  {Keys::kTarget, platform::Value(std::const_pointer_cast<platform::Object>(shared_from_this()))},
                                  {Keys::kAction, "removeSelectedFillMarkerFromHandles"},
                                  {Keys::kTitle, localized("_MNDoodleController_RemoveFillButton")}},
    };
    descriptions.push_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, "GroupValueEditor"},
        {Keys::kTitle, localized("_MNDoodleController_SelectedFillProperties")},
        {Keys::kGroupValueDescriptionProperties, built},
        {Keys::kIdentifier, kSelectedFillMarkerGroupIdentifier},
        {Keys::kOrder, std::int64_t(1200)},
    });
    return descriptions;
}

// Looks the marker up again when the button is pressed, because the selection may have changed
// since the button was described. Without a marker, controller or layer nothing happens.
void MNDoodleControllerFillTool::removeSelectedFillMarkerFromHandles()
{
    const auto marker = markerOfFirstSelectedFillMarkerHandle();
    const auto controller = doodleController();
    if (!marker || !controller || !controller->selectedLayer())
        return;
    controller->selectedLayer()->removeFillMarker(marker);
}

// Replaces rather than adds: a press in a hole that already has a marker removes that marker and
// places a new one at the pressed point in the current colour. A press outside the fillable holes
// changes nothing.
bool MNDoodleControllerFillTool::toolMouseDownAtPoint(Point point, std::uint64_t modifiers, int clickCount,
                                                      const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                                      const EventInformation& information)
{
    MNDoodleControllerBaseTool::toolMouseDownAtPoint(point, modifiers, clickCount, layer, canvas, information);
    const auto controller = doodleController();
    const auto selected = controller ? controller->selectedLayer() : nullptr;
    const auto hole = selected ? selected->bestFillableRunAtPoint(point) : nullptr;
    if (!hole)
        return true;
    selected->removeFillMarker(hole->associatedFillMarker());
    controller->beginLiveUpdates();
    const auto marker = selected->addNewFillMarker();
    // There is no early return on a null marker, since that would skip endLiveUpdates and leave
    // the begin call above without its partner.
    if (marker) {
        marker->setLocation(point);
        marker->setPlatformColor(m_fillColor);
    }
    if (const auto view = controller->canvasView()) {
        // The handles must be refreshed before the search, or the list could not yet contain one
        // for the marker just added.
        view->updateHandles();
        for (const auto& handle : view->currentHandles())
            if (marker && markerOf(handle) == marker) {
                // Selecting the new handle makes this marker the one whose colour and remove
                // button are offered. The loop ends at once, so it does not go on through a list
                // that the selection change might affect.
                view->setSelectedHandles({handle});
                break;
            }
    }
    controller->endLiveUpdates();
    return true;
}

// Dragging the mouse places no further markers; a marker is moved through the handle callbacks
// below. The base result is dropped and the event reported as handled.
bool MNDoodleControllerFillTool::toolMouseDraggedFromPointToPoint(Point from, Point to, std::uint64_t modifiers,
                                                                  const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                                                  const EventInformation& information)
{
    MNDoodleControllerBaseTool::toolMouseDraggedFromPointToPoint(from, to, modifiers, layer, canvas, information);
    return true;
}

bool MNDoodleControllerFillTool::toolMouseUpAtPoint(Point point, std::uint64_t modifiers, const Layer& layer,
                                                    MNDocumentCanvasViewServices* canvas, const EventInformation& information)
{
    MNDoodleControllerBaseTool::toolMouseUpAtPoint(point, modifiers, layer, canvas, information);
    return true;
}

bool MNDoodleControllerFillTool::toolMouseMovedToPoint(Point point, std::uint64_t modifiers, const Layer& layer,
                                                       MNDocumentCanvasViewServices* canvas)
{
    MNDoodleControllerBaseTool::toolMouseMovedToPoint(point, modifiers, layer, canvas);
    return true;
}

// Tints the holes that have no marker yet in faint red, at an alpha of 0.1, to show where a press
// would add a fill. Holes with a marker are left out, so their own colour is not tinted.
void MNDoodleControllerFillTool::drawInContextWithMousePointAndEventInformationAndMouseIsDown(
    MNBaseDrawingContext& context, Point point, const EventInformation& information, bool mouseIsDown)
{
    MNDoodleControllerBaseTool::drawInContextWithMousePointAndEventInformationAndMouseIsDown(context, point, information,
                                                                                            mouseIsDown);
    const auto controller = doodleController();
    const auto selected = controller ? controller->selectedLayer() : nullptr;
    if (!selected)
        return;
    const auto container = controller->objectsContainer();
    for (const auto& hole : selected->fillableRunsForCurrentStrokedPath())
        if (!hole->associatedFillMarker())
            hole->drawInContextInCanvasWithPlatformColorAndAlpha(context, container.get(), platform::Color::rgb(1, 0, 0, 1),
                                                                 0.1);
}

// Serial number 7 gives the prefix followed by 7. The number stays with the marker for life, so
// repeated calls name the same handle.
std::string MNDoodleControllerFillTool::handleIdentifierForMarker(const MNDoodleControllerLayerFillMarker& marker)
{
    return kFillMarkerHandlePrefix + std::to_string(marker.serialNumber());
}

// Without a selected layer the result is an empty list, not an empty optional, so the caller still
// gets an answer from this tool.
std::optional<MNDoodleControllerBaseTool::HandleList>
MNDoodleControllerFillTool::toolHandlesForCanvasForDoodleController(MNDocumentCanvasViewServices& canvas,
                                                                    MNDoodleController& controller)
{
    HandleList handles;
    const auto selected = controller.selectedLayer();
    if (!selected)
        return handles;
    const auto provider = std::dynamic_pointer_cast<MNDocumentCanvasViewHandleProvider>(controller.shared_from_this());
    for (const auto& marker : selected->fillMarkers()) {
        auto handle = canvas.handleForIdentifierForObject(handleIdentifierForMarker(*marker), provider);
        // A marker for which the canvas gives no handle is passed over, and the others still get
        // theirs.
        if (!handle)
            continue;
        handle->setType(MNDocumentCanvasViewHandle::TypeFillMarker);
        handle->setPosition(marker->location());
        handle->setCanBeSelected(true);
        // This is the link that markerOf follows back; without it, moving, selecting and removing
        // through the handle would not find the marker.
        handle->setUserData(platform::Value(std::static_pointer_cast<platform::Object>(marker)));
        handle->setUserData2(platform::ValueDictionary{{"platformColor", marker->platformColor()}});
        handles.push_back(std::move(handle));
    }
    return handles;
}

// Must come before the first move: while the flag is set, the marker stores new places without
// reporting them, which spares a rebuild for each mouse event.
void MNDoodleControllerFillTool::willBeginMovingToolHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    if (isFillMarkerHandle(handle))
        if (const auto marker = markerOf(handle))
            marker->setIsCurrentlyMoving(true);
}

void MNDoodleControllerFillTool::toolHandleHasBeenMoved(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, Point,
                                                        bool, bool, bool)
{
    if (!isFillMarkerHandle(handle))
        return;
    const auto marker = markerOf(handle);
    const auto controller = doodleController();
    if (!marker)
        return;
    // During a drag the handle leads and the marker follows, the reverse of
    // toolHandlesForCanvasForDoodleController. The place is read from the handle, and the point
    // passed in is not used.
    marker->setLocation(handle->position());
    if (controller && controller->selectedLayer())
        controller->selectedLayer()->makeFillMarkerFirstObjectInFillMarkersArray(marker);
}

// Clearing the flag makes the marker send the report held back during the drag. A marker that was
// not marked as moving sends nothing.
void MNDoodleControllerFillTool::didFinishMovingToolHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    if (isFillMarkerHandle(handle))
        if (const auto marker = markerOf(handle))
            marker->setIsCurrentlyMoving(false);
}

// The property descriptions are computed from the selection and have no setter that could announce
// a change. The pair of calls with nothing between them tells observers to fetch them again.
void MNDoodleControllerFillTool::selectedHandlesDidChange(const HandleList& selectedHandles)
{
    MNDoodleControllerBaseTool::selectedHandlesDidChange(selectedHandles);
    willChangeValueForKey("additionalPropertyEditDictionaries");
    didChangeValueForKey("additionalPropertyEditDictionaries");
}
