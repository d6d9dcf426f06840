// Copy, cut and paste through the desktop clipboard with the keyboard shortcuts, grouping from
// the Object menu, instances, and when these commands are enabled.

#include "AppShellTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/MainWindowCanvasArea.h"
#include "app/mainwindow/ApplicationResponderChain.h"
#include "app/shell/MyDocument.h"
#include "app/shell/MyDocumentController.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNInstanceObject.h"
#include "platform/foundation/MemoryClipboard.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/qt/QtClipboard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

namespace {

// A clipboard that refuses every write, as a desktop clipboard without an owner can.
class RefusingClipboard : public platform::MemoryClipboard
{
public:
    // Drops the data and reports failure. A caller that ignores the result would take the write as
    // done, which is what the cut test relies on.
    bool setDataForType(const platform::ValueData&, std::string_view) override { return false; }
};

// A tools-mode object that switches the ordinary editing commands off.
class ExclusiveTool : public MNDocumentCanvasViewSingleObjectToolsModeProtocol
{
public:
    // Has to be set before the tool goes to the view, because `objectsContainer()` hands out
    // whatever is here, null included.
    std::shared_ptr<MNObjectsContainer> container;
    std::int32_t singleObjectToolsMode() const override { return kModeDoodle; }
    std::shared_ptr<MNObjectsContainer> objectsContainer() const override { return container; }
    // An engaged false differs from an empty optional: it is a definite "no" to the ordinary
    // commands, not the absence of an opinion.
    std::optional<bool> normalEditFunctionsShouldBeEnabled() const override { return false; }
};

// Gives each test one document window on the real Qt clipboard. Tests drive it three ways: `send`
// runs a command through the responder chain, `key` goes through the keyboard shortcut, and
// `validate` asks whether the command is enabled without running it.
class ClipboardCommands : public apptest::AppShellTest
{
protected:
    void SetUp() override
    {
        apptest::AppShellTest::SetUp();
        platform::QtClipboard::installAsGeneralClipboard();
        // The application's clipboard outlives a single test, so contents left by an earlier one
        // would make `paste:` valid from the start.
        QGuiApplication::clipboard()->clear();
        SubViewPlacementSettings::setStandardSubViewPlacementValuesInPreferences();
        document = MyDocumentController::sharedDocumentController().newDocument();
        document->mainWindow()->resize(1200, 800);
        pump(0.1);
    }
    void TearDown() override
    {
        // The fixture gives up its own reference first, so that closing below isn't done while a
        // test member still holds the document.
        document.reset();
        for (const auto& open : MyDocumentController::sharedDocumentController().documents())
            open->close();
        pump();
        // Takes out whichever clipboard is installed by now, the Qt one or a test's
        // `RefusingClipboard`, after the documents that might use it are closed.
        platform::Clipboard::setGeneral(nullptr);
        apptest::AppShellTest::TearDown();
    }
    // Starts at the window's first responder, so the focused view gets the command before anything
    // further along the chain. It does not validate first: a command runs here even where its menu
    // item would be disabled. The result says whether the action was sent, and most callers check
    // the canvas instead.
    bool send(const std::string& selector)
    {
        const bool sent = ApplicationResponderChain::sendAction(selector, document->mainWindow()->firstResponder());
        pump();
        return sent;
    }
    // The selector travels as the object name of a throwaway action. Expectations compare with an
    // engaged optional, so a command the document gives no answer for fails the test just as a
    // wrong answer does.
    std::optional<bool> validate(const std::string& selector)
    {
        QAction item;
        item.setObjectName(QString::fromStdString(selector));
        return document->validateMenuAction(selector, item);
    }
    // Looked up afresh at each call, so it follows a change of the active canvas. Don't keep the
    // reference across such a change.
    MNObjectsContainer& canvas() { return *document->activeObjectsContainer(); }
    MNDocumentCanvasView& view() { return *document->documentCanvasView(); }
    // Sends the key to the canvas view with Ctrl unless told otherwise. Shortcuts need an active
    // window, so tests that use this activate the window and wait for it first.
    void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(document->mainWindow()->documentCanvasView(), Qt::Key(qtKey), modifiers);
        pump();
    }

    std::shared_ptr<MyDocument> document;
};

} // namespace

// The number of objects traces the whole path: 1 after adding, 2 after the paste, 1 after the cut
// and 2 after the second paste.
TEST_F(ClipboardCommands, ControlCAndControlVCopyAndPasteThroughTheDesktopClipboard)
{
    MainWindow& window = *document->mainWindow();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    send("addRect:");
    ASSERT_EQ(canvas().objects().size(), 1u);
    const auto original = canvas().objects().front();
    EXPECT_EQ(validate("paste:"), std::optional<bool>(false)); // nothing to paste yet

    key(Qt::Key_C);
    // The clipboard owns this object, so it is read here and not used again after later steps
    // change the contents.
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(held);
    // Compares the complete list, so an extra format beside the application's own, such as plain
    // text or an image, would fail too.
    EXPECT_EQ(held->formats(), QStringList{"application/x-mondrel-objects"});
    EXPECT_EQ(validate("paste:"), std::optional<bool>(true));

    key(Qt::Key_V);
    ASSERT_EQ(canvas().objects().size(), 2u);
    const auto pasted = canvas().objects().back();
    EXPECT_NE(pasted->uniqueIdentifier(), original->uniqueIdentifier());
    // The paste moves the selection from the rectangle to its copy. The cut below depends on this:
    // it removes the pasted object and leaves the first one.
    EXPECT_EQ(view().selectedObjects(), MNBaseObjectList{pasted});

    // Cut takes the selection away and a paste brings it back.
    key(Qt::Key_X);
    EXPECT_EQ(canvas().objects(), MNBaseObjectList{original});
    key(Qt::Key_V);
    EXPECT_EQ(canvas().objects().size(), 2u);
}

// Cut has to write to the clipboard before it removes anything. If it removed the objects
// regardless of a failed write, the user would lose them with nothing to paste back.
TEST_F(ClipboardCommands, CutKeepsTheObjectsWhenNothingReachedTheClipboard)
{
    send("addRect:");
    view().setSelectedObjects(canvas().objects());
    // Replaces the clipboard installed in `SetUp`, and comes after the rectangle is added and
    // selected so that the cut has something to lose.
    platform::Clipboard::setGeneral(std::make_shared<RefusingClipboard>());
    send("cut:");
    EXPECT_EQ(canvas().objects().size(), 1u);
    EXPECT_FALSE(document->copy());
}

TEST_F(ClipboardCommands, GroupUngroupAndEmptyGroupFromTheObjectMenu)
{
    MainWindow& window = *document->mainWindow();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    send("addRect:");
    send("addEllipse:");
    send("addStar:");
    // A copy of the list, not a reference, so the later comparisons check both the members and
    // their stacking order against the state before grouping.
    const MNBaseObjectList shapes = canvas().objects();
    view().setSelectedObjects({shapes[0], shapes[1]});
    EXPECT_EQ(validate("addGroup:"), std::optional<bool>(true));

    key(Qt::Key_G); // Ctrl+G: Group
    // Three shapes, two of them grouped: the group and the star remain.
    ASSERT_EQ(canvas().objects().size(), 2u);
    // The group takes the place of the shapes it swallowed. Grouping the first two puts it at the
    // front; grouping the last two further down puts it at the back.
    auto group = std::dynamic_pointer_cast<MNGroupObject>(canvas().objects().front());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->subObjects(), (MNBaseObjectList{shapes[0], shapes[1]}));
    EXPECT_EQ(view().selectedObjects(), MNBaseObjectList{group});
    EXPECT_EQ(validate("ungroup:"), std::optional<bool>(true));

    send("undo:");
    // One undo restores all three shapes in order, so grouping is a single step.
    EXPECT_EQ(canvas().objects(), shapes);

    view().setSelectedObjects({shapes[1], shapes[2]});
    send("addGroup:");
    group = std::dynamic_pointer_cast<MNGroupObject>(canvas().objects().back());
    ASSERT_TRUE(group);
    // Works without selecting anything first, because a newly made group is the selection.
    key(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier); // Ungroup
    EXPECT_EQ(canvas().objects(), shapes);

    send("addEmptyGroupWithoutGroupingSelection:");
    ASSERT_EQ(canvas().objects().size(), 4u);
    // Found through the selection, so the check doesn't depend on where in the stack an empty
    // group is inserted.
    auto empty = std::dynamic_pointer_cast<MNGroupObject>(view().selectedObjects().front());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->subObjects().empty());
}

TEST_F(ClipboardCommands, AnInstanceShowsTheOneSelectedObject)
{
    EXPECT_EQ(validate("addInstance:"), std::optional<bool>(false));
    send("addRect:");
    const auto rect = canvas().objects().front();
    view().setSelectedObjects({rect});
    EXPECT_EQ(validate("addInstance:"), std::optional<bool>(true));
    send("addInstance:");
    ASSERT_EQ(canvas().objects().size(), 2u);
    auto instance = std::dynamic_pointer_cast<MNInstanceObject>(canvas().objects().back());
    ASSERT_TRUE(instance);
    // Compares pointers: the instance refers to the rectangle itself and not to a copy of it.
    EXPECT_EQ(instance->rootObjectOfInstance(), rect);
    EXPECT_EQ(view().selectedObjects(), MNBaseObjectList{instance});

    // With two selected the command does nothing.
    view().setSelectedObjects({rect, instance});
    // `send` skips validation, so this exercises the command's own guard and not just a disabled
    // menu item.
    send("addInstance:");
    EXPECT_EQ(canvas().objects().size(), 2u);
}

TEST_F(ClipboardCommands, AToolThatTakesOverTheEditingTurnsTheseCommandsOff)
{
    send("addRect:");
    view().setSelectedObjects(canvas().objects());
    // The baseline before the tool is entered. `paste:` and `ungroup:` are left out because the
    // clipboard was cleared and a rectangle is no group.
    for (const char* selector : {"copy:", "cut:", "addGroup:", "addInstance:", "focus:"})
        EXPECT_EQ(validate(selector), std::optional<bool>(true)) << selector;

    auto tool = std::make_shared<ExclusiveTool>();
    tool->container = document->activeObjectsContainer();
    view().enterSingleObjectToolModeForObject(tool);
    for (const char* selector :
         {"copy:", "cut:", "paste:", "addGroup:", "ungroup:", "addInstance:", "focus:"})
        EXPECT_EQ(validate(selector), std::optional<bool>(false)) << selector;
    // The selection isn't set again, so `copy:` becoming valid shows that leaving the mode is
    // enough to restore the commands.
    view().exitSingleObjectToolMode();
    EXPECT_EQ(validate("copy:"), std::optional<bool>(true));
}

TEST_F(ClipboardCommands, FocusEntersForTheSelectionAndTheSameCommandLeaves)
{
    send("addRect:");
    send("addEllipse:");
    const auto rect = canvas().objects().front();
    view().setSelectedObjects({});
    EXPECT_EQ(validate("focus:"), std::optional<bool>(false)); // nothing selected
    view().setSelectedObjects({rect});
    ASSERT_EQ(validate("focus:"), std::optional<bool>(true));
    send("focus:");
    EXPECT_TRUE(view().isInFocusMode());
    EXPECT_EQ(view().objectsForFocusMode(), MNBaseObjectList{rect});
    // Validation also retitles the item it is given. The fixture's `validate` throws its action
    // away, so this test passes its own to read the title.
    QAction item;
    document->validateMenuAction("focus:", item);
    EXPECT_EQ(item.text().toStdString(), "Exit Focus Mode");
    view().setSelectedObjects({});
    EXPECT_EQ(validate("focus:"), std::optional<bool>(true)); // it can always be left
    send("focus:");
    EXPECT_FALSE(view().isInFocusMode());
}

TEST_F(ClipboardCommands, DeleteDuplicateAndConvertRunTheCanvasViewsCommands)
{
    send("addRect:");
    send("addEllipse:");
    const MNBaseObjectList shapes = canvas().objects();
    shapes[0]->setUserName("Box");
    view().setSelectedObjects(shapes);
    send("addGroup:");
    // Both shapes went into the group, so it is the sole object on the canvas and therefore at the
    // front.
    auto group = std::dynamic_pointer_cast<MNGroupObject>(canvas().objects().front());
    ASSERT_TRUE(group);

    // Deleting inside a group leaves the group selected.
    view().setSelectedObjects({shapes[1]});
    send("delete:");
    EXPECT_EQ(group->subObjects(), MNBaseObjectList{shapes[0]});
    EXPECT_EQ(view().selectedObjects(), MNBaseObjectList{group});

    // Duplicates are revealed, and a copy of a copy keeps one prefix.
    std::vector<std::shared_ptr<MNBaseObject>> revealed;
    // The handler writes to `revealed` by reference, so the vector is declared before the
    // registration and outlives it.
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        LayersContentView_RevealObjectNotification, nullptr, [&](const platform::Notification& note) {
            const auto entry = note.userInfo.find("objectToReveal");
            // A notification without the object is recorded as null instead of being skipped, so
            // the comparison below catches it.
            revealed.push_back(entry == note.userInfo.end() ? nullptr : entry->second.objectAs<MNBaseObject>());
        });
    view().setSelectedObjects({shapes[0]});
    send("duplicate:");
    ASSERT_EQ(view().selectedObjects().size(), 1u);
    const auto copy = view().selectedObjects().front();
    EXPECT_NE(copy, shapes[0]);
    EXPECT_EQ(copy->userName(), std::optional<std::string>("Copy of Box"));
    EXPECT_EQ(revealed, (std::vector<std::shared_ptr<MNBaseObject>>{copy}));
    // Acts on the copy, which the first duplicate left selected. Its name stays "Copy of Box" and
    // does not grow to "Copy of Copy of Box".
    send("duplicate:");
    EXPECT_EQ(view().selectedObjects().front()->userName(), std::optional<std::string>("Copy of Box"));
    EXPECT_EQ(revealed.size(), 2u);

    // A shape converts to a path in its place; nothing selected offers no conversion.
    view().setSelectedObjects({});
    EXPECT_EQ(validate("convertToPath:"), std::optional<bool>(false));
    send("addStar:");
    const auto star = canvas().objects().back();
    view().setSelectedObjects({star});
    EXPECT_EQ(validate("convertToPath:"), std::optional<bool>(true));
    ASSERT_TRUE(send("convertToPath:"));
    ASSERT_EQ(view().selectedObjects().size(), 1u);
    const auto path = view().selectedObjects().front();
    EXPECT_TRUE(path->isKindOfClass("MNPathObject"));
    EXPECT_EQ(canvas().objects().back(), path);
    // The test's own pointer keeps the replaced star alive, so it can be asked whether the canvas
    // let go of it.
    EXPECT_FALSE(star->objectsContainer());
    EXPECT_EQ(validate("convertToPath:"), std::optional<bool>(false)) << "a plain path is already one";
}

TEST_F(ClipboardCommands, DeleteRemovesADirectlySelectedCanvasButNeverTheLastOne)
{
    // The toolbar's Delete, whose rule is wider than the menu's (which wants a selection).
    const auto remove = [this] {
        // The item is owned by this lambda and deleted when it ends. The lambda returns nothing
        // because `ASSERT_TRUE` needs that, and a failure leaves the lambda but not the test.
        std::unique_ptr<QAction> button(document->mainWindow()->toolbarItemForItemIdentifier("Delete"));
        ASSERT_TRUE(button);
        button->trigger();
        pump();
    };
    send("addRect:");
    const auto first = document->activeObjectsContainer();
    // With an object selected, Delete would have something else to remove, so the selection is
    // emptied before the canvas itself is picked.
    view().setSelectedObjects({});
    view().setDirectlySelectedObjectsContainer(first);
    remove();
    EXPECT_EQ(document->document()->objectsContainers().size(), 1u) << "the only canvas stays";
    EXPECT_EQ(first->objects().size(), 1u);

    const auto second = document->document()->addNewObjectsContainer();
    view().setDirectlySelectedObjectsContainer(second);
    EXPECT_TRUE(document->validateToolbarItem("Delete"));
    remove();
    // Two canvases go down to one, and it is the first that stays: the directly selected one was
    // removed.
    EXPECT_EQ(document->document()->objectsContainers(), std::vector<std::shared_ptr<MNObjectsContainer>>{first});
}
