// The shortcuts that passes over every object of a large canvas take: clearing rect caches that
// hold nothing without the lock, and the filter answer an object keeps instead of asking its
// style. Each must give what the plain way gives, and must notice every change of what it
// depends on.

#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/UndoManager.h"
#include "tests/core/model/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

class CompositorReadingFilter : public MNBaseFilter {
public:
    bool dependsOnCompositorImages() const override { return true; }
};

// A rectangle whose selection marker a test can ask for, and whose rect computation (run under
// the property lock) can be slowed down to keep a renderer inside the lock.
class CachingRect : public doctest::Rect {
public:
    platform::Size selectionMarkerSize() const { return sizeInCanvasForSelectionMarkerWithReturnTransform(nullptr); }
    platform::Rect untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform& transform) const override
    {
        if (slowDown) {
            insideTheLock = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return doctest::Rect::untransformedMaskRectWithAdditionalSuperTransform(transform);
    }
    std::atomic<bool> slowDown{false};
    mutable std::atomic<bool> insideTheLock{false};
};

bool cachesAreEmpty(const MNBaseObject& object)
{
    return object.cachedTransformedMaskRectWithoutAdditionalTransform().isNull() &&
           object.numberOfCachedTransformedMaskRectsByAdditionalTransforms() == 0 &&
           !object.cachedSizeInCanvasCacheIsValid();
}

// What hasFiltersDependingOnCompositorImages answers when nothing is kept: the style's filters
// asked one by one.
bool plainAnswer(const MNBaseObject& object)
{
    if (!object.filterCollection())
        return false;
    for (const auto& filter : object.filterCollection()->filters())
        if (filter && filter->dependsOnCompositorImages())
            return true;
    return false;
}

class ObjectPassShortcuts : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvas = MNObjectsContainer::create();
        undo = platform::UndoManager::create();
        canvas->setUndoManager(undo);
    }
    void TearDown() override
    {
        canvas->teardown();
        undo->removeAllActions();
    }
    std::shared_ptr<CachingRect> place()
    {
        auto object = std::make_shared<CachingRect>();
        object->rect = platform::Rect(10, 20, 30, 40);
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        object->setObjectsContainer(canvas);
        return object;
    }

    std::shared_ptr<MNObjectsContainer> canvas;
    std::shared_ptr<platform::UndoManager> undo;
};

TEST_F(ObjectPassShortcuts, MarkingEmptiesEveryRectCacheWhicheverWriterFilledIt)
{
    struct Case {
        const char* writer;
        std::function<void(CachingRect&)> fill;
    };
    const Case cases[] = {
        {"stored canvas rect", [](CachingRect& o) { o.setCachedTransformedMaskRectWithoutAdditionalTransform(platform::Rect(1, 2, 3, 4)); }},
        {"computed canvas rect", [](CachingRect& o) { o.transformedMaskRectWithAdditionalTransformToApply(std::nullopt); }},
        {"rect under a transform",
         [](CachingRect& o) { o.transformedMaskRectWithAdditionalTransformToApply(platform::AffineTransform(2, 0, 0, 2, 5, 5)); }},
        {"selection marker", [](CachingRect& o) { o.selectionMarkerSize(); }},
    };
    for (const auto& c : cases) {
        auto object = place();
        // Twice: the second round starts from caches the first marking emptied.
        for (int round = 0; round < 2; ++round) {
            object->markContentAsDirty();
            ASSERT_TRUE(cachesAreEmpty(*object)) << c.writer;
            c.fill(*object);
            EXPECT_FALSE(cachesAreEmpty(*object)) << c.writer << ": the writer filled nothing";
            object->markGeometryAsDirty();
            EXPECT_TRUE(cachesAreEmpty(*object)) << c.writer << " round " << round;
        }
        // Clearing by hand, as the plain way always did, leaves the same state.
        c.fill(*object);
        object->clearCachedRects();
        EXPECT_TRUE(cachesAreEmpty(*object)) << c.writer;
    }
}

// A renderer inside the lock may store what it computed at any moment before it leaves: marking
// meanwhile waits for it and empties the caches after, although they held nothing when the
// marking began.
TEST_F(ObjectPassShortcuts, MarkingWaitsForARendererInsideTheLockAndEmptiesWhatItStored)
{
    auto object = place();
    object->markContentAsDirty();
    ASSERT_TRUE(cachesAreEmpty(*object));
    object->slowDown = true;
    std::thread renderer([&] { object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt); });
    while (!object->insideTheLock)
        std::this_thread::yield();
    object->markContentAsDirty();
    renderer.join();
    object->slowDown = false;
    EXPECT_TRUE(cachesAreEmpty(*object));
}

TEST_F(ObjectPassShortcuts, KeptFilterAnswerFollowsEveryChangeOfStyleAndStack)
{
    auto object = place();
    auto other = place();
    auto shared = MNFilterCollection::createForSingleObject(canvas);
    struct Step {
        const char* change;
        std::function<void()> apply;
    };
    const Step steps[] = {
        {"nothing", [] {}},
        {"a reading filter in the own stack",
         [&] { object->filterCollection()->setFilters({std::make_shared<CompositorReadingFilter>()}); }},
        {"a plain filter instead", [&] { object->filterCollection()->setFilters({std::make_shared<MNBaseFilter>()}); }},
        {"a style with a reading filter",
         [&] {
             auto style = MNFilterCollection::createForSingleObject(canvas);
             style->setFilters({std::make_shared<MNBaseFilter>(), std::make_shared<CompositorReadingFilter>()});
             object->setFilterCollection(style);
         }},
        {"no style", [&] { object->setFilterCollection(nullptr); }},
        {"a style shared with another object", [&] {
             object->setFilterCollection(shared);
             other->setFilterCollection(shared);
         }},
        {"the other object adds a reading filter to the shared style",
         [&] { other->filterCollection()->setFilters({std::make_shared<CompositorReadingFilter>()}); }},
        {"undo", [&] { undo->undo(); }},
        {"redo", [&] { undo->redo(); }},
        {"teardown", [&] { object->teardown(); }},
    };
    for (const auto& step : steps) {
        step.apply();
        // Asked twice: the first answer may be found, the second is the kept one.
        EXPECT_EQ(object->hasFiltersDependingOnCompositorImages(), plainAnswer(*object)) << step.change;
        EXPECT_EQ(object->hasFiltersDependingOnCompositorImages(), plainAnswer(*object)) << step.change;
        EXPECT_EQ(object->wantsObjectsChangedCalls(), plainAnswer(*object)) << step.change;
    }
}

TEST_F(ObjectPassShortcuts, GroupAnswerFollowsItsMembersKeptAnswers)
{
    auto group = MNGroupObject::create(canvas);
    canvas->setObjects({group});
    auto member = place();
    group->addSubObject(member);
    EXPECT_FALSE(group->hasFiltersDependingOnCompositorImages());
    member->filterCollection()->setFilters({std::make_shared<CompositorReadingFilter>()});
    EXPECT_TRUE(group->hasFiltersDependingOnCompositorImages());
    member->filterCollection()->setFilters({});
    EXPECT_FALSE(group->hasFiltersDependingOnCompositorImages());
}

} // namespace

namespace {

// Moving an object leaves its style's canvas and undo manager alone when they are the ones the
// style holds already; every real move still reaches the style and the object.
TEST_F(ObjectPassShortcuts, StyleAndObjectFollowEveryMoveBetweenCanvases)
{
    auto second = MNObjectsContainer::create();
    auto secondUndo = platform::UndoManager::create();
    second->setUndoManager(secondUndo);
    auto withoutUndo = MNObjectsContainer::create();
    auto object = place();
    const auto style = object->filterCollection();
    struct Step {
        const char* move;
        std::shared_ptr<MNObjectsContainer> to;
        std::shared_ptr<MNObjectsContainer> styleCanvas;
        std::shared_ptr<platform::UndoManager> undoManager;
    };
    const Step steps[] = {
        {"to the second canvas", second, second, secondUndo},
        {"to the second canvas again", second, second, secondUndo},
        {"out of every canvas", nullptr, nullptr, secondUndo},
        {"out again", nullptr, nullptr, secondUndo},
        {"to a canvas without undo manager", withoutUndo, withoutUndo, secondUndo},
        {"back to the first canvas", canvas, canvas, undo},
        {"to the first canvas again", canvas, canvas, undo},
    };
    for (const auto& step : steps) {
        object->setObjectsContainer(step.to);
        EXPECT_EQ(object->objectsContainer(), step.to) << step.move;
        EXPECT_EQ(style->objectsContainer(), step.styleCanvas) << step.move;
        EXPECT_EQ(style->latestUndoManager(), step.undoManager) << step.move;
        EXPECT_EQ(object->latestUndoManager(), step.undoManager) << step.move;
    }
    object->setObjectsContainer(nullptr);
    second->teardown();
    withoutUndo->teardown();
}

} // namespace
