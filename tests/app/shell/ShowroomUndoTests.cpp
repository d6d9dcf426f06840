// Undo and redo inside the showroom sheet, as a person uses them: each edit in the editors
// (pop-ups, switches, slider drags) is one step that the window's Ctrl+Z and
// Ctrl+Shift+Z take back and bring again while the sheet is open; looking around in the view is
// no step; and the document keeps the whole visit as one step that saves and reopens equal.

#include "ShowroomInTheWindow.h"

#include "app/inspector/BaseValueEditor.h"
#include "app/inspector/PropertyEditorView.h"
#include "core/showroom/MNShowroomBaseScene.h"
#include "core/showroom/MNShowroomCameraPointOfView.h"
#include "core/showroom/MNShowroomUndoHistory.h"
#include "platform/foundation/UndoManager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <functional>

using namespace showroomwindowtest;
using platform::ValueDictionary;

namespace platform {
// States read in a failure message.
inline void PrintTo(const ValueDictionary& d, std::ostream* out)
{
    *out << Value(d).description();
}
} // namespace platform

namespace {

// Drives the showroom sheet through its own widgets and checks what its undo history and the
// document hold afterwards. The helpers find an editor by the key it edits and send real pop-up,
// switch or mouse input to it. An edit may go on after the input returns, so settle() must run
// before states are compared; typeUndo() ends with it, while after other edits the test calls it.
// The sheet's history and the document's are separate, and the tests count steps in both. What the
// document keeps is compared once the sheet has closed.
class ShowroomUndoInTheWindow : public ShowroomInTheWindow {
protected:
    // The controller lives behind the sheet's UI controller, so this may be called only once
    // openShowroom() has waited for the scene.
    static std::shared_ptr<MNShowroomController> controllerOf(ShowroomSheet& sheet)
    {
        return sheet.showroomUIController()->showroomController();
    }
    static ValueDictionary stateOf(ShowroomSheet& sheet) { return controllerOf(sheet)->saveState(); }

    // The visible editor of `key` (the `index`-th of several, e.g. one per product).
    static BaseValueEditor* editorFor(ShowroomSheet& sheet, const std::string& key, int index = 0)
    {
        // The editors have no meta-object of their own: every widget is asked.
        for (auto* widget : sheet.propertyEditorView()->findChildren<QWidget*>())
            if (auto* editor = dynamic_cast<BaseValueEditor*>(widget))
                if (editor->valueTargetKey() == key && editor->isVisible() && index-- == 0)
                    return editor;
        // The index counts down only on editors that match the key and are visible, because the
        // conditions before it short-circuit. With index 1 the first match is passed over and the
        // second returned. Callers must expect null, since an editor can be hidden or not offered
        // by the current scene.
        return nullptr;
    }

    // Waits until the edit or undo is complete (a scene may be coming in).
    void settle(ShowroomSheet& sheet)
    {
        // A failed wait leaves only this helper, not the test that called it, so the comparisons
        // after it still run and report too.
        ASSERT_TRUE(pumpUntil([&] { return sheet.acceptsUndoOrRedo(); }));
        // Work already posted to the main queue is run before a caller reads the state, and the
        // short pump then lets the widgets catch up.
        showroomtest::drainMainQueue();
        pump(0.05);
    }

    // Ctrl+Z or Ctrl+Shift+Z typed into the sheet's window.
    void typeUndo(ShowroomSheet& sheet, bool redo = false)
    {
        // Focus may be nowhere or in another window, as after a pop-up has closed. The key then
        // goes to the sheet's own window, so that it is always the sheet that gets the shortcut.
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != sheet.sheet())
            target = sheet.sheet();
        QTest::keyClick(target, Qt::Key_Z, redo ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        pump(0.05);
        // Undoing a change of scene brings another scene in, so the state may be read only after
        // this wait.
        settle(sheet);
    }

    // Picks another entry (not the current one, no separator, not "None") in the editor's pop-up.
    static void chooseOther(ShowroomSheet& sheet, const std::string& key)
    {
        BaseValueEditor* editor = editorFor(sheet, key);
        ASSERT_TRUE(editor) << "an editor for " << key;
        auto* popUp = editor->findChild<QComboBox*>();
        ASSERT_TRUE(popUp) << key;
        QString other;
        // The loop ends at the first entry that qualifies. With "A" current in the list "A",
        // "---", "None", "B", it passes the first three and takes "B".
        for (int i = 0; i < popUp->count() && other.isEmpty(); ++i) {
            const QString text = popUp->itemText(i);
            if (i != popUp->currentIndex() && !text.isEmpty() && text != "---" && text != "None")
                other = text;
        }
        // A pop-up with a single usable entry cannot make an edit, so this stops before an empty
        // title is looked for.
        ASSERT_FALSE(other.isEmpty()) << key << " offers another entry";
        ASSERT_TRUE(sheettest::chooseFromPopUp(popUp, other));
    }

    static void chooseEntry(ShowroomSheet& sheet, const std::string& key, const QString& title)
    {
        BaseValueEditor* editor = editorFor(sheet, key);
        ASSERT_TRUE(editor) << "an editor for " << key;
        auto* popUp = editor->findChild<QComboBox*>();
        ASSERT_TRUE(popUp) << key;
        // Unlike chooseOther(), this may pick "None", which the step that empties the cup needs.
        ASSERT_TRUE(sheettest::chooseFromPopUp(popUp, title));
    }

    static void clickSwitch(ShowroomSheet& sheet, const std::string& key)
    {
        BaseValueEditor* editor = editorFor(sheet, key);
        ASSERT_TRUE(editor) << "an editor for " << key;
        auto* box = editor->findChild<QCheckBox*>();
        ASSERT_TRUE(box) << key;
        click(box);
    }

    static void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        // Qt reports no button as the cause of a move, and the held ones separately. A release
        // therefore comes with an empty set of held buttons, and a move during a drag with the
        // left one.
        QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    // Presses, moves in several steps by `dx`, and lets go.
    static void drag(QWidget* widget, QPoint from, int dx, int dy = 0)
    {
        sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
        // Six moves make this a drag and not a jump. Integer division gives 13, 26, 40, 53, 66 and
        // 80 for a dx of 80, so the last move is already at the point of release and letting go
        // adds no movement.
        for (int step = 1; step <= 6; ++step)
            sendMouse(widget, QEvent::MouseMove, from + QPoint(dx * step / 6, dy * step / 6), Qt::LeftButton);
        sendMouse(widget, QEvent::MouseButtonRelease, from + QPoint(dx, dy), Qt::NoButton);
        apptest::AppShellTest::pump(0.05);
    }
    // Drags the slider's knob a third of its track along.
    static void dragSlider(ShowroomSheet& sheet, const std::string& key)
    {
        BaseValueEditor* editor = editorFor(sheet, key);
        ASSERT_TRUE(editor) << "an editor for " << key;
        auto* slider = editor->findChild<QSlider*>();
        ASSERT_TRUE(slider) << key;
        // QSlider fills its style option in a protected method, so the fields that place the knob
        // are copied by hand. Without the range and position the style would report the knob
        // somewhere else and the press would miss it.
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        option.subControls = QStyle::SC_All;
        const QRect knob = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
        // The knob's centre can travel only the width less the knob. At 200 wide with a knob of 20
        // that is 180, so the drag is 60 pixels. It goes right from the left half and left
        // otherwise, so the knob does not start against the end it is pulled towards.
        const int room = slider->width() - knob.width();
        const int dx = knob.center().x() < slider->width() / 2 ? room / 3 : -room / 3;
        drag(slider, knob.center(), dx);
    }

    static std::string sceneName(ShowroomSheet& sheet)
    {
        // The scene identifier is dereferenced unchecked, so a scene must have been chosen; a
        // scene without a localized name gives an empty string.
        return controllerOf(sheet)->localizedShowroomSceneNameForShowroomSceneWithItentifier(*sceneOf(sheet)).value_or("");
    }
};

// Runs every edit through do, undo and redo on one open sheet, then closes it and follows the
// result through the document's own undo, redo and a saved file.
TEST_F(ShowroomUndoInTheWindow, EachEditIsOneStepThatTheWindowsKeysUndoAndRedoAndTheVisitSavesAndReopensEqual)
{
    auto document = documentWithLogo();
    // The document keeps the test room, so the showroom opens there.
    const std::optional<ValueDictionary> kept = ValueDictionary{{"sceneIdentifier", std::string(showroomtest::kRoomScene)}};
    // Only the scene is named here. The same value is what one undo in the document must bring
    // back at the end.
    document->document()->setShowroomSaveState(kept);
    auto* sheet = openShowroom(*document);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sceneOf(*sheet), std::optional<std::string>(showroomtest::kRoomScene));
    auto undo = sheet->showroomUndoManager();
    ASSERT_TRUE(undo);
    EXPECT_NE(undo, document->document()->undoManager()) << "the visit keeps its own history";
    EXPECT_FALSE(undo->canUndo()) << "opening is no step";
    // Counted after the sheet has opened, so the later comparison covers exactly the time of the
    // edits.
    const auto documentStepsBefore = document->document()->undoManager()->undoCount();

    struct Edit {
        const char* name;
        std::function<void(ShowroomSheet&)> perform;
    };
    // The order matters, because each edit starts from the state the last redo left. The effect
    // switch at the end needs the living room that the edit before it chose. That edit captures
    // this because chooseScene() is not static, as it renders a frame with the fixture's renderer.
    const std::vector<Edit> edits{
        {"another lighting", [](ShowroomSheet& s) { chooseOther(s, "currentSceneLightingIdentifier"); }},
        {"another lighting environment", [](ShowroomSheet& s) { chooseOther(s, "lightingEnvironmentFilePath"); }},
        {"the lighting environment's intensity dragged", [](ShowroomSheet& s) { dragSlider(s, "lightingEnvironmentIntensity"); }},
        {"another point of view", [](ShowroomSheet& s) { chooseOther(s, "currentCameraPointOfView"); }},
        {"the logo's size dragged", [](ShowroomSheet& s) { dragSlider(s, "logoScale"); }},
        {"the logo moved sideways", [](ShowroomSheet& s) { dragSlider(s, "logoOffsetX"); }},
        {"the logo's background hidden", [](ShowroomSheet& s) { clickSwitch(s, "hideBackgroundFromObjectsContainer"); }},
        {"no canvas on the cup", [](ShowroomSheet& s) { chooseEntry(s, "selectedObjectsContainerFromDocument", "None"); }},
        {"the cup turned", [](ShowroomSheet& s) { dragSlider(s, "yModelRotation"); }},
        {"another product", [](ShowroomSheet& s) { chooseOther(s, "modelIdentifier"); }},
        {"another scene", [this](ShowroomSheet& s) { chooseScene(s, "Living Room"); }},
        {"an effect of the point of view switched",
         [](ShowroomSheet& s) {
             // The first effect with a visible editor is enough, and returning there keeps the
             // edit to one step. Switching two would record two steps and fail the count.
             for (const char* key : {"bloomEnabled", "vignetteEnabled", "dofEnabled", "screenSpaceAmbientOcclusionEnabled"})
                 if (editorFor(s, key)) {
                     clickSwitch(s, key);
                     return;
                 }
             ADD_FAILURE() << "the living room's point of view offers an effect";
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        // State, scene name and step count are read anew for each edit, as the history keeps
        // growing: the third edit starts at two steps and must end at three.
        const ValueDictionary before = stateOf(*sheet);
        const std::string sceneBefore = sceneName(*sheet);
        const auto steps = undo->undoCount();
        edit.perform(*sheet);
        settle(*sheet);
        const ValueDictionary after = stateOf(*sheet);
        // Helpers that fail inside an edit return early without ending the test. An edit that did
        // nothing is caught here, before undo and redo would trivially agree.
        ASSERT_NE(after, before) << "the edit changed the showroom";
        // A slider drag sends six moves and a change of scene takes a while, yet each has to count
        // as a single step.
        EXPECT_EQ(undo->undoCount(), steps + 1) << "one step";
        EXPECT_FALSE(undo->undoActionName().empty());

        typeUndo(*sheet);
        EXPECT_EQ(stateOf(*sheet), before) << "Ctrl+Z takes the whole edit back";
        EXPECT_EQ(sceneName(*sheet), sceneBefore);
        EXPECT_TRUE(undo->canRedo());
        typeUndo(*sheet, true);
        EXPECT_EQ(stateOf(*sheet), after) << "Ctrl+Shift+Z brings it again";
        // The history compares later edits with its committed state, so after a redo that must
        // equal what the showroom shows.
        EXPECT_EQ(sheet->showroomUIController()->undoHistory()->committedState(), after);
    }
    // Nothing went into the document's own history while the sheet was open.
    EXPECT_EQ(document->document()->undoManager()->undoCount(), documentStepsBefore);

    // Done: the visit is one step of the document, and the document saves and reopens it.
    const ValueDictionary visited = stateOf(*sheet);
    click(sheet->closeButton());
    ASSERT_FALSE(openSheet<ShowroomSheet>(*document));
    ASSERT_EQ(document->document()->showroomSaveState(), std::optional<ValueDictionary>(visited));
    // With the sheet gone, the command goes to the document's own history, where the visit has
    // become a step.
    send(*document, "undo:");
    EXPECT_EQ(document->document()->showroomSaveState(), kept) << "one undo takes the whole visit back";
    // Brought back so that the file saved next holds the visited state and not the one from before
    // the visit.
    send(*document, "redo:");
    ASSERT_EQ(document->document()->showroomSaveState(), std::optional<ValueDictionary>(visited));

    const auto reopened = saveCloseAndReopen(*document, "Undone and redone.mondrel");
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->document()->showroomSaveState(), std::optional<ValueDictionary>(visited));
    auto* again = openShowroom(*reopened);
    ASSERT_TRUE(again);
    // The saved scene and its settings may still be coming in when the sheet appears.
    settle(*again);
    EXPECT_EQ(stateOf(*again), visited) << "the reopened showroom is the one left";
}

// Camera movement must stay out of the history and also survive an undo, which is why one real
// edit is made first and the camera turned after it.
TEST_F(ShowroomUndoInTheWindow, LookingAroundInTheViewIsNoStepAndUndoLeavesTheCameraWhereItWasTurned)
{
    auto document = documentWithLogo();
    document->document()->setShowroomSaveState(ValueDictionary{{"sceneIdentifier", std::string(showroomtest::kRoomScene)}});
    auto* sheet = openShowroom(*document);
    ASSERT_TRUE(sheet);
    auto undo = sheet->showroomUndoManager();
    ASSERT_TRUE(undo);
    // Gives the history exactly one step, so a step wrongly recorded by the camera would show as a
    // count of two.
    chooseOther(*sheet, "currentSceneLightingIdentifier");
    settle(*sheet);
    ASSERT_EQ(undo->undoCount(), 1u);
    const ValueDictionary lit = stateOf(*sheet);

    const auto pointOfView = controllerOf(*sheet)->showroomScene()->currentCameraPointOfView();
    ASSERT_TRUE(pointOfView);
    // A copy, because auto drops any reference; the later turning of the same point of view does
    // not change it.
    const auto orbitBefore = pointOfView->orbit();
    QWidget* view = sheet->showroomViewWidget();
    ASSERT_TRUE(view);
    drag(view, view->rect().center(), 80, -30);
    // Qt gives wheel angles in eighths of a degree, so 120 is one notch of 15 degrees and this
    // event turns the wheel by three.
    QWheelEvent wheel(QPointF(view->rect().center()), QPointF(view->mapToGlobal(view->rect().center())), QPoint(),
                      QPoint(0, 3 * 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    pump(0.05);
    settle(*sheet);
    const auto turned = pointOfView->orbit();
    // If the input had not moved the camera, the checks that it leaves no step and stays put would
    // pass without proving anything.
    ASSERT_NE(turned.azimuth, orbitBefore.azimuth) << "the drag orbits the camera";
    ASSERT_NE(turned.distance, orbitBefore.distance) << "the wheel zooms";
    EXPECT_EQ(undo->undoCount(), 1u) << "looking around records nothing";
    EXPECT_EQ(stateOf(*sheet), lit);

    // Ctrl+Z takes back the lighting, and the camera stays where the person turned it.
    typeUndo(*sheet);
    EXPECT_NE(stateOf(*sheet), lit);
    // The same object is expected, not just an equal one, as undoing the lighting must not replace
    // the point of view.
    EXPECT_EQ(controllerOf(*sheet)->showroomScene()->currentCameraPointOfView(), pointOfView);
    EXPECT_EQ(pointOfView->orbit().azimuth, turned.azimuth);
    EXPECT_EQ(pointOfView->orbit().distance, turned.distance);
    EXPECT_FALSE(undo->canUndo());
    // Nothing left to undo in the showroom: Ctrl+Z does not reach into the document's history.
    const auto documentState = document->document()->showroomSaveState();
    const auto documentSteps = document->document()->undoManager()->undoCount();
    // The shortcut is pressed again with an empty history. The sheet has to swallow it and stay
    // open, leaving the document's steps and state as they were.
    typeUndo(*sheet);
    EXPECT_EQ(document->document()->undoManager()->undoCount(), documentSteps);
    EXPECT_EQ(document->document()->showroomSaveState(), documentState);
    EXPECT_TRUE(openSheet<ShowroomSheet>(*document));
}

// Uses the pop-up directly because chooseScene() waits until the scene has arrived, and this case
// is about closing before that.
TEST_F(ShowroomUndoInTheWindow, DoneWhileAChosenSceneIsStillComingInKeepsThatSceneInTheDocument)
{
    auto document = documentWithLogo();
    document->document()->setShowroomSaveState(ValueDictionary{{"sceneIdentifier", std::string(showroomtest::kRoomScene)}});
    auto* sheet = openShowroom(*document);
    ASSERT_TRUE(sheet);
    BaseValueEditor* editor = editorFor(*sheet, "showroomSceneIdentifier");
    ASSERT_TRUE(editor);
    auto* popUp = editor->findChild<QComboBox*>();
    ASSERT_TRUE(popUp);
    const int row = popUp->findText("A Plain Scene");
    // findText() gives -1 for a missing entry, and the key presses below would then walk towards a
    // row that does not exist.
    ASSERT_GE(row, 0);
    // The scene picked from the list, and Done clicked before the scene has come in.
    QTest::mouseClick(popUp, Qt::LeftButton, Qt::NoModifier, popUp->rect().center());
    pump(0.05);
    QAbstractItemView* list = popUp->view();
    ASSERT_TRUE(list->isVisible());
    // Moves one row at a time towards the target: from row 0 to row 2 takes two presses of Down.
    // The bound on the steps ends the loop even if the selection will not move.
    for (int step = 0; step <= popUp->count() && list->currentIndex().row() != row; ++step)
        QTest::keyClick(list, list->currentIndex().row() < row ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    // Nothing is pumped between Return and this check, so the switch is still under way when Done
    // is clicked.
    ASSERT_TRUE(controllerOf(*sheet)->isSwitchingScene());
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    // Closing may have to wait for the scene, so the sheet is given time to go.
    ASSERT_TRUE(pumpUntil([&] { return !openSheet<ShowroomSheet>(*document); }));
    const auto kept = document->document()->showroomSaveState();
    ASSERT_TRUE(kept);
    // A missing key becomes an empty value, which fails the comparison with a readable message
    // instead of throwing from at().
    EXPECT_EQ(kept->count("sceneIdentifier") ? kept->at("sceneIdentifier") : platform::Value(),
              platform::Value(std::string(showroomtest::kPlainScene)));
    // The name of the scene alone is not enough; its own settings must have been stored as well.
    EXPECT_TRUE(kept->count("sceneSaveState"));
}

} // namespace
