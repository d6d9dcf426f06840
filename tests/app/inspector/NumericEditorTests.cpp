// Sliders, numbers, points, vectors, rectangles and times: what they show, what typing and
// dragging write (and as which kind), and what they do with text that is no number.

#include "app/inspector/NormalValueEditor.h"
#include "app/inspector/NumberValueEditor.h"
#include "app/inspector/PointValueEditor.h"
#include "app/inspector/PropertyEditorViewSlider.h"
#include "app/inspector/PropertyEditorViewTextField.h"
#include "app/inspector/RectValueEditor.h"
#include "app/inspector/SliderValueEditor.h"
#include "app/inspector/TimeValueEditor.h"
#include "app/inspector/VectorValueEditor.h"
#include "core/helpers/HVNormalValue.h"
#include "core/helpers/HVVectorValue.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "tests/app/inspector/PropertyEditorTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <cmath>
#include <optional>

namespace Keys = MNPropertyDescriptionKeys;
using platform::Value;
using platform::ValueDictionary;

namespace inspectortest {
namespace {

// Describes a slider property. The bounds go in as floats, so a minimum of 0.1 is really 0.1f and
// results at that bound are compared with float tolerance. The rounding key is left out unless
// asked for, which also exercises the editor's default.
ValueDictionary sliderRow(double minimum, double maximum, bool round = false, const char* key = "opacity")
{
    ValueDictionary description = row("SliderValueEditor", key, "Slider");
    description[Keys::kMinValue] = static_cast<float>(minimum);
    description[Keys::kMaxValue] = static_cast<float>(maximum);
    if (round)
        description[Keys::kRoundValue] = true;
    return description;
}

// A missing bound leaves its key out of the description entirely, and that is how an unlimited
// side is expressed. Bounds are doubles here, unlike those of the slider.
ValueDictionary numberRow(std::optional<double> minimum, std::optional<double> maximum)
{
    ValueDictionary description = row("NumberValueEditor", "amount", "Number");
    if (minimum)
        description[Keys::kMinValue] = *minimum;
    if (maximum)
        description[Keys::kMaxValue] = *maximum;
    return description;
}

// Finds the middle of the knob, so that a press there grabs it and does not land on the groove.
// The option is filled by hand because a slider's own method for it is protected; range and
// position must match the slider or the style would place the knob elsewhere.
QPoint handleCentre(QSlider* slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}

// Delivers the event before returning, so a test can read the write counts right after it. The
// buttons argument is what is held once the event has happened: the left button during press and
// drag, none at the release.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

using NumericEditors = PropertyEditorTest;

TEST_F(NumericEditors, ASliderShowsAndReadsAPercentageOnlyForRangesWithinZeroAndOne)
{
    struct Case {
        double minimum, maximum;
        bool round;
        float value;
        const char* shown;
        const char* typed;
        float written;
    };
    // The first row is a percentage: 0.25 shows as 25, and 40 is written as 0.4. A maximum of 1.5
    // or 3 leaves the unit range, so numbers are shown as they are. The third row lies within 0
    // and 1 but rounds, and there 1.0 shows as 1, not 100.
    const Case cases[] = {
        {0, 1, false, 0.25f, "25", "40", 0.4f},
        {0, 1.5, false, 0.25f, "0.25", "1.2", 1.2f},
        {0, 1, true, 1.0f, "1", "0", 0.0f},
        {0.1, 3, false, 2.5f, "2.5", "0.75", 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Stored before the view is made, so that the editor's first text already comes from this
        // case and not from the previous one.
        thing->set("opacity", Value(c.value));
        makeView(list({sliderRow(c.minimum, c.maximum, c.round)}));
        auto* slider = editorOfType<SliderValueEditor>();
        EXPECT_EQ(slider->sliderValueTextField()->text(), c.shown);
        typeInto(slider->sliderValueTextField(), c.typed);
        const Value written = thing->get("opacity");
        ASSERT_TRUE(written.asFloat()) << "sliders write 32-bit floats";
        EXPECT_FLOAT_EQ(*written.asFloat(), c.written);
        EXPECT_EQ(slider->sliderValueTextField()->text(), c.typed) << "the typed text stays";
    }
}

// Halves tell the rounding rules apart: to the nearest even number, 2.5 would become 2, and
// floor(x + 0.5) would turn -2.5 into -2. The expected results are 3 and -3.
TEST_F(NumericEditors, ARoundingSliderWritesHalvesAwayFromZero)
{
    thing->set("amount", Value(0.0));
    makeView(list({sliderRow(-5, 5, true, "amount")}));
    auto* editor = editorOfType<SliderValueEditor>();
    PropertyEditorViewSlider* slider = editor->slider();
    for (const auto& [position, written] : std::vector<std::pair<float, double>>{{2.5f, 3}, {-2.5f, -3}, {1.4f, 1}}) {
        // The slider counts in integer steps, so the wanted value is translated into a step first.
        slider->setValue(slider->stepForFloatValue(position)); // where a drag leaves the knob
        EXPECT_EQ(thing->get("amount"), Value(written)) << position;
        EXPECT_EQ(editor->sliderValueTextField()->text().toDouble(), written);
    }
}

TEST_F(NumericEditors, DraggingTheSliderWritesAsItMovesBetweenABeginAndAnEnd)
{
    for (bool continuous : {true, false}) {
        SCOPED_TRACE(continuous ? "continuous" : "on release");
        // The delegate and the thing are shared by both rounds, so the event log is emptied before
        // the second.
        delegate.events.clear();
        thing->set("opacity", Value(0.0f));
        ValueDictionary description = sliderRow(0, 1);
        // Continuous writing is the default; the key is added just to switch it off.
        if (!continuous)
            description[Keys::kContinuous] = false;
        makeView(list({description}));
        QSlider* slider = editorOfType<SliderValueEditor>()->slider();
        const QPoint start = handleCentre(slider);
        // Read after the reset of the value above, because that call to set counts as a write too.
        const int writesBefore = thing->writes("opacity");
        sendMouse(slider, QEvent::MouseButtonPress, start, Qt::LeftButton);
        // Six moves, at 10, 20 and so on up to 60 pixels from the knob's centre.
        for (int dx = 10; dx <= 60; dx += 10)
            sendMouse(slider, QEvent::MouseMove, start + QPoint(dx, 0), Qt::LeftButton);
        if (!continuous) {
            EXPECT_EQ(thing->writes("opacity"), writesBefore) << "nothing written while dragging";
        }
        sendMouse(slider, QEvent::MouseButtonRelease, start + QPoint(60, 0), Qt::NoButton);
        const float value = thing->get("opacity").floatValue();
        EXPECT_GT(value, 0.1f);
        // Six moves give six writes, and the release at the last position adds none. Since the
        // thing counts equal values as well, a repeated write on release would show up as 7.
        EXPECT_EQ(thing->writes("opacity") - writesBefore, continuous ? 6 : 1);
        // Asserted because the index size() - 2 below needs the entries; the shortest valid log is
        // begin, change, end.
        ASSERT_GE(delegate.events.size(), 3u);
        EXPECT_EQ(delegate.events.front(), "begin opacity");
        EXPECT_EQ(delegate.events.back(), "end opacity");
        EXPECT_EQ(delegate.events[delegate.events.size() - 2], "change opacity") << "the end follows the last write";
        // The range is 0 to 1, so the field shows whole percent: a value of 0.374 would read 37.
        EXPECT_EQ(editorOfType<SliderValueEditor>()->sliderValueTextField()->text().toInt(), int(std::lround(value * 100)));
    }
}

TEST_F(NumericEditors, TypingBeyondTheSlidersRangeWritesTheBoundAndKeepsTheText)
{
    thing->set("amount", Value(50.0));
    // The two sliders edit different properties, "amount" and "opacity", so typing into one leaves
    // the other's value alone.
    makeView(list({sliderRow(0, 100, false, "amount"), sliderRow(0.1, 3)}));
    auto* wide = editorOfType<SliderValueEditor>(0);
    typeInto(wide->sliderValueTextField(), "500");
    EXPECT_EQ(thing->get("amount"), Value(100.0));
    EXPECT_EQ(wide->sliderValueTextField()->text(), "500");
    // A change made outside the editor does refresh the field, replacing the 500 the user had
    // typed.
    thing->set("amount", Value(20.0));
    EXPECT_EQ(wide->sliderValueTextField()->text(), "20") << "until the value next changes";

    auto* high = editorOfType<SliderValueEditor>(1);
    // The empty text is read as 0, which lies below the minimum of 0.1, so 0.1 is written while
    // the field stays empty.
    typeInto(high->sliderValueTextField(), "");
    EXPECT_EQ(high->sliderValueTextField()->text(), "");
    EXPECT_FLOAT_EQ(thing->get("opacity").floatValue(), 0.1f) << "an empty field counts as 0, held at the minimum";
}

TEST_F(NumericEditors, ANumberIsClampedToItsBoundsAndShownClampedWhenEditingEnds)
{
    struct Case {
        std::optional<double> minimum, maximum;
        const char* typed;
        double written;
        const char* shown;
    };
    // Below, above, within and without bounds. The amount carries over from one case to the next,
    // so each expected value comes from what was typed and not from a fresh start.
    const Case cases[] = {
        {1, 10, "0", 1, "1"},
        {1, 10, "20", 10, "10"},
        {1, 10, "5.5", 5.5, "5.5"},
        {std::nullopt, std::nullopt, "-12345.25", -12345.25, "-12345.25"},
        {10, 1, "5", 1, "1"}, // crossed bounds: raised to 10, then lowered to 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        makeView(list({numberRow(c.minimum, c.maximum)}));
        PropertyEditorViewTextField* field = editorOfType<NumberValueEditor>()->stringField();
        typeInto(field, c.typed);
        const Value written = thing->get("amount");
        ASSERT_TRUE(written.asDouble()) << "numbers write doubles";
        EXPECT_EQ(*written.asDouble(), c.written);
        EXPECT_EQ(field->text(), c.typed) << "while typing the field keeps the text";
        // Return ends the editing, and only then does the field catch up with the clamped value: a
        // typed 20 stays visible until here and then becomes 10.
        pressKey(field, Qt::Key_Return);
        EXPECT_EQ(field->text(), c.shown);
    }
}

// Covers plain letters as well as texts a lenient parser might accept: "nan" and "inf" name values
// that are not finite numbers, and "1e999" is too large for a double.
TEST_F(NumericEditors, TextThatIsNoNumberBeepsWritesNothingAndStays)
{
    makeView(list({numberRow(std::nullopt, std::nullopt), sliderRow(0, 1)}));
    PropertyEditorViewTextField* number = editorOfType<NumberValueEditor>()->stringField();
    PropertyEditorViewTextField* slider = editorOfType<SliderValueEditor>()->sliderValueTextField();
    for (const char* text : {"abc", "nan", "inf", "1e999"}) {
        SCOPED_TRACE(text);
        for (PropertyEditorViewTextField* field : {number, slider}) {
            const int writes = thing->totalWrites();
            beeps = 0;
            field->setFocus();
            // setText does not count as an edit by the user in Qt, so the key presses below are
            // what makes the field examine the text.
            field->setText(text);
            // With the caret at the end, the space is appended and the backspace removes it again.
            // Those are two changes, each leaving unreadable text, hence two beeps, and the field
            // ends with the text it started from.
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClick(field, Qt::Key_Space);
            QTest::keyClick(field, Qt::Key_Backspace);
            EXPECT_EQ(beeps, 2) << "a beep for each change of the text";
            EXPECT_EQ(thing->totalWrites(), writes);
            EXPECT_EQ(field->text(), text);
        }
    }
    // Still the initial amount, after four texts in both fields.
    EXPECT_EQ(thing->get("amount"), Value(3.0));
}

TEST_F(NumericEditors, TheCanvasWidthShowsAndTakesInchesWhenTheDocumentUsesThem)
{
    UnitDocument inches(2);
    auto canvas = inches.document->primaryObjectsContainer();
    // At 72 points to the inch, 720 points show as 10, and typing 5 gives 5 x 72 = 360.
    canvas->setWidth(720);
    ValueDictionary width = row("NumberValueEditor", "width", "Width");
    width[Keys::kUsageIdentifier] = "Length";
    makeView(list({width}), canvas, inches.manager);
    PropertyEditorViewTextField* field = editorOfType<NumberValueEditor>()->stringField();
    EXPECT_EQ(field->text(), "10");
    EXPECT_EQ(field->abbreviatedUnit(), "in");
    typeInto(field, "5");
    EXPECT_EQ(canvas->width(), 360);
    // The document and the canvas are locals that are gone before the fixture cleans up, so the
    // view has to let go of them here.
    view->teardown();
}

// Positions are stored in points and shown in inches: 36 reads 0.5 and 144 reads 2.
TEST_F(NumericEditors, APointInInchesWritesPointsAndMovesTheOthersByTheChange)
{
    UnitDocument inches(2);
    auto other = InspectedThing::create(undo);
    other->set("position", Value(platform::Point(100, 100)));
    thing->set("position", Value(platform::Point(36, 144)));
    ValueDictionary position = row("PointValueEditor", "position", "Position");
    position[Keys::kUsageIdentifier] = "Position";
    position[Keys::kUsesDeltaValuesForAdditionalValueTargets] = true;
    makeView(list({position}), nullptr, inches.manager);
    // Every additional target comes with its own list of descriptions, given in the same order as
    // the targets.
    view->setAdditionalValueTargetsAndValueDescriptionProperties({other}, {list({position})});
    auto* point = editorOfType<PointValueEditor>();
    EXPECT_EQ(point->xField()->text(), "0.5");
    EXPECT_EQ(point->yField()->text(), "2");
    EXPECT_EQ(point->xField()->abbreviatedUnit(), "in");
    typeInto(point->xField(), "1");
    EXPECT_EQ(thing->get("position"), Value(platform::Point(72, 144)));
    // Typing 1 inch moves the thing from 36 to 72, a change of 36, so the other goes from 100 to
    // 136. Copying the absolute value would have put it at 72. Its y stays, because the change in
    // y is 0.
    EXPECT_EQ(other->get("position"), Value(platform::Point(100 + (72 - 36), 100)));
    beeps = 0;
    typeInto(point->yField(), "x", false);
    EXPECT_EQ(beeps, 1);
    // The rejected y leaves the whole point alone, including the x written before.
    EXPECT_EQ(thing->get("position"), Value(platform::Point(72, 144)));
    view->teardown();
    other->teardown();
}

TEST_F(NumericEditors, TheRectEditorWritesAllFourComponentsAndBeepsAtLetters)
{
    auto other = InspectedThing::create(undo);
    makeView(list({row("RectValueEditor", "frame", "Frame")}));
    view->setAdditionalValueTargetsAndValueDescriptionProperties({other}, {list({row("RectValueEditor", "frame")})});
    auto* rect = editorOfType<RectValueEditor>();
    EXPECT_EQ(rect->xField()->text(), "1");
    EXPECT_EQ(rect->heightField()->text(), "4");
    typeInto(rect->widthField(), "30.5");
    EXPECT_EQ(thing->get("frame"), Value(platform::Rect(1, 2, 30.5, 4)));
    // The additional target receives the complete rectangle. It started with the same frame, so
    // both end up equal.
    EXPECT_EQ(other->get("frame"), Value(platform::Rect(1, 2, 30.5, 4)));
    const int writes = thing->totalWrites();
    typeInto(rect->widthField(), "wide");
    // At least one, since typing a word can beep more than once along the way.
    EXPECT_GE(beeps, 1);
    EXPECT_EQ(thing->totalWrites(), writes);
    EXPECT_EQ(rect->widthField()->text(), "wide");
    // An undo shows in the fields (not while typing).
    endPass();
    // One undo after endPass takes back the typed width as a whole, to 3, and not just its last
    // character.
    undo->undo();
    EXPECT_EQ(rect->widthField()->text(), "3");
    other->teardown();
}

// Vectors and normals are objects held by pointer, so these checks look at identity and class as
// well as at the numbers.
TEST_F(NumericEditors, VectorAndNormalEditorsWriteNewValuesOfTheirOwnClass)
{
    makeView(list({row("VectorValueEditor", "vector", "Vector"), row("NormalValueEditor", "normal", "Normal")}));
    auto* vector = editorOfType<VectorValueEditor>(0);
    auto* normal = editorOfType<NormalValueEditor>();
    EXPECT_EQ(vector->zField()->text(), "3");
    const auto before = thing->get("vector").objectAs<HVVectorValue>();
    typeInto(vector->yField(), "-4.5");
    const auto written = thing->get("vector").objectAs<HVVectorValue>();
    ASSERT_TRUE(written);
    // The editor must build a new object. The thing keeps the old pointer for its undo step, so
    // changing the vector in place would alter the old value too, and set would see no difference.
    EXPECT_NE(written, before);
    // The cast above would also succeed for a derived class, so a normal is ruled out separately.
    EXPECT_FALSE(std::dynamic_pointer_cast<HVNormalValue>(written));
    EXPECT_EQ(written->y(), -4.5f);
    EXPECT_EQ(written->x(), 1.0f);
    typeInto(normal->xField(), "0");
    EXPECT_TRUE(thing->get("normal").objectAs<HVNormalValue>());
    beeps = 0;
    const auto normalBefore = thing->get("normal").asObject();
    typeInto(normal->zField(), "?", false);
    EXPECT_EQ(beeps, 1);
    // Compares pointers: the very same object is still stored, so the unreadable text caused no
    // replacement.
    EXPECT_EQ(thing->get("normal").asObject(), normalBefore);
}

TEST_F(NumericEditors, TimesShowAsMinutesSecondsAndMilliseconds)
{
    struct Case {
        double seconds;
        const char* shown;
    };
    // 75.5 seconds are 1 minute, 15 seconds and 500 milliseconds. 3725.25 seconds are 62 minutes
    // and 5.25 seconds, but the minutes wrap at 60 and show as 02, with no hours. Not-a-number and
    // negative times show as zero.
    for (const Case& c : {Case{75.5, "01:15:500"}, Case{0, "00:00:000"}, Case{3725.25, "02:05:250"},
                          Case{std::nan(""), "00:00:000"}, Case{-3, "00:00:000"}})
        EXPECT_EQ(TimeValueEditor::stringForSeconds(c.seconds), c.shown) << c.seconds;
    EXPECT_EQ(TimeValueEditor::secondsForString("02:03:250"), 123.25);
    // The last part is read as decimal digits after the point: "5" means 0.5 seconds, not 5
    // milliseconds, so the result is 2 x 60 + 3 + 0.5.
    EXPECT_EQ(TimeValueEditor::secondsForString("2:3:5"), 123.5);
    // Refused are an empty text, a missing or a surplus part, seconds of 60, letters, and a minute
    // count that is far too large.
    for (const char* unreadable : {"", "02:03", "02:60:000", "a:b:c", "1:2:3:4", "99999999999:00:000"})
        EXPECT_FALSE(TimeValueEditor::secondsForString(unreadable)) << unreadable;

    thing->set("time", Value(75.5f));
    makeView(list({row("TimeValueEditor", "time", "Time")}));
    auto* time = editorOfType<TimeValueEditor>();
    EXPECT_EQ(time->stringField()->text(), "01:15:500");
    EXPECT_EQ(time->requiredHeightForWidth(288), 24);
    typeInto(time->stringField(), "02:03:250");
    const Value written = thing->get("time");
    ASSERT_TRUE(written.asFloat()) << "times are written as 32-bit floats";
    // Exact comparison works because 123.25 has an exact float representation.
    EXPECT_EQ(*written.asFloat(), 123.25f);
    typeInto(time->stringField(), "soon");
    EXPECT_GE(beeps, 1);
    EXPECT_EQ(*thing->get("time").asFloat(), 123.25f);
}

// The editor's own write comes back to it as a change of the property; if it then refreshed its
// field, the text and the caret would jump under the user's hands.
TEST_F(NumericEditors, AValueWrittenByTypingDoesNotRewriteTheField)
{
    makeView(list({numberRow(std::nullopt, std::nullopt), row("PointValueEditor", "position", "Point")}));
    PropertyEditorViewTextField* number = editorOfType<NumberValueEditor>()->stringField();
    typeInto(number, "5.0");
    EXPECT_EQ(thing->get("amount"), Value(5.0));
    EXPECT_EQ(number->text(), "5.0") << "not reformatted to 5";
    // Two steps left from the end of "5.0" put the caret between the 5 and the point, so the typed
    // 1 makes "51.0" and leaves the caret at 2.
    QTest::keyClick(number, Qt::Key_Left);
    QTest::keyClick(number, Qt::Key_Left);
    QTest::keyClicks(number, "1");
    EXPECT_EQ(number->text(), "51.0");
    EXPECT_EQ(number->cursorPosition(), 2) << "the caret stays where the user typed";
    EXPECT_EQ(thing->get("amount"), Value(51.0));

    PropertyEditorViewTextField* x = editorOfType<PointValueEditor>()->xField();
    typeInto(x, "7.50");
    EXPECT_EQ(x->text(), "7.50");
    // The typed 7.50 is stored as 7.5, and the y of 20 comes along unchanged from the initial
    // position.
    EXPECT_EQ(thing->get("position"), Value(platform::Point(7.5, 20)));
}

TEST_F(NumericEditors, EditsUndoAndRedoThroughTheModel)
{
    makeView(list({sliderRow(0, 1), numberRow(std::nullopt, std::nullopt), row("TimeValueEditor", "time", "Time")}));
    typeInto(editorOfType<SliderValueEditor>()->sliderValueTextField(), "80");
    // Closes the first edit, so the slider and the number become separate undo steps instead of
    // one.
    endPass();
    typeInto(editorOfType<NumberValueEditor>()->stringField(), "9");
    endPass();
    EXPECT_FLOAT_EQ(thing->get("opacity").floatValue(), 0.8f);
    // The latest edit goes first: the amount returns to its initial 3, and the second undo brings
    // the opacity back to 0.5, shown as 50 percent.
    undo->undo();
    EXPECT_EQ(thing->get("amount"), Value(3.0));
    EXPECT_EQ(editorOfType<NumberValueEditor>()->stringField()->text(), "3");
    undo->undo();
    EXPECT_FLOAT_EQ(thing->get("opacity").floatValue(), 0.5f);
    EXPECT_EQ(editorOfType<SliderValueEditor>()->sliderValueTextField()->text(), "50");
    // Redo runs in the original order, first the opacity and then the amount, so two calls restore
    // both edits.
    undo->redo();
    undo->redo();
    EXPECT_FLOAT_EQ(thing->get("opacity").floatValue(), 0.8f);
    EXPECT_EQ(thing->get("amount"), Value(9.0));
}

} // namespace
} // namespace inspectortest
