#pragma once

// The start-up window: on screen whenever no document is open. A left bar of sections and the
// assistants, the front section's tiles on the right, and a bottom bar with Open, New, the
// user guide and Quit. One controller for the process, built on the first show.

#include "platform/foundation/ObserverToken.h"

#include <QMainWindow>

#include <memory>

class StartupWindowControllerLeftBarView;
class StartupWindowControllerSectionsContainerView;
namespace platform {
class Timer;
}

class StartupWindowController {
public:
    static constexpr double kRecentDocumentsRefreshInterval = 5.0;
    static constexpr int kScreenMargin = 32;

    static StartupWindowController& sharedStartupWindowController();

    void show();
    void hide();
    bool isVisible() const;
    QMainWindow* window();
    int showCount() const { return m_showCount; }
    // Refreshes the recent-documents section at once.
    void reloadRecentDocuments();

    StartupWindowControllerSectionsContainerView* startupWindowControllerSectionsContainerView();
    StartupWindowControllerLeftBarView* leftView() { return m_leftView; }
    QWidget* bottomBar() { return m_bottomBar; }
    bool hasRefreshTimer() const { return m_refreshRecentDocumentsSectionTimer != nullptr; }

    // Actions of the window's controls.
    void open();
    void newDocument();
    void openUserGuide();
    void vectorize();
    void mlContentGeneration();
    // Quits at once, or asks first while the typography assistant is in front.
    void quit();
    // The newsletter sign-up over the window.
    void showNewsletterSheet();

    // The first call (only) asks the newsletter, two seconds later, whether to offer its sign-up.
    static constexpr double kNewsletterHintDelay = 2.0;
    void showNewsletterHint();
    void delayedShowNewsletterHint();
    bool didCallDelayedShowNewsletterHint() const { return m_didCallDelayedShowNewsletterHint; }
    // As at a new launch (tests run several launches in one process).
    void resetNewsletterHintForTesting();

    // The width a window keeps on a screen: at most the screen's width less the margin.
    static int widthFittingScreen(int windowWidth, int screenWidth);

private:
    StartupWindowController() = default;
    void build();
    void buildContent();
    void windowWillClose();

    QMainWindow* m_window = nullptr;
    StartupWindowControllerLeftBarView* m_leftView = nullptr;
    StartupWindowControllerSectionsContainerView* m_sectionsContainer = nullptr;
    QWidget* m_bottomBar = nullptr;
    std::shared_ptr<platform::Timer> m_refreshRecentDocumentsSectionTimer;
    bool m_wasVisibleBefore = false;
    bool m_didCallDelayedShowNewsletterHint = false;
    int m_showCount = 0;
    std::unique_ptr<QObject> m_closeFilter;
};
