// A description list becomes a column of editors: which entries show, in which order, which
// editor an entry gets, and how an edit reaches the other selected objects.

#include "app/inspector/GroupValueEditor.h"
#include "app/inspector/PointValueEditor.h"
#include "app/inspector/PopUpValueEditor.h"
#include "app/inspector/PropertyEditorAdditionalValueTargets.h"
#include "app/inspector/PropertyEditorViewPopUpButton.h"
#include "app/inspector/PropertyEditorViewTextField.h"
#include "app/inspector/SliderValueEditor.h"
#include "app/inspector/StringValueEditor.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "tests/app/inspector/PropertyEditorTestSupport.h"

#include <QComboBox>
#include <QTest>

namespace Keys = MNPropertyDescriptionKeys;
using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;

namespace inspectortest {
namespace {

// Reads the texts in the order the editors stand, so one comparison covers both which entries are
// shown and how they are sorted.
std::vector<std::string> texts(const PropertyEditorView& view)
{
    std::vector<std::string> shown;
    for (BaseValueEditor* editor : view.valueEditors())
        shown.push_back(editor->valueDescription().at(Keys::kTextDescription).stringValue());
    return shown;
}

// The rows all edit the same property and differ only in text and order, so their sequence can
// depend on nothing else.
ValueDictionary ordered(const char* text, std::int64_t order)
{
    ValueDictionary description = row("StringValueEditor", "name", text);
    description[Keys::kOrder] = order;
    return description;
}

using DescriptionList = PropertyEditorTest;

TEST_F(DescriptionList, EntriesShowByGroupKeysAndStandInOrderLargerFirstTiesInListOrder)
{
    // The view made below displays no group keys, so this entry has to be missing from the result
    // although it stands second in the list.
    ValueDictionary animationOnly = row("BoolValueEditor", "flag", "animated");
    animationOnly[Keys::kGroupKeys] = Value(strings({"AnimationGroup"}));
    makeView(list({ordered("five a", 5), animationOnly, ordered("ten", 10), ordered("five b", 5), ordered("none", 0)}));
    // The orders given are 5, 10, 5, 0. Ten comes first, the two fives keep their list order, and
    // zero comes last.
    EXPECT_EQ(texts(*view), (std::vector<std::string>{"ten", "five a", "five b", "none"}));

    // A view that displays the key shows the entry.
    auto* keyed = PropertyEditorView::create(window.get(), thing, list({animationOnly}),
                                             PropertyDescription::KeySet{"AnimationGroup"}, nullptr);
    EXPECT_EQ(keyed->valueEditors().size(), 1u);
    // This second view is not the one the fixture holds, so the test tears it down itself.
    keyed->teardown();
}

TEST_F(DescriptionList, KeptEditorsStandFirstAmongEqualOrdersAfterARebuild)
{
    // The identifier is what lets a rebuild recognise this entry and keep its editor.
    ValueDictionary kept = ordered("kept", 5);
    kept[Keys::kIdentifier] = "kept";
    makeView(list({ordered("first", 5), kept}));
    EXPECT_EQ(texts(*view), (std::vector<std::string>{"first", "kept"}));
    // In the new list "new" stands before "kept" with the same order 5. The editor that survives
    // the rebuild still goes in front of the newly made one.
    view->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(list({ordered("new", 5), kept}), thing, false);
    EXPECT_EQ(texts(*view), (std::vector<std::string>{"kept", "new"}));
}

TEST_F(DescriptionList, TwoEntriesWithOneIdentifierEndInOneEditorShowingTheLaterEntry)
{
    // The two entries edit different properties, so the single remaining editor must have been
    // switched over to the second description.
    ValueDictionary earlier = row("StringValueEditor", "name", "earlier");
    earlier[Keys::kIdentifier] = "same";
    ValueDictionary later = row("StringValueEditor", "notes", "later");
    later[Keys::kIdentifier] = "same";
    makeView(list({earlier, later}));
    ASSERT_EQ(view->valueEditors().size(), 1u);
    EXPECT_EQ(texts(*view), (std::vector<std::string>{"later"}));
}

TEST_F(DescriptionList, EntriesWithoutAKnownEditorAreLoggedAndSkipped)
{
    // Three ways of having no usable editor: no class name at all, a class name nobody knows, and
    // a class name that is a number instead of a string.
    ValueDictionary placeholder{{Keys::kPlaceholderType, "EditBrushButtonPlaceholder"}};
    ValueDictionary unknown = row("NoSuchValueEditor", "name", "unknown");
    ValueDictionary wrongKind{{Keys::kPropertyEditorClassName, Value(std::int64_t(12))}};
    makeView(list({placeholder, row("StringValueEditor", "name", "kept"), unknown, wrongKind}));
    EXPECT_EQ(texts(*view), (std::vector<std::string>{"kept"}));
    int skipped = 0;
    for (const std::string& line : logs)
        if (line.rfind("No Class for Description found: ", 0) == 0)
            ++skipped;
    EXPECT_EQ(skipped, 3);
    bool namesPlaceholder = false;
    for (const std::string& line : logs)
        namesPlaceholder = namesPlaceholder || line.find("EditBrushButtonPlaceholder") != std::string::npos;
    EXPECT_TRUE(namesPlaceholder) << "the log names the description";
}

TEST_F(DescriptionList, AGroupWithoutEntriesIsAnEmptyFrame)
{
    ValueDictionary empty{{Keys::kPropertyEditorClassName, "GroupValueEditor"}, {Keys::kTitle, "Empty"}};
    ValueDictionary broken = empty;
    // A list of the wrong kind must behave like a missing one: the group appears, with nothing in
    // it.
    broken[Keys::kGroupValueDescriptionProperties] = Value("not a list");
    makeView(list({empty, broken}));
    ASSERT_EQ(view->valueEditors().size(), 2u);
    for (BaseValueEditor* editor : view->valueEditors()) {
        auto* group = dynamic_cast<GroupValueEditor*>(editor);
        ASSERT_TRUE(group);
        EXPECT_TRUE(group->subPropertyEditorView()->valueEditors().empty());
        // Header and the inner view's spacings, nothing else.
        EXPECT_EQ(group->height(), 24 + 1 + 1 + 6 + 10);
    }
}

TEST_F(DescriptionList, APopUpWithoutTagsWritesItsItemsIndex)
{
    ValueDictionary choice = row("PopUpValueEditor", "choice", "Choice");
    // The separator counts as an item of the box, so "B" has index 2 and not 1. That index is what
    // gets written when the row gives no tags.
    choice[Keys::kPopUpMenuTitles] = Value(strings({"A", "---", "B"}));
    makeView(list({choice}));
    auto* popUp = editorOfType<PopUpValueEditor>();
    ASSERT_TRUE(popUp);
    QComboBox* box = popUp->popUpButton();
    ASSERT_EQ(box->count(), 3);
    chooseFromPopUp(box, 2);
    EXPECT_EQ(thing->get("choice"), Value(std::int64_t(2)));
    chooseFromPopUp(box, 0);
    EXPECT_EQ(thing->get("choice"), Value(std::int64_t(0)));
}

// --- Several selected objects ---------------------------------------------------------------

struct Selection {
    // Tears its things down in the destructor, so this also happens when a failed ASSERT leaves
    // the test in the middle of a loop pass.
    std::vector<std::shared_ptr<InspectedThing>> things;
    ~Selection()
    {
        for (auto& t : things)
            t->teardown();
    }
};

ValueDictionary positionRow(bool deltas)
{
    ValueDictionary position = row("PointValueEditor", "position", "Position");
    // The key is left out entirely in the other case, which thereby covers the default of passing
    // on the value itself.
    if (deltas)
        position[Keys::kUsesDeltaValuesForAdditionalValueTargets] = true;
    return position;
}

TEST_F(DescriptionList, APointChangeReachesTheOtherObjectsAsADeltaOrAsTheSamePoint)
{
    for (bool deltas : {true, false}) {
        SCOPED_TRACE(deltas ? "deltas" : "same value");
        Selection others;
        others.things = {InspectedThing::create(undo), InspectedThing::create(undo)};
        others.things[0]->set("position", Value(platform::Point(100, 100)));
        others.things[1]->set("position", Value(platform::Point(-50, 7)));
        const ValueArray descriptions = list({positionRow(deltas)});
        // The start value is set before the view exists. Typing 15 over x = 10 is then a change of
        // (5, 0), which takes (100, 100) to (105, 100) and (-50, 7) to (-45, 7).
        thing->set("position", Value(platform::Point(10, 20)));
        makeView(descriptions);
        view->setAdditionalValueTargetsAndValueDescriptionProperties({others.things[0], others.things[1]},
                                                                    {descriptions, descriptions});
        auto* point = editorOfType<PointValueEditor>();
        ASSERT_TRUE(point);
        typeInto(point->xField(), "15");
        EXPECT_EQ(thing->get("position"), Value(platform::Point(15, 20)));
        if (deltas) {
            EXPECT_EQ(others.things[0]->get("position"), Value(platform::Point(105, 100)));
            EXPECT_EQ(others.things[1]->get("position"), Value(platform::Point(-45, 7)));
        } else {
            // Without deltas the whole point is passed on, so y is replaced as well, although only
            // x was typed.
            EXPECT_EQ(others.things[0]->get("position"), Value(platform::Point(15, 20)));
            EXPECT_EQ(others.things[1]->get("position"), Value(platform::Point(15, 20)));
        }
        // Each loop pass builds its own view. The old one is torn down before Selection releases
        // the other things, and the pointer is cleared so that the fixture is not left with a
        // deleted view.
        view->teardown();
        delete view;
        view = nullptr;
    }
}

TEST_F(DescriptionList, AnEditInsideAGroupReachesTheOthersOnlyWhenEachHasTheGroup)
{
    // The lists differ in the group's identifier alone; title and content stay the same, so the
    // identifier decides whether two groups correspond.
    const auto groupList = [](const char* identifier) {
        return list({group("General", identifier, list({row("StringValueEditor", "name", "Name")}))});
    };
    for (bool oneLacksTheGroup : {false, true}) {
        SCOPED_TRACE(oneLacksTheGroup ? "one lacks the group" : "all have the group");
        Selection others;
        others.things = {InspectedThing::create(undo), InspectedThing::create(undo)};
        makeView(groupList("General"));
        view->setAdditionalValueTargetsAndValueDescriptionProperties(
            {others.things[0], others.things[1]}, {groupList("General"), groupList(oneLacksTheGroup ? "Other" : "General")});
        // Rebuilt from the same list once the other targets are set, so the edit below runs
        // through a view that has been rebuilt with them in place.
        view->rebuildForValueDescriptionPropertiesAndValuesTargetAnimated(groupList("General"), thing, false);
        auto* name = editorOfType<StringValueEditor>();
        ASSERT_TRUE(name);
        typeInto(name->stringField(), "Shared");
        EXPECT_EQ(thing->get("name"), Value("Shared"));
        // It is all or nothing: if one object lacks the group, the one that has it is left
        // unchanged too, and both keep their initial name "Thing".
        const Value expected = oneLacksTheGroup ? Value("Thing") : Value("Shared");
        EXPECT_EQ(others.things[0]->get("name"), expected);
        EXPECT_EQ(others.things[1]->get("name"), expected);
        view->teardown();
        delete view;
        view = nullptr;
    }
}

TEST_F(DescriptionList, TheOtherObjectsTakeTheValueWhereTheirOwnEntrySaysOrAreLeftAlone)
{
    Selection others;
    others.things = {InspectedThing::create(undo), InspectedThing::create(undo), InspectedThing::create(undo)};
    // std::tie yields references, so the three names stand for the elements of the vector and are
    // not copies.
    auto [redirected, elsewhere, without] = std::tie(others.things[0], others.things[1], others.things[2]);
    ValueDictionary toNotes = row("StringValueEditor", "name", "Name");
    toNotes[Keys::kValueTargetKeyForAdditionalValueTargets] = "notes";
    ValueDictionary toOther = row("StringValueEditor", "name", "Name");
    auto target = InspectedThing::create(undo);
    // This entry carries an object of its own as target, so the write must go there and not to the
    // selected object it belongs to.
    toOther[Keys::kValueTarget] = Value(target);
    ValueDictionary unknownPath = row("StringValueEditor", "name", "Name");
    unknownPath[Keys::kValueTargetKeyForAdditionalValueTargets] = "noSuchKey";

    // Called directly, without a view. The last argument is the delta, and nullopt means there is
    // none, so the full value is written.
    const int written = PropertyEditorAdditionalValueTargets::changeValueForKey(
        {redirected, elsewhere, without}, {list({toNotes}), list({toOther}), list({unknownPath})}, "name", Value("New"),
        std::nullopt);
    // Counts the writes that took place: one to the notes of the first thing, one to the separate
    // target, none for the unknown path.
    EXPECT_EQ(written, 2);
    EXPECT_EQ(redirected->get("notes"), Value("New"));
    EXPECT_EQ(redirected->get("name"), Value("Thing"));
    EXPECT_EQ(target->get("name"), Value("New"));
    EXPECT_EQ(elsewhere->get("name"), Value("Thing"));
    EXPECT_EQ(without->get("name"), Value("Thing"));
    EXPECT_TRUE(runtimeProblems.empty()) << "an unknown key path is checked, not tried";
    // The separate target is not part of the selection, so it needs its own teardown.
    target->teardown();
}

TEST_F(DescriptionList, NumberDeltasAddToEachObjectsOwnValueAsAFloat)
{
    Selection others;
    others.things = {InspectedThing::create(undo)};
    others.things[0]->set("amount", Value(10.0));
    ValueDictionary amount = row("NumberValueEditor", "amount", "Amount");
    amount[Keys::kUsesDeltaValuesForAdditionalValueTargets] = true;
    // With this flag the delta is used and the new value ignored: 10 + 2.5 gives 12.5, not 5. The
    // number 2.5 is exact as a float, so the result can be compared without a tolerance.
    PropertyEditorAdditionalValueTargets::changeValueForKey({others.things[0]}, {list({amount})}, "amount",
                                                            Value(5.0), Value(2.5f));
    EXPECT_EQ(others.things[0]->get("amount"), Value(12.5));
    // A change of a kind the object's value cannot take leaves it alone.
    PropertyEditorAdditionalValueTargets::changeValueForKey({others.things[0]}, {list({amount})}, "amount",
                                                            Value(5.0), Value(platform::Point(1, 1)));
    EXPECT_EQ(others.things[0]->get("amount"), Value(12.5));
}

} // namespace
} // namespace inspectortest
