/*
 * Validates and runs the canvas view commands (zoom, centring, render mode) and the filter
 * commands that reach the document as selector strings. Both entry points ask the same set of
 * names first, so a caller can tell a selector that doesn't belong here from a known one that
 * can't run now. Filter commands work on the view's current selection; zoom commands go to the
 * view, and the main window then hears that the zoom factor changed. View and selection are
 * fetched anew on each call, so nothing is remembered between validating and performing.
 */
#include "app/shell/MyDocument.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/filters/MNStylePreset.h"

#include <QAction>

#include <set>

// The set is built once, on first use, and gates both validating and performing. A selector added
// here without a branch of its own would validate as enabled whenever there is a view and, when
// performed, would run into the zoom part at the end, where it turns off the automatic fit.
bool MyDocument::isViewCommand(const std::string& selector)
{
    static const std::set<std::string> commands = {"canvasCenter:",
                                                   "canvasZoomIn:",
                                                   "canvasZoomOut:",
                                                   "canvasZoom100Percent:",
                                                   "canvasZoomSizeToFitButNotOver100Percent:",
                                                   "canvasZoomSizeToFit:",
                                                   "canvasZoomSizeToFitToNearestLevel:",
                                                   "setRenderMode:",
                                                   "clearAllFilters:",
                                                   "copyFilters:",
                                                   "pasteFilters:",
                                                   "saveFiltersAsPreset:"};
    return commands.count(selector) != 0;
}

// Gives nullopt for a selector that is no view command, false for one that can't run now and true
// for one that can. What is left after the filter commands needs nothing but a view.
std::optional<bool> MyDocument::validateViewCommand(const std::string& selector) const
{
    if (!isViewCommand(selector))
        return std::nullopt;
    auto* view = documentCanvasView();
    if (selector == "clearAllFilters:") {
        if (!view || view->isInSingleObjectToolMode())
            return false;
        // One object with filters is enough: of three selected objects where only the last has
        // any, the loop reaches the third and answers true. Null entries and objects without a
        // collection are passed over.
        for (const auto& object : view->selectedObjects())
            if (object && object->filterCollection() && !object->filterCollection()->filters().empty())
                return true;
        return false;
    }
    if (selector == "copyFilters:" || selector == "saveFiltersAsPreset:") {
        if (!view)
            return false;
        const auto selection = view->selectedObjects();
        // The size is tested before front() is called, because front() of an empty list is
        // undefined.
        return selection.size() == 1 && selection.front() &&
               MNStylePreset::canCreatePresetFromObjectIncludingFiltersAndIncludeObjectProperties(*selection.front(),
                                                                                               true, true);
    }
    if (selector == "pasteFilters:")
        return view && MNStylePreset::canApplyFiltersFromPasteboard();
    // Zooming, centring and the render mode only change how the canvas is shown.
    return view != nullptr;
}

// The result tells whether the selector belongs to this group, not whether anything changed: a
// known command without a window or view, or with an unsuitable selection, still counts as
// handled.
bool MyDocument::performViewCommand(const std::string& selector, QObject* sender)
{
    if (!isViewCommand(selector))
        return false;
    auto* area = m_mainWindow ? m_mainWindow->documentCanvasView() : nullptr;
    auto* view = documentCanvasView();
    if (!area || !view)
        return true;
    if (selector == "setRenderMode:") {
        setRenderMode(sender);
        return true;
    }
    if (selector == "clearAllFilters:") {
        clearAllFilters();
        return true;
    }
    const MNBaseObjectList selection = view->selectedObjects();
    if (selector == "copyFilters:") {
        // The selection is tested again because this method doesn't call validateViewCommand and
        // may be reached without it.
        if (selection.size() == 1 && selection.front())
            MNStylePreset::copyFilterPresetToPasteboardFromObject(*selection.front());
        return true;
    }
    if (selector == "pasteFilters:") {
        for (const auto& object : selection)
            MNStylePreset::applyFilterPresetFromPasteboardFromObject(object);
        return true;
    }
    if (selector == "saveFiltersAsPreset:") {
        // Asked with the same two flags as in the validation and in the creation below, so all
        // three judge the same kind of preset. A null preset saves nothing.
        if (selection.size() == 1 && selection.front() &&
            MNStylePreset::canCreatePresetFromObjectIncludingFiltersAndIncludeObjectProperties(*selection.front(), true,
                                                                                            true))
            if (auto preset = MNStylePreset::presetFromObjectIncludingFiltersAndIncludeObjectProperties(
                    *selection.front(), true, true))
                MNStylePreset::saveFilterPresetToUserPresets(*preset);
        return true;
    }
    // Every zoom but the fit ones ends the automatic fit, as the zoom controls do.
    if (selector != "canvasZoomSizeToFit:" && selector != "canvasCenter:")
        area->setAutoAdjustZoomSizeToFitIfViewIsResized(false);
    // Seven selectors get this far. canvasCenter: and canvasZoomSizeToFit: have left the automatic
    // fit setting alone; the other five have just switched it off.
    if (selector == "canvasCenter:")
        view->canvasCenter();
    else if (selector == "canvasZoomIn:")
        view->canvasZoomIn();
    else if (selector == "canvasZoomOut:")
        view->canvasZoomOut();
    else if (selector == "canvasZoom100Percent:")
        view->canvasZoom100Percent();
    else if (selector == "canvasZoomSizeToFitButNotOver100Percent:")
        view->canvasZoomSizeToFitButNotOver100Percent();
    else if (selector == "canvasZoomSizeToFit:")
        view->canvasZoomSizeToFit();
    else if (selector == "canvasZoomSizeToFitToNearestLevel:")
        view->canvasZoomSizeToFitToNearestLevel();
    // Runs after every command of the chain, centring included. The window needs no test here,
    // since area was reached through it and found non-null above.
    m_mainWindow->canvasViewDidChangeZoomFactor();
    return true;
}

void MyDocument::setRenderMode(QObject* sender)
{
    // A menu entry carries the mode as its value; any other sender (a push button, a key)
    // changes nothing.
    auto* item = qobject_cast<QAction*>(sender);
    if (!item || !m_mainWindow)
        return;
    // toInt gives 0 for a missing or unreadable value, and 0 is also the full mode. Without the
    // flag, an entry carrying no number would switch the canvas to full.
    bool isNumber = false;
    const int mode = item->data().toInt(&isNumber);
    if (!isNumber)
        return;
    // 0 full, 1 pixel-aligned, 2 wireframe (the X-ray view); the window refuses other values.
    m_mainWindow->setRenderMode(mode);
}

void MyDocument::clearAllFilters()
{
    auto* view = documentCanvasView();
    if (!view)
        return;
    const MNBaseObjectList selection = view->selectedObjects();
    for (const auto& object : selection) {
        if (!object || !object->filterCollection())
            continue;
        // If objects A and B use one shared style and only A is selected, A moves to a new empty
        // collection and B keeps its filters. Flushing the shared collection would clear both.
        if (object->filterCollection()->isSharedFilterCollection()) {
            // The shared style keeps its filters for its other users: this object gets an
            // empty style of its own.
            object->setFilterCollection(MNFilterCollection::createForSingleObject(object->objectsContainer()));
        } else {
            // This collection isn't shared, so it is emptied in place and the object keeps it.
            object->filterCollection()->flushFilters();
        }
    }
}
