#pragma once

// Stand-in for the start-up window: a small window with New, Open and the recent documents,
// shown when no document is open and hidden when a document window loads. The real start-up
// window replaces it in place.

#include "platform/foundation/ObserverToken.h"

#include <QMainWindow>

#include <memory>

class QListWidget;

class StartupWindowController {
public:
    static StartupWindowController& sharedStartupWindowController();

    void show();
    void hide();
    bool isVisible() const;
    QMainWindow* window();
    int showCount() const { return m_showCount; }
    void reloadRecentDocuments();

private:
    StartupWindowController() = default;
    void build();

    QMainWindow* m_window = nullptr;
    QListWidget* m_recentList = nullptr;
    int m_showCount = 0;
    platform::ObserverToken m_recentObserver;
    std::unique_ptr<QObject> m_closeFilter;
};
