// The timeline manager: keyframes recorded from edits, write-back when the time moves, and
// playback driven by an injected clock.

#include "TimelineTestSupport.h"

#include "core/model/MNPreferenceController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using timelinetest::Canvas;

namespace {

// Writes down each message as a short text in the order it arrives, so a test can compare the
// whole sequence at once. The lists of properties and keyframes passed along are not kept.
struct Listener : MNObjectsTimelineManagerDelegate {
    std::vector<std::string> heard;
    void timeLineManagerDidChangeCurrentTimeTo(MNObjectsTimelineManager&, float time) override
    {
        // std::to_string writes a float with six decimals, so a move to 1.5 is heard as "time
        // 1.500000" and the expected texts must be spelled that way.
        heard.push_back("time " + std::to_string(time));
    }
    void timeLineManagerDidChangeProperties(MNObjectsTimelineManager&, const MNObjectsTimelineManager::PropertyList&) override
    {
        heard.push_back("properties");
    }
    void timeLineManagerDidChangePropertyChanges(MNObjectsTimelineManager&, const MNObjectsTimelineManager::ChangeList&) override
    {
        heard.push_back("keyframes");
    }
    void timeLineManagerDidChangeTimeOfPropertyChanges(MNObjectsTimelineManager&,
                                                       const MNObjectsTimelineManager::ChangeList&) override
    {
        heard.push_back("keyframe times");
    }
    void timeLineManagerDidStartPlaying(MNObjectsTimelineManager&) override { heard.push_back("start"); }
    void timeLineManagerDidStopPlaying(MNObjectsTimelineManager&) override { heard.push_back("stop"); }
};

// Reads the keyframes sorted by time as pairs of time and value, so the checks do not depend on
// the order in which they were stored. Values are read as floats, which suits "amount".
std::vector<std::pair<float, float>> keyframesOf(const std::shared_ptr<MNObjectsTimelineProperty>& property)
{
    std::vector<std::pair<float, float>> out;
    for (const auto& change : property->sortedChanges())
        out.emplace_back(change->time(), change->value().floatValue());
    return out;
}

TEST(TimelineRecording, AFirstEditAboveZeroKeepsTheOldValueAtZeroInOneUndoStep)
{
    Canvas f;
    f.undo->setGroupsByEvent(true); // as in the application: one step per event
    auto probe = f.probe();
    // The field is written directly, past the setter, so no keyframe and no undo step comes of it.
    // The 3 is there only to be the old value of the next edit.
    probe->amount = 3;
    platform::RunLoop::main().runOnePass();
    f.undo->removeAllActions();
    f.timeline->setCurrentTime(2);

    // The key leads to setAmount, which reports the change to the timeline. As this is the first
    // edit of "amount" and the time is 2, two keyframes are made: the old value 3 at 0 and the new
    // value 7 at 2.
    probe->setValueForKey(platform::Value(7.0f), "amount");
    // With grouping by event the undo group is closed by the run loop, so a pass is needed before
    // the steps can be counted or undone.
    platform::RunLoop::main().runOnePass();
    auto property = f.timeline->findPropertyForObjectAndPropertyName(probe, "amount");
    ASSERT_TRUE(property);
    EXPECT_EQ(keyframesOf(property), (std::vector<std::pair<float, float>>{{0, 3}, {2, 7}}));
    EXPECT_EQ(f.undo->undoCount(), 1u) << "the edit and its keyframes are one undo step";

    // Within the threshold the keyframe moves to the new time with the newest value.
    f.timeline->setCurrentTime(2.2f);
    // 2.2 is only 0.2 away from the keyframe at 2, which is inside the manager's threshold, so
    // that keyframe is moved and given 9 and no third one appears.
    probe->setValueForKey(platform::Value(9.0f), "amount");
    platform::RunLoop::main().runOnePass();
    EXPECT_EQ(keyframesOf(property), (std::vector<std::pair<float, float>>{{0, 3}, {2.2f, 9}}));

    // Undo restores the value and the keyframes and records nothing itself.
    ASSERT_TRUE(f.undo->undo());
    EXPECT_EQ(keyframesOf(property), (std::vector<std::pair<float, float>>{{0, 3}, {2, 7}}));
    // The second undo takes back the first edit together with both of its keyframes. The property
    // object itself is still held here and is left empty, and redo fills the same object again.
    ASSERT_TRUE(f.undo->undo());
    EXPECT_EQ(probe->amount, 3.0f);
    EXPECT_TRUE(property->changes().empty());
    ASSERT_TRUE(f.undo->redo());
    EXPECT_EQ(keyframesOf(property), (std::vector<std::pair<float, float>>{{0, 3}, {2, 7}}));
}

TEST(TimelineRecording, WhatRecordsAndWhatDoesNot)
{
    Canvas f;
    auto probe = f.probe();
    probe->setAmount(1);
    // Looks the property up anew at each call, because it does not exist until the first edit has
    // made it.
    auto property = [&] { return f.timeline->findPropertyForObjectAndPropertyName(probe, "amount"); };
    // At time 0 only the new value is kept (the property made on the spot).
    ASSERT_TRUE(property());
    EXPECT_EQ(keyframesOf(property()), (std::vector<std::pair<float, float>>{{0, 1}}));

    // The write-back of a time change records nothing.
    f.timeline->setCurrentTime(1);
    // At time 1 this adds a second keyframe, so "amount" now runs from 1 at 0 to 5 at 1.
    probe->setAmount(5);
    const auto before = keyframesOf(property());
    // Moving to 0.5 sets "amount" to 1 + 4 * 0.5 = 3 on the object. If that were recorded like an
    // edit, each move of the time would leave a new keyframe behind, so the list is compared with
    // the one from before.
    f.timeline->setCurrentTime(0.5f);
    EXPECT_EQ(probe->amount, 3.0f) << "written back halfway (ease in and out at 0.5 is 0.5)";
    EXPECT_EQ(keyframesOf(property()), before);

    // Without automatic adding a property edited for the first time gets nothing.
    f.timeline->setAutomaticallyAddNewPropertiesForChangedObjects(false);
    probe->setWeight(2.0);
    EXPECT_FALSE(f.timeline->findPropertyForObjectAndPropertyName(probe, "weight"));
}

TEST(TimelineRecording, AManagerReadWithoutAThresholdAlwaysMakesNewKeyframes)
{
    Canvas f;
    auto probe = f.probe();
    // A threshold of 0 matches no keyframe at all, so an edit always gets a new one, however close
    // the next is.
    f.timeline->setChangeSelectionThreshold(0); // as read from an archive without the key
    f.timeline->setCurrentTime(1);
    probe->setAmount(1);
    f.timeline->setCurrentTime(1.01f);
    probe->setAmount(2);
    // The three are the old value at 0, the edit at 1 and the edit at 1.01. With a threshold wider
    // than 0.01 the last two would have been one keyframe.
    EXPECT_EQ(f.timeline->findPropertyForObjectAndPropertyName(probe, "amount")->changes().size(), 3u);

    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(MNObjectsTimelineManager::create()));
    ASSERT_TRUE(bytes);
    // Rewrite the one key so that it is absent.
    std::string text(bytes->begin(), bytes->end());
    // One letter of the key is replaced in place. The length of the data stays the same, so the
    // archive can still be read, but the key is no longer found under its name.
    const auto at = text.find("changeSelectionThreshold");
    ASSERT_NE(at, std::string::npos);
    text[at] = 'X';
    auto read = platform::KeyedUnarchiver::unarchivedObject(platform::ValueData(text.begin(), text.end()),
                                                            {"MNObjectsTimelineManager"});
    ASSERT_TRUE(read);
    // The missing key reads as 0 and does not fall back to the threshold of a new manager, which
    // must be wider than 0.2 for the recording test above to join its keyframes.
    EXPECT_EQ(read->objectAs<MNObjectsTimelineManager>()->changeSelectionThreshold(), 0.0f);
}

TEST(TimelineRecording, RemovedObjectsLoseTheirPropertiesAndAddedOnesAppearAtTheirTime)
{
    Canvas f;
    auto probe = f.probe();
    auto other = f.probe();
    f.timeline->setCurrentTime(1);
    probe->setAmount(4);
    other->setAmount(4);
    ASSERT_EQ(f.timeline->properties().size(), 2u);
    // Only the property of the removed object goes. The other probe's property must stay although
    // it has the same name, so properties are matched by object as well.
    f.canvas->removeObject(probe);
    ASSERT_EQ(f.timeline->properties().size(), 1u);
    EXPECT_EQ(f.timeline->properties()[0]->object(), other);

    f.timeline->setCurrentTime(3);
    auto late = timelinetest::Probe::make(f.canvas);
    // An object added this way gets keyframes for its appearance, unlike the probes above, which
    // are added through addObject.
    f.canvas->addNewlyCreatedObject(late);
    platform::RunLoop::main().runOnePass(); // the canvas tells its delegates about additions
    // The object is there from time 3 on: "enabled" is false at 0 and true at 3. As booleans step,
    // it stays off for the whole time between.
    auto enabled = f.timeline->findPropertyForObjectAndPropertyName(late, "enabled");
    ASSERT_TRUE(enabled);
    ASSERT_EQ(enabled->sortedChanges().size(), 2u);
    EXPECT_EQ(enabled->sortedChanges()[0]->time(), 0.0f);
    EXPECT_EQ(enabled->sortedChanges()[0]->value(), platform::Value(false));
    EXPECT_EQ(enabled->sortedChanges()[1]->time(), 3.0f);
    EXPECT_EQ(enabled->sortedChanges()[1]->value(), platform::Value(true));
    // Edits of the new object before the time moves keep no old value at 0.
    late->setAmount(6);
    // An ordinary first edit at 3 would also have stored the old value 0 at time 0. For an object
    // that did not exist before 3 there is only the one keyframe.
    EXPECT_EQ(keyframesOf(f.timeline->findPropertyForObjectAndPropertyName(late, "amount")),
              (std::vector<std::pair<float, float>>{{3, 6}}));
    // Going back before the object's time writes the stepped "enabled" value to it, so it is
    // switched off but still part of the canvas.
    f.timeline->setCurrentTime(1);
    EXPECT_FALSE(late->enabled());
}

TEST(TimelineRecording, QueriesOverAllPropertiesAndKeyframeMessages)
{
    Canvas f;
    auto first = f.probe();
    auto second = f.probe();
    auto listener = std::make_shared<Listener>();
    f.timeline->addDelegate(listener);
    f.timeline->setCurrentTime(1);
    first->setAmount(1);
    second->setAmount(2);
    first->setWeight(3);
    // Per first edit: the new property; the keyframe at 0 added and given the old value; the
    // keyframe at the current time timed, added and given the new value.
    std::vector<std::string> expected{"time 1.000000"};
    // The three edits are each the first of their property, so each brings the same six messages.
    // With the one for the time that makes 19, and the order counts.
    for (int edit = 0; edit < 3; ++edit)
        expected.insert(expected.end(),
                        {"properties", "keyframes", "keyframes", "keyframe times", "keyframes", "keyframes"});
    EXPECT_EQ(listener->heard, expected);

    // Groups come in the order in which the objects were first edited. The first probe has
    // "amount" and "weight" in one group, the second only "amount".
    const platform::ValueArray grouped = f.timeline->propertiesGroupedByObject();
    ASSERT_EQ(grouped.size(), 2u);
    EXPECT_EQ(grouped[0].at("object").asObject(), first);
    EXPECT_EQ(grouped[0].at("properties").count(), 2u);
    EXPECT_EQ(grouped[1].at("object").asObject(), second);
    EXPECT_EQ(f.timeline->allPropertyChanges().size(), 6u);
    // The three keyframes at 1 are 0.1 away and are found, one for each property. The three at 0
    // lie outside the 0.25.
    EXPECT_EQ(f.timeline->allPropertyChangesForTimeWithThreshold(1.1, 0.25).size(), 3u);
    // 0.5 is equally far from the keyframes at 0 and at 1, and the default threshold does not
    // reach either.
    EXPECT_EQ(f.timeline->allPropertyChangesWithDefaultThresholdForTime(0.5).size(), 0u);

    // Moving a keyframe rewrites the values at the current time.
    auto property = f.timeline->findPropertyForObjectAndPropertyName(first, "amount");
    // The second keyframe goes from 1 to 2 while the current time stays at 1. That is now halfway
    // from 0 to 1, so the object gets 0.5 at once. The write-back sends no message of its own,
    // which is why the keyframe time is the last thing heard.
    property->sortedChanges()[1]->setTime(2);
    EXPECT_EQ(listener->heard.back(), "keyframe times");
    EXPECT_FLOAT_EQ(first->amount, 0.5f) << "halfway to the moved keyframe";
    // The end is the latest keyframe of all the properties: the moved one at 2, although the
    // others end at 1.
    f.timeline->jumpToEnd();
    EXPECT_EQ(f.timeline->currentTime(), 2.0f);
    f.timeline->jumpToStart();
    EXPECT_EQ(f.timeline->currentTime(), 0.0f);

    f.timeline->flushAllProperties();
    EXPECT_TRUE(f.timeline->properties().empty());
    // Removing all three properties is a single undo step, so one undo brings them all back.
    f.undo->undo();
    EXPECT_EQ(f.timeline->properties().size(), 3u);
}

TEST(TimelinePlayback, TimeChangesAndTheirMessages)
{
    Canvas f;
    auto listener = std::make_shared<Listener>();
    f.timeline->addDelegate(listener);
    // Adding the same delegate again has no effect: the move to 1.5 below is heard once and not
    // twice.
    f.timeline->addDelegate(listener);
    f.timeline->setCurrentTime(-1);
    EXPECT_EQ(f.timeline->currentTime(), 0.0f);
    EXPECT_TRUE(listener->heard.empty()) << "the time already shown does nothing";
    f.timeline->setCurrentTime(1.5f);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"time 1.500000"}));
    f.timeline->setCurrentTime(1.5f);
    EXPECT_EQ(listener->heard.size(), 1u);

    double distance = 0;
    // Without keyframes there is nothing to snap to, which is told by a time of -1 and a distance
    // of 1000.
    EXPECT_EQ(f.timeline->nearestSnappingTimeIntervalForTimeExcludingChangesFoundSnappingTimeDistance(1, {}, &distance), -1);
    EXPECT_EQ(distance, 1000);
    EXPECT_EQ(f.timeline->earliestPropertyChangeTime(), 0.0f);

    auto probe = f.probe();
    probe->setAmount(2);
    auto property = f.timeline->findPropertyForObjectAndPropertyName(probe, "amount");
    // The edit at 1.5 left keyframes at 0 and 1.5. Seen from 1 they are 1 and 0.5 away, so 1.5
    // wins.
    EXPECT_EQ(f.timeline->nearestSnappingTimeIntervalForTimeExcludingChangesFoundSnappingTimeDistance(1, {}, &distance), 1.5);
    EXPECT_EQ(distance, 0.5);
    // Leaving out the keyframe at 1.5 makes the one at 0 the nearest, at distance 1. This lets a
    // keyframe being dragged ignore its own position.
    EXPECT_EQ(f.timeline->nearestSnappingTimeIntervalForTimeExcludingChangesFoundSnappingTimeDistance(
                  1, {property->sortedChanges()[1]}, &distance), 0);
    EXPECT_EQ(distance, 1);
}

TEST(TimelinePlayback, PlaysOnATimerWithTheInjectedClock)
{
    Canvas f;
    double now = 100;
    // The clock reads the local variable at each call, so adding to it moves the time on. Ticks
    // are fired by hand, and the test neither waits nor depends on the speed of the machine.
    f.timeline->setClock([&] { return now; });
    auto listener = std::make_shared<Listener>();
    f.timeline->addDelegate(listener);

    // Without keyframes playback stops on the first tick at 0.
    f.timeline->play();
    ASSERT_TRUE(f.timeline->isPlaying());
    // This is 0.01 in single precision written out as a double, so the comparison can be exact
    // where a plain 0.01 would fail.
    EXPECT_EQ(f.timeline->playTimer()->timeInterval(), 0.009999999776482582);
    EXPECT_TRUE(f.timeline->playTimer()->repeats());
    // Held here so that the timer can still be asked after playback has ended.
    const auto timer = f.timeline->playTimer();
    f.timeline->playTimerFired();
    EXPECT_FALSE(f.timeline->isPlaying());
    EXPECT_FALSE(timer->isValid()) << "the run loop lets go of a stopped timer";
    EXPECT_EQ(f.timeline->currentTime(), 0.0f);
    // The time never left 0, so no time message comes between start and stop.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"start", "stop"}));

    auto probe = f.probe();
    f.timeline->setCurrentTime(2);
    probe->setAmount(10);
    f.timeline->jumpToEnd();
    ASSERT_EQ(f.timeline->currentTime(), 2.0f);
    f.timeline->play();
    EXPECT_EQ(f.timeline->currentTime(), 0.0f) << "playing from the last keyframe starts over";
    f.timeline->playTimerFired(); // the first tick measures nothing
    EXPECT_EQ(f.timeline->currentTime(), 0.0f);
    now += 0.5;
    f.timeline->playTimerFired();
    EXPECT_FLOAT_EQ(f.timeline->currentTime(), 0.5f);
    now += 1.0; // a slow tick advances by the time that passed
    f.timeline->playTimerFired();
    EXPECT_FLOAT_EQ(f.timeline->currentTime(), 1.5f);
    // The time that passed would lead to 2.5. It is held at the last keyframe, 2, and playback
    // ends there with that keyframe's value written to the object.
    now += 1.0;
    f.timeline->playTimerFired();
    EXPECT_EQ(f.timeline->currentTime(), 2.0f);
    EXPECT_FALSE(f.timeline->isPlaying());
    EXPECT_EQ(probe->amount, 10.0f);
}

TEST(TimelinePlayback, StepsUseTheUserDefaultAndStopAtZero)
{
    // The process number in the folder's name keeps test runs that go on at the same time apart.
    const auto folder = std::filesystem::temp_directory_path() / ("timeline-defaults-" + std::to_string(::getpid()));
    {
        // The inner block ends the store's life before its folder is removed.
        platform::UserDefaults store((folder / "defaults.plist").string());
        MNPreferenceController::setStandardUserDefaultsInStore(false, store, false, false);
        EXPECT_EQ(store.doubleForKey(MondrelCorePreference_TimelineStepForwardOrBackTime), 0.25);
    }
    std::filesystem::remove_all(folder);

    Canvas f;
    f.timeline->stepForward();
    f.timeline->stepForward();
    EXPECT_FLOAT_EQ(f.timeline->currentTime(), 0.5f);
    // Two steps of 0.25 lead from 0.5 back to 0, and the third would give -0.25 but leaves the
    // time at 0.
    f.timeline->stepBack();
    f.timeline->stepBack();
    f.timeline->stepBack();
    EXPECT_EQ(f.timeline->currentTime(), 0.0f);
    f.timeline->play();
    f.timeline->stepForward();
    EXPECT_FALSE(f.timeline->isPlaying()) << "stepping stops playback";
}

} // namespace
