#include "app/mainwindow/MainWindowDocumentCanvasViewDelegate.h"

#include "app/mainwindow/MainWindow.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/paint/MNColorHandle.h"

#include <QKeyEvent>
#include <QMouseEvent>

bool MainWindowDocumentCanvasViewDelegate::isEventTypeVetoedWhileWidgetIsOpen(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton;
    case QEvent::MouseMove:
        return (static_cast<const QMouseEvent&>(event).buttons() & Qt::LeftButton) != 0;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

void MainWindowDocumentCanvasViewDelegate::zoomFactorOfDocumentsCanvasViewDidChange(MNDocumentCanvasView&)
{
    if (m_window)
        m_window->canvasViewDidChangeZoomFactor();
}

void MainWindowDocumentCanvasViewDelegate::selectedObjectsDidChangeInDocumentCanvasView(MNDocumentCanvasView&)
{
    if (!m_window)
        return;
    m_window->updateTouchBarItemStates();
    m_window->validateCanvasButtonBar();
    m_window->validateToolbar();
}

void MainWindowDocumentCanvasViewDelegate::canvasDidEnterFocusModeForObjectContainerAndRootObjects(
    MNDocumentCanvasView&, const std::shared_ptr<MNObjectsContainer>&, const MNBaseObjectList&)
{
    if (!m_window)
        return;
    m_window->validateCanvasButtonBar();
    m_window->validateToolbar();
    m_window->validateToolsPalette();
}

void MainWindowDocumentCanvasViewDelegate::canvasDidExitFocusModeForObjectContainer(
    MNDocumentCanvasView&, const std::shared_ptr<MNObjectsContainer>&)
{
    if (!m_window)
        return;
    m_window->validateCanvasButtonBar();
    m_window->validateToolbar();
    m_window->validateToolsPalette();
}

void MainWindowDocumentCanvasViewDelegate::canvasDidEnterSingleObjectToolMode(MNDocumentCanvasView&)
{
    if (m_window)
        m_window->validateToolsPalette();
}

void MainWindowDocumentCanvasViewDelegate::canvasDidExitSingleObjectToolMode(MNDocumentCanvasView&)
{
    if (m_window)
        m_window->validateToolsPalette();
}

std::optional<bool> MainWindowDocumentCanvasViewDelegate::canvasShouldHandleEvent(MNDocumentCanvasView&,
                                                                                  const void* event)
{
    // The canvas widget hands over the Qt event it is about to act on.
    const auto* qtEvent = static_cast<const QEvent*>(event);
    if (qtEvent && isEventTypeVetoedWhileWidgetIsOpen(*qtEvent) && BaseFloatingWidget::isAnyWidgetVisible())
        return false;
    return true;
}

void MainWindowDocumentCanvasViewDelegate::canvasDidChangeModifierHelpStack(MNDocumentCanvasView&)
{
    if (m_window)
        m_window->updateCanvasButtonBar();
}

void MainWindowDocumentCanvasViewDelegate::scrollOffsetOfDocumentsCanvasViewDidChange(MNDocumentCanvasView&)
{
    if (m_window)
        m_window->updateAndValidateCurrentInPlaceColorPickerWidgets();
}

void MainWindowDocumentCanvasViewDelegate::canvasDidUpdateHandles(MNDocumentCanvasView&)
{
    if (m_window)
        m_window->updateAndValidateCurrentInPlaceColorPickerWidgets();
}

std::optional<bool> MainWindowDocumentCanvasViewDelegate::canvasRequestsEditOfColorHandleAtViewPointWithAssociatedHandle(
    MNDocumentCanvasView&, const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point,
    const std::shared_ptr<MNDocumentCanvasViewHandle>& associatedHandle)
{
    auto colorHandle = handle ? std::dynamic_pointer_cast<MNColorHandle>(handle->userData().asObject()) : nullptr;
    if (!m_window || !colorHandle)
        return std::nullopt;
    m_window->showInPlaceColorPickerWidgetForColorHandleForHandle(colorHandle, associatedHandle);
    return true;
}

QMenu* MainWindowDocumentCanvasViewDelegate::canvasRequestsMenuForHitObjects(MNDocumentCanvasView&,
                                                                             const MNBaseObjectList& objectsUnderMouse)
{
    return m_window ? m_window->canvasRequestsMenuForHitObjects(objectsUnderMouse) : nullptr;
}
