/*
 * Builds the start-up window once, on first demand, and drives it through show, hide and close.
 * build() makes the window, its close filter and its menu, then buildContent() lays out the left
 * bar, the sections and the bottom bar; show(), window() and the sections accessor call build()
 * themselves. show() picks the front section, places the window and starts the refresh timer and
 * the image queries, which windowWillClose() stops for both hide() and a real close. The buttons
 * forward to the shared MyDocumentController, and Quit may ask first.
 */
#include "app/shell/StartupWindowController.h"

#include "newsletter/QuillonNewsletter.h"

#include "app/inspector/ApplicationAlert.h"
#include "app/shell/ApplicationMenu.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/startup/StartupWindowControllerLeftBarView.h"
#include "app/shell/startup/StartupWindowControllerSectionViews.h"
#include "app/shell/startup/StartupWindowControllerSectionsContainerView.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>

namespace {

// Closing the start-up window with no document open ends the application, as closing the last
// window of any other program does.
class QuitWhenClosedWithoutDocuments : public QObject {
public:
    explicit QuitWhenClosedWithoutDocuments(std::function<void()> willClose) : m_willClose(std::move(willClose)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            // Timer and image queries stop on every close, whether or not documents are open.
            // Termination is posted to the main loop instead of called here, so the close event is
            // finished with first.
            m_willClose();
            if (MyDocumentController::sharedDocumentController().documents().empty())
                platform::RunLoop::main().post([] { MyDocumentController::sharedDocumentController().terminate(); });
        }
        // The event is not consumed, so the window still closes in the usual way.
        return false;
    }

private:
    std::function<void()> m_willClose;
};

// The left bar at its fixed width and the sections beside it, with the bottom bar laid over
// the sections' lower edge.
class StartupWindowContentView : public QWidget {
public:
    using QWidget::QWidget;
    QWidget* leftBar = nullptr;
    QWidget* sections = nullptr;
    QWidget* bottomBar = nullptr;

protected:
    // Reads the three child pointers without a null check, so they must be set before the widget
    // gets its first resize. The sections keep the full height and run beneath the bottom bar,
    // which is why the bar is raised above them. The max(0, ...) keeps widths from going negative
    // when the window is narrower than the left bar.
    void resizeEvent(QResizeEvent*) override
    {
        const int left = StartupWindowControllerLeftBarView::kWidth;
        leftBar->setGeometry(0, 0, left, height());
        sections->setGeometry(left, 0, std::max(0, width() - left), height());
        const int barHeight = bottomBar->sizeHint().height();
        bottomBar->setGeometry(left, height() - barHeight, std::max(0, width() - left), barHeight);
        bottomBar->raise();
    }
};

std::string appText(const char* key)
{
    return platform::Bundle::named("app")->localizedStringForKey(key);
}

} // namespace

StartupWindowController& StartupWindowController::sharedStartupWindowController()
{
    // Allocated and never deleted, so no widget is torn down during static destruction, and
    // callbacks that capture the controller stay valid for the whole process.
    static StartupWindowController* controller = new StartupWindowController;
    return *controller;
}

// With the margin of 32, a 1100 wide window keeps its width on a 1280 wide screen (limit 1248) but
// shrinks to 992 on a 1024 wide one.
int StartupWindowController::widthFittingScreen(int windowWidth, int screenWidth)
{
    return windowWidth > screenWidth - kScreenMargin ? screenWidth - kScreenMargin : windowWidth;
}

void StartupWindowController::build()
{
    if (m_window)
        return;
    m_window = new QMainWindow;
    m_window->setObjectName("StartupWindow");
    m_window->resize(1100, 720);
    // The controller owns the filter; installing it on the window does not transfer ownership.
    m_closeFilter = std::make_unique<QuitWhenClosedWithoutDocuments>([this] { windowWillClose(); });
    m_window->installEventFilter(m_closeFilter.get());
    ApplicationMenu::buildMenuBar(*m_window->menuBar(),
                                  []() -> ApplicationResponder& { return MyDocumentController::sharedDocumentController(); });
    buildContent();
}

void StartupWindowController::buildContent()
{
    auto* content = new StartupWindowContentView(m_window);
    m_sectionsContainer = new StartupWindowControllerSectionsContainerView(content);
    m_leftView = new StartupWindowControllerLeftBarView(
        m_sectionsContainer, [this] { mlContentGeneration(); }, [this] { vectorize(); }, content);
    // Commands this build cannot carry out are shown disabled, as the palette shows them.
    auto available = [](const char* selector) {
        // Validation wants an action to work on, so it gets a throwaway one. A selector that gets
        // no verdict counts as unavailable.
        QAction probe;
        return MyDocumentController::sharedDocumentController().validateMenuAction(selector, probe).value_or(false);
    };
    const char* assistants[] = {"mlContentGeneration:", "vectorize:"};
    // Selectors and buttons are paired by position, so the array must follow the order of
    // otherButtons(). The loop stops at the shorter of the two.
    for (std::size_t i = 0; i < m_leftView->otherButtons().size() && i < std::size(assistants); ++i)
        m_leftView->otherButtons()[i]->setEnabled(available(assistants[i]));

    m_bottomBar = new QWidget(content);
    m_bottomBar->setObjectName("bottomBar");
    auto* layout = new QHBoxLayout(m_bottomBar);
    layout->setContentsMargins(20, 12, 20, 16);
    // Buttons appear from left to right in the order of these calls; the stretch added after the
    // first one pushes the other three to the right edge.
    auto addButton = [&](const char* name, const QString& title, void (StartupWindowController::*action)()) {
        auto* button = new QPushButton(title, m_bottomBar);
        button->setObjectName(name);
        QObject::connect(button, &QPushButton::clicked, [this, action] { (this->*action)(); });
        layout->addWidget(button);
        return button;
    };
    addButton("openUserGuide", "User Guide", &StartupWindowController::openUserGuide)->setEnabled(available("openUserGuide:"));
    layout->addStretch(1);
    addButton("quit", QString::fromStdString(appText("_Common_Quit")), &StartupWindowController::quit);
    addButton("openDocument", "Open...", &StartupWindowController::open);
    addButton("newDocument", "New Document", &StartupWindowController::newDocument)->setDefault(true);

    // The pointers are filled in before the content becomes the central widget, because its
    // resizeEvent uses them.
    content->leftBar = m_leftView;
    content->sections = m_sectionsContainer;
    content->bottomBar = m_bottomBar;
    m_window->setCentralWidget(content);
}

StartupWindowControllerSectionsContainerView* StartupWindowController::startupWindowControllerSectionsContainerView()
{
    build();
    return m_sectionsContainer;
}

void StartupWindowController::reloadRecentDocuments()
{
    // Does nothing before the window is built, so a caller need not check, and no window is
    // created just to refresh it.
    if (m_sectionsContainer)
        m_sectionsContainer->updateRecentDocumentsSection();
}

void StartupWindowController::show()
{
    build();
    // Tested before the window is shown below, so calling show() on a visible window does not
    // replay the animation.
    if (!m_window->isVisible())
        m_leftView->animate();
    m_window->setWindowTitle(QString::fromStdString(appText("_StartupWindowController_TitleMondrel")));

    // A stored index from another version may name no section, or one whose feature this build
    // lacks (an empty pane): the samples come first then.
    const auto& sections = m_sectionsContainer->sections();
    const auto stored = platform::UserDefaults::standard().objectForKey(
        StartupWindowControllerSectionsContainerView_LastFrontSectionIndexKey);
    // Index 1 stands unless the stored value is a number, not text, that names an available
    // section. With four sections, a stored 7 or -1 leaves it at 1.
    std::int64_t index = 1;
    if (auto number = stored.toInt64(); number && !stored.asString() && *number >= 0 && *number < std::int64_t(sections.size()) &&
                                         sections[std::size_t(*number)]->isAvailable())
        index = *number;
    // The default is checked as well: with fewer than two sections, index 1 would be out of range.
    if (index < std::int64_t(sections.size()))
        m_sectionsContainer->setFrontSection(sections[std::size_t(index)]);

    QScreen* screen = m_window->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    // Centred on the first show only; later shows leave the window where the user put it. On the
    // 1280 by 800 fallback area, a 1100 by 720 window goes to (89, 39), from the centre (639, 399)
    // less (550, 360).
    if (!m_wasVisibleBefore) {
        m_window->move(available.center() - QPoint(m_window->width() / 2, m_window->height() / 2));
        m_wasVisibleBefore = true;
    }
    ++m_showCount;
    m_window->show();
    m_window->raise();
    const int fitted = widthFittingScreen(m_window->width(), available.width());
    // Only the width is fitted; the height stays. A narrowed window is centred again, even on
    // later shows, since its old position suited the old width.
    if (fitted != m_window->width()) {
        m_window->resize(fitted, m_window->height());
        m_window->move(available.center() - QPoint(m_window->width() / 2, m_window->height() / 2));
    }
    reloadRecentDocuments();
    showNewsletterHint();
    m_sectionsContainer->startQueryingImagesIfNecessary();
    // Closing and hiding reset the pointer, so repeated shows keep one timer and a show after a
    // close starts a new one. A tick refreshes the list only while the recent documents are in
    // front.
    if (!m_refreshRecentDocumentsSectionTimer) {
        m_refreshRecentDocumentsSectionTimer = platform::RunLoop::main().scheduleTimer(
            kRecentDocumentsRefreshInterval, true, [this](platform::Timer&) {
                if (m_sectionsContainer->frontSection() == m_sectionsContainer->recentDocumentsSection())
                    m_sectionsContainer->updateRecentDocumentsSection();
            });
    }
}

void StartupWindowController::showNewsletterHint()
{
    if (m_didCallDelayedShowNewsletterHint)
        return;
    // Set before the delayed call is scheduled and left set: delayedShowNewsletterHint() calls
    // show(), which comes back here and must not schedule another round.
    m_didCallDelayedShowNewsletterHint = true;
    platform::RunLoop::main().performAfterDelay(this, "delayedShowNewsletterHint", kNewsletterHintDelay,
                                                [this] { delayedShowNewsletterHint(); });
}

void StartupWindowController::resetNewsletterHintForTesting()
{
    // Target and name must match those given to performAfterDelay(), or a pending hint would
    // survive the reset.
    platform::RunLoop::main().cancelPerformRequest(this, "delayedShowNewsletterHint");
    m_didCallDelayedShowNewsletterHint = false;
}

void StartupWindowController::delayedShowNewsletterHint()
{
    if (!QuillonNewsletter::shared().shouldPresentNewsletterForm())
        return;
    // The window may have been hidden during the delay, so it is brought back before the form is
    // presented in it.
    show();
    showNewsletterSheet();
}

void StartupWindowController::showNewsletterSheet()
{
    build();
    QuillonNewsletter::shared().presentNewsletterFormIn(m_window);
}

void StartupWindowController::windowWillClose()
{
    // Both the close filter and hide() come here, possibly with no timer running, hence the check.
    // Resetting the pointer also lets the next show() schedule a new timer.
    if (m_refreshRecentDocumentsSectionTimer) {
        m_refreshRecentDocumentsSectionTimer->invalidate();
        m_refreshRecentDocumentsSectionTimer.reset();
    }
    if (m_sectionsContainer)
        m_sectionsContainer->stopQueryingImages();
}

void StartupWindowController::hide()
{
    if (m_window && m_window->isVisible()) {
        // Called by hand because hiding a widget sends no close event. For the same reason hide()
        // does not trigger the filter's termination when no document is open.
        windowWillClose();
        m_window->hide();
    }
}

bool StartupWindowController::isVisible() const
{
    // Asking does not build the window, unlike window() below.
    return m_window && m_window->isVisible();
}

QMainWindow* StartupWindowController::window()
{
    build();
    return m_window;
}

void StartupWindowController::open()
{
    MyDocumentController::sharedDocumentController().openDocument();
}

void StartupWindowController::newDocument()
{
    MyDocumentController::sharedDocumentController().newDocument();
}

void StartupWindowController::openUserGuide()
{
    MyDocumentController::sharedDocumentController().openUserGuide();
}

void StartupWindowController::vectorize()
{
    MyDocumentController::sharedDocumentController().performMenuAction("vectorize:");
}

void StartupWindowController::mlContentGeneration()
{
    MyDocumentController::sharedDocumentController().performMenuAction("mlContentGeneration:");
}

void StartupWindowController::quit()
{
    auto& controller = MyDocumentController::sharedDocumentController();
    // The cast gives null for any other front view, and also when there is none, so those cases
    // quit without a question.
    if (!dynamic_cast<StartupWindowControllerTypographySuggestionsSectionContainerView*>(
            m_sectionsContainer->frontSectionView())) {
        controller.terminate();
        return;
    }
    AlertRequest request;
    request.messageText = appText("_StartupWindowController_ReallyQuitTypographyGeneratorMessageText");
    request.informativeText = appText("_StartupWindowController_ReallyQuitTypographyGeneratorInformativeText");
    request.buttons = {appText("_Common_Quit"), platform::Bundle::named("core")->localizedStringForKey("_Common_Cancel")};
    request.window = m_window;
    // Quit is listed first, so only the first button's answer terminates; any other answer leaves
    // the application running.
    ApplicationAlert::runAlert(request, [](int answer) {
        if (answer == ApplicationAlert::kFirstButtonReturn)
            MyDocumentController::sharedDocumentController().terminate();
    });
}
