// The base object: defaults, the change path of its setters, dirty marking, copy, archive,
// labels, the interface's base answers and teardown.

#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/helpers/HelperLog.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNLabel.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsTimelineManager.h"
#include "core/paint/MNColorsContainer.h"
#include "core/model/MNPathBrush.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Upper bound for a dirty number that has been set: 2147483647 squared is 4611686014132420609,
// about half of INT64_MAX. A marked object can therefore be told from one still holding INT64_MAX.
// The cast on the first factor makes the multiplication 64-bit; as plain int it would overflow.
constexpr std::int64_t kLargestProduct = std::int64_t(2147483647) * 2147483647;

// Gives the geometry-marking test a filter that reads compositor images. With such a filter in the
// collection, a geometry change has to count as a content change.
class CompositorReadingFilter : public MNBaseFilter {
public:
    bool dependsOnCompositorImages() const override { return true; }
};

// A filter whose two answers are plain switches, so a test can flip one on a filter already in a
// collection and ask the object's plane predicates again without building a new filter.
class BitmapFilter : public MNBaseFilter {
public:
    bool bitmapOnly = false;
    bool addsPlanes = false;
    // Both arguments are left unread. The answer is the same whichever filters are to be ignored,
    // so when a predicate changes with its ignore set, the object must have left this filter out
    // itself.
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const std::vector<std::shared_ptr<MNBaseFilter>>&, const MNBaseObject&) const override
    {
        return bitmapOnly;
    }
    bool returnsAdditionalPlanesAndIsNotJustReplacingMask() const override { return addsPlanes; }
};

// An object that claims to have a path. The base class says it has none, which settles several
// predicates before filters or opacity matter, so the tests need this class to reach the rest of
// those conditions.
class PathObject : public MNBaseObject {
public:
    bool supportsPathDescriptor() const override { return true; }
};

// Records the change-manager reports of a canvas.
class Reports : public MNObjectsChangeManagerDelegateProtocol {
public:
    // One entry per report in order of arrival. The string is the phase and the key, such as "will
    // opacity" or "did add filters". The value is the old one for "will", the new one for "did",
    // and the element itself for additions and removals.
    std::vector<std::pair<std::string, platform::Value>> seen;
    void objectWithObjectsChangeManagerWillChangeValueForKeyFromValue(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                      MNObjectsChangeManager&, std::string_view key,
                                                                      const platform::Value& v) override
    {
        seen.emplace_back("will " + std::string(key), v);
    }
    void objectWithObjectsChangeManagerWillAddObjectToCollectionWithKey(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                        MNObjectsChangeManager&, const platform::Value& e,
                                                                        std::string_view key) override
    {
        seen.emplace_back("will add " + std::string(key), e);
    }
    void objectWithObjectsChangeManagerWillRemoveObjectFromCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value& e,
        std::string_view key) override
    {
        seen.emplace_back("will remove " + std::string(key), e);
    }
    void objectWithObjectsChangeManagerDidChangeValueForKeyToValue(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                   MNObjectsChangeManager&, std::string_view key,
                                                                   const platform::Value& v) override
    {
        seen.emplace_back("did " + std::string(key), v);
    }
    void objectWithObjectsChangeManagerDidAddObjectToCollectionWithKey(const std::shared_ptr<MNChangeManagerAwareObject>&,
                                                                       MNObjectsChangeManager&, const platform::Value& e,
                                                                       std::string_view key) override
    {
        seen.emplace_back("did add " + std::string(key), e);
    }
    void objectWithObjectsChangeManagerDidRemoveObjectFromCollectionWithKey(
        const std::shared_ptr<MNChangeManagerAwareObject>&, MNObjectsChangeManager&, const platform::Value& e,
        std::string_view key) override
    {
        seen.emplace_back("did remove " + std::string(key), e);
    }
};

// Takes over the log for its lifetime and puts the former sink back when destroyed. Messages are
// not passed on to that former sink. The installed function holds this object's address, so the
// capture must stay where it was built until its destructor has run.
class LogCapture {
public:
    LogCapture()
    {
        m_previous = HelperLog::setSink([this](HelperLog::Channel, std::string_view, int type, std::string_view message) {
            lines.emplace_back(message);
            types.push_back(type);
        });
    }
    ~LogCapture() { HelperLog::setSink(m_previous); }
    std::vector<std::string> lines;
    std::vector<int> types;

private:
    // The sink that setSink handed back on installation; captures can be nested as long as they
    // end in reverse order.
    HelperLog::Sink m_previous;
};

// A canvas with an undo manager and a recording change-manager delegate; objects placed in it.
class BaseObject : public ::testing::Test {
protected:
    // The undo manager is set before a test places its first object, because an object takes its
    // undo manager from the canvas at the moment it is assigned to it. The recording delegate is
    // attached last, so it misses reports from the set-up itself.
    void SetUp() override
    {
        canvas = MNObjectsContainer::create();
        undo = platform::UndoManager::create();
        canvas->setUndoManager(undo);
        canvas->changeManager()->addDelegate(reports);
    }
    // The undo actions are dropped after the canvas teardown, so that those registered during the
    // teardown go as well and keep no object of this test alive.
    void TearDown() override
    {
        canvas->teardown();
        undo->removeAllActions();
    }
    // Makes an object that knows the canvas, its undo manager and its change manager. It does not
    // add the object to the canvas's own list, so the returned pointer is what keeps it alive. The
    // setters called here may leave undo actions and reports behind, which is why many tests clear
    // both before they measure.
    template <class T = MNBaseObject>
    std::shared_ptr<T> place()
    {
        auto object = std::make_shared<T>();
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        object->setObjectsContainer(canvas);
        return object;
    }

    std::shared_ptr<MNObjectsContainer> canvas;
    std::shared_ptr<platform::UndoManager> undo;
    // Built with the fixture, before SetUp runs, and the test framework makes a new fixture for
    // each test, so no report carries over from one test to the next.
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
};

// INT64_MAX in both dirty numbers stands for "not marked yet". The test then marks content once
// and checks that the number falls into the range from 0 to the largest product, while the
// geometry number stays untouched.
TEST_F(BaseObject, NewObjectDefaultsAndOneContentMarking)
{
    auto object = MNBaseObject::create(nullptr);
    EXPECT_FALSE(object->uniqueIdentifier().empty());
    EXPECT_EQ(object->contentIsDirtyMagicNumber(), INT64_MAX);
    EXPECT_EQ(object->geometryIsDirtyMagicNumber(), INT64_MAX);
    EXPECT_EQ(object->opacity(), 1.0f);
    EXPECT_EQ(object->effectsScaling(), 1.0f);
    EXPECT_TRUE(object->enabled());
    EXPECT_FALSE(object->locked());
    EXPECT_EQ(object->brushWidth(), 15.0f);
    EXPECT_TRUE(object->dropCollidingSegmentsWhenApplyingBrush());
    // Equality of the two dates requires that one reading of the clock serves both; two separate
    // readings could differ.
    EXPECT_EQ(object->creationDate(), object->changeDate());
    ASSERT_TRUE(object->filterCollection());
    // The link between object and style runs both ways: the new collection must already list the
    // object as its user.
    EXPECT_EQ(object->filterCollection()->usedInObjects(), MNBaseObjectList{object});
    EXPECT_TRUE(object->cachedTransformedMaskRectWithoutAdditionalTransform().isNull());

    object->markContentAsDirty();
    EXPECT_GE(object->contentIsDirtyMagicNumber(), 0);
    EXPECT_LE(object->contentIsDirtyMagicNumber(), kLargestProduct);
    EXPECT_EQ(object->geometryIsDirtyMagicNumber(), INT64_MAX);

    EXPECT_EQ(MNBaseObject::create(nullptr, std::string("given"))->uniqueIdentifier(), "given");
}

// A non-null rectangle is cached first, since a new object's cache is null anyway and the check
// after marking would otherwise prove nothing. The last check shows that marking also puts the
// object into the set the canvas keeps for its delegates.
TEST_F(BaseObject, MarkingClearsCachesAndReportsTheObjectToItsCanvas)
{
    auto object = place();
    object->setCachedTransformedMaskRectWithoutAdditionalTransform(platform::Rect(1, 2, 3, 4));
    object->markGeometryAsDirty();
    EXPECT_TRUE(object->cachedTransformedMaskRectWithoutAdditionalTransform().isNull());
    EXPECT_NE(object->geometryIsDirtyMagicNumber(), INT64_MAX);
    EXPECT_EQ(object->contentIsDirtyMagicNumber(), INT64_MAX);
    EXPECT_TRUE(canvas->changedObjectsForDelegates().count(object));
}

// A group whose hook marks the reporting sub-object again, as code triggered by the report may.
class ReenteringGroup : public MNGroupObject {
public:
    // The group holds the child strongly, while the child's link back to its enclosing group does
    // not own the group, so the pair forms no ownership cycle.
    std::shared_ptr<MNBaseObject> child;
    std::int64_t numberSeenInHook = 0;
    void subObjectMarkedContentAsDirty() override
    {
        // The number is read before the child is marked again. Comparing it with the final one
        // tells whether the inner call changed anything.
        numberSeenInHook = child->contentIsDirtyMagicNumber();
        child->markContentAsDirty();
    }
};

// Without a guard the path would be endless: marking the child calls the group's hook, which marks
// the child, which calls the hook again. The inner call has to return without drawing a new
// number. Equality with the number seen in the hook also proves that the number is set before the
// group is told. The guard flag must be down again at the end, or later markings would be
// swallowed.
TEST_F(BaseObject, MarkingWhileAlreadyMarkingReturnsAtOnce)
{
    auto group = std::make_shared<ReenteringGroup>();
    group->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    auto child = MNBaseObject::create(nullptr);
    group->child = child;
    child->setEnclosingGroupObject(group);
    child->markContentAsDirty();
    EXPECT_EQ(child->contentIsDirtyMagicNumber(), group->numberSeenInHook);
    EXPECT_FALSE(child->isCurrentlySettingDirtyFlags());
}

// Moving an object changes what a compositor-reading filter sees beneath it, so the geometry call
// is turned into a content change: the content number moves and the geometry number keeps its
// value.
TEST_F(BaseObject, GeometryMarkingWithCompositorReadingFiltersChangesContent)
{
    auto object = place();
    object->filterCollection()->setFilters({std::make_shared<CompositorReadingFilter>()});
    // Both numbers are read after the filters are set, because setting filters may itself mark the
    // object and would blur what the geometry call did.
    const auto content = object->contentIsDirtyMagicNumber();
    const auto geometry = object->geometryIsDirtyMagicNumber();
    object->markGeometryAsDirty();
    EXPECT_NE(object->contentIsDirtyMagicNumber(), content);
    EXPECT_EQ(object->geometryIsDirtyMagicNumber(), geometry);
    EXPECT_TRUE(object->wantsObjectsChangedCalls());
}

// A change between two values below 1, such as 0.5 to 0.7, marks geometry alone. A change that
// leaves or reaches 1, such as 1 to 0.7 or back, marks content alone. In each case exactly one of
// the two numbers moves, and the change manager gets one "will" with the old value and one "did"
// with the new one.
TEST_F(BaseObject, OpacityMarksGeometryOrContentAndReportsFloats)
{
    struct Case {
        float from, to;
        bool content;
    };
    for (const Case& c : {Case{0.5f, 0.7f, false}, Case{1.0f, 0.7f, true}, Case{0.7f, 1.0f, true}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        auto object = place();
        object->setOpacity(c.from);
        const auto content = object->contentIsDirtyMagicNumber();
        const auto geometry = object->geometryIsDirtyMagicNumber();
        // The step to the starting opacity may have reported too; clearing here leaves just the
        // pair from the change being measured.
        reports->seen.clear();
        object->setOpacity(c.to);
        EXPECT_EQ(object->contentIsDirtyMagicNumber() != content, c.content);
        EXPECT_EQ(object->geometryIsDirtyMagicNumber() != geometry, !c.content);
        ASSERT_EQ(reports->seen.size(), 2u);
        EXPECT_EQ(reports->seen[0].first, "will opacity");
        ASSERT_TRUE(reports->seen[0].second.asFloat());
        EXPECT_EQ(*reports->seen[0].second.asFloat(), c.from);
        EXPECT_EQ(reports->seen[1].first, "did opacity");
        EXPECT_EQ(*reports->seen[1].second.asFloat(), c.to);
    }
}

// A setter given the value it already holds must leave no mark, no report and no undo action. NaN
// needs care of its own: it compares unequal to everything, itself included, so a bare "differs
// from the current value" test would let it through and store it.
TEST_F(BaseObject, UnchangedAndNaNValuesLeaveEverythingAlone)
{
    auto object = place();
    undo->removeAllActions();
    reports->seen.clear();
    const auto content = object->contentIsDirtyMagicNumber();
    object->setOpacity(1.0f);
    object->setOpacity(std::nanf(""));
    object->setEffectsScaling(std::nanf(""));
    object->setBrushWidth(std::nanf(""));
    object->setEnabled(true);
    object->setBlendMode(0);
    object->setUserName(std::nullopt);
    EXPECT_EQ(object->opacity(), 1.0f);
    EXPECT_EQ(object->contentIsDirtyMagicNumber(), content);
    EXPECT_TRUE(reports->seen.empty());
    EXPECT_FALSE(undo->canUndo());
}

// Six setters are called with changed values, but just enabled and effectsScaling may appear, each
// as a "will" and "did" pair. Locking, blend mode, user name and brush width change without a word
// to the change manager.
TEST_F(BaseObject, OnlyAnimatableSettersReportToTheChangeManager)
{
    auto object = place();
    reports->seen.clear();
    object->setEnabled(false);
    object->setEffectsScaling(2.0f);
    object->setLocked(true);
    object->setBlendMode(3);
    object->setUserName(std::string("Star"));
    object->setBrushWidth(3.0f);
    std::vector<std::string> keys;
    for (const auto& r : reports->seen)
        keys.push_back(r.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"will enabled", "did enabled", "will effectsScaling", "did effectsScaling"}));
    // The kinds of the values count as well: the old enabled state at index 0 must arrive as a
    // bool and the old scaling at index 2 as a float, not as some general number.
    EXPECT_TRUE(reports->seen[0].second.asBool());
    EXPECT_TRUE(reports->seen[2].second.asFloat());
}

// An object has either a blend mode or a combine mode, so setting combine mode 1 resets blend mode
// 2 to 0. Both changes must land in one undo step. If they were split, one undo would leave a
// state the setters do not produce, and canUndo would still be true afterwards. Redo has to repeat
// both changes too.
TEST_F(BaseObject, CombineModeClearsBlendModeAndOneUndoRestoresBoth)
{
    auto object = place();
    object->setBlendMode(2);
    undo->removeAllActions();
    object->setEnclosingGroupObjectCombineMode(1);
    EXPECT_EQ(object->blendMode(), 0);
    EXPECT_EQ(object->enclosingGroupObjectCombineMode(), 1);
    EXPECT_FALSE(object->doesNotHaveSpecialEnclosingGroupCombineMode());
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(object->blendMode(), 2);
    EXPECT_EQ(object->enclosingGroupObjectCombineMode(), 0);
    EXPECT_FALSE(undo->canUndo());
    ASSERT_TRUE(undo->redo());
    EXPECT_EQ(object->blendMode(), 0);
    EXPECT_EQ(object->enclosingGroupObjectCombineMode(), 1);
}

// All eleven changes are made in a row with no run-loop pass between them, so they fall into one
// undo group and a single undo must take back every one. A setter that forgot to register its old
// value would show as the one property still changed.
TEST_F(BaseObject, UndoRestoresEachUndoableSetter)
{
    auto object = place();
    auto group = MNGroupObject::create(nullptr);
    auto instance = MNBaseObject::create(nullptr);
    undo->removeAllActions();
    object->setEnabled(false);
    object->setLocked(true);
    object->setOpacity(0.25f);
    object->setEffectsScaling(3.0f);
    object->setUserName(std::string("name"));
    object->setUniqueIdentifier("other");
    object->setBrushWidth(2.0f);
    object->setReverseBrush(true);
    object->setDropCollidingSegmentsWhenApplyingBrush(false);
    object->setEnclosingGroupObject(group);
    object->addReferencingInstanceObject(instance);
    ASSERT_TRUE(undo->undo());
    EXPECT_TRUE(object->enabled());
    EXPECT_FALSE(object->locked());
    EXPECT_EQ(object->opacity(), 1.0f);
    EXPECT_EQ(object->effectsScaling(), 1.0f);
    EXPECT_FALSE(object->userName());
    // The original identifier was generated, so the test can just ask that the assigned one is
    // gone.
    EXPECT_NE(object->uniqueIdentifier(), "other");
    EXPECT_EQ(object->brushWidth(), 15.0f);
    EXPECT_FALSE(object->reverseBrush());
    EXPECT_TRUE(object->dropCollidingSegmentsWhenApplyingBrush());
    EXPECT_EQ(object->enclosingGroupObject(), nullptr);
    EXPECT_TRUE(object->referencingInstanceObjects().empty());
}

// The two properties pull each other along: giving an object a brush turns brush mode on, and
// turning brush mode on for an object without a brush gives it one.
TEST_F(BaseObject, BrushAndBrushModeSwitchEachOther)
{
    auto object = place();
    auto brush = std::make_shared<MNPathBrush>();
    object->setBrush(brush);
    EXPECT_TRUE(object->brushEnabled());
    EXPECT_TRUE(object->isInBrushMode());

    auto other = place();
    other->setBrushEnabled(true);
    // The default preset, as the object's own copy.
    ASSERT_TRUE(MNPathBrush::defaultPresetBrush());
    ASSERT_TRUE(other->brush());
    // A different pointer with the same class and pattern bounds means the preset was copied. Were
    // it shared, editing the brush of one object would change the preset for the others.
    EXPECT_NE(other->brush(), MNPathBrush::defaultPresetBrush());
    EXPECT_EQ(other->brush()->className(), MNPathBrush::defaultPresetBrush()->className());
    EXPECT_EQ(other->brush()->brushPatternBounds(), MNPathBrush::defaultPresetBrush()->brushPatternBounds());
}

// A copy keeps the identifier and plain state, gets its own brush and filter collection, and drops
// what ties the source to its place: container, enclosing group and label. For the label it keeps
// the identifier, to be looked up once the copy is in a canvas.
TEST_F(BaseObject, CopyKeepsIdentityAndCopiesStateWithoutContainer)
{
    auto label = MNLabel::create("Front", platform::Color::rgb(0, 1, 0, 1));
    // The label must be known to the canvas, since the later lookup by identifier finds just the
    // labels registered there.
    canvas->addLabel(label);
    auto source = place();
    source->setUserName(std::string("Logo"));
    source->setOpacity(0.4f);
    source->setEffectsScaling(2.5f);
    source->setLocked(true);
    source->setEnclosingGroupObjectCombineMode(2);
    source->setBrush(std::make_shared<MNPathBrush>());
    source->setBrushWidth(4.0f);
    source->setAssignedLabel(label);
    source->filterCollection()->setFilters({std::make_shared<MNBaseFilter>()});

    auto copy = platform::copyAs<MNBaseObject>(source);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->uniqueIdentifier(), source->uniqueIdentifier());
    EXPECT_EQ(copy->objectsContainer(), nullptr);
    EXPECT_EQ(copy->enclosingGroupObject(), nullptr);
    EXPECT_EQ(copy->assignedLabel(), nullptr);
    EXPECT_EQ(copy->labelUniqueIdentifierToRestoreAfterCopy(), label->uniqueIdentifier());
    EXPECT_EQ(copy->userName(), source->userName());
    EXPECT_EQ(copy->opacity(), 0.4f);
    EXPECT_EQ(copy->effectsScaling(), 2.5f);
    EXPECT_TRUE(copy->locked());
    EXPECT_EQ(copy->enclosingGroupObjectCombineMode(), 2);
    ASSERT_TRUE(copy->brush());
    EXPECT_NE(copy->brush(), source->brush());
    EXPECT_TRUE(copy->brushEnabled());
    EXPECT_EQ(copy->brushWidth(), 4.0f);
    ASSERT_TRUE(copy->filterCollection());
    EXPECT_NE(copy->filterCollection(), source->filterCollection());
    EXPECT_EQ(copy->filterCollection()->filters().size(), 1u);
    // The copied collection must list the copy alone. If the source were carried over into its
    // users, a change to the copy's filters would reach the source as well.
    EXPECT_EQ(copy->filterCollection()->usedInObjects(), MNBaseObjectList{copy});
    EXPECT_FALSE(copy->isCurrentlyCopying());

    // Once inserted, the structure edit's post-processing gives the label back.
    copy->setObjectsContainer(canvas);
    // The order matters: the container is assigned first, because the waiting identifier is
    // resolved against the labels of the object's canvas. Afterwards the identifier is cleared, so
    // the restore happens once.
    copy->postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers();
    EXPECT_EQ(copy->assignedLabel(), label);
    EXPECT_FALSE(copy->labelUniqueIdentifierToRestoreAfterCopy());

    // A label that no longer exists leaves the copy without label and forgets the identifier.
    auto orphan = platform::copyAs<MNBaseObject>(source);
    orphan->setLabelUniqueIdentifierToRestoreAfterCopy(std::string("gone"));
    orphan->setObjectsContainer(canvas);
    orphan->postProcessAfterObjectsContainerStructureHasBeenAlteredAndReturnObjectIdentifierToReplacementIdentifiers();
    EXPECT_EQ(orphan->assignedLabel(), nullptr);
    EXPECT_FALSE(orphan->labelUniqueIdentifierToRestoreAfterCopy());
}

// Brackets nest, and just the outermost pair touches the clean-up counter. From a start of n, two
// begins give n + 1, not n + 2, and two ends give n again. The inner pair changes the object's
// call count alone.
TEST_F(BaseObject, CopyBracketsSuspendColourCleanUpOnceAndSurviveAStrayEnd)
{
    auto object = place();
    auto colors = canvas->colorsContainer();
    ASSERT_TRUE(colors);
    const auto before = colors->suspendCleaningUpColorsCounter();
    object->beginCopyWithZone();
    object->beginCopyWithZone();
    EXPECT_EQ(colors->suspendCleaningUpColorsCounter(), before + 1);
    EXPECT_TRUE(object->isCurrentlyCopying());
    object->endCopyWithZone();
    object->endCopyWithZone();
    EXPECT_EQ(colors->suspendCleaningUpColorsCounter(), before);

    // The capture starts after the balanced brackets, so its single line can come from nothing but
    // the surplus end.
    LogCapture log;
    object->endCopyWithZone();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "endCopyWithZone called to many times!");
    EXPECT_EQ(log.types[0], 1);
    // The count must stay at 0 after a surplus end. At -1, the next begin would bring it to 0
    // instead of 1, and the clean-up would not be recognised as needing suspension.
    EXPECT_EQ(object->beginCopyingCallCount(), 0);
    // The next bracket suspends the clean-up again.
    object->beginCopyWithZone();
    EXPECT_EQ(colors->suspendCleaningUpColorsCounter(), before + 1);
    object->endCopyWithZone();
}

// Writes the value to bytes and reads it back, naming the root classes the reader may accept; the
// array class is there for tests that archive a list. A failure on either side is recorded with
// its description and yields an empty value, so callers still have to check the object they take
// from it.
platform::Value roundTrip(const platform::Value& root)
{
    auto bytes = platform::KeyedArchiver::archivedData(root);
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error().description());
    if (!bytes)
        return {};
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"NSArray", "MNBaseObject"});
    EXPECT_TRUE(read) << (read ? "" : read.error().description());
    return read ? *read : platform::Value();
}

// Nearly every field is set to something other than its default before writing. A key that is not
// written, or not read back, then shows up as the default value instead of passing unnoticed.
TEST_F(BaseObject, ArchiveRoundTripKeepsEveryField)
{
    auto object = MNBaseObject::create(nullptr);
    object->setEnabled(false);
    object->setLocked(true);
    object->setOpacity(0.3f);
    object->setEffectsScaling(1.75f);
    object->setBlendMode(5);
    object->setUserName(std::string("Badge"));
    object->setBrush(std::make_shared<MNPathBrush>());
    object->setBrushWidth(7.5f);
    object->setDropCollidingSegmentsWhenApplyingBrush(false);
    object->setReverseBrush(true);
    object->setLabelUniqueIdentifierToRestoreAfterCopy(std::string("label-id"));
    object->filterCollection()->setFilters({std::make_shared<MNBaseFilter>()});
    auto instance = MNBaseObject::create(nullptr);
    object->addReferencingInstanceObject(instance);

    auto read = roundTrip(platform::Value(object)).objectAs<MNBaseObject>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->uniqueIdentifier(), object->uniqueIdentifier());
    EXPECT_EQ(read->enabled(), false);
    EXPECT_EQ(read->locked(), true);
    EXPECT_EQ(read->opacity(), 0.3f);
    EXPECT_EQ(read->effectsScaling(), 1.75f);
    EXPECT_EQ(read->blendMode(), 5);
    EXPECT_EQ(read->userName(), object->userName());
    EXPECT_TRUE(read->brushEnabled());
    ASSERT_TRUE(read->brush());
    EXPECT_EQ(read->brushWidth(), 7.5f);
    EXPECT_FALSE(read->dropCollidingSegmentsWhenApplyingBrush());
    EXPECT_TRUE(read->reverseBrush());
    EXPECT_EQ(read->labelUniqueIdentifierToRestoreAfterCopy(), object->labelUniqueIdentifierToRestoreAfterCopy());
    EXPECT_EQ(read->changeDate(), object->changeDate());
    EXPECT_EQ(read->creationDate(), object->creationDate());
    ASSERT_EQ(read->referencingInstanceObjects().size(), 1u);
    EXPECT_EQ(read->referencingInstanceObjects()[0]->uniqueIdentifier(), instance->uniqueIdentifier());
    ASSERT_TRUE(read->filterCollection());
    EXPECT_EQ(read->filterCollection()->filters().size(), 1u);
    // The users of a style are restored to the read object, not to the one that was written, so
    // the two stay independent.
    EXPECT_EQ(read->filterCollection()->usedInObjects(), MNBaseObjectList{read});
    // Dirty numbers describe the running session and are not carried by the archive; a read object
    // starts as unmarked as a new one.
    EXPECT_EQ(read->contentIsDirtyMagicNumber(), INT64_MAX);
}

// Deleting skips reading every object's instances while no object has any, so the number of
// objects with instances must follow every way a list fills and empties; an object left out
// would either be skipped when deleted (its instances keep a deleted root) or keep the skip off.
TEST_F(BaseObject, TheNumberOfObjectsWithInstancesFollowsEveryChangeOfTheirLists)
{
    using Object = std::shared_ptr<MNBaseObject>;
    using Change = std::function<void(Object&, const Object&)>;
    // The first parameter is a reference to the pointer itself, so a change can also drop the
    // object or put another in its place. The destroyed and archive cases depend on that.
    const Change add = [](Object& o, const Object& i) { o->addReferencingInstanceObject(i); };
    struct Case {
        const char* name;
        Change fill;
        Change empty;
    };
    const Case cases[] = {
        {"added, removed", add, [](Object& o, const Object& i) { o->removeReferencingInstanceObject(i); }},
        {"set, set to none", [](Object& o, const Object& i) { o->setReferencingInstanceObjects({i}); },
         [](Object& o, const Object&) { o->setReferencingInstanceObjects({}); }},
        {"added, torn down", add, [](Object& o, const Object&) { o->teardown(); }},
        {"added, made anew", add,
         [](Object& o, const Object&) { o->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt); }},
        {"added, destroyed", add, [](Object& o, const Object&) { o.reset(); }},
        {"read from an archive, destroyed",
         [](Object& o, const Object& i) {
             auto written = MNBaseObject::create(nullptr);
             written->addReferencingInstanceObject(i);
             auto read = roundTrip(platform::Value(written)).objectAs<MNBaseObject>();
             // A failed assertion leaves just this function, not the test. The object then stays
             // the one the loop made, with an empty list, and the size check after the fill stops
             // the test.
             ASSERT_TRUE(read);
             written.reset();
             o = read;
         },
         [](Object& o, const Object&) { o.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter covers the whole process, so the test works with differences from this
        // reading instead of absolute numbers.
        const std::int64_t before = MNBaseObject::numberOfObjectsWithReferencingInstances();
        auto object = MNBaseObject::create(nullptr);
        auto instance = MNBaseObject::create(nullptr);
        c.fill(object, instance);
        ASSERT_TRUE(object);
        ASSERT_EQ(object->referencingInstanceObjects().size(), 1u);
        EXPECT_EQ(MNBaseObject::numberOfObjectsWithReferencingInstances(), before + 1);
        EXPECT_TRUE(MNBaseObject::anyObjectHasReferencingInstances());
        // A second instance for the same object counts it once.
        object->addReferencingInstanceObject(MNBaseObject::create(nullptr));
        EXPECT_EQ(MNBaseObject::numberOfObjectsWithReferencingInstances(), before + 1);
        // Back to one instance, so that the case that removes the instance by hand empties the
        // list in one step like the others.
        object->removeReferencingInstanceObject(object->referencingInstanceObjects().back());
        c.empty(object, instance);
        // The pointer may be null here, since two of the cases end with the object destroyed.
        EXPECT_TRUE(!object || object->referencingInstanceObjects().empty());
        EXPECT_EQ(MNBaseObject::numberOfObjectsWithReferencingInstances(), before);
    }
}

// The child is linked to the group directly, without being added to its sub-objects, so the link
// read back must come from the child's own entry in the archive.
TEST_F(BaseObject, GroupedObjectsReadBackWithTheirGroup)
{
    auto group = MNGroupObject::create(nullptr);
    auto child = MNBaseObject::create(nullptr);
    child->setEnclosingGroupObject(group);
    child->setEnclosingGroupObjectCombineMode(3);
    // The group is held by the list here, as its owner holds it in a document; the child
    // refers back to it without owning it.
    const platform::Value list = roundTrip(platform::Value(platform::ValueArray{platform::Value(group), platform::Value(child)}));
    auto readGroup = list.at(0).objectAs<MNGroupObject>();
    auto read = list.at(1).objectAs<MNBaseObject>();
    ASSERT_TRUE(read && readGroup);
    // Pointer equality is the point: the child's reference and the first list entry must resolve
    // to one object, not to two groups with the same identifier.
    EXPECT_EQ(read->enclosingGroupObject(), readGroup);
    EXPECT_EQ(readGroup->uniqueIdentifier(), group->uniqueIdentifier());
    EXPECT_EQ(read->enclosingGroupObjectCombineMode(), 3);
}

// Writes an archive of class "MNBaseObject" with only the keys a test gives, as older or
// damaged files do.
class PartialWriter : public platform::Object {
public:
    // Must be set before archiving: calling an empty std::function throws.
    std::function<void(platform::KeyedArchiver&)> write;
    static const platform::ClassInfo& writerClass()
    {
        // A function-local static, so each call returns the same class description and its address
        // stays valid for the whole run.
        static platform::ClassInfo info([] {
            platform::ClassDefinition d;
            d.name = "MNBaseObject";
            d.superclass = &MNTimelineAnimateableObject::classInfo();
            d.supportsSecureCoding = true;
            return d;
        }());
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return writerClass(); }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override { write(coder); }
};

// Sends a writer through the same round trip as real objects and returns what the reader made of
// it, or null when reading failed.
std::shared_ptr<MNBaseObject> readPartial(std::function<void(platform::KeyedArchiver&)> write)
{
    auto writer = std::make_shared<PartialWriter>();
    writer->write = std::move(write);
    return roundTrip(platform::Value(std::shared_ptr<platform::Object>(writer))).objectAs<MNBaseObject>();
}

// The first part reads an archive without a single key and checks what each field falls back to.
// The cases after it write one or two keys each; whatever a case leaves out must come back as the
// default, such as scaling 1 or combine mode 0.
TEST_F(BaseObject, ReadingFallbacksAndClamps)
{
    auto bare = readPartial([](platform::KeyedArchiver&) {});
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->opacity(), 0.0f); // always read: a missing opacity is 0
    EXPECT_TRUE(bare->enabled());
    EXPECT_EQ(bare->effectsScaling(), 1.0f);
    EXPECT_EQ(bare->brushWidth(), 15.0f);
    EXPECT_TRUE(bare->dropCollidingSegmentsWhenApplyingBrush());
    EXPECT_FALSE(bare->uniqueIdentifier().empty());
    ASSERT_TRUE(bare->filterCollection());

    struct Case {
        const char* name;
        std::function<void(platform::KeyedArchiver&)> write;
        float effectsScaling;
        std::int32_t combineMode;
    };
    // Scaling has a floor of 0.1, so 0.01 is raised to it, and NaN must end there too, although it
    // fails every ordered comparison and would slip past a simple "smaller than" test. When both
    // scaling keys exist, "scaling" with 3 beats "effectsScaling" with 2. Combine modes outside
    // the known values, here 77 and -1, fall back to 0, while 1 is kept.
    const Case cases[] = {
        {"tiny scaling", [](auto& c) { c.encodeFloat(0.01f, "effectsScaling"); }, 0.1f, 0},
        {"NaN scaling", [](auto& c) { c.encodeFloat(std::nanf(""), "effectsScaling"); }, 0.1f, 0},
        {"legacy scaling wins",
         [](auto& c) {
             c.encodeFloat(2.0f, "effectsScaling");
             c.encodeFloat(3.0f, "scaling");
         },
         3.0f, 0},
        {"unknown combine mode", [](auto& c) { c.encodeInt32(77, "enclosingGroupObjectCombineMode"); }, 1.0f, 0},
        {"negative combine mode", [](auto& c) { c.encodeInt32(-1, "enclosingGroupObjectCombineMode"); }, 1.0f, 0},
        {"subtract", [](auto& c) { c.encodeInt32(1, "enclosingGroupObjectCombineMode"); }, 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = readPartial(c.write);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->effectsScaling(), c.effectsScaling);
        EXPECT_EQ(read->enclosingGroupObjectCombineMode(), c.combineMode);
    }
}

// Here the filters are spread over five keys with one filter each, instead of one list. Reading
// must gather them into a single collection of five.
TEST_F(BaseObject, LegacySplitFilterKeysJoinInTheirOrder)
{
    std::vector<std::shared_ptr<MNBaseFilter>> filters;
    for (int i = 0; i < 5; ++i)
        filters.push_back(std::make_shared<BitmapFilter>());
    // A class the reader knows is needed; the plain filter class serves for all five.
    std::vector<std::shared_ptr<MNBaseFilter>> written;
    for (int i = 0; i < 5; ++i) {
        auto f = std::make_shared<MNBaseFilter>();
        f->setEnabled(i % 2 == 0);
        written.push_back(f);
    }
    const char* keys[] = {"finalImageDistortFilters", "backgroundFilters", "overlayFilters", "maskReplaceFilters",
                          "maskDistortFilters"};
    auto read = readPartial([&](platform::KeyedArchiver& c) {
        // Written in reverse order of the keys to show that the reader's order decides.
        for (int i = 0; i < 5; ++i)
            c.encodeObjects(std::vector<std::shared_ptr<MNBaseFilter>>{written[4 - i]}, keys[i]);
    });
    ASSERT_TRUE(read);
    const auto& got = read->filterCollection()->filters();
    ASSERT_EQ(got.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(got[i]->enabled(), i % 2 == 0) << i;
}

// The limit applies to each name on its own: with 3, "Logo" and "Shape" become "Log…" and "Sha…",
// and the ellipsis is not counted. With 10 both fit and stay whole.
TEST_F(BaseObject, DisplayTextCutsBothNames)
{
    class Named : public MNBaseObject {
    public:
        std::string displayName() const override { return "Shape"; }
    };
    auto object = std::make_shared<Named>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    object->setUserName(std::string("Logo"));
    EXPECT_EQ(object->userNameOrDisplayNameToDisplayWithMaximumLength(3), "Log\u2026 (Sha\u2026)");
    EXPECT_EQ(object->userNameOrDisplayNameToDisplayWithMaximumLength(10), "Logo (Shape)");
    // An empty user name counts as none: the display name stands alone, without the brackets it
    // gets after a user name.
    object->setUserName(std::string(""));
    EXPECT_EQ(object->userNameOrDisplayNameToDisplayWithMaximumLength(3), "Sha\u2026");
    // Each é takes two bytes in UTF-8, so four of them are eight bytes. A limit of 2 must keep two
    // whole characters; counting bytes would keep just one, and an odd limit would split a
    // character.
    object->setUserName(std::string("\u00e9\u00e9\u00e9\u00e9"));
    EXPECT_EQ(object->userNameOrDisplayNameToDisplayWithMaximumLength(2), "\u00e9\u00e9\u2026 (Sh\u2026)");
}

// Leaving a canvas is not symmetric with entering it. The undo manager is stored on the object and
// survives the assignment of null, while the change manager goes away with the container. The
// filter collection has to be told about the canvas as well.
TEST_F(BaseObject, ContainerAssignmentTakesTheUndoManagerAndKeepsIt)
{
    auto object = MNBaseObject::create(nullptr);
    EXPECT_EQ(object->undoManager(), nullptr);
    object->setObjectsContainer(canvas);
    EXPECT_EQ(object->undoManager(), undo);
    EXPECT_EQ(object->changeManager(), canvas->changeManager());
    EXPECT_EQ(object->filterCollection()->objectsContainer(), canvas);
    object->setObjectsContainer(nullptr);
    EXPECT_EQ(object->undoManager(), undo);
    EXPECT_EQ(object->changeManager(), nullptr);
}

TEST_F(BaseObject, LabelsDecideVisibility)
{
    auto red = MNLabel::create("Red", platform::Color::rgb(1, 0, 0, 1));
    auto blue = MNLabel::create("Blue", platform::Color::rgb(0, 0, 1, 1));
    canvas->addLabel(red);
    canvas->addLabel(blue);
    auto group = place<MNGroupObject>();
    auto child = place();
    child->setEnclosingGroupObject(group);
    group->setAssignedLabel(red);
    // The child has no label of its own, so the label of its group counts for it.
    EXPECT_EQ(child->assignedLabelOrNearestLabelFromSuperObject(), red);
    EXPECT_TRUE(child->visible());

    // Once a set of visible labels is given, an object shows when its nearest label is in it. The
    // child inherits red and is hidden with blue alone visible; its own blue label then takes
    // precedence over the group's red and brings it back.
    canvas->setVisibleLabelsOfObjects(MNObjectsContainer::LabelSet{blue});
    EXPECT_FALSE(child->visible());
    child->setAssignedLabel(blue);
    EXPECT_TRUE(child->visible());
    // A null entry stands for objects without a label. The blue child is hidden by this set and
    // appears once neither it nor its group has a label.
    canvas->setVisibleLabelsOfObjects(MNObjectsContainer::LabelSet{nullptr});
    EXPECT_FALSE(child->visible());
    child->setAssignedLabel(nullptr);
    group->setAssignedLabel(nullptr);
    EXPECT_TRUE(child->visible());
    // Being disabled hides the object even though the label set would show it.
    child->setEnabled(false);
    EXPECT_FALSE(child->visible());

    // A label the canvas does not know is dropped when the object is validated.
    auto stranger = MNLabel::create("Stranger", platform::Color::rgb(1, 1, 1, 1));
    child->setAssignedLabel(stranger);
    // Assigning does not check that the canvas knows the label; that is left to the validation
    // call below.
    EXPECT_EQ(child->assignedLabel(), stranger);
    child->validateIfLabelsAreValidForObjectsContainer();
    EXPECT_EQ(child->assignedLabel(), nullptr);
}

// The tree is outer, holding inner, holding first and second. The first member of a group has
// nothing before it to combine with, so it may not take a combine mode, while the second may.
TEST_F(BaseObject, GroupRelations)
{
    auto outer = MNGroupObject::create(nullptr);
    auto inner = MNGroupObject::create(nullptr);
    auto first = MNBaseObject::create(nullptr);
    auto second = MNBaseObject::create(nullptr);
    outer->addSubObject(inner);
    inner->addSubObject(first);
    inner->addSubObject(second);
    EXPECT_FALSE(first->canAssignEnclosingGroupObjectCombineMode());
    EXPECT_TRUE(second->canAssignEnclosingGroupObjectCombineMode());
    auto chain = second->allEnclosingGroupObjects();
    ASSERT_TRUE(chain);
    // The chain runs from the nearest group outwards. An object outside every group gets no list
    // at all instead of an empty one, so callers must test the result before using it.
    EXPECT_EQ(*chain, (std::vector<std::shared_ptr<MNGroupObject>>{inner, outer}));
    EXPECT_FALSE(outer->allEnclosingGroupObjects());
    EXPECT_FALSE(second->lockedOrAnyEnclosingGroupObjectLocked());
    outer->setLocked(true);
    EXPECT_TRUE(second->lockedOrAnyEnclosingGroupObjectLocked());
    // Groups count as well as their members: inner, first and second make 3.
    EXPECT_EQ(outer->recursiveCountOfAllSubObjects(), 3);

    // A loop of enclosing groups (a damaged file) ends the walks.
    outer->setLocked(false);
    outer->setEnclosingGroupObject(inner);
    EXPECT_FALSE(second->lockedOrAnyEnclosingGroupObjectLocked());
    // Inner and outer are listed once each, though each now encloses the other. Marking content
    // also climbs through the groups and has to come to an end here.
    EXPECT_EQ(second->allEnclosingGroupObjects()->size(), 2u);
    second->markContentAsDirty();
    outer->setEnclosingGroupObject(nullptr);
}

// The links run from root to a, from a to b, and from b back to both a and root. Each object is
// collected once, and root itself appears because b refers to it. An object without instances
// gives no list instead of an empty one.
TEST_F(BaseObject, InstanceCollectionEndsOnLoops)
{
    auto root = MNBaseObject::create(nullptr);
    auto a = MNBaseObject::create(nullptr);
    auto b = MNBaseObject::create(nullptr);
    EXPECT_FALSE(root->recursivelyCollectAllReferencingInstanceObjects());
    root->addReferencingInstanceObject(a);
    a->addReferencingInstanceObject(b);
    b->addReferencingInstanceObject(a);
    b->addReferencingInstanceObject(root);
    auto all = root->recursivelyCollectAllReferencingInstanceObjects();
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, (MNBaseObjectList{a, b, root}));
    // The instance lists own their entries, so the loop is broken by teardown, as owners do.
    for (const auto& object : {root, a, b})
        object->teardown();
}

// An object made while the timeline stands at its start needs no entry. One made at 2.5 gets
// "enabled" false at 0 and true at 2.5, so that playing from the beginning does not show it before
// the moment it was made.
TEST_F(BaseObject, TimelineDefaultsForObjectsMadeLater)
{
    auto manager = MNObjectsTimelineManager::create();
    auto early = place();
    early->insertDefaultPropertiesInTimelineManager(manager);
    EXPECT_TRUE(manager->properties().empty());

    manager->setCurrentTime(2.5f);
    auto late = place();
    late->insertDefaultPropertiesInTimelineManager(manager);
    auto property = manager->findPropertyForObjectAndPropertyName(late, "enabled");
    ASSERT_TRUE(property);
    ASSERT_EQ(property->changes().size(), 2u);
    EXPECT_EQ(property->changes()[0]->time(), 0.0f);
    EXPECT_EQ(property->changes()[0]->value(), platform::Value(false));
    EXPECT_EQ(property->changes()[1]->time(), 2.5f);
    EXPECT_EQ(property->changes()[1]->value(), platform::Value(true));
    // A second call finds the property and adds nothing.
    late->insertDefaultPropertiesInTimelineManager(manager);
    EXPECT_EQ(property->changes().size(), 2u);
}

// The predicates are asked again and again on the same path object while one condition changes at
// a time, so the order of the steps carries the state each check relies on.
TEST_F(BaseObject, PlanePredicates)
{
    auto base = place();
    EXPECT_FALSE(base->supportsDistorter());
    EXPECT_FALSE(base->supportsBrush());
    // With no path descriptor the answer is false, even with no filter in the way.
    EXPECT_FALSE(base->resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(false, {}));

    auto path = place<PathObject>();
    auto filter = std::make_shared<BitmapFilter>();
    filter->addsPlanes = true;
    path->filterCollection()->setFilters({filter});
    path->setOpacity(0.5f);
    EXPECT_TRUE(path->resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(false, {}));
    // Three things together make this false: the first argument is true, the filter adds planes,
    // and the opacity is below 1. The same question passes with false as the argument, and again
    // once the opacity is back at 1.
    EXPECT_FALSE(path->resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(true, {}));
    path->setOpacity(1.0f);
    EXPECT_TRUE(path->resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(true, {}));

    // A filter that can only give a bitmap rules out path planes, unless the caller names it in
    // the set to ignore.
    filter->bitmapOnly = true;
    EXPECT_FALSE(path->resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(true, {}));
    EXPECT_TRUE(path->resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(true, {filter}));
    EXPECT_TRUE(path->resultsInPurePathPlanesAfterApplyingFiltersIgnoringFiltersInSet(true, {filter}));
    EXPECT_TRUE(path->supportsDistorter());
    // A disabled filter stays in the collection but must not count, although its bitmap switch is
    // still on.
    filter->setEnabled(false);
    EXPECT_TRUE(path->resultsInPathOrCombinePlanesAfterApplyingFiltersIgnoringFiltersInSet(true, {}));
}

// The class answers without knowing an object, so "Extrude" is accepted there. An object also
// looks at itself and refuses that category when it has no path, which is why the same name gives
// different answers below.
TEST_F(BaseObject, PresetCategoryAnswers)
{
    for (const char* refused : {"Background", "Image Effects", "Lens Flares 2"})
        EXPECT_FALSE(MNBaseObject::classIsCompatibleToFilterPresetCategory(refused)) << refused;
    EXPECT_TRUE(MNBaseObject::classIsCompatibleToFilterPresetCategory("Extrude"));
    EXPECT_TRUE(MNBaseObject::classIsCompatibleToFilterPresetCategory("Borders"));
    EXPECT_FALSE(place()->isCompatibleToFilterPresetCategory("Extrude"));
    EXPECT_TRUE(place<PathObject>()->isCompatibleToFilterPresetCategory("Extrude"));
    EXPECT_FALSE(place()->isCompatibleToStylePreset({{"MNLenseFlareObject", platform::Value(1)}}));
    EXPECT_FALSE(place()->shouldUseEffectsScalingForPreviews());
}

// When the canvas reports an object as removed, the filters of its style are reported as removed
// too, so that nothing keeps following filters whose object is gone. The object's own report comes
// first, and the filter is passed as the element, not as an index.
TEST_F(BaseObject, RemovalReportDropsTheStyleFiltersFromTheTimeline)
{
    auto object = place();
    auto filter = std::make_shared<MNBaseFilter>();
    object->filterCollection()->setFilters({filter});
    // Setting the filters reported their addition; clearing here leaves the removal sequence
    // alone.
    reports->seen.clear();
    canvas->changeManager()->objectDidRemoveObjectFromCollectionWithKey(canvas, platform::Value(object), "objects");
    std::vector<std::string> keys;
    for (const auto& r : reports->seen)
        keys.push_back(r.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"did remove objects", "will remove filters", "did remove filters"}));
    EXPECT_EQ(reports->seen[1].second.asObject(), filter);
}

// A shared style outlives the objects using it, so a removed object lets go of it and is struck
// from its users. The detachment is undoable, and undo must bring back the same collection, not a
// copy.
TEST_F(BaseObject, SharedStyleIsDetachedOnUserRemovalButKeptWhileUndoing)
{
    auto object = place();
    object->filterCollection()->setIsSharedFilterCollection(true);
    // This pointer keeps the style alive after the object lets go of it, so its users can be
    // inspected and its identity compared after the undo.
    auto style = object->filterCollection();
    object->willBeRemovedFromObjectsContainer(canvas);
    EXPECT_EQ(object->filterCollection(), nullptr);
    EXPECT_TRUE(style->usedInObjects().empty());
    ASSERT_TRUE(undo->undo());
    EXPECT_EQ(object->filterCollection(), style);
}

// Teardown can reach an object more than once, for example through its canvas and through another
// owner, so the second call must find nothing left to do. The style is held separately to show
// that the object was struck from its users. The identifier survives teardown.
TEST_F(BaseObject, TeardownBreaksLinksAndIsIdempotent)
{
    auto object = place();
    auto style = object->filterCollection();
    object->setBrush(std::make_shared<MNPathBrush>());
    object->teardown();
    object->teardown();
    EXPECT_EQ(object->objectsContainer(), nullptr);
    EXPECT_EQ(object->filterCollection(), nullptr);
    EXPECT_EQ(object->brush(), nullptr);
    EXPECT_EQ(object->undoManager(), nullptr);
    EXPECT_TRUE(style->usedInObjects().empty());
    EXPECT_FALSE(object->uniqueIdentifier().empty());
}

// A double of 0.5 is converted on the way in and comes back as a float, the property's own kind.
// The computed "visible" can be read by key as well. That an undo action exists afterwards shows
// that the writes went through the setters and not straight to the stored fields.
TEST_F(BaseObject, KeyValueCodingReachesTheSetters)
{
    auto object = place();
    undo->removeAllActions();
    EXPECT_TRUE(object->setValueForKey(platform::Value(0.5), "opacity"));
    EXPECT_EQ(object->opacity(), 0.5f);
    EXPECT_EQ(object->valueForKey("opacity").kind(), platform::Value::Kind::Float);
    EXPECT_TRUE(object->setValueForKey(platform::Value("Name"), "userName"));
    EXPECT_EQ(object->userName(), std::optional<std::string>("Name"));
    EXPECT_EQ(object->valueForKey("visible"), platform::Value(true));
    EXPECT_TRUE(undo->canUndo());
}

} // namespace
