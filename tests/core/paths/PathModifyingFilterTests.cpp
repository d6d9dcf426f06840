// The base every path filter stands on, through small subclasses that record what they are
// handed: which planes reach them and under which index, how the paths are prepared, what an
// empty or missing answer leaves behind, where result planes are placed, when a pass keeps last
// pass's path, and which objects and stack positions path filters accept.

#include "core/filters/paths/MNBasePathDistorterFilter.h"
#include "core/filters/paths/MNBasePathGeneratorFilter.h"
#include "core/filters/paths/MNBasePathModifyingFilter.h"
#include "core/helpers/HelperLog.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNPDFObject.h"
#include "platform/foundation/Bundle.h"

#include "tests/core/fills/FillTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace filltest;
using platform::Path;
using platform::PathElementType;
using platform::Point;
using platform::Rect;

namespace {

using PathPointer = std::shared_ptr<MNPathDescriptor>;

// Stops at the first quadratic or cubic element. Moves, lines and closes do not count, so an empty
// path has no curves.
bool hasCurves(const Path& path)
{
    for (const auto& element : path.elements())
        if (element.type == PathElementType::Quad || element.type == PathElementType::Cubic)
            return true;
    return false;
}

// The longest line or closing segment of a flat path.
double longestLine(const Path& path)
{
    // Stays 0 for a path without a line or a close, since a move alone adds no length.
    double longest = 0;
    Point last;
    Point start;
    for (const auto& element : path.elements()) {
        // A move starts a new subpath, so both points are reset and the jump from the previous
        // subpath is not measured as a side.
        if (element.type == PathElementType::Move) {
            last = start = element.points[0];
            continue;
        }
        // A close element draws back to the start of its subpath. Without this case the last side
        // of a rectangle written as a move, three lines and a close would go unmeasured.
        const Point to = element.type == PathElementType::Close ? start : element.endPoint();
        longest = std::max(longest, std::hypot(to.x - last.x, to.y - last.y));
        last = to;
    }
    return longest;
}

// Hands back what it gets (or an empty path, or nothing) and remembers every call.
class RecordingPathFilter : public MNBasePathModifyingFilter
{
public:
    // Same hands the incoming pointer straight back, Empty gives a descriptor whose path has no
    // elements, and Nothing gives a null pointer. The base treats the last two differently.
    enum class Answer
    {
        Same,
        Empty,
        Nothing
    };
    // Picks which of the two overrides below the base calls: true for one call per path plane,
    // false for one call with the combined outline.
    bool perPlane = true;
    // The greatest length a line may have before it is cut. With -1 long lines arrive whole.
    double threshold = -1;
    Answer answer = Answer::Same;
    // Mutable because the per-plane override is const and still has to record. Entry i here
    // belongs to entry i of frames, as both overrides append to both lists.
    mutable std::vector<PathPointer> received;
    mutable std::vector<Rect> frames;

    bool usesSeparateCallsPerPlane() const override { return perPlane; }
    double subdivisionLengthThreshold() const override { return threshold; }
    PathPointer alternatePathDescriptorOfPathPlaneWithBoundsOfAllPlanesToAlternateWithRenderingModeOfObject(
        const PathPointer& path, const PlanePointer&, const Rect& bounds, std::int32_t,
        const MNBaseObject*) const override
    {
        // Records a copy. The same pointer may go back to the caller below, and whatever happens
        // to that path later must not change what the test looks at.
        received.push_back(
            platform::copyAs<MNPathDescriptor>(std::static_pointer_cast<platform::Object>(path)));
        frames.push_back(bounds);
        switch (answer) {
        case Answer::Same:
            return path;
        case Answer::Empty:
            return MNPathDescriptor::create(Path());
        case Answer::Nothing:
            break;
        }
        // Reached by Answer::Nothing alone, as the other two cases return inside the switch.
        return nullptr;
    }
    PlaneList
    alternateCombinedPathDescriptorAndReturnPlanesOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList&, const PlaneList&, const RepresentationPointer&,
        const Rect& all, bool, bool, std::int32_t, double) override
    {
        // Here the outline itself is kept without a copy, since it is not handed back as an
        // answer.
        received.push_back(outline);
        frames.push_back(all);
        // The combined call makes no planes. Tests that use this way look only at what was
        // received.
        return {};
    }
};

// A distorter that moves nothing: its predicted rect is the source plane's, aligned.
class StillDistorter : public MNBasePathDistorterFilter
{
public:
    // Counts the outlines that were really sent through the filter, which shows whether a pass did
    // the work again or kept its last result.
    mutable int walks = 0;
    PathPointer alternatePathDescriptorOfPathPlaneWithBoundsOfAllPlanesToAlternateWithRenderingModeOfObject(
        const PathPointer& path, const PlanePointer&, const Rect& bounds, std::int32_t,
        const MNBaseObject*) const override
    {
        // Per-plane calls get a frame that starts at the origin, so only these are counted. A call
        // with any other frame still gets its path back but leaves the count alone.
        if (bounds.origin == Point(0, 0))
            ++walks;
        return path;
    }
};

// Adds planes of its own after the object's mask, in the given order: bitmap or path planes
// of 30 x 30 points with the fill flag.
class PlaneAdder : public MNBaseFilter
{
public:
    // One entry for each plane to add: true makes a bitmap plane, false a path plane.
    std::vector<bool> bitmaps;
    std::int32_t filterType() const override { return 3; }
    std::vector<std::shared_ptr<Plane>>
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<Representation>& representation, double, MNCompositor&, bool, bool,
        std::int32_t) override
    {
        std::vector<std::shared_ptr<Plane>> made;
        for (std::size_t i = 0; i < bitmaps.size(); ++i) {
            const std::string identifier = "added " + std::to_string(i);
            // The identifier is the same in each pass, so a later pass finds the plane of the
            // earlier one and marks it used. A new plane is made only when none is found.
            auto plane = representation->findPlaneAndMarkUsed(identifier);
            if (!plane) {
                if (bitmaps[i])
                    plane = Plane::create<BitmapPlane>(representation, identifier, shared_from_this());
                else
                    plane = Plane::create<PathPlane>(representation, identifier, shared_from_this());
                // A new plane has to be registered with the representation, or the lookup above
                // could not find it in the next pass.
                representation->addPlane(plane);
            }
            // Each plane starts 10 points to the right of the one before: x 20 for the first, 30
            // for the second. Rect, flags and path are set again on reused planes too.
            plane->setRect(Rect(20 + 10 * double(i), 20, 30, 30));
            plane->setTypeFlags(2);
            if (auto path = std::dynamic_pointer_cast<PathPlane>(plane))
                path->setPathDescriptor(MNPathDescriptor::create(Path::fromRect(Rect(0, 0, 30, 30))));
            // The order of this list is the order of the bitmaps entries, and the next filter
            // numbers its path planes in that order.
            made.push_back(plane);
        }
        return made;
    }
};

// Answers that it leaves only bitmaps.
class BitmapOnlyFilter : public MNBaseFilter
{
public:
    bool canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject(
        const FilterList&, const MNBaseObject&) const override
    {
        // The answer depends neither on the filters to ignore nor on the object, so a list holding
        // this filter counts as pixels only for whatever object is asked about.
        return true;
    }
};

// Collects log messages for as long as it lives and then puts the former sink back. Messages
// written before its construction are not in the list, so its place in a test decides what is
// counted.
struct LogLines
{
    std::vector<std::string> lines;
    HelperLog::Sink previous;
    LogLines()
    {
        // The sink captures this, so the object must stay where it is until its destructor has
        // replaced the sink.
        previous = HelperLog::setSink([this](HelperLog::Channel, std::string_view, int,
                                             std::string_view message) { lines.emplace_back(message); });
    }
    ~LogLines() { HelperLog::setSink(previous); }
    // Counts lines that contain the text anywhere. A line holding it twice still counts once.
    int count(const std::string& text) const
    {
        int n = 0;
        for (const auto& line : lines)
            n += line.find(text) != std::string::npos;
        return n;
    }
};

// Builds the identifier from filter, index and plane class, so comparing it with a plane's own
// identifier checks all three at once.
std::string identifierFor(const MNBaseFilter& filter, std::int32_t index)
{
    return Representation::planeIdentifierForFilter(&filter, index, PathPlane::classInfo());
}

// Gives null for a plane of another class, which callers check before they use the path.
std::shared_ptr<PathPlane> pathPlaneOf(const std::shared_ptr<Plane>& plane)
{
    return std::dynamic_pointer_cast<PathPlane>(plane);
}

} // namespace

// Puts extra planes between the object's mask and the recording filter, then reads the index of
// each result plane from its identifier.
TEST(PathModifyingFilter, CountsOnlyPathPlanesAndLogsTheOthers)
{
    struct Case
    {
        const char* name;
        std::vector<bool> added; // after the mask: true for a bitmap plane
        std::vector<std::int32_t> indices;
        int bitmapMessages;
    };
    // The mask is the first path plane, so it takes index 0. In the second case the bitmap plane
    // is logged and takes no index, so the path plane behind it gets 1 and not 2.
    const Case cases[] = {
        {"a path plane and a bitmap plane", {true}, {0}, 1},
        {"a bitmap plane between two path planes", {true, false}, {0, 1}, 1},
        {"two path planes", {false}, {0, 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        auto rect = canvas.place<MNRectObject>(Rect(10, 10, 60, 40));
        auto adder = std::make_shared<PlaneAdder>();
        adder->bitmaps = c.added;
        // The adder must go in before the recording filter, because a filter receives the planes
        // that the filters ahead of it leave.
        Canvas::addFilter(rect, adder);
        auto filter = std::make_shared<RecordingPathFilter>();
        Canvas::addFilter(rect, filter);
        LogLines log;
        auto compositor = canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto representation = representationOf(*compositor, rect);
        ASSERT_TRUE(representation);
        const auto made = planesOfFilter(*representation, *filter);
        // Asserted and not just expected, because the loop uses the same i for both lists.
        ASSERT_EQ(made.size(), c.indices.size());
        for (std::size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(made[i]->identifier(), identifierFor(*filter, c.indices[i]));
            ASSERT_EQ(made[i]->representingPlanes().size(), 1u) << "each stands for its source";
            // The result plane is shown in place of its source. If the source stayed visible, both
            // would be drawn.
            EXPECT_FALSE(made[i]->representingPlanes().front()->isVisible());
        }
        EXPECT_EQ(log.count("Bitmap Plane passed to path modifying filter!"), c.bitmapMessages);
        compositor->teardown();
    }
}

// Takes one filter through three passes: an empty answer, a move that leaves the content clean,
// and a null answer after the content was marked dirty.
TEST(PathModifyingFilter, AnEmptyAnswerLeavesAPlaneWithoutPathAndNoAnswerKeepsTheSourcesPath)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>(Rect(10, 10, 60, 40));
    auto filter = std::make_shared<RecordingPathFilter>();
    filter->answer = RecordingPathFilter::Answer::Empty;
    Canvas::addFilter(rect, filter);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto made = planesOfFilter(*representationOf(*compositor, rect), *filter);
    ASSERT_EQ(made.size(), 1u);
    auto plane = pathPlaneOf(made[0]);
    ASSERT_TRUE(plane);
    EXPECT_FALSE(plane->pathDescriptor());
    // The fill flag is carried over even though there is nothing to fill.
    EXPECT_TRUE(plane->typeFlags() & 2u);
    EXPECT_EQ(plane->rect(), Rect()) << "no prediction: the zero rect";

    // The plane stays without path when a move keeps the content clean.
    rect->setMaskTransform(platform::AffineTransform(60, 0, 0, 40, 30, 10));
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    made = planesOfFilter(*representationOf(*compositor, rect), *filter);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(pathPlaneOf(made[0])->pathDescriptor());

    // Starts listening only now, so the single message expected below must come from the last
    // pass.
    LogLines log;
    filter->answer = RecordingPathFilter::Answer::Nothing;
    // Changing the answer on the test filter tells the object nothing. Without this mark the next
    // pass could keep its last result and never ask the filter.
    rect->markContentAsDirty();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_EQ(log.count("No path descriptor returned from alternate path for path modify filter returned!"),
              1);
    compositor->teardown();
}

TEST(PathModifyingFilter, PreparesPathsFlatAndCutsThemOnlyWhereAThresholdAsks)
{
    struct Case
    {
        const char* name;
        bool perPlane;
        double threshold;
        bool cut;
    };
    // Both ways of calling are tried with and without a threshold, so preparing the path may not
    // depend on which of the two overrides receives it.
    const Case cases[] = {
        {"per plane, threshold -1", true, -1, false},
        {"per plane, threshold 5", true, 5, true},
        {"combined, threshold -1", false, -1, false},
        {"combined, threshold 5", false, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        auto ellipse = canvas.place<MNEllipseObject>(Rect(10, 10, 100, 60));
        auto rect = canvas.place<MNRectObject>(Rect(120, 10, 60, 60));
        // Both pointers are cast to the base class because a braced list in a range for needs one
        // common type.
        for (const auto& object : {std::static_pointer_cast<MNBaseObject>(ellipse),
                                   std::static_pointer_cast<MNBaseObject>(rect)}) {
            auto filter = std::make_shared<RecordingPathFilter>();
            filter->perPlane = c.perPlane;
            filter->threshold = c.threshold;
            Canvas::addFilter(object, filter);
        }
        auto compositor = canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        for (const auto& object : {std::static_pointer_cast<MNBaseObject>(ellipse),
                                   std::static_pointer_cast<MNBaseObject>(rect)}) {
            auto filter =
                std::static_pointer_cast<RecordingPathFilter>(object->filterCollection()->filters().back());
            // One object gives one call in either mode: a single mask plane, or a single combined
            // outline.
            ASSERT_EQ(filter->received.size(), 1u);
            const auto path = filter->received[0]->pathRef();
            ASSERT_TRUE(path);
            EXPECT_FALSE(hasCurves(*path)) << "curves arrive as lines";
            EXPECT_EQ(filter->received[0]->pathMode(), 0);
            // Only the rectangle can show the cutting. A flattened ellipse already consists of
            // many lines, so its lengths would say little about the threshold.
            if (object == rect) {
                // The square's straight sides are nearly 60 points long.
                if (c.cut)
                    EXPECT_LE(longestLine(*path), 5.0 + 1e-9);
                else
                    EXPECT_GT(longestLine(*path), 40.0);
            }
            if (c.perPlane) {
                EXPECT_EQ(filter->frames[0].origin, Point(0, 0)) << "per plane the frame starts at the origin";
            }
        }
        compositor->teardown();
    }
}

// Calls the static helper directly with a given pass scale, without any object or filter in
// between.
TEST(PathModifyingFilter, ResultPlanesGrowOutwardToWholeDevicePixels)
{
    Canvas canvas;
    // Spans x 10.3 to 30.3 and y 5 to 12.2, so three of its four edges lie off the pixel grid at
    // scale 1 and at scale 2.
    const Rect rect(10.3, 5.0, 20.0, 7.2);
    struct Case
    {
        const char* name;
        std::int32_t mode;
        double scale;
        Rect expected;
    };
    // At scale 2 the left edge 10.3 becomes 20.6 pixels and goes down to 20, which is 10.0 points.
    // The right edge 30.3 becomes 60.6 and goes up to 61, which is 30.5, so the width is 20.5. At
    // scale 1 the edges go to 10 and 31, a width of 21.
    const Case cases[] = {
        {"scale 2", 0, 2, Rect(10.0, 5.0, 20.5, 7.5)},
        {"scale 0 leaves it", 0, 0, rect},
        {"pixel-aligned rendering aligns at scale 1", 1, 2, Rect(10.0, 5.0, 21.0, 8.0)},
        {"wireframe aligns at the pass's scale", 2, 2, Rect(10.0, 5.0, 20.5, 7.5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto compositor = canvas.compositor(0, c.mode);
        compositor->setContentsScaleToUseForCurrentRenderingPass(c.scale);
        const Rect aligned = MNBasePathModifyingFilter::pixelAlignedRectForCompositor(rect, compositor.get());
        EXPECT_NEAR(aligned.origin.x, c.expected.origin.x, 1e-9);
        EXPECT_NEAR(aligned.origin.y, c.expected.origin.y, 1e-9);
        // The size is the difference of two rounded edges, so it gets a wider tolerance than the
        // origin.
        EXPECT_NEAR(aligned.size.width, c.expected.size.width, 1e-6);
        EXPECT_NEAR(aligned.size.height, c.expected.size.height, 1e-6);
        compositor->teardown();
    }
    // Without a compositor there is no scale to align to, and the rect comes back exactly as it
    // was.
    EXPECT_EQ(MNBasePathModifyingFilter::pixelAlignedRectForCompositor(rect, nullptr), rect);
}

// Uses a filter that moves nothing, so the rect predicted for the result can be worked out from
// the mask plane alone.
TEST(PathModifyingFilter, AMoveKeepsTheLastPathUnderTheNewPredictedRect)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>(Rect(10.25, 10, 60, 40));
    auto filter = std::make_shared<StillDistorter>();
    Canvas::addFilter(rect, filter);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // Uses at(0) so that a missing plane ends the test with an exception and not with a read past
    // the end.
    auto plane = pathPlaneOf(planesOfFilter(*representationOf(*compositor, rect), *filter).at(0));
    ASSERT_TRUE(plane && plane->pathDescriptor());
    // Held as a pointer. The check after the move compares identity, so an equal path built anew
    // would fail it.
    const auto path = plane->pathDescriptor();
    EXPECT_EQ(filter->walks, 1);
    const Rect source = representationOf(*compositor, rect)->maskPlaneRect();
    EXPECT_EQ(plane->rect(), Representation::snapRectOutwardToPixelsAtScale(source, 1.0));

    // Same size as before, with the origin going from (10.25, 10) to (40.25, 30). Only the
    // position changes, so the outline in the plane's own coordinates stays valid.
    rect->setMaskTransform(platform::AffineTransform(60, 0, 0, 40, 40.25, 30));
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    plane = pathPlaneOf(planesOfFilter(*representationOf(*compositor, rect), *filter).at(0));
    EXPECT_EQ(plane->pathDescriptor(), path) << "the same path, not walked again";
    EXPECT_EQ(filter->walks, 1);
    // The mask rect is read again after the pass, as the expected position must follow the move
    // while the path stays.
    const Rect moved = representationOf(*compositor, rect)->maskPlaneRect();
    EXPECT_EQ(plane->rect(), Representation::snapRectOutwardToPixelsAtScale(moved, 1.0));

    // A change of content walks the outline again.
    rect->markContentAsDirty();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // Shows that the count of 1 after the move came from keeping the path, and not from a filter
    // that is no longer asked.
    EXPECT_EQ(filter->walks, 2);
    compositor->teardown();
}

// Asks the filters directly, without rendering: first which objects they accept and with what
// explanation, then where in a stack a path filter may stand.
TEST(PathModifyingFilter, ValidityAndPositionRules)
{
    Canvas canvas;
    auto core = platform::Bundle::named("core");
    ASSERT_TRUE(core);
    auto background = MNBackgroundObject::create(canvas.container);
    auto image = canvas.place<MNImageObject>(Rect(0, 0, 20, 20));
    auto page = canvas.place<MNPDFObject>(Rect(0, 0, 20, 20));
    auto rect = canvas.place<MNRectObject>(Rect(0, 0, 20, 20));
    const MNBasePathDistorterFilter distorter;
    const MNBasePathGeneratorFilter generator;
    struct Case
    {
        const char* name;
        // Filter and object are held by reference, so the locals they name must outlive the table.
        const MNBaseFilter& filter;
        const MNBaseObject& object;
        bool valid;
        std::string reasonKey;
    };
    // A refusal can be silent. The background is turned down with an empty reason, while a picture
    // or a PDF page comes with a text.
    const Case cases[] = {
        {"distorter on a background", distorter, *background, false, ""},
        {"distorter on a picture", distorter, *image, false, "_FilterInvalid_DoesNotSupportDistorters"},
        {"distorter on a rectangle", distorter, *rect, true, ""},
        {"generator on a background", generator, *background, false, ""},
        {"generator on a PDF page", generator, *page, false, "_FilterInvalid_DoesNotSupportGenerators"},
        {"generator on a rectangle", generator, *rect, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh string for each case, so a reason left by one refusal cannot show up in the
        // next.
        std::string reason;
        EXPECT_EQ(c.filter.isValidForObjectReasonString(c.object, &reason), c.valid);
        EXPECT_EQ(reason, c.reasonKey.empty() ? "" : core->localizedStringForKey(c.reasonKey, ""));
        if (!c.reasonKey.empty()) {
            // If a lookup fell back to the key itself, both sides of the comparison above would be
            // that key and agree. This check catches that.
            EXPECT_NE(reason, c.reasonKey) << "the table has a text for it";
        }
    }

    auto path = std::make_shared<RecordingPathFilter>();
    const MNBaseFilter::FilterList none;
    const MNBaseFilter::FilterList plain{std::make_shared<PlaneAdder>()};
    // The bitmap-only filter comes last here, behind one that can leave paths.
    const MNBaseFilter::FilterList bitmaps{std::make_shared<PlaneAdder>(),
                                           std::make_shared<BitmapOnlyFilter>()};
    // A filter that leaves only pixels does no harm when it comes later, because the path filter
    // has done its work by then.
    EXPECT_TRUE(path->isFilterPositionValidWithPreviousFiltersAndNextFiltersForObject(none, bitmaps, rect));
    EXPECT_TRUE(path->isFilterPositionValidWithPreviousFiltersAndNextFiltersForObject(plain, none, rect));
    EXPECT_FALSE(path->isFilterPositionValidWithPreviousFiltersAndNextFiltersForObject(bitmaps, none, rect))
        << "paths cannot come back out of a filter that leaves only pixels";
}
