// The generators that cut a pattern out of an object: the cut plane and the subtraction of the
// base, the hole grid's sampling (a hole is made when any of its nine samples lies inside, or
// only when all do; the object's own holes count as outside), its legacy archive keys and bounds,
// and the scanlines' bars and stripes.

#include "core/filters/paths/MNBaseSubstractPathGeneratorFilter.h"
#include "core/filters/paths/MNRegularHoleGrid.h"
#include "core/filters/paths/MNRegularHolesPathGeneratorFilter.h"
#include "core/filters/paths/MNRegularRectHolesPathGeneratorFilter.h"
#include "core/filters/paths/MNScanlinePathGeneratorFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/objects/MNRectObject.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include "tests/core/paths/CutAndPileTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace filltest;
using namespace cuttest;

namespace {

using PathPointer = std::shared_ptr<MNPathDescriptor>;

// Cuts what it is told (in the outline's coordinates) and counts its calls.
class RecordingCut : public MNBaseSubstractPathGeneratorFilter
{
public:
    std::optional<Rect> cut;
    mutable int calls = 0;
    mutable Rect bounds;
    PathPointer
    pathDescriptorToSubstractWithCombinedPathDescriptorOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingMode(
        const PathPointer&, const PlaneList&, const PlaneList&, const RepresentationPointer&, const Rect& all, bool, bool,
        std::int32_t) const override
    {
        ++calls;
        bounds = all;
        return cut ? MNPathDescriptor::create(Path::fromRect(*cut)) : nullptr;
    }
};

std::shared_ptr<MNCompositorObjectRepresentationPathPlane> cutPlaneOf(const Representation& representation,
                                                                       const platform::Object& filter)
{
    return asPathPlane(representation.planeForIdentifier(
        Representation::planeIdentifierForFilter(&filter, 0, MNCompositorObjectRepresentationPathPlane::classInfo())));
}

void colourFill(const std::shared_ptr<MNBaseObject>& object)
{
    auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, object);
    fill->setColor(platform::Color::rgb(0, 0, 1, 1));
}

// Writes only the keys given (besides the filter base's), as an older or damaged document may.
template <class Base>
class KeysAsGiven : public Base
{
public:
    std::map<std::string, float> keys;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        MNBaseSubstractPathGeneratorFilter::encodeWithCoder(coder);
        for (const auto& [key, value] : keys)
            coder.encodeFloat(value, key);
    }
};

template <class T>
std::shared_ptr<T> readBack(const std::shared_ptr<MNBaseFilter>& filter, const char* className)
{
    auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(filter)));
    if (!bytes)
        return nullptr;
    auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {className});
    return read ? read->objectAs<T>() : nullptr;
}

MNRegularHoleGrid::Layout layout(Rect bounds, float side, float step, bool onlyFullyInside)
{
    MNRegularHoleGrid::Layout l;
    l.bounds = bounds;
    l.side = side;
    l.columnStep = step;
    l.rowStep = step;
    l.onlyFullyInside = onlyFullyInside;
    l.round = false;
    return l;
}

int madeCount(const MNRegularHoleGrid::Cells& cells)
{
    int count = 0;
    for (auto made : cells.made)
        count += made;
    return count;
}

} // namespace

// --- The cut plane -------------------------------------------------------------------------------

TEST(SubtractingGenerator, KeepsThePatternRelativeToTheBoundsAndMovesItWithoutRecomputing)
{
    Canvas canvas({300, 200});
    auto rect = canvas.place<MNRectObject>(Rect(40, 30, 100, 60));
    colourFill(rect);
    auto cut = std::make_shared<RecordingCut>();
    cut->cut = Rect(60, 50, 20, 10);
    Canvas::addFilter(rect, cut);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, rect);
    ASSERT_TRUE(representation);
    auto plane = cutPlaneOf(*representation, *cut);
    ASSERT_TRUE(plane);
    EXPECT_EQ(cut->calls, 1);
    EXPECT_EQ(plane->rect(), cut->bounds);
    EXPECT_TRUE(plane->typeFlags() & 0x40000);
    ASSERT_TRUE(plane->pathDescriptor());
    const Rect stored = plane->pathDescriptor()->pathRef()->pathBoundingBox();
    EXPECT_NEAR(stored.origin.x, 60 - cut->bounds.origin.x, 1e-9) << "relative to the bounds' origin";
    EXPECT_NEAR(stored.origin.y, 50 - cut->bounds.origin.y, 1e-9);

    // The result: the cut plane first, then what the subtraction made of the object's planes.
    const auto made = planesOfFilter(*representation, *cut);
    ASSERT_GE(made.size(), 2u);

    // Moving the object moves the cut plane; the pattern is not asked for again.
    const Rect before = plane->rect();
    rect->setValueForKey(platform::Value(platform::Point(90, 80)), "position");
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    plane = cutPlaneOf(*representationOf(*compositor, rect), *cut);
    ASSERT_TRUE(plane);
    EXPECT_EQ(cut->calls, 1) << "a move does not compute the pattern again";
    EXPECT_NE(plane->rect().origin, before.origin);
    EXPECT_EQ(plane->pathDescriptor()->pathRef()->pathBoundingBox(), stored);
    compositor->teardown();
}

TEST(SubtractingGenerator, CutsTheAreaOutOfTheObjectAndCutsNothingWithoutAPath)
{
    for (bool withCut : {true, false}) {
        SCOPED_TRACE(withCut ? "a cut" : "no path");
        Canvas canvas({200, 200});
        auto rect = canvas.place<MNRectObject>(Rect(20, 20, 160, 160));
        colourFill(rect);
        auto cut = std::make_shared<RecordingCut>();
        if (withCut)
            cut->cut = Rect(80, 80, 40, 40);
        Canvas::addFilter(rect, cut);
        auto compositor = canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto plane = cutPlaneOf(*representationOf(*compositor, rect), *cut);
        ASSERT_TRUE(plane);
        EXPECT_EQ(bool(plane->pathDescriptor()), withCut) << "no path from the member leaves the plane without one";
        compositor->teardown();

        const platform::Image image = canvas.render(0, 1);
        ASSERT_FALSE(image.isNull());
        // y up in the canvas, rows top first in the picture.
        const auto centre = bgraAt(image, 100, 100);
        const auto edge = bgraAt(image, 40, 160);
        EXPECT_GT(edge[3], 200) << "the object stays outside the cut";
        if (withCut) {
            EXPECT_LT(centre[3], 30) << "the cut area is gone";
        } else {
            EXPECT_GT(centre[3], 200);
        }
    }
}

// --- Hole grids ----------------------------------------------------------------------------------

TEST(HoleGrid, MakesAHoleForOneSampleInsideAndNoneForNineOutside)
{
    // Cells of 8 every 10 from (0, 0); the outline covers only the top-right corner sample of the
    // first cell.
    const Path outline = Path::fromRect(Rect(7, 7, 2, 2));
    for (bool onlyFullyInside : {false, true}) {
        SCOPED_TRACE(onlyFullyInside ? "only fully inside" : "touching");
        const auto cells =
            MNRegularHoleGrid::cellsForOutline(outline, layout(Rect(0, 0, 30, 30), 8, 10, onlyFullyInside));
        ASSERT_TRUE(cells);
        ASSERT_EQ(cells->columns.size(), 3u);
        ASSERT_EQ(cells->rows.size(), 3u);
        EXPECT_EQ(cells->made[0], onlyFullyInside ? 0 : 1) << "one sample inside";
        EXPECT_EQ(madeCount(*cells), onlyFullyInside ? 0 : 1) << "cells with nine samples outside get no hole";
    }
}

TEST(HoleGrid, CountsTheObjectsOwnHoleAsOutsideAndStartsAtTheBoundsOrigin)
{
    // A square with a square hole, both wound alike: only the even-odd rule sees the hole.
    platform::MutablePath outline(Path::fromRect(Rect(5, 5, 30, 30)));
    outline.addRect(Rect(14, 14, 10, 10));
    for (bool onlyFullyInside : {false, true}) {
        SCOPED_TRACE(onlyFullyInside ? "only fully inside" : "touching");
        const auto cells =
            MNRegularHoleGrid::cellsForOutline(outline.path(), layout(Rect(5, 5, 30, 30), 8, 10, onlyFullyInside));
        ASSERT_TRUE(cells);
        EXPECT_EQ(cells->columns.front(), 5);
        EXPECT_EQ(cells->rows.front(), 5);
        const std::size_t centre = 1 * cells->rows.size() + 1;
        EXPECT_EQ(cells->made[centre], 0) << "the cell inside the object's hole";
        EXPECT_EQ(madeCount(*cells), 8);
    }
}

TEST(HoleGrid, PreparedRowsGiveTheSameHolesAsAskingThePathForEverySample)
{
    struct Case
    {
        const char* name;
        Path outline;
        float side;
        float step;
    };
    auto flatRing = MNPathDescriptor::create(ring(Rect(0, 0, 200, 200), 40));
    flatRing->flattenWithFlatness(0.1);
    const std::vector<Case> cases{
        {"star", star({100, 100}, 100, 40), 2, 3},
        {"ring", *flatRing->pathRef(), 5, 7.5f},
        {"u", uShape(Rect(0, 0, 200, 150), 50, 40), 10, 10},
    };
    for (const auto& c : cases)
        for (bool onlyFullyInside : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (onlyFullyInside ? " fully" : " touching"));
            const auto l = layout(c.outline.pathBoundingBox(), c.side, c.step, onlyFullyInside);
            const auto fast = MNRegularHoleGrid::cellsForOutline(c.outline, l);
            const auto reference = MNRegularHoleGrid::cellsForOutlineTestingEverySample(c.outline, l);
            ASSERT_TRUE(fast && reference);
            EXPECT_EQ(fast->made, reference->made);
            EXPECT_GT(madeCount(*fast), 10);
        }
}

TEST(HoleGrid, AGridTooFineOrWithoutStepIsNotLaidOut)
{
    const Path outline = Path::fromRect(Rect(0, 0, 2000, 2000));
    EXPECT_FALSE(MNRegularHoleGrid::cellsForOutline(outline, layout(Rect(0, 0, 2000, 2000), 0.5f, 1, false)))
        << "4,000,000 cells are above the cap";
    EXPECT_TRUE(MNRegularHoleGrid::cellsForOutline(outline, layout(Rect(0, 0, 2000, 2000), 1, 2, false)));
    EXPECT_FALSE(MNRegularHoleGrid::cellsForOutline(outline, layout(Rect(0, 0, 2000, 2000), 1, 0, false)));
    MNRegularHoleGridValues values;
    EXPECT_FALSE(MNRegularHoleGridSupport::holePathForValues(values, 0, outline, Rect(0, 0, 2000, 2000), true))
        << "an effects scaling of 0 cuts nothing";
}

TEST(HoleGrid, ReadsLegacyKeysAndRaisesValuesBelowOne)
{
    struct Case
    {
        const char* name;
        bool round;
        std::map<std::string, float> keys;
        float size, x, y;
    };
    const std::vector<Case> cases{
        {"round: one distance for both", true, {{"dotSize", 12}, {"xDotDistance", 3}, {"dotDistance", 7}}, 12, 7, 7},
        {"square: legacy size and distance", false, {{"rectSize", 9}, {"rectDistance", 4}}, 9, 4, 4},
        {"square ignores the round key", false, {{"dotSize", 6}, {"xDotDistance", 2}, {"yDotDistance", 3}, {"dotDistance", 9}}, 6, 2, 3},
        {"below 1 reads 1", true, {{"dotSize", 0.25f}, {"xDotDistance", -3}, {"yDotDistance", 0}}, 1, 1, 1},
        {"absent keys read 1", false, {}, 1, 1, 1},
        {"beyond the slider reads its end", true, {{"dotSize", 1e30f}, {"xDotDistance", 80}, {"yDotDistance", 50}}, 50, 50, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<MNBaseFilter> written;
        if (c.round) {
            auto f = std::make_shared<KeysAsGiven<MNRegularHolesPathGeneratorFilter>>();
            f->keys = c.keys;
            written = f;
        } else {
            auto f = std::make_shared<KeysAsGiven<MNRegularRectHolesPathGeneratorFilter>>();
            f->keys = c.keys;
            written = f;
        }
        const char* name = c.round ? "MNRegularHolesPathGeneratorFilter" : "MNRegularRectHolesPathGeneratorFilter";
        auto read = readBack<MNBaseFilter>(written, name);
        ASSERT_TRUE(read);
        EXPECT_FLOAT_EQ(read->valueForKey("dotSize").floatValue(), c.size);
        EXPECT_FLOAT_EQ(read->valueForKey("xDotDistance").floatValue(), c.x);
        EXPECT_FLOAT_EQ(read->valueForKey("yDotDistance").floatValue(), c.y);
    }
}

TEST(HoleGrid, RoundHolesAreFlattenedSquareOnesKeepTheirCorners)
{
    for (bool round : {true, false}) {
        SCOPED_TRACE(round ? "round" : "square");
        Canvas canvas({300, 300});
        auto rect = canvas.place<MNRectObject>(Rect(20, 20, 200, 200));
        colourFill(rect);
        std::shared_ptr<MNBaseFilter> holes;
        if (round)
            holes = MNBaseFilter::createNewFilter<MNRegularHolesPathGeneratorFilter>();
        else
            holes = MNBaseFilter::createNewFilter<MNRegularRectHolesPathGeneratorFilter>();
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(holes, rect);
        auto compositor = canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto plane = cutPlaneOf(*representationOf(*compositor, rect), *holes);
        ASSERT_TRUE(plane && plane->pathDescriptor());
        const Path cut = *plane->pathDescriptor()->pathRef();
        EXPECT_FALSE(hasCurves(cut));
        const std::size_t perHole = round ? 8 : 5;
        EXPECT_GT(cut.elementCount(), 10 * perHole);
        if (!round) {
            EXPECT_EQ(cut.elementCount() % 5, 0u) << "move, three lines and a close per square";
        }
        compositor->teardown();
    }
}

// --- Scanlines -----------------------------------------------------------------------------------

TEST(Scanlines, BarsAndStripesStartAtTheBoundsMinimumEdge)
{
    struct Case
    {
        const char* name;
        std::int32_t direction;
        float scaling;
        std::vector<Rect> stripes;
    };
    const Rect bounds(10, 20, 30, 40);
    const std::vector<Case> cases{
        {"horizontal", 1, 1, {Rect(10, 25, 30, 3), Rect(10, 33, 30, 3), Rect(10, 41, 30, 3), Rect(10, 49, 30, 3), Rect(10, 57, 30, 3)}},
        {"horizontal, effects scaling 2", 1, 2, {Rect(10, 30, 30, 6), Rect(10, 46, 30, 6), Rect(10, 62, 30, 6)}},
        {"vertical", 0, 1, {Rect(15, 20, 3, 40), Rect(23, 20, 3, 40), Rect(31, 20, 3, 40), Rect(39, 20, 3, 40)}},
    };
    MNScanlineValues values;
    values.scanlineHeight = 5;
    values.scanlineDistance = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        values.direction = c.direction;
        const auto path = MNScanlinePathGeneratorFilter::stripesForValuesWithEffectsScalingInBounds(values, c.scaling, bounds);
        ASSERT_TRUE(path);
        std::vector<Rect> found;
        for (const auto& e : path->elements())
            if (e.type == platform::PathElementType::Move)
                found.emplace_back(e.points[0], platform::Size());
        ASSERT_EQ(found.size(), c.stripes.size());
        platform::MutablePath expected;
        for (const Rect& r : c.stripes)
            expected.addRect(r);
        EXPECT_EQ(*path, expected.path());
    }
}

TEST(Scanlines, CutNothingForAnUnknownDirectionNoPeriodOrTooManyStripes)
{
    const Rect bounds(0, 0, 100, 100);
    MNScanlineValues values;
    values.direction = 7;
    EXPECT_FALSE(MNScanlinePathGeneratorFilter::stripesForValuesWithEffectsScalingInBounds(values, 1, bounds));
    values.direction = 1;
    values.scanlineHeight = 0;
    values.scanlineDistance = 0;
    EXPECT_FALSE(MNScanlinePathGeneratorFilter::stripesForValuesWithEffectsScalingInBounds(values, 1, bounds))
        << "absent keys give a period of 0";
    values.scanlineHeight = 5;
    EXPECT_FALSE(MNScanlinePathGeneratorFilter::stripesForValuesWithEffectsScalingInBounds(values, 0, bounds))
        << "an effects scaling of 0";
    values.scanlineHeight = 0.001f;
    values.scanlineDistance = 0.001f;
    EXPECT_FALSE(MNScanlinePathGeneratorFilter::stripesForValuesWithEffectsScalingInBounds(values, 1, Rect(0, 0, 1000, 1000)))
        << "500,000 stripes are above the cap";
}

TEST(Scanlines, ADirectionChangeUndoesAndRedoes)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>(Rect(20, 20, 120, 80));
    auto scanlines = MNBaseFilter::createNewFilter<MNScanlinePathGeneratorFilter>();
    rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(scanlines, rect);
    canvas.undo->removeAllActions();
    EXPECT_EQ(scanlines->direction(), 1);
    scanlines->setDirection(0);
    EXPECT_EQ(scanlines->direction(), 0);
    ASSERT_TRUE(canvas.undo->canUndo());
    canvas.undo->undo();
    EXPECT_EQ(scanlines->direction(), 1);
    canvas.undo->redo();
    EXPECT_EQ(scanlines->direction(), 0);
}
