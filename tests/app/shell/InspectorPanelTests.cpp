// The inspector in a document window: which editors the selection gets, edits that reach every
// selected object and undo, the embedded styles group, the canvas colours when nothing is
// selected and the panels of the single-object tools modes.

#include "DocumentCommandsTestSupport.h"

#include "app/color/ObjectsContainerColorsAdjustView.h"
#include "app/color/ColorPickerView.h"
#include "app/color/ColorPickerWidget.h"
#include "tests/app/color/ColorPickerTestSupport.h"
#include "core/canvas/qt/BaseFloatingWidget.h"
#include "app/inspector/BaseValueEditor.h"
#include "app/inspector/ButtonValueEditor.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/inspector/GroupValueEditor.h"
#include "app/inspector/PointValueEditor.h"
#include "app/inspector/PropertyEditorViewTextField.h"
#include "app/panels/InspectorContentView.h"
#include "app/panels/ObjectsOptionsMenuBuilder.h"
#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/inspector/PropertyEditorViewSlider.h"
#include "app/inspector/SliderValueEditor.h"
#include "app/panels/BaseContainerContentView.h"
#include "app/panels/SheetFactoryRegistry.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "core/canvas/qt/HVBaseSheet.h"
#include "core/modelbase/MNDocumentCanvasViewSingleObjectToolsModeProtocol.h"
#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNDocument.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNEmbeddedDocumentObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNStrokedRectObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paths_text/MNPathClipartObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyleOptionSlider>

#include <filesystem>
#include <functional>

namespace {

// Clipart that asks for a chosen tools mode, as objects with their own tools do.
class ToolsModeObject : public MNPathClipartObject {
public:
    // Set by a test before the object is placed, because placing it enters the mode.
    std::int32_t mode = kModeAlignLettersToObject;
    std::int32_t singleObjectToolsMode() const override { return mode; }
};

// A picture with a tools mode of its own, as a picture being masked is.
class ToolsModeImage : public MNImageObject, public MNDocumentCanvasViewSingleObjectToolsModeProtocol {
public:
    // Fixed, so the picture has a mode to enter whatever its state.
    std::int32_t singleObjectToolsMode() const override { return 2; }
    // The protocol asks for a container as well; the answer is the one the picture already has.
    std::shared_ptr<MNObjectsContainer> objectsContainer() const override { return MNImageObject::objectsContainer(); }
    bool respondsToSetIsInSingleObjectToolMode() const override { return true; }
    // Passed on to the picture, so its own record of being in the mode stays right.
    void setIsInSingleObjectToolMode(bool yes) override { MNImageObject::setIsInSingleObjectToolMode(yes); }
};

// A 4 x 4 picture of one opaque colour.
platform::Image plainImage(std::uint8_t b, std::uint8_t g, std::uint8_t r)
{
    // Four bytes a pixel in the order blue, green, red, alpha, 64 bytes for the 16 pixels.
    // plainImage(0, 0, 255) is therefore pure red.
    std::vector<std::uint8_t> bgra;
    for (int i = 0; i < 16; ++i)
        bgra.insert(bgra.end(), {b, g, r, 255});
    return platform::Image::createBGRAFromBytes(bgra.data(), 4, 4);
}

// A panel without content of its own, registered under the class names of real panels so a test
// can tell that the inspector asked for one.
class TestPanel : public BaseContainerContentView {
public:
    using BaseContainerContentView::BaseContainerContentView;
    // Raised by the factory of the tools modes test, not by the constructor, so panels made by
    // other factories here leave it alone. It outlives a test, hence the reset there and the
    // comparison by difference.
    static inline int made = 0;
};

class TestSheet : public HVBaseSheet {
public:
    static inline SheetRequest lastRequest;
};

// Fixture for the inspector tests. A test makes a document, finds its inspector with inspector()
// and picks an editor by type and description with firstEditor(), then works the real widget and
// compares the model. Pointers to editors should be fetched anew after a selection change, which
// may rebuild them.
class InspectorPanel : public DocumentCommands {
protected:
    // Panel classes, sheet classes and user defaults belong to the process, not to a document, so
    // whatever a test registered would reach the next one. The base class is torn down last.
    void TearDown() override
    {
        for (const char* name : {"AlignLettersToObjectObjectToolsModeContentView", "SelectClipartObjectToolsModeContentView",
                                 InspectorContentView::kEmbeddedStylesContentViewClassName})
            BaseContainerContentView::unregisterContentViewClass(name);
        // Some tests register factories that write to a local list of the test. They are taken out
        // here, before another test could call them with that list gone.
        SheetFactoryRegistry::unregisterSheetClass(SheetFactoryRegistry::kSelectBrushSheet);
        SheetFactoryRegistry::unregisterSheetClass(SheetFactoryRegistry::kImageEnhanceSheet);
        platform::UserDefaults::standard().removeObjectForKey(
            SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName("StylesContentView"));
        DocumentCommands::TearDown();
    }
    // Searches the four corner containers in turn, including panels hidden behind another tab. A
    // container may be missing, and the result is null when no corner holds an inspector.
    static InspectorContentView* inspector(MyDocument& document)
    {
        MainWindow& window = *document.mainWindow();
        for (ContainerView* container : {window.leftTopContainerView(), window.leftBottomContainerView(),
                                         window.rightTopContainerView(), window.rightBottomContainerView()})
            if (container)
                for (auto* panel : container->allContentViews())
                    if (auto* found = dynamic_cast<InspectorContentView*>(panel))
                        return found;
        return nullptr;
    }
    // Flattens the tree of editors depth first: a group comes before the editors inside it, so
    // firstEditor() meets the outer match before a nested one. The list is empty when the panel
    // has no editor view.
    static std::vector<BaseValueEditor*> editors(InspectorContentView& panel)
    {
        std::vector<BaseValueEditor*> found;
        std::function<void(const PropertyEditorView*)> walk = [&](const PropertyEditorView* view) {
            for (BaseValueEditor* editor : view->valueEditors()) {
                found.push_back(editor);
                // The editors inside a group sit in a view of their own; without this step a
                // slider or button within a group would not be found.
                if (auto* group = dynamic_cast<GroupValueEditor*>(editor))
                    if (group->subPropertyEditorView())
                        walk(group->subPropertyEditorView());
            }
        };
        if (panel.propertyEditorView())
            walk(panel.propertyEditorView());
        return found;
    }
    // The first editor of type T in the order of editors(). An empty accept takes any editor of
    // that type; null means that none matched.
    template <class T>
    static T* firstEditor(InspectorContentView& panel, const std::function<bool(T&)>& accept = {})
    {
        for (BaseValueEditor* editor : editors(panel))
            if (auto* typed = dynamic_cast<T*>(editor))
                if (!accept || accept(*typed))
                    return typed;
        return nullptr;
    }
    static std::shared_ptr<MNBaseObject> add(MyDocument& document, const std::shared_ptr<MNBaseObject>& object)
    {
        // The object is tied to its container first, then sized against it, and inserted last, so
        // the canvas receives it with its frame set.
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(document.activeObjectsContainer(), std::nullopt);
        object->setStandardSizeOfObjectForContainerWithPreferredBounds(document.activeObjectsContainer(),
                                                                      platform::Rect(100, 100, 200, 120));
        document.activeObjectsContainer()->addObject(object);
        pump();
        return object;
    }
    // QSlider keeps its own filling of the style option protected, so the option is filled here by
    // hand and the style is asked where the knob is. The point is in the slider's coordinates,
    // ready for sendMouse(), and holds for the current value only.
    static QPoint handleCentre(QSlider* slider)
    {
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        return slider->style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
            .center();
    }
    // Looks for the action in the editor's description, not for the caption on the button. An
    // editor without an action compares as an empty string and does not match.
    static ButtonValueEditor* buttonWithAction(InspectorContentView& panel, const std::string& action)
    {
        return firstEditor<ButtonValueEditor>(panel, [&](ButtonValueEditor& e) {
            return PropertyDescription::stringOrEmpty(e.valueDescription(), MNPropertyDescriptionKeys::kAction) == action;
        });
    }
    // Four rectangles, each filled with its own colour as a person would colour them: the
    // canvas's colours are then the four fill colours.
    static std::vector<platform::Color> fourColouredRectangles(MyDocument& document)
    {
        // Returned in the order of creation, so a test can compare the colour at an index with the
        // swatch at that index.
        const std::vector<platform::Color> colours{platform::Color::rgb(0.9, 0.1, 0.1, 1), platform::Color::rgb(0.1, 0.7, 0.2, 1),
                                                   platform::Color::rgb(0.1, 0.2, 0.9, 1), platform::Color::rgb(0.95, 0.8, 0.1, 1)};
        for (const auto& colour : colours) {
            send(document, "addRect:");
            // The new rectangle is appended, so it is the last object.
            auto rect = document.activeObjectsContainer()->objects().back();
            auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
            rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
            // Set after the filter has been added, because adding it assigns default values that
            // could replace an earlier colour.
            fill->setColor(colour);
        }
        pump();
        return colours;
    }
    static void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        // The left button is the one that changes, while the last argument tells which buttons are
        // held: LeftButton for a press or a move, NoButton for a release. sendEvent delivers at
        // once, so the widget has handled the event when this returns.
        QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
};

// Goes from an empty selection to one rectangle. The command selects what it adds, so no explicit
// selection is needed, and the editors then have that very object as their target.
TEST_F(InspectorPanel, TheWindowPlacesTheInspectorAndItFollowsTheSelection)
{
    auto document = newDocument();
    InspectorContentView* panel = inspector(*document);
    ASSERT_TRUE(panel) << "the window places the inspector";
    EXPECT_TRUE(panel->propertyEditorView()->isHidden()) << "nothing selected";
    send(*document, "addRect:");
    ASSERT_EQ(document->documentCanvasView()->selectedObjects().size(), 1u);
    EXPECT_FALSE(panel->propertyEditorView()->isHidden());
    EXPECT_FALSE(editors(*panel).empty());
    EXPECT_EQ(panel->propertyEditorView()->valuesTarget(), canvas(*document).objects().front());
}

// A text's Size is the size of its letters on the canvas, not its scale factor: it follows new
// letters, and a width typed into it makes the letters that wide.
TEST_F(InspectorPanel, ATextShowsTheSizeOfItsLettersAndTakesATypedWidth)
{
    auto document = newDocument();
    ASSERT_EQ(send(*document, "addText:"), true);
    auto text = std::dynamic_pointer_cast<MNTextObject>(canvas(*document).objects().back());
    ASSERT_TRUE(text);
    InspectorContentView* panel = inspector(*document);
    ASSERT_TRUE(panel);
    // Looked up afresh for every check, so an editor rebuilt after a change of text or size is not
    // missed.
    auto sizeEditor = [&] {
        return firstEditor<PointValueEditor>(
            *panel, [](PointValueEditor& e) { return e.valueTargetKey() == "scaleForUserPresentation"; });
    };
    // The field is read in the system's locale, since a comma may be its decimal point. Text that
    // is no number gives 0.
    auto shown = [&](QLineEdit* field) { return QLocale::system().toDouble(field->text()); };
    auto expectShowsFrame = [&](const char* when) {
        SCOPED_TRACE(when);
        PointValueEditor* editor = sizeEditor();
        ASSERT_TRUE(editor);
        const platform::Rect frame = frameOf(*text);
        // Keeps an unreadable field from passing: it would read as 0, and 0 is further than 0.6
        // from any width above 10.
        ASSERT_GT(frame.size.width, 10);
        // The margin of 0.6 allows for a field rounded to whole numbers: a frame 123.4 wide shown
        // as 123 is off by 0.4.
        EXPECT_NEAR(shown(editor->xField()), frame.size.width, 0.6);
        EXPECT_NEAR(shown(editor->yField()), frame.size.height, 0.6);
    };
    expectShowsFrame("new text");

    const double before = frameOf(*text).size.width;
    text->textContainer()->setText(u"A much longer line of text");
    pump();
    // Makes sure that the width really moved; otherwise the next check could pass on figures left
    // from the shorter text.
    ASSERT_GT(frameOf(*text).size.width, before * 1.5);
    expectShowsFrame("longer text");

    PointValueEditor* editor = sizeEditor();
    ASSERT_TRUE(editor);
    QLineEdit* width = editor->xField();
    width->setFocus();
    width->selectAll();
    // Backspace removes the selected text, so the typed digits are all the field holds. Return
    // then commits the entry.
    QTest::keyClick(width, Qt::Key_Backspace);
    QTest::keyClicks(width, "300");
    QTest::keyClick(width, Qt::Key_Return);
    pump();
    EXPECT_NEAR(frameOf(*text).size.width, 300, 0.6);
    expectShowsFrame("typed width");
}

// Starts with two unrelated classes, then tries a class and its subclass in both orders. Each time
// the flag on the panel and the visibility of the editors must agree.
TEST_F(InspectorPanel, ObjectsOfDifferentClassesHideTheEditorsAndSayWhy)
{
    auto document = newDocument();
    send(*document, "addRect:");
    send(*document, "addEllipse:");
    // A copy taken while the canvas holds just two objects: index 0 is the rectangle and index 1
    // the ellipse. The stroked rectangle added later is not in it.
    const auto objects = canvas(*document).objects();
    InspectorContentView* panel = inspector(*document);
    ASSERT_TRUE(panel);
    auto* view = document->documentCanvasView();
    view->setSelectedObjects({objects[0], objects[1]});
    pump();
    EXPECT_FALSE(panel->everySelectedObjectSameClass());
    EXPECT_TRUE(panel->propertyEditorView()->isHidden());
    ASSERT_TRUE(panel->placeholderString());
    EXPECT_EQ(*panel->placeholderString(), "Objects of different kinds are selected");

    // A subclass after its base class counts as one class; the base class after the subclass does not.
    auto stroked = add(*document, std::make_shared<MNStrokedRectObject>());
    view->setSelectedObjects({objects[0], stroked});
    pump();
    EXPECT_TRUE(panel->everySelectedObjectSameClass());
    EXPECT_FALSE(panel->propertyEditorView()->isHidden());
    // The same two objects in the opposite order. The class of the first one sets the measure, and
    // a plain rectangle is not a stroked one.
    view->setSelectedObjects({stroked, objects[0]});
    pump();
    EXPECT_FALSE(panel->everySelectedObjectSameClass());
    EXPECT_TRUE(panel->propertyEditorView()->isHidden());
}

// Drags a slider with two rectangles selected and checks that both take the value. Undo and redo
// are then stepped by watching the first rectangle only, so the second has to come along in the
// same steps.
TEST_F(InspectorPanel, ASliderDragEditsEverySelectedRectangleAndUndoesAsOne)
{
    auto document = newDocument();
    send(*document, "addRect:");
    send(*document, "addRect:");
    const auto objects = canvas(*document).objects();
    ASSERT_EQ(objects.size(), 2u);
    document->documentCanvasView()->setSelectedObjects({objects[0], objects[1]});
    pump();
    InspectorContentView* panel = inspector(*document);
    ASSERT_TRUE(panel);
    ASSERT_FALSE(panel->propertyEditorView()->isHidden());
    // The slider must have a key to read the model by and must take input. It also has to be wider
    // than 40 pixels, because the drag below covers that distance.
    auto* editor = firstEditor<SliderValueEditor>(*panel, [](SliderValueEditor& e) {
        return e.hasUsableValueTargetKey() && e.slider() && e.slider()->isEnabled() && e.slider()->width() > 40;
    });
    ASSERT_TRUE(editor) << "the rectangle's editors include a slider";
    const std::string key = editor->valueTargetKey();
    const platform::Value before0 = objects[0]->valueForKey(key);
    const platform::Value before1 = objects[1]->valueForKey(key);

    // A real drag of the knob.
    QSlider* slider = editor->slider();
    // Leaves the whole track free to the right of the knob. This already edits the objects, which
    // is why the drag is compared with start0 and the undo with before0.
    slider->setValue(slider->minimum());
    pump();
    const platform::Value start0 = objects[0]->valueForKey(key);
    const QPoint start = handleCentre(slider);
    sendMouse(slider, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Moves to 10, 20, 30 and 40 pixels in turn, so the slider sees several changes within one
    // press, as in a drag by hand.
    for (int dx = 10; dx <= 40; dx += 10)
        sendMouse(slider, QEvent::MouseMove, start + QPoint(dx, 0), Qt::LeftButton);
    sendMouse(slider, QEvent::MouseButtonRelease, start + QPoint(40, 0), Qt::NoButton);
    pump();
    const platform::Value dragged = objects[0]->valueForKey(key);
    EXPECT_NE(dragged, start0) << key;
    EXPECT_EQ(objects[1]->valueForKey(key), dragged) << "the other selected rectangle follows";

    auto undo = document->undoManager();
    // Setting the minimum and dragging may be separate steps, so undo is repeated until the first
    // rectangle has its old value. canUndo() ends the loop when that value does not come back, and
    // the expectation below then reports it.
    while (undo->canUndo() && objects[0]->valueForKey(key) != before0)
        undo->undo();
    EXPECT_EQ(objects[0]->valueForKey(key), before0);
    EXPECT_EQ(objects[1]->valueForKey(key), before1);
    // Stops as soon as the first rectangle has the dragged value again; the second must have it at
    // the same step.
    while (undo->canRedo() && objects[0]->valueForKey(key) != dragged)
        undo->redo();
    EXPECT_EQ(objects[1]->valueForKey(key), dragged);
}

// A selected object can change its set of editors without a change of selection. The panel
// therefore observes the selected objects and must let go of them once they are deselected.
TEST_F(InspectorPanel, DescriptionsThatChangeWhileSelectedRebuildTheEditors)
{
    auto document = newDocument();
    send(*document, "addRect:");
    InspectorContentView* panel = inspector(*document);
    ASSERT_TRUE(panel);
    const auto rect = canvas(*document).objects().front();
    EXPECT_EQ(panel->observedObjectsForPropertyEditDictionary(), MNBaseObjectList{rect});
    const int updates = panel->updateCount();
    // The pair announces a change although nothing in the rectangle differs: the notice alone must
    // bring the update. It has to come at once, since nothing is pumped before the count is read.
    rect->willChangeValueForKey("propertyEditDictionaries");
    rect->didChangeValueForKey("propertyEditDictionaries");
    EXPECT_GT(panel->updateCount(), updates);
    document->documentCanvasView()->setSelectedObjects({});
    pump();
    EXPECT_TRUE(panel->observedObjectsForPropertyEditDictionary().empty()) << "no longer observed";
}

// With the placement set to inside the inspector, the styles panel is an editor at the head of the
// list. The editors below it depend on the selected object, yet the panel has to live through the
// change from star to rectangle.
TEST_F(InspectorPanel, TheEmbeddedStylesGroupStandsFirstAndKeepsItsPanel)
{
    BaseContainerContentView::registerContentViewClass(
        InspectorContentView::kEmbeddedStylesContentViewClassName,
        [](ContainerView& container) -> BaseContainerContentView* { return new TestPanel(container); });
    // The preference and the panel class are both in place before the document is made, so its
    // window finds them when it sets up the inspector.
    platform::UserDefaults::standard().setObjectForKey(
        platform::Value(std::int64_t(InspectorContentView::kPlacementInsideInspector)),
        SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName("StylesContentView"));
    auto document = MyDocumentController::sharedDocumentController().newDocument();
    document->mainWindow()->resize(1200, 800);
    pump(0.1);
    send(*document, "addStar:");
    send(*document, "addRect:");
    const auto objects = canvas(*document).objects();
    InspectorContentView* panel = inspector(*document);
    ASSERT_TRUE(panel);
    // The inspector shares its column with the layers panel here: bring its tab to the front.
    panel->containerView()->setCurrentFrontContentView(panel);
    pump();
    auto* view = document->documentCanvasView();
    view->setSelectedObjects({objects[0]});
    pump();
    ASSERT_FALSE(panel->propertyEditorView()->valueEditors().empty());
    BaseValueEditor* first = panel->propertyEditorView()->valueEditors().front();
    EXPECT_EQ(PropertyDescription::stringOrEmpty(first->valueDescription(), MNPropertyDescriptionKeys::kIdentifier),
              "StylesContentView");
    ContainerView* styles = panel->embeddedContainerViewForStylesContentView();
    ASSERT_TRUE(styles);
    ASSERT_FALSE(styles->allContentViews().empty());
    auto* stylesPanel = styles->allContentViews().front();
    EXPECT_EQ(stylesPanel->className(), InspectorContentView::kEmbeddedStylesContentViewClassName);
    // Remembered to show later that the container kept its parent widget. The same container
    // placed in a new editor would pass a check of the container alone.
    QWidget* host = styles->parentWidget();
    ASSERT_TRUE(host);

    view->setSelectedObjects({objects[1]});
    pump();
    // Compares addresses: an equal but newly made container or panel would have lost whatever
    // state the old one held.
    EXPECT_EQ(panel->embeddedContainerViewForStylesContentView(), styles);
    EXPECT_EQ(styles->allContentViews().front(), stylesPanel) << "the same panel across selection changes";
    EXPECT_EQ(styles->parentWidget(), host) << "left in place, not moved into a new editor";
    // Asks only whether something between the container and the main window is hidden, so the
    // answer does not depend on the window itself being on screen.
    EXPECT_TRUE(styles->isVisibleTo(document->mainWindow()));
    EXPECT_EQ(PropertyDescription::stringOrEmpty(panel->propertyEditorView()->valueEditors().front()->valueDescription(),
                                                 MNPropertyDescriptionKeys::kIdentifier),
              "StylesContentView");
}

// With an empty selection the panel shows the palette of the canvas along its bottom edge and a
// placeholder text above it. Selecting an object takes the strip away again.
TEST_F(InspectorPanel, NothingSelectedShowsTheCanvasColoursAtTheBottom)
{
    auto document = newDocument();
    fourColouredRectangles(*document);
    auto container = document->activeObjectsContainer();
    // Checked on the model first, so a wrong number in the strip below can be told from a wrong
    // palette.
    ASSERT_EQ(container->colorsContainer()->colors().size(), 4u);
    document->documentCanvasView()->setSelectedObjects({});
    pump();
    InspectorContentView* panel = inspector(*document);
    ASSERT_TRUE(panel);
    ObjectsContainerColorsAdjustView* colors = panel->objectsContainerColorsAdjustView();
    ASSERT_TRUE(colors);
    EXPECT_EQ(colors->shownColors().size(), 4u);
    const QRect content = panel->viewForSubviews()->rect();
    EXPECT_EQ(colors->geometry().bottom(), content.bottom()) << "along the bottom";
    // However many colours there are, the strip leaves at least half of the height to the
    // placeholder.
    EXPECT_LE(colors->height(), content.height() / 2);
    // In a panel 600 high with a strip of 90, the placeholder is centred within the upper 510.
    EXPECT_EQ(panel->rectForPlaceholderString().height(), panel->height() - colors->height())
        << "the placeholder is centred in the space above";
    ASSERT_TRUE(panel->placeholderString());
    EXPECT_EQ(*panel->placeholderString(), "Select objects to edit them");

    document->documentCanvasView()->setSelectedObjects({canvas(*document).objects().front()});
    pump();
    EXPECT_FALSE(panel->objectsContainerColorsAdjustView()) << "editors shown: no colours";
}

// A click on a swatch of the canvas colours opens the chooser on that palette colour; what is
// typed there recolours every object using it.
TEST_F(InspectorPanel, ACanvasColourSwatchOpensAChooserThatRecoloursEveryUserOfTheColour)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    window.show();
    pump(0.1);
    fourColouredRectangles(*document);
    // A second rectangle on the first colour.
    send(*document, "addRect:");
    auto second = canvas(*document).objects().back();
    auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    second->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, second);
    // The same components as the first of the four colours, so this fill joins the palette colour
    // that already exists instead of adding a fifth.
    fill->setColor(platform::Color::rgb(0.9, 0.1, 0.1, 1));
    document->documentCanvasView()->setSelectedObjects({});
    pump();
    ObjectsContainerColorsAdjustView* strip = inspector(*document)->objectsContainerColorsAdjustView();
    ASSERT_TRUE(strip);
    std::size_t red = 0;
    // Finds the red swatch by its component, so the test does not rely on the order of the strip.
    // The size is checked before the access, and an index equal to the size means that it was not
    // found.
    while (red < strip->shownColors().size() && std::abs(strip->shownColors()[red]->r() - 0.9) > 1e-6)
        ++red;
    ASSERT_LT(red, strip->shownColors().size());
    const auto colour = strip->shownColors()[red];
    // One handle for each of the two rectangles. This is the sharing that the rest of the test
    // depends on.
    ASSERT_EQ(colour->numberOfColorHandles(), 2u);
    // The views and the shown colours run in parallel, so one index serves both lists.
    QWidget* swatch = strip->colorViews()[red];
    sendMouse(swatch, QEvent::MouseButtonPress, swatch->rect().center(), Qt::LeftButton);
    sendMouse(swatch, QEvent::MouseButtonRelease, swatch->rect().center(), Qt::NoButton);
    pump(0.05);
    auto picker = BaseFloatingWidget::currentlyOpenWidgets();
    // Exactly one floating widget may be open, so the front one has to be the chooser that the
    // click brought up.
    ASSERT_EQ(picker.size(), 1u);
    auto* widget = dynamic_cast<ColorPickerWidget*>(picker.front().get());
    ASSERT_TRUE(widget && widget->colorPickerView());
    EXPECT_FALSE(widget->colorPickerView()->autogeneratedColorsCollectionView()) << "the chooser alone";
    colorpickertest::typeColourIntoPicker(widget, QColor(0x40, 0x20, 0xa0));
    // 0xa0 is 160, and 160 / 255 is about 0.627, far from the 0.1 that the blue component had
    // before.
    EXPECT_NEAR(colour->b(), 0xa0 / 255.0, 1e-3) << "the palette colour itself";
    EXPECT_NEAR(fill->colorHandle()->color()->b(), 0xa0 / 255.0, 1e-3);
    // Compares the colour objects, not their components: a fill given a copy with equal values
    // would fail here.
    EXPECT_EQ(fill->colorHandle()->color(), colour) << "both rectangles still share it";
}

// The strip once showed a single swatch for a canvas of four colours: colours added to the
// palette with nothing using them are tidied away at the next colour change, so only the last
// one stayed. Coloured shapes keep theirs, and every swatch is painted in its own colour.
TEST_F(InspectorPanel, TheColoursStripPaintsASwatchForEveryColourOfTheCanvas)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    window.show();
    pump(0.1);
    const auto colours = fourColouredRectangles(*document);
    // A click on the empty canvas clears the selection, as a person does it.
    sendCanvasMouse(*document, QEvent::MouseButtonPress, platform::Point(-300, -300), Qt::LeftButton, Qt::LeftButton);
    sendCanvasMouse(*document, QEvent::MouseButtonRelease, platform::Point(-300, -300), Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(document->documentCanvasView()->selectedObjects().empty());
    InspectorContentView* panel = inspector(*document);
    ASSERT_TRUE(panel);
    ObjectsContainerColorsAdjustView* strip = panel->objectsContainerColorsAdjustView();
    ASSERT_TRUE(strip);
    ASSERT_EQ(strip->shownColors().size(), colours.size());

    // Reads the pixels that were painted, as the list of colours alone would not show a swatch
    // drawn in the wrong colour or place.
    const QImage picture = strip->grab().toImage();
    EXPECT_TRUE(picture.save(QDir::temp().path() + "/mondrel-inspector-colours-strip.png"));
    const double ratio = picture.devicePixelRatio();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        SCOPED_TRACE(i);
        const QRect swatch = strip->swatchRectAtIndex(i);
        ASSERT_TRUE(strip->rect().contains(swatch)) << "the whole swatch is inside the strip";
        // The picture is in device pixels and the swatch in widget units. At a ratio of 2 the
        // centre (30, 12) is read at pixel (60, 24).
        const QColor painted = picture.pixelColor((QPointF(swatch.center()) * ratio).toPoint());
        // The margin of 0.02 is about five of 255 steps, room for the rounding to eight bits.
        // Comparing by index also holds the swatches to the order in which the colours were added.
        EXPECT_NEAR(painted.redF(), colours[i].components[0], 0.02);
        EXPECT_NEAR(painted.greenF(), colours[i].components[1], 0.02);
        EXPECT_NEAR(painted.blueF(), colours[i].components[2], 0.02);
    }
    // Side by side on one row, never stacked on one spot.
    EXPECT_EQ(strip->swatchRectAtIndex(1).top(), strip->swatchRectAtIndex(0).top());
    // right() is the last pixel inside a QRect. A first swatch at 10 with a width of 20 gives 29,
    // and the second may not begin before that.
    EXPECT_GE(strip->swatchRectAtIndex(1).left(), strip->swatchRectAtIndex(0).right());

    // A fifth colour in use while the strip is shown gets its swatch at once.
    send(*document, "addRect:");
    auto rect = canvas(*document).objects().back();
    auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
    fill->setColor(platform::Color::rgb(0.5, 0.2, 0.6, 1));
    document->documentCanvasView()->setSelectedObjects({});
    // The list rebuilds a moment after the palette changes.
    pump(0.05);
    // Adding the rectangle selected it, and a selection takes the strip away. The panel is
    // therefore asked again instead of using the earlier pointer.
    ASSERT_TRUE(panel->objectsContainerColorsAdjustView());
    EXPECT_EQ(panel->objectsContainerColorsAdjustView()->shownColors().size(), 5u);
}

// Follows the two buttons through entering and leaving the mode. The clicks in both states show
// that the disabled look and the behaviour agree.
TEST_F(InspectorPanel, SaveImageAndEnhanceAreDisabledWhileThePictureIsInItsToolsMode)
{
    auto document = newDocument();
    // After the window, which registers the real sheet.
    std::vector<SheetRequest> requests;
    // Records the request and returns no sheet, so nothing opens and the number of requests tells
    // how many clicks got through.
    SheetFactoryRegistry::registerSheetClass(SheetFactoryRegistry::kImageEnhanceSheet,
                                             [&](const SheetRequest& request) -> std::shared_ptr<HVBaseSheet> {
                                                 requests.push_back(request);
                                                 return nullptr;
                                             });
    auto image = std::make_shared<ToolsModeImage>();
    add(*document, image);
    image->setImageRef(plainImage(0, 0, 255));
    auto* view = document->documentCanvasView();
    view->setSelectedObjects({image});
    pump();
    InspectorContentView* panel = inspector(*document);
    ASSERT_TRUE(panel);
    // The states in the order save, enhance. A missing button is reported and counts as disabled,
    // so the lambda does not touch a null pointer.
    const auto buttonsEnabled = [&]() {
        std::vector<bool> enabled;
        for (const char* action : {"saveImage", "enhanceImage"}) {
            ButtonValueEditor* editor = buttonWithAction(*panel, action);
            EXPECT_TRUE(editor && editor->button()) << action;
            enabled.push_back(editor && editor->button() && editor->button()->isEnabled());
        }
        return enabled;
    };
    EXPECT_EQ(buttonsEnabled(), std::vector<bool>({true, true}));

    view->enterSingleObjectToolModeForObject(image);
    pump();
    ASSERT_TRUE(view->isInSingleObjectToolMode());
    EXPECT_EQ(buttonsEnabled(), std::vector<bool>({false, false}));
    // A click on the disabled button opens nothing.
    ButtonValueEditor* enhance = buttonWithAction(*panel, "enhanceImage");
    ASSERT_TRUE(enhance);
    QTest::mouseClick(enhance->button(), Qt::LeftButton, {}, enhance->button()->rect().center());
    pump();
    EXPECT_TRUE(requests.empty());

    view->exitSingleObjectToolMode();
    pump();
    EXPECT_EQ(buttonsEnabled(), std::vector<bool>({true, true}));
    enhance = buttonWithAction(*panel, "enhanceImage");
    QTest::mouseClick(enhance->button(), Qt::LeftButton, {}, enhance->button()->rect().center());
    pump();
    // One request in all: the click made during the mode was not kept for later.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().object, image);
}

// The edit button of a linked document opens the linked file as a document of its own. A link
// that has since come to lead elsewhere (the file replaced by a link to some other file) opens
// nothing: a click before the object notices is refused with an alert, and then the object drops
// its edit button.
TEST_F(InspectorPanel, EditingALinkedDocumentOpensItsFileOnlyWhenItIsOneOfOurDocuments)
{
    auto& controller = MyDocumentController::sharedDocumentController();
    auto document = newDocument();
    // Selects the object and returns its edit button, or null when the inspector offers none. The
    // selection is set on each call, so a second call sees what the object offers by then.
    const auto editButton = [&](const std::shared_ptr<MNEmbeddedDocumentObject>& embedded) -> QWidget* {
        document->documentCanvasView()->setSelectedObjects({embedded});
        pump();
        InspectorContentView* panel = inspector(*document);
        ButtonValueEditor* edit = panel ? buttonWithAction(*panel, "editEmbeddedDocument") : nullptr;
        return edit ? edit->button() : nullptr;
    };
    // The object joins the canvas before it gets its path, so the linked file is loaded for an
    // object that already has its container.
    const auto link = [&](const std::string& path) {
        auto embedded = std::make_shared<MNEmbeddedDocumentObject>();
        add(*document, embedded);
        embedded->setFileURL(path);
        return embedded;
    };

    const std::string linked = pathInFolder("Linked Logo.mondrel");
    writeDocument(linked);
    const std::size_t before = controller.documents().size();
    QWidget* edit = editButton(link(linked));
    ASSERT_TRUE(edit);
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    pump(0.1);
    // The linked file has become a document of its own beside the one that holds the link.
    ASSERT_EQ(controller.documents().size(), before + 1);
    const auto opened = controller.documents().back();
    ASSERT_TRUE(opened->fileURL());
    // canonical() resolves links and relative parts, so two spellings of one path, for instance
    // through a linked temporary folder, compare equal.
    EXPECT_EQ(std::filesystem::canonical(*opened->fileURL()), std::filesystem::canonical(linked));
    EXPECT_TRUE(alerts().empty());
    opened->close();
    pump();

    // The file swapped for a link to a text file between showing the button and the click: the
    // click is refused; once the object has noticed, the button is gone.
    const std::string moved = pathInFolder("Moved Logo.mondrel");
    writeDocument(moved);
    auto embedded = link(moved);
    // Taken while the path still leads to a real document and clicked only after the swap, which
    // is how a button comes to be out of date.
    QWidget* late = editButton(embedded);
    ASSERT_TRUE(late);
    const std::string elsewhere = pathInFolder("notes.txt");
    writeBytes(elsewhere, {'h', 'i'});
    // The old file has to go first: create_symlink fails when the name is taken.
    std::filesystem::remove(moved);
    std::filesystem::create_symlink(elsewhere, moved);
    const std::size_t open = controller.documents().size();
    // Clears what earlier steps may have left, so the one alert counted below belongs to this
    // click.
    ApplicationAlert::resetShownAlerts();
    QTest::mouseClick(late, Qt::LeftButton, {}, late->rect().center());
    pump(0.3);
    EXPECT_EQ(controller.documents().size(), open);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts().front().messageText, "The linked document cannot be opened.");
    // Asking for the button again selects the object anew; by then it has found that its file is
    // no document.
    EXPECT_FALSE(editButton(embedded));
    EXPECT_TRUE(embedded->documentFileLoadingError()) << "the object says why it shows no document";
}

// The edit button of a document held in the file opens its editor window; a second click brings
// the same editor back.
TEST_F(InspectorPanel, EditingAnEmbeddedCopyOpensItsEditorWindow)
{
    auto& controller = MyDocumentController::sharedDocumentController();
    auto document = newDocument();
    auto embedded = std::make_shared<MNEmbeddedDocumentObject>();
    add(*document, embedded);
    // The document lives inside the object and has no file, so the editor has to be found by its
    // model and not by a path.
    embedded->setEmbeddedDocument(MNDocument::configuredDocumentWithEmptyObjectsContainer());
    document->documentCanvasView()->setSelectedObjects({embedded});
    pump();
    InspectorContentView* panel = inspector(*document);
    ButtonValueEditor* edit = panel ? buttonWithAction(*panel, "editEmbeddedDocument") : nullptr;
    ASSERT_TRUE(edit && edit->button());
    const std::size_t before = controller.documents().size();
    // The expected number is the same after both clicks: the first adds one document, and the
    // second must find the editor already open.
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(edit->button(), Qt::LeftButton, {}, edit->button()->rect().center());
        pump(0.1);
        ASSERT_EQ(controller.documents().size(), before + 1);
    }
    // Looks the editor up by the embedded model itself, which shows that it edits that model and
    // not a copy.
    auto editor = controller.documentForMNDocument(embedded->embeddedDocument());
    ASSERT_TRUE(editor);
    EXPECT_NE(editor, document);
    EXPECT_TRUE(editor->mainWindow()->isVisible());
    editor->close();
    pump();
}

// Places one object for each mode and checks both which panel rolls over the inspector and that
// leaving the mode removes it.
TEST_F(InspectorPanel, ToolsModesShowTheirPanelsAndLeavingClearsThem)
{
    TestPanel::made = 0;
    // Registered before the document exists. The factory counts its panels, so a panel made by
    // another class can be told from these.
    for (const char* name : {"AlignLettersToObjectObjectToolsModeContentView", "SelectClipartObjectToolsModeContentView"})
        BaseContainerContentView::registerContentViewClass(name, [](ContainerView& container) -> BaseContainerContentView* {
            ++TestPanel::made;
            return new TestPanel(container);
        });
    auto document = newDocument();
    InspectorContentView* panel = inspector(*document);
    ASSERT_TRUE(panel);
    auto* view = document->documentCanvasView();
    // 10 (doodle) shows the doodle panel (not one of the test panels); 42 is no mode at all.
    for (std::int32_t mode : {7, 8, 10, 42}) {
        SCOPED_TRACE(mode);
        auto object = std::make_shared<ToolsModeObject>();
        object->mode = mode;
        object->initWithObjectsContainerAndClipartPresetPathAndUniqueIdentifierIfAvailable(document->activeObjectsContainer(),
                                                                                          std::nullopt, std::nullopt);
        const int before = TestPanel::made;
        // Placing the object is enough to enter its mode, as the assertion below confirms, so the
        // mode number has to be set before this call.
        document->placeClipart(object);
        pump();
        ASSERT_TRUE(view->isInSingleObjectToolMode());
        const bool registered = mode == 7 || mode == 8;
        // Compares with the count before placing: 1 for modes 7 and 8, 0 for 10 and 42. A panel
        // made twice would fail as well.
        EXPECT_EQ(TestPanel::made - before, registered ? 1 : 0);
        // For mode 10 a panel shows although the count stayed the same, and for 42 there is
        // neither a count nor a panel.
        EXPECT_EQ(panel->containerView()->currentRolloverContentView() != nullptr, registered || mode == 10);
        view->exitSingleObjectToolMode();
        pump();
        EXPECT_FALSE(panel->containerView()->currentRolloverContentView()) << "leaving the mode clears it";
    }
    // Numbers without a panel give an empty result, negative ones included, so a caller has to
    // check before using the name.
    EXPECT_FALSE(InspectorContentView::panelClassNameForSingleObjectToolsMode(11));
    EXPECT_FALSE(InspectorContentView::panelClassNameForSingleObjectToolsMode(-1));
}

// Edits through the slider, so the value saved is one the inspector wrote, then archives and reads
// back in memory without a file.
TEST_F(InspectorPanel, AnInspectorEditSavesAndReopensEqual)
{
    auto document = newDocument();
    send(*document, "addRect:");
    const auto rect = canvas(*document).objects().front();
    InspectorContentView* panel = inspector(*document);
    ASSERT_TRUE(panel);
    auto* editor = firstEditor<SliderValueEditor>(*panel, [](SliderValueEditor& e) {
        return e.hasUsableValueTargetKey() && e.slider() && e.slider()->isEnabled();
    });
    ASSERT_TRUE(editor);
    const std::string key = editor->valueTargetKey();
    // A third of the way along the track, in whole steps: a range from 0 to 100 gives 33. A value
    // away from both ends is less likely to match a default, which could hide a value that was not
    // saved.
    editor->slider()->setValue(editor->slider()->minimum() + (editor->slider()->maximum() - editor->slider()->minimum()) / 3);
    pump();
    const platform::Value edited = rect->valueForKey(key);

    const auto data = document->dataOfType(kMondrelDocumentTypeIdentifier);
    ASSERT_FALSE(data.empty());
    // The cast gives null when the data cannot be read as a document, which the assertion catches
    // before any object is touched.
    auto reopened = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(data));
    ASSERT_TRUE(reopened);
    ASSERT_EQ(reopened->primaryObjectsContainer()->objects().size(), 1u);
    // Read under the key that the editor wrote, from an object built anew from the data.
    EXPECT_EQ(reopened->primaryObjectsContainer()->objects().front()->valueForKey(key), edited) << key;
}

// The sheet request names one main object and lists the others apart. The test first checks that
// no button is offered while no sheet is registered.
TEST_F(InspectorPanel, TheBrushButtonHandsTheFirstAndTheOtherSelectedObjectsToItsSheet)
{
    auto document = newDocument();
    for (int i = 0; i < 3; ++i)
        send(*document, "addStar:");
    const auto stars = canvas(*document).objects();
    ASSERT_EQ(stars.size(), 3u);
    InspectorContentView* panel = inspector(*document);
    ASSERT_TRUE(panel);
    auto brushButton = [&]() {
        return firstEditor<ButtonValueEditor>(*panel, [](ButtonValueEditor& e) {
            return PropertyDescription::stringOrEmpty(e.valueDescription(), MNPropertyDescriptionKeys::kAction) == "editBrush";
        });
    };
    // The window registers the brush chooser; without it the button is not offered.
    SheetFactoryRegistry::unregisterSheetClass(SheetFactoryRegistry::kSelectBrushSheet);
    document->documentCanvasView()->setSelectedObjects(stars);
    pump();
    EXPECT_FALSE(brushButton()) << "no brush sheet: no dead button";

    std::vector<SheetRequest> requests;
    // Keeps each request and returns no sheet, so the click can be judged by what was handed over.
    SheetFactoryRegistry::registerSheetClass(SheetFactoryRegistry::kSelectBrushSheet,
                                             [&](const SheetRequest& request) -> std::shared_ptr<HVBaseSheet> {
                                                 requests.push_back(request);
                                                 return nullptr;
                                             });
    // Selecting the same stars again might count as no change. Emptying the selection first makes
    // the inspector build its editors with the sheet now registered.
    document->documentCanvasView()->setSelectedObjects({});
    document->documentCanvasView()->setSelectedObjects(stars);
    pump();
    ButtonValueEditor* button = brushButton();
    ASSERT_TRUE(button);
    QTest::mouseClick(button->button(), Qt::LeftButton, {}, button->button()->rect().center());
    pump();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().object, stars[0]);
    // The first star is not repeated in the list. With three stars selected, object is the first
    // and objects holds the second and third, in the order of the selection.
    EXPECT_EQ(requests.front().objects, MNBaseObjectList({stars[1], stars[2]}));
}

// Pictures a person looks at, written to the temporary folder as mondrel-inspector-*.png: the
// window with a star selected (the test styles group on top of the star's groups), with nothing
// selected (the colours strip), and the object menu over two overlapping shapes.
TEST_F(InspectorPanel, PicturesOfTheWindowAndTheObjectMenu)
{
    // The panel class and the placement are set before the document is made, so the pictures show
    // the styles group inside the inspector.
    BaseContainerContentView::registerContentViewClass(
        InspectorContentView::kEmbeddedStylesContentViewClassName,
        [](ContainerView& container) -> BaseContainerContentView* { return new TestPanel(container); });
    platform::UserDefaults::standard().setObjectForKey(
        platform::Value(std::int64_t(InspectorContentView::kPlacementInsideInspector)),
        SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName("StylesContentView"));
    auto document = MyDocumentController::sharedDocumentController().newDocument();
    MainWindow& window = *document->mainWindow();
    window.resize(1200, 800);
    window.show();
    pump(0.2);
    send(*document, "addEllipse:");
    send(*document, "addStar:");
    auto container = document->activeObjectsContainer();
    for (int i = 0; i < 4; ++i) {
        // Made by a person: kept though nothing uses them yet.
        auto color = MNColor::create(container->colorsContainer());
        color->setIsUserCreated(true);
        // Red rises by 0.25 with each step while blue falls by as much: the first colour is (0,
        // 0.4, 1) and the last (0.75, 0.4, 0.25), so the four swatches are easy to tell apart.
        color->setRAndGAndBAndA(0.25 * i, 0.4, 1 - 0.25 * i, 1);
        container->colorsContainer()->addColor(color);
    }
    pump(0.3);
    InspectorContentView* panel = inspector(*document);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->propertyEditorView()->isHidden());
    const QString dir = QDir::temp().path();
    EXPECT_TRUE(window.grab().save(dir + "/mondrel-inspector-star.png"));

    document->documentCanvasView()->setSelectedObjects({});
    pump(0.3);
    ASSERT_TRUE(panel->objectsContainerColorsAdjustView());
    // Just the four added above; neither the ellipse nor the star puts a further colour in the
    // strip.
    EXPECT_EQ(panel->objectsContainerColorsAdjustView()->shownColors().size(), 4u);
    EXPECT_TRUE(window.grab().save(dir + "/mondrel-inspector-nothing-selected.png"));

    // The object menu over the star and the ellipse beneath it, its thumbnails in place.
    const auto objects = canvas(*document).objects();
    document->documentCanvasView()->setSelectedObjects({objects.back()});
    auto builder = std::make_unique<ObjectsOptionsMenuBuilder>();
    builder->initWithDocumentCanvasViewAndLayersContentViewAndWindowForSheet(
        window.documentCanvasView()->canvasView(), nullptr, &window);
    // Without this the menu could be grabbed before its thumbnails are there.
    builder->setRendersThumbnailsBeforeReturning(true);
    std::unique_ptr<QMenu> menu(builder->menuForSelectedObjectsAndOrderedObjectsUnderMouseAndContentsScale(
        {objects.back()}, objects, window.devicePixelRatioF()));
    ASSERT_TRUE(menu);
    // Until the menu exists, a failed assertion still destroys the builder. From here on this test
    // no longer owns it and does not delete it.
    builder.release();
    // popup() returns at once, unlike exec(), so the test can go on to pump events and grab the
    // open menu.
    menu->popup(window.mapToGlobal(QPoint(500, 300)));
    pump(0.3);
    EXPECT_TRUE(menu->grab().save(dir + "/mondrel-inspector-object-menu.png"));
    menu->close();
}

} // namespace
