/*
 * These tests check small helpers that have little in common: launch counters, a slider mapping,
 * array functions, a resource search and vector values. The launch tests keep their state in a
 * defaults file inside a temporary directory made for each test. The log sink and the list of
 * search bundles are shared by the whole process, so the tests that change them set them back
 * before they end. Most array tests turn on the difference between equal values and the identical
 * object, which is why they use new plain objects as well as strings.
 */
#include "core/helpers/CrashChecker.h"
#include "core/helpers/HVArrayAdditions.h"
#include "core/helpers/HVFilesHelper.h"
#include "core/helpers/HVNormalValue.h"
#include "core/helpers/HelperLog.h"
#include "core/helpers/SliderValueMapper.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using platform::Value;
using platform::ValueArray;

namespace {

std::filesystem::path freshTempDir(const std::string& name)
{
    // The process id keeps test programs that run side by side apart. Anything an earlier process
    // with the same id left behind is deleted first, so the directory returned exists and is
    // empty.
    auto dir = std::filesystem::temp_directory_path() / ("mondrel_helpers_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

ValueArray letters(std::initializer_list<const char*> items)
{
    ValueArray a;
    for (const char* s : items)
        a.emplace_back(s);
    return a;
}

std::shared_ptr<platform::Object> newObject()
{
    // Each call makes a separate instance, so two results are identical only if they are the same
    // pointer.
    return std::make_shared<platform::Object>();
}

} // namespace

// --- Launch statistics

class CrashCheckerTest : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so no counters pass from one test to
    // the next. TearDown also runs after a failed assertion.
    void SetUp() override { dir = freshTempDir("crash"); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(CrashCheckerTest, FirstAndSecondStartWithoutNormalQuit)
{
    platform::UserDefaults defaults((dir / "defaults.plist").string());
    CrashChecker checker(defaults);
    // The first start finds no mark from an earlier run, so it counts as a launch without a crash
    // before it. It leaves the mark set while the program runs.
    checker.appHasStartedUp();
    EXPECT_TRUE(checker.firstLaunchDate().has_value());
    EXPECT_EQ(checker.totalLaunchCount(), 1);
    EXPECT_EQ(checker.totalLaunchesAfterLastCrash(), 1);
    EXPECT_TRUE(defaults.boolForKey("didExitUngracefully"));
    const auto firstDate = checker.firstLaunchDate();

    // The mark is still set, which is read as a crash: the crash count goes to 1 and the launches
    // since then go back to 0. The total rises either way, and the first launch date stays.
    checker.appHasStartedUp(); // no appIsAboutToGracefullyExit in between
    EXPECT_EQ(checker.totalLaunchesWithCrashBefore(), 1);
    EXPECT_EQ(checker.totalLaunchesAfterLastCrash(), 0);
    EXPECT_EQ(checker.totalLaunchCount(), 2);
    EXPECT_EQ(checker.firstLaunchDate()->timeIntervalSinceReferenceDate(), firstDate->timeIntervalSinceReferenceDate());

    // The normal exit takes the mark away, so the next start adds to the launches since the last
    // crash (0 to 1) and leaves the crash count at 1.
    checker.appIsAboutToGracefullyExit();
    checker.appHasStartedUp();
    EXPECT_EQ(checker.totalLaunchesWithCrashBefore(), 1);
    EXPECT_EQ(checker.totalLaunchesAfterLastCrash(), 1);
}

TEST_F(CrashCheckerTest, ReviewRule)
{
    platform::UserDefaults defaults((dir / "defaults.plist").string());
    CrashChecker checker(defaults);
    // With no launches the quote is 0 rather than the result of 0 / 0.
    EXPECT_EQ(checker.crashQuote(), 0);
    EXPECT_FALSE(checker.appropriateToAskForUserReview()); // no first launch yet

    // The values are written straight to the defaults after the checker was built, so it has to
    // read them anew on each question. The first launch is put two days back (2 * 86400 seconds).
    defaults.setDateForKey(platform::Date::now().dateByAddingTimeInterval(-2 * 86400), "firstLaunchDate");
    defaults.setIntegerForKey(100, "totalLaunchCount");
    defaults.setIntegerForKey(5, "totalLaunchesWithCrashBefore");
    defaults.setIntegerForKey(10, "totalLaunchesAfterLastCrash");
    // 5 crashes in 100 launches give 0.05, and exactly this value is already too much; 4 in 100
    // passes below.
    EXPECT_DOUBLE_EQ(checker.crashQuote(), 0.05);
    EXPECT_FALSE(checker.appropriateToAskForUserReview());

    defaults.setIntegerForKey(4, "totalLaunchesWithCrashBefore");
    EXPECT_TRUE(checker.appropriateToAskForUserReview());
    // The crash quote is still 0.04 and the date is old enough, so three launches since the last
    // crash are what turns the answer to no.
    defaults.setIntegerForKey(3, "totalLaunchesAfterLastCrash");
    EXPECT_FALSE(checker.appropriateToAskForUserReview());
    defaults.setIntegerForKey(4, "totalLaunchesAfterLastCrash");
    defaults.setDateForKey(platform::Date::now().dateByAddingTimeInterval(-3600), "firstLaunchDate");
    EXPECT_FALSE(checker.appropriateToAskForUserReview());
}

// --- Slider mapping

TEST(SliderValueMapper, MapsByTheFirstMatchingRange)
{
    SliderValueMapper mapper;
    mapper.addSliderRangeFromSliderValueToSliderValueToValueFromToValue(0, 50, 0.1, 1);
    mapper.addSliderRangeFromSliderValueToSliderValueToValueFromToValue(50, 100, 2, 64);
    // 25 is halfway through 0 to 50, so the result is 0.1 + 0.5 * 0.9 = 0.55.
    EXPECT_DOUBLE_EQ(mapper.convertSliderValueToValue(25), 0.55);
    // 50 lies in both ranges. The second one would give 2, so the order in which ranges are added
    // matters.
    EXPECT_DOUBLE_EQ(mapper.convertSliderValueToValue(50), 1); // on the border: the first range
    // 75 is halfway through the second range: 2 + 0.5 * 62 = 33. The way back picks its range by
    // the value, and 33 lies only in the second.
    EXPECT_DOUBLE_EQ(mapper.convertSliderValueToValue(75), 33);
    EXPECT_DOUBLE_EQ(mapper.convertValueToSliderValue(33), 75);

    std::vector<std::string> lines;
    // The sink writes to a local vector by reference, so the previous sink must be back in place
    // before this test returns.
    auto previous = HelperLog::setSink(
        [&](HelperLog::Channel, std::string_view, int, std::string_view message) { lines.emplace_back(message); });
    EXPECT_EQ(mapper.convertSliderValueToValue(101), 0);
    // NaN fails every comparison with a range's bounds, so it ends like a value outside all
    // ranges: 0 and one log message.
    EXPECT_EQ(mapper.convertValueToSliderValue(std::nan("")), 0);
    HelperLog::setSink(previous);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Slider Value Mapper out of range");

    // A range of zero width maps to its start instead of 0/0.
    SliderValueMapper point;
    point.addSliderRangeFromSliderValueToSliderValueToValueFromToValue(5, 5, 7, 9);
    EXPECT_EQ(point.convertSliderValueToValue(5), 7);
    point.teardown();
    EXPECT_TRUE(point.rangeDictionaries().empty());
}

// --- Arrays

TEST(ArrayAdditions, Permutations)
{
    const auto three = HVArrayAdditions::allPermutations(letters({"a", "b", "c"}));
    ASSERT_TRUE(three);
    ASSERT_EQ(three->size(), 6u);
    EXPECT_EQ(three->front(), letters({"a", "b", "c"}));
    // The order is that of the positions counted upwards: 0 1 2, then 0 2 1, up to 2 1 0.
    EXPECT_EQ((*three)[1], letters({"a", "c", "b"}));
    EXPECT_EQ(three->back(), letters({"c", "b", "a"}));
    // An empty input gives no result at all, not a list with one empty permutation.
    EXPECT_FALSE(HVArrayAdditions::allPermutations({}));

    const auto nine = HVArrayAdditions::allPermutations(letters({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // Nine elements have 9! = 362880 orders, so the result is cut off at 20000.
    EXPECT_EQ(nine->size(), 20000u);

    std::int64_t last[] = {2, 1, 0};
    // The second argument is the last index, not the number of items. A falling sequence has no
    // successor, which is reported as null.
    EXPECT_EQ(pc_next_permutation(last, 2), nullptr);
    // The equal pair 1, 1 doesn't rise, so the 0 in front is the place to change, and the next
    // order is 1, 0, 1.
    std::int64_t withRepeats[] = {0, 1, 1};
    ASSERT_NE(pc_next_permutation(withRepeats, 2), nullptr);
    EXPECT_EQ(withRepeats[0], 1);
    EXPECT_EQ(withRepeats[1], 0);
    EXPECT_EQ(withRepeats[2], 1);
}

TEST(ArrayAdditions, SubArraysKeepDuplicatesAndAreBounded)
{
    const auto subs = HVArrayAdditions::allSubArraysEmittingObjects(letters({"a", "b"}));
    // Each array is followed by what remains after leaving out each element in turn: {a, b},
    // without a {b}, then {}, and without b {a}, then {} again. The count for n elements is 1 + n
    // times the count for n - 1, so 1, 2, 5 for zero, one and two.
    const std::vector<ValueArray> expected{letters({"a", "b"}), letters({"b"}), {}, letters({"a"}), {}};
    EXPECT_EQ(subs, expected);
    // Twelve elements would give about 1.3 billion arrays.
    const auto many = HVArrayAdditions::allSubArraysEmittingObjects(
        letters({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    EXPECT_EQ(many.size(), HVArrayAdditions::kMaximumArrangements);
}

TEST(ArrayAdditions, IdentitySearchOrders)
{
    const auto x = newObject();
    const ValueArray array{Value(newObject()), Value(x), Value(newObject()), Value(x), Value(newObject())};
    struct Case {
        std::int64_t start;
        bool wraps;
        bool reverse;
        std::int64_t expected;
    };
    // x sits at 1 and 3 of five. Wrapping from 4 goes on at 0 and finds 1; wrapping backwards from
    // 0 goes on at 4 and finds 3. Start positions outside are moved to the nearest end, so 10 acts
    // as 4 and -5 as 0.
    const Case cases[] = {
        {0, false, false, 1}, {2, false, false, 3}, {4, false, false, HVArrayAdditions::kNotFound},
        {4, true, false, 1},  {2, false, true, 1},  {0, false, true, HVArrayAdditions::kNotFound},
        {0, true, true, 3},   {10, false, true, 3}, {-5, false, false, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HVArrayAdditions::indexOfObjectIdenticalToStartSearchAtIndexWrapsReverse(array, Value(x), c.start,
                                                                                          c.wraps, c.reverse),
                  c.expected)
            << c.start << " " << c.wraps << " " << c.reverse;
    }
    // Start 10 on five elements starts at index 4.
    const ValueArray lastIsX{Value(newObject()), Value(newObject()), Value(newObject()), Value(newObject()), Value(x)};
    // The start position itself is examined, otherwise the only match at 4 would be missed.
    EXPECT_EQ(HVArrayAdditions::indexOfObjectIdenticalToStartSearchAtIndexWrapsReverse(lastIsX, Value(x), 10, false, false), 4);
    EXPECT_EQ(HVArrayAdditions::indexOfObjectIdenticalToStartSearchAtIndexWrapsReverse({}, Value(x), 0, true, true),
              HVArrayAdditions::kNotFound);

    EXPECT_EQ(HVArrayAdditions::countOfObjectIdenticalTo(array, Value(x)), 2);
    EXPECT_EQ(*HVArrayAdditions::indexesOfObjectIdenticalTo(array, Value(x)), (std::vector<std::int64_t>{1, 3}));
    // No match gives no list, so a caller must test the result before using it.
    EXPECT_FALSE(HVArrayAdditions::indexesOfObjectIdenticalTo(array, Value(newObject())));
}

// Objects of a class with value equality: equal is not identical.
TEST(ArrayAdditions, EqualButNotIdenticalIsNotFound)
{
    const Value a(std::string("same"));
    const auto first = newObject();
    const auto second = newObject();
    EXPECT_FALSE(HVArrayAdditions::isIdentical(Value(first), Value(second)));
    EXPECT_TRUE(HVArrayAdditions::isIdentical(Value(first), Value(first)));
    EXPECT_FALSE(HVArrayAdditions::intersectsArrayForIdenticalObjects({Value(first)}, {Value(second)}));
    EXPECT_TRUE(HVArrayAdditions::intersectsArrayForIdenticalObjects({Value(second), Value(first)}, {Value(first)}));
    // Numbers equal across kinds are not identical.
    EXPECT_FALSE(HVArrayAdditions::isIdentical(Value(1), Value(1.0)));
    EXPECT_TRUE(Value(1) == Value(1.0));
}

TEST(ArrayAdditions, RunsWithWrapAndReverse)
{
    const auto a = newObject(), b = newObject(), c = newObject();
    const ValueArray array{Value(a), Value(b), Value(c)};
    std::int64_t start = -1, end = -1;
    EXPECT_TRUE(HVArrayAdditions::findRangeOfObjectsIdenticalToAndReturnStartIndexAndReturnEndIndexReverseObjectsWraps(
        array, {Value(c), Value(a)}, &start, &end, false, true));
    // The run begins at c and continues at the front, so the end index may be smaller than the
    // start index.
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 0);
    EXPECT_FALSE(HVArrayAdditions::findRangeOfObjectsIdenticalToAndReturnStartIndexAndReturnEndIndexReverseObjectsWraps(
        array, {Value(c), Value(a)}, &start, &end, false, false));
    // In reverse the run is followed towards lower indexes: b at 1, then a at 0.
    EXPECT_TRUE(HVArrayAdditions::findRangeOfObjectsIdenticalToAndReturnStartIndexAndReturnEndIndexReverseObjectsWraps(
        array, {Value(b), Value(a)}, &start, &end, true, false));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 0);
    EXPECT_FALSE(HVArrayAdditions::findRangeOfObjectsIdenticalToAndReturnStartIndexAndReturnEndIndexReverseObjectsWraps(
        {}, {Value(a)}, &start, &end, false, true));
}

TEST(ArrayAdditions, RandomPicksDeltasAndReversal)
{
    const ValueArray twins = letters({"x", "x"});
    // Two equal items have just one visible order, so a shuffle can't insist on a result that
    // differs from its input.
    EXPECT_EQ(HVArrayAdditions::randomSortedArray(twins), twins);
    const ValueArray abc = letters({"a", "b", "c", "d"});
    auto shuffled = HVArrayAdditions::randomSortedArray(abc);
    EXPECT_EQ(shuffled.size(), 4u);
    // The order is random, so only the set of items can be checked.
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), abc.begin(), [](const Value& l, const Value& r) {
        return l == r;
    }));
    EXPECT_TRUE(HVArrayAdditions::randomObject({}).isNull());
    const Value picked = HVArrayAdditions::randomObject(abc);
    EXPECT_NE(std::find(abc.begin(), abc.end(), picked), abc.end());
    EXPECT_EQ(HVArrayAdditions::reversedArray(abc), letters({"d", "c", "b", "a"}));

    ValueArray added, deleted;
    HVArrayAdditions::deltaValuesWhenComparingToArrayAddedObjectsDeletedObjects(letters({"a", "b", "c"}),
                                                                              letters({"b", "d"}), &added, &deleted);
    // Added means present in the first array but not in the second, and deleted the other way
    // round. Both keep the order of their source.
    EXPECT_EQ(added, letters({"a", "c"}));
    EXPECT_EQ(deleted, letters({"d"}));
    // Either output may be null when the caller doesn't want it.
    HVArrayAdditions::deltaValuesWhenComparingToArrayAddedObjectsDeletedObjects(abc, abc, nullptr, nullptr);
}

// --- Bundles and vectors

TEST(FilesHelper, SearchesBundlesInOrder)
{
    const auto dir = freshTempDir("bundles");
    std::filesystem::create_directories(dir / "first");
    std::filesystem::create_directories(dir / "second");
    std::ofstream(dir / "second" / "Thing.txt") << "x";
    std::ofstream(dir / "first" / "Both.txt") << "1";
    std::ofstream(dir / "second" / "Both.txt") << "2";
    auto first = std::make_shared<platform::Bundle>("first", (dir / "first").string());
    auto second = std::make_shared<platform::Bundle>("second", (dir / "second").string());

    // The search list outlives a single test, so it is emptied here and again at the end, where it
    // would otherwise keep bundles whose directories are gone.
    HVFilesHelper::resetSearchBundles();
    EXPECT_TRUE(HVFilesHelper::bundlesToSearch().empty());
    HVFilesHelper::addBundleToSearchBundles(first);
    HVFilesHelper::addBundleToSearchBundles(second);
    HVFilesHelper::addBundleToSearchBundles(first);
    const auto bundles = HVFilesHelper::bundlesToSearch();
    // The first addition also brings in the core bundle at the front, and adding the first bundle
    // again changes nothing.
    ASSERT_EQ(bundles.size(), 3u); // the core bundle, then the two
    EXPECT_EQ(bundles[0]->name(), "core");
    EXPECT_EQ(HVFilesHelper::urlForResourceNamedWithExtension("Thing", "txt"), (dir / "second" / "Thing.txt").string());
    // Both bundles have this file; the one added earlier wins.
    EXPECT_EQ(HVFilesHelper::urlForResourceNamedWithExtension("Both", "txt"), (dir / "first" / "Both.txt").string());
    EXPECT_EQ(HVFilesHelper::urlForResourceNamedWithExtension("Missing", "txt"), "");
    EXPECT_EQ(HVFilesHelper::urlForResourceNamedWithExtension("", "txt"), "");
    // Seen from the first bundle this path leads to a file that exists, so the empty result shows
    // that the name itself is refused.
    EXPECT_EQ(HVFilesHelper::urlForResourceNamedWithExtension("../second/Thing", "txt"), "");
    HVFilesHelper::resetSearchBundles();
    std::filesystem::remove_all(dir);
}

TEST(VectorValues, NormalizeIsWithinTheFastReciprocalsError)
{
    // The length is 5, so the exact result would be 0.6 and 0.8.
    HVNormalValue n = HVNormalValue::vectorWithXYZ(3, 4, 0);
    n.normalize();
    EXPECT_NEAR(n.x(), 0.6f, 2e-3); // one Newton step: within 0.2 %
    EXPECT_NEAR(n.y(), 0.8f, 2e-3);
    EXPECT_EQ(n.z(), 0.0f);
    // A zero vector has no direction; dividing by its length would give NaN, so it has to stay
    // zero.
    HVNormalValue zero;
    zero.normalize();
    EXPECT_EQ(zero.x(), 0.0f);
    EXPECT_FALSE(std::isnan(zero.y()));
    HVVectorValue v = HVVectorValue::vectorWithXYZ(1, 2, 3);
    v.setZ(5);
    EXPECT_EQ(v.z(), 5.0f);
    EXPECT_TRUE(HVVectorValue::supportsSecureCoding());
}
