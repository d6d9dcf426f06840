// The object-tools panel base in the document window, driven by a mode object whose tools,
// actions and editors the test changes: the tools row appears, empties and comes back with the
// current tool lit, equal identifiers light together, the editor follows the descriptions and
// the values targets, a release outside a tool button does nothing, actions are answered only
// when the target registers them, and Esc the canvas does not handle goes up the chain.

#include "tests/app/panels/ObjectToolsPanelTestSupport.h"

#include "app/inspector/PropertyEditorView.h"
#include "app/mainwindow/MainWindow.h"
#include "app/panels/AlignLettersToObjectObjectToolsModeContentView.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolActionsView.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolActionsViewButton.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolsView.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolsViewButton.h"
#include "app/panels/ContainerView.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectTool.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTest>

using paneltest::ObjectToolsPanelTest;

namespace {

// A mode object (mode 7, whose panel adds nothing to the base) with lists the test sets.
class StubModeObject : public platform::Object, public MNDocumentCanvasViewSingleObjectToolsModeProtocol {
public:
    // The static reference registers the class once, on first use. The names given here are what
    // the tests rely on: "level" is the key the slider description points to, and "raiseLevel" is
    // the only action that a tool action can reach on this object.
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<StubModeObject>("ObjectToolsPanelStubModeObject", platform::Object::classInfo())
                .property("level", &StubModeObject::level, &StubModeObject::setLevel)
                .action("raiseLevel", &StubModeObject::raiseLevel)
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // This mode decides which panel the window shows; enter() checks that it is the matching type.
    std::int32_t singleObjectToolsMode() const override { return kModeAlignLettersToObject; }
    // Null before enter() has set the container, and again once the container is gone.
    std::shared_ptr<MNObjectsContainer> objectsContainer() const override { return container.lock(); }
    std::optional<std::vector<Tool>> availableTools() override { return tools; }
    std::optional<platform::ValueArray> availableToolActions() const override { return actions; }
    std::optional<platform::ValueArray>
    customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasViewServices&) override
    {
        return descriptions;
    }
    std::optional<platform::ValueArray>
    objectsForCustomPropertyEditDictionaryForSingleObjectEditSelectionInCanvas(MNDocumentCanvasViewServices&) override
    {
        return targets;
    }
    // Notes each target it is asked about, in order, and gives the same alternate list for all of
    // them, so a test can check who was asked for and how often.
    std::optional<platform::ValueArray>
    alternateCustomPropertyEditDictionaryForSingleObjectEditSelectionForAdditionalValueTargetsForTargetInCanvas(
        const platform::ValueArray&, const platform::Value& target, MNDocumentCanvasViewServices&) override
    {
        alternatesAskedFor.push_back(target.asObject());
        return alternate;
    }

    // The announcement lives from before the assignment to the end of the function, so the change
    // happens inside it. The key has to name the list that the panel observes. Assigning tools
    // directly announces nothing, which is enough before the mode is entered.
    void setTools(std::optional<std::vector<Tool>> list)
    {
        platform::ChangeAnnouncement announce(this, "availableTools");
        tools = std::move(list);
    }
    // Of the lists that feed the editor only this one is announced. A test that also changes
    // targets or alternate has to set those first and call this last, so that the panel reads all
    // of them together.
    void setDescriptions(std::optional<platform::ValueArray> list)
    {
        platform::ChangeAnnouncement announce(this, "customPropertyEditDictionaryForSingleObjectEditSelectionInCanvas");
        descriptions = std::move(list);
    }

    double level() const { return m_level; }
    void setLevel(double level) { m_level = level; }
    // Adding 1 instead of setting a flag lets a test count how often the action ran.
    void raiseLevel() { m_level += 1; }

    // Weak, so the stub does not keep the canvas's container alive.
    std::weak_ptr<MNObjectsContainer> container;
    std::optional<std::vector<Tool>> tools;
    std::optional<platform::ValueArray> actions;
    std::optional<platform::ValueArray> descriptions;
    // The values hold their objects strongly. A list that names this object, here or in actions,
    // makes a cycle that the test must break by resetting the list at its end.
    std::optional<platform::ValueArray> targets;
    std::optional<platform::ValueArray> alternate;
    std::vector<std::shared_ptr<platform::Object>> alternatesAskedFor;

private:
    double m_level = 0;
};

// Identifier and label are given separately so that two tools can share an identifier and still be
// told apart by label.
MNDocumentCanvasViewSingleObjectToolsModeProtocol::Tool tool(const std::string& identifier, const std::string& label,
                                                             bool hidden = false)
{
    auto made = MNDocumentCanvasViewSingleObjectTool::create(identifier, nullptr);
    made->setLabel(label);
    made->setHidden(hidden);
    return made;
}

// One description, so one value editor: a slider from 0 to 10 bound to the "level" property that
// the stub registers. Every call returns a new array, which tests may extend without touching
// another one.
platform::ValueArray levelEditor()
{
    namespace Keys = MNPropertyDescriptionKeys;
    return {platform::ValueDictionary{{Keys::kPropertyEditorClassName, "SliderValueEditor"},
                                      {Keys::kValueTargetKey, "level"},
                                      {Keys::kMinValue, platform::Value(0.0f)},
                                      {Keys::kMaxValue, platform::Value(10.0f)},
                                      {Keys::kTextDescription, "Level"}}};
}

// Lists the selected buttons in row order as "identifier/label". The label is needed because tools
// with equal identifiers light together, and the identifier alone would not show which buttons are
// meant.
std::vector<std::string> lit(const BaseEditObjectToolsModeContainerToolsView& row)
{
    std::vector<std::string> identifiers;
    for (auto* button : row.toolButtons())
        if (button->isSelected())
            identifiers.push_back(button->tool()->identifier() + "/" + button->label().toStdString());
    return identifiers;
}

class PanelBase : public ObjectToolsPanelTest {
protected:
    // The container is set before the mode starts so that objectsContainer() can answer from the
    // beginning. The result is null if the panel shown is of another kind. The type check is an
    // EXPECT because the function returns a value, so callers assert on the pointer themselves.
    BaseEditObjectToolsModeContainerContentView* enter(MainWindow& window, const std::shared_ptr<StubModeObject>& object)
    {
        object->container = canvasView(window)->activeObjectsContainer();
        canvasView(window)->enterSingleObjectToolModeForObject(object);
        pump(0.3);
        auto* panel = dynamic_cast<BaseEditObjectToolsModeContainerContentView*>(rolloverPanel(window));
        EXPECT_TRUE(dynamic_cast<AlignLettersToObjectObjectToolsModeContentView*>(panel));
        return panel;
    }
    // Needed after an announced change: the pump lets the announcement through, and the flush
    // carries out updates the panel has put off, so the checks that follow see the final layout.
    static void settle(BaseEditObjectToolsModeContainerContentView& panel)
    {
        pump();
        panel.flushPendingUpdates();
    }
};

} // namespace

// The tool list passes through hidden only, visible, empty and visible again in a single mode
// session, while the current tool is changed on the canvas. The current tool belongs to the canvas
// view, so it outlasts the row that shows it.
TEST_F(PanelBase, TheToolsRowFollowsTheToolListAndTheCurrentTool)
{
    MainWindow& window = openWindow();
    const auto view = canvasView(window);
    auto object = std::make_shared<StubModeObject>();
    // Set before the mode is entered, so no announcement is needed; the panel reads the list when
    // it is made.
    object->tools = std::vector{tool("A", "Hidden", true), tool("B", "Hidden too", true)};
    object->descriptions = levelEditor();
    auto* panel = enter(window, object);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->toolsView()) << "all tools hidden: no tools row";
    ASSERT_TRUE(panel->propertyEditorScrollView());
    EXPECT_EQ(panel->propertyEditorScrollView()->geometry().y(), 0) << "the editor starts at the top";

    // Visible tools make the row; the canvas's tool lights its button, and tools with equal
    // identifiers light together.
    const auto pen = tool("Pen", "Pen");
    object->setTools(std::vector{pen, tool("Eraser", "Eraser"), tool("Pen", "Pen again"), tool("Ghost", "Ghost", true)});
    settle(*panel);
    ASSERT_TRUE(panel->toolsView());
    EXPECT_EQ(panel->toolsView()->toolButtons().size(), 3u) << "hidden tools get no button";
    // One row of buttons takes 12 + 50 + 12 = 74, and the editor moves down by exactly that.
    EXPECT_EQ(panel->toolsView()->height(), 74);
    EXPECT_EQ(panel->propertyEditorScrollView()->geometry().y(), 74);
    // A change of the current tool needs no settle(): after a plain pump the buttons of the
    // existing row are lit anew.
    view->setCurrentTool(pen);
    pump();
    EXPECT_EQ(lit(*panel->toolsView()), (std::vector<std::string>{"Pen/Pen", "Pen/Pen again"}));

    // An empty or null current tool lights nothing.
    view->setCurrentTool(tool("", "Nameless"));
    pump();
    EXPECT_TRUE(lit(*panel->toolsView()).empty());
    view->setCurrentTool(nullptr);
    pump();
    EXPECT_TRUE(lit(*panel->toolsView()).empty());

    // A release outside the button does nothing; inside it makes the tool current.
    auto* eraser = panel->toolsView()->toolButtons()[1];
    QTest::mousePress(eraser, Qt::LeftButton, {}, eraser->rect().center());
    // The release goes to the button that took the press, but at a point 20 beyond its right edge.
    // The current tool was cleared just before, so a wrongly accepted click would show.
    QTest::mouseRelease(eraser, Qt::LeftButton, {}, QPoint(eraser->width() + 20, eraser->height() / 2));
    pump();
    EXPECT_FALSE(view->currentTool());
    QTest::mouseClick(eraser, Qt::LeftButton, {}, eraser->rect().center());
    pump();
    ASSERT_TRUE(view->currentTool());
    EXPECT_EQ(view->currentTool()->identifier(), "Eraser");
    EXPECT_EQ(lit(*panel->toolsView()), std::vector<std::string>{"Eraser/Eraser"});

    // A list that empties removes the row; one that fills again builds a new row with the
    // current tool lit.
    object->setTools(std::vector<MNDocumentCanvasViewSingleObjectToolsModeProtocol::Tool>{});
    settle(*panel);
    EXPECT_FALSE(panel->toolsView());
    EXPECT_EQ(panel->propertyEditorScrollView()->geometry().y(), 0);
    // These are new tool objects, while the canvas still holds the Eraser of the earlier list. The
    // button lights all the same, because tools are matched by identifier and not by object.
    object->setTools(std::vector{tool("Pen", "Pen"), tool("Eraser", "Eraser")});
    settle(*panel);
    ASSERT_TRUE(panel->toolsView());
    EXPECT_EQ(lit(*panel->toolsView()), std::vector<std::string>{"Eraser/Eraser"});
    view->exitSingleObjectToolMode();
    pump(0.3);
}

// The first of the targets becomes the editor's values target and the rest become additional ones,
// each with descriptions of its own that the mode object supplies.
TEST_F(PanelBase, TheEditorFollowsTheDescriptionsAndTheValuesTargets)
{
    MainWindow& window = openWindow();
    auto object = std::make_shared<StubModeObject>();
    auto second = std::make_shared<StubModeObject>();
    auto third = std::make_shared<StubModeObject>();
    object->targets = platform::ValueArray{platform::Value(object)};
    object->descriptions = levelEditor();
    auto* panel = enter(window, object);
    ASSERT_TRUE(panel && panel->propertyEditorView());
    EXPECT_EQ(panel->propertyEditorView()->valuesTarget(), object);
    EXPECT_TRUE(panel->propertyEditorView()->additionalValueTargets().empty()) << "one target: no additional ones";
    EXPECT_EQ(panel->propertyEditorView()->valueEditors().size(), 1u);

    // Three targets: the last two are additional, each with the alternate descriptions.
    platform::ValueArray alternate = levelEditor();
    // The alternate list gets a second entry so that its size, 2, tells it apart from the main
    // list with its single entry.
    alternate.push_back(levelEditor().front());
    object->alternate = alternate;
    // This assignment is silent; the setDescriptions() that follows is what makes the panel read
    // the targets again.
    object->targets = platform::ValueArray{platform::Value(object), platform::Value(second), platform::Value(third)};
    object->setDescriptions(levelEditor());
    settle(*panel);
    ASSERT_TRUE(panel->propertyEditorView());
    EXPECT_EQ(panel->propertyEditorView()->additionalValueTargets(),
              (PropertyEditorView::ObjectList{second, third}));
    ASSERT_EQ(panel->propertyEditorView()->additionalValueDescriptionDictionaries().size(), 2u);
    EXPECT_EQ(panel->propertyEditorView()->additionalValueDescriptionDictionaries()[1].size(), 2u) << "the alternates";
    // The exact list also shows that the first target was not asked about, neither here nor when
    // the panel was first built with one target, and that each of the others was asked about once.
    EXPECT_EQ(object->alternatesAskedFor, (std::vector<std::shared_ptr<platform::Object>>{second, third}));

    // Empty descriptions remove the editor and its scroll view; new ones bring them back.
    object->setDescriptions(platform::ValueArray{});
    settle(*panel);
    EXPECT_FALSE(panel->propertyEditorView());
    EXPECT_FALSE(panel->propertyEditorScrollView());
    object->setDescriptions(levelEditor());
    settle(*panel);
    EXPECT_TRUE(panel->propertyEditorView());
    EXPECT_TRUE(panel->propertyEditorScrollView());
    canvasView(window)->exitSingleObjectToolMode();
    pump(0.3);
    // The targets name the object itself: it would hold itself for ever.
    object->targets.reset();
}

// The three actions cover a registered name, a name the target does not register, and a registered
// name without a target. All three get a button; the difference shows only when they are clicked.
TEST_F(PanelBase, ToolActionsRunOnlyWhenTheTargetRegistersThem)
{
    MainWindow& window = openWindow();
    auto object = std::make_shared<StubModeObject>();
    object->actions = platform::ValueArray{
        platform::ValueDictionary{{"title", "Raise"}, {"target", platform::Value(object)}, {"actionString", "raiseLevel"}},
        platform::ValueDictionary{{"title", "Unknown"}, {"target", platform::Value(object)}, {"actionString", "removeAllFiles:"}},
        platform::ValueDictionary{{"title", "No target"}, {"actionString", "raiseLevel"}},
    };
    auto* panel = enter(window, object);
    ASSERT_TRUE(panel && panel->toolActionsView());
    const auto& buttons = panel->toolActionsView()->toolActionButtons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->text(), "Raise");
    EXPECT_EQ(buttons[1]->geometry().y() - buttons[0]->geometry().y(), 28);
    // The same rule as for the layout: 28 for each button plus the insets of 12 and 12, 108 in
    // all.
    EXPECT_EQ(panel->toolActionsView()->height(), 3 * 28 + 24);
    for (auto* button : buttons) {
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        pump();
    }
    // The level starts at 0 and each run adds 1, so exactly 1 means that the first button ran its
    // action once and the other two did nothing.
    EXPECT_EQ(object->level(), 1.0) << "only the registered action ran";
    canvasView(window)->exitSingleObjectToolMode();
    pump(0.3);
    // The actions name the object itself: it would hold itself for ever.
    object->actions.reset();
}

// Esc is sent to two panels: one made by hand while no mode runs, where the key has to reach the
// parent, and one shown by a mode, where it has to end that mode.
TEST_F(PanelBase, EscTheCanvasDoesNotHandleGoesUpTheChain)
{
    MainWindow& window = openWindow();
    ContainerView* container = window.rightTopContainerView();
    ASSERT_TRUE(container);
    // A panel made while no mode runs: the canvas has nothing to do with Esc.
    auto* panel = new AlignLettersToObjectObjectToolsModeContentView(*container);
    panel->didAddToContainerView();
    // Counts Esc presses that arrive at the widget it watches. It returns false so that the event
    // goes on as if nobody were watching. It overrides a virtual function only and needs no
    // signals or slots, so it can be a local class.
    struct Catcher : QObject {
        int escapes = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                ++escapes;
            return false;
        }
    } catcher;
    QWidget* parent = panel->parentWidget();
    ASSERT_TRUE(parent);
    parent->installEventFilter(&catcher);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers at once, so the count can be read on the next line. Qt hands a key event
    // that a widget ignores on to its parent, and that is how it reaches the filter.
    QApplication::sendEvent(panel, &escape);
    EXPECT_EQ(catcher.escapes, 1) << "the key went on to the parent";
    // The filter comes off before the second part, so the count belongs to the first Esc alone;
    // the catcher also lives on the stack and ends with this test.
    parent->removeEventFilter(&catcher);

    // In a mode the canvas takes Esc and leaves the mode.
    auto object = std::make_shared<StubModeObject>();
    object->descriptions = levelEditor();
    auto* shown = enter(window, object);
    ASSERT_TRUE(shown);
    // A new event is used because delivery changes the accepted state, and the first one has
    // already been through it.
    QKeyEvent inMode(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(shown, &inMode);
    EXPECT_TRUE(inMode.isAccepted());
    EXPECT_FALSE(canvasView(window)->isInSingleObjectToolMode());
    // Leaving the mode does not remove the panel made by hand. Its teardown has to come before the
    // delete, while the window and the container it was made for still exist.
    panel->teardown();
    delete panel;
    pump(0.3);
}
