// Path brushes: the strokes brush and its segments and points, laying a pattern along a path,
// the thumbnail, and the presets on disk (built in and the user's own).

#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNPathBrush.h"
#include "core/paths_text/MNPathStrokesBrush.h"
#include "core/paths_text/MNPathStrokesBrushSegment.h"
#include "core/paths_text/MNPathStrokesBrushSegmentPoint.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <filesystem>
#include <memory>

namespace {

using platform::Point;
using platform::Rect;
using PointList = MNPathStrokesBrushSegment::PointList;

// A brush with a fixed pattern.
class FixedPatternBrush : public MNPathBrush {
public:
    explicit FixedPatternBrush(platform::Path pattern) : m_pattern(std::move(pattern)) {}
    // Each call wraps the same path in a new descriptor. The mapping tests can thus work with
    // exact pattern coordinates, independent of how strokes are built.
    std::shared_ptr<MNPathDescriptor> brushPattern() const override { return MNPathDescriptor::create(m_pattern); }

private:
    platform::Path m_pattern;
};

// An open path with a single straight piece, running from the first point to the second. The order
// matters, since it decides on which side of the line the pattern's upper half falls.
std::shared_ptr<MNPathDescriptor> line(Point from, Point to)
{
    platform::MutablePath path;
    path.moveTo(from);
    path.lineTo(to);
    return MNPathDescriptor::create(path.path());
}

// Joins the points in the given order and closes the contour, so the starting point need not be
// repeated at the end.
platform::Path polygon(std::initializer_list<Point> points)
{
    platform::MutablePath path;
    bool first = true;
    for (const Point& p : points) {
        if (first)
            path.moveTo(p);
        else
            path.lineTo(p);
        first = false;
    }
    path.close();
    return path.path();
}

// Counts brush-change notifications for one brush.
struct ChangeCounter {
    explicit ChangeCounter(const std::shared_ptr<MNPathBrush>& brush)
    {
        // Observing with the brush as sender leaves out changes of other brushes. The callback
        // holds this counter's address, so the counter must stay where it was constructed while it
        // is registered.
        token = platform::NotificationCenter::defaultCenter().addObserver(
            MNPathBrushChangedNotificationName, brush.get(), [this](const platform::Notification&) { ++count; });
    }
    int count = 0;
    platform::ObserverToken token;
};

// Drops the coordinates, so tests can compare the sequence of moves, lines and curves alone.
std::vector<platform::PathElementType> typesOf(const platform::Path& path)
{
    std::vector<platform::PathElementType> types;
    for (const auto& element : path.elements())
        types.push_back(element.type);
    return types;
}

} // namespace

// --- Strokes brush -----------------------------------------------------------------------------------

TEST(StrokesBrush, NewBrushHasOneDefaultStroke)
{
    auto brush = MNPathStrokesBrush::create();
    ASSERT_EQ(brush->segments().size(), 1u);
    EXPECT_TRUE(brush->isValid());
    const auto& points = brush->segments()[0]->points();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1]->position(), Point(100, 0));
    EXPECT_EQ(points[2]->width(), 20.0f);
    // The default points already stand in x order, so sorting returns the same point objects in
    // the same sequence.
    EXPECT_EQ(brush->segments()[0]->sortedPointsByXPosition(), points);
    // A point's width reaches to both sides of its position: the width of 20 at the last point
    // spans y from -20 to 20, which makes the bounds 40 high.
    const Rect bounds = brush->brushPatternBounds();
    EXPECT_NEAR(bounds.origin.x, 0, 1e-9);
    EXPECT_NEAR(bounds.size.width, 200, 1e-9);
    EXPECT_NEAR(bounds.origin.y, -20, 1e-9);
    EXPECT_NEAR(bounds.size.height, 40, 1e-9);
    EXPECT_EQ(brush->segments()[0]->title(), "Stroke 1");
    // The number in the title goes on from the strokes already there, one in a new brush.
    EXPECT_EQ(brush->addNewSegment()->title(), "Stroke 2");
}

TEST(StrokesBrush, SmoothnessDecidesCurvesOnBothEdges)
{
    using T = platform::PathElementType;
    auto brush = MNPathStrokesBrush::create();
    auto segment = brush->segments()[0];
    for (const auto& point : segment->points())
        point->setSmooth(false);
    // Forward edge, straight far cap, reverse edge: only lines.
    EXPECT_EQ(typesOf(segment->createPathRefForSegment()), (std::vector<T>{T::Move, T::Line, T::Line, T::Line, T::Line, T::Line}));

    for (const auto& point : segment->points())
        point->setSmooth(true);
    // With only the middle point sharp, the piece from the first to the middle point is a line and
    // the piece from the middle to the last is a curve. A piece therefore follows the point at its
    // right end, and the way back mirrors this so both edges match.
    segment->points()[1]->setSmooth(false);
    EXPECT_EQ(typesOf(segment->createPathRefForSegment()),
              (std::vector<T>{T::Move, T::Line, T::Cubic, T::Line, T::Cubic, T::Line}));

    // Points given out of order are used in x order.
    segment->points()[0]->setPosition(Point(300, 0));
    const auto sorted = segment->sortedPointsByXPosition();
    EXPECT_EQ(sorted.front()->position(), Point(100, 0));
    EXPECT_EQ(sorted.back()->position(), Point(300, 0));
    // The bounds start at 100 because no point is left at zero.
    EXPECT_NEAR(segment->segmentBounds().origin.x, 100, 1e-9);
}

TEST(StrokesBrush, PointsLimitTheirPositionAndNotifyOncePerChange)
{
    auto brush = MNPathStrokesBrush::create();
    auto point = brush->segments()[0]->points()[0];
    ChangeCounter changes(brush);
    // Only x is beyond its limit: 20000 becomes 10000, while -5 is kept. The limited value is
    // stored in one step, so one notification goes out.
    point->setPosition(Point(20000, -5));
    EXPECT_EQ(point->position(), Point(10000, -5));
    EXPECT_EQ(changes.count, 1);
    point->setWidth(7);
    // Setting the value a point already has sends nothing, so the count goes from 1 to 2 and not
    // to 3.
    point->setWidth(7);
    EXPECT_EQ(changes.count, 2);
    point->setPosition(Point(std::nan(""), 1));
    // A coordinate that is not a number ends at the lower limit, so it cannot spread into the
    // bounds or the outline.
    EXPECT_EQ(point->position().x, -10000);

    const auto rows = point->customPropertyEditDictionaries();
    ASSERT_EQ(rows.size(), 3u);
    // Each row names the property it edits. If the point did not answer to that key, the row would
    // have nothing to read or write.
    for (const auto& row : rows)
        EXPECT_TRUE(point->respondsToKey(*row.asDictionary()->at("ValueTargetKey").asString()));
}

TEST(StrokesBrush, ArchiveAndCopyKeepStrokesButNotPresetIdentity)
{
    auto brush = MNPathStrokesBrush::create();
    auto segment = brush->addNewSegment();
    // Two points instead of the default three make the second stroke distinct, so a reader that
    // merely rebuilt default strokes would fail the check below.
    segment->setPoints({segment->points()[0], segment->points()[2]});
    brush->setFileIdentifier(std::string("a.mondrelBrushPreset"));
    brush->setIsUserPreset(true);

    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(brush)));
    ASSERT_TRUE(bytes.ok());
    // The list of allowed classes names the base class, and the strokes brush derived from it is
    // accepted through that.
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNPathBrush"});
    ASSERT_TRUE(read.ok());
    auto back = read->objectAs<MNPathStrokesBrush>();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->segments().size(), 2u);
    EXPECT_EQ(back->segments()[1]->points().size(), 2u);
    // The links from a segment to its brush and from a point to its segment must lead to the newly
    // read objects. Otherwise a later change would be reported to the wrong brush or to none.
    EXPECT_EQ(back->segments()[1]->pathBrush(), back);
    EXPECT_EQ(back->segments()[1]->points()[0]->segment(), back->segments()[1]);
    // Equality covers the strokes and not the preset identity: the brush read back has no file
    // identifier, yet it equals the source.
    EXPECT_TRUE(back->isEqual(*brush));
    EXPECT_FALSE(back->fileIdentifier());

    auto copied = platform::copyAs<MNPathStrokesBrush>(brush);
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->isEqual(*brush));
    // The copy has segments of its own, so editing one brush leaves the other alone.
    EXPECT_NE(copied->segments()[0], brush->segments()[0]);
    EXPECT_EQ(copied->segments()[0]->pathBrush(), copied);
    EXPECT_FALSE(copied->fileIdentifier());
    EXPECT_FALSE(copied->isUserPreset());
}

TEST(StrokesBrush, BrushWithoutTwoPointStrokesIsInvalid)
{
    auto brush = MNPathStrokesBrush::create();
    auto segment = brush->segments()[0];
    // A stroke with one point has no extent along x. As it is the only stroke, the whole brush
    // becomes invalid.
    segment->setPoints({segment->points()[0]});
    EXPECT_FALSE(brush->isValid());
    // An invalid brush answers with a null image and no descriptor, so callers have to check both
    // results before use.
    EXPECT_TRUE(brush->createThumbnailWithMaximumSize({100, 100}).isNull());
    EXPECT_FALSE(brush->applyToPathDescriptorWithWidthAndDropSegmentsIfCollidingAndReverseBrush(
        *line(Point(0, 0), Point(100, 0)), 10, true, false));
}

TEST(StrokesBrush, ThumbnailFitsTheMaximumSize)
{
    auto image = MNPathStrokesBrush::create()->createThumbnailWithMaximumSize({100, 100});
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 100);
    // The pattern is 200 by 40. Fitting it into 100 by 100 takes a scale of 0.5 for both
    // directions, hence 100 by 20.
    EXPECT_EQ(image.height(), 20);
    // For a person to look at: the tapered default stroke, thin in the middle, widest at its end.
    auto large = MNPathStrokesBrush::create()->createThumbnailWithMaximumSize({400, 400});
    // Only the writing is asserted here; the picture itself is not compared with anything.
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-brush-thumbnail.png"), large));
}

// --- Laying a pattern along a path -------------------------------------------------------------------

TEST(PathBrush, StraightTargetSpansItsLengthAndTheBrushWidth)
{
    // A pattern 100 wide and 10 high, centred on y = 0, with a notch near its start.
    FixedPatternBrush brush(polygon({{0, -5}, {100, -5}, {100, 5}, {10, 5}, {10, 0}, {0, 0}}));
    auto result = brush.applyToPathDescriptorWithWidthAndDropSegmentsIfCollidingAndReverseBrush(
        *line(Point(0, 0), Point(200, 0)), 15, true, false);
    ASSERT_TRUE(result && result->pathRef());
    EXPECT_EQ(result->pathMode(), 0);
    // Length and width are scaled separately: 100 becomes 200 along the line, and the height of 10
    // becomes 15, which puts the edges at -7.5 and 7.5.
    const Rect box = result->pathRef()->pathBoundingBox();
    EXPECT_NEAR(box.origin.x, 0, 1e-6);
    EXPECT_NEAR(box.size.width, 200, 1e-6);
    EXPECT_NEAR(box.origin.y, -7.5, 1e-6);
    EXPECT_NEAR(box.size.height, 15, 1e-6);
    // The notch lies at the start of the line ...
    EXPECT_FALSE(result->pathRef()->containsPoint(Point(5, -3)));
    EXPECT_TRUE(result->pathRef()->containsPoint(Point(195, -3)));

    // ... and reversed, at its end.
    auto reversed = brush.applyToPathDescriptorWithWidthAndDropSegmentsIfCollidingAndReverseBrush(
        *line(Point(0, 0), Point(200, 0)), 15, true, true);
    ASSERT_TRUE(reversed && reversed->pathRef());
    EXPECT_TRUE(reversed->pathRef()->containsPoint(Point(5, -3)));
    // Reversing swaps the ends but not the sides: the notch is still found at negative y.
    EXPECT_FALSE(reversed->pathRef()->containsPoint(Point(195, -3)));
}

TEST(PathBrush, OneSidedPatternKeepsItsDistanceFromThePath)
{
    FixedPatternBrush brush(polygon({{0, 2}, {100, 2}, {100, 10}, {0, 10}}));
    auto result = brush.applyToPathDescriptorWithWidthAndDropSegmentsIfCollidingAndReverseBrush(
        *line(Point(0, 0), Point(200, 0)), 20, true, false);
    ASSERT_TRUE(result && result->pathRef());
    const Rect box = result->pathRef()->pathBoundingBox();
    // The up vector of a rightward line points down: the pattern lies 4 to 20 below the path.
    EXPECT_NEAR(box.origin.y, -20, 1e-6);
    // The scale is taken from the path's axis at y = 0 and not from the pattern's own height of 8.
    // The span from 0 to 10 becomes 20, a factor of 2, so 2 to 10 turns into 4 to 20 and the
    // height into 16.
    EXPECT_NEAR(box.size.height, 16, 1e-6);
}

TEST(PathBrush, DegenerateTargetsAndPatternsGiveNothing)
{
    FixedPatternBrush brush(polygon({{0, -5}, {100, -5}, {100, 5}, {0, 5}}));
    platform::MutablePath single;
    single.moveTo(Point(3, 3));
    auto dot = brush.applyToPathDescriptorWithWidthAndDropSegmentsIfCollidingAndReverseBrush(
        *MNPathDescriptor::create(single.path()), 10, true, false);
    ASSERT_TRUE(dot);
    // A target with a single point still yields a descriptor, whose path may be absent or empty.
    // The pattern without width below yields no descriptor at all, so callers meet two kinds of
    // empty result.
    EXPECT_TRUE(!dot->pathRef() || dot->pathRef()->isEmpty());

    // A pattern without width cannot be mapped.
    FixedPatternBrush flat(polygon({{5, -5}, {5, 5}, {5, 0}}));
    // Positions along the pattern are related to its width, and here the width is zero because all
    // points have x = 5.
    EXPECT_FALSE(flat.applyToPathDescriptorWithWidthAndDropSegmentsIfCollidingAndReverseBrush(
        *line(Point(0, 0), Point(200, 0)), 10, true, false));
}

TEST(PathBrush, ZigzagKeepsItsSharpCornersWithOrWithoutDropping)
{
    FixedPatternBrush brush(polygon({{0, -5}, {100, -5}, {100, 5}, {0, 5}}));
    platform::MutablePath zigzag;
    zigzag.moveTo(Point(0, 0));
    zigzag.lineTo(Point(50, 50));
    zigzag.lineTo(Point(100, 0));
    zigzag.lineTo(Point(150, 50));
    auto target = MNPathDescriptor::create(zigzag.path());
    // Dropping colliding segments must not cut away the corners themselves, so both settings have
    // to pass the same checks.
    for (bool drop : {true, false}) {
        auto result = brush.applyToPathDescriptorWithWidthAndDropSegmentsIfCollidingAndReverseBrush(*target, 10, drop, false);
        ASSERT_TRUE(result && result->pathRef());
        // The band follows the corners: both peaks are covered.
        EXPECT_TRUE(result->pathRef()->containsPoint(Point(50, 48)));
        EXPECT_TRUE(result->pathRef()->containsPoint(Point(100, 2)));
    }
}

// A preset whose stroke is 65,536 wide has an outline hundreds of thousands of points long; cut
// finely enough for a long path, it once became tens of millions of pieces (42 s and 1.5 GB for a
// 916-byte file). However long the outline, the pattern laid along a path stays bounded.
TEST(PathBrush, AnOutlineOfAnyLengthIsLaidInBoundedPieces)
{
    const auto brush = MNPathBrush::brushFromPresetFile(std::string(MONDREL_FIXTURES_DIR) +
                                                        "/brushes/hostile/huge-stroke-width.mondrelBrushPreset");
    ASSERT_TRUE(brush);
    platform::MutablePath curve;
    curve.moveTo(Point(0, 0));
    // A target with bends, so that the pattern has to be cut into pieces to follow it.
    curve.cubicTo(Point(50, 80), Point(100, -80), Point(150, 0));
    for (bool reverse : {false, true}) {
        // The two rounds pair dropping with the forward brush and keeping with the reversed one;
        // the other two pairings are not run.
        const auto laid = brush->applyToPathDescriptorWithWidthAndDropSegmentsIfCollidingAndReverseBrush(
            *MNPathDescriptor::create(curve.path()), 12, !reverse, reverse);
        ASSERT_TRUE(laid && laid->pathRef());
        EXPECT_FALSE(laid->pathRef()->isEmpty());
        // The limit applies to the elements of the laid path, whatever the number of points in the
        // preset's own outline.
        EXPECT_LE(double(laid->pathRef()->elements().size()), 2 * MNPathBrush::kMaximumPatternPieces);
    }
}

// --- Presets -----------------------------------------------------------------------------------------

namespace {
// Gives each test an empty home folder through the environment, so that saving and deleting
// presets does not touch those of the person running the tests.
class UserPresets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps test programs that run at the same time out of each other's
        // folder.
        home = std::filesystem::temp_directory_path() / ("mondrel-brushes-" + std::to_string(::getpid()));
        // Process numbers are used again, so a folder left by an interrupted run could otherwise
        // bring its presets into this one.
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        // The value is copied into a string before the variable is overwritten, because the
        // pointer from getenv may not survive that. An empty optional records that it was not set,
        // which differs from set but empty.
        previous = std::getenv("MONDREL_HOME") ? std::optional<std::string>(std::getenv("MONDREL_HOME")) : std::nullopt;
        ::setenv("MONDREL_HOME", home.c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
    }
    void TearDown() override
    {
        // Restores the earlier value, or removes the variable if there was none, before the folder
        // it pointed to is deleted.
        if (previous)
            ::setenv("MONDREL_HOME", previous->c_str(), 1);
        else
            ::unsetenv("MONDREL_HOME");
        std::filesystem::remove_all(home);
    }
    std::filesystem::path home;
    std::optional<std::string> previous;
};
} // namespace

TEST_F(UserPresets, BuiltInPresetsAndTheDefaultBrush)
{
    auto builtIn = MNPathBrush::allPresetBrushesIncludingUserPresets(false);
    ASSERT_GE(builtIn.size(), 1u);
    for (const auto& brush : builtIn) {
        EXPECT_FALSE(brush->isUserPreset());
        EXPECT_TRUE(brush->isValid());
    }
    auto defaultBrush = MNPathBrush::defaultPresetBrush();
    ASSERT_TRUE(defaultBrush);
    // Both calls return the same object, so a change made to the default brush would be seen by
    // all who hold it.
    EXPECT_EQ(defaultBrush, MNPathBrush::defaultPresetBrush());
    // The default is the first built-in preset in the list, which ties it to the order of the
    // preset files.
    EXPECT_EQ(defaultBrush->fileIdentifier(), builtIn.front()->fileIdentifier());
}

TEST_F(UserPresets, SavedPresetsAreListedAndDeleted)
{
    int announcements = 0;
    // No sender is given, so an announcement counts whichever object posts it.
    platform::ObserverToken token = platform::NotificationCenter::defaultCenter().addObserver(
        MNPathBrush_UserBrushPresetsChangedNotification, nullptr, [&](const platform::Notification&) { ++announcements; });
    auto brush = MNPathStrokesBrush::create();
    // A width unlike the default shows that the saved file holds this brush and not simply a new
    // one.
    brush->segments()[0]->points()[1]->setWidth(9);
    ASSERT_TRUE(MNPathBrush::saveBrushPresetToUserPresets(brush));
    // Saving leaves the given brush without an identifier; only the preset read back from the
    // folder carries one. Deleting therefore needs the listed brush and not the one that was
    // saved.
    EXPECT_FALSE(brush->fileIdentifier());
    EXPECT_EQ(announcements, 1);

    // Counting the built-in presets first keeps the test independent of how many there are.
    const std::size_t builtIn = MNPathBrush::allPresetBrushesIncludingUserPresets(false).size();
    auto all = MNPathBrush::allPresetBrushes();
    ASSERT_EQ(all.size(), builtIn + 1);
    // User presets come after the built-in ones, so the only saved one is the last.
    auto saved = all.back();
    EXPECT_TRUE(saved->isUserPreset());
    ASSERT_TRUE(saved->fileIdentifier());
    EXPECT_TRUE(saved->fileIdentifier()->ends_with(".mondrelBrushPreset"));
    EXPECT_TRUE(saved->isEqual(*brush));

    // A file that does not read lists no preset and breaks nothing.
    const std::string folder = MNPathBrush::urlForUserSavedBrushPresets();
    ASSERT_TRUE(platform::FileSystem::writeFile(folder + "/broken.mondrelBrushPreset", std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(MNPathBrush::allPresetBrushes().size(), builtIn + 1);

    // Only a bare name inside the user folder is ever removed.
    auto outside = MNPathStrokesBrush::create();
    ASSERT_TRUE(platform::FileSystem::writeFile(home.string() + "/keep.mondrelBrushPreset", std::vector<std::uint8_t>{1}));
    // The steps upward lead from the user folder to a file that exists, so the refusal must come
    // from the name and not from a missing file.
    outside->setFileIdentifier(std::string("../../../../keep.mondrelBrushPreset"));
    EXPECT_FALSE(MNPathBrush::deleteBrushUserPreset(outside));
    EXPECT_TRUE(std::filesystem::exists(home / "keep.mondrelBrushPreset"));

    EXPECT_TRUE(MNPathBrush::deleteBrushUserPreset(saved));
    // The unreadable file is still in the folder and still adds nothing to the list.
    EXPECT_EQ(MNPathBrush::allPresetBrushes().size(), builtIn);
    // Ends the observation while the counter that the callback refers to still exists.
    token.remove();
}

namespace {
// A point that writes what a crafted file could hold.
class RawPoint : public MNPathStrokesBrushSegmentPoint {
public:
    static const platform::ClassInfo& classInfo()
    {
        // The static reference registers the class once, on first use, under the name that goes
        // into the archive.
        static const platform::ClassInfo& info =
            platform::ClassBuilder<RawPoint>("MNTestRawBrushPoint", MNPathStrokesBrushSegmentPoint::classInfo())
                .supportsSecureCoding()
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    // Writes the three values directly, past the setters that would limit them. Reading is not
    // overridden, so the inherited code has to deal with what it finds under these keys.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        coder.encodePoint(Point(1e9, -5), "position");
        coder.encodeFloat(std::numeric_limits<float>::infinity(), "width");
        coder.encodeBool(true, "smooth");
    }
};
} // namespace

TEST(BrushPresetFiles, HostilePointValuesAreLimitedAtReading)
{
    // A segment may be made without a brush and still has its three default points; the third one
    // is used below.
    auto segment = MNPathStrokesBrushSegment::createWithPathBrush(nullptr);
    segment->setPoints({std::make_shared<RawPoint>(), segment->points()[2]});
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(segment)));
    ASSERT_TRUE(bytes.ok());
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNPathStrokesBrushSegment"});
    ASSERT_TRUE(read.ok());
    auto back = read->objectAs<MNPathStrokesBrushSegment>();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->points().size(), 2u);
    EXPECT_EQ(back->points()[0]->position(), Point(10000, -5));
    // An infinite width becomes 0 and not some largest width, unlike the position, whose x of 1e9
    // stops at the limit of 10000.
    EXPECT_EQ(back->points()[0]->width(), 0.0f);
    EXPECT_EQ(back->points()[0]->segment(), back);
}

// Writes the built-in presets of the core resources when asked:
//   MONDREL_WRITE_BRUSH_PRESETS=resources/core/BrushPresets core_paths_text_tests --gtest_filter='*WritePresets*'
TEST(BrushPresetFiles, WritePresetsWhenAsked)
{
    // Without the variable the test is skipped, so an ordinary run writes no preset files.
    const char* folder = std::getenv("MONDREL_WRITE_BRUSH_PRESETS");
    if (!folder)
        GTEST_SKIP() << "set MONDREL_WRITE_BRUSH_PRESETS to a folder to write the built-in presets";
    auto write = [folder](const std::string& name, const std::shared_ptr<MNPathBrush>& brush) {
        auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(brush)));
        // A failed assertion returns only from this lambda. The test is then marked as failed, but
        // the presets after it are still written.
        ASSERT_TRUE(bytes.ok());
        ASSERT_TRUE(platform::FileSystem::writeFile(std::string(folder) + "/" + name + ".mondrelBrushPreset", *bytes));
    };
    // The tapered stroke of a new brush comes first: it is the default.
    write("01 Tapered Stroke", MNPathStrokesBrush::create());

    auto even = MNPathStrokesBrush::create();
    // Equal widths at all three points remove the taper, which leaves a band from -6 to 6.
    for (const auto& point : even->segments()[0]->points())
        point->setWidth(6);
    write("02 Even Stroke", even);

    auto twin = MNPathStrokesBrush::create();
    auto upper = twin->segments()[0];
    auto lower = twin->addNewSegment();
    for (const auto& point : upper->points()) {
        // Only y changes; x is kept so that both strokes have the same length. With a width of 4
        // to each side, this one covers y from 6 to 14 and the lower one -14 to -6, leaving a gap
        // of 12 between them.
        point->setPosition(Point(point->position().x, 10));
        point->setWidth(4);
    }
    for (const auto& point : lower->points()) {
        point->setPosition(Point(point->position().x, -10));
        point->setWidth(4);
    }
    write("03 Twin Strokes", twin);
}
