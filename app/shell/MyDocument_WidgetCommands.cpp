/*
 * Opens the floating widgets for grid, labels, snapping, object templates, combining and colour
 * adjustment, and the sheet for editing labels. Performing runs the validation itself, so a
 * command that is disabled in a menu also does nothing when it arrives another way. A widget
 * command then follows a fixed path: close the widget that is open, build and initialise the new
 * one, record its opener, and show it for the sender. The sheet leaves that path early because it
 * is attached to the window.
 */
#include "app/shell/MyDocument.h"

#include "app/color/ColorAdjustWidget.h"
#include "app/inspector/CanvasLabelsConfigurationWidget.h"
#include "app/inspector/CombinePreviewWidget.h"
#include "app/inspector/GridConfigurationWidget.h"
#include "app/inspector/ObjectTemplatesWidget.h"
#include "app/inspector/SnappingConfigurationWidget.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/sheets/EditLabelsSheet.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/model/MNObjectsContainer.h"
#include "core/presets/MNColorAdjustController.h"
#include "core/presets/MNCombineSuggestions.h"
#include "core/presets/MNObjectTemplatesManager.h"

#include <QAction>
#include <QWidget>

#include <set>

bool MyDocument::isWidgetCommand(const std::string& selector)
{
    static const std::set<std::string> commands{"grid:",           "labels:",  "snapping:",   "editAvailableLabels:",
                                                "objectTemplates:", "combine:", "colorAdjust:"};
    return commands.count(selector) != 0;
}

std::optional<bool> MyDocument::validateWidgetCommand(const std::string& selector) const
{
    if (!isWidgetCommand(selector))
        return std::nullopt;
    auto* view = documentCanvasView();
    // These conditions refuse the whole group at once, before the selection or the container is
    // looked at.
    if (isInViewingMode() || hasEnteredVersionsBrowser() || !view ||
        !view->normalEditFunctionsShouldBeEnabledAccordingToObjectForSingleObjectToolMode())
        return false;
    const auto container = activeObjectsContainer();
    // Judges the selected objects, while colorAdjust: below judges the selected root objects.
    if (selector == "combine:")
        return container && MNCombineSuggestions::canSuggestCombinesWithSelectedObjectsInObjectsContainer(view->selectedObjects(),
                                                                                                         container);
    if (selector == "colorAdjust:")
        return container && MNColorAdjustController::canAdjustColorsOfObjects(view->allSelectedRootObjects());
    // The other five commands need a container and nothing from the selection.
    return container != nullptr;
}

bool MyDocument::performWidgetCommand(const std::string& selector, QObject* sender)
{
    if (!isWidgetCommand(selector))
        return false;
    auto container = activeObjectsContainer();
    // An empty optional and one holding false both differ from true, so only an explicit yes goes
    // on. The window is tested here because the validation has no test for it.
    if (!m_mainWindow || !container || validateWidgetCommand(selector) != true)
        return true;
    if (selector == "editAvailableLabels:") {
        EditLabelsSheet::initWithObjectsContainerAndDocument(container, m_document)->openAsSheetModalForWindow(m_mainWindow.get());
        return true;
    }
    // A button of a bar is the view the widget points at; a menu item has none.
    QWidget* anchor = qobject_cast<QWidget*>(sender);
    // A second click on the button that opened the open widget only closes it.
    if (BaseFloatingWidget::closeCurrentlyOpenWidgetsAndCheckWhetherOpenerHadOne(anchor))
        return true;
    // With the labels widget open, a click on the grid button closes it and comes here to build
    // the grid widget; a second click on the grid button closes that one and has already returned
    // above.
    std::shared_ptr<BaseFloatingWidget> widget;
    int edge = BaseFloatingWidget::MaxYEdge;
    // May be null. The combine: and colorAdjust: branches then see an empty list of roots, while
    // objectTemplates: and labels: pass the null on.
    const auto canvasView = m_mainWindow->documentCanvasView() ? m_mainWindow->documentCanvasView()->canvasView() : nullptr;
    if (selector == "objectTemplates:") {
        auto templates = std::make_shared<ObjectTemplatesWidget>();
        templates->initWithDocumentCanvasViewAndTemplateType(canvasView, MNObjectTemplatesManager::kObjectTemplates);
        widget = templates;
        edge = BaseFloatingWidget::MaxXEdge;
    } else if (selector == "combine:") {
        // One object is combined with its neighbours, several with one another.
        const MNBaseObjectList roots = canvasView ? canvasView->allSelectedRootObjects() : MNBaseObjectList{};
        // The validation looked at selectedObjects(), not at the roots, so an empty list is still
        // possible here, and front() below needs at least one entry.
        if (roots.empty())
            return true;
        auto combine = std::make_shared<CombinePreviewWidget>();
        if (roots.size() == 1)
            combine->initWithObjectsContainerAndDocumentCanvasViewAndObjectToSuggestCombines(container, canvasView, roots.front());
        else
            combine->initWithObjectsContainerAndDocumentCanvasViewAndObjectsToCombine(container, canvasView, roots);
        widget = combine;
    } else if (selector == "colorAdjust:") {
        // The root selection's colours, changed with this document's undo.
        const MNBaseObjectList roots = canvasView ? canvasView->allSelectedRootObjects() : MNBaseObjectList{};
        // Asked again of the very list the controller gets, which is empty when there is no canvas
        // view. A widget that was open has been closed by now, even if none follows.
        if (!MNColorAdjustController::canAdjustColorsOfObjects(roots))
            return true;
        auto adjust = std::make_shared<ColorAdjustWidget>();
        adjust->initWithColorAdjustController(MNColorAdjustController::create(roots, undoManager()));
        widget = adjust;
    } else if (selector == "grid:") {
        auto grid = std::make_shared<GridConfigurationWidget>();
        grid->initWithDocumentAndObjectsContainer(m_document, container);
        widget = grid;
    } else if (selector == "labels:") {
        auto labels = std::make_shared<CanvasLabelsConfigurationWidget>();
        labels->initWithDocumentCanvasViewAndWindowForSheet(canvasView, m_mainWindow.get());
        widget = labels;
    } else {
        // This branch stands for snapping:, the one selector of the set not named above. A new
        // widget command needs its own branch before it, or it would open the snapping widget.
        auto snapping = std::make_shared<SnappingConfigurationWidget>();
        snapping->initWithObjectsContainer(container);
        widget = snapping;
    }
    // Records the same anchor that was asked about above, which is how the next click on that
    // button can be recognised as a closing one. A menu item leaves it null.
    widget->setOpenerInformation(anchor);
    showFloatingWidgetForSender(*widget, sender, edge);
    return true;
}
