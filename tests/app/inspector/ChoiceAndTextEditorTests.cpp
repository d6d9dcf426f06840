// Pop-ups, switches, buttons, strings, texts and labels.

#include "app/inspector/BoolValueEditor.h"
#include "app/inspector/ButtonValueEditor.h"
#include "app/inspector/HelpLabelValueEditor.h"
#include "app/inspector/LabelValueEditor.h"
#include "app/inspector/PopUpValueEditor.h"
#include "app/inspector/PropertyEditorViewButton.h"
#include "app/inspector/PropertyEditorViewButtonSender.h"
#include "app/inspector/PropertyEditorViewPopUpButton.h"
#include "app/inspector/PropertyEditorViewTextField.h"
#include "app/inspector/PropertyEditorViewTextView.h"
#include "app/inspector/StringValueEditor.h"
#include "app/inspector/TextValueEditor.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "tests/app/inspector/PropertyEditorTestSupport.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QTest>

namespace Keys = MNPropertyDescriptionKeys;
using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;

namespace inspectortest {
namespace {

// Builds inspector rows from description dictionaries, works the real Qt controls in them and
// checks what arrives at the inspected object. Each test describes its rows, lets makeView turn
// them into editors, fetches an editor by type and position, and then clicks, types or chooses.
// Values alone cannot tell an unchanged property from one written again with the same value, so
// several tests also compare the object's count of writes. Changes are sent the other way too,
// from the object to the controls. Tests that create a second object tear the view down before
// that object.
ValueDictionary popUpRow(std::initializer_list<const char*> titles, const char* key = "choice")
{
    ValueDictionary description = row("PopUpValueEditor", key, "Choice");
    description[Keys::kPopUpMenuTitles] = Value(strings(titles));
    return description;
}

// Encodes a plain red image in memory, so the tests need no picture file. The buffer writes into
// bytes, which is declared first and therefore outlives it, and the result gets its own copy of
// the data.
Value pngOfSize(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Value(platform::ValueData(bytes.begin(), bytes.end()));
}

using ChoiceAndTextEditors = PropertyEditorTest;

TEST_F(ChoiceAndTextEditors, ChoosingTheChosenItemAgainWritesNothing)
{
    makeView(list({popUpRow({"A", "---", "B"})}));
    auto* popUp = editorOfType<PopUpValueEditor>();
    // The separator takes up an index as well, so "B" is item 2 and not 1.
    chooseFromPopUp(popUp->popUpButton(), 2);
    EXPECT_EQ(thing->get("choice"), Value(std::int64_t(2)));
    const int writes = thing->writes("choice");
    chooseFromPopUp(popUp->popUpButton(), 2);
    EXPECT_EQ(thing->writes("choice"), writes);
    // The delegate heard of one change for the two choices, so the second was neither written nor
    // announced.
    EXPECT_EQ(delegate.changedKeys, std::vector<std::string>{"choice"});
}

TEST_F(ChoiceAndTextEditors, TagsAndRepresentedObjectsDecideWhatIsWrittenAndShortArraysCountAsAbsent)
{
    auto one = InspectedThing::create();
    ValueDictionary tagged = popUpRow({"A", "B", "C"});
    // One tag for three items: "A" has tag 5, while "B" and "C" fall back to their indices 1 and
    // 2.
    tagged[Keys::kPopUpMenuTags] = Value(ValueArray{Value(std::int64_t(5))});
    ValueDictionary represented = popUpRow({"None", "One", "Two", "Tag"}, "anything");
    // Three objects for four items. The first entry is null and stands for nil, and "Tag" has no
    // entry at all, which is a different case.
    represented[Keys::kPopUpMenuRepresentedObjects] = Value(ValueArray{Value(), Value(one), Value("two")});
    makeView(list({tagged, represented}));
    auto* tags = editorOfType<PopUpValueEditor>(0);
    auto* objects = editorOfType<PopUpValueEditor>(1);

    chooseFromPopUp(tags->popUpButton(), 0);
    EXPECT_EQ(thing->get("choice"), Value(std::int64_t(5)));
    chooseFromPopUp(tags->popUpButton(), 2);
    EXPECT_EQ(thing->get("choice"), Value(std::int64_t(2))) << "no tag given: the index";

    // Nothing has been written to this property yet, so its nil has to find the null entry by
    // itself.
    EXPECT_EQ(objects->popUpButton()->currentIndex(), 0) << "nil selects the item whose object is null";
    chooseFromPopUp(objects->popUpButton(), 1);
    EXPECT_EQ(thing->get("anything").asObject(), one);
    chooseFromPopUp(objects->popUpButton(), 2);
    EXPECT_EQ(thing->get("anything"), Value("two"));
    chooseFromPopUp(objects->popUpButton(), 0);
    EXPECT_TRUE(thing->get("anything").isNull()) << "a null represented object writes nil";
    // The three choices so far, the object, the text and nil, each made exactly one write; nil
    // counts as a write like the others.
    EXPECT_EQ(thing->writes("anything"), 3);
    chooseFromPopUp(objects->popUpButton(), 3);
    // This item has neither an object nor a tag, so its index 3 is what gets written.
    EXPECT_EQ(thing->get("anything"), Value(std::int64_t(3))) << "past the represented objects: the tag";

    // A newly made value, so the item is found by comparing contents and not by being the same
    // instance.
    thing->set("anything", Value("two"));
    EXPECT_EQ(objects->popUpButton()->currentIndex(), 2) << "an equal value selects its item";
    thing->set("anything", Value("none of them"));
    // Qt uses -1 for a combo box without a current item. A value that fits nothing must not leave
    // the earlier choice showing.
    EXPECT_EQ(objects->popUpButton()->currentIndex(), -1);
    thing->set("choice", Value(std::int64_t(77)));
    EXPECT_EQ(tags->popUpButton()->currentIndex(), -1) << "a tag no item has selects nothing";
    // The second row's description holds the object, so the view goes first and the object after
    // it.
    view->teardown();
    one->teardown();
}

TEST_F(ChoiceAndTextEditors, AnActionItemPerformsANamedActionAndShowsThePreviousChoiceAgain)
{
    ValueDictionary description = popUpRow({"Keep", "Do it", "Not an action", "Unknown"});
    ValueDictionary action{{Keys::kActionDictionaryAction, "doSomething:"},
                           {Keys::kActionDictionaryTarget, Value(thing)},
                           {Keys::kActionDictionaryObject, "argument"}};
    ValueDictionary unknown = action;
    // The name "teardown" is picked because running it would show: the object would report itself
    // torn down, which is checked below.
    unknown[Keys::kActionDictionaryAction] = "teardown";
    // The entries line up with the titles by index. The null ones at 0 and 2 mark ordinary items,
    // and those at 1 and 3 carry an action.
    description[Keys::kPopUpMenuActionDictionaries] = Value(ValueArray{Value(), Value(action), Value(), Value(unknown)});
    makeView(list({description}));
    auto* popUp = editorOfType<PopUpValueEditor>();
    // The choice that has to be showing again after each action item.
    ASSERT_EQ(popUp->popUpButton()->currentIndex(), 0);
    const int writes = thing->writes("choice");
    chooseFromPopUp(popUp->popUpButton(), 1);
    EXPECT_EQ(thing->actionCalls(), 1);
    EXPECT_EQ(thing->lastActionArgument(), Value("argument"));
    EXPECT_EQ(popUp->popUpButton()->currentIndex(), 0);
    // The action item is no value of the property: its index 1 is never written, not even for a
    // moment, or the count would have grown.
    EXPECT_EQ(thing->writes("choice"), writes);

    // A name that is no registered action of the target runs nothing, whatever it names.
    chooseFromPopUp(popUp->popUpButton(), 3);
    EXPECT_EQ(thing->actionCalls(), 1);
    EXPECT_FALSE(thing->isTornDown());
    EXPECT_EQ(popUp->popUpButton()->currentIndex(), 0);
    EXPECT_EQ(thing->writes("choice"), writes);
    // An unknown action name is passed over without a reported problem.
    EXPECT_TRUE(runtimeProblems.empty());

    chooseFromPopUp(popUp->popUpButton(), 2);
    EXPECT_EQ(thing->get("choice"), Value(std::int64_t(2))) << "items without an action write as usual";
}

TEST_F(ChoiceAndTextEditors, IconsAreScaledToFitFourteenPoints)
{
    ValueDictionary description = popUpRow({"Wide", "Small", "Named", "None", "Missing"});
    description[Keys::kPopUpMenuIconImages] =
        Value(ValueArray{pngOfSize(28, 14), pngOfSize(10, 8), Value("PathModeFill"), Value(std::int64_t(3))});
    makeView(list({description}));
    auto* popUp = editorOfType<PopUpValueEditor>();
    // The wide image is 28 by 14, so it shrinks by 14 / 28 = 0.5 to 14 by 7 and keeps its
    // proportions. The 10 by 8 one already fits and is not enlarged.
    EXPECT_EQ(popUp->iconSizeAtIndex(0), QSizeF(14, 7));
    EXPECT_EQ(popUp->iconSizeAtIndex(1), QSizeF(10, 8)) << "small icons keep their size";
    EXPECT_FALSE(popUp->iconSizeAtIndex(2).isEmpty()) << "an image of the bundle";
    EXPECT_LE(popUp->iconSizeAtIndex(2).width(), 14);
    EXPECT_TRUE(popUp->iconSizeAtIndex(3).isEmpty());
    EXPECT_TRUE(popUp->iconSizeAtIndex(4).isEmpty());
    EXPECT_FALSE(popUp->popUpButton()->itemIcon(0).isNull());
    EXPECT_TRUE(popUp->popUpButton()->itemIcon(3).isNull());
    // The pop-up spans the value column (less the room of a bezel) at its own height.
    const platform::Rect frame = popUp->popUpFrame();
    // The frame reaches 2 beyond the control on both sides: it runs from 98 to 290, being 192
    // wide, while the button itself runs from 100 to 288.
    EXPECT_EQ(frame.origin.x, 100 - 2);
    EXPECT_EQ(frame.size.width, 288 + 4 - 100);
    EXPECT_EQ(popUp->popUpButton()->x(), 100);
    EXPECT_EQ(popUp->popUpButton()->width(), 188);
}

TEST_F(ChoiceAndTextEditors, TheSwitchWritesYesAndNoAndHandsOnAChangeOfYesBothTimes)
{
    auto other = InspectedThing::create(undo);
    // The change reaches the other object as a number added to its own count.
    ValueDictionary description = row("BoolValueEditor", "count", "Switch");
    // With this flag the second object receives the change as an amount to add instead of the new
    // value.
    description[Keys::kUsesDeltaValuesForAdditionalValueTargets] = true;
    // Set before the view is made, so the switch starts at NO and the first click is a change to
    // YES.
    thing->set("count", Value(std::int64_t(0)));
    makeView(list({description}));
    view->setAdditionalValueTargetsAndValueDescriptionProperties({other}, {list({description})});
    QCheckBox* box = editorOfType<BoolValueEditor>()->checkBoxButton();
    EXPECT_FALSE(box->isChecked());
    // The box is 31 from the right edge of the 288 wide row, at x = 257.
    EXPECT_EQ(box->geometry().x(), 288 - 31) << "at the right end";
    click(box);
    EXPECT_EQ(thing->get("count"), Value(std::int64_t(1)));
    // The other object's count stood at 2 before the click, and YES added 1 to it.
    EXPECT_EQ(other->get("count"), Value(std::int64_t(3)));
    click(box);
    EXPECT_EQ(thing->get("count"), Value(std::int64_t(0)));
    // Switching off writes 0 to the first object, a difference of -1, which would bring the other
    // back to 2. The switch hands on 1 once more, so it goes from 3 to 4.
    EXPECT_EQ(other->get("count"), Value(std::int64_t(4))) << "YES again, not -1";
    view->teardown();
    other->teardown();
}

TEST_F(ChoiceAndTextEditors, AButtonStartsAtTheValueColumnWhenItFitsAndSendsANamedAction)
{
    ValueDictionary fits{{Keys::kPropertyEditorClassName, "ButtonValueEditor"},
                         {Keys::kTitle, "Edit"},
                         {Keys::kTarget, Value(thing)},
                         {Keys::kAction, "rememberSender:"}};
    ValueDictionary longer = fits;
    // Too wide for the value column, so this button must take the whole row, just as the next one
    // does because of its flag.
    longer[Keys::kTitle] = "A title far too long to stand beside the labels of the column";
    ValueDictionary full = fits;
    full[Keys::kIsFullSizeButton] = true;
    ValueDictionary unknown = fits;
    unknown[Keys::kAction] = "deleteEverything:";
    makeView(list({fits, longer, full, unknown}));
    auto* fitting = editorOfType<ButtonValueEditor>(0);
    EXPECT_EQ(fitting->height(), 40);
    // The button's frame reaches 6 beyond the visible control on each side: from 94 to 294 around
    // a control from 100 to 288.
    EXPECT_EQ(fitting->buttonFrame().origin.x, 100 - 6);
    EXPECT_EQ(fitting->buttonFrame().size.width, 188 + 12);
    EXPECT_EQ(fitting->button()->geometry().x(), 100);
    EXPECT_EQ(fitting->button()->width(), 188);
    for (int i : {1, 2}) {
        auto* wide = editorOfType<ButtonValueEditor>(i);
        // The same margin of 6 around a control that now spans the full 288 from the left edge.
        EXPECT_EQ(wide->buttonFrame().origin.x, -6);
        EXPECT_EQ(wide->button()->geometry().x(), 0);
        EXPECT_EQ(wide->button()->width(), 288);
    }

    click(fitting->button());
    ASSERT_EQ(thing->actionCalls(), 1);
    // The argument of the action is a sender object, through which the receiver can reach both the
    // button and the editor it belongs to.
    auto sender = thing->lastActionArgument().objectAs<PropertyEditorViewButtonSender>();
    ASSERT_TRUE(sender);
    EXPECT_EQ(sender->button(), fitting->button());
    EXPECT_EQ(sender->associatedValueEditor(), fitting);
    EXPECT_EQ(fitting->button()->associatedValueEditor(), fitting);

    // The click goes through the real button, so it is the sending that refuses the name; the
    // count stays at the one call made before.
    click(editorOfType<ButtonValueEditor>(3)->button());
    EXPECT_EQ(thing->actionCalls(), 1) << "not an action the target registered";
    EXPECT_TRUE(runtimeProblems.empty());
}

TEST_F(ChoiceAndTextEditors, EveryKeystrokeWritesTheWholeTextAndTheCaretStays)
{
    makeView(list({row("StringValueEditor", "name", "Name"), row("TextValueEditor", "notes", "Notes")}));
    PropertyEditorViewTextField* field = editorOfType<StringValueEditor>()->stringField();
    typeInto(field, "abc");
    EXPECT_EQ(thing->get("name"), Value("abc"));
    // Two steps left move the caret from 3 to 1, between "a" and "b", so that a caret thrown to
    // the end of the text would show in the result.
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Left);
    const int writes = thing->writes("name");
    QTest::keyClicks(field, "XY");
    // One write for each key. After "X" the caret has to stand at 2 for "Y" to land beside it; a
    // field that reloaded its text on each write would give "aXbcY".
    EXPECT_EQ(thing->writes("name"), writes + 2);
    EXPECT_EQ(thing->get("name"), Value("aXYbc"));
    EXPECT_EQ(field->cursorPosition(), 3);

    PropertyEditorViewTextView* text = editorOfType<TextValueEditor>()->textView();
    EXPECT_EQ(text->parentWidget()->height(), 80);
    // The text view leaves 2 above and below inside its 80 high parent, hence 76.
    EXPECT_EQ(text->geometry(), QRect(100, 2, 188, 76));
    text->setFocus();
    QTest::keyClicks(text, "line");
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, "two");
    EXPECT_EQ(thing->get("notes"), Value("line\ntwo"));
    // Up, Home and Right put the caret after the "l" of the first line. The "!" typed there moves
    // it from 1 to 2, and it must still be there after the write.
    QTest::keyClick(text, Qt::Key_Up);
    QTest::keyClick(text, Qt::Key_Home);
    QTest::keyClick(text, Qt::Key_Right);
    QTest::keyClicks(text, "!");
    EXPECT_EQ(thing->get("notes"), Value("l!ine\ntwo"));
    EXPECT_EQ(text->textCursor().position(), 2) << "the caret stays";

    // A change from elsewhere shows; undo does too.
    thing->set("name", Value("From elsewhere"));
    EXPECT_EQ(field->text(), "From elsewhere");
    endPass();
    undo->undo();
    // One undo takes back both stretches of typing in the notes, not just the last key, so the
    // text is empty as at the start.
    EXPECT_EQ(text->toPlainText(), "");
}

TEST_F(ChoiceAndTextEditors, LabelsShowAFixedTextOrTheValueAndAHelpLabelWithAnIconIsAtLeast51High)
{
    // The row has no property key, so there is nothing to read or follow; the text comes from the
    // description alone.
    ValueDictionary fixed = row("LabelValueEditor", nullptr, "Fixed");
    fixed[Keys::kLabelString] = "Always this";
    ValueDictionary help{{Keys::kPropertyEditorClassName, "HelpLabelValueEditor"},
                         {Keys::kLabelString, "A short hint."},
                         {Keys::kIcon, pngOfSize(40, 40)}};
    ValueDictionary plainHelp = help;
    // The same hint without its icon, so the differences in height and position below come from
    // the icon alone.
    plainHelp.erase(Keys::kIcon);
    makeView(list({fixed, row("LabelValueEditor", "name", "Name"), help, plainHelp}));
    EXPECT_EQ(editorOfType<LabelValueEditor>(0)->label()->text(), "Always this");
    auto* valueLabel = editorOfType<LabelValueEditor>(1);
    EXPECT_EQ(valueLabel->label()->text(), "Thing");
    thing->set("name", Value("Renamed"));
    EXPECT_EQ(valueLabel->label()->text(), "Renamed");
    auto* withIcon = editorOfType<HelpLabelValueEditor>(0);
    auto* withoutIcon = editorOfType<HelpLabelValueEditor>(1);
    // The icon view is 50 high and starts at y = 1, so it ends at 51, and a short text cannot make
    // the row lower than that.
    EXPECT_EQ(withIcon->requiredHeightForWidth(288), 51);
    EXPECT_EQ(withIcon->height(), 51);
    ASSERT_TRUE(withIcon->iconView());
    EXPECT_EQ(withIcon->iconView()->geometry(), QRect(3, 1, 50, 50));
    // The icon runs from 3 to 53 and the label starts at 59, which leaves 6 between them. Without
    // an icon the label moves back to 3.
    EXPECT_EQ(withIcon->label()->x(), 3 + 56);
    EXPECT_LT(withoutIcon->requiredHeightForWidth(288), 51);
    EXPECT_FALSE(withoutIcon->iconView());
    EXPECT_EQ(withoutIcon->label()->x(), 3);
}

} // namespace
} // namespace inspectortest
