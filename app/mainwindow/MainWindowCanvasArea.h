#pragma once

// The canvas area of a document window: it holds the canvas view (in its accelerated widget),
// which shows every canvas of the document through its screen compositor, and answers the
// window's questions about zoom, rendering mode and the active canvas from that view.

#include "app/mainwindow/MainWindowCanvasViewServices.h"
#include "app/mainwindow/ApplicationResponder.h"

#include <QWidget>

#include <functional>
#include <memory>

class MNAcceleratedContextViewWidget;
class MNDocument;
class MNDocumentCanvasViewDelegate;
class MNDocumentCanvasView;
class MNObjectsContainer;

class MainWindowCanvasArea : public QWidget, public ApplicationResponder, public MainWindowCanvasViewServices {
public:
    MainWindowCanvasArea(ApplicationResponder& window, QWidget* parent);
    ~MainWindowCanvasArea() override;

    const std::shared_ptr<MNDocumentCanvasView>& canvasView() const { return m_canvasView; }
    // The widget that takes the pointer and keys for the canvases.
    QWidget* canvasWidget() const;

    void setDocument(std::shared_ptr<MNDocument> document);
    // Called once, after the first paint that shows a drawn frame.
    void setFirstFrameHandler(std::function<void()> handler) { m_firstFrameHandler = std::move(handler); }
    int paintCount() const { return m_paintCount; }

    // --- MainWindowCanvasViewServices: kept as state, the drawing does not zoom yet ---
    // The canvas view's own zoom, which its zoom commands change too.
    double zoomFactor() const override;
    void setZoomFactor(double factor) override;
    // The canvas view's own flag: its zoom commands and Ctrl+wheel turn it off, and the zoom
    // pop-up shows "Fit" only while it is on.
    bool autoAdjustZoomSizeToFitIfViewIsResized() const override;
    void setAutoAdjustZoomSizeToFitIfViewIsResized(bool adjust) override;
    void willBeginLiveZoom() override { ++m_liveZoomDepth; }
    void didEndLiveZoom() override { --m_liveZoomDepth; }
    int liveZoomDepth() const { return m_liveZoomDepth; }
    std::int64_t renderingMode() const override { return m_renderingMode; }
    void setRenderingMode(std::int64_t mode) override;
    std::shared_ptr<MNObjectsContainer> activeObjectsContainer() const override;
    std::optional<ModifiersHelpEntryList> topmostModifiersHelpToDisplay() const override { return m_modifiersHelp; }
    void setTopmostModifiersHelpToDisplay(std::optional<ModifiersHelpEntryList> help);
    // Called after the zoom factor, the rendering mode or the modifier-key help changed.
    void setChangeHandler(std::function<void()> handler) { m_changeHandler = std::move(handler); }

    std::optional<bool> validateMenuAction(const std::string& selector, QAction& item) override;
    bool performMenuAction(const std::string& selector) override;
    ApplicationResponder* nextResponder() const override { return &m_window; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The window's own keys: Return leaves a tool, Delete deletes, Escape asks the canvas.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Hands Shift, Control, Alt and Meta to the canvas widget; true for those keys.
    bool passModifierKeyToCanvas(QKeyEvent* event);

    ApplicationResponder& m_window;
    std::shared_ptr<MNDocument> m_document;
    std::shared_ptr<MNDocumentCanvasView> m_canvasView;
    MNAcceleratedContextViewWidget* m_canvasWidget = nullptr;
    std::function<void()> m_firstFrameHandler;
    bool m_firstFrameCheckQueued = false;
    int m_paintCount = 0;
    bool m_passingModifierKey = false;
    int m_liveZoomDepth = 0;
    std::int64_t m_renderingMode = 0;
    std::function<void()> m_changeHandler;
    std::optional<ModifiersHelpEntryList> m_modifiersHelp;
    // Hears the canvas view's help stack change and shows its topmost help here.
    std::shared_ptr<MNDocumentCanvasViewDelegate> m_modifiersHelpListener;
};
