/*
 * Opens real document windows and works them through simulated clicks, action selectors and canvas
 * mouse events. A test starts with newDocument and hands the document to the other helpers, which
 * find the palette, canvas or responder from its main window. Helpers that act on the window run
 * the event loop before they return, so a test can check the outcome straight away. The document
 * controller and the pop-up menu runner are shared by the whole process, so TearDown clears both
 * for the next test.
 */
#pragma once

// A document window with its palette, menus and toolbar, driven as a person would: the
// fixture of the document-command and window-service tests.

#include "AppShellTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/mainwindow/MainWindowTitleToolbarView.h"
#include "app/mainwindow/ToolsContentView.h"
#include "app/mainwindow/ToolsContentViewItemView.h"
#include "app/panels/ContainerView.h"
#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/shell/ApplicationMenu.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/UndoManager.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTest>
#include <QToolBar>

#include <chrono>
#include <functional>

class DocumentCommands : public apptest::AppShellTest
{
protected:
    void TearDown() override
    {
        // The runner set by choose stays in place after the call, so it is removed here; otherwise
        // a pop-up in a later test would still pick this test's entry.
        ToolsContentViewPopupButtonItemView::setMenuRunnerForTesting({});
        // A copy: each close takes its document out of the controller's list.
        const auto open = MyDocumentController::sharedDocumentController().documents();
        for (const auto& document : open)
            document->close();
        // Events queued by the closing windows are handled while the base fixture is still set up,
        // which is why its TearDown comes last.
        pump();
        apptest::AppShellTest::TearDown();
    }

    // Pumps until the condition holds or the time is up; answers whether it held.
    static bool pumpUntil(const std::function<bool()>& condition, double seconds = 10)
    {
        // The steady clock is not affected by changes of the system time. The limit is cut to
        // whole milliseconds, so 0.5 becomes 500.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (std::chrono::steady_clock::now() < end) {
            if (condition())
                return true;
            pump(0.02);
        }
        // The condition may have become true during the last pump, so it is asked once more. With
        // a limit of zero this can be the only check.
        return condition();
    }

    // A click in the middle of a widget a person can see.
    static void click(QWidget* widget, Qt::KeyboardModifiers modifiers = {})
    {
        // These assertions return from click alone: the failure is recorded, but the calling test
        // carries on. They also require the function to return void.
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, modifiers, widget->rect().center());
        pump();
    }

    std::shared_ptr<MyDocument> newDocument()
    {
        // The standard panel placement is stored before the document is made, so that the new
        // window can start with it. The palette helper expects the tools in the left column.
        SubViewPlacementSettings::setStandardSubViewPlacementValuesInPreferences();
        auto document = MyDocumentController::sharedDocumentController().newDocument();
        // A fixed size keeps the layout, and with it the widget coordinates, the same from test to
        // test.
        document->mainWindow()->resize(1200, 800);
        pump(0.1);
        return document;
    }
    static bool send(MyDocument& document, const std::string& selector)
    {
        // The action starts at the window's first responder, so what has the focus can decide who
        // handles it. The result says whether the action was taken and is kept until the events
        // have run.
        const bool sent = ApplicationResponderChain::sendAction(selector, document.mainWindow()->firstResponder());
        pump();
        return sent;
    }
    // The document's answer is passed on unchanged, so a caller has to tell an empty result from
    // false.
    static std::optional<bool> validate(MyDocument& document, const std::string& selector,
                                        QAction* item = nullptr)
    {
        // The probe stands in when the caller has no menu item. A caller that wants to see what
        // validation changes on the item passes its own, whose object name is then replaced by the
        // selector.
        QAction probe;
        QAction& target = item ? *item : probe;
        target.setObjectName(QString::fromStdString(selector));
        return document.validateMenuAction(selector, target);
    }
    // The document must have an active container, since the pointer is dereferenced without a
    // check.
    static MNObjectsContainer& canvas(MyDocument& document) { return *document.activeObjectsContainer(); }
    static ToolsContentView* palette(MyDocument& document)
    {
        for (auto* panel : document.mainWindow()->leftToolsContainerView()->allContentViews())
            if (auto* tools = dynamic_cast<ToolsContentView*>(panel))
                return tools;
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // only recorded and null is returned.
        ADD_FAILURE() << "no tools palette in the tools column";
        return nullptr;
    }
    static ToolsContentViewButtonItemView* paletteButton(MyDocument& document, const std::string& identifier)
    {
        // The cast gives null both for an unknown identifier and for an item of another kind. The
        // pop-ups that choose looks up come through here too, so they have to be button items as
        // well.
        return dynamic_cast<ToolsContentViewButtonItemView*>(
            palette(document)->itemWithIdentifier(identifier));
    }
    // Clicks a palette pop-up and picks the menu entry with this selector.
    static void choose(MyDocument& document, const std::string& popup, const std::string& selector)
    {
        // The runner takes the place of showing the menu, which would wait for a person. It holds
        // its own copy of the selector because it outlives this call. Only the menu's own entries
        // are searched, not submenus, and a missing or disabled entry triggers nothing and reports
        // nothing, so the test has to check the effect.
        ToolsContentViewPopupButtonItemView::setMenuRunnerForTesting([selector](QMenu& menu) {
            for (QAction* action : menu.actions())
                if (action->objectName().toStdString() == selector && action->isEnabled())
                    action->trigger();
        });
        auto* button = paletteButton(document, popup);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        pump();
    }
    static platform::Rect frameOf(const MNBaseObject& object)
    {
        return object.transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    }
    static QWidget* canvasWidget(MyDocument& document)
    {
        return document.mainWindow()->documentCanvasView()->canvasWidget();
    }
    // A point of the active canvas in the canvas widget's coordinates (y down).
    static QPointF widgetPointOf(MyDocument& document, platform::Point canvasPoint)
    {
        auto* area = document.mainWindow()->documentCanvasView();
        auto layer = area->canvasView()->objectsContainerLayerForObjectsContainer(document.activeObjectsContainer());
        // This is not a fatal assertion because the function returns a point. Without a layer the
        // caller gets (0, 0) along with the recorded failure.
        EXPECT_TRUE(layer);
        if (!layer)
            return {};
        const auto p = layer->convertObjectSpacePointToView(canvasPoint);
        // The layer's y grows upwards and the widget's downwards, so y is taken from the widget's
        // height: in a widget 700 high, a y of 100 becomes 600.
        return QPointF(p.x, area->canvasWidget()->height() - p.y);
    }
    // A real mouse event on the canvas at a point of the active canvas, then a run-loop pass.
    static void sendCanvasMouse(MyDocument& document, QEvent::Type type, platform::Point canvasPoint,
                                Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget* widget = canvasWidget(document);
        const QPointF at = widgetPointOf(document, canvasPoint);
        // Qt expects the held buttons as they are after the event: a press includes its own
        // button, a release leaves it out, and a move passes NoButton with whatever is still down.
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
        // sendEvent delivers before it returns and does not take ownership, so the event can live
        // on the stack.
        QApplication::sendEvent(widget, &event);
        pump();
    }
};
