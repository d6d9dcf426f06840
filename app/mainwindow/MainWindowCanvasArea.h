#pragma once

// A plain stand-in for the canvas view: draws every canvas of the document side by side as
// its page rectangle with the bounds of its objects, fitted into the area. It edits nothing.
// The canvas view replaces it.

#include "app/shell/ApplicationResponder.h"

#include <QWidget>

#include <functional>
#include <memory>

class MNDocument;

class MainWindowCanvasArea : public QWidget, public ApplicationResponder {
public:
    MainWindowCanvasArea(ApplicationResponder& window, QWidget* parent);

    void setDocument(std::shared_ptr<MNDocument> document);
    // Called once, after the first paint.
    void setFirstFrameHandler(std::function<void()> handler) { m_firstFrameHandler = std::move(handler); }
    int paintCount() const { return m_paintCount; }

    std::optional<bool> validateMenuAction(const std::string& selector, QAction& item) override;
    bool performMenuAction(const std::string& selector) override;
    ApplicationResponder* nextResponder() const override { return &m_window; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ApplicationResponder& m_window;
    std::shared_ptr<MNDocument> m_document;
    std::function<void()> m_firstFrameHandler;
    int m_paintCount = 0;
};
