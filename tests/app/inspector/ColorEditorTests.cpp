// The colour well and its picker: colours of the document through colour handles (with the
// palette's rules for shared colours) and colours stored by value, on one or several objects.

#include "app/color/ColorPickerControlView.h"
#include "app/color/ColorPickerWidget.h"
#include "app/inspector/ColorHandleValueEditor.h"
#include "app/inspector/ColorValueEditor.h"
#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "tests/app/inspector/PropertyEditorTestSupport.h"
#include "support/QtTestApplication.h"

#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSettings>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace Keys = MNPropertyDescriptionKeys;
using platform::Value;
using platform::ValueDictionary;

namespace inspectortest {
namespace {

// Gives each test a document whose canvas palette is also the palette of the inspected thing, so
// that a colour picked in the editor can be looked up in the palette and compared by identity with
// the colours of other handles.
class ColorEditors : public PropertyEditorTest {
protected:
    void SetUp() override
    {
        PropertyEditorTest::SetUp();
        document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        canvas = document->primaryObjectsContainer();
        palette = canvas->colorsContainer();
        // The base set-up has already made a thing without this palette. It is torn down before
        // the pointer is overwritten, and the new one gets the canvas palette, without which the
        // sharing tests would look in the wrong container.
        thing->teardown();
        thing = InspectedThing::create(undo, palette);
    }
    void TearDown() override
    {
        // Floating widgets go first, because an open picker still refers to an editor and its
        // handle. The document comes last, since the palette used by the things belongs to its
        // canvas.
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        for (auto& other : others)
            other->teardown();
        PropertyEditorTest::TearDown();
        document->teardown();
    }

    // Opens the editor's picker with a real click on its well.
    ColorPickerWidget* openPicker(ColorPickerControlView* well)
    {
        // Returns null both when the well has no picker and when its picker is not open, so a test
        // can check a refused click and a successful one through the same call. Events are
        // processed first to let work queued by the click finish.
        click(well);
        QApplication::processEvents();
        return well->colorPickerWidget() && well->colorPickerWidget()->isOpen() ? well->colorPickerWidget().get()
                                                                                 : nullptr;
    }
    // Types a colour into the picker's "HTML" field, as a person does.
    void typeColor(ColorPickerWidget* picker, const char* hex)
    {
        // QColorDialog gives no access to its inner fields, so the name field is recognised by its
        // content: among the line edits, which include those of the number boxes, it is the one
        // whose text starts with '#'.
        QLineEdit* html = nullptr;
        for (QLineEdit* field : picker->colorDialog()->findChildren<QLineEdit*>())
            if (field->text().startsWith('#'))
                html = field;
        // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper. The
        // calling test goes on and then fails at its own checks.
        ASSERT_TRUE(html) << "the dialog's colour name field";
        typeInto(html, hex);
        pressKey(html, Qt::Key_Return);
    }

    std::shared_ptr<MNDocument> document;
    std::shared_ptr<MNObjectsContainer> canvas;
    std::shared_ptr<MNColorsContainer> palette;
    // Further inspected things that a test puts here are torn down by the fixture, also when an
    // assertion ends the test early.
    std::vector<std::shared_ptr<InspectedThing>> others;
};

// The colours as #rrggbbaa, for failure messages.
std::string described(const std::vector<QColor>& colours)
{
    std::string text;
    // HexArgb puts alpha first, so opaque red comes out as #ffff0000.
    for (const QColor& colour : colours)
        text += colour.name(QColor::HexArgb).toStdString() + " ";
    return text;
}

// Lists each palette entry with the number of handles on it in parentheses. An empty entry is
// printed as null instead of being dereferenced.
std::string described(const MNColorsContainer& palette)
{
    std::string text;
    for (const auto& colour : palette.colors())
        text += colour ? colour->hexadecimalColorString() + "(" + std::to_string(colour->numberOfColorHandles()) + ") " : "null ";
    return text;
}

// The tolerance of 0.005 is a little more than one 8-bit step (1/255, about 0.0039) and less than
// two (about 0.0078), so rounding to a byte passes and a really different byte value mostly does
// not. A null colour gives false, and alpha is not compared.
bool hasComponents(const std::shared_ptr<MNColor>& color, double r, double g, double b)
{
    return color && std::abs(color->r() - r) < 0.005 && std::abs(color->g() - g) < 0.005 &&
           std::abs(color->b() - b) < 0.005;
}

TEST_F(ColorEditors, EditingASharedColourMovesOnlyTheEditedPropertyToANewColour)
{
    // Keeps the colour object itself, not just its components, because the checks below are about
    // which object each handle points to.
    const auto shared = thing->colorHandle()->color();
    thing->secondaryColorHandle()->setColor(shared);
    // The case needs exactly two handles on one colour: the edited one and one that must stay
    // behind.
    ASSERT_EQ(shared->numberOfColorHandles(), 2u);
    makeView(list({row("ColorHandleValueEditor", "colorHandle", "Colour")}));
    auto* editor = editorOfType<ColorHandleValueEditor>();
    EXPECT_EQ(editor->colorPickerControlView()->geometry(), QRect(100, 2, 188, 24));
    ColorPickerWidget* picker = openPicker(editor->colorPickerControlView());
    ASSERT_TRUE(picker);
    // Counted after the picker is open, so that writes made while building the view or opening the
    // picker do not blur the comparison further down.
    const int writes = thing->totalWrites();
    typeColor(picker, "#ff8000");
    EXPECT_NE(thing->colorHandle()->color(), shared);
    // #ff8000 is 255, 128, 0, which makes green 128/255, about 0.502.
    EXPECT_TRUE(hasComponents(thing->colorHandle()->color(), 1, 128 / 255.0, 0));
    EXPECT_EQ(thing->secondaryColorHandle()->color(), shared);
    EXPECT_TRUE(hasComponents(shared, 0, 0, 1)) << "the other property keeps the old colour";
    EXPECT_GE(thing->colorChanges(), 1) << "the model hears of it as the handle's owner";
    EXPECT_EQ(thing->totalWrites(), writes) << "the editor writes nothing itself";
    // The new colour has to be a member of the palette as well. The search compares pointers, so
    // an equal colour in another object would not satisfy it.
    EXPECT_NE(std::find(palette->colors().begin(), palette->colors().end(), thing->colorHandle()->color()),
              palette->colors().end());
}

TEST_F(ColorEditors, AColourEqualToAnotherCanvasColourReusesIt)
{
    // This handle keeps a red colour in the palette for the edit to find. The thing's own colour
    // starts out different, so ending on the same object can only come from the lookup.
    const auto red = MNColorHandle::createWithColor(palette, nullptr, platform::Color::rgb(1, 0, 0));
    const std::size_t colours = palette->colors().size();
    makeView(list({row("ColorHandleValueEditor", "colorHandle", "Colour")}));
    ColorPickerWidget* picker = openPicker(editorOfType<ColorHandleValueEditor>()->colorPickerControlView());
    ASSERT_TRUE(picker);
    typeColor(picker, "#ff0000");
    EXPECT_EQ(thing->colorHandle()->color(), red->color());
    // The count may fall, as the thing has left its earlier colour, but it must not grow.
    EXPECT_LE(palette->colors().size(), colours) << "no second colour with the same components";
    // The handle was made by this test and is unknown to the fixture, so it is torn down here.
    red->teardown();
}

TEST_F(ColorEditors, TheOtherSelectedObjectsFollowColoursPickedHereAndOnlyThose)
{
    // Both things share the canvas palette with the first one, which is what lets equal colours
    // end up as one object further down.
    others = {InspectedThing::create(undo, palette), InspectedThing::create(undo, palette)};
    ValueDictionary byString = row("ColorHandleValueEditor", "colorHandle", "Colour");
    // For the other objects this entry redirects the write from the handle to the colour string
    // inside it, so each keeps its own handle and only the colour changes.
    byString[Keys::kValueTargetKeyForAdditionalValueTargets] = "colorHandle.colorString";
    ValueDictionary withoutPath = row("ColorHandleValueEditor", "secondaryColorHandle", "Second");
    makeView(list({byString, withoutPath}));
    // The two lists run in parallel: the description list at index 0 belongs to others[0], the one
    // at index 1 to others[1].
    view->setAdditionalValueTargetsAndValueDescriptionProperties({others[0], others[1]},
                                                                {list({byString, withoutPath}), list({byString, withoutPath})});
    ColorPickerWidget* picker = openPicker(editorOfType<ColorHandleValueEditor>(0)->colorPickerControlView());
    ASSERT_TRUE(picker);
    typeColor(picker, "#336699");
    for (const auto& other : others)
        EXPECT_TRUE(hasComponents(other->colorHandle()->color(), 0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0));
    // Compares the colour objects, not the components: both handles must point to one palette
    // entry.
    EXPECT_EQ(others[0]->colorHandle()->color(), thing->colorHandle()->color()) << "equal colours are shared";

    // A change made elsewhere (here: directly on the model) is not handed on.
    thing->colorHandle()->color()->setRAndGAndBAndAFromColorHandle(0, 0, 0, 1, thing->colorHandle());
    // Shows that the direct change did take effect. Otherwise the next check, that others[1] still
    // has #336699, would prove nothing.
    EXPECT_TRUE(hasComponents(thing->colorHandle()->color(), 0, 0, 0));
    EXPECT_TRUE(hasComponents(others[1]->colorHandle()->color(), 0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0));

    // An entry that names no key path of its own: the handles follow through their colour
    // string; a handle property never receives a string.
    picker->close();
    ColorPickerWidget* second = openPicker(editorOfType<ColorHandleValueEditor>(1)->colorPickerControlView());
    ASSERT_TRUE(second);
    typeColor(second, "#00ff00");
    for (const auto& other : others) {
        // The handle must still be there. Had a string been written to the handle property itself,
        // this is where it would show, before the colour is read through it.
        ASSERT_TRUE(other->secondaryColorHandle());
        EXPECT_TRUE(hasComponents(other->secondaryColorHandle()->color(), 0, 1, 0));
    }
    EXPECT_TRUE(runtimeProblems.empty()) << (runtimeProblems.empty() ? "" : runtimeProblems.front());
}

TEST_F(ColorEditors, AColourByValueIsWrittenUndoneAndRefreshedWithoutBeingWrittenBack)
{
    // Created without a palette, because the tint is a plain value and needs no colour container.
    auto other = InspectedThing::create(undo);
    others = {other};
    ValueDictionary tint = row("ColorValueEditor", "tint", "Tint");
    makeView(list({tint}));
    view->setAdditionalValueTargetsAndValueDescriptionProperties({other}, {list({tint})});
    auto* editor = editorOfType<ColorValueEditor>();
    EXPECT_EQ(editor->height(), 40);
    // The well works on a colour handle, so the editor for a plain value holds one of its own that
    // mirrors it. Here it shows the tint the thing starts with, red.
    EXPECT_TRUE(hasComponents(editor->fakeColorHandle()->color(), 1, 0, 0));
    ColorPickerWidget* picker = openPicker(editor->colorPickerControlView());
    ASSERT_TRUE(picker);
    typeColor(picker, "#0000ff");
    // The value is kept in a variable so that the pointer from asColor() is not used after the
    // value it came from is gone.
    const platform::Value writtenValue = thing->get("tint");
    const platform::Color* written = writtenValue.asColor();
    ASSERT_TRUE(written);
    EXPECT_NEAR(written->blue(), 1, 1e-6);
    EXPECT_NEAR(written->red(), 0, 1e-6);
    ASSERT_TRUE(other->get("tint").asColor());
    EXPECT_NEAR(other->get("tint").asColor()->blue(), 1, 1e-6);
    // The delegate must be told of the change under the property's key, besides the value being
    // written.
    EXPECT_NE(std::find(delegate.changedKeys.begin(), delegate.changedKeys.end(), "tint"), delegate.changedKeys.end());

    // A change from elsewhere shows in the well and is neither written back nor handed on.
    endPass();
    // Both counts are taken just before the outside change, so that the picker's earlier writes do
    // not enter into the comparison.
    const int writes = thing->writes("tint");
    const int otherWrites = other->writes("tint");
    thing->set("tint", Value(platform::Color::rgb(0, 1, 0)));
    EXPECT_TRUE(hasComponents(editor->fakeColorHandle()->color(), 0, 1, 0));
    EXPECT_EQ(thing->writes("tint"), writes + 1) << "only the change's own write";
    EXPECT_EQ(other->writes("tint"), otherWrites);
    // The picker shows it too.
    EXPECT_EQ(picker->colorDialog()->currentColor().green(), 255);

    // Ending the pass after each change gives each its own undo step. The tint went red, blue
    // (picker), green (direct), so the first undo returns to blue and the second to red.
    endPass();
    undo->undo();
    EXPECT_NEAR(thing->get("tint").asColor()->blue(), 1, 1e-6);
    // The editor's handle has to follow an undo as well, not only the property.
    EXPECT_TRUE(hasComponents(editor->fakeColorHandle()->color(), 0, 0, 1));
    undo->undo();
    EXPECT_NEAR(thing->get("tint").asColor()->red(), 1, 1e-6);
    EXPECT_TRUE(hasComponents(editor->fakeColorHandle()->color(), 1, 0, 0));
    // The picker wrote to both things in one pass, so the same undo step takes the other thing
    // back to red too.
    EXPECT_NEAR(other->get("tint").asColor()->red(), 1, 1e-6);
    undo->redo();
    EXPECT_NEAR(thing->get("tint").asColor()->blue(), 1, 1e-6);
}

TEST_F(ColorEditors, ThePickerOffersTheCanvasColoursUnlessTurnedOff)
{
    canvas->setBackgroundColor(platform::Color::rgb(0.2, 0.4, 0.6));
    // Puts a known colour into the palette, so that the offered list can be checked for something
    // definite.
    const auto green = MNColorHandle::createWithColor(palette, nullptr, platform::Color::rgb(0, 0.5, 0));
    ValueDictionary offered = row("ColorValueEditor", "backgroundColor", "Background");
    // The second row is a copy that differs only in the flag, so any difference between the two
    // pickers comes from that flag.
    ValueDictionary turnedOff = offered;
    turnedOff[Keys::kDisableColorsFromCanvas] = true;
    makeView(list({offered, turnedOff}), canvas);
    ColorPickerWidget* picker = openPicker(editorOfType<ColorValueEditor>(0)->colorPickerControlView());
    ASSERT_TRUE(picker);
    const auto colours = picker->offeredCanvasColors();
    EXPECT_FALSE(colours.empty());
    EXPECT_NE(std::find(colours.begin(), colours.end(), QColor::fromRgbF(0, 0.5f, 0)), colours.end())
        << "offered " << described(colours) << "of " << described(*palette);
    // Custom colours are static in QColorDialog and shared by all dialogs in the process. What one
    // picker puts there would still be visible in the next unless that one replaces it.
    EXPECT_EQ(QColorDialog::customColor(0), colours.front());
    picker->close();
    ColorPickerWidget* plain = openPicker(editorOfType<ColorValueEditor>(1)->colorPickerControlView());
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->offeredCanvasColors().empty());
    // The slot that held a canvas colour a moment ago is white again, so the second picker cleared
    // the leftovers of the first.
    EXPECT_EQ(QColorDialog::customColor(0), QColor(Qt::white));
    // The canvas's own colour shows in the well.
    EXPECT_TRUE(hasComponents(editorOfType<ColorValueEditor>(0)->fakeColorHandle()->color(), 0.2, 0.4, 0.6));
    green->teardown();
    // This view shows the canvas and not the thing, and is taken down here while the canvas is
    // certainly alive.
    view->teardown();
}

TEST_F(ColorEditors, ADragInThePickerIsOneContinuousChangeAroundItsWrites)
{
    makeView(list({row("ColorValueEditor", "tint", "Tint")}));
    ColorPickerWidget* picker = openPicker(editorOfType<ColorValueEditor>()->colorPickerControlView());
    ASSERT_TRUE(picker);
    // The field is a private class of Qt with no public header, so it is found by its class name.
    // Using contains() also accepts a name with a namespace in front.
    QWidget* field = nullptr;
    for (QWidget* child : picker->colorDialog()->findChildren<QWidget*>())
        if (QByteArray(child->metaObject()->className()).contains("QColorPicker"))
            field = child;
    ASSERT_TRUE(field) << "the dialog's hue and saturation field";
    // Drops what was recorded while the view was built and the picker opened, so that the first
    // and last events below belong to the drag.
    delegate.events.clear();
    const auto send = [field](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        // sendEvent delivers at once, so the delegate has recorded the effect of each step before
        // the next is sent.
        QMouseEvent event(type, QPointF(at), QPointF(field->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(field, &event);
    };
    send(QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton);
    for (int x = 20; x <= 60; x += 10)
        send(QEvent::MouseMove, QPoint(x, 20), Qt::LeftButton);
    // At a release, Qt's set of pressed buttons no longer contains the released one, hence
    // NoButton.
    send(QEvent::MouseButtonRelease, QPoint(60, 20), Qt::NoButton);
    // The shortest valid sequence is begin, change, end. Asserting the size first also keeps
    // front() and back() off an empty list.
    ASSERT_GE(delegate.events.size(), 3u);
    EXPECT_EQ(delegate.events.front(), "begin tint");
    EXPECT_EQ(delegate.events.back(), "end tint");
    const auto changes = std::count(delegate.events.begin(), delegate.events.end(), std::string("change tint"));
    // One press and five moves are sent, but a step need not give a new colour, so only a lower
    // bound is checked.
    EXPECT_GE(changes, 2);
    // However many writes the drag makes, it opens a single continuous change.
    EXPECT_EQ(std::count(delegate.events.begin(), delegate.events.end(), std::string("begin tint")), 1);
}

TEST_F(ColorEditors, ADisabledWellOrOneWithoutHandleOpensNothing)
{
    // Set before the view is built, so the first well is disabled from the start.
    thing->set("isEditable", Value(false));
    ValueDictionary disabled = row("ColorHandleValueEditor", "colorHandle", "Disabled");
    disabled[Keys::kValueEnabledKey] = "isEditable";
    makeView(list({disabled, row("ColorHandleValueEditor", "anything", "Nothing")}));
    EXPECT_FALSE(openPicker(editorOfType<ColorHandleValueEditor>(0)->colorPickerControlView()));
    EXPECT_FALSE(openPicker(editorOfType<ColorHandleValueEditor>(1)->colorPickerControlView()));
    // The enabling key is followed live: the same editor opens its picker now, without the view
    // being rebuilt.
    thing->set("isEditable", Value(true));
    EXPECT_TRUE(openPicker(editorOfType<ColorHandleValueEditor>(0)->colorPickerControlView()));
}

TEST_F(ColorEditors, TheColourFillsOfTwoSelectedShapesFollowThePickerAndUndo)
{
    // The fixture leaves its document without the test's undo manager. It is set here before the
    // shapes are added, so that edits of their fills can be undone.
    document->setUndoManager(undo);
    std::vector<std::shared_ptr<MNFillWithColorFilter>> fills;
    for (int i = 0; i < 2; ++i) {
        auto rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        canvas->addObject(rect);
        auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
        fill->setEnabled(true);
        // The list is copied, extended and handed back through the setter, so the collection
        // learns of the new fill.
        auto filters = rect->filterCollection()->filters();
        filters.push_back(fill);
        rect->filterCollection()->setFilters(filters);
        fills.push_back(fill);
    }
    // Closes the pass of the set-up, so that the one undo at the end takes back the picked colour
    // and not the creation of the shapes.
    endPass();
    ASSERT_TRUE(fills[0]->colorHandle());
    // Kept as text, because an edit may give the handle another colour object and undo only has to
    // restore the same colour.
    const auto before = fills[0]->colorHandle()->colorString();
    makeView(fills[0]->propertyEditDictionaries(), fills[0]);
    view->setAdditionalValueTargetsAndValueDescriptionProperties({fills[1]}, {fills[1]->propertyEditDictionaries()});
    EXPECT_TRUE(runtimeProblems.empty()) << (runtimeProblems.empty() ? "" : runtimeProblems.front());
    auto* editor = editorOfType<ColorHandleValueEditor>();
    ASSERT_TRUE(editor);
    ColorPickerWidget* picker = openPicker(editor->colorPickerControlView());
    ASSERT_TRUE(picker);
    typeColor(picker, "#cc3300");
    for (const auto& fill : fills)
        EXPECT_TRUE(hasComponents(fill->colorHandle()->color(), 0xcc / 255.0, 0x33 / 255.0, 0)) << fill->description();
    EXPECT_TRUE(runtimeProblems.empty()) << (runtimeProblems.empty() ? "" : runtimeProblems.front());
    picker->close();
    endPass();
    undo->undo();
    EXPECT_EQ(fills[0]->colorHandle()->colorString(), before);
    view->teardown();
}

// Qt writes the dialog's custom colours into its own settings when the process ends: a test
// binary keeps them in its temporary folder, also when it runs alone.
TEST(ColorDialogSettings, StayInTheTestsTemporaryFolder)
{
    // This is a plain TEST without the fixture, so nothing else has created the Qt application yet
    // when it runs alone.
    mondreltest::ensureQtApplication();
    const char* home = std::getenv("MONDREL_HOME");
    ASSERT_TRUE(home);
    // Only the path of the settings file is asked for; nothing is written.
    const QString file = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    // The added slash makes this a test for the folder itself. Without it, a home of /tmp/a would
    // also accept a file below /tmp/ab.
    EXPECT_TRUE(file.startsWith(QString::fromUtf8(home) + '/')) << file.toStdString();
}

} // namespace
} // namespace inspectortest
