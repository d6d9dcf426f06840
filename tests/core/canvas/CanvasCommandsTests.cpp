// The canvas's editing commands: delete (and what stays selected), duplicate with its name
// prefix, grouping per canvas, ungrouping in place, and converting to paths.

#include "DocumentCanvasTestSupport.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNInstanceObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNPathObject.h"

#include "platform/foundation/UndoManager.h"

#include <algorithm>

using namespace documentcanvastest;
using platform::Rect;
using platform::Size;

namespace {

// A fill that also makes the object a generator, as a generator filter would.
class GeneratorFillFilter : public ToleranceFillFilter
{
public:
    // This category is what separates a generator from a plain fill here: the conversion test
    // gives one path this filter and another a ToleranceFillFilter, and expects different answers.
    std::int32_t principalCategory() const override { return 5; }
};

// GoogleTest builds a fresh Commands for each test, so each starts from an empty canvas and counts
// of objects can be stated outright.
struct Commands : ::testing::Test
{
    CanvasFixture fixture{Size(500, 400), Size(1000, 800), false};
    // This and view are references into fixture, so fixture has to stay declared above them:
    // members are initialised in the order of their declaration.
    std::shared_ptr<MNObjectsContainer>& canvas = fixture.canvas;
    std::shared_ptr<MNDocumentCanvasView>& view = fixture.view;

    void SetUp() override { fixture.document->setUndoManager(std::make_shared<platform::UndoManager>()); }

    // With add false the shape is made for the canvas but left out of its root list, so that a
    // group can take it in. Each shape is 40 wide: rect(10) covers x from 10 to 50, and rect(60)
    // starts clear of it.
    std::shared_ptr<MNRectObject> rect(double x, bool add = true)
    {
        auto shape = compositortest::makeShape<MNRectObject>(canvas, Rect(x, 50, 40, 40), add);
        compositortest::addFilter(shape, ToleranceFillFilter::make(platform::Color::rgb(0, 0, 1), 0));
        return shape;
    }
    // Expects members made without being added, so they reach the canvas through the group alone.
    // The group goes to the end of the root list, and its index there depends on what was added
    // before the call.
    std::shared_ptr<MNGroupObject> groupOf(const MNBaseObjectList& members)
    {
        auto group = MNGroupObject::create(canvas);
        for (const auto& m : members)
            group->addSubObject(m);
        canvas->addObject(group);
        return group;
    }
    // Lets the document's change reports reach the view and the compositors rebuild.
    void settle()
    {
        platform::RunLoop::main().runUntilIdle();
        ASSERT_TRUE(waitForRebuilds(*view));
        // Runs whatever was posted to the main loop while the rebuilds were awaited. The assertion
        // above ends only this helper when it fails; the calling test goes on.
        platform::RunLoop::main().runUntilIdle();
    }
    // Gives -1 for an object that isn't in the root list, which includes one that sits inside a
    // group.
    std::int64_t rootIndex(const std::shared_ptr<MNBaseObject>& object) const
    {
        const auto& list = canvas->objects();
        const auto found = std::find(list.begin(), list.end(), object);
        return found == list.end() ? -1 : found - list.begin();
    }
};

} // namespace

// The three deletions build on each other: the first leaves b alone in its group, the second takes
// members from two groups, the third takes one group member and one root object.
TEST_F(Commands, DeletingInsideOneGroupSelectsThatGroupAndFromTwoPlacesNone)
{
    auto a = rect(10, false), b = rect(60, false), c = rect(110, false), d = rect(160, false);
    auto loose = rect(300);
    auto first = groupOf({a, b});
    auto second = groupOf({c, d});

    view->setSelectedObjects({a});
    view->deleteSelection();
    EXPECT_EQ(view->selectedObjects(), MNBaseObjectList{first});
    // The local pointer keeps the deleted object alive, so its lost container can still be asked
    // for.
    EXPECT_FALSE(a->objectsContainer());

    view->setSelectedObjects({b, c});
    view->deleteSelection();
    settle();
    // Looked at after the loop has gone idle, so a selection made by deferred work would show up
    // too.
    EXPECT_TRUE(view->selectedObjects().empty());

    view->setSelectedObjects({d, loose});
    view->deleteSelection();
    settle();
    EXPECT_TRUE(view->selectedObjects().empty());
    EXPECT_FALSE(loose->objectsContainer());
    EXPECT_FALSE(d->objectsContainer());
}

TEST_F(Commands, DeletingWhatAnInstanceShowsDeletesTheInstance)
{
    auto source = rect(10);
    auto instance = std::make_shared<MNInstanceObject>();
    instance->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    // The instance gets its container first, then the object it shows, and joins the canvas last.
    ASSERT_TRUE(instance->setRootObjectOfInstance(source));
    canvas->addObject(instance);
    auto bystander = rect(200);

    // The instance itself is not selected, so its removal has to come from the link to its source.
    // The bystander shows that unrelated objects stay.
    view->setSelectedObjects({source});
    view->deleteSelection();
    EXPECT_FALSE(source->objectsContainer());
    EXPECT_FALSE(instance->objectsContainer());
    EXPECT_TRUE(bystander->objectsContainer());
}

// The same command is tried with one canvas, where it must do nothing, and with two, where the
// selected one goes.
TEST_F(Commands, ADirectlySelectedCanvasIsRemovedButNeverTheLastOne)
{
    auto shape = rect(10);
    view->setDirectlySelectedObjectsContainer(canvas);
    view->deleteSelection();
    EXPECT_EQ(fixture.document->objectsContainers().size(), 1u);

    auto second = fixture.document->addNewObjectsContainer();
    view->setDirectlySelectedObjectsContainer(second);
    view->deleteSelection();
    EXPECT_EQ(fixture.document->objectsContainers().size(), 1u);
    // The count alone would also fit if the wrong canvas had gone; this tells which one is left.
    EXPECT_EQ(fixture.document->primaryObjectsContainer(), canvas);
    // The refused deletion must not fall back to deleting the canvas's contents.
    EXPECT_TRUE(shape->objectsContainer());
}

TEST_F(Commands, DuplicatingTwicePrefixesTheNameOnceAndKeepsUnnamedCopiesUnnamed)
{
    auto named = rect(10);
    named->setUserName(std::string("Logo"));
    auto unnamed = rect(100);

    view->setSelectedObjects({named});
    const auto first = view->duplicateSelection();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first.front()->userName(), std::optional<std::string>("Copy of Logo"));
    // The copies become the selection, which the next call relies on.
    EXPECT_EQ(view->selectedObjects(), first);
    EXPECT_NE(first.front()->uniqueIdentifier(), named->uniqueIdentifier());

    // This duplicates the first copy, already called "Copy of Logo", and the prefix must not be
    // stacked into "Copy of Copy of Logo".
    const auto second = view->duplicateSelection();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second.front()->userName(), std::optional<std::string>("Copy of Logo"));

    view->setSelectedObjects({unnamed});
    const auto third = view->duplicateSelection();
    ASSERT_EQ(third.size(), 1u);
    EXPECT_FALSE(third.front()->userName());
    // Two originals and three copies.
    EXPECT_EQ(canvas->objects().size(), 5u);

    EXPECT_FALSE(view->duplicateObjects({}));
}

TEST_F(Commands, GroupingKeepsThePlaceAndTheStackingAndTakesOnlyOuterGroups)
{
    auto a = rect(10), b = rect(60), c = rect(110), d = rect(160);
    // The objects are passed against their stacking order. The group must still hold b before c,
    // and take the place after a, ahead of d.
    MNDocumentCanvasView::groupObjectsInDocumentCanvasView({c, b}, *view);
    ASSERT_EQ(view->selectedObjects().size(), 1u);
    auto group = std::dynamic_pointer_cast<MNGroupObject>(view->selectedObjects().front());
    ASSERT_TRUE(group);
    EXPECT_EQ(canvas->objects(), (MNBaseObjectList{a, group, d}));
    EXPECT_EQ(group->subObjects(), (MNBaseObjectList{b, c}));

    // A group together with one of its own members groups only the group.
    MNDocumentCanvasView::groupObjectsInDocumentCanvasView({group, b}, *view);
    auto outer = std::dynamic_pointer_cast<MNGroupObject>(view->selectedObjects().front());
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->subObjects(), MNBaseObjectList{group});
    // Although b was passed as well, it stays where it is inside its group and is not lifted into
    // the outer one.
    EXPECT_EQ(group->subObjects(), (MNBaseObjectList{b, c}));
    EXPECT_EQ(canvas->objects(), (MNBaseObjectList{a, outer, d}));

    // Nothing given: an empty group in the active canvas.
    MNDocumentCanvasView::groupObjectsInDocumentCanvasView({}, *view);
    ASSERT_EQ(view->selectedObjects().size(), 1u);
    auto empty = std::dynamic_pointer_cast<MNGroupObject>(view->selectedObjects().front());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->subObjects().empty());
    EXPECT_EQ(empty->objectsContainer(), canvas);
}

TEST_F(Commands, GroupingObjectsOfTwoCanvasesMakesOneGroupPerCanvasAndSelectsBoth)
{
    auto a = rect(10);
    // Adding a canvas also makes it the active one, so the first group must go by its object's
    // canvas and not by the active canvas.
    auto other = fixture.document->addNewObjectsContainer();
    fixture.view->forceSynchronousRelayout();
    auto b = compositortest::makeShape<MNRectObject>(other, Rect(10, 10, 30, 30));
    MNDocumentCanvasView::groupObjectsInDocumentCanvasView({a, b}, *view);
    const auto groups = view->selectedObjects();
    ASSERT_EQ(groups.size(), 2u);
    // The order of the selection counts too: the first canvas's group comes before the second's.
    EXPECT_EQ(groups[0]->objectsContainer(), canvas);
    EXPECT_EQ(groups[1]->objectsContainer(), other);
    EXPECT_EQ(std::dynamic_pointer_cast<MNGroupObject>(groups[0])->subObjects(), MNBaseObjectList{a});
    EXPECT_EQ(std::dynamic_pointer_cast<MNGroupObject>(groups[1])->subObjects(), MNBaseObjectList{b});
}

TEST_F(Commands, UngroupingPutsTheMembersWhereTheGroupStood)
{
    auto r0 = rect(0), r1 = rect(20), r2 = rect(40);
    auto m0 = rect(60, false), m1 = rect(80, false);
    auto group = groupOf({m0, m1});
    auto top = rect(100);
    // r0, r1 and r2 hold 0 to 2, so the group stands at 3 and top at 4. Two members replacing one
    // group push top to 5.
    ASSERT_EQ(rootIndex(group), 3);
    MNDocumentCanvasView::ungroupObjectsInDocumentCanvasView({group, r0}, *view);
    EXPECT_EQ(rootIndex(m0), 3);
    EXPECT_EQ(rootIndex(m1), 4);
    EXPECT_EQ(rootIndex(top), 5);
    EXPECT_FALSE(group->objectsContainer());
    EXPECT_TRUE(r0->objectsContainer()); // not a group: skipped

    // Inside a group, the members take the inner group's place among its siblings.
    auto s0 = rect(0, false), inner0 = rect(20, false), inner1 = rect(40, false), s2 = rect(60, false);
    // Built by hand, since groupOf would also add it to the canvas's root list.
    auto inner = MNGroupObject::create(canvas);
    inner->addSubObject(inner0);
    inner->addSubObject(inner1);
    auto outer = groupOf({s0, inner, s2});
    MNDocumentCanvasView::ungroupObjectsInDocumentCanvasView({inner}, *view);
    // The inner group stood at 1 in outer, so its members take 1 and 2 and s2 moves from 2 to 3.
    EXPECT_EQ(outer->subObjects(), (MNBaseObjectList{s0, inner0, inner1, s2}));
}

TEST_F(Commands, ConvertToPathsIsOfferedForAPathOnlyWithAGeneratorOrDistorter)
{
    auto plain = MNPathObject::create(canvas);
    plain->setPathMode(MNPathObject::kPathModeFill);
    plain->convertFromPath(platform::Path::fromRect(Rect(10, 10, 50, 50)));
    compositortest::addFilter(plain, ToleranceFillFilter::make(platform::Color::rgb(0, 0, 0), 0));
    canvas->addObject(plain);
    auto generated = MNPathObject::create(canvas);
    generated->setPathMode(MNPathObject::kPathModeFill);
    generated->convertFromPath(platform::Path::fromRect(Rect(100, 10, 50, 50)));
    auto generator = std::make_shared<GeneratorFillFilter>();
    generator->color = platform::Color::rgb(1, 0, 0);
    compositortest::addFilter(generated, generator);
    canvas->addObject(generated);
    auto shape = rect(200);
    settle();

    EXPECT_FALSE(view->canConvertObjectsToPathObjects({}));
    EXPECT_FALSE(view->canConvertObjectsToPathObjects({plain}));
    EXPECT_TRUE(view->canConvertObjectsToPathObjects({generated}));
    // One convertible object is enough: plain alone is refused, but the rectangle beside it makes
    // the command available.
    EXPECT_TRUE(view->canConvertObjectsToPathObjects({shape, plain}));

    view->convertObjectsToPathObjects({shape});
    ASSERT_EQ(view->selectedObjects().size(), 1u);
    auto path = std::dynamic_pointer_cast<MNPathObject>(view->selectedObjects().front());
    ASSERT_TRUE(path);
    EXPECT_FALSE(shape->objectsContainer());
    // The new path takes the rectangle's own place after plain at 0 and generated at 1, so the
    // stacking is kept and the count stays at three.
    EXPECT_EQ(rootIndex(path), 2);
    EXPECT_EQ(canvas->objects().size(), 3u);
}
