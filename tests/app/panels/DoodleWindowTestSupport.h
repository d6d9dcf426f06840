/*
 * Drives a doodle in a real main window by sending Qt events to widgets and triggering menu
 * actions, then pumping the run loop so that the effects are there when a call returns. A test
 * first starts a doodle from the palette, which puts the canvas into its single-object mode. Only
 * then do the controller and panel lookups have something to find. Lookups give null when nothing
 * matches, and the caller checks that. Drags take points in widget coordinates, so canvas
 * positions must be converted beforehand.
 */
#pragma once

// What the doodle's window tests share: starting a doodle from the tools palette's pop-up, the
// doodle panels and the controller of the window, Edit menu commands as the menu runs them, real
// clicks on buttons and real mouse drags on the canvas.

#include "tests/app/panels/ObjectToolsPanelTestSupport.h"

#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/ToolsContentView.h"
#include "app/mainwindow/ToolsContentViewItemView.h"
#include "app/panels/ContainerView.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/doodle/MNDoodleController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace doodlewindowtest {

class DoodleWindowTest : public paneltest::ObjectToolsPanelTest {
protected:
    void TearDown() override
    {
        // The menu runner is static and so shared by all tests. It is cleared here because the one
        // set for the pop-up refers to local variables of the call that set it.
        ToolsContentViewPopupButtonItemView::setMenuRunnerForTesting({});
        paneltest::ObjectToolsPanelTest::TearDown();
    }

    static ToolsContentView* palette(MainWindow& window)
    {
        for (auto* panel : window.leftToolsContainerView()->allContentViews())
            if (auto* tools = dynamic_cast<ToolsContentView*>(panel))
                return tools;
        return nullptr;
    }
    // Clicks the tools palette's Doodle pop-up and picks the entry with this selector.
    void chooseFromDoodlePopUp(MainWindow& window, const std::string& selector)
    {
        bool found = false, enabled = false;
        // Takes the place of showing the menu, so no open pop-up waits for a user. Found and
        // enabled are kept apart so that a failure tells a missing entry from a disabled one.
        ToolsContentViewPopupButtonItemView::setMenuRunnerForTesting([&](QMenu& menu) {
            for (QAction* action : menu.actions())
                if (action->objectName().toStdString() == selector) {
                    found = true;
                    enabled = action->isEnabled();
                    if (enabled)
                        action->trigger();
                }
        });
        auto* tools = palette(window);
        ASSERT_TRUE(tools);
        // Brings the palette's items up to date with the window before the click.
        tools->validateItems();
        auto* button = dynamic_cast<QWidget*>(tools->itemWithIdentifier("StartDoodle"));
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        pump(0.1);
        // Checked only after the pump, so that a pop-up opened from the run loop counts as well.
        ASSERT_TRUE(found);
        ASSERT_TRUE(enabled);
    }
    static QAction* objectMenuItem(MainWindow& window, const std::string& selector)
    {
        // The search covers submenus too, and an action is known by its object name, which holds
        // the selector, such as "undo:".
        for (QMenu* menu : window.menuBar()->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                if (action->objectName().toStdString() == selector)
                    return action;
        return nullptr;
    }
    template <class Panel> static Panel* panelOf(MainWindow& window)
    {
        // Only the content each container currently shows is considered, so a panel that exists
        // but is not in front gives null.
        for (ContainerView* container : {window.leftTopContainerView(), window.leftBottomContainerView(),
                                         window.rightTopContainerView(), window.rightBottomContainerView()})
            if (container)
                if (auto* panel = dynamic_cast<Panel*>(container->currentRolloverContentView()))
                    return panel;
        return nullptr;
    }
    MNDoodleControllerPointer controller(MainWindow& window)
    {
        // Null when the canvas is in no single-object mode or the object being edited is not a
        // doodle.
        return std::dynamic_pointer_cast<MNDoodleController>(canvasView(window)->objectForSingleObjectToolMode());
    }
    // Edit > Undo and Redo: the window's menu item, validated as the menu does on showing and
    // chosen when it is on.
    bool menuCommand(const char* selector)
    {
        QAction* item = objectMenuItem(*document().mainWindow(), selector);
        if (!item)
            return false;
        const auto valid = document().validateMenuAction(selector, *item);
        // No answer from the validation counts as disabled. The command is then not run and false
        // is returned, so a test can assert on the result.
        item->setEnabled(valid.value_or(false));
        if (!item->isEnabled())
            return false;
        item->trigger();
        pump();
        return true;
    }
    static void clickButton(QAbstractButton* button)
    {
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        pump();
    }
    void startNewDoodle(MainWindow& window) { chooseFromDoodlePopUp(window, "startNewDoodle:"); }
    static void mouseDrag(QWidget* canvas, const std::vector<QPointF>& points)
    {
        // As in Qt's own events, a move names no button but lists the left one as held, while the
        // release names the left button and holds none. The list of points must not be empty.
        const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, at, canvas->mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(canvas, &event);
        };
        send(QEvent::MouseButtonPress, points.front(), Qt::LeftButton, Qt::LeftButton);
        for (std::size_t i = 1; i < points.size(); ++i)
            send(QEvent::MouseMove, points[i], Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, points.back(), Qt::LeftButton, Qt::NoButton);
        pump();
    }
    static QPushButton* buttonTitled(MainWindow& window, const QString& title)
    {
        for (auto* button : window.findChildren<QPushButton*>())
            if (button->text() == title && button->isVisible())
                return button;
        return nullptr;
    }
};

} // namespace doodlewindowtest
