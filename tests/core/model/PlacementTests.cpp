#include "DocumentTestSupport.h"

#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

using doctest::Rect;
using doctest::View;

// GoogleTest builds a new fixture for each test, so canvas contents, selection and pointer never
// carry over from one test to the next.
class Placement : public ::testing::Test {
protected:
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    View view;

    void SetUp() override
    {
        canvas->setSizeWithoutMovingObjects(platform::Size(1000, 800));
        view.layer->visible = platform::Rect(0, 0, 1000, 800);
    }
    void TearDown() override { canvas->teardown(); }

    // Adds the shape directly, without the placement rules, to prepare the canvas a test starts
    // from.
    std::shared_ptr<Rect> root(platform::Rect r = platform::Rect(0, 0, 10, 10))
    {
        auto shape = Rect::make(canvas, r);
        canvas->addObject(shape);
        return shape;
    }
    // Inserting next to the selection and scaling by zoom are always on, and copying properties is
    // always off. The result tells whether the object was centred: it stays false for a nudge, or
    // when no centring was asked for.
    bool place(const std::shared_ptr<MNBaseObject>& object, const View* v, bool center = false, bool nudge = false,
               bool standard = false)
    {
        return canvas->addNewlyCreatedObjectWithDocumentCanvasViewAndAddToCurrentSelectionsSuperObjectAndSetStandardSizeAndScaleAccordingToCanvasZoomAndCenterInCanvasVisibleRectAndSlightlyOffsetIfNotCenterableInCanvasVisibleRectAndCopyPropertiesFromRecentlyCreatedSimilarObject(
            object, v, true, standard, true, center, nudge, false);
    }
};

TEST_F(Placement, WithoutASelectionTheObjectIsAppended)
{
    root();
    root();
    auto shape = Rect::make(nullptr, platform::Rect(0, 0, 5, 5));
    EXPECT_FALSE(place(shape, &view));
    EXPECT_EQ(canvas->objects().back(), shape);
    // The shape was made without a container, so adding it must have set this link.
    EXPECT_EQ(shape->objectsContainer(), canvas);
}

TEST_F(Placement, AfterTheFrontMostSelectedRootObject)
{
    for (int i = 0; i < 7; ++i)
        root();
    // With indices 2 and 5 selected, the higher one decides: the new shape takes index 6 and the
    // old seventh object moves up to 7. A plain append would have given 7.
    view.selection = {canvas->objects()[2], canvas->objects()[5]};
    auto shape = Rect::make(nullptr, platform::Rect(0, 0, 5, 5));
    place(shape, &view);
    EXPECT_EQ(canvas->objects()[6], shape);
}

TEST_F(Placement, InsideTheGroupOfTheSelectedObjectOrInsideASelectedGroup)
{
    auto group = MNGroupObject::create(canvas);
    canvas->addObject(group);
    for (int i = 0; i < 5; ++i)
        group->addSubObject(Rect::make(canvas, platform::Rect(0, 0, 1, 1)));
    // Selecting sub-object 3 of five puts the new shape at 4, inside the group and not at its end.
    view.selection = {group->subObjects()[3]};
    auto shape = Rect::make(nullptr, platform::Rect(0, 0, 5, 5));
    place(shape, &view);
    ASSERT_EQ(group->subObjects().size(), 6u);
    EXPECT_EQ(group->subObjects()[4], shape);

    // A selected group takes a new rectangle as its front-most sub-object...
    view.selection = {group};
    auto front = Rect::make(nullptr, platform::Rect(0, 0, 5, 5));
    place(front, &view);
    EXPECT_EQ(group->subObjects().back(), front);

    // ...but a new group with content lands after the group at the top level.
    auto full = MNGroupObject::create(nullptr);
    full->addSubObject(Rect::make(nullptr, platform::Rect(0, 0, 1, 1)));
    // This extra root stands behind the group in the list, so index 1 for the new group shows
    // insertion right after the selected one; appending would give 2.
    root();
    place(full, &view);
    EXPECT_EQ(canvas->objects()[1], full);
}

TEST_F(Placement, FocusModePutsObjectsIntoTheFocusedGroup)
{
    auto group = MNGroupObject::create(canvas);
    canvas->addObject(group);
    group->addSubObject(Rect::make(canvas));
    // Nothing is selected here, so only the focused group can keep the shape from being appended
    // at the top level.
    view.focusMode = true;
    view.focusRoots = {group};
    auto shape = Rect::make(nullptr);
    place(shape, &view);
    EXPECT_EQ(group->subObjects().back(), shape);
}

TEST_F(Placement, AnObjectAlreadyAtTheTopLevelIsLeftAlone)
{
    auto shape = root(platform::Rect(100, 100, 10, 10));
    // Centring is requested with the pointer well away from the shape, so an unchanged rectangle
    // shows that the call returned without moving it or adding it twice.
    view.mouse = platform::Point(500, 500);
    EXPECT_FALSE(place(shape, &view, true));
    EXPECT_EQ(shape->rect, platform::Rect(100, 100, 10, 10));
    EXPECT_EQ(canvas->objects().size(), 1u);
}

TEST_F(Placement, CentringUnderThePointerInTheVisibleAreaOrNudged)
{
    struct Case {
        const char* name;
        platform::Point mouse;
        platform::Rect visible;
        platform::Rect start;
        bool nudge;
        double zoom;
        bool result;
        platform::Point centre;
    };
    // The nudge is 10 divided by the zoom, to the right and towards smaller y. At zoom 2 the
    // centre (10, 10) becomes (15, 5); at zoom 1 (460, 430) becomes (470, 420). A shape wholly
    // outside the visible area goes to that area's centre: 400 + 200/2 and 400 + 100/2 give (500,
    // 450).
    const Case cases[] = {
        {"pointer over the canvas", {300, 200}, {0, 0, 1000, 800}, {0, 0, 20, 20}, false, 1, true, {300, 200}},
        {"pointer outside, visible, nudged", {0, 0}, {0, 0, 1000, 800}, {0, 0, 20, 20}, true, 2, false, {15, 5}},
        {"pointer outside, visible, not nudged", {0, 0}, {0, 0, 1000, 800}, {0, 0, 20, 20}, false, 1, false, {10, 10}},
        {"wholly outside the visible area", {0, 0}, {400, 400, 200, 100}, {0, 0, 20, 20}, false, 1, true, {500, 450}},
        {"pointer beyond the canvas", {2000, 2000}, {400, 400, 200, 100}, {450, 420, 20, 20}, true, 1, false, {470, 420}},
    };
    for (const Case& c : cases) {
        view.mouse = c.mouse;
        view.layer->visible = c.visible;
        view.zoom = c.zoom;
        // Each case needs a new shape, because one already at the top level would be left where it
        // is.
        auto shape = Rect::make(nullptr, c.start);
        EXPECT_EQ(place(shape, &view, true, c.nudge), c.result) << c.name;
        EXPECT_EQ(doctest::centre(shape->rect), c.centre) << c.name;
    }
}

TEST_F(Placement, StandardSizeIsFittedToTheVisibleAreaWithTheObjectsInset)
{
    view.layer->visible = platform::Rect(100, 100, 400, 300);
    auto shape = Rect::make(nullptr);
    shape->inset = 0.1;
    place(shape, &view, false, false, true);
    // The inset is a fraction taken off every side: 0.1 of 400 is 40 and 0.1 of 300 is 30, so x is
    // 140, y 130, width 320 and height 240.
    EXPECT_EQ(shape->standardSizeBounds, platform::Rect(140, 130, 320, 240));

    // Without a view: the whole canvas, no inset.
    auto other = Rect::make(nullptr);
    canvas->addNewlyCreatedObject(other);
    EXPECT_EQ(other->standardSizeBounds, platform::Rect(0, 0, 1000, 800));
}

TEST_F(Placement, PropertiesAreCopiedOnlyWhenTheDefaultIsOnAndASimilarObjectExisted)
{
    auto& defaults = MNPreferenceController::userDefaults();
    const char* key = MondrelCorePreference_CopyPropertiesFromRecentOjectsToNewlyCreatedObjects;
    defaults.registerDefaults({{key, platform::Value(true)}});
    auto first = Rect::make(nullptr);
    canvas->addNewlyCreatedObjectWithDocumentCanvasViewAndAddToCurrentSelectionsSuperObjectAndSetStandardSizeAndCenterInCanvasVisibleRectAndCopyPropertiesFromRecentlyCreatedSimilarObject(
        first, &view, true, false, false, true);
    // No similar object came before the first one, so there is nothing to copy even with the
    // preference on.
    EXPECT_EQ(first->copiedPropertiesFrom, nullptr);
    auto second = Rect::make(nullptr);
    canvas->addNewlyCreatedObjectWithDocumentCanvasViewAndAddToCurrentSelectionsSuperObjectAndSetStandardSizeAndCenterInCanvasVisibleRectAndCopyPropertiesFromRecentlyCreatedSimilarObject(
        second, &view, true, false, false, true);
    EXPECT_EQ(second->copiedPropertiesFrom, first);
}

} // namespace
