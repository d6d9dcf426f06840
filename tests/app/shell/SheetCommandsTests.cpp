// The document's commands that open sheets and floating widgets: the canvas sheet from the
// toolbar's Canvas menu and from the menu bar, and where a floating widget opens for the control
// that asked for it. (The showroom's command has tests of its own.)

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
