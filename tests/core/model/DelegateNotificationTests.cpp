#include "ModelTestSupport.h"

#include "core/canvas/MNDocumentCanvasViewObjectsContainerLayer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>

using modeltest::RecordingDelegate;
using modeltest::TestShape;

namespace {
struct Fixture : ::testing::Test {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>("d");
    void SetUp() override
    {
        canvas->addDelegate(delegate);
        modeltest::deliver();
    }
    std::shared_ptr<TestShape> added()
    {
        auto shape = TestShape::make();
        canvas->addObject(shape);
        modeltest::deliver();
        delegate->changedDeliveries.clear();
        delegate->addedDeliveries.clear();
        delegate->removedDeliveries.clear();
        return shape;
    }
};
using DelegateNotification = Fixture;
} // namespace

TEST_F(DelegateNotification, RepeatedReportsGiveOneDelivery)
{
    auto shape = added();
    shape->markContentAsDirty();
    shape->markGeometryAsDirty();
    canvas->notifyDelegatesAboutChangedObject(shape);
    EXPECT_TRUE(delegate->changedDeliveries.empty()); // nothing before the pass ends
    platform::RunLoop::main().runOnePass();
    ASSERT_EQ(delegate->changedDeliveries.size(), 1u);
    EXPECT_EQ(delegate->changedDeliveries[0], MNBaseObjectList{shape});
}

TEST_F(DelegateNotification, AddThenRemoveBeforeDeliveryReportsOnlyTheRemoval)
{
    auto shape = TestShape::make();
    canvas->addObject(shape);
    canvas->removeObject(shape);
    modeltest::deliver();
    EXPECT_TRUE(delegate->addedDeliveries.empty());
    ASSERT_EQ(delegate->removedDeliveries.size(), 1u);
    EXPECT_TRUE(delegate->removedDeliveries[0].count(shape));
    EXPECT_TRUE(delegate->changedContains(shape));
}

TEST_F(DelegateNotification, AddedThenChangedArrivesInBothSets)
{
    auto shape = TestShape::make();
    canvas->addObject(shape);
    shape->markContentAsDirty();
    modeltest::deliver();
    ASSERT_EQ(delegate->addedDeliveries.size(), 1u);
    EXPECT_TRUE(delegate->addedDeliveries[0].count(shape));
    EXPECT_TRUE(delegate->changedContains(shape));
}

TEST(DelegateNotificationOrder, DelegatesAreToldInPriorityOrder)
{
    auto canvas = MNObjectsContainer::create();
    std::vector<std::string> log;
    auto none = std::make_shared<RecordingDelegate>("none", std::nullopt, &log);
    auto five = std::make_shared<RecordingDelegate>("five", 5, &log);
    auto layer = std::make_shared<MNDocumentCanvasViewObjectsContainerLayer>();
    auto top = std::make_shared<RecordingDelegate>("thousand", 1000, &log);
    canvas->addDelegate(none);
    canvas->addDelegate(top);
    canvas->addDelegate(five);
    canvas->addDelegate(layer);
    ASSERT_EQ(canvas->delegates().size(), 4u);
    EXPECT_EQ(canvas->delegates().back(), std::static_pointer_cast<MNObjectsContainerDelegate>(none));
    canvas->addObject(TestShape::make());
    modeltest::deliver();
    EXPECT_EQ(log, (std::vector<std::string>{"thousand", "five", "none"}));

    // Delegates are not retained: a dead one is skipped, removal removes every entry.
    canvas->addDelegate(five);
    five.reset();
    log.clear();
    canvas->addObject(TestShape::make());
    modeltest::deliver();
    EXPECT_EQ(log, (std::vector<std::string>{"thousand", "none"}));
    canvas->removeDelegate(top);
    EXPECT_EQ(canvas->delegates().size(), 2u);
}

TEST_F(DelegateNotification, CascadeIsCutAfterFiftyWalks)
{
    // Each dependent object, when told, makes the next one dependent and changes itself, so
    // every walk tells exactly one new object.
    std::vector<std::shared_ptr<TestShape>> chain;
    for (int i = 0; i < 60; ++i)
        chain.push_back(TestShape::make());
    canvas->addObjects(MNBaseObjectList(chain.begin(), chain.end()));
    modeltest::deliver();
    int toldBeforeFirstDelivery = -1;
    auto told = [&] {
        int n = 0;
        for (const auto& s : chain)
            n += s->objectsChangedCalls;
        return n;
    };
    for (std::size_t i = 0; i < chain.size(); ++i)
        chain[i]->onObjectsChanged = [&chain, i](TestShape& self, const MNBaseObject::ObjectList&) {
            if (i + 1 < chain.size())
                chain[i + 1]->setWantsCalls(true);
            self.markContentAsDirty();
        };
    delegate->onChanged = [&](const MNBaseObjectList&) {
        if (toldBeforeFirstDelivery < 0)
            toldBeforeFirstDelivery = told();
    };
    chain[0]->setWantsCalls(true);
    chain[0]->markContentAsDirty();
    modeltest::deliver();
    // The walks stop at 50; what was reported in the last walk has been folded into the
    // batch already, so the rest of the chain waits for the next report.
    EXPECT_EQ(toldBeforeFirstDelivery, 50);
    EXPECT_EQ(told(), 50);
    for (std::size_t i = 0; i < chain.size(); ++i)
        EXPECT_EQ(chain[i]->objectsChangedCalls, i < 50 ? 1 : 0) << i;
    EXPECT_TRUE(delegate->changedContains(chain[49]));
}

TEST_F(DelegateNotification, AnObjectThatChangesItselfIsNotToldAgain)
{
    auto shape = added();
    shape->setWantsCalls(true);
    shape->onObjectsChanged = [](TestShape& self, const MNBaseObject::ObjectList&) { self.markContentAsDirty(); };
    auto other = added();
    shape->objectsChangedCalls = 0;
    other->markContentAsDirty();
    modeltest::deliver();
    EXPECT_EQ(shape->objectsChangedCalls, 1);
    EXPECT_TRUE(delegate->changedContains(shape));
}

TEST_F(DelegateNotification, ChangesMadeByADelegateArriveInTheSamePass)
{
    auto first = added();
    auto second = added();
    bool once = false;
    delegate->onChanged = [&](const MNBaseObjectList&) {
        if (!once) {
            once = true;
            second->markContentAsDirty();
        }
    };
    first->markContentAsDirty();
    platform::RunLoop::main().runOnePass();
    ASSERT_EQ(delegate->changedDeliveries.size(), 2u);
    EXPECT_EQ(delegate->changedDeliveries[1], MNBaseObjectList{second});
}

TEST_F(DelegateNotification, ADelegateThatAlwaysReportsCannotRecurseForEver)
{
    auto shape = added();
    delegate->onChanged = [&](const MNBaseObjectList&) { shape->markContentAsDirty(); };
    shape->markContentAsDirty();
    platform::RunLoop::main().runOnePass();
    // A pass delivers at most one capped run from each of its two triggers: the zero-delay timer
    // (when it is already due) and the end-of-pass observer, each re-armed by a capped run.
    EXPECT_LE(delegate->changedDeliveries.size(), 101u);
    EXPECT_GE(delegate->changedDeliveries.size(), 2u);
    delegate->onChanged = nullptr;
    modeltest::deliver();
    EXPECT_FALSE(canvas->delayedNotifyDelegatesNecessary());
}

TEST_F(DelegateNotification, BackgroundThreadReportsAreDeliveredAtOnce)
{
    auto shape = added();
    std::thread::id toldOn;
    delegate->onChanged = [&](const MNBaseObjectList&) { toldOn = std::this_thread::get_id(); };
    std::thread::id reporter;
    bool toldBeforeReturn = false;
    std::thread worker([&] {
        reporter = std::this_thread::get_id();
        canvas->notifyDelegatesAboutChangedObject(shape);
        toldBeforeReturn = delegate->changedDeliveries.size() == 1;
    });
    worker.join();
    EXPECT_TRUE(toldBeforeReturn);
    EXPECT_EQ(toldOn, reporter);
}

TEST_F(DelegateNotification, TrackingOffOnlyInvalidatesTheRectCache)
{
    auto shape = added();
    shape->rect = platform::Rect(0, 0, 30, 30);
    (void)canvas->rectOfAllObjects();
    canvas->setChangeTrackingIsActive(false);
    shape->rect = platform::Rect(0, 0, 60, 60);
    shape->markContentAsDirty();
    modeltest::deliver();
    EXPECT_TRUE(delegate->changedDeliveries.empty());
    EXPECT_EQ(canvas->rectOfAllObjects(), platform::Rect(0, 0, 60, 60));
}

TEST(DelegateNotificationPending, ReportsWithoutReceiverWaitForTheFirstDelegate)
{
    auto canvas = MNObjectsContainer::create();
    auto early = TestShape::make();
    canvas->addObject(early);
    modeltest::deliver();
    EXPECT_TRUE(canvas->delayedNotifyDelegatesNecessary() == false);
    EXPECT_FALSE(canvas->addedObjectsForDelegates().empty());
    auto delegate = std::make_shared<RecordingDelegate>();
    canvas->addDelegate(delegate);
    auto late = TestShape::make();
    late->markContentAsDirty();
    canvas->addObject(late);
    modeltest::deliver();
    ASSERT_EQ(delegate->addedDeliveries.size(), 1u);
    EXPECT_TRUE(delegate->addedDeliveries[0].count(early));
    EXPECT_TRUE(delegate->addedDeliveries[0].count(late));
}

TEST_F(DelegateNotification, AlteringBracketCollectsEveryReportedObject)
{
    auto a = added();
    auto b = added();
    canvas->beginAlteringObjects();
    canvas->beginAlteringObjects();
    a->markContentAsDirty();
    canvas->endAlteringObjects();
    b->markGeometryAsDirty();
    EXPECT_TRUE(canvas->isCurrentlyAlteringObjects());
    canvas->endAlteringObjects();
    canvas->endAlteringObjects(); // unpaired: ignored
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"willBeginChanging", "didEndChanging:2"}));
}

TEST_F(DelegateNotification, ImmediateReportsAreDroppedWhileTrackingIsOff)
{
    canvas->notifyDelegatesAboutChangedGrid(nullptr);
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"grid"});
    canvas->setChangeTrackingIsActive(false);
    canvas->notifyDelegatesAboutChangedGrid(nullptr);
    EXPECT_EQ(delegate->calls.size(), 1u);
}

namespace {
// A shape that notes, each time it is marked dirty, whether its canvas counts a change as
// pending: code run from inside an edit sees the pending state as the edit leaves it so far.
class PendingProbeShape : public TestShape {
public:
    static std::shared_ptr<PendingProbeShape> make(const std::string& identifier)
    {
        auto shape = std::make_shared<PendingProbeShape>();
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, identifier);
        return shape;
    }
    void markContentAsDirty() override
    {
        TestShape::markContentAsDirty();
        if (auto canvas = objectsContainer())
            sawPending.push_back(canvas->anyPendingChangePresentNotYetPostedToDelegates());
    }
    std::vector<bool> sawPending;
};

// What a canvas holds for its delegates after an edit, by identifier.
struct PendingReports {
    std::set<std::string> changed, added, removed;
    bool anyPending = false;
    std::vector<bool> probesSawPending;
    bool operator==(const PendingReports&) const = default;
};

std::set<std::string> identifiersOf(const MNBaseObjectSet& objects)
{
    std::set<std::string> out;
    for (const auto& object : objects)
        out.insert(object->uniqueIdentifier());
    return out;
}

// One canvas without receivers (so reports stay pending on any thread), nothing reported
// changed yet: kept, moved and removed objects, then a root list that brings a group and two probes, drops one object
// and moves the others.
PendingReports replaceRootListAndCollectPendingReports()
{
    auto canvas = MNObjectsContainer::create();
    auto kept = TestShape::make(nullptr, platform::Rect(0, 0, 10, 10), "kept");
    auto moved = TestShape::make(nullptr, platform::Rect(0, 0, 10, 10), "moved");
    auto dropped = TestShape::make(nullptr, platform::Rect(0, 0, 10, 10), "dropped");
    canvas->setObjects({kept, moved, dropped});
    auto pendingBefore = TestShape::make(nullptr, platform::Rect(0, 0, 10, 10), "pending-before");
    canvas->addObject(pendingBefore);

    auto group = MNGroupObject::create(nullptr);
    group->setUniqueIdentifier("group");
    auto inside = PendingProbeShape::make("inside");
    group->addSubObject(inside);
    auto probe = PendingProbeShape::make("probe");
    canvas->setObjects({probe, kept, group, pendingBefore, moved});

    PendingReports reports;
    reports.changed = identifiersOf(canvas->changedObjectsForDelegates());
    reports.added = identifiersOf(canvas->addedObjectsForDelegates());
    reports.removed = identifiersOf(canvas->removedObjectsForDelegates());
    reports.anyPending = canvas->anyPendingChangePresentNotYetPostedToDelegates();
    reports.probesSawPending = probe->sawPending;
    reports.probesSawPending.insert(reports.probesSawPending.end(), inside->sawPending.begin(), inside->sawPending.end());
    canvas->teardown();
    return reports;
}
} // namespace

// On the main thread an object arriving in an edit is kept out of the changed set rather than
// put there and taken out again by the added report; off it every report is recorded as made.
// Both must leave the same pending reports, and code run during the edit sees the same.
TEST(DelegateNotificationPending, ArrivingObjectsLeaveTheSameReportsOnAndOffTheMainThread)
{
    const PendingReports onMain = replaceRootListAndCollectPendingReports();
    PendingReports onWorker;
    std::thread worker([&] { onWorker = replaceRootListAndCollectPendingReports(); });
    worker.join();
    EXPECT_EQ(onMain, onWorker);
    // Nothing was delivered, so the first root list's additions are still pending as well.
    EXPECT_EQ(onMain.added, (std::set<std::string>{"kept", "moved", "pending-before", "probe", "group", "inside"}));
    EXPECT_EQ(onMain.removed, std::set<std::string>{"dropped"});
    EXPECT_EQ(onMain.changed, (std::set<std::string>{"kept", "moved", "pending-before"}));
    EXPECT_TRUE(onMain.anyPending);
    EXPECT_EQ(onMain.probesSawPending, (std::vector<bool>{true, true}));
}
