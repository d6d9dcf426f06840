#include "app/shell/StartupWindowController.h"

#include "app/shell/ApplicationMenu.h"
#include "app/shell/MyDocumentController.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include <QEvent>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Closing the start-up window with no document open ends the application, as closing the last
// window of any other program does.
class QuitWhenClosedWithoutDocuments : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close && MyDocumentController::sharedDocumentController().documents().empty())
            platform::RunLoop::main().post([] { MyDocumentController::sharedDocumentController().terminate(); });
        return false;
    }
};

} // namespace

StartupWindowController& StartupWindowController::sharedStartupWindowController()
{
    static StartupWindowController* controller = new StartupWindowController;
    return *controller;
}

void StartupWindowController::build()
{
    if (m_window)
        return;
    m_window = new QMainWindow;
    m_window->setWindowTitle("Welcome to Mondrel");
    auto* content = new QWidget(m_window);
    auto* layout = new QVBoxLayout(content);
    auto* title = new QLabel("Mondrel", content);
    QFont font = title->font();
    font.setPixelSize(28);
    title->setFont(font);
    layout->addWidget(title);
    auto* newButton = new QPushButton("New Document", content);
    newButton->setObjectName("newDocument");
    auto* openButton = new QPushButton("Open...", content);
    openButton->setObjectName("openDocument");
    layout->addWidget(newButton);
    layout->addWidget(openButton);
    layout->addWidget(new QLabel("Recent Documents", content));
    m_recentList = new QListWidget(content);
    layout->addWidget(m_recentList);
    m_window->setCentralWidget(content);
    m_window->resize(420, 360);
    QObject::connect(newButton, &QPushButton::clicked, [] { MyDocumentController::sharedDocumentController().newDocument(); });
    QObject::connect(openButton, &QPushButton::clicked, [] { MyDocumentController::sharedDocumentController().openDocument(); });
    QObject::connect(m_recentList, &QListWidget::itemActivated, [](QListWidgetItem* item) {
        MyDocumentController::sharedDocumentController().openRecentDocument(item->data(Qt::UserRole).toString().toStdString());
    });
    m_recentObserver = platform::NotificationCenter::defaultCenter().addObserver(
        MyDocumentController_RecentDocumentsChangedNotificationName, nullptr, [this](const platform::Notification&) {
            reloadRecentDocuments();
        });
    m_closeFilter = std::make_unique<QuitWhenClosedWithoutDocuments>();
    m_window->installEventFilter(m_closeFilter.get());
    ApplicationMenu::buildMenuBar(*m_window->menuBar(),
                                  []() -> ApplicationResponder& { return MyDocumentController::sharedDocumentController(); });
}

void StartupWindowController::reloadRecentDocuments()
{
    if (!m_recentList)
        return;
    m_recentList->clear();
    for (const auto& path : MyDocumentController::sharedDocumentController().recentDocumentURLs()) {
        auto* item = new QListWidgetItem(QString::fromStdString(platform::FileSystem::lastPathComponent(path)), m_recentList);
        item->setData(Qt::UserRole, QString::fromStdString(path));
        item->setToolTip(QString::fromStdString(path));
    }
}

void StartupWindowController::show()
{
    build();
    reloadRecentDocuments();
    ++m_showCount;
    m_window->show();
    m_window->raise();
}

void StartupWindowController::hide()
{
    if (m_window)
        m_window->hide();
}

bool StartupWindowController::isVisible() const
{
    return m_window && m_window->isVisible();
}

QMainWindow* StartupWindowController::window()
{
    build();
    return m_window;
}
