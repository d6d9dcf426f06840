// What every value editor shares: binding to its target by key path, enabling, the label
// column, units and number formatting, and keys the target does not know.

#include "app/inspector/GroupValueEditor.h"
#include "app/inspector/NumberValueEditor.h"
#include "app/inspector/PropertyEditorViewSlider.h"
#include "app/inspector/PropertyEditorViewTextField.h"
#include "app/inspector/SliderValueEditor.h"
#include "app/inspector/StringValueEditor.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColorHandle.h"
#include "tests/app/inspector/PropertyEditorTestSupport.h"

#include <QFontMetrics>
#include <QLabel>

#include <cmath>
#include <limits>

namespace Keys = MNPropertyDescriptionKeys;
using platform::Value;
using platform::ValueDictionary;

namespace inspectortest {
namespace {

using ValueEditorBase = PropertyEditorTest;

// The enabling key holds no before the view is built, so the first state must come from reading
// the target. The later writes check that the same controls also follow a change.
TEST_F(ValueEditorBase, AnEditorWhoseEnablingKeyReadsNoIsDisabledFromItsFirstAppearance)
{
    // Set ahead of makeView on purpose: set afterwards, the test would only show that a change is
    // noticed.
    thing->set("isEditable", Value(false));
    ValueDictionary amount = row("NumberValueEditor", "amount", "Amount");
    amount[Keys::kValueEnabledKey] = "isEditable";
    ValueDictionary opacity = row("SliderValueEditor", "opacity", "Opacity");
    opacity[Keys::kValueEnabledKey] = "isEditable";
    makeView(list({amount, opacity}));
    auto* number = editorOfType<NumberValueEditor>();
    auto* slider = editorOfType<SliderValueEditor>();
    EXPECT_FALSE(number->stringField()->isEnabled());
    EXPECT_FALSE(slider->slider()->isEnabled());
    EXPECT_FALSE(slider->sliderValueTextField()->isEnabled());
    EXPECT_FALSE(number->isEnabledByValueEnabledKey());

    // The view is not rebuilt between these writes, so the controls have to follow the target's
    // value on their own, in both directions.
    thing->set("isEditable", Value(true));
    EXPECT_TRUE(number->stringField()->isEnabled());
    EXPECT_TRUE(slider->slider()->isEnabled());
    thing->set("isEditable", Value(false));
    EXPECT_FALSE(number->stringField()->isEnabled());
}

// The expected sizes are computed from the label's own font, so the test holds for whatever font
// the platform supplies.
TEST_F(ValueEditorBase, ALabelOfTwoLinesMakesTheEditorEightTallerThanItsText)
{
    const char* longText = "Corner radius of edges";
    makeView(list({row("NumberValueEditor", "amount", longText), row("NumberValueEditor", "count", "Short")}));
    auto* wrapped = editorOfType<NumberValueEditor>(0);
    auto* single = editorOfType<NumberValueEditor>(1);
    const QFontMetrics metrics(wrapped->textDescription()->font());
    // The label is 8 narrower than its column, and the text must be measured at that narrower
    // width or it could wrap at a different word.
    const int columnWidth = int(view->textDescriptionWidthForWidth(288)) - 8;
    // The height of 1000 is only room to wrap into; boundingRect returns the height that the
    // wrapped text really takes.
    const int textHeight = metrics.boundingRect(QRect(0, 0, columnWidth, 1000), Qt::TextWordWrap, longText).height();
    // These two checks guard the premise. With a font that fits the text on one line, or needs
    // three, the sizes below would prove nothing, so the test stops here.
    ASSERT_GT(textHeight, metrics.height()) << "the text wraps";
    ASSERT_LE(textHeight, 2 * metrics.lineSpacing() + 1) << "into two lines";
    // The required height has a floor of 26: a text 32 high gives 40, while one 16 high would give
    // 24 and is raised to 26.
    EXPECT_EQ(wrapped->requiredHeightForWidth(288), std::max(textHeight + 8, 26));
    EXPECT_EQ(wrapped->height(), textHeight + 8);
    EXPECT_EQ(single->height(), 26) << "a one-line label leaves the editor at its minimum";
    // The label sits centred on the editor's height, right-aligned in the column less 8.
    const QRect label = wrapped->textDescription()->geometry();
    EXPECT_EQ(label.x(), 0);
    EXPECT_EQ(label.width(), columnWidth);
    EXPECT_EQ(label.height(), textHeight);
    // Half of the 8 that the editor has beyond its text, which is what centring leaves above the
    // label.
    EXPECT_EQ(label.y(), 4);
    EXPECT_TRUE(wrapped->textDescription()->alignment() & Qt::AlignRight);
}

// The target keeps points while the field shows millimetres: 72 points are one inch, hence 25.4.
TEST_F(ValueEditorBase, LengthsShowInTheDocumentsUnitAndReadBack)
{
    UnitDocument millimetres(3);
    ValueDictionary amount = row("NumberValueEditor", "amount", "Length");
    amount[Keys::kUsageIdentifier] = "Length";
    thing->set("amount", Value(72.0));
    makeView(list({amount}), nullptr, millimetres.manager);
    auto* number = editorOfType<NumberValueEditor>();
    // Both conversions change the variable in place, so the same 72 goes to 25.4 and must come
    // back as 72.
    double value = 72;
    number->convertUnitsToDisplayMeasurementUnitsWithUsageIdentifier(&value, "Length");
    EXPECT_NEAR(value, 25.4, 1e-9);
    number->convertUnitsFromDisplayMeasurementUnitsWithUsageIdentifier(&value, "Length");
    EXPECT_NEAR(value, 72, 1e-9);
    EXPECT_EQ(number->stringField()->text(), "25.4");
    typeInto(number->stringField(), "50.8");
    // 50.8 mm are two inches, so 2 x 72 = 144 is what reaches the target.
    EXPECT_NEAR(thing->get("amount").doubleValue(), 144, 1e-9);
    // Another usage converts nothing and shows no unit.
    double angle = 72;
    number->convertUnitsToDisplayMeasurementUnitsWithUsageIdentifier(&angle, "Angle");
    // Compared exactly, unlike the lengths above, because a usage without a unit must leave the
    // number untouched.
    EXPECT_EQ(angle, 72);
    EXPECT_FALSE(number->abbreviatedMeasurementUnitForUsageIdentifier("Angle"));
    EXPECT_EQ(number->abbreviatedMeasurementUnitForUsageIdentifier("Position"), "mm");
}

// Formatting and reading are called directly on the editor, with an empty usage so that no unit
// conversion takes part.
TEST_F(ValueEditorBase, NumbersFormatWithoutMinusZeroAndOnlyFiniteTextReads)
{
    makeView(list({row("NumberValueEditor", "amount", "Amount")}));
    auto* editor = editorOfType<NumberValueEditor>();
    struct Case {
        double value;
        bool onlyInteger;
        const char* shown;
    };
    // Fractions are rounded to two places and trailing zeros dropped. -0.001 rounds to zero and
    // must lose its sign, -7.126 becomes -7.13, and the values that are not finite fall back to 0.
    const Case cases[] = {
        {-0.001, false, "0"},
        {0.25, false, "0.25"},
        {2.0, false, "2"},
        {1234.5, false, "1234.5"},
        {-7.126, false, "-7.13"},
        {25.0, true, "25"},
        {std::nan(""), false, "0"},
        {std::numeric_limits<double>::infinity(), false, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor->formatNumberForDisplayWithUsageIdentifierOnlyInteger(c.value, "", c.onlyInteger), c.shown)
            << c.value;

    // Reading takes the whole text or nothing: 12abc is refused although it starts with a number,
    // and 1e999 because it exceeds the range of a double.
    for (const char* unreadable : {"", "abc", "nan", "inf", "-inf", "1e999", "12abc"}) {
        EXPECT_FALSE(editor->interpretNumberFromDisplayWithUsageIdentifierOnlyInteger(unreadable, "", false))
            << unreadable;
        // The variant that returns a plain double has no empty result, so the largest double
        // stands for unreadable text. A caller has to compare with it before using the number.
        EXPECT_EQ(editor->interpretDoubleFromDisplayWithUsageIdentifierOnlyInteger(unreadable, "", false),
                  std::numeric_limits<double>::max());
    }
    // Spaces around a number do not make it unreadable.
    EXPECT_EQ(editor->interpretNumberFromDisplayWithUsageIdentifierOnlyInteger(" 12.5 ", "", false), 12.5);
}

// Covers both widths of floating-point value, a double NaN and a float infinity. With a range of 0
// to 1, the infinity shows as 0 and is not clamped to the maximum of 1.
TEST_F(ValueEditorBase, AValueThatIsNoNumberShowsZero)
{
    thing->set("amount", Value(std::nan("")));
    thing->set("opacity", Value(std::numeric_limits<float>::infinity()));
    ValueDictionary opacity = row("SliderValueEditor", "opacity", "Opacity");
    opacity[Keys::kMinValue] = 0.0f;
    opacity[Keys::kMaxValue] = 1.0f;
    makeView(list({row("NumberValueEditor", "amount", "Amount"), opacity}));
    EXPECT_EQ(editorOfType<NumberValueEditor>()->stringField()->text(), "0");
    EXPECT_EQ(editorOfType<SliderValueEditor>()->sliderValueTextField()->text(), "0");
}

// Three places can name an unknown key: the value key, the enabling key, and the last part of a
// path whose first part exists.
TEST_F(ValueEditorBase, KeysTheTargetDoesNotKnowAreLoggedAndEditNothing)
{
    ValueDictionary unknownValue = row("NumberValueEditor", "noSuchKey", "Unknown");
    ValueDictionary unknownEnabling = row("StringValueEditor", "name", "Name");
    unknownEnabling[Keys::kValueEnabledKey] = "noSuchSwitch";
    ValueDictionary unknownPath = row("StringValueEditor", "colorHandle.noSuchMember", "Path");
    makeView(list({unknownValue, unknownEnabling, unknownPath}));
    EXPECT_TRUE(runtimeProblems.empty()) << "the keys are checked before they are used";
    int logged = 0;
    // A line counts once even if it names several of the keys, so three means three separate log
    // lines.
    for (const std::string& line : logs)
        if (line.find("noSuchKey") != std::string::npos || line.find("noSuchSwitch") != std::string::npos ||
            line.find("noSuchMember") != std::string::npos)
            ++logged;
    EXPECT_EQ(logged, 3);

    auto* number = editorOfType<NumberValueEditor>();
    EXPECT_FALSE(number->hasUsableValueTargetKey());
    EXPECT_EQ(number->stringField()->text(), "") << "shows nothing";
    // The total covers writes to every key, so a value that landed under some other key would be
    // noticed too.
    const int before = thing->totalWrites();
    typeInto(number->stringField(), "5");
    EXPECT_EQ(thing->totalWrites(), before);
    EXPECT_TRUE(delegate.changedKeys.empty());

    // Index 0 is the name row, since the row before it holds a number editor and is not counted
    // among the string editors.
    auto* name = editorOfType<StringValueEditor>(0);
    EXPECT_TRUE(name->stringField()->isEnabled()) << "an unknown enabling key leaves the editor enabled";
    typeInto(name->stringField(), "Still edits");
    EXPECT_EQ(thing->get("name"), Value("Still edits"));
    EXPECT_TRUE(runtimeProblems.empty());
}

// An inner edit must still reach the target; only the report to the view's delegate is held back.
TEST_F(ValueEditorBase, AnEditInsideAGroupIsNotReportedToTheOuterDelegate)
{
    makeView(list({row("StringValueEditor", "notes", "Notes"),
                   group("Group", "G", list({row("StringValueEditor", "name", "Name")}))}));
    auto* outer = editorOfType<StringValueEditor>(0);
    auto* inner = editorOfType<StringValueEditor>(1);
    // The index says nothing about nesting, so the keys confirm which editor is the outer one
    // before the test relies on it.
    ASSERT_EQ(outer->valueTargetKey(), "notes");
    ASSERT_EQ(inner->valueTargetKey(), "name");
    typeInto(inner->stringField(), "Inner");
    EXPECT_EQ(thing->get("name"), Value("Inner"));
    EXPECT_TRUE(delegate.changedKeys.empty());
    // The counterpart to the empty list above: one letter typed in the outer row gives exactly one
    // report, so the delegate is known to be connected.
    typeInto(outer->stringField(), "N");
    EXPECT_EQ(delegate.changedKeys, std::vector<std::string>{"notes"});
}

TEST_F(ValueEditorBase, AnEditorReadsAndWritesThroughAKeyPathAndItsOwnTarget)
{
    auto other = InspectedThing::create(undo);
    ValueDictionary elsewhere = row("StringValueEditor", "name", "Elsewhere");
    // A target given in the row takes precedence over the one the view was made for.
    elsewhere[Keys::kValueTarget] = Value(other);
    ValueDictionary nested = row("StringValueEditor", "colorHandle.colorString", "Colour");
    makeView(list({elsewhere, nested}));
    auto* own = editorOfType<StringValueEditor>(0);
    EXPECT_EQ(own->valuesTarget(), other);
    typeInto(own->stringField(), "Other");
    EXPECT_EQ(other->get("name"), Value("Other"));
    // The view's own object has a name key as well, so an edit sent to the wrong target would show
    // here.
    EXPECT_EQ(thing->get("name"), Value("Thing"));
    auto* path = editorOfType<StringValueEditor>(1);
    EXPECT_EQ(path->stringField()->text().toStdString(), thing->colorHandle()->colorString());
    // This object was made by the test and not by the fixture, so the test tears it down itself.
    other->teardown();
}

} // namespace
} // namespace inspectortest
