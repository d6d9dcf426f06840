// The document's commands that open sheets and floating widgets: the canvas sheet from the
// toolbar's Canvas menu and from the menu bar, the commands whose sheets, widgets and tool modes
// are not part of this build (switched off everywhere a person could reach them), and where a
// floating widget opens for the control that asked for it.

#include "DocumentCommandsTestSupport.h"
#include "SheetTestSupport.h"

#include "app/sheets/EditCanvasSheet.h"
#include "core/canvas/qt/BaseFloatingWidget.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

namespace {

// A small widget: where it opens depends only on the rule, never on its size against the screen.
class SmallWidget : public BaseFloatingWidget {
protected:
    QWidget* createContentView(QWidget* parent) override
    {
        auto* content = new QWidget(parent);
        content->resize(160, 90);
        return content;
    }
};

class SheetCommands : public DocumentCommands {
protected:
    void TearDown() override
    {
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        for (const auto& document : MyDocumentController::sharedDocumentController().documents())
            if (auto* sheet = sheettest::openSheetOver<EditCanvasSheet>(*document->mainWindow()))
                sheet->confirm();
        pump();
        DocumentCommands::TearDown();
    }
    static QAction* toolbarItem(MainWindow& window, const std::string& identifier)
    {
        for (QAction* item : window.mainToolbar()->actions())
            if (item->objectName().toStdString() == identifier)
                return item;
        return nullptr;
    }
    // Clicks the toolbar's Canvas button and, in the menu it opens, the entry of the selector.
    static bool chooseFromToolbarCanvasMenu(MainWindow& window, const std::string& selector)
    {
        QAction* canvasItem = window.toolbarItemForItemIdentifier("Canvas");
        auto* button = qobject_cast<QToolButton*>(window.mainToolbar()->widgetForAction(canvasItem));
        EXPECT_TRUE(button);
        if (!button)
            return false;
        bool chosen = false;
        // The menu runs its own loop while it is open: the entry is clicked from inside it.
        QTimer::singleShot(0, [&chosen, selector] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            EXPECT_TRUE(menu) << "the Canvas menu is open";
            if (!menu)
                return;
            for (QAction* entry : menu->actions())
                if (entry->objectName().toStdString() == selector && entry->isEnabled()) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
                    chosen = true;
                }
            if (!chosen)
                menu->close();
        });
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        pump();
        return chosen;
    }
};

TEST_F(SheetCommands, TheCanvasCommandOpensTheSheetForTheActiveCanvasFromTheToolbarAndTheMenuBar)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    window.show();
    send(*document, "addNewObjectsContainer:");
    ASSERT_EQ(document->document()->objectsContainers().size(), 2u);
    for (const auto& container : document->document()->objectsContainers()) {
        document->documentCanvasView()->setActiveObjectsContainer(container);
        pump();
        ASSERT_EQ(document->activeObjectsContainer(), container);

        ASSERT_TRUE(chooseFromToolbarCanvasMenu(window, "canvas:"));
        EditCanvasSheet* sheet = sheettest::openSheetOver<EditCanvasSheet>(window);
        ASSERT_TRUE(sheet) << "the toolbar's Canvas menu opens the sheet";
        EXPECT_EQ(sheet->objectsContainer(), container);
        EXPECT_EQ(sheet->sheet()->parentWidget(), &window);
        sheet->confirm();
        pump();

        QMenu* menu = ApplicationMenu::findMenu(*window.menuBar(), "Canvas");
        ASSERT_TRUE(menu);
        emit menu->aboutToShow();
        QAction* item = ApplicationMenu::findItem(*window.menuBar(), "canvas:");
        ASSERT_TRUE(item && item->isEnabled());
        item->trigger();
        emit menu->aboutToHide();
        pump();
        sheet = sheettest::openSheetOver<EditCanvasSheet>(window);
        ASSERT_TRUE(sheet) << "the menu bar's entry opens the sheet";
        EXPECT_EQ(sheet->objectsContainer(), container);
        sheet->confirm();
        pump();
    }
    document->setViewingMode(true);
    EXPECT_EQ(validate(*document, "canvas:"), std::optional<bool>(false));
    document->setViewingMode(false);
}

TEST_F(SheetCommands, CommandsWhoseWorkIsNotBuiltYetAreOffInMenusToolbarAndPalette)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    // A selection every one of them could otherwise work on.
    send(*document, "addRect:");
    send(*document, "addStar:");
    document->documentCanvasView()->setSelectedObjects(canvas(*document).objects());
    pump();
    window.validateToolbar();
    ToolsContentView* tools = palette(*document);
    ASSERT_TRUE(tools);
    tools->validateItems();
    struct Case {
        const char* selector;
        const char* toolbarButton; // the toolbar button that sends it, if any
        const char* paletteEntry;  // the palette pop-up that offers it, if any
    };
    const std::vector<Case> cases{
        {"showroom:", "Showroom", nullptr},
    };
    std::unique_ptr<QMenu> doodleMenu(tools->menuForStartDoodlePopUpButton());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        // Known to the document, and refused.
        EXPECT_EQ(validate(*document, c.selector), std::optional<bool>(false));
        EXPECT_FALSE(send(*document, c.selector));
        if (c.toolbarButton) {
            QAction* button = toolbarItem(window, c.toolbarButton);
            ASSERT_TRUE(button);
            EXPECT_FALSE(button->isEnabled());
            QWidget* widget = window.mainToolbar()->widgetForAction(button);
            ASSERT_TRUE(widget);
            QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
            pump();
        }
        if (c.paletteEntry) {
            auto* popUp = paletteButton(*document, c.paletteEntry);
            ASSERT_TRUE(popUp);
            EXPECT_FALSE(popUp->enabled());
            bool listed = false;
            for (QAction* entry : doodleMenu->actions())
                if (entry->objectName().toStdString() == c.selector) {
                    listed = true;
                    EXPECT_FALSE(entry->isEnabled());
                }
            EXPECT_TRUE(listed);
        }
        // Nothing opened and no tool mode started.
        EXPECT_TRUE(BaseFloatingWidget::currentlyOpenWidgets().empty());
        EXPECT_FALSE(document->documentCanvasView()->isInSingleObjectToolMode());
        EXPECT_EQ(canvas(*document).objects().size(), 2u);
    }
    // The toolbar buttons the document has commands for are still on.
    for (const char* on : {"Delete", "Duplicate", "Undo", "Focus"})
        EXPECT_TRUE(toolbarItem(window, on)->isEnabled()) << on;
}

TEST_F(SheetCommands, AWidgetOpensBelowTheToolbarButtonThatSentItAndAtThePointerFromAMenu)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window.move(screen.topLeft());
    window.show();
    pump(0.1);
    const auto makeWidget = [] { return std::make_shared<SmallWidget>(); };

    // A toolbar button at the top of the screen: no room above, so below it.
    QWidget* button = window.mainToolbar()->widgetForAction(toolbarItem(window, "Showroom"));
    ASSERT_TRUE(button);
    auto fromButton = makeWidget();
    document->showFloatingWidgetForSender(*fromButton, button, BaseFloatingWidget::MaxYEdge);
    pump(0.05);
    ASSERT_TRUE(fromButton->isOpen());
    EXPECT_EQ(fromButton->attachedToView(), button);
    EXPECT_GE(fromButton->popover()->frameGeometry().top(), button->mapToGlobal(QPoint(0, button->height())).y() - 10);
    BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
    pump();

    // A menu item is no view, and a command may come with no sender at all.
    QWidget* content = window.centralWidget();
    QAction* menuItem = ApplicationMenu::findItem(*window.menuBar(), "grid:");
    ASSERT_TRUE(menuItem);
    for (QObject* sender : std::vector<QObject*>{menuItem, nullptr}) {
        SCOPED_TRACE(sender ? "menu item" : "no sender");
        const QPoint pointer = content->mapToGlobal(QPoint(content->width() / 3, content->height() / 2));
        QCursor::setPos(pointer);
        auto widget = makeWidget();
        document->showFloatingWidgetForSender(*widget, sender, BaseFloatingWidget::MaxYEdge);
        pump(0.05);
        ASSERT_TRUE(widget->isOpen());
        EXPECT_EQ(widget->attachedToView(), content);
        const QPoint pointed = content->mapToGlobal(widget->positioningRect().center());
        EXPECT_LE((pointed - QCursor::pos()).manhattanLength(), 2);
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        pump();
    }
}

} // namespace
