/*
 * Holds the window's helpers for panels, popups and floating widgets: the rollover panel at the
 * right edge, the vector export report, the canvas context menu and the in-place color pickers.
 * Most of them return early when the canvas area or background view is absent. Open pickers are
 * kept in a map by canvas handle, which is filled once a picker is shown and emptied by its
 * will-close action. Callbacks that may run later hold guarded pointers to the window or splitter.
 */
#include "app/mainwindow/MainWindow.h"

#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/mainwindow/MainWindowSplitView.h"
#include "app/mainwindow/ToolsContentView.h"
#include "app/color/ColorPickerWidget.h"
#include "app/panels/ObjectsOptionsMenuBuilder.h"
#include "app/panels/BackgroundView.h"
#include "app/panels/BaseContainerContentView.h"
#include "app/panels/ContainerView.h"
#include "app/panels/FloatingWindowContainerView.h"
#include "app/panels/ContainerViewRolloverTargetView.h"
#include "app/panels/LayersContentViewProtocol.h"
#include "app/sheets/VectorExportComplaintsWidget.h"
#include "app/mainwindow/MainWindowDocument.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/paint/MNColorHandle.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/model/MNBaseObject.h"

#include <QAction>
#include <QMenu>
#include <QResizeEvent>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <cmath>

void MainWindow::validateToolsPalette()
{
    if (!m_leftToolsContainerView)
        return;
    for (auto* panel : m_leftToolsContainerView->allContentViews())
        if (auto* tools = dynamic_cast<ToolsContentView*>(panel))
            tools->validateItems();
}

// Places a panel over the right side column if that is visible, otherwise over a strip 300 wide at
// the right edge. The outer splitter stays disabled until the panel's will-close block runs.
// Returns null without a background view or content view.
ContainerViewRolloverTargetView* MainWindow::rolloverTargetViewForContainerViewAndContentView(
    ContainerView& containerView, BaseContainerContentView* contentView)
{
    if (!m_backgroundView || !contentView)
        return nullptr;
    QWidget* windowContent = m_backgroundView->viewForSubViews();
    const QRect bounds = windowContent->rect();
    // The toolbar sits above the window's content here, so nothing of the content lies under it.
    const int topInset = 0;
    QRect band;
    if (m_rightSideSplitView && m_rightSideSplitView->parentWidget() == m_outerSplitView &&
        m_rightSideSplitView->isVisible()) {
        band = QRect(m_rightSideSplitView->mapTo(windowContent, QPoint(0, 0)), m_rightSideSplitView->size());
        band.setTop(band.top() + topInset);
    } else {
        // QRect::right() is one less than the true edge, hence the + 1. At a width of 1000 the
        // strip starts at 999 + 1 - 300 = 700 and ends flush with the content.
        band = QRect(bounds.right() + 1 - 300, bounds.top() + topInset, 300, bounds.height() - topInset);
    }
    const int minimumWidth = int(std::ceil(contentView->minimumSize().width()));
    if (band.width() < minimumWidth) {
        // Widens to the left and keeps the right edge in place: a minimum of 360 in a content 1000
        // wide gives left 640 and width 360. setLeft alone changes the width as well, so the width
        // is set afterwards.
        band.setLeft(bounds.width() - minimumWidth);
        band.setWidth(minimumWidth);
    }
    auto* target = new ContainerViewRolloverTargetView(band, containerView, contentView, windowContent);
    QPointer<MainWindowSplitView> outer = m_outerSplitView;
    target->setTargetViewWillCloseBlock([outer] {
        if (outer)
            outer->setDisabled(false);
    });
    // The dividers must not move under the panel while it is shown.
    if (m_outerSplitView)
        m_outerSplitView->setDisabled(true);
    return target;
}

// Shifts open panels by the change in width and stretches them by the change in height. Going from
// 1000 x 700 to 1200 x 750 moves a panel 200 to the right and makes it 50 taller at the same
// width. An event without a valid old size gives no difference to apply.
void MainWindow::keepRolloverTargetViewsAtTheRightEdge(const QResizeEvent& event)
{
    if (!m_backgroundView || !event.oldSize().isValid())
        return;
    const QSize change = event.size() - event.oldSize();
    // The target view class has no meta-object of its own, so it is told apart by its C++ type.
    for (QObject* child : m_backgroundView->viewForSubViews()->children())
        if (auto* target = dynamic_cast<ContainerViewRolloverTargetView*>(child))
            target->setGeometry(target->geometry().adjusted(change.width(), 0, change.width(), change.height()));
}

// Shows the report next to whatever sent the command: a widget directly, a toolbar action through
// its button, an Export menu entry through the Export button. A sender that leads to no view gets
// the fixed spot near the top right.
void MainWindow::checkForVectorExport(QObject* sender)
{
    if (!m_canvasArea)
        return;
    auto widget = std::make_shared<VectorExportComplaintsWidget>();
    QPointer<MainWindow> window = this;
    widget->initWithObjectsContainerAndActionToRevealObject(
        m_canvasArea->activeObjectsContainer(), [window](const std::shared_ptr<MNBaseObject>& object) {
            if (window)
                window->vectorExportComplaintsWidgetWantsToRevealObject(object);
        });
    QWidget* view = qobject_cast<QWidget*>(sender);
    // A toolbar entry is an action; its button is the view to point at.
    if (!view)
        if (auto* action = qobject_cast<QAction*>(sender); action && m_toolbar) {
            view = m_toolbar->widgetForAction(action);
            // An entry of the toolbar's Export menu points at the Export button.
            QAction* exportItem = toolbarItemForItemIdentifier("Export");
            if (!view && exportItem && exportItem->menu() && exportItem->menu()->actions().contains(action))
                view = m_toolbar->widgetForAction(exportItem);
        }
    if (view) {
        widget->showAttachedToViewWithSizeAndPreferredEdge(view, QSize(), BaseFloatingWidget::MaxYEdge);
        return;
    }
    // From the menu bar: near the top right corner of the window's content (y-up (w - 20, h - 10)).
    QWidget* content = centralWidget();
    widget->showAtPointOfView(QPoint(content->width() - 20, 10), content);
}

void MainWindow::vectorExportComplaintsWidgetWantsToRevealObject(const std::shared_ptr<MNBaseObject>& object)
{
    if (object && m_canvasArea)
        m_canvasArea->canvasView()->setSelectedObjects({object});
}

// Asks whether a command is known, not whether it is enabled now. The first responder in the chain
// that gives an answer ends the search, even if the answer is no; commands that still wait for the
// canvas view are then refused.
bool MainWindow::isActionAvailable(const std::string& selector)
{
    QAction probe;
    probe.setObjectName(QString::fromStdString(selector));
    for (ApplicationResponder* responder = &firstResponder(); responder; responder = responder->nextResponder())
        if (responder->validateMenuAction(selector, probe).has_value())
            return !MainWindowDocument::waitsForCanvasViewCommands(selector);
    return false;
}

QMenu* MainWindow::canvasRequestsMenuForHitObjects(const MNBaseObjectList& objectsUnderMouse)
{
    if (!m_canvasArea)
        return nullptr;
    // The builder goes with the menu it makes; without a menu it goes here.
    auto builder = std::make_unique<ObjectsOptionsMenuBuilder>();
    builder->initWithDocumentCanvasViewAndLayersContentViewAndWindowForSheet(m_canvasArea->canvasView(),
                                                                            layersContentView(), this);
    QMenu* menu = builder->menuForSelectedObjectsAndOrderedObjectsUnderMouseAndContentsScale(
        m_canvasArea->canvasView()->selectedObjects(), objectsUnderMouse, devicePixelRatioF());
    if (menu)
        builder.release();
    return menu;
}

// Searches the left containers before the right ones, top before bottom, and returns the first
// match. The class name and the protocol must both fit, so a caller can cast the result to the
// protocol.
BaseContainerContentView* MainWindow::layersContentView() const
{
    for (ContainerView* container : {m_leftTopContainerView, m_leftBottomContainerView, m_rightTopContainerView,
                                     m_rightBottomContainerView})
        if (container)
            for (auto* panel : container->allContentViews())
                if (panel->className() == "LayersContentView" && dynamic_cast<LayersContentViewProtocol*>(panel))
                    return panel;
    return nullptr;
}

namespace {

// The canvas works in y-up view points; its widget in y-down ones.
QPoint widgetPointForViewPoint(const QWidget& widget, platform::Point point)
{
    // In a widget 600 high, the view point (100.4, 450) becomes (100, 150).
    return QPoint(int(std::lround(point.x)), int(std::lround(widget.height() - point.y)));
}

} // namespace

// Opens a picker at the handle, or at the mouse position when there is no handle. A picker without
// a handle is not entered in the map, so later updates neither move nor close it.
void MainWindow::showInPlaceColorPickerWidgetForColorHandleForHandle(const std::shared_ptr<MNColorHandle>& colorHandle,
                                                                     const std::shared_ptr<MNDocumentCanvasViewHandle>& handle)
{
    if (!m_canvasArea || !colorHandle)
        return;
    if (handle && m_handleToCurrentlyOpenInPlaceColorPickerWidgetMap.count(handle))
        return; // already being edited
    const platform::Point position = handle ? handle->currentPositionInViewCoordinates()
                                            : m_canvasArea->canvasView()->currentMousePositionOutsideOfEventStream();
    auto picker = std::make_shared<ColorPickerWidget>();
    picker->initWithColorHandleAndColorsContainer(colorHandle, colorHandle->colorsContainer());
    QWidget* canvas = m_canvasArea->canvasWidget();
    QPointer<MainWindow> window = this;
    picker->setWidgetWillCloseAction([window](BaseFloatingWidget& widget) {
        if (window)
            window->colorPickerWidgetWillClose(widget);
    });
    // colorPickerWidgetWillClose reads this back with a cast to exactly this shared pointer type,
    // so the two must change together.
    picker->setUserData(handle);
    // The entry is made only after the picker has appeared; one that could not be shown would
    // otherwise block its handle from opening another.
    if (!picker->showAtPointOfView(widgetPointForViewPoint(*canvas, position), canvas))
        return;
    if (handle)
        m_handleToCurrentlyOpenInPlaceColorPickerWidgetMap[handle] = picker;
}

void MainWindow::updateAndValidateCurrentInPlaceColorPickerWidgets()
{
    if (!m_canvasArea)
        return;
    const auto& current = m_canvasArea->canvasView()->currentHandles();
    // Iterates over a copy, because closing a picker erases its entry from the member map and
    // would invalidate the loop. The copy also keeps the picker alive during its own close.
    const auto open = m_handleToCurrentlyOpenInPlaceColorPickerWidgetMap;
    for (const auto& [handle, picker] : open) {
        if (std::find(current.begin(), current.end(), handle) != current.end())
            picker->moveToPoint(widgetPointForViewPoint(*m_canvasArea->canvasWidget(),
                                                        handle->currentPositionInViewCoordinates()));
        else
            picker->close(); // its will-close action drops the entry
    }
}

void MainWindow::colorPickerWidgetWillClose(BaseFloatingWidget& widget)
{
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The second
    // test covers pickers opened without a handle, which have no entry to erase.
    const auto* handle = std::any_cast<std::shared_ptr<MNDocumentCanvasViewHandle>>(&widget.userData());
    if (handle && *handle)
        m_handleToCurrentlyOpenInPlaceColorPickerWidgetMap.erase(*handle);
}

std::shared_ptr<ColorPickerWidget>
MainWindow::inPlaceColorPickerWidgetForHandle(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle) const
{
    const auto found = m_handleToCurrentlyOpenInPlaceColorPickerWidgetMap.find(handle);
    return found == m_handleToCurrentlyOpenInPlaceColorPickerWidgetMap.end() ? nullptr : found->second;
}
