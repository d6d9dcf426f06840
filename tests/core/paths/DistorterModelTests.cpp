// The distorters as model objects: every parameter undoes and redoes, copies and archives keep
// every value, documents from elsewhere read safely, the inspector's descriptions reach real
// properties, and new filters start from sizes that suit their object.

#include "DistorterTestSupport.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include "tests/core/fills/FillTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace distortertest;
using namespace filltest;
using platform::Point;
using platform::Rect;
using platform::Value;

namespace {

// Archives the filter and reads it back. `className` is the one class the unarchiver is told to
// accept, so it has to be the name the filter is archived under. Failures are recorded without
// stopping the test and give null, so a caller must check the result before using it.
std::shared_ptr<MNBaseFilter> roundTrip(const std::shared_ptr<MNBaseFilter>& filter,
                                        const std::string& className)
{
    auto bytes =
        platform::KeyedArchiver::archivedData(Value(std::static_pointer_cast<platform::Object>(filter)));
    // EXPECT and not ASSERT, because a fatal GoogleTest assertion returns without a value and so
    // can't be used in a function that returns one. The explicit return below keeps `*bytes` from
    // being read when it is empty.
    EXPECT_TRUE(bytes);
    if (!bytes)
        return nullptr;
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {className});
    EXPECT_TRUE(read) << className;
    return read ? read->objectAs<MNBaseFilter>() : nullptr;
}

// The archive's bytes with one key renamed (to a name of the same length no class reads).
platform::ValueData withKeyRenamed(platform::ValueData bytes, const std::string& key,
                                   const std::string& renamed)
{
    // The new name is written over the old one in place. With equal lengths no byte after it
    // moves, so lengths and offsets recorded elsewhere in the archive still hold.
    EXPECT_EQ(key.size(), renamed.size());
    // Only the first occurrence is renamed. `bytes` is a copy, so the caller's archive keeps its
    // key, and calls can be nested to rename several keys.
    auto found = std::search(bytes.begin(), bytes.end(), key.begin(), key.end());
    EXPECT_NE(found, bytes.end()) << key;
    // Without this guard a missing key would make the copy write past the end of the buffer. The
    // bytes then come back unchanged, with the failure already recorded.
    if (found != bytes.end())
        std::copy(renamed.begin(), renamed.end(), found);
    return bytes;
}

// A wave whose values are written as they are, as a damaged or foreign document may hold them.
class RawWave : public MNWavePathDistorterFilter
{
public:
    // Hands the edit straight to the inherited `storeValues`, so a test can write fields of the
    // values struct without passing through the property setters.
    template <class Edit> void store(Edit&& edit) { storeValues(std::forward<Edit>(edit)); }
};

} // namespace

TEST(DistorterModel, EverySetterUndoesAndRedoes)
{
    for (const auto& kind : allDistorters()) {
        SCOPED_TRACE(kind.className);
        // A new canvas for each kind gives each filter its own object and undo history, so nothing
        // recorded for one class can be undone while testing the next.
        Canvas canvas;
        auto rect = canvas.place<MNRectObject>(Rect(20, 20, 120, 80));
        auto filter = kind.make();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter,
                                                                                                    rect);
        // Drops whatever the set-up recorded. From here on, an action in the history can only come
        // from the setter under test.
        canvas.undo->removeAllActions();
        for (const auto& [key, value] : kind.changes) {
            SCOPED_TRACE(key);
            // Read after the filter was added, so this is the value assigned to suit the
            // rectangle, which may differ from that of a filter no object has.
            const Value before = filter->valueForKey(key);
            ASSERT_FALSE(before.isNull()) << "a property of the class";
            // The listed change must differ from the current value. An equal value records
            // nothing, and the `canUndo` check below would then fail for a reason that has nothing
            // to do with the setter.
            ASSERT_FALSE(sameValue(before, value));
            filter->setValueForKey(value, key);
            EXPECT_TRUE(sameValue(filter->valueForKey(key), value));
            ASSERT_TRUE(canvas.undo->canUndo());
            // A single undo has to bring the old value back, and a single redo the new one, so a
            // setter may not spread its change over several undo steps.
            canvas.undo->undo();
            EXPECT_TRUE(sameValue(filter->valueForKey(key), before));
            canvas.undo->redo();
            EXPECT_TRUE(sameValue(filter->valueForKey(key), value));
            // Setting the same value again records nothing.
            canvas.undo->removeAllActions();
            // The history was emptied just before, so an action found now was recorded by this
            // second, equal assignment and not by the first one or its redo.
            filter->setValueForKey(value, key);
            EXPECT_FALSE(canvas.undo->canUndo());
        }
    }
}

TEST(DistorterModel, CopiesAndArchivesKeepEveryValue)
{
    for (const auto& kind : allDistorters()) {
        SCOPED_TRACE(kind.className);
        auto filter = kind.make();
        // Every listed value is changed before copying, so a field that a copy or an archive
        // forgets shows up as a mismatch instead of hiding behind an equal default.
        for (const auto& [key, value] : kind.changes)
            filter->setValueForKey(value, key);
        auto copy = platform::copyAs<MNBaseFilter>(std::static_pointer_cast<platform::Object>(filter));
        auto read = roundTrip(filter, kind.className);
        ASSERT_TRUE(copy);
        ASSERT_TRUE(read);
        // Compares the addresses of the class objects: the filter read back must be of the very
        // same class, not of a base class that happens to answer the same keys.
        EXPECT_EQ(&read->objectClass(), &filter->objectClass());
        for (const auto& [key, value] : kind.changes) {
            EXPECT_TRUE(sameValue(copy->valueForKey(key), value)) << key;
            EXPECT_TRUE(sameValue(read->valueForKey(key), value)) << key;
        }
        // The copy is its own: changing it leaves the original.
        const auto& [firstKey, firstValue] = kind.changes.front();
        // A newly made filter supplies the other value for this key. If the copy shared its values
        // with the original, the check below would see the original change too.
        copy->setValueForKey(kind.make()->valueForKey(firstKey), firstKey);
        EXPECT_TRUE(sameValue(filter->valueForKey(firstKey), firstValue));
    }
}

TEST(DistorterModel, ADocumentWithEveryDistorterSavesAndReopensEqual)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    for (std::size_t k = 0; k < allDistorters().size(); ++k) {
        const auto& kind = allDistorters()[k];
        auto rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        // Lays the rectangles out six to a row, 90 apart across and 60 up. The division by 6 is
        // done on integers before the cast, so it gives whole rows: k = 7 has column 1 and row 1,
        // and its offset is (100, 70).
        rect->setMaskTransform(
            platform::AffineTransform(80, 0, 0, 50, 10 + 90 * double(k % 6), 10 + 60 * double(k / 6)));
        canvas->addObject(rect);
        auto filter = kind.make();
        // Adding assigns default values, so the changes have to be set afterwards; set before,
        // they could be overwritten.
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter,
                                                                                                    rect);
        for (const auto& [key, value] : kind.changes)
            filter->setValueForKey(value, key);
    }
    const auto bytes = MNDocument::archiveDocument(document);
    ASSERT_TRUE(bytes);
    auto reopened = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(*bytes));
    ASSERT_TRUE(reopened);
    const auto& objects = reopened->primaryObjectsContainer()->objects();
    // The loop below pairs object k with kind k, so the reopened document must hold the same
    // number of objects in the order they were added. A fatal check here also keeps the index
    // within `allDistorters()`.
    ASSERT_EQ(objects.size(), allDistorters().size());
    for (std::size_t k = 0; k < objects.size(); ++k) {
        const auto& kind = allDistorters()[k];
        SCOPED_TRACE(kind.className);
        const auto& filters = objects[k]->filterCollection()->filters();
        // Fatal, because the lines below read `filters[0]`.
        ASSERT_EQ(filters.size(), 1u);
        EXPECT_EQ(MNFilterClass::ofFilter(*filters[0]).name(), kind.className);
        EXPECT_TRUE(filters[0]->enabled());
        for (const auto& [key, value] : kind.changes)
            EXPECT_TRUE(sameValue(filters[0]->valueForKey(key), value)) << key;
    }
    document->teardown();
    reopened->teardown();
}

TEST(DistorterModel, AbsentKeysReadZeroExceptTheJoinWhichReadsRound)
{
    auto roof = MNBaseFilter::createNewFilter<MNRoofPathDistorterFilter>();
    // True is stored so that the false expected after reading can only come from the missing key.
    roof->setInverted(true);
    auto bytes =
        platform::KeyedArchiver::archivedData(Value(std::static_pointer_cast<platform::Object>(roof)));
    ASSERT_TRUE(bytes);
    // Both names have eight letters, as `withKeyRenamed` requires. The reader looks for
    // "inverted", doesn't find it and falls back.
    auto read = platform::KeyedUnarchiver::unarchivedObject(withKeyRenamed(*bytes, "inverted", "invertex"),
                                                            {"MNRoofPathDistorterFilter"});
    ASSERT_TRUE(read);
    auto readRoof = read->objectAs<MNRoofPathDistorterFilter>();
    ASSERT_TRUE(readRoof);
    EXPECT_FALSE(readRoof->inverted());

    auto offset = MNBaseFilter::createNewFilter<MNOffsetPathDistorterFilter>();
    // 0 is stored because the expected fallback is 1: a reader that still found the stored value
    // would return 0 and fail the check.
    offset->setPathJoinMode(0);
    bytes = platform::KeyedArchiver::archivedData(Value(std::static_pointer_cast<platform::Object>(offset)));
    ASSERT_TRUE(bytes);
    // Two keys are renamed in one archive, the inner call first, so one read shows both fallbacks:
    // the join has a default of its own, while the strength drops to plain zero.
    read = platform::KeyedUnarchiver::unarchivedObject(
        withKeyRenamed(withKeyRenamed(*bytes, "pathJoinMode", "pathJoinMod_"), "strength", "strengtX"),
        {"MNOffsetPathDistorterFilter"});
    ASSERT_TRUE(read);
    auto readOffset = read->objectAs<MNOffsetPathDistorterFilter>();
    ASSERT_TRUE(readOffset);
    EXPECT_EQ(readOffset->pathJoinMode(), 1) << "round";
    EXPECT_EQ(readOffset->strength(), 0.0f) << "an absent number reads 0, not a new filter's default";
}

TEST(DistorterModel, ValuesNoFormulaCanTakeReadAsSafeOnes)
{
    auto raw = std::make_shared<RawWave>();
    raw->store([](MNPathDistorterValues& v) {
        // 7 is outside the wave's choices, and the three numbers below are not finite. On reading,
        // the choice has to become the default one and the numbers have to become 0.
        v.direction = 7;
        v.strength = std::numeric_limits<float>::quiet_NaN();
        v.length = std::numeric_limits<float>::infinity();
        v.phase = -std::numeric_limits<float>::infinity();
    });
    // `RawWave` is read back under the name of its base class, so what is checked from here on is
    // an ordinary wave filter, not the test's subclass.
    auto read =
        std::dynamic_pointer_cast<MNWavePathDistorterFilter>(roundTrip(raw, "MNWavePathDistorterFilter"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->direction(), 1) << "a new wave's direction";
    EXPECT_EQ(read->strength(), 0.0f);
    EXPECT_EQ(read->length(), 0.0f);
    EXPECT_EQ(read->phase(), 0.0f);

    // Choices outside the titles, set in code, store the default choice too.
    struct Case
    {
        std::shared_ptr<MNBaseFilter> filter;
        const char* key;
        std::int32_t expected;
    };
    // The default choice differs by class, and even for the same key: "side" falls back to 0 in
    // one filter and to 2 in another. A shared fallback of 0 would fail three of the four rows.
    const Case cases[] = {
        {MNBaseFilter::createNewFilter<MNSideBarrelPathDistorterFilter>(), "side", 0},
        {MNBaseFilter::createNewFilter<MNEdgePinchPathDistorterFilter>(), "edge", 1},
        {MNBaseFilter::createNewFilter<MNSheerPathDistorterFilter>(), "side", 2},
        {MNBaseFilter::createNewFilter<MNOffsetPathDistorterFilter>(), "pathJoinMode", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // One value above the choices, then one below. Only the result after the second is read,
        // and it must be the default, neither 3 nor -4.
        c.filter->setValueForKey(Value(std::int32_t(3)), c.key);
        c.filter->setValueForKey(Value(std::int32_t(-4)), c.key);
        EXPECT_EQ(c.filter->valueForKey(c.key).int32Value(), c.expected);
    }

    // A damaged archive fails the read with an error, not with a half-read filter.
    auto wave = MNBaseFilter::createNewFilter<MNWavePathDistorterFilter>();
    auto bytes =
        platform::KeyedArchiver::archivedData(Value(std::static_pointer_cast<platform::Object>(wave)));
    ASSERT_TRUE(bytes);
    // Keeps the first half of the bytes, rounded down, so the archive starts as a real one does
    // and then breaks off.
    platform::ValueData truncated(bytes->begin(), bytes->begin() + std::ptrdiff_t(bytes->size() / 2));
    EXPECT_FALSE(platform::KeyedUnarchiver::unarchivedObject(truncated, {"MNWavePathDistorterFilter"}));
}

TEST(DistorterModel, NewFiltersStartFromValuesThatSuitTheirObject)
{
    Canvas canvas;
    // The sides differ on purpose: a default taken from the width (400) can be told from one taken
    // from the shorter side (100).
    auto wide = canvas.place<MNRectObject>(Rect(0, 0, 400, 100));
    auto wave = MNBaseFilter::createNewFilter<MNWavePathDistorterFilter>();
    wide->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(wave, wide);
    // 10 * 400 / 200 = 20.
    EXPECT_FLOAT_EQ(wave->strength(), 20) << "10 at 200 points of width";
    EXPECT_EQ(wave->direction(), 1);
    EXPECT_FLOAT_EQ(wave->length(), 1);
    EXPECT_TRUE(wave->enabled());
    auto offset = MNBaseFilter::createNewFilter<MNOffsetPathDistorterFilter>();
    wide->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(offset, wide);
    // 10 * 100 / 200 = 5. The wave is already on the rectangle, yet the expected size is still
    // that of the plain 400 x 100 shape.
    EXPECT_FLOAT_EQ(offset->strength(), 5) << "10 at 200 points of the shorter side";
    EXPECT_EQ(offset->pathJoinMode(), 1);
    auto circle = MNBaseFilter::createNewFilter<MNCirclePathDistorterFilter>();
    wide->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(circle, wide);
    EXPECT_FLOAT_EQ(circle->width(), 200);
    EXPECT_FLOAT_EQ(circle->angle(), 180);
    // This filter is never added to an object, so these are the values it is created with, not
    // ones fitted to a size.
    auto freeform = MNBaseFilter::createNewFilter<MNFreeformPathDistorterFilter>();
    EXPECT_EQ(freeform->leftTopPointRelativeOffset(), Point(-0.5, -0.5));
    EXPECT_EQ(freeform->rightTopPointRelativeOffset(), Point(1, 0));
    EXPECT_EQ(freeform->rightBottomPointRelativeOffset(), Point(0, 0));
}

TEST(DistorterModel, EffectsScalingScalesAndClampsWhatTheMappingsRead)
{
    auto pinch = MNBaseFilter::createNewFilter<MNPinchPathDistorterFilter>();
    pinch->setStrength(0.8f);
    // 0.8 * 2 = 1.6, which is cut to 1. The scaling applies to the snapshot passed in, and the
    // result is a dictionary of values for the mapping.
    EXPECT_FLOAT_EQ(pinch->distortionInfoWithValuesAndEffectsScaling(*pinch->parameterSnapshot(), 2)
                        .at("strength")
                        .floatValue(),
                    1);
    auto barrel = MNBaseFilter::createNewFilter<MNBarrelPathDistorterFilter>();
    barrel->setStrength(-0.8f);
    // The barrel's strength has a sign and is limited at both ends: -0.8 * 2 = -1.6 becomes -1.
    EXPECT_FLOAT_EQ(barrel->distortionInfoWithValuesAndEffectsScaling(*barrel->parameterSnapshot(), 2)
                        .at("strength")
                        .floatValue(),
                    -1);
    auto wave = MNBaseFilter::createNewFilter<MNWavePathDistorterFilter>();
    wave->setStrength(12);
    const auto info = wave->distortionInfoWithValuesAndEffectsScaling(*wave->parameterSnapshot(), 2);
    // A wave's strength is a size, so it scales without that limit: 12 * 2 = 24.
    EXPECT_FLOAT_EQ(info.at("strength").floatValue(), 24);
    EXPECT_FLOAT_EQ(info.at("length").floatValue(), 1) << "not a size: not scaled";
    // Checks the stored type rather than the number, since a mapping that asks for a float must
    // find one. The choice of direction stays an integer.
    EXPECT_TRUE(info.at("strength").asFloat()) << "numbers go to the mappings as floats";
    EXPECT_TRUE(info.at("direction").asInt32());
}

TEST(DistorterModel, InspectorDescriptionsReachRealProperties)
{
    namespace Keys = MNPropertyDescriptionKeys;
    for (const auto& kind : allDistorters()) {
        SCOPED_TRACE(kind.className);
        auto filter = kind.make();
        std::vector<std::string> keys;
        for (const auto& row : filter->propertyEditDictionaries()) {
            const auto* dictionary = row.asDictionary();
            ASSERT_TRUE(dictionary);
            const auto key = dictionary->find(Keys::kValueTargetKey);
            // A row without a target key edits no property, so there is nothing to look up for it.
            if (key == dictionary->end())
                continue;
            keys.push_back(key->second.stringValue());
            EXPECT_TRUE(filter->respondsToKey(keys.back())) << keys.back();
            const auto titles = dictionary->find(Keys::kPopUpMenuTitles);
            // A row with titles is a choice from a list: it needs at least two titles and must
            // state explicitly that it can't be animated.
            if (titles != dictionary->end()) {
                EXPECT_GE(titles->second.count(), 2u);
                EXPECT_EQ(dictionary->at(Keys::kIsAnimateable).boolValue(), false);
            }
        }
        // Every parameter has its editor.
        if (std::string(kind.className) != "MNFreeformPathDistorterFilter") {
            // The freeform filter is exempt only from this demand that each changed key has a row;
            // the rows it does have were checked above.
            for (const auto& [key, value] : kind.changes)
                EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
        }
    }
}

TEST(DistorterModel, OffsetGrowsAndShrinksTheOutlineWithTheChosenCorners)
{
    auto square = MNPathDescriptor::create(platform::Path::fromRect(Rect(0, 0, 100, 100)));
    auto offset = MNBaseFilter::createNewFilter<MNOffsetPathDistorterFilter>();
    struct Case
    {
        float strength;
        std::int32_t join;
        Rect bounds;
        bool cornerCovered; // (-9.5, -9.5), beyond a round corner's reach
    };
    // Strength 10 moves each side out by 10, so the 100-point square spans -10 to 110, which is
    // 120 wide. Strength -10 moves each side in and leaves 10 to 90, which is 80 wide. Round and
    // sharp corners give the same box, so only the corner point tells them apart.
    const Case cases[] = {
        {10, 1, Rect(-10, -10, 120, 120), false},
        {10, 2, Rect(-10, -10, 120, 120), true},
        {-10, 1, Rect(10, 10, 80, 80), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strength);
        // One filter serves all cases, so both values are set each time and nothing carries over
        // from the case before.
        offset->setStrength(c.strength);
        offset->setPathJoinMode(c.join);
        auto grown =
            offset
                ->alternatePathDescriptorOfPathPlaneWithBoundsOfAllPlanesToAlternateWithRenderingModeOfObject(
                    square, nullptr, Rect(0, 0, 100, 100), 0, nullptr);
        ASSERT_TRUE(grown && grown->pathRef());
        const Rect box = grown->boundsOfPath();
        EXPECT_NEAR(box.origin.x, c.bounds.origin.x, 0.01);
        EXPECT_NEAR(box.size.width, c.bounds.size.width, 0.02);
        EXPECT_NEAR(box.size.height, c.bounds.size.height, 0.02);
        // The point is 9.5 * sqrt(2), about 13.4, from the square's corner. A round join reaches
        // only 10 and misses it; join 2 fills the corner out to (-10, -10) and covers it.
        EXPECT_EQ(grown->pathRef()->containsPoint(Point(-9.5, -9.5)), c.cornerCovered);
    }

    // An offset beyond the editor's largest (100 points) grows the outline by the largest only,
    // never into numbers the integer grid cannot hold.
    offset->setStrength(3.0e30f);
    auto huge =
        offset->alternatePathDescriptorOfPathPlaneWithBoundsOfAllPlanesToAlternateWithRenderingModeOfObject(
            square, nullptr, Rect(0, 0, 100, 100), 0, nullptr);
    ASSERT_TRUE(huge && !huge->isEmpty());
    // 100 points added on each side of the 100-point square make a width of 300.
    EXPECT_NEAR(huge->boundsOfPath().size.width, 100 + 2 * 100, 0.5);
}
