// Post-processing after a structure edit, and filling an empty canvas, hold their lists of
// objects without owning them: the pending sets keep those objects alive. Whatever could take an
// object out of every set (a delivery, the canvas torn down) first makes those lists own their
// objects again, so that an object a hook drops halfway through lives on to the end of the edit,
// as it did when the lists owned every object.

#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsContainerDelegate.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

// A shape that runs a step once, the first time it is post-processed or marked, and counts its
// post-processing.
class SteppingShape : public MNBaseObject {
public:
    std::function<void()> onPostProcessing;
    std::function<void()> onMarking;
    std::map<std::string, int>* postProcessed = nullptr;

    std::optional<MNIdentifierReplacementMap>
    postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers() override
    {
        if (postProcessed)
            ++(*postProcessed)[uniqueIdentifier()];
        if (auto step = std::exchange(onPostProcessing, nullptr))
            step();
        return MNBaseObject::postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers();
    }
    void markContentAsDirty() override
    {
        MNBaseObject::markContentAsDirty();
        if (auto step = std::exchange(onMarking, nullptr))
            step();
    }
};

std::shared_ptr<SteppingShape> shape(const std::string& identifier, std::map<std::string, int>* postProcessed = nullptr)
{
    auto made = std::make_shared<SteppingShape>();
    made->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, identifier);
    made->postProcessed = postProcessed;
    return made;
}

struct DroppingStep {
    const char* what;
    // How often the object dropping and the one dropped are post-processed when one's
    // post-processing drops the other: a deletion is a structure edit of its own, which
    // post-processes once more what is pending then.
    int dropperPostProcessings;
    int droppedPostProcessings;
    // Run by a hook of one object; afterwards only the edit's own list may hold `other`.
    std::function<void(MNObjectsContainer& canvas, const std::weak_ptr<MNBaseObject>& other)> step;
};

void deleteAndDeliver(MNObjectsContainer& canvas, const std::weak_ptr<MNBaseObject>& other)
{
    if (auto object = other.lock())
        canvas.deleteObjects({object});
    canvas.delayedNotifyDelegates();
}

const DroppingStep kDroppingSteps[] = {
    {"deleted and delivered", 2, 2, deleteAndDeliver},
    {"delivered, then deleted and delivered", 1, 2,
     [](MNObjectsContainer& canvas, const std::weak_ptr<MNBaseObject>& other) {
         canvas.delayedNotifyDelegates();
         deleteAndDeliver(canvas, other);
     }},
    {"the canvas torn down", 1, 1, [](MNObjectsContainer& canvas, const std::weak_ptr<MNBaseObject>&) { canvas.teardown(); }},
};

std::shared_ptr<MNObjectsContainer> canvasWithDelegate()
{
    auto canvas = MNObjectsContainer::create();
    static const auto delegate = std::make_shared<MNObjectsContainerDelegate>();
    canvas->addDelegate(delegate);
    return canvas;
}

} // namespace

TEST(PendingSetBorrowing, AnObjectDroppedDuringPostProcessingLivesUntilTheEditEnds)
{
    for (const auto& dropping : kDroppingSteps) {
        SCOPED_TRACE(dropping.what);
        std::map<std::string, int> postProcessed;
        auto canvas = canvasWithDelegate();
        std::weak_ptr<SteppingShape> shapes[2];
        canvas->beginAlteringObjectStructure();
        for (int i = 0; i < 2; ++i) {
            auto made = shape(i == 0 ? "first" : "second", &postProcessed);
            canvas->addObject(made);
            shapes[i] = made;
        }
        // Whichever of the two is post-processed first drops the other.
        bool dropped = false;
        bool otherLivedOn = false;
        std::string dropper;
        std::string droppedOne;
        for (int i = 0; i < 2; ++i) {
            std::weak_ptr<MNBaseObject> other = shapes[1 - i].lock();
            shapes[i].lock()->onPostProcessing = [&, i, other] {
                if (std::exchange(dropped, true))
                    return;
                dropper = i == 0 ? "first" : "second";
                droppedOne = i == 0 ? "second" : "first";
                dropping.step(*canvas, other);
                otherLivedOn = !other.expired();
            };
        }
        canvas->endAlteringObjectStructure();
        EXPECT_TRUE(dropped);
        EXPECT_TRUE(otherLivedOn);
        // The dropped one too, as when the list owned both.
        EXPECT_EQ(postProcessed[dropper], dropping.dropperPostProcessings);
        EXPECT_EQ(postProcessed[droppedOne], dropping.droppedPostProcessings);
        platform::RunLoop::main().runOnePass();
        canvas->teardown();
    }
}

TEST(PendingSetBorrowing, AnArrivingObjectDroppedWhileTheArrivalsAreMarkedLivesUntilTheEditEnds)
{
    for (const auto& dropping : kDroppingSteps) {
        SCOPED_TRACE(dropping.what);
        auto canvas = canvasWithDelegate();
        std::weak_ptr<MNBaseObject> early;
        bool earlyLivedOn = false;
        {
            auto group = MNGroupObject::create(nullptr);
            auto made = shape("early");
            early = made;
            group->addSubObject(made);
            auto last = shape("last");
            last->onMarking = [&] {
                dropping.step(*canvas, early);
                earlyLivedOn = !early.expired();
            };
            const MNBaseObjectList roots{group, last};
            group.reset();
            made.reset();
            last.reset();
            canvas->setObjects(roots);
        }
        EXPECT_TRUE(earlyLivedOn);
        platform::RunLoop::main().runOnePass();
        canvas->teardown();
    }
}

// A hook that throws leaves the edit halfway; the canvas must not keep the address of the list
// the edit was borrowing into, or the next report would write through it.
TEST(PendingSetBorrowing, AHookThatThrowsLeavesNoListBorrowingBehind)
{
    struct Thrown {};
    for (const bool duringPostProcessing : {true, false}) {
        SCOPED_TRACE(duringPostProcessing ? "post-processing throws" : "marking throws");
        auto canvas = canvasWithDelegate();
        auto thrower = shape("thrower");
        auto other = shape("other");
        if (duringPostProcessing)
            thrower->onPostProcessing = [] { throw Thrown(); };
        else
            thrower->onMarking = [] { throw Thrown(); };
        const MNBaseObjectList roots{thrower, other};
        EXPECT_THROW(canvas->setObjects(roots), Thrown);
        // Reports and a delivery after the throw take back whatever is still borrowing.
        auto late = shape("late");
        canvas->addObject(late);
        canvas->removeObject(other);
        canvas->delayedNotifyDelegates();
        EXPECT_EQ(canvas->objectWithUniqueIdentifier("late"), late);
        canvas->teardown();
    }
}
