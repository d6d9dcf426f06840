#pragma once

// The document window as a delegate of its canvas view: zoom changes reach the zoom controls,
// selection and focus-mode changes revalidate the toolbar, the button bar and the panels, and
// while a floating widget is open the canvas takes no left clicks, drags or keys.

#include "core/canvas/MNDocumentCanvasViewDelegate.h"

class MainWindow;

class MainWindowDocumentCanvasViewDelegate : public MNDocumentCanvasViewDelegate {
public:
    explicit MainWindowDocumentCanvasViewDelegate(MainWindow& window) : m_window(&window) {}
    // The window goes before its canvas view may: after this every report is ignored.
    void teardown() { m_window = nullptr; }

    // Left press, left release, left drag, key down and key up: the kinds a floating widget
    // keeps from the canvas. A right click is not among them.
    static bool isEventTypeVetoedWhileWidgetIsOpen(const MNDocumentCanvasViewInputEvent& event);

    void zoomFactorOfDocumentsCanvasViewDidChange(MNDocumentCanvasView& view) override;
    void selectedObjectsDidChangeInDocumentCanvasView(MNDocumentCanvasView& view) override;
    void canvasDidEnterFocusModeForObjectContainerAndRootObjects(MNDocumentCanvasView& view,
                                                              const std::shared_ptr<MNObjectsContainer>& container,
                                                              const MNBaseObjectList& rootObjects) override;
    void canvasDidExitFocusModeForObjectContainer(MNDocumentCanvasView& view,
                                                  const std::shared_ptr<MNObjectsContainer>& container) override;
    void canvasDidEnterSingleObjectToolMode(MNDocumentCanvasView& view) override;
    void canvasDidExitSingleObjectToolMode(MNDocumentCanvasView& view) override;
    std::optional<bool> canvasShouldHandleEvent(MNDocumentCanvasView& view,
                                                const MNDocumentCanvasViewInputEvent& event) override;
    void canvasDidChangeModifierHelpStack(MNDocumentCanvasView& view) override;
    void scrollOffsetOfDocumentsCanvasViewDidChange(MNDocumentCanvasView& view) override;
    void canvasDidUpdateHandles(MNDocumentCanvasView& view) override;
    // The window's object menu for the canvas's selection and the objects under the pointer.
    QMenu* canvasRequestsMenuForHitObjects(MNDocumentCanvasView& view, const MNBaseObjectList& objectsUnderMouse) override;
    // The colour handle travels in the user data of the request's first handle; the picker
    // follows the associated canvas handle.
    std::optional<bool> canvasRequestsEditOfColorHandleAtViewPointWithAssociatedHandle(
        MNDocumentCanvasView& view, const std::shared_ptr<MNDocumentCanvasViewHandle>& handle, platform::Point viewPoint,
        const std::shared_ptr<MNDocumentCanvasViewHandle>& associatedHandle) override;

private:
    MainWindow* m_window;
};
