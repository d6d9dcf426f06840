// Change recording: the change manager's counter, forwarding, collection replacement and the
// timeline naming of the animatable base.

#include "core/helpers/HelperLog.h"
#include "core/modelbase/MNChangeManagerAwareObject.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/modelbase/MNTimelineAnimateableObject.h"

#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <string>
#include <vector>

namespace {

// Turns each of the six callbacks into one line of text, kept in order of arrival, so a test can
// compare a whole sequence with a vector of strings. Value changes put the key before the value
// ("will opacity 0.5f"), while collection changes put the element before the key ("did add C
// steps"). The expected strings below depend on this wording.
class RecordingDelegate : public MNObjectsChangeManagerDelegateProtocol {
public:
    std::vector<std::string> reports;
    // Optional hook that runs inside a callback, while the manager is still delivering. It lets a
    // test change the delegate list in the middle of a delivery.
    std::function<void()> onReport;

    void note(const std::string& text)
    {
        // Stored before the hook runs, so the report counts even if the hook removes this
        // delegate. The check on the next line is needed because calling an empty std::function
        // throws.
        reports.push_back(text);
        if (onReport)
            onReport();
    }
    static std::string describe(const platform::Value& v) { return v.description(); }

    void objectWithObjectsChangeManagerWillChangeValueForKeyFromValue(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                      MNObjectsChangeManager&, std::string_view key,
                                                                      const platform::Value& v) override
    {
        note("will " + std::string(key) + " " + describe(v));
    }
    void objectWithObjectsChangeManagerWillAddObjectToCollectionWithKey(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                        MNObjectsChangeManager&, const platform::Value& e,
                                                                        std::string_view key) override
    {
        note("will add " + describe(e) + " " + std::string(key));
    }
    void objectWithObjectsChangeManagerWillRemoveObjectFromCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value& e,
        std::string_view key) override
    {
        note("will remove " + describe(e) + " " + std::string(key));
    }
    void objectWithObjectsChangeManagerDidChangeValueForKeyToValue(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                   MNObjectsChangeManager&, std::string_view key,
                                                                   const platform::Value& v) override
    {
        note("did " + std::string(key) + " " + describe(v));
    }
    void objectWithObjectsChangeManagerDidAddObjectToCollectionWithKey(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                       MNObjectsChangeManager&, const platform::Value& e,
                                                                       std::string_view key) override
    {
        note("did add " + describe(e) + " " + std::string(key));
    }
    void objectWithObjectsChangeManagerDidRemoveObjectFromCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value& e,
        std::string_view key) override
    {
        note("did remove " + describe(e) + " " + std::string(key));
    }
};

// An element that notes when it is told it was removed.
class Element : public MNTimelineAnimateableObject {
public:
    // Serves as both the timeline name and the description, so it appears in composed names as
    // well as in the delegate's reports.
    std::string name;
    // A strong reference to the parent. A test that closes a loop through it must reset one link,
    // or the elements keep each other alive.
    std::shared_ptr<MNTimelineAnimateableObject> super;
    int removedCalls = 0;
    std::shared_ptr<MNChangeManagerAwareObject> lastOwner;

    static std::shared_ptr<Element> make(std::string name)
    {
        auto e = std::make_shared<Element>();
        e->name = std::move(name);
        return e;
    }
    std::string displayNameInTimeline() const override { return name; }
    std::shared_ptr<MNTimelineAnimateableObject> superObjectForAnimation() const override { return super; }
    void objectHasBeenRemovedFromObject(const std::shared_ptr<MNChangeManagerAwareObject>& owner) override
    {
        ++removedCalls;
        lastOwner = owner;
    }
    std::string description() const override { return name; }
};

// Redirects the log into a vector for as long as the object lives. The sink captures this object's
// address, so the object must stay in place until its destructor puts the previous sink back.
// Nested captures must end in reverse order, as locals in one scope do.
class LogCapture {
public:
    LogCapture()
    {
        m_previous = HelperLog::setSink([this](HelperLog::Channel, std::string_view, int, std::string_view message) {
            // Builds an owned string from the view, so a stored line does not depend on the
            // caller's buffer.
            lines.emplace_back(message);
        });
    }
    ~LogCapture() { HelperLog::setSink(m_previous); }
    std::vector<std::string> lines;

private:
    HelperLog::Sink m_previous;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own manager, a
// disable count of 0 and one registered delegate.
class ChangeRecording : public ::testing::Test {
protected:
    std::shared_ptr<MNObjectsChangeManager> manager = MNObjectsChangeManager::create();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<Element> owner = Element::make("owner");
    void SetUp() override { manager->addDelegate(delegate); }
    // Used as a probe: it adds one report to the delegate if recording is on and none if it is
    // off.
    void reportValue() { manager->objectWillChangeValueForKeyFromValue(owner, "opacity", platform::Value(0.5f)); }
};

// Disabling is counted, not a flag. The count goes 0, 1, 2 and back to 1, so one enable after two
// disables still leaves recording off.
TEST_F(ChangeRecording, NestedDisableForwardsNothingUntilBalanced)
{
    manager->disableRecordingChanges();
    manager->disableRecordingChanges();
    manager->enableRecordingChanges();
    reportValue();
    // The other notifications are muted as well. The did-add call is left out of this group
    // because it is delivered even while recording is off, as a later test shows.
    manager->objectDidChangeValueForKeyToValue(owner, "opacity", platform::Value(0.7f));
    manager->objectWillAddObjectToCollectionWithKey(owner, platform::Value(1), "k");
    manager->objectWillRemoveObjectFromCollectionWithKey(owner, platform::Value(1), "k");
    manager->objectDidRemoveObjectFromCollectionWithKey(owner, platform::Value(1), "k");
    EXPECT_TRUE(delegate->reports.empty());
    // Brings the count from 1 to 0. Only the report made after this point arrives, and the muted
    // ones are not delivered late.
    manager->enableRecordingChanges();
    reportValue();
    ASSERT_EQ(delegate->reports.size(), 1u);
    EXPECT_EQ(delegate->reports[0], "will opacity 0.5f");
}

// The count is not clamped at zero. An enable without a matching disable leaves it at -1, and
// recording is on only at exactly 0, so a negative count mutes reports just as a positive one
// does.
TEST_F(ChangeRecording, UnderflowIsLoggedAndKeepsRecordingOffUntilRebalanced)
{
    LogCapture log;
    manager->enableRecordingChanges();
    EXPECT_EQ(manager->changeDisableCount(), -1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "CHANGE DISABLE/ENABLE UNDERFLOW!!!");
    reportValue();
    EXPECT_TRUE(delegate->reports.empty());
    // Here a disable turns recording on, because it moves the count from -1 to 0.
    manager->disableRecordingChanges();
    reportValue();
    EXPECT_EQ(delegate->reports.size(), 1u);
}

// Going from {A, B} to {B, C}, B is in both collections and is not reported, C counts as added and
// A as removed. In both the will and the did phase, additions come before removals.
TEST_F(ChangeRecording, ReplacingCollectionsReportsOnlyTheDifference)
{
    auto a = Element::make("A"), b = Element::make("B"), c = Element::make("C");
    const platform::ValueArray ab{platform::Value(a), platform::Value(b)};
    manager->objectWillReplaceCollectionWithCollectionWithKey(owner, ab, {platform::Value(b), platform::Value(c)}, "steps");
    manager->objectDidReplaceCollectionWithCollectionWithKey(owner, ab, {platform::Value(b), platform::Value(c)}, "steps");
    EXPECT_EQ(delegate->reports, (std::vector<std::string>{"will add C steps", "will remove A steps", "did add C steps",
                                                            "did remove A steps"}));
    // A is told once for the whole will/did pair, not once per phase, and receives the owner it
    // was removed from.
    EXPECT_EQ(a->removedCalls, 1);
    EXPECT_EQ(a->lastOwner, owner);
    EXPECT_EQ(b->removedCalls + c->removedCalls, 0);

    delegate->reports.clear();
    // The same members in another order give an empty difference, so a pure reordering sends no
    // reports.
    manager->objectWillReplaceCollectionWithCollectionWithKey(owner, ab, {platform::Value(b), platform::Value(a)}, "steps");
    manager->objectDidReplaceCollectionWithCollectionWithKey(owner, ab, {platform::Value(b), platform::Value(a)}, "steps");
    EXPECT_TRUE(delegate->reports.empty());
}

// Disabling mutes the delegates' removal report but not the call to the removed element itself.
// The single expected line shows both rules: the removal is absent from it, while the did-add is
// present although the count is 1.
TEST_F(ChangeRecording, RemovedElementIsToldEvenWhileRecordingIsOffAndDidAddStillArrives)
{
    auto element = Element::make("E");
    manager->disableRecordingChanges();
    manager->objectDidRemoveObjectFromCollectionWithKey(owner, platform::Value(element), "k");
    EXPECT_EQ(element->removedCalls, 1);
    manager->objectDidAddObjectToCollectionWithKey(owner, platform::Value(element), "k");
    EXPECT_EQ(delegate->reports, (std::vector<std::string>{"did add E k"}));
}

TEST_F(ChangeRecording, DelegatesAreKeptWithoutDuplicatesAndMayLeaveDuringDelivery)
{
    // SetUp has already registered this delegate, so the second registration must leave the list
    // at one entry.
    manager->addDelegate(delegate);
    EXPECT_EQ(manager->delegates().size(), 1u);
    auto second = std::make_shared<RecordingDelegate>();
    manager->addDelegate(second);
    // The first delegate removes both while being told: the walk still reaches the second.
    delegate->onReport = [&] {
        // The fixture and the local variable still hold both delegates, so removing them from the
        // manager does not destroy an object whose callback is running.
        manager->removeDelegate(delegate);
        manager->removeDelegate(second);
    };
    reportValue();
    EXPECT_EQ(second->reports.size(), 1u);
    EXPECT_TRUE(manager->delegates().empty());
}

// The chain is letter, text, stop. Names are joined from the outermost to the starting object with
// " - ", and the stop object's own name is left out.
TEST(TimelineAnimateableObject, ComposedNamesJoinTheChainUpToTheStopObject)
{
    auto stop = Element::make("canvas object");
    auto text = Element::make("Text");
    auto letter = Element::make("Letter 3");
    text->super = stop;
    letter->super = text;
    EXPECT_EQ(letter->composedDisplayNameInTimeLineToObject(stop), "Text - Letter 3");
    // Starting at the stop object leaves nothing to name, and the result is nullopt rather than an
    // empty string.
    EXPECT_EQ(stop->composedDisplayNameInTimeLineToObject(stop), std::nullopt);
    // With a null stop object the walk goes up to the root, so the outermost name is included too.
    EXPECT_EQ(letter->composedDisplayNameInTimeLineToObject(nullptr), "canvas object - Text - Letter 3");

    // A super object with an empty name adds no separator.
    text->name = "";
    EXPECT_EQ(letter->composedDisplayNameInTimeLineToObject(stop), "Letter 3");

    // A loop of super objects ends instead of recursing for ever.
    text->name = "Text";
    // Closes the loop letter, text, stop, letter. Only the presence of a result is checked, not
    // its text.
    stop->super = letter;
    EXPECT_TRUE(letter->composedDisplayNameInTimeLineToObject(nullptr).has_value());
    // Breaks the cycle of shared pointers so that the three elements can be freed.
    stop->super.reset();
}

// Checks the defaults a subclass gets when it overrides nothing. Exactly two of these calls log,
// the grouping object and the change manager, and the lines are checked in the order of the calls.
TEST(TimelineAnimateableObject, BaseAnswers)
{
    LogCapture log;
    auto plain = std::make_shared<MNTimelineAnimateableObject>();
    EXPECT_EQ(plain->displayNameInTimeline(), "NO displayNameInTimeline returned");
    EXPECT_EQ(plain->displayNameInTimelineForPropertyKey("x"), "NO displayNameInTimelineForPropertyKey returned");
    EXPECT_TRUE(plain->propertyEditDictionaries().empty());
    EXPECT_TRUE(plain->animateableSubObjects().empty());
    EXPECT_EQ(plain->superObjectForAnimation(), nullptr);
    EXPECT_EQ(plain->objectToGroupByInTimeline(), nullptr);
    EXPECT_EQ(plain->changeManager(), nullptr);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("objectToGroupByInTimeline returns NULL for"), std::string::npos);
    EXPECT_NE(log.lines[1].find("DID NOT OVERWRITE CHANGEMANAGER PROPERTY"), std::string::npos);
}

// The list starts with a value that is no dictionary, which the lookup has to pass over, followed
// by two entries for the same key.
TEST(TimelineAnimateableObject, PropertyDescriptionLookupTakesTheFirstMatch)
{
    class Described : public MNTimelineAnimateableObject {
    public:
        platform::ValueArray propertyEditDictionaries() const override
        {
            // The tag tells entries with equal keys apart: "opacity" has tags 1 and 2, and getting
            // 1 back proves that the first match wins.
            auto entry = [](const char* key, int tag) {
                return platform::Value(platform::ValueDictionary{{"ValueTargetKey", platform::Value(key)},
                                                                 {"Tag", platform::Value(tag)}});
            };
            return {platform::Value("not a dictionary"), entry("opacity", 1), entry("opacity", 2), entry("x", 3)};
        }
    };
    auto described = std::make_shared<Described>();
    auto found = described->propertyEditDictionaryForPropertyKey("opacity");
    // Stops the test here if nothing was found, since the next line dereferences the result.
    ASSERT_TRUE(found);
    EXPECT_EQ(found->at("Tag"), platform::Value(1));
    EXPECT_FALSE(described->propertyEditDictionaryForPropertyKey("missing"));
}

// The object hands back the undo manager it was given until teardown clears it. Teardown runs
// twice to show that repeating it is allowed.
TEST(ChangeManagerAwareObject, LatestUndoManagerIsKeptUntilTeardown)
{
    auto object = std::make_shared<MNChangeManagerAwareObject>();
    auto undo = platform::UndoManager::create();
    object->setLatestUndoManager(undo);
    EXPECT_EQ(object->undoManager(), undo);
    object->teardown();
    object->teardown();
    EXPECT_EQ(object->latestUndoManager(), nullptr);
}

} // namespace
