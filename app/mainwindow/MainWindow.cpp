#include "app/mainwindow/MainWindow.h"

#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/shell/ApplicationMenu.h"
#include "app/shell/MyDocument.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Geometry.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include <array>
#include <utility>

namespace {

const std::array<std::pair<const char*, std::int64_t>, 6> kPanelPlacements{{
    {"LayersContentView", 0},
    {"StylePresetsContentView", 2},
    {"InspectorContentView", 2},
    {"StylesContentView", 6},
    {"ToolsContentView", 4},
    {"SharedFilterCollectionsContentView", 2},
}};

} // namespace

MainWindow::MainWindow(MyDocument& owner) : m_owner(&owner)
{
    m_canvasArea = new MainWindowCanvasArea(*this, this);
    setCentralWidget(m_canvasArea);
    resize(960, 680);
    ApplicationMenu::buildMenuBar(*menuBar(), [this]() -> ApplicationResponder& { return firstResponder(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::setStandardSubViewPlacementValuesInPreferences()
{
    auto& defaults = platform::UserDefaults::standard();
    for (const auto& [name, placement] : kPanelPlacements) {
        const auto key = subViewPlacementKeyForPreferencesForSubViewClassName(name);
        if (!defaults.hasStoredValueForKey(key))
            defaults.setIntegerForKey(placement, key);
    }
}

std::int64_t MainWindow::defaultSubViewPlacementForSubViewClassName(const std::string& className)
{
    for (const auto& [name, placement] : kPanelPlacements)
        if (className == name)
            return placement;
    return 0;
}

std::string MainWindow::subViewPlacementKeyForPreferencesForSubViewClassName(const std::string& className)
{
    return "SubViewPlacement_MainWindow_" + className;
}

void MainWindow::setDocument(const std::shared_ptr<MNDocument>& document)
{
    if (document == m_document)
        return;
    m_document = document;
    m_canvasArea->setDocument(document);
}

void MainWindow::restorePositionsWithFileName(const std::string& fileName)
{
    if (fileName.empty())
        return;
    const auto stored = platform::UserDefaults::standard().stringForKey(fileName + "MainWindowRect");
    if (!stored)
        return;
    const auto frame = platform::rectFromString(*stored);
    // A frame from another screen layout must not put the window out of reach.
    if (!(frame.size.width >= 200 && frame.size.height >= 150 && frame.size.width < 20000 && frame.size.height < 20000))
        return;
    setGeometry(QRect(int(frame.origin.x), int(frame.origin.y), int(frame.size.width), int(frame.size.height)));
}

void MainWindow::savePositionsWithFileName(const std::string& fileName) const
{
    if (fileName.empty())
        return;
    const QRect frame = geometry();
    platform::UserDefaults::standard().setStringForKey(
        platform::stringFromRect(platform::Rect(frame.x(), frame.y(), frame.width(), frame.height())),
        fileName + "MainWindowRect");
}

void MainWindow::documentIsDoneLoadingMainWindow()
{
    m_doneLoading = true;
}

void MainWindow::teardown()
{
    m_canvasArea->setDocument(nullptr);
    m_document.reset();
    m_owner = nullptr;
}

void MainWindow::closeForDocument()
{
    m_closingForDocument = true;
    close();
}

void MainWindow::setFirstFrameHandler(std::function<void()> handler)
{
    m_canvasArea->setFirstFrameHandler(std::move(handler));
}

ApplicationResponder& MainWindow::firstResponder()
{
    return *m_canvasArea;
}

std::optional<bool> MainWindow::validateMenuAction(const std::string&, QAction&)
{
    return std::nullopt;
}

bool MainWindow::performMenuAction(const std::string&)
{
    return false;
}

ApplicationResponder* MainWindow::nextResponder() const
{
    return m_owner;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closingForDocument || !m_owner) {
        event->accept();
        return;
    }
    // The document decides (and may ask to save); it closes the window itself when it may.
    event->ignore();
    m_owner->performClose();
}
