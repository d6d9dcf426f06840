#include "app/mainwindow/MainWindow.h"

#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/mainwindow/MainWindowSplitView.h"
#include "app/mainwindow/ToolsContentView.h"
#include "app/panels/BackgroundView.h"
#include "app/panels/BaseContainerContentView.h"
#include "app/panels/ContainerView.h"
#include "app/panels/ContainerViewRolloverTargetView.h"
#include "app/sheets/VectorExportComplaintsWidget.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNBaseObject.h"

#include <QAction>
#include <QToolBar>
#include <QWidget>

#include <cmath>

void MainWindow::selectedObjectsDidChangeInPanels()
{
    for (ContainerView* container : {m_leftToolsContainerView, m_leftTopContainerView, m_leftBottomContainerView,
                                     m_rightTopContainerView, m_rightBottomContainerView})
        if (container)
            for (auto* panel : container->allContentViewsIncludingRolloverContentView())
                panel->selectedObjectsDidChange();
}

void MainWindow::validateToolsPalette()
{
    if (!m_leftToolsContainerView)
        return;
    for (auto* panel : m_leftToolsContainerView->allContentViews())
        if (auto* tools = dynamic_cast<ToolsContentView*>(panel))
            tools->validateItems();
}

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
        band = QRect(bounds.right() + 1 - 300, bounds.top() + topInset, 300, bounds.height() - topInset);
    }
    const int minimumWidth = int(std::ceil(contentView->minimumSize().width()));
    if (band.width() < minimumWidth) {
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
        if (auto* action = qobject_cast<QAction*>(sender); action && m_toolbar)
            view = m_toolbar->widgetForAction(action);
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

bool MainWindow::isActionAvailable(const std::string& selector)
{
    QAction probe;
    probe.setObjectName(QString::fromStdString(selector));
    for (ApplicationResponder* responder = &firstResponder(); responder; responder = responder->nextResponder())
        if (responder->validateMenuAction(selector, probe).has_value())
            return !MyDocument::waitsForCanvasViewCommands(selector);
    return false;
}
