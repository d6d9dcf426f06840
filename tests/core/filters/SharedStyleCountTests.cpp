// The count of shared styles alive, which lets a pass over a large canvas skip asking each
// object's style whether it is shared: it must follow every way a style becomes shared or stops
// being so, or an object removed from its canvas would keep a shared style it should let go of.

#include "tests/core/filters/FilterTestSupport.h"

#include "core/model/MNFilterCollectionsContainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace filtertest;

namespace {

// The count belongs to the whole program, not to a canvas, so the tests compare it with an earlier
// reading instead of expecting fixed numbers.
std::int64_t sharedStylesAlive() { return MNSharedFilterCollectionFlag::sharedCount(); }

TEST(SharedStyleCount, FollowsEveryWayAStyleBecomesSharedOrStops)
{
    const std::int64_t before = sharedStylesAlive();
    // The style starts out private and belongs to no canvas; only the setter makes it shared. A
    // case built on this therefore begins with exactly one counted style.
    auto sharedOne = [] {
        auto style = MNFilterCollection::createForSingleObject(nullptr);
        style->setIsSharedFilterCollection(true);
        return style;
    };
    // The styles are returned, not just made, so that they are still alive when the count is
    // checked.
    struct Case {
        const char* name;
        std::function<std::vector<std::shared_ptr<MNFilterCollection>>()> make;
    };
    const Case cases[] = {
        {"marked shared", [&] { return std::vector{sharedOne()}; }},
        {"marked shared twice, then private, then shared",
         [&] {
             // The count should run 1, 1, 0, 1. A counter raised on each call, whatever the flag
             // was before, would run 1, 2, 1, 2 and leave one style too many.
             auto style = sharedOne();
             style->setIsSharedFilterCollection(true);
             style->setIsSharedFilterCollection(false);
             style->setIsSharedFilterCollection(true);
             return std::vector{style};
         }},
        {"made private again", [&] {
             auto style = sharedOne();
             style->setIsSharedFilterCollection(false);
             return std::vector{style};
         }},
        {"copied as shared from a private one",
         [] {
             auto own = MNFilterCollection::createForSingleObject(nullptr);
             return std::vector{own, own->copyAsSharedFilterCollection()};
         }},
        {"copied keeping the flag", [&] {
             auto style = sharedOne();
             return std::vector{style, style->copyMaintainingIsSharedFilterCollectionFlag()};
         }},
        {"plain copy", [&] {
             auto style = sharedOne();
             // Whether a plain copy is shared is left open here: the loop reads the flag of both
             // styles and expects the count to agree with it.
             return std::vector{style, platform::copyAs<MNFilterCollection>(*style)};
         }},
        {"read from a file", [&] {
             auto style = sharedOne();
             // A failed round trip returns null, which the check on each style in the loop
             // reports.
             auto read = roundTrip<MNFilterCollection>(style, "MNFilterCollection");
             return std::vector{style, read};
         }},
        {"made for a canvas's shared styles", [] {
             // The canvas ends with this lambda, and its destructor clears the undo steps and
             // tears the container down. The style outlives it through the returned pointer, so
             // the check runs on a style whose canvas is gone.
             Canvas canvas;
             auto object = canvas.addRect();
             auto style = canvas.container->sharedFilterCollectionsContainer()
                              ->makeNewSharedFilterCollectionFromObjectsFilterCollection(object);
             return std::vector{style};
         }},
        {"re-initialised for a single object", [&] {
             auto style = sharedOne();
             style->initAsFilterContainerForSingleObjectWithObjectsContainer(nullptr);
             return std::vector{style};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner block matters: the styles are released at its end, and only then can the
            // last check find the count back at its starting value.
            const auto styles = c.make();
            std::int64_t shared = 0;
            for (const auto& style : styles) {
                ASSERT_TRUE(style);
                shared += style->isSharedFilterCollection() ? 1 : 0;
            }
            EXPECT_EQ(sharedStylesAlive() - before, shared);
            EXPECT_EQ(MNFilterCollection::anyFilterCollectionIsShared(), sharedStylesAlive() != 0);
        }
        EXPECT_EQ(sharedStylesAlive(), before) << "every style let go takes its count with it";
    }
}

// Removing an object lets go of its shared style (and keeps a private one), whether or not
// other shared styles exist; while undoing, the shared style stays.
TEST(SharedStyleCount, AnObjectLeavingItsCanvasLetsGoOfASharedStyleOnly)
{
    Canvas canvas;
    auto withShared = canvas.addRect();
    auto withPrivate = canvas.addRect();
    auto style = canvas.container->sharedFilterCollectionsContainer()->makeNewSharedFilterCollectionFromObjectsFilterCollection(withShared);
    ASSERT_EQ(withShared->filterCollection(), style);
    ASSERT_TRUE(MNFilterCollection::anyFilterCollectionIsShared());
    // Holding the private style here allows the comparison by address after the removal.
    const auto own = withPrivate->filterCollection();
    ASSERT_TRUE(own);

    canvas.step([&] { canvas.container->removeObjects({withShared, withPrivate}); });
    EXPECT_EQ(withShared->filterCollection(), nullptr) << "the shared style is let go";
    EXPECT_EQ(withPrivate->filterCollection(), own) << "a private style stays";

    // The removal dropped the object's link to the shared style, so undo has to restore it to the
    // same style object; redo then has to drop it once more.
    canvas.undo->undo();
    EXPECT_EQ(withShared->filterCollection(), style) << "undo gives the shared style back";
    canvas.undo->redo();
    EXPECT_EQ(withShared->filterCollection(), nullptr);
}

} // namespace
