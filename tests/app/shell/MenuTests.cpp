// The menu built in code: what it offers, how items are validated along the responder chain,
// and shortcuts reaching the actions.

#include "AppShellTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/shell/ApplicationMenu.h"
#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/shell/StartupWindowController.h"
#include "core/model/MNDocument.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace apptest;

namespace {

class Menu : public AppShellTest {
protected:
    // Emits the signal that opening the menu would send, which sets the items' enabled state,
    // without putting a popup on screen. The order matters: read before the signal, isEnabled()
    // would give the state left from earlier.
    static bool enabledWhenShown(QMenuBar& bar, const std::string& menu, const std::string& selector)
    {
        emit ApplicationMenu::findMenu(bar, menu)->aboutToShow();
        return ApplicationMenu::findItem(bar, selector)->isEnabled();
    }
};

} // namespace

// Covers two ways an item could get in: the menu bar the application builds, and an item somebody
// else adds afterwards, which updateMenuItems() has to take out again.
TEST_F(Menu, FileNeverOffersRenamingWhoeverBuiltIt)
{
    QMenuBar bar;
    ApplicationMenu::buildMenuBar(bar, []() -> ApplicationResponder& { return MyDocumentController::sharedDocumentController(); });
    EXPECT_EQ(ApplicationMenu::findItem(bar, "renameDocument:"), nullptr);
    QAction* rename = ApplicationMenu::findMenu(bar, "File")->addAction("Rename...");
    // Items are recognised by the selector in their object name, not by their title, so the added
    // item needs this name to count as the rename command.
    rename->setObjectName("renameDocument:");
    MyDocumentController::sharedDocumentController().updateMenuItems(bar);
    for (QAction* item : ApplicationMenu::findMenu(bar, "File")->actions())
        EXPECT_NE(item->objectName(), "renameDocument:");
}

TEST_F(Menu, ItemsAreValidatedAlongTheChainFromTheWindowsFirstResponder)
{
    QMenuBar& startup = *StartupWindowController::sharedStartupWindowController().window()->menuBar();
    // Without a document only the controller answers.
    EXPECT_TRUE(enabledWhenShown(startup, "File", "newDocument:"));
    EXPECT_TRUE(enabledWhenShown(startup, "File", "terminate:"));
    EXPECT_FALSE(enabledWhenShown(startup, "File", "saveDocument:"));
    EXPECT_FALSE(enabledWhenShown(startup, "File", "performClose:"));
    EXPECT_FALSE(enabledWhenShown(startup, "Edit", "undo:"));

    auto document = MyDocumentController::sharedDocumentController().newDocument();
    // Each document window has its own menu bar, and its chain begins at that window, so the same
    // selectors now find a document to answer them.
    QMenuBar& bar = *document->mainWindow()->menuBar();
    EXPECT_TRUE(enabledWhenShown(bar, "File", "saveDocument:"));
    EXPECT_TRUE(enabledWhenShown(bar, "File", "performClose:"));
    EXPECT_TRUE(enabledWhenShown(bar, "File", "newDocument:")); // falls through to the controller
    EXPECT_FALSE(enabledWhenShown(bar, "Edit", "undo:"));
    // With nothing to undo the title carries no action name.
    EXPECT_EQ(ApplicationMenu::findItem(bar, "undo:")->text().toStdString(), "Undo");
    // Hidden again, every item takes its shortcut; the action validates when it runs.
    emit ApplicationMenu::findMenu(bar, "Edit")->aboutToHide();
    EXPECT_TRUE(ApplicationMenu::findItem(bar, "undo:")->isEnabled());
    // An enabled item is thus no promise: sendAction() asks again and reports false, as the new
    // document has nothing to undo.
    EXPECT_FALSE(ApplicationResponderChain::sendAction("undo:", document->mainWindow()->firstResponder()));
}

TEST_F(Menu, ShortcutKeysRunTheActionsOfTheActiveWindow)
{
    auto document = MyDocumentController::sharedDocumentController().newDocument();
    MainWindow& window = *document->mainWindow();
    window.activateWindow();
    // Shortcuts go to the active window, so the test stops here if the window system does not
    // activate it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Posted, so the change and its action name run together in one turn of the run loop, inside
    // pump() below. The captured locals are still alive then.
    platform::RunLoop::main().post([&] {
        document->document()->addNewObjectsContainer();
        document->undoManager()->setActionName("Add Canvas");
    });
    pump();
    // A new document starts with one container; the added one makes two, and Ctrl+Z has to bring
    // it back to one.
    ASSERT_EQ(document->document()->objectsContainers().size(), 2u);

    QTest::keyClick(window.documentCanvasView(), Qt::Key_Z, Qt::ControlModifier);
    pump();
    EXPECT_EQ(document->document()->objectsContainers().size(), 1u);
    // Undoing the only change also clears the edited state.
    EXPECT_FALSE(document->isDocumentEdited());

    // The key goes to the canvas of the first document, yet the controller answers it: one open
    // document becomes two.
    QTest::keyClick(window.documentCanvasView(), Qt::Key_N, Qt::ControlModifier);
    pump();
    EXPECT_EQ(MyDocumentController::sharedDocumentController().documents().size(), 2u);
}
