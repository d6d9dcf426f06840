// Combine suggestions: which objects take part, the candidates in their orders and modes, the
// dropping of empty ones by rendering, and applying one in the canvas's place of the first
// object, as one undo step that saves and reopens.

#include "tests/core/presets/PresetsTestSupport.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/presets/MNCombineSuggestion.h"
#include "core/presets/MNCombineSuggestions.h"

#include "platform/foundation/UndoManager.h"

using namespace presetstest;
using platform::Rect;
using Suggestions = MNCombineSuggestions;

namespace {

// Each candidate as "Title: name/mode name/mode ..." with the members' user names.
std::string describe(const MNCombineSuggestion& suggestion)
{
    // The text names a candidate completely: title, members in the group's own order, and each
    // member's mode as a plain number. In the expectations below 0 goes with Add, 1 with Subtract,
    // 2 with Intersect and 3 with Exclude, and the first member has 0. A member without a user
    // name prints as "?".
    std::string text = suggestion.title() + ":";
    for (const auto& member : suggestion.resultGroup()->subObjects())
        text += " " + member->userName().value_or("?") + "/" + std::to_string(member->enclosingGroupObjectCombineMode());
    return text;
}

std::vector<std::string> describeAll(const Suggestions::SuggestionList& list)
{
    // List order is kept, so comparing the result with a literal list checks the sequence of the
    // candidates as well as their content.
    std::vector<std::string> all;
    for (const auto& suggestion : list)
        all.push_back(describe(*suggestion));
    return all;
}

void tearDownAll(const Suggestions::SuggestionList& list)
{
    // Call this only after the last look at a suggestion or its result group.
    for (const auto& suggestion : list)
        suggestion->teardown();
}

class CombineSuggestions : public ::testing::Test {
protected:
    // The new shape is already on the fixture's canvas when it is returned, so a test that wants
    // it inside a group has to take it off the canvas first. The name given here is what
    // describe() prints.
    template <class T = MNRectObject>
    std::shared_ptr<MNBaseObject> shape(const std::string& name, const Rect& frame)
    {
        auto made = placeShape<T>(viewed.canvas, frame);
        made->setUserName(name);
        return made;
    }
    // L0, L1, ... overlapping in a common middle, none inside another.
    MNBaseObjectList overlapping(std::size_t count)
    {
        MNBaseObjectList objects;
        // Each shape is shifted by 40 across and 25 down, less than its size of 200 by 160. With
        // four shapes L0 ends at (300, 260) and L3 starts at (220, 175), so an area of 80 by 85 is
        // common to all of them and no Intersect of them is empty.
        for (std::size_t i = 0; i < count; ++i)
            objects.push_back(shape("L" + std::to_string(i), Rect(100 + 40.0 * double(i), 100 + 25.0 * double(i), 200, 160)));
        return objects;
    }

    // GoogleTest builds a new fixture for each test, so each one starts with its own document and
    // canvas. Cases looped over inside one test share this canvas and have to clear it themselves.
    ViewedDocument viewed{platform::Size(1000, 1000)};
};

} // namespace

// --- Candidates ----------------------------------------------------------------------------------

TEST_F(CombineSuggestions, CandidatesComeInTheirOrdersWithTheirModes)
{
    // Two objects give six candidates: one Add, two Subtracts because the result depends on which
    // object is the base, two Intersects that differ in their order, and one Exclude.
    const auto two = overlapping(2);
    const auto candidates = Suggestions::candidateCombinesForObjects(two);
    const std::string add = "Add", sub = "Subtract", inter = "Intersect", xorTitle = "Exclude";
    EXPECT_EQ(describeAll(candidates), (std::vector<std::string>{
                                           add + ": L0/0 L1/0",
                                           sub + ": L0/0 L1/1",
                                           sub + ": L1/0 L0/1",
                                           inter + ": L1/0 L0/2",
                                           inter + ": L0/0 L1/2",
                                           xorTitle + ": L0/0 L1/3",
                                       }));
    ASSERT_FALSE(candidates.empty());
    // Add leaves both members at mode 0 in their given order, and it is the candidate that counts
    // as what the objects already are. A Subtract changes the picture and does not.
    EXPECT_TRUE(candidates[0]->isCurrentStateOfObjects());
    EXPECT_FALSE(candidates[1]->isCurrentStateOfObjects());
    // Copies, keeping the originals' identifiers, on no canvas.
    EXPECT_NE(candidates[0]->resultGroup()->subObjects()[0], two[0]);
    // The member is a different object from the original, as checked above, yet has the same
    // identifier, so a copy can still be matched to the shape it came from.
    EXPECT_EQ(candidates[0]->resultGroup()->subObjects()[0]->uniqueIdentifier(), two[0]->uniqueIdentifier());
    EXPECT_FALSE(candidates[0]->resultGroup()->objectsContainer());
    tearDownAll(candidates);
}

TEST_F(CombineSuggestions, ThreeAndFourObjectsGiveAtMostFourteenAndEighteen)
{
    const auto three = overlapping(3);
    const auto candidates = Suggestions::candidateCombinesForObjects(three);
    // Fourteen is 1 Add, 3 x 2 Subtracts, 3 Intersects and 4 Excludes. They stand in that order,
    // which fixes the indices used below: 0, 1 to 6, 7 to 9 and 10 to 13. The assertion stops the
    // test before those indices could run past a shorter list.
    ASSERT_EQ(candidates.size(), 14u);
    const auto described = describeAll(candidates);
    // Subtract: each object less the others, one more each time.
    EXPECT_EQ(described[1], "Subtract: L0/0 L1/1");
    EXPECT_EQ(described[2], "Subtract: L0/0 L1/1 L2/1");
    // With three objects each base has two Subtracts, so those of L2 start at 1 + 2 x 2 = 5. The
    // others are taken away lowest first: L0 alone, then L0 and L1.
    EXPECT_EQ(described[5], "Subtract: L2/0 L0/1");
    EXPECT_EQ(described[6], "Subtract: L2/0 L0/1 L1/1");
    // Intersect: the others in reverse order, then the object.
    EXPECT_EQ(described[7], "Intersect: L2/0 L1/0 L0/2");
    EXPECT_EQ(described[8], "Intersect: L2/0 L0/0 L1/2");
    EXPECT_EQ(described[9], "Intersect: L1/0 L0/0 L2/2");
    // Exclude: all, then without L0, L1 and L2.
    EXPECT_EQ(std::vector<std::string>(described.begin() + 10, described.end()),
              (std::vector<std::string>{"Exclude: L0/0 L1/3 L2/3", "Exclude: L1/0 L2/3", "Exclude: L0/0 L2/3",
                                        "Exclude: L0/0 L1/3"}));
    tearDownAll(candidates);

    auto four = overlapping(4);
    const auto more = Suggestions::candidateCombinesForObjects(four);
    // Eighteen is 1 Add, 4 x 3 Subtracts, 4 Intersects and a single Exclude. The Excludes that
    // leave one object out, as with three, are not made for four.
    ASSERT_EQ(more.size(), 18u);
    EXPECT_EQ(describe(*more.back()), "Exclude: L0/0 L1/3 L2/3 L3/3") << "one exclude for four";
    // Calling rfind with position 0 tests only the start of the text. An Intersect just before the
    // last entry shows that only one Exclude ends the list.
    EXPECT_EQ(describe(*more[more.size() - 2]).rfind("Intersect", 0), 0u);
    tearDownAll(more);

    // A combination needs at least two objects; one object or none gives an empty list.
    EXPECT_TRUE(Suggestions::candidateCombinesForObjects({four[0]}).empty());
    EXPECT_TRUE(Suggestions::candidateCombinesForObjects({}).empty());
}

TEST_F(CombineSuggestions, EmptyCombinationsAreDroppedByRendering)
{
    struct Case {
        const char* name;
        std::vector<Rect> frames;
        bool ellipses;
        std::size_t candidates, kept;
        // An empty list means that only the number of kept suggestions is checked, not their
        // titles.
        std::vector<std::string> titles;
    };
    // The circles have radius 100 and centres (200, 200) and (380, 380), about 255 apart, so they
    // share nothing although their frames overlap by 20 by 20. Both Intersects go, and 6 becomes
    // 4. In the nested case the inner square spans 200 to 300 within 100 to 500: only "inner less
    // outer" is empty, and 6 becomes 5.
    const std::vector<Case> cases = {
        {"overlapping", {Rect(100, 100, 200, 160), Rect(180, 140, 200, 160)}, false, 6, 6, {}},
        // Circles whose mask rectangles meet at a corner only: nothing is common to both.
        {"touching corners", {Rect(100, 100, 200, 200), Rect(280, 280, 200, 200)}, true, 6, 4,
         {"Add", "Subtract", "Subtract", "Exclude"}},
        // One inside the other: the inner one less the outer one is nothing.
        {"inside", {Rect(100, 100, 400, 400), Rect(200, 200, 100, 100)}, false, 6, 5,
         {"Add", "Subtract", "Intersect", "Intersect", "Exclude"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MNBaseObjectList objects;
        for (std::size_t i = 0; i < test.frames.size(); ++i)
            objects.push_back(test.ellipses ? shape<MNEllipseObject>("L" + std::to_string(i), test.frames[i])
                                            : shape("L" + std::to_string(i), test.frames[i]));
        const auto candidates = Suggestions::candidateCombinesForObjects(objects);
        EXPECT_EQ(candidates.size(), test.candidates);
        // From here on only the kept list may be used, since the elimination also tears down what
        // it drops.
        const auto kept = Suggestions::eliminateEmptySuggestions(candidates);
        EXPECT_EQ(kept.size(), test.kept);
        if (!test.titles.empty()) {
            std::vector<std::string> titles;
            for (const auto& suggestion : kept)
                titles.push_back(suggestion->title());
            EXPECT_EQ(titles, test.titles);
        }
        // What stays draws; the dropped ones are torn down.
        for (const auto& suggestion : kept)
            EXPECT_FALSE(suggestion->createPreviewImageWithColorSpace(std::nullopt).isNull());
        tearDownAll(kept);
        // The canvas is shared by the cases, so the shapes of one case are taken off before the
        // next case places its own.
        for (const auto& object : objects)
            viewed.canvas->removeObject(object);
    }
}

// --- Which objects --------------------------------------------------------------------------------

TEST_F(CombineSuggestions, OneSelectedObjectIsCombinedWithItsNeighbours)
{
    // The frames run from 0 to 100, 50 to 150 and 100 to 200 on both axes. So b overlaps both
    // others, while a and c meet only in the point (100, 100).
    auto a = shape("a", Rect(0, 0, 100, 100));
    auto b = shape("b", Rect(50, 50, 100, 100));
    auto c = shape("c", Rect(100, 100, 100, 100));
    // A group of two members on top.
    auto bottom = shape("bottom", Rect(300, 300, 100, 100));
    auto top = shape("top", Rect(350, 350, 100, 100));
    auto group = MNGroupObject::create(viewed.canvas);
    viewed.canvas->addObject(group);
    // Both members leave the canvas before the group takes them, so neither is listed in two
    // containers at once.
    viewed.canvas->removeObject(bottom);
    viewed.canvas->removeObject(top);
    group->addSubObject(bottom);
    group->addSubObject(top);

    using List = MNBaseObjectList;
    // The selected object comes first and its neighbours follow in canvas order. The first place
    // matters later, because an applied combination goes where the first object stood. For a, the
    // next check leaves c out: touching at a corner is not overlapping.
    EXPECT_EQ(Suggestions::combineObjectsForSingleSelectedObjectInObjectsContainer(b, viewed.canvas), (List{b, a, c}));
    EXPECT_EQ(Suggestions::combineObjectsForSingleSelectedObjectInObjectsContainer(a, viewed.canvas), (List{a, b}));
    EXPECT_EQ(Suggestions::combineObjectsForSingleSelectedObjectInObjectsContainer(bottom, viewed.canvas), (List{bottom, top}))
        << "the bottom member pairs with the one above it";
    // The canvas is passed as the container, but the partners of a group member are looked for
    // among the members of its own group.
    EXPECT_EQ(Suggestions::combineObjectsForSingleSelectedObjectInObjectsContainer(top, viewed.canvas), (List{top, bottom}));
    EXPECT_TRUE(Suggestions::combineObjectsForSingleSelectedObjectInObjectsContainer(a, nullptr).empty());
    // This shape lies within the frame of a, but it is in no container once removed. It is
    // therefore returned alone, without neighbours.
    auto loose = placeShape<MNRectObject>(viewed.canvas, Rect(0, 0, 10, 10));
    viewed.canvas->removeObject(loose);
    EXPECT_EQ(Suggestions::combineObjectsForSingleSelectedObjectInObjectsContainer(loose, viewed.canvas), (List{loose}));

    // One object alone gives no candidates, so a positive answer for a single selection rests on
    // the neighbours found for it.
    EXPECT_TRUE(Suggestions::canSuggestCombinesWithSelectedObjectsInObjectsContainer({bottom}, viewed.canvas));
    EXPECT_TRUE(Suggestions::canSuggestCombinesWithSelectedObjectsInObjectsContainer({b}, viewed.canvas));
}

TEST_F(CombineSuggestions, GroupsBringTheirMembersAndBackgroundsAreNeverOffered)
{
    auto a = shape("a", Rect(0, 0, 100, 100));
    auto member = shape("member", Rect(50, 50, 100, 100));
    auto group = MNGroupObject::create(viewed.canvas);
    viewed.canvas->addObject(group);
    viewed.canvas->removeObject(member);
    group->addSubObject(member);
    auto background = MNBackgroundObject::create(viewed.canvas);
    viewed.canvas->addObject(background);
    auto far = shape("far", Rect(800, 800, 50, 50));

    // The member goes because its group is in the list too and already brings it along; the
    // background goes because it is never combined. The remaining objects keep their order.
    EXPECT_EQ(Suggestions::eliminateUnsuiteableObjectsFromSuggestedObjects({group, member, background, a}),
              (MNBaseObjectList{group, a}));
    struct Case {
        const char* name;
        MNBaseObjectList selected;
        bool offered;
    };
    // Unsuitable objects do not count towards the two that are needed: a group with its own member
    // comes down to one object, and so does a shape with a background. The first of these is
    // refused even though a overlaps the group, so the neighbour search for a single selection is
    // not used on such a remainder. Two suitable objects must also overlap, which a and far do
    // not.
    const std::vector<Case> cases = {
        {"nothing", {}, false},
        {"a group and its own member", {group, member}, false},
        {"a shape and a background", {far, background}, false},
        {"apart", {a, far}, false},
        {"overlapping", {a, group}, true},
        {"overlapping with a background", {a, group, background}, true},
    };
    for (const Case& test : cases)
        EXPECT_EQ(Suggestions::canSuggestCombinesWithSelectedObjectsInObjectsContainer(test.selected, viewed.canvas), test.offered)
            << test.name;
}

// --- Applying ---------------------------------------------------------------------------------------

TEST_F(CombineSuggestions, ApplyingReplacesOnlyTheCombinedObjectsAtTheFirstOnesPlace)
{
    // One shape below and one above the three to be combined make any shift in the stacking order
    // visible.
    auto under = shape("under", Rect(600, 600, 50, 50));
    const auto objects = overlapping(3);
    auto over = shape("over", Rect(700, 700, 50, 50));
    // Making the shapes was the user's step before.
    platform::RunLoop::main().runOnePass();
    const auto list = Suggestions::suggestCombinesForObjectsInObjectsContainer(objects, viewed.canvas);
    // "L1 less L0": L2 is left out of it.
    std::shared_ptr<MNCombineSuggestion> chosen;
    // Matching the whole description makes the choice independent of the candidate's position in
    // the list.
    for (const auto& suggestion : list)
        if (describe(*suggestion) == "Subtract: L1/0 L0/1")
            chosen = suggestion;
    ASSERT_TRUE(chosen);
    Suggestions::applySuggestionWithObjectsToCombineAndDocumentCanvasViewInObjectsContainer(chosen, objects, viewed.view.get(),
                                                                                           viewed.canvas);
    const auto& top = viewed.canvas->objects();
    // Five objects less the two combined, L0 and L1, plus the new group make four.
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top[0], under);
    // L1 is the base inside the group, but the place comes from the order of the objects passed
    // in, where L0 is first. L0 stood at index 1, just above the lower shape.
    EXPECT_EQ(top[1], chosen->resultGroup()) << "where L0 stood";
    EXPECT_EQ(top[2], objects[2]) << "left out, kept";
    EXPECT_EQ(top[3], over);
    EXPECT_EQ(viewed.view->selectedObjects(), MNBaseObjectList{chosen->resultGroup()});
    EXPECT_EQ(chosen->resultGroup()->subObjects()[1]->enclosingGroupObjectCombineMode(), Suggestions::Subtract);

    // One step each way.
    viewed.document->undoManager()->undo();
    // A single undo brings back the original shapes themselves, not copies, each at its old index,
    // and takes the group out.
    EXPECT_EQ(viewed.canvas->objects(), (MNBaseObjectList{under, objects[0], objects[1], objects[2], over}));
    viewed.document->undoManager()->redo();
    ASSERT_EQ(viewed.canvas->objects().size(), 4u);
    EXPECT_TRUE(viewed.canvas->objects()[1]->isKindOfClass("MNGroupObject"));

    // The document saves and reads back with the combination.
    TemporaryFolder folder;
    ASSERT_TRUE(MNDocument::writeDocumentToPath(viewed.document, folder.file("combined.mondrel")).ok());
    auto read = MNDocument::readDocumentFromPath(folder.file("combined.mondrel"));
    // The result must be known to be good before it is dereferenced on the next line.
    ASSERT_TRUE(read.ok());
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    const auto reread = reopened->primaryObjectsContainer()->objects();
    ASSERT_EQ(reread.size(), 4u);
    auto group = std::dynamic_pointer_cast<MNGroupObject>(reread[1]);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->subObjects().size(), 2u);
    // The order of the members has to survive saving as well as their modes: with L0 as the base,
    // the same modes would give L0 less L1.
    EXPECT_EQ(group->subObjects()[0]->userName(), std::optional<std::string>("L1"));
    EXPECT_EQ(group->subObjects()[1]->enclosingGroupObjectCombineMode(), Suggestions::Subtract);
    // The reopened document is separate from the fixture's, so the test tears it down itself.
    reopened->teardown();
    tearDownAll(list);
}

TEST_F(CombineSuggestions, InsideAGroupTheCombinationTakesTheFirstMembersPlace)
{
    auto first = shape("first", Rect(0, 0, 100, 100));
    auto second = shape("second", Rect(50, 50, 100, 100));
    auto third = shape("third", Rect(500, 500, 100, 100));
    auto group = MNGroupObject::create(viewed.canvas);
    viewed.canvas->addObject(group);
    // The group ends up holding third, first and second, from the bottom up.
    for (const auto& object : {third, first, second}) {
        viewed.canvas->removeObject(object);
        group->addSubObject(object);
    }
    // The second one is the first to combine: the group goes where it stood.
    const MNBaseObjectList objects{second, first};
    const auto list = Suggestions::suggestCombinesForObjectsInObjectsContainer(objects, viewed.canvas);
    ASSERT_FALSE(list.empty());
    Suggestions::applySuggestionWithObjectsToCombineAndDocumentCanvasViewInObjectsContainer(list[0], objects, viewed.view.get(),
                                                                                           viewed.canvas);
    // Three members less the two combined plus the new group make two. The object passed first
    // stood at index 2, and taking out the one below it moves that place down to 1. The canvas is
    // only the container passed in; the result lands in the group that holds the objects.
    ASSERT_EQ(group->subObjects().size(), 2u);
    EXPECT_EQ(group->subObjects()[0], third);
    EXPECT_EQ(group->subObjects()[1], list[0]->resultGroup());
    EXPECT_EQ(viewed.view->selectedObjects(), MNBaseObjectList{list[0]->resultGroup()});
    // Applied once: the group is the document's now.
    Suggestions::applySuggestionWithObjectsToCombineAndDocumentCanvasViewInObjectsContainer(list[0], objects, viewed.view.get(),
                                                                                           viewed.canvas);
    // Applying the same suggestion a second time changes nothing: its group is not inserted again
    // and no further member is removed.
    EXPECT_EQ(group->subObjects().size(), 2u);
    tearDownAll(list);
    // Once applied, the result group belongs to the document, so tearing down the suggestion must
    // not take it out of its container. Otherwise closing the list of suggestions would delete the
    // user's new shape.
    EXPECT_TRUE(group->subObjects()[1]->objectsContainer()) << "tearing the suggestion down leaves the document's group";
}
