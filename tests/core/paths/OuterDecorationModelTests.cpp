// The outline decorations and the separated outlines as model objects: every setter undoes and
// redoes (seed setters record nothing), copies and archives keep every value and draw the same,
// a document with every member reopens equal, numbers from a document are held to their ranges,
// the separated outlines' copies, colours and count, and a conversion to a path object.

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/paths/MNBranchesPathGeneratorFilter.h"
#include "core/filters/paths/MNCirclesPathDecorationPathGeneratorFilter.h"
#include "core/filters/paths/MNCracksPathGeneratorFilter.h"
#include "core/filters/paths/MNGrassPathGeneratorFilter.h"
#include "core/filters/paths/MNSeparateOutlinesPathGeneratorFilter.h"
#include "core/filters/paths/MNInnerSpikesPathGeneratorFilter.h"
#include "core/filters/paths/MNSpikesPathGeneratorFilter.h"
#include "core/filters/paths/MNSplatterPathGeneratorFilter.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterClass.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paths_text/MNPathObject.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include "tests/core/fills/FillTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace filltest;
using platform::Path;
using platform::Point;
using platform::Rect;
using platform::Value;
using Decorations = MNBaseOuterPathDecorationPathGeneratorFilter;

namespace {

// Checks the path decorations and the separated outlines as model objects, without looking at
// pictures except to compare two renderings. One table holds, for each filter class, its name, new
// values that differ from its defaults and a factory; the undo, copy and document tests all loop
// over it, so a class added there joins them at once. The range test instead writes numbers past
// the setters, sends the filter through an archive and reads them back held. The outlines tests
// share a scene with one rectangle and a compositor, change a setting and then ask the scene to
// rebuild and return the copies' planes.
struct Kind
{
    const char* className;
    std::vector<std::pair<const char*, Value>> changes;
    std::function<std::shared_ptr<MNBaseFilter>()> make;
};

// Returns a factory rather than a filter, so that each test makes fresh ones and no values leak
// from one test to the next through the shared table.
template <class T> std::function<std::shared_ptr<MNBaseFilter>()> maker()
{
    return [] { return MNBaseFilter::createNewFilter<T>(); };
}

// Makes the number a double even when the literal is an integer, so f(9) holds 9.0. The modes and
// counts in the table are written as integer values instead.
Value f(double v)
{
    return Value(v);
}

// Each value must differ from what the filter holds once it is added to a rectangle of 120 by 80,
// because the undo test asserts that. The defaults are sized there by 80 / 200 = 0.4: a
// grassLength of 30 becomes 12, against 21 here. The values must also lie within the ranges, or
// they would not come back equal from an archive.
const std::vector<Kind>& allKinds()
{
    // Built once and kept for the whole run, so references into the table stay valid in the loops,
    // and its order is the same on every call. The document test relies on that order to match
    // objects with kinds.
    static const std::vector<Kind> kinds{
        {"MNGrassPathGeneratorFilter",
         {{"distanceOnPath", f(9)}, {"distanceOnPathRandomnessFactor", f(0.25)}, {"pathTraverseMode", Value(2)},
          {"grassLength", f(21)}, {"grassWidth", f(3)}, {"grassRotation", f(-30)},
          {"grassRotationRandomnessFactor", f(0.75)}, {"grassStartRotation", f(10)}, {"grassEndRotation", f(-20)}},
         maker<MNGrassPathGeneratorFilter>()},
        {"MNSpikesPathGeneratorFilter",
         {{"spikeLength", f(12)}, {"spikeWidth", f(5)}, {"spikeRotation", f(15)}, {"distanceOnPath", f(8)}},
         maker<MNSpikesPathGeneratorFilter>()},
        {"MNInnerSpikesPathGeneratorFilter",
         {{"spikeLength", f(6)}, {"spikeWidth", f(4)}, {"spikeRotation", f(-15)}},
         maker<MNInnerSpikesPathGeneratorFilter>()},
        {"MNBranchesPathGeneratorFilter",
         {{"branchLength", f(40)}, {"branchLengthRandomnessFactor", f(0.1)}, {"branchWidth", f(3)},
          {"branchWidthRandomnessFactor", f(0.2)}, {"branchDirection", f(45)},
          {"branchDirectionRandomnessFactor", f(0.6)}},
         maker<MNBranchesPathGeneratorFilter>()},
        {"MNSplatterPathGeneratorFilter",
         {{"splatterLength", f(20)}, {"splatterLengthRandomnessFactor", f(0.5)}, {"splatterSize", f(4)},
          {"splatterSizeRandomnessFactor", f(0.25)}},
         maker<MNSplatterPathGeneratorFilter>()},
        {"MNCracksPathGeneratorFilter",
         {{"crackLength", f(40)}, {"crackLengthRandomness", f(0.25)}, {"crackWidth", f(3)},
          {"crackWiggleness", f(0.5)}, {"crackWiggleCount", Value(std::int64_t(4))}},
         maker<MNCracksPathGeneratorFilter>()},
        {"MNCirclesPathDecorationPathGeneratorFilter",
         {{"borderInset", f(4)}, {"circleSizeX", f(2)}, {"circleSizeY", f(5)}, {"distanceOnPath", f(7)}},
         maker<MNCirclesPathDecorationPathGeneratorFilter>()},
        {"MNSeparateOutlinesPathGeneratorFilter",
         {{"offset", f(6)}, {"strokeLineWidth", f(3)}, {"replicationCount", Value(std::int64_t(3))}},
         maker<MNSeparateOutlinesPathGeneratorFilter>()},
    };
    return kinds;
}

bool sameValue(const Value& a, const Value& b)
{
    // Compares as floats, so that 0.1 kept as a double equals 0.1 kept as a float and widened
    // again. A value that is null or not a number on either side counts as different, never as
    // equal.
    return a.toDouble() && b.toDouble() && float(*a.toDouble()) == float(*b.toDouble());
}

// Writes the filter to bytes and reads it back, naming className as the class to expect. A failure
// is recorded with EXPECT and null is returned, since an ASSERT cannot be used in a function that
// returns a value; the callers therefore assert on the result before using it.
std::shared_ptr<MNBaseFilter> roundTrip(const std::shared_ptr<MNBaseFilter>& filter, const std::string& className)
{
    auto bytes = platform::KeyedArchiver::archivedData(Value(std::static_pointer_cast<platform::Object>(filter)));
    EXPECT_TRUE(bytes);
    if (!bytes)
        return nullptr;
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {className});
    EXPECT_TRUE(read) << className;
    return read ? read->objectAs<MNBaseFilter>() : nullptr;
}

// A ring with a square hole: the outline every decoration is drawn along here.
std::shared_ptr<MNPathDescriptor> ringOutline()
{
    // The hole spans 60 to 100 by 40 to 80, so it shares the centre (80, 60) with the ellipse.
    // Having both an outer contour and a hole lets a decoration run along either.
    platform::MutablePath path;
    path.addEllipseInRect(Rect(0, 0, 160, 120));
    path.moveTo(Point(60, 40));
    path.lineTo(Point(60, 80));
    path.lineTo(Point(100, 80));
    path.lineTo(Point(100, 40));
    path.close();
    auto outline = MNPathDescriptor::create(path.path());
    // The decorations work on lines, so the ellipse is flattened first, as it would be for a
    // filter in use.
    outline->flattenWithFlatness(0.1);
    return outline;
}

// Draws one filter's decorations on a newly built outline, with no planes and no representation,
// so that the result follows from the filter's values alone. Two filters with equal paths
// therefore also agree on values that shape the drawing but are missing from the table of changes.
Path decorationsOf(const Decorations& filter)
{
    const Decorations::PlaneList none;
    const Decorations::RepresentationPointer noRepresentation;
    // The snapshot goes through heldValues first, so the path is made from numbers within their
    // ranges, whatever the filter has stored.
    const auto values = filter.heldValues(*filter.parameterSnapshot());
    return filter.decorationPathForOutline(ringOutline(), {values, 1, none, noRepresentation, Rect(), 0});
}

// A filter whose stored numbers are written as they are, as a damaged document may hold them.
template <class Base> class Raw : public Base
{
public:
    // Hands the edit a reference to the stored values and so goes round the setters and whatever
    // they do with a number. The this-> is needed because storeValues belongs to a base that
    // depends on the template parameter. Raw overrides nothing, so the filter still archives as
    // its Base and can be read under that class name.
    template <class Edit> void store(Edit&& edit) { this->storeValues(std::forward<Edit>(edit)); }
};

} // namespace

TEST(OuterDecorationModel, EverySetterUndoesAndRedoesAndSeedSettersRecordNothing)
{
    for (const auto& kind : allKinds()) {
        SCOPED_TRACE(kind.className);
        Canvas canvas;
        auto rect = canvas.place<MNRectObject>(Rect(20, 20, 120, 80));
        auto filter = kind.make();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
        // Placing the rectangle and adding the filter may have recorded actions; with those
        // cleared, canUndo below speaks only of the setter under test.
        canvas.undo->removeAllActions();
        for (const auto& [key, value] : kind.changes) {
            SCOPED_TRACE(key);
            // Read after the filter was added, so this is the sized default. For grass on this
            // rectangle distanceOnPath is 6 * 0.4 = 2.4, held to 4, and undo has to bring back
            // that 4 and not 6.
            const Value before = filter->valueForKey(key);
            ASSERT_FALSE(before.isNull()) << "a property of the class";
            // A change to an equal value would record nothing, and the undo checks below would
            // have nothing to act on.
            ASSERT_FALSE(sameValue(before, value));
            filter->setValueForKey(value, key);
            EXPECT_TRUE(sameValue(filter->valueForKey(key), value));
            ASSERT_TRUE(canvas.undo->canUndo());
            canvas.undo->undo();
            EXPECT_TRUE(sameValue(filter->valueForKey(key), before));
            canvas.undo->redo();
            EXPECT_TRUE(sameValue(filter->valueForKey(key), value));
            // The redone action is still on the stack, so it is cleared before the same value is
            // set again; otherwise canUndo would be true for the old action. It also leaves the
            // stack empty for the next key and for the seeds.
            canvas.undo->removeAllActions();
            filter->setValueForKey(value, key);
            EXPECT_FALSE(canvas.undo->canUndo()) << "an equal value records nothing";
        }
        // Seeds: stored (a new one for 0), never undone.
        for (const char* seedKey : {"distanceRandomizeSeed", "grassRotationRandomizeSeed", "pathPositionRandomnessSeed",
                                    "crackWiggleRotationRandomizeSeed", "branchDirectionRandomizeSeed"}) {
            // The list holds seed keys of several classes; a key that the class at hand does not
            // have reads as null and is passed over.
            if (filter->valueForKey(seedKey).isNull())
                continue;
            SCOPED_TRACE(seedKey);
            EXPECT_NE(filter->valueForKey(seedKey).toDouble().value_or(0), 0.0) << "a new filter has a seed";
            filter->setValueForKey(Value(std::int64_t(12345)), seedKey);
            EXPECT_EQ(filter->valueForKey(seedKey).int64Value(), 12345);
            // 0 is not kept as a seed: setting it asks for a new one, so the value read back must
            // be something other than 0. The new value is random, which is why only that much is
            // checked.
            filter->setValueForKey(Value(std::int64_t(0)), seedKey);
            EXPECT_NE(filter->valueForKey(seedKey).int64Value(), 0);
            EXPECT_FALSE(canvas.undo->canUndo());
        }
    }
}

TEST(OuterDecorationModel, CopiesAndArchivesKeepEveryValueAndDrawTheSameDecorations)
{
    for (const auto& kind : allKinds()) {
        SCOPED_TRACE(kind.className);
        auto filter = kind.make();
        for (const auto& [key, value] : kind.changes)
            filter->setValueForKey(value, key);
        // Two ways of duplicating the same changed filter are tested side by side: a copy in
        // memory and a trip through an archive. Both must carry the values by themselves, as
        // neither filter is added to an object that could assign defaults.
        auto copy = platform::copyAs<MNBaseFilter>(std::static_pointer_cast<platform::Object>(filter));
        auto read = roundTrip(filter, kind.className);
        ASSERT_TRUE(copy);
        ASSERT_TRUE(read);
        // Compares addresses, so the filter read back must have the very same class object and not
        // just a class of equal name.
        EXPECT_EQ(&read->objectClass(), &filter->objectClass());
        for (const auto& [key, value] : kind.changes) {
            EXPECT_TRUE(sameValue(copy->valueForKey(key), value)) << key;
            EXPECT_TRUE(sameValue(read->valueForKey(key), value)) << key;
        }
        // A kind that is not a Decorations has no decoration path to compare, so for it the test
        // ends with the values.
        auto decorations = std::dynamic_pointer_cast<Decorations>(filter);
        if (!decorations)
            continue;
        const Path drawn = decorationsOf(*decorations);
        // Without this check two empty paths would compare equal and the test would pass with
        // nothing drawn.
        EXPECT_FALSE(drawn.isEmpty());
        EXPECT_TRUE(decorationsOf(*std::dynamic_pointer_cast<Decorations>(copy)) == drawn) << "the copy draws the same";
        EXPECT_TRUE(decorationsOf(*std::dynamic_pointer_cast<Decorations>(read)) == drawn) << "so does the reread one";
    }
}

// A new decoration starts from its own numbers; added to an object, those that suit a size are
// scaled by its smaller side against 200 and held to their ranges, the others stay.
TEST(OuterDecorationModel, ANewDecorationStartsFromItsOwnDefaultsAndSizesThemToTheObject)
{
    // One property with its value in a new filter and its value after the filter was added to an
    // object whose smaller side is 100. Equal numbers in both columns mark a property that does
    // not depend on size.
    struct Default {
        const char* key;
        double unsized;
        double forSmallerSide100;
    };
    struct Case {
        const char* className;
        std::vector<Default> defaults;
    };
    // The second number is the first times 100 / 200 where the property suits a size: a
    // branchLength of 75 becomes 37.5. Angles, randomness factors, counts and modes keep their
    // number.
    const Case cases[] = {
        {"MNBranchesPathGeneratorFilter",
         {{"branchLength", 75, 37.5}, {"branchLengthRandomnessFactor", 0.4, 0.4}, {"branchWidth", 5, 2.5},
          {"branchWidthRandomnessFactor", 0.4, 0.4}, {"branchDirection", 0, 0},
          {"branchDirectionRandomnessFactor", 0.3, 0.3}, {"distanceOnPath", 20, 10},
          {"distanceOnPathRandomnessFactor", 0.4, 0.4}}},
        {"MNCracksPathGeneratorFilter",
         {{"crackLength", 70, 35}, {"crackLengthRandomness", 0.5, 0.5}, {"crackWidth", 2, 1},
          {"crackWiggleness", 0.7, 0.7}, {"crackWiggleCount", 7, 7}, {"pathTraverseMode", 2, 2}}},
        {"MNGrassPathGeneratorFilter",
         {{"grassLength", 30, 15}, {"grassWidth", 4, 2}, {"grassRotation", 45, 45},
          {"grassRotationRandomnessFactor", 0.5, 0.5}, {"grassStartRotation", 45, 45}, {"grassEndRotation", -45, -45},
          // Half of 6 is below the least spacing of 4.
          {"distanceOnPath", 6, 4}}},
        {"MNSpikesPathGeneratorFilter",
         {{"spikeLength", 15, 7.5}, {"spikeWidth", 7.5, 3.75}, {"spikeRotation", 0, 0}, {"distanceOnPath", 15, 7.5},
          {"distanceOnPathRandomnessFactor", 0, 0}}},
        {"MNInnerSpikesPathGeneratorFilter", {{"spikeLength", 8, 4}, {"spikeWidth", 7.5, 3.75}}},
    };
    // A missing or non-numeric property becomes NaN, which equals nothing, so a wrong key fails
    // the comparison instead of passing as 0.
    const auto numberOf = [](const std::shared_ptr<MNBaseFilter>& filter, const char* key) {
        const auto value = filter->valueForKey(key).toDouble();
        return value ? *value : std::numeric_limits<double>::quiet_NaN();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        auto unsized = MNFilterClass::named(c.className).newFilter();
        ASSERT_TRUE(unsized);
        Canvas canvas;
        // The sides differ on purpose. Sizing by the width would give 400 / 200 = 2 and a
        // branchLength of 150; only the smaller side gives the expected factor of 0.5.
        auto rect = canvas.place<MNRectObject>({0, 0, 400, 100});
        auto sized = MNFilterClass::named(c.className).newFilter();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(sized, rect);
        for (const Default& d : c.defaults) {
            EXPECT_FLOAT_EQ(float(numberOf(unsized, d.key)), float(d.unsized)) << d.key;
            EXPECT_FLOAT_EQ(float(numberOf(sized, d.key)), float(d.forSmallerSide100)) << d.key;
        }
    }
}

TEST(OuterDecorationModel, ADocumentWithEveryMemberSavesAndReopensEqualAndDrawsTheSame)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    canvas->setSize({600, 300});
    for (std::size_t k = 0; k < allKinds().size(); ++k) {
        const auto& kind = allKinds()[k];
        auto rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        // The transform takes the unit square to 90 by 70 at a cell of a grid four columns wide
        // with steps of 140. For k = 5 that is column 1, row 1, so the corner is (170, 170). k / 4
        // has to be an integer division, done before the conversion to double, to give a whole
        // row.
        rect->setMaskTransform(
            platform::AffineTransform(90, 0, 0, 70, 30 + 140 * double(k % 4), 30 + 140 * double(k / 4)));
        canvas->addObject(rect);
        auto filter = kind.make();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
        // The changes are made after adding, because adding assigns sized defaults and could
        // replace values set earlier.
        for (const auto& [key, value] : kind.changes)
            filter->setValueForKey(value, key);
    }
    const auto bytes = MNDocument::archiveDocument(document);
    ASSERT_TRUE(bytes);
    auto reopened = std::dynamic_pointer_cast<MNDocument>(MNDocument::unarchiveDocumentWithData(*bytes));
    ASSERT_TRUE(reopened);
    const auto& objects = reopened->primaryObjectsContainer()->objects();
    // Fatal on purpose: the loop below uses one index for both the reopened objects and the table,
    // so the counts must match and the objects must have kept their order.
    ASSERT_EQ(objects.size(), allKinds().size());
    for (std::size_t k = 0; k < objects.size(); ++k) {
        const auto& kind = allKinds()[k];
        SCOPED_TRACE(kind.className);
        const auto& filters = objects[k]->filterCollection()->filters();
        ASSERT_EQ(filters.size(), 1u);
        EXPECT_EQ(MNFilterClass::ofFilter(*filters[0]).name(), kind.className);
        for (const auto& [key, value] : kind.changes)
            EXPECT_TRUE(sameValue(filters[0]->valueForKey(key), value)) << key;
    }
    // Draws a container once at scale 1 through a compositor of its own, so the original and the
    // reopened document take the same path to pixels. Automatic rebuilding is off because the one
    // image is asked for explicitly. If no image comes out, a null image is returned for the
    // caller to check.
    const auto draw = [](const std::shared_ptr<MNObjectsContainer>& container) {
        auto compositor = MNCompositor::create(container, nullptr, 0);
        compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
        auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(1);
        compositor->teardown();
        return image ? image->createCGImageRef().convertedToBGRA() : platform::Image();
    };
    const platform::Image before = draw(canvas);
    const platform::Image after = draw(reopened->primaryObjectsContainer());
    ASSERT_FALSE(before.isNull());
    // The pixel loop reads both images at the same coordinates, so their sizes must agree before
    // it starts.
    ASSERT_EQ(before.width(), after.width());
    ASSERT_EQ(before.height(), after.height());
    int differing = 0;
    // The negated result adds 0 or 1, so a failure reports how many pixels differ instead of one
    // message for each pixel.
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            differing += !near(bgraAt(before, x, y), bgraAt(after, x, y), 1);
    EXPECT_EQ(differing, 0) << "the reopened document draws the same";
    document->teardown();
    reopened->teardown();
}

TEST(OuterDecorationModel, NumbersFromADocumentAreHeldToTheirRanges)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A filter holding a number outside its range, and the number expected after an archive trip.
    // None of the ranges checked here expects a negative result, so an expected value below 0 is
    // free to mean that anything except 0 will do, as for a seed.
    struct Case
    {
        const char* name;
        std::function<std::shared_ptr<MNBaseFilter>()> stored;
        const char* className;
        const char* key;
        double expected;
    };
    const Case cases[] = {
        {"a huge wiggle count", [] {
             auto raw = std::make_shared<Raw<MNCracksPathGeneratorFilter>>();
             raw->initForCopyOrDecoder(false);
             // The 1 is widened before the shift, since shifting a plain int by 62 would be
             // undefined. The result is far beyond a 32-bit integer, so holding it to 10 has to
             // happen in 64 bits.
             raw->store([](auto& v) { v.crackWiggleCount = std::int64_t(1) << 62; });
             return std::shared_ptr<MNBaseFilter>(raw);
         }, "MNCracksPathGeneratorFilter", "crackWiggleCount", 10},
        {"a negative wiggle count", [] {
             auto raw = std::make_shared<Raw<MNCracksPathGeneratorFilter>>();
             raw->initForCopyOrDecoder(false);
             raw->store([](auto& v) { v.crackWiggleCount = -7; });
             return std::shared_ptr<MNBaseFilter>(raw);
         }, "MNCracksPathGeneratorFilter", "crackWiggleCount", 0},
        {"a distance that is not a number", [nan] {
             auto raw = std::make_shared<Raw<MNGrassPathGeneratorFilter>>();
             raw->initForCopyOrDecoder(false);
             // NaN compares false with both ends of a range, yet it has to come back as a usable
             // distance: 4, the same least spacing that a too small number is held to.
             raw->store([nan](auto& v) { v.distanceOnPath = nan; });
             return std::shared_ptr<MNBaseFilter>(raw);
         }, "MNGrassPathGeneratorFilter", "distanceOnPath", 4},
        {"an endless blade", [] {
             auto raw = std::make_shared<Raw<MNGrassPathGeneratorFilter>>();
             raw->initForCopyOrDecoder(false);
             raw->store([](auto& v) { v.grassWidth = 1e30; });
             return std::shared_ptr<MNBaseFilter>(raw);
         }, "MNGrassPathGeneratorFilter", "grassWidth", 30},
        {"an unknown traverse mode", [] {
             auto raw = std::make_shared<Raw<MNCirclesPathDecorationPathGeneratorFilter>>();
             raw->initForCopyOrDecoder(false);
             raw->store([](auto& v) { v.pathTraverseMode = 9; });
             return std::shared_ptr<MNBaseFilter>(raw);
         }, "MNCirclesPathDecorationPathGeneratorFilter", "pathTraverseMode", 2},
        {"a huge replication count", [] {
             auto outlines = MNBaseFilter::createNewFilter<MNSeparateOutlinesPathGeneratorFilter>();
             outlines->setReplicationCount(std::int64_t(1) << 40);
             return std::shared_ptr<MNBaseFilter>(outlines);
         }, "MNSeparateOutlinesPathGeneratorFilter", "replicationCount", 20},
        {"a seed of 0 becomes a new one", [] {
             auto raw = std::make_shared<Raw<MNSplatterPathGeneratorFilter>>();
             raw->initForCopyOrDecoder(false);
             raw->store([](auto& v) { v.splatterSizeRandomnessSeed = 0; });
             return std::shared_ptr<MNBaseFilter>(raw);
         }, "MNSplatterPathGeneratorFilter", "splatterSizeRandomnessSeed", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = roundTrip(c.stored(), c.className);
        ASSERT_TRUE(read);
        const double value = read->valueForKey(c.key).toDouble().value_or(nan);
        if (c.expected < 0) {
            EXPECT_NE(value, 0.0);
        } else {
            EXPECT_EQ(value, c.expected);
        }
    }
    // What a setter stores beyond the editor's range (a script may) is held when a pass reads it.
    auto cracks = MNBaseFilter::createNewFilter<MNCracksPathGeneratorFilter>();
    cracks->setCrackWiggleCount(1000);
    // The setter's number and the number used for drawing are separate things: the range is
    // applied to a snapshot, so 1000 wiggles are read as 10 and a distance of 0.001 as 4.
    EXPECT_EQ(cracks->heldValues(*cracks->parameterSnapshot()).crackWiggleCount, 10);
    cracks->setDistanceOnPath(0.001);
    EXPECT_EQ(cracks->heldValues(*cracks->parameterSnapshot()).distanceOnPath, 4);
    auto outlines = MNBaseFilter::createNewFilter<MNSeparateOutlinesPathGeneratorFilter>();
    outlines->setReplicationCount(-3);
    EXPECT_EQ(outlines->heldValues().replicationCount, 0);
}

namespace {

// A rectangle with separated outlines and a compositor to look at the result. A test changes the
// filter and calls copies() again to see the effect; planes fetched earlier describe the earlier
// state.
struct OutlinesScene
{
    Canvas canvas{{300, 300}};
    std::shared_ptr<MNRectObject> rect;
    std::shared_ptr<MNSeparateOutlinesPathGeneratorFilter> outlines;
    std::shared_ptr<MNCompositor> compositor;

    OutlinesScene()
    {
        rect = canvas.place<MNRectObject>(Rect(100, 100, 100, 80));
        outlines = MNBaseFilter::createNewFilter<MNSeparateOutlinesPathGeneratorFilter>();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(outlines, rect);
        compositor = canvas.compositor();
    }
    // Runs before the members are destroyed, so the compositor is torn down while the canvas, the
    // rectangle and the filter still exist.
    ~OutlinesScene() { compositor->teardown(); }
    // The copies' planes, first copy first.
    std::vector<std::shared_ptr<PathPlane>> copies()
    {
        // Rebuilds at once, so the planes show the settings as they are at the call and the test
        // has no pending update to wait for.
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        std::vector<std::shared_ptr<PathPlane>> planes;
        for (std::int32_t i = 0; i < 20; ++i) {
            // Copy i is found under plane index i + 10. The search ends at the first index without
            // a plane, so the size of the result is the number of copies in an unbroken run; the
            // limit of 20 is the largest count the filter is held to.
            const auto identifier = Representation::planeIdentifierForFilter(outlines.get(), i + 10, PathPlane::classInfo());
            auto representation = representationOf(*compositor, rect);
            auto plane = std::dynamic_pointer_cast<PathPlane>(representation->planeForIdentifier(identifier));
            if (!plane)
                break;
            planes.push_back(plane);
        }
        return planes;
    }
    // Reads a plane's colour from its first draw modifier. A plane without one, or with one that
    // is not a colour fill, gives the clear colour, so a lost paint shows up as a wrong colour and
    // not as a crash.
    static platform::Color paintOf(const PathPlane& plane)
    {
        auto fill = plane.pathDrawModifiers().empty()
                        ? nullptr
                        : std::dynamic_pointer_cast<MNFillWithColorFilter>(plane.pathDrawModifiers().front());
        return fill ? fill->colorAfterModifiers({}) : platform::Color::clear();
    }
};

void expectColor(const platform::Color& color, std::array<double, 4> rgba)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(color.components[i], rgba[std::size_t(i)], 1e-6) << i;
}

} // namespace

TEST(SeparateOutlines, CopiesAreShiftedStrokesColouredFromThePrimaryToTheSecondaryColour)
{
    OutlinesScene scene;
    scene.outlines->setOffset(0);
    scene.outlines->setStrokeLineWidth(3);
    // With effects scaled by 2 a scaled line would be 6 wide; the check for 3 below shows that the
    // width is taken as set. The scaling stays on for the rest of the test.
    scene.rect->setEffectsScaling(2);
    auto copies = scene.copies();
    ASSERT_EQ(copies.size(), 4u);
    const Rect mask = representationOf(*scene.compositor, scene.rect)->maskPlaneRect();
    for (const auto& plane : copies) {
        EXPECT_EQ(plane->rect(), copies.front()->rect()) << "offset 0: every copy on the object";
        ASSERT_TRUE(plane->pathDescriptor());
        EXPECT_EQ(plane->pathDescriptor()->pathMode(), MNPathDescriptor::kPathModeStroke);
        EXPECT_FLOAT_EQ(plane->pathDescriptor()->strokeLineWidth(), 3.f) << "the width is not scaled";
    }
    EXPECT_NEAR(copies.front()->rect().origin.x, mask.origin.x, 1e-9);
    EXPECT_GT(copies.front()->sorting(), copies.back()->sorting()) << "the first copy is drawn on top";
    EXPECT_FALSE(copies.front()->representingPlanes().empty()) << "the first copy stands for the object";

    struct Case
    {
        std::int64_t count;
        std::vector<std::array<double, 4>> colors;
    };
    // Copy i of n is expected at i / (n - 1) of the way between the colours. For three copies the
    // middle one is at 1 / 2: green goes from 0 to 0.5 and blue from 1 to 0.5. A single copy has
    // no such fraction and takes the primary colour.
    const Case cases[] = {
        {1, {{1, 0, 1, 1}}},
        {2, {{1, 0, 1, 1}, {1, 1, 0, 1}}},
        {3, {{1, 0, 1, 1}, {1, 0.5, 0.5, 1}, {1, 1, 0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        scene.outlines->setReplicationCount(c.count);
        copies = scene.copies();
        ASSERT_EQ(copies.size(), c.colors.size());
        for (std::size_t i = 0; i < copies.size(); ++i)
            expectColor(OutlinesScene::paintOf(*copies[i]), c.colors[i]);
    }

    // Shifted by up to the offset on each axis, not scaled; copies 25 and up repeat 0 and up.
    scene.outlines->setOffset(10);
    // Effects are still scaled by 2 here, so a scaled offset could move a copy by up to 20; the
    // limit of 10 would catch that.
    copies = scene.copies();
    for (const auto& plane : copies) {
        EXPECT_LE(std::fabs(plane->rect().origin.x - mask.origin.x), 10.0);
        EXPECT_LE(std::fabs(plane->rect().origin.y - mask.origin.y), 10.0);
    }
    const std::int64_t seed = scene.outlines->pathPositionRandomnessSeed();
    // The shift depends only on the arguments, so it can be checked without rendering: index 25
    // must give the rectangle of index 0, 26 that of index 1, and so on.
    for (std::int64_t i = 0; i < 5; ++i)
        EXPECT_EQ(MNSeparateOutlinesPathGeneratorFilter::shiftedRect(mask, seed, i + 25, 10),
                  MNSeparateOutlinesPathGeneratorFilter::shiftedRect(mask, seed, i, 10));
    // Without this, a function that shifted every copy by the same amount would satisfy the checks
    // above.
    EXPECT_NE(MNSeparateOutlinesPathGeneratorFilter::shiftedRect(mask, seed, 1, 10),
              MNSeparateOutlinesPathGeneratorFilter::shiftedRect(mask, seed, 0, 10));
}

TEST(SeparateOutlines, ANewColourRendersAgainAndACountOf0LeavesTheObjectAsItIs)
{
    OutlinesScene scene;
    auto copies = scene.copies();
    ASSERT_EQ(copies.size(), 4u);
    // Holding the pointer keeps the paint alive, so a new paint could not turn up at the same
    // address and pass for the old one in the comparison below.
    const auto paint = copies.front()->pathDrawModifiers().front();
    scene.outlines->primaryColorHandle()->setNewOrEqualColorWithRAndGAndBAndA(0, 0, 1, 1);
    copies = scene.copies();
    expectColor(OutlinesScene::paintOf(*copies.front()), {0, 0, 1, 1});
    EXPECT_EQ(copies.front()->pathDrawModifiers().front(), paint) << "the plane keeps its paint, recoloured";

    // Count 0 (from a document): no copies, and the rectangle draws itself again.
    auto raw = scene.outlines;
    raw->setReplicationCount(0);
    copies = scene.copies();
    EXPECT_TRUE(copies.empty());
    const platform::Image image = scene.canvas.render();
    // (150, 140) is the centre of the rectangle, 40 from its nearest edge, and component 3 is
    // alpha. A line along the edges would leave this spot empty, so paint here comes from the
    // fill.
    EXPECT_GT(bgraAt(image, 150, 140)[3], 200) << "the object's own fill is back";
}

TEST(OuterDecorationModel, AConvertedDecorationKeepsItsColourAsAFill)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>(Rect(50, 50, 80, 60));
    auto grass = MNBaseFilter::createNewFilter<MNGrassPathGeneratorFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(grass, rect);
    // Set after adding, so that the defaults assigned there cannot replace the colour the test
    // looks for.
    grass->colorHandle()->setNewOrEqualColorWithRAndGAndBAndA(0.1, 0.6, 0.2, 1);
    auto compositor = canvas.compositor();
    // The conversion is given this compositor, so the decoration's planes are built before it is
    // asked.
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    ASSERT_TRUE(grass->filterCanBeConvertedToPathObjectWithPlanesFromCompositor());
    auto converted = grass->convertToPathObjectUsingCompositorInDocumentCanvasViewOfObject(*compositor, nullptr, rect);
    ASSERT_TRUE(converted);
    std::shared_ptr<MNFillWithColorFilter> fill;
    // The fill is searched by type, since the converted object may carry other filters as well; if
    // there were several colour fills, the last would be taken.
    for (const auto& filter : converted->filterCollection()->filters())
        if (auto found = std::dynamic_pointer_cast<MNFillWithColorFilter>(filter))
            fill = found;
    ASSERT_TRUE(fill) << "the decoration colour becomes a colour fill";
    expectColor(fill->colorAfterModifiers({}), {0.1, 0.6, 0.2, 1});
    EXPECT_FALSE(MNBaseFilter::createNewFilter<MNCracksPathGeneratorFilter>()
                     ->filterCanBeConvertedToPathObjectWithPlanesFromCompositor())
        << "cut-out decorations are not converted";
    compositor->teardown();
}
