// The spatial index that narrows hit-tests and hover to the objects whose rectangle may hold the
// pointer: the grid on its own against a brute-force walk, and the canvas layer keeping it
// current through moves, reorders and deletions.

#include "DocumentCanvasTestSupport.h"

#include "core/canvas/MNDocumentCanvasViewHitTestIndex.h"
#include "core/objects/MNRectObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

using namespace documentcanvastest;
using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

bool closedRectContains(const Rect& r, Point p)
{
    return p.x >= r.origin.x && p.y >= r.origin.y && p.x <= r.origin.x + r.size.width && p.y <= r.origin.y + r.size.height;
}

} // namespace

TEST(HitTestIndex, CandidatesHoldEveryRectangleUnderThePointAscendingAndOnce)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::mt19937 random(11);
    std::uniform_real_distribution<double> position(-50, 950), size(0.5, 60);
    std::vector<Rect> rects;
    for (int i = 0; i < 400; ++i)
        rects.emplace_back(position(random), position(random), size(random), size(random));
    // A background over everything, a long thin bar, rectangles sharing edges, and ones that
    // belong in no bucket.
    rects.emplace_back(-100, -100, 1200, 1200);
    rects.emplace_back(0, 500, 900, 0.25);
    rects.emplace_back(200, 200, 50, 50);
    rects.emplace_back(250, 200, 50, 50);
    rects.emplace_back(10, 10, 0, 40);
    rects.emplace_back(nan, 10, 5, 5);
    rects.emplace_back(10, 10, std::numeric_limits<double>::infinity(), 5);

    const MNDocumentCanvasViewHitTestIndex index(rects);
    ASSERT_EQ(index.size(), rects.size());
    ASSERT_GT(index.bucketCount(), 100u);

    std::vector<Point> points{{250, 225}, {250, 200}, {300, 250}, {-100, -100}, {1100, 1100}, {450, 500.1}};
    for (int i = 0; i < 3000; ++i)
        points.emplace_back(position(random) * 1.2 - 100, position(random) * 1.2 - 100);
    for (const Point p : points) {
        const auto candidates = index.candidatesAtPoint(p);
        ASSERT_TRUE(std::is_sorted(candidates.begin(), candidates.end()));
        ASSERT_EQ(std::adjacent_find(candidates.begin(), candidates.end()), candidates.end());
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const bool usable = std::isfinite(rects[i].origin.x) && std::isfinite(rects[i].size.width) &&
                                rects[i].size.width > 0 && rects[i].size.height > 0;
            const bool listed = std::binary_search(candidates.begin(), candidates.end(), i);
            if (usable && closedRectContains(rects[i], p)) {
                ASSERT_TRUE(listed) << "rectangle " << i << " missing at " << p.x << ", " << p.y;
            }
            if (!usable) {
                ASSERT_FALSE(listed) << "an unusable rectangle " << i << " was listed";
            }
        }
    }
    // Outside every rectangle, and at non-finite points, nothing is listed.
    EXPECT_TRUE(index.candidatesAtPoint(Point(-101, 0)).empty());
    EXPECT_TRUE(index.candidatesAtPoint(Point(nan, 0)).empty());
    EXPECT_TRUE(MNDocumentCanvasViewHitTestIndex().candidatesAtPoint(Point(0, 0)).empty());
    EXPECT_TRUE(MNDocumentCanvasViewHitTestIndex({Rect(nan, 0, 1, 1)}).candidatesAtPoint(Point(0, 0)).empty());
}

namespace {

// A 10 x 10 grid of 20-point squares 30 points apart, and one square straddling four of them.
struct GridScene {
    CanvasFixture fixture{Size(400, 400)};
    std::vector<std::shared_ptr<MNRectObject>> squares;
    std::shared_ptr<MNRectObject> straddling;

    GridScene()
    {
        for (int i = 0; i < 100; ++i)
            squares.push_back(fixture.addShape<MNRectObject>(Rect((i % 10) * 30.0 + 10, (i / 10) * 30.0 + 10, 20, 20)));
        straddling = fixture.addShape<MNRectObject>(Rect(25, 25, 20, 20));
        settle();
    }
    void settle()
    {
        fixture.layer()->forceRebuildCompositorSynchronously();
        ASSERT_TRUE(waitForRebuilds(*fixture.view));
    }
    MNBaseObjectList at(Point p) { return fixture.layer()->orderedObjectsAtObjectSpacePoint(p, false, {}); }
};

} // namespace

TEST(HitTestIndex, TheLayerFindsEachObjectUnderThePointInStackingOrder)
{
    GridScene scene;
    struct Case {
        const char* what;
        Point point;
        std::vector<std::shared_ptr<MNBaseObject>> expected;
    };
    const Case cases[] = {
        {"a lone square", Point(165, 105), {scene.squares[35]}},
        {"the last square", Point(295, 295), {scene.squares[99]}},
        {"a gap", Point(35, 75), {}},
        {"under the straddling square", Point(28, 28), {scene.squares[0], scene.straddling}},
        {"beside the straddling square", Point(35, 35), {scene.straddling}},
        {"off the canvas", Point(-50, -50), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scene.at(c.point), MNBaseObjectList(c.expected.begin(), c.expected.end())) << c.what;
}

TEST(HitTestIndex, EditsAndPlaneReportsKeepTheLayersAnswersCurrent)
{
    GridScene scene;
    const Point under(28, 28);
    ASSERT_EQ(scene.at(under), (MNBaseObjectList{scene.squares[0], scene.straddling}));

    // Brought behind the square it overlaps: the stacking order of the answer follows at once.
    scene.fixture.canvas->reorderObjectToIndex(scene.straddling, 0);
    EXPECT_EQ(scene.at(under), (MNBaseObjectList{scene.straddling, scene.squares[0]}));

    // Moved into an empty gap: found there once its planes are reported, no longer where it was.
    compositortest::place(scene.straddling, Rect(315, 315, 20, 20));
    scene.settle();
    EXPECT_EQ(scene.at(Point(320, 320)), MNBaseObjectList{scene.straddling});
    EXPECT_EQ(scene.at(under), MNBaseObjectList{scene.squares[0]});

    // Deleted: gone from the answer before any rebuild reaches the layer.
    scene.fixture.canvas->deleteObjects({scene.squares[35]});
    EXPECT_TRUE(scene.at(Point(165, 105)).empty());
    scene.settle();
    EXPECT_TRUE(scene.at(Point(165, 105)).empty());
}

TEST(HitTestIndex, PointerMovesReuseTheIndexAndHighlightTheObjectUnderThePointer)
{
    GridScene scene;
    auto& view = *scene.fixture.view;
    const auto layer = scene.fixture.layer();
    view.mouseEnteredAtPoint(Point(1, 1), nullptr);
    (void)scene.at(Point(0, 0));
    const std::size_t builds = layer->hitTestIndexBuildCount();
    for (int i = 0; i < 100; i += 7) {
        const Rect r = scene.squares[std::size_t(i)]->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        const Point centre(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
        view.mouseMovedToPoint(layer->convertObjectSpacePointToView(centre), 0, nullptr);
        std::shared_ptr<MNBaseObject> hovered;
        for (const auto& request : view.currentObjectHighlights())
            if (request.type == 1)
                hovered = request.object;
        EXPECT_EQ(hovered, scene.squares[std::size_t(i)]) << "square " << i;
    }
    EXPECT_EQ(layer->hitTestIndexBuildCount(), builds);
}

// A drag moves a few objects among many in small steps, each step ending in plane reports that
// refresh only those objects in the hit-test snapshot. After every step, every point of a
// lattice over the moved objects' old and new places must give what a walk of all the squares'
// rectangles gives, in stacking order.
TEST(HitTestIndex, StepsOfADragKeepEveryAnswerEqualToAWalkOfAllObjects)
{
    GridScene scene;
    const auto layer = scene.fixture.layer();
    (void)scene.at(Point(0, 0));
    struct Step {
        const char* what;
        std::vector<std::size_t> moved;
        double dx, dy;
    };
    const Step steps[] = {
        {"one square by a point", {12}, 1, 0},
        {"three squares half a gap", {12, 13, 47}, 5, 5},
        {"onto their neighbours", {12, 13, 47}, 22, 0},
        {"across a row", {12, 13, 47}, 0, 30},
        {"off the canvas", {13}, 500, 500},
        {"back in", {13}, -500, -500},
        {"another set", {0, 99}, 3, -3},
    };
    std::vector<Rect> places;
    for (const auto& square : scene.squares)
        places.push_back(square->transformedMaskRectWithAdditionalTransformToApply(std::nullopt));
    const std::size_t builds = layer->hitTestIndexBuildCount();
    for (const auto& step : steps) {
        std::vector<Rect> before;
        for (const std::size_t i : step.moved) {
            before.push_back(places[i]);
            places[i].origin.x += step.dx;
            places[i].origin.y += step.dy;
            compositortest::place(scene.squares[i], places[i]);
        }
        scene.settle();
        std::vector<Rect> probed = before;
        for (const std::size_t i : step.moved)
            probed.push_back(places[i]);
        for (const Rect& r : probed) {
            for (double fx = 0.1; fx < 1; fx += 0.2) {
                for (double fy = 0.1; fy < 1; fy += 0.2) {
                    const Point p(r.origin.x + fx * r.size.width, r.origin.y + fy * r.size.height);
                    std::vector<Rect> all = places;
                    all.push_back(scene.straddling->transformedMaskRectWithAdditionalTransformToApply(std::nullopt));
                    // Near an edge the outline's tolerance decides, which a rectangle walk
                    // cannot tell: such points are left out.
                    const bool nearAnEdge = std::any_of(all.begin(), all.end(), [&](const Rect& a) {
                        return closedRectContains(platform::rectInset(a, -2, -2), p) &&
                               !closedRectContains(platform::rectInset(a, 2, 2), p);
                    });
                    if (nearAnEdge)
                        continue;
                    MNBaseObjectList expected;
                    for (std::size_t i = 0; i < all.size(); ++i)
                        if (closedRectContains(all[i], p))
                            expected.push_back(i < scene.squares.size() ? std::shared_ptr<MNBaseObject>(scene.squares[i])
                                                                        : std::shared_ptr<MNBaseObject>(scene.straddling));
                    EXPECT_EQ(scene.at(p), expected) << step.what << " at " << p.x << ", " << p.y;
                }
            }
        }
    }
    // Moves alone never needed a whole new snapshot.
    EXPECT_EQ(layer->hitTestIndexBuildCount(), builds);
}
