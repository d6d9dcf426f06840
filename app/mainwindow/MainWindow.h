#pragma once

// The document window, as far as the application shell needs it today: a QMainWindow around
// the canvas area, with the menu bar of the application. The canvas view and the panels come
// with their own work and replace MainWindowCanvasArea in place.
//
// Closing the window asks its document first (the close decision); the window is closed for
// real only when the document closes.

#include "app/shell/ApplicationResponder.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

class MNDocument;
class MainWindowCanvasArea;
class MyDocument;

class MainWindow : public QMainWindow, public ApplicationResponder {
public:
    explicit MainWindow(MyDocument& owner);
    ~MainWindow() override;

    // Placement defaults of the panels, for keys that hold no value.
    static void setStandardSubViewPlacementValuesInPreferences();
    static std::int64_t defaultSubViewPlacementForSubViewClassName(const std::string& className);
    static std::string subViewPlacementKeyForPreferencesForSubViewClassName(const std::string& className);

    void setDocument(const std::shared_ptr<MNDocument>& document);
    const std::shared_ptr<MNDocument>& document() const { return m_document; }
    // The canvas area stands where the canvas view will.
    MainWindowCanvasArea* documentCanvasView() const { return m_canvasArea; }

    void restorePositionsWithFileName(const std::string& fileName);
    void savePositionsWithFileName(const std::string& fileName) const;
    void documentIsDoneLoadingMainWindow();
    bool isDoneLoading() const { return m_doneLoading; }
    // No touch bar here; the count lets tests see that the document asked.
    void updateTouchBarItemStates() { ++m_touchBarUpdates; }
    int touchBarUpdateCount() const { return m_touchBarUpdates; }
    void teardown();

    // Closes the window without asking (the document has decided).
    void closeForDocument();
    // Called once after the canvas area painted its first frame.
    void setFirstFrameHandler(std::function<void()> handler);

    // --- ApplicationResponder: the canvas area is the first responder, then the window ---
    ApplicationResponder& firstResponder();
    std::optional<bool> validateMenuAction(const std::string& selector, QAction& item) override;
    bool performMenuAction(const std::string& selector) override;
    ApplicationResponder* nextResponder() const override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MyDocument* m_owner;
    std::shared_ptr<MNDocument> m_document;
    MainWindowCanvasArea* m_canvasArea;
    bool m_doneLoading = false;
    bool m_closingForDocument = false;
    int m_touchBarUpdates = 0;
};
