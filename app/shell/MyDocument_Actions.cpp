/*
 * Answers whether a menu command or toolbar item of the document is available now, and carries out
 * the menu commands. Both sides look selectors up in the same align and order tables and read the
 * view, the active container and the selection afresh on each call. validateDocumentAction gives
 * three answers: no value for a selector the document does not know, otherwise true or false.
 * performDocumentAction returns whether the selector was the document's to handle, not whether
 * anything changed. The deletion, duplication and undo checks at the end hold the rules that need
 * more than a single call.
 */
#include "app/shell/MyDocument.h"

#include "app/inspector/LocalizedText.h"
#include "app/mainwindow/MainWindow.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "app/inspector/ApplicationAlert.h"
#include "app/sheets/ShowroomSheet.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "platform/foundation/Bundle.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/presets/MNColorAdjustController.h"
#include "core/presets/MNCombineSuggestions.h"
#include "platform/foundation/Clipboard.h"
#include "platform/foundation/UndoManager.h"

#include <QAction>
#include <QApplication>

#include <set>

namespace {

using ContainerListOperation = void (MNObjectsContainer::*)(const MNBaseObjectList&);

// Pairs each selector with a member function that performDocumentAction calls on the active
// container with the root objects of the selection. An entry here is at once known to validation
// and performable. Validation tells the two kinds apart by the name alone, so a new distributing
// command must begin with "distribute".
const std::vector<std::pair<std::string, ContainerListOperation>>& alignOperations()
{
    static const std::vector<std::pair<std::string, ContainerListOperation>> operations = {
        {"alignLeft:", &MNObjectsContainer::alignObjectsToLeft},
        {"alignCenter:", &MNObjectsContainer::alignObjectsToCenter},
        {"alignRight:", &MNObjectsContainer::alignObjectsToRight},
        {"alignTop:", &MNObjectsContainer::alignObjectsToTop},
        {"alignMiddle:", &MNObjectsContainer::alignObjectsToMiddle},
        {"alignBottom:", &MNObjectsContainer::alignObjectsToBottom},
        {"distributeHorizontal:", &MNObjectsContainer::distributeObjectsHorizontal},
        {"distributeVertical:", &MNObjectsContainer::distributeObjectsVertical},
        {"distributeEvenly:", &MNObjectsContainer::distributeObjectsEvenly},
    };
    return operations;
}

using ClassListOperation = void (*)(const MNBaseObjectList&);

// These functions are static and work on the object list alone, hence the plain function pointers
// and a table type of their own. A new entry also needs a line in orderQuestion; otherwise
// validation falls through to its final return and the command is enabled whatever is selected.
const std::vector<std::pair<std::string, ClassListOperation>>& orderOperations()
{
    static const std::vector<std::pair<std::string, ClassListOperation>> operations = {
        {"bringToFront:", &MNObjectsContainer::bringToFront},
        {"sendToBack:", &MNObjectsContainer::sendToBack},
        {"moveOneCloserToFront:", &MNObjectsContainer::moveOneCloserToFront},
        {"moveOneCloserToBack:", &MNObjectsContainer::moveOneCloserToBack},
    };
    return operations;
}

// Serves both tables. The result points into a static table and so stays valid, and it is null
// when no entry matches the selector exactly, colon included.
template <typename Table>
auto findOperation(const Table& table, const std::string& selector) -> decltype(&table.front())
{
    for (const auto& entry : table)
        if (entry.first == selector)
            return &entry;
    return nullptr;
}

using OrderQuestion = bool (*)(const MNBaseObjectList&);

// Gives the question that goes with an order command. Null means that the selector is not an order
// command, and the validator uses that to move on to its next test.
OrderQuestion orderQuestion(const std::string& selector)
{
    if (selector == "bringToFront:")
        return &MNObjectsContainer::canBringToFront;
    if (selector == "sendToBack:")
        return &MNObjectsContainer::canSendToBack;
    if (selector == "moveOneCloserToFront:")
        return &MNObjectsContainer::canMoveOneCloserToFront;
    if (selector == "moveOneCloserToBack:")
        return &MNObjectsContainer::canMoveOneCloserToBack;
    return nullptr;
}

// A null view counts as not allowed, so callers may use the view without another test once this
// has returned true.
bool normalEditingAllowed(const MNDocumentCanvasView* view)
{
    // A single-object tool may switch the ordinary editing commands off while it runs.
    return view != nullptr && view->normalEditFunctionsShouldBeEnabledAccordingToObjectForSingleObjectToolMode();
}

} // namespace

// The order of the steps matters: the item's check mark or title is set first, then the modes that
// disable everything are tested, and only then come the conditions of the single commands.
std::optional<bool> MyDocument::validateDocumentAction(const std::string& selector, QAction& item)
{
    const bool known = addObjectCommandForSelector(selector) || findOperation(orderOperations(), selector) ||
                       findOperation(alignOperations(), selector) || isDocumentCommand(selector) ||
                       isViewCommand(selector) || isPlacementCommand(selector);
    // No value is different from false: it says that the selector is not one of the document's,
    // and the item is left untouched.
    if (!known)
        return std::nullopt;
    auto* view = documentCanvasView();
    auto container = activeObjectsContainer();
    // Done before the early returns, so the check marks show the real state even when the command
    // is disabled, as in viewing mode. Without an active container they are off.
    if (selector == "toggleSnapping:" || selector == "toggleRulers:" || selector == "toggleRulerGuides:") {
        bool on = false;
        if (container)
            on = selector == "toggleSnapping:" ? container->snappingEnabled()
                 : selector == "toggleRulers:" ? container->showRulers()
                                               : container->showRulerGuides();
        item.setCheckable(true);
        item.setChecked(on);
    }
    // The title follows the mode even while the command is disabled; without a view it offers to
    // enter focus mode.
    if (selector == "focus:")
        item.setText(localizedAppText(view && view->isInFocusMode() ? "_MyDocument_ExitFocusMode" : "_MyDocument_FocusOnSelection"));
    // Past this line the view is not null, and the code below relies on that.
    if (isInViewingMode() || hasEnteredVersionsBrowser() || !normalEditingAllowed(view))
        return false;
    // This tests whether there is an answer, not what it is: an optional that holds false is
    // returned here as well.
    if (auto answer = validateViewCommand(selector))
        return answer;
    if (isPlacementCommand(selector))
        return container && isPlacementCommandAvailable(selector);
    const MNBaseObjectList selection = view->selectedObjects();
    const bool selected = !selection.empty();
    const bool holdsRootObjects = container && !container->objects().empty();
    if (const auto* command = addObjectCommandForSelector(selector))
        return container && isObjectClassAvailable(*command);
    // One background object in the selection is enough to refuse. With nothing selected the
    // command stays available as long as there is a container, because duplicateSelection then
    // copies the whole canvas.
    if (selector == "duplicate:") {
        for (const auto& object : selection)
            if (object && object->isKindOfClass("MNBackgroundObject"))
                return false;
        return selected || container;
    }
    if (selector == "delete:" || selector == "copy:" || selector == "cut:" || selector == "deselectAll:")
        return selected;
    if (selector == "addInstance:")
        return selected;
    if (selector == "convertToPath:")
        return view->canConvertObjectsToPathObjects(selection);
    if (selector == "paste:")
        return view->canAddObjectsFromPasteboard(*platform::Clipboard::general());
    // The last canvas cannot be deleted: with two canvases the command is available, with one it
    // is not.
    if (selector == "deleteObjectsContainer:")
        return container && m_document && m_document->objectsContainers().size() > 1;
    if (selector == "duplicateObjectsContainer:" || selector == "addNewObjectsContainer:" ||
        selector == "addHorizontalRulerGuide:" || selector == "addVerticalRulerGuide:" ||
        selector == "addEmptyGroupWithoutGroupingSelection:")
        return container != nullptr;
    if (selector == "toggleSnapping:" || selector == "toggleRulers:" || selector == "toggleRulerGuides:")
        return true;
    // Every selected object must be a group, so a group together with a plain shape is refused. An
    // empty selection passes the loop unhindered and is turned down by the return after it.
    if (selector == "ungroup:") {
        for (const auto& object : selection)
            if (!object || !object->isKindOfClass("MNGroupObject"))
                return false;
        return selected;
    }
    if (selector == "addGroup:")
        return selected &&
               MNGroupObject::canCreateGroupFromObjects(MNObjectsContainer::rootObjectsOfObjects(selection));
    // Any selection will do here, since performDocumentAction skips the objects that cannot be
    // mirrored.
    if (selector == "mirrorHorizontal:" || selector == "mirrorVertical:")
        return selected;
    if (selector == "selectAll:")
        return holdsRootObjects;
    // In focus mode the command means leaving it, which needs no selection; the selection counts
    // only for entering.
    if (selector == "focus:")
        return view->isInFocusMode() || view->canEnterFocusModeForObjects(selection);
    if (selector == "addBackground:")
        return !view->isInFocusMode();
    if (auto question = orderQuestion(selector))
        return question(selection);
    if (findOperation(alignOperations(), selector)) {
        const auto roots = MNObjectsContainer::rootObjectsOfObjects(selection);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: "distributeEvenly:" gives 0, "alignLeft:" gives npos.
        const bool distribute = selector.rfind("distribute", 0) == 0;
        return container &&
               (distribute ? container->canDistributeObjects(roots) : container->canAlignObjects(roots));
    }
    return true;
}

// Lists the document's own selectors that are in neither operation table. A command performed
// below but absent here, from the tables and from the other lookups would be reported as unknown
// by validateDocumentAction. performDocumentAction also uses the list to claim a selector when
// there is no canvas to run it on.
bool MyDocument::isDocumentCommand(const std::string& selector)
{
    static const std::set<std::string> commands = {"addBackground:",
                                                   "addInstance:",
                                                   "addHorizontalRulerGuide:",
                                                   "addVerticalRulerGuide:",
                                                   "selectAll:",
                                                   "deselectAll:",
                                                   "delete:",
                                                   "duplicate:",
                                                   "convertToPath:",
                                                   "copy:",
                                                   "cut:",
                                                   "paste:",
                                                   "addGroup:",
                                                   "ungroup:",
                                                   "addEmptyGroupWithoutGroupingSelection:",
                                                   "mirrorHorizontal:",
                                                   "mirrorVertical:",
                                                   "addNewObjectsContainer:",
                                                   "deleteObjectsContainer:",
                                                   "duplicateObjectsContainer:",
                                                   "toggleSnapping:",
                                                   "toggleRulers:",
                                                   "toggleRulerGuides:",
                                                   "focus:"};
    return commands.count(selector) != 0;
}

// Toolbar items go by identifiers of their own, not by selectors. An identifier without a
// condition here is enabled, except in viewing mode and the versions browser, where everything is
// off.
bool MyDocument::validateToolbarItem(const std::string& identifier)
{
    if (isInViewingMode() || hasEnteredVersionsBrowser())
        return false;
    auto* view = documentCanvasView();
    auto container = activeObjectsContainer();
    const bool editing = normalEditingAllowed(view);
    // Without a view the selection is simply empty, so the tests below need no null check for it.
    const MNBaseObjectList selection = view ? view->selectedObjects() : MNBaseObjectList{};
    const bool selected = !selection.empty();
    const bool directCanvas = view && view->directlySelectedObjectsContainer();
    auto undoManager = windowWillReturnUndoManager();
    // There are two ways to be enabled: objects are selected and editing is allowed, or a canvas
    // itself is selected and it is not the last one.
    if (identifier == "Delete")
        return (selected && editing) ||
               (directCanvas && m_document && m_document->objectsContainers().size() > 1);
    if (identifier == "Duplicate")
        return (selected || directCanvas) && editing;
    // Testing editing first protects the call after it, since editing is false when the view is
    // null.
    if (identifier == "Focus")
        return editing && view->canEnterFocusModeForObjects(selection);
    if (identifier == "Combine")
        return editing && MNCombineSuggestions::canSuggestCombinesWithSelectedObjectsInObjectsContainer(selection, container);
    if (identifier == "ColorAdjust")
        return editing && MNColorAdjustController::canAdjustColorsOfObjects(selection);
    if (identifier == "Align" || identifier == "Distribute") {
        const auto roots = MNObjectsContainer::rootObjectsOfObjects(selection);
        return editing && container &&
               (identifier == "Align" ? container->canAlignObjects(roots)
                                      : container->canDistributeObjects(roots));
    }
    if (identifier == "Showroom")
        return container && !container->objects().empty();
    // A grouping level above zero means that an undo group is still open, so the button stays off
    // until it closes. undoOrRedoIsAllowed keeps the same rule.
    if (identifier == "Undo")
        return undoManager && undoManager->canUndo() && undoManager->groupingLevel() == 0;
    if (identifier == "Redo")
        return undoManager && undoManager->canRedo() && undoManager->groupingLevel() == 0;
    return true;
}

bool MyDocument::performDocumentAction(const std::string& selector)
{
    // Commands that add objects, and those up to the test for view and container, are handled
    // first because they do not depend on the view and container fetched here.
    if (const auto* command = addObjectCommandForSelector(selector)) {
        addObjectForCommand(*command);
        return true;
    }
    auto* view = documentCanvasView();
    auto container = activeObjectsContainer();
    if (performPlacementCommand(selector))
        return true;
    if (selector == "addBackground:") {
        addBackground();
        return true;
    }
    if (selector == "addInstance:") {
        addInstance();
        return true;
    }
    if (selector == "addHorizontalRulerGuide:" || selector == "addVerticalRulerGuide:") {
        addRulerGuide(selector == "addHorizontalRulerGuide:");
        return true;
    }
    // Runs ahead of the test for a container, because duplicateSelection deals with a missing
    // view, selection or canvas itself.
    if (selector == "duplicate:") {
        duplicateSelection();
        return true;
    }
    // With no canvas to work on, the document's own selectors are still claimed as handled and
    // nothing happens; others return false.
    if (!view || !container)
        return isDocumentCommand(selector) || findOperation(orderOperations(), selector) ||
               findOperation(alignOperations(), selector);
    // A copy of the list, so a command that changes the view's selection does not alter the
    // objects it is still working through.
    const MNBaseObjectList selection = view->selectedObjects();
    if (selector == "copy:")
        copy();
    else if (selector == "cut:")
        cut();
    else if (selector == "paste:")
        paste();
    else if (selector == "addGroup:")
        addGroup();
    else if (selector == "focus:")
        view->isInFocusMode() ? view->exitFocusMode() : view->enterFocusModeForObjects(selection);
    else if (selector == "ungroup:")
        ungroup();
    else if (selector == "addEmptyGroupWithoutGroupingSelection:")
        addEmptyGroupWithoutGroupingSelection();
    else if (selector == "selectAll:")
        view->setSelectedObjects(container->allUnlockedObjectsIncludingSubObjects());
    else if (selector == "deselectAll:")
        view->setSelectedObjects({});
    else if (selector == "delete:")
        deleteSelection();
    else if (selector == "convertToPath:")
        view->convertObjectsToPathObjects(MNBaseObjectList(selection));
    else if (const auto* order = findOperation(orderOperations(), selector))
        order->second(selection);
    else if (const auto* align = findOperation(alignOperations(), selector))
        (container.get()->*align->second)(MNObjectsContainer::rootObjectsOfObjects(selection));
    else if (selector == "mirrorHorizontal:" || selector == "mirrorVertical:") {
        // Objects are mirrored one by one; those that cannot be mirrored are passed over and do
        // not stop the rest.
        for (const auto& object : selection)
            if (object && object->canMirrorObject())
                selector == "mirrorHorizontal:" ? object->mirrorHorizontal() : object->mirrorVertical();
    } else if (selector == "addNewObjectsContainer:")
        m_document->addNewObjectsContainer();
    else if (selector == "deleteObjectsContainer:")
        m_document->removeObjectsContainer(container);
    else if (selector == "duplicateObjectsContainer:")
        m_document->duplicateAndAddObjectsContainer(container);
    else if (selector == "toggleSnapping:")
        container->setSnappingEnabled(!container->snappingEnabled());
    else if (selector == "toggleRulers:")
        container->setShowRulers(!container->showRulers());
    else if (selector == "toggleRulerGuides:")
        container->setShowRulerGuides(!container->showRulerGuides());
    else
        return false;
    // Reached by every branch that matched, even if the command found nothing to change.
    return true;
}

void MyDocument::deleteSelection()
{
    auto* view = documentCanvasView();
    auto container = activeObjectsContainer();
    if (!view)
        return;
    // Instances showing what is deleted would be left pointing at nothing: ask first.
    if (container && !view->isInSingleObjectToolMode() &&
        container->needsToWarnAboutOrphanedInstancesWhenDeletingObjects(view->selectedObjects())) {
        const auto core = platform::Bundle::named("core");
        const auto app = platform::Bundle::named("app");
        AlertRequest request;
        request.messageText = app->localizedStringForKey("_MyDocument_ObjectsAboutToDeleteAreReferencedByInstances_Message");
        request.informativeText =
            app->localizedStringForKey("_MyDocument_ObjectsAboutToDeleteAreReferencedByInstances_Informative");
        // The order of the buttons is part of the logic: the callback takes the first one as
        // consent, so swapping them would make Cancel delete.
        request.buttons = {core->localizedStringForKey("_Common_Delete"), core->localizedStringForKey("_Common_Cancel")};
        request.window = m_mainWindow.get();
        // The document is held weakly, so an answer that comes after it is gone does nothing. The
        // view is fetched again for the same reason instead of being captured.
        std::weak_ptr<MyDocument> weak = weak_from_this();
        ApplicationAlert::runAlert(std::move(request), [weak](int returnCode) {
            if (auto self = weak.lock(); self && returnCode == ApplicationAlert::kFirstButtonReturn)
                if (auto* canvasView = self->documentCanvasView())
                    canvasView->deleteSelection();
        });
        // Nothing has been deleted yet; that is left to the callback. It calls the view directly,
        // because going through this method again would bring up the same question.
        return;
    }
    // A widget open for what is deleted must not outlive it, even one that asked to stay.
    BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
    view->deleteSelection();
}

// What gets duplicated depends on the selection: the selected objects if there are any, otherwise
// the active canvas. If there is no canvas either, a beep tells the user that nothing was done.
void MyDocument::duplicateSelection()
{
    auto* view = documentCanvasView();
    if (!view)
        return;
    if (view->selectedObjects().empty()) {
        // Nothing selected: the whole canvas is what there is to duplicate.
        if (auto container = activeObjectsContainer(); container && m_document)
            m_document->duplicateAndAddObjectsContainer(container);
        else
            QApplication::beep();
        return;
    }
    const MNBaseObjectList copies = view->duplicateSelection();
    // Only the first copy is revealed. The list may be empty, and front() must not be called on an
    // empty list.
    if (!copies.empty())
        revealObject(copies.front());
}

// Returns false when there is no undo manager at all, so a caller that got true can count on one
// being there.
bool MyDocument::undoOrRedoIsAllowed() const
{
    // This is the manager in use at the moment. The showroom's condition applies only if that is
    // the showroom's own manager and its sheet is open; a sheet that no longer exists fails the
    // lock and is ignored.
    auto undoManager = windowWillReturnUndoManager();
    // The showroom's edit is not finished while its scene is still coming in.
    if (auto showroom = m_showroomSheet.lock(); showroom && showroom->isOpen() && undoManager == showroom->showroomUndoManager())
        if (!showroom->acceptsUndoOrRedo())
            return false;
    // A drag keeps its group open until the mouse goes up; undoing into it would tear it apart.
    return undoManager && undoManager->groupingLevel() == 0;
}
