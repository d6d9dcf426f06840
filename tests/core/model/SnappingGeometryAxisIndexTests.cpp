// The axis index leaves out only geometry a moving geometry certainly cannot snap to within
// the distance, and the solver gives the same answers with it (a drag's cached list) as by
// asking every static geometry (no drag cache).

#include "SnappingTestSupport.h"

#include "core/model/MNLineSnappingGeometry.h"
#include "core/model/MNSnappingGeometryAxisIndex.h"
#include "core/model/MNSnappingMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using namespace snaptest;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Every kind the index sorts, and every kind it must always answer, near and far.
MNSnappingGeometryList staticGeometry(std::mt19937& random)
{
    std::uniform_real_distribution<double> at(-50, 250);
    MNSnappingGeometryList list;
    for (int i = 0; i < 300; ++i) {
        const double x = std::round(at(random) * 4) / 4, y = std::round(at(random) * 4) / 4;
        switch (i % 10) {
        case 0: list.push_back(line(x, y, x + 40, y)); break;        // horizontal
        case 1: list.push_back(line(x, y, x, y - 30)); break;        // vertical
        case 2: list.push_back(point(x, y)); break;
        case 3: list.push_back(line(x, y, x + 30, y + 17)); break;   // slanted
        case 4: list.push_back(line(x, y, x, y)); break;             // no length
        case 5: list.push_back(line(x, y, x + 0.004, y + 50)); break; // nearly upright
        case 6: list.push_back(circle(x, y, 12)); break;
        case 7: list.push_back(point(x + 0.001, y - 0.001)); break;
        case 8: list.push_back(line(x, y, x + 0.004, y)); break;     // horizontal, too short for a slope
        default: // not finite
            if (i % 2)
                list.push_back(point(kNaN, y));
            else
                list.push_back(line(x, kInf, x + 1, 3));
            break;
        }
    }
    return list;
}

MNSnappingGeometryList movingGeometry()
{
    return {point(100.3, 80.2),  line(90, 60.5, 140, 60.5), line(70.25, 20, 70.25, 90), line(10, 10, 40, 27),
            line(55, 55, 55, 55), line(0, 0, 0.003, 80), circle(100, 100, 5), point(kNaN, 3),
            // Horizontal but too short for a slope, and lines with one end not finite.
            line(60, 40.5, 60.005, 40.5), line(80, 30, kInf, 30), line(45.5, 20, 45.5, kInf)};
}

} // namespace

TEST(SnappingGeometryAxisIndex, LeavesOutOnlyGeometryFartherThanTheDistanceAndKeepsTheListOrder)
{
    std::mt19937 random(31);
    const MNSnappingGeometryList fixed = staticGeometry(random);
    const MNSnappingGeometryAxisIndex index(fixed);
    ASSERT_EQ(index.size(), fixed.size());
    const platform::Point deltas[] = {{0, 0}, {3.5, -2.25}, {-61, 40.125}, {0.0001, 1e-7}};
    const double distances[] = {0, 0.5, 5, 40, kInf, kNaN};
    std::size_t asked = 0, kept = 0;
    const MNSnappingGeometryList movers = movingGeometry();
    for (const auto& moving : movers) {
        for (const platform::Point delta : deltas) {
            for (const double distance : distances) {
                std::vector<std::uint32_t> near;
                index.candidatesForMovingGeometry(*moving, delta, distance, near);
                EXPECT_TRUE(std::is_sorted(near.begin(), near.end()));
                EXPECT_TRUE(std::adjacent_find(near.begin(), near.end()) == near.end());
                for (std::uint32_t i = 0; i < fixed.size(); ++i) {
                    platform::Point d;
                    float factor = 0;
                    if (!fixed[i]->canSnapToGeometryByMovingGeometryWithInitialGeometryDeltaLimitedToDeltaVectorWithReturnDeltaAndReturnPriorityFactor(
                            *moving, delta, platform::Point(0, 0), &d, &factor))
                        continue;
                    if (!(MNSnappingMath::length(d) < static_cast<float>(distance)))
                        continue;
                    EXPECT_TRUE(std::binary_search(near.begin(), near.end(), i))
                        << "geometry " << i << " within " << distance << " was left out";
                }
                if (distance == 5 && moving == movers.front()) { // a point
                    asked += fixed.size();
                    kept += near.size();
                }
            }
        }
    }
    // Each answer depends on its question alone: asked again in the opposite order, every
    // question gets the same list.
    std::vector<std::vector<std::uint32_t>> forward, backward;
    for (const auto& moving : movers)
        for (const platform::Point delta : deltas)
            for (const double distance : distances) {
                forward.emplace_back();
                index.candidatesForMovingGeometry(*moving, delta, distance, forward.back());
            }
    for (auto m = movers.rbegin(); m != movers.rend(); ++m)
        for (auto d = std::rbegin(deltas); d != std::rend(deltas); ++d)
            for (auto r = std::rbegin(distances); r != std::rend(distances); ++r) {
                backward.emplace_back();
                index.candidatesForMovingGeometry(**m, *d, *r, backward.back());
            }
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(forward, backward);

    // The horizontal, vertical and point geometry far from a moving point is left out; the
    // slanted lines, circles and geometry that is not finite (four kinds in ten) stay.
    EXPECT_GT(asked, 0u);
    EXPECT_LT(kept, asked * 6 / 10);

    // Lines across a moving line are left out even where they are near: the upright lines for
    // the horizontal mover, the horizontal ones with a slope for the upright mover.
    const auto across = [&](const MNBaseSnappingGeometry& moving, std::size_t i) {
        if (fixed[i]->kind() != MNBaseSnappingGeometry::Kind::Line)
            return false;
        const auto& l = static_cast<const MNLineSnappingGeometry&>(*fixed[i]);
        const auto& m = static_cast<const MNLineSnappingGeometry&>(moving);
        const bool upright = l.startPoint().x == l.endPoint().x && l.startPoint().y != l.endPoint().y;
        const bool sloped = l.startPoint().y == l.endPoint().y && std::fabs(l.startPoint().x - l.endPoint().x) >= 0.01;
        return m.startPoint().y == m.endPoint().y ? upright : sloped;
    };
    for (const auto& moving : {movers[1], movers[2]}) {
        std::vector<std::uint32_t> near;
        index.candidatesForMovingGeometry(*moving, {0, 0}, 1000, near);
        std::size_t crossing = 0;
        for (std::uint32_t i = 0; i < fixed.size(); ++i)
            crossing += across(*moving, i);
        EXPECT_GT(crossing, 20u);
        for (const std::uint32_t i : near)
            EXPECT_FALSE(across(*moving, i)) << "geometry " << i << " lies across the moving line";
    }
}

TEST(SnappingGeometryAxisIndex, TheSolverAnswersTheSameWithTheDragCacheAsWithoutIt)
{
    // Boxes on a grid with fractional places and some equal gaps: alignments, corner matches
    // and spacing markers all occur.
    auto canvas = MNObjectsContainer::create();
    canvas->setSize({1200, 900});
    std::vector<std::shared_ptr<SnapBox>> boxes;
    for (int i = 0; i < 120; ++i) {
        const double nudge = (i * 7 % 5) * 0.75;
        auto box = SnapBox::make(canvas, platform::Rect((i % 12) * 90.0 + 10 + nudge, (i / 12) * 80.0 + 12 + (i % 3),
                                                        40 + (i % 4) * 5, 35));
        canvas->addObject(box);
        boxes.push_back(box);
    }
    const auto& dragged = boxes[53];
    const MNSnappingGeometryList fixed =
        canvas->snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects({dragged}, std::nullopt);
    const MNSnappingGeometryList moving = dragged->snappingGeometry();
    auto describe = [](const MNSnappingDisplayGeometryList& display) {
        std::string text;
        for (const auto& g : display)
            text += g->uniqueIdentifier() + ";";
        return text;
    };
    int snapped = 0;
    for (int step = 0; step < 60; ++step) {
        const platform::Point delta(step * 1.37 - 40, std::fmod(step * 2.61, 50) - 25);
        for (const float zoom : {1.0f, 0.25f}) {
            SCOPED_TRACE(std::to_string(step) + " at zoom " + std::to_string(zoom));
            MNSnappingDisplayGeometryList plainDisplay, indexedDisplay;
            const platform::Point plain = solve(*canvas, moving, delta, &fixed, zoom, &plainDisplay);
            canvas->beginSnappingForDrag();
            const platform::Point indexed = solve(*canvas, moving, delta, &fixed, zoom, &indexedDisplay);
            canvas->endSnappingForDrag();
            EXPECT_EQ(plain, indexed);
            EXPECT_EQ(describe(plainDisplay), describe(indexedDisplay));
            snapped += plain.x != 0 || plain.y != 0;
        }
    }
    EXPECT_GT(snapped, 20);
}

namespace {

// A line whose own answer differs from a plain line's: the index must ask it.
class NudgingLine : public MNLineSnappingGeometry {
public:
    bool canSnapToGeometryByMovingGeometryWithInitialGeometryDeltaLimitedToDeltaVectorWithReturnDeltaAndReturnPriorityFactor(
        const MNBaseSnappingGeometry& moving, platform::Point delta, platform::Point limit, platform::Point* returnDelta,
        float* priorityFactor) const override
    {
        if (!MNLineSnappingGeometry::
                canSnapToGeometryByMovingGeometryWithInitialGeometryDeltaLimitedToDeltaVectorWithReturnDeltaAndReturnPriorityFactor(
                    moving, delta, limit, returnDelta, priorityFactor))
            return false;
        returnDelta->x += 0.5;
        *priorityFactor *= 0.5f;
        return true;
    }
};

std::uint64_t bitsOf(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint32_t bitsOf(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

TEST(SnappingGeometryAxisIndex, FlatAnswersAreEachGeometrysOwnAnswerBitForBit)
{
    std::mt19937 random(7);
    MNSnappingGeometryList fixed = staticGeometry(random);
    // Past the plain kinds: a subclass with answers of its own, and priorities other than 1.
    auto nudging = std::make_shared<NudgingLine>();
    nudging->setStartAndEndPoint({100, 60}, {160, 60});
    fixed.push_back(nudging);
    fixed.push_back(point(100.3, 80.2, nullptr, "P", 0.375f));
    fixed.push_back(line(90, 60.5, 140, 60.5, nullptr, "L", 2.5f));
    const MNSnappingGeometryAxisIndex index(fixed);
    MNSnappingGeometryList movers = movingGeometry();
    auto nudgingMover = std::make_shared<NudgingLine>();
    nudgingMover->setStartAndEndPoint({0, 40}, {30, 40});
    movers.push_back(nudgingMover);
    // Within the segments, beyond their ends (weakened matches), and far off.
    const platform::Point deltas[] = {{0, 0}, {3.5, -2.25}, {-61, 40.125}, {0.0001, 1e-7}, {1e6, -3e5}, {kInf, 0}};
    std::size_t answered = 0, weakened = 0;
    for (std::size_t m = 0; m < movers.size(); ++m) {
        const auto mover = MNSnappingGeometryAxisIndex::moverFor(*movers[m]);
        for (const platform::Point delta : deltas) {
            for (std::uint32_t i = 0; i < fixed.size(); ++i) {
                SCOPED_TRACE("mover " + std::to_string(m) + ", static " + std::to_string(i) + ", delta " +
                             std::to_string(delta.x) + " " + std::to_string(delta.y));
                platform::Point own(-7, -7), flat(-7, -7);
                float ownFactor = -7, flatFactor = -7;
                const bool ownAnswer =
                    fixed[i]->canSnapToGeometryByMovingGeometryWithInitialGeometryDeltaLimitedToDeltaVectorWithReturnDeltaAndReturnPriorityFactor(
                        *movers[m], delta, platform::Point(0, 0), &own, &ownFactor);
                const bool flatAnswer = index.canSnap(i, mover, delta, &flat, &flatFactor);
                ASSERT_EQ(ownAnswer, flatAnswer);
                EXPECT_EQ(bitsOf(fixed[i]->priority()), bitsOf(index.priority(i)));
                EXPECT_EQ(&index.geometry(i), fixed[i].get());
                if (!ownAnswer)
                    continue;
                ++answered;
                weakened += ownFactor < 1.0f;
                EXPECT_EQ(bitsOf(own.x), bitsOf(flat.x));
                EXPECT_EQ(bitsOf(own.y), bitsOf(flat.y));
                EXPECT_EQ(bitsOf(ownFactor), bitsOf(flatFactor));
            }
        }
    }
    // Every pairing kind answered, with weakened matches among them.
    EXPECT_GT(answered, 1000u);
    EXPECT_GT(weakened, 100u);
}
