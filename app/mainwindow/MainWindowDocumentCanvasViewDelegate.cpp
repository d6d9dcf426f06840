/*
 * Turns what the canvas view reports and asks into calls on the window. Reports become refreshes
 * of the window's controls, while questions about events, colour handles and menus hand an answer
 * back. The window pointer is shared state that is tested before each use, since teardown() clears
 * it while reports may still arrive. The event veto does not use the window, so it answers the
 * same after teardown.
 */
#include "app/mainwindow/MainWindowDocumentCanvasViewDelegate.h"

#include "app/mainwindow/MainWindow.h"
#include "core/modelbase/MNDocumentCanvasViewHandle.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "core/paint/MNColorHandle.h"

bool MainWindowDocumentCanvasViewDelegate::isEventTypeVetoedWhileWidgetIsOpen(
    const MNDocumentCanvasViewInputEvent& event)
{
    using Kind = MNDocumentCanvasViewInputEvent::Kind;
    switch (event.kind) {
    // The button decides here, not the kind: a left press gives true, while a right press, or a
    // move without the main button, gives false and still reaches the canvas.
    case Kind::MouseDown:
    case Kind::MouseMoved:
    case Kind::MouseUp:
        return event.mainButton;
    case Kind::KeyDown:
    case Kind::KeyUp:
        return true;
    case Kind::ScrollWheel:
    case Kind::Other:
        return false;
    }
    // The switch has no default, so a compiler can warn when a new Kind lacks a case; this return
    // covers a value outside the listed ones.
    return false;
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

std::optional<bool>
MainWindowDocumentCanvasViewDelegate::canvasShouldHandleEvent(MNDocumentCanvasView&,
                                                              const MNDocumentCanvasViewInputEvent& event)
{
    // Both conditions must hold. With a widget open, a key press gives false but a scroll wheel
    // event gives true; with none open, both give true.
    if (isEventTypeVetoedWhileWidgetIsOpen(event) && BaseFloatingWidget::isAnyWidgetVisible())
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
    // The open pickers follow canvas handles, so updated handles need the same refresh as a
    // scroll.
    if (m_window)
        m_window->updateAndValidateCurrentInPlaceColorPickerWidgets();
}

std::optional<bool> MainWindowDocumentCanvasViewDelegate::canvasRequestsEditOfColorHandleAtViewPointWithAssociatedHandle(
    MNDocumentCanvasView&, const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point,
    const std::shared_ptr<MNDocumentCanvasViewHandle>& associatedHandle)
{
    // Null when there is no handle or its user data holds another type of object; both cases end
    // in the test below.
    auto colorHandle = handle ? std::dynamic_pointer_cast<MNColorHandle>(handle->userData().asObject()) : nullptr;
    // An empty optional leaves the request unanswered, which differs from false; true is returned
    // only after the window was asked to show the picker.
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
