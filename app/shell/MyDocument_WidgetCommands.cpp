#include "app/shell/MyDocument.h"

#include "app/inspector/CanvasLabelsConfigurationWidget.h"
#include "app/inspector/GridConfigurationWidget.h"
#include "app/inspector/SnappingConfigurationWidget.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/sheets/EditLabelsSheet.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/model/MNObjectsContainer.h"

#include <QAction>
#include <QWidget>

#include <set>

bool MyDocument::isWidgetCommand(const std::string& selector)
{
    static const std::set<std::string> commands{"grid:", "labels:", "snapping:", "editAvailableLabels:"};
    return commands.count(selector) != 0;
}

std::optional<bool> MyDocument::validateWidgetCommand(const std::string& selector) const
{
    if (!isWidgetCommand(selector))
        return std::nullopt;
    auto* view = documentCanvasView();
    if (isInViewingMode() || hasEnteredVersionsBrowser() || !view ||
        !view->normalEditFunctionsShouldBeEnabledAccordingToObjectForSingleObjectToolMode())
        return false;
    return activeObjectsContainer() != nullptr;
}

bool MyDocument::performWidgetCommand(const std::string& selector, QObject* sender)
{
    if (!isWidgetCommand(selector))
        return false;
    auto container = activeObjectsContainer();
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
    std::shared_ptr<BaseFloatingWidget> widget;
    if (selector == "grid:") {
        auto grid = std::make_shared<GridConfigurationWidget>();
        grid->initWithDocumentAndObjectsContainer(m_document, container);
        widget = grid;
    } else if (selector == "labels:") {
        auto labels = std::make_shared<CanvasLabelsConfigurationWidget>();
        labels->initWithDocumentCanvasViewAndWindowForSheet(m_mainWindow->documentCanvasView()->canvasView(), m_mainWindow.get());
        widget = labels;
    } else {
        auto snapping = std::make_shared<SnappingConfigurationWidget>();
        snapping->initWithObjectsContainer(container);
        widget = snapping;
    }
    widget->setOpenerInformation(anchor);
    showFloatingWidgetForSender(*widget, sender, BaseFloatingWidget::MaxYEdge);
    return true;
}
