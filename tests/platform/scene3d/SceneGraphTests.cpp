// The scene layer's graph: its Euler convention (a camera on an orbit looks at the centre),
// bounding boxes through transformed descendants, named lookups, key-frame and transaction
// animations on the scene clock, and the meshes made in code.

#include "platform/scene3d/Scene.h"
#include "platform/scene3d/SceneAnimation.h"
#include "platform/scene3d/SceneChange.h"
#include "platform/scene3d/SceneConventions.h"
#include "platform/scene3d/SceneMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace platform::scene3d;

namespace {

// Nothing in these tests moves this time on, so animations start at 100.0 and the checks pass
// later moments explicitly.
double fakeNow = 100.0;
double fakeClock()
{
    return fakeNow;
}

// Installs the fake clock for one scope. The destructor resets it even when a failed ASSERT leaves
// the test early, so later tests do not inherit it.
struct FakeClock {
    FakeClock() { setSceneClockForTesting(&fakeClock); }
    ~FakeClock() { setSceneClockForTesting(nullptr); }
};

} // namespace

TEST(SceneConventions, ACameraAtMinusElevationAndAzimuthLooksAtTheCentre)
{
    for (double elevation : {0.0, 0.3, 1.0, -0.4})
        for (double azimuth : {0.0, 0.7, -2.0, 3.0}) {
            // A point on the unit sphere around the centre, so the direction to the centre is
            // simply its negative. With both angles 0 it is (0, 0, 1), and the camera must look
            // along (0, 0, -1).
            const Vec3 position{std::cos(elevation) * std::sin(azimuth), std::sin(elevation),
                                std::cos(elevation) * std::cos(azimuth)};
            // The pitch is the negated elevation: a camera above the centre has to look down.
            const Vec3 look = conventions::viewDirection({-elevation, azimuth, 0});
            EXPECT_NEAR(look.x, -position.x, 1e-9) << elevation << " " << azimuth;
            EXPECT_NEAR(look.y, -position.y, 1e-9);
            EXPECT_NEAR(look.z, -position.z, 1e-9);
        }
    // Roll turns about the view direction only.
    const Vec3 rolled = conventions::viewDirection({-0.3, 0.7, 1.2});
    const Vec3 plain = conventions::viewDirection({-0.3, 0.7, 0});
    EXPECT_NEAR((rolled - plain).length(), 0, 1e-9);
    // The default light is brightness 1; the coordinates of each property have their name.
    EXPECT_DOUBLE_EQ(conventions::rendererBrightness(1000), 1.0);
    EXPECT_EQ(conventions::texcoordName(MaterialPropertyType::Emission), "emissionTexcoord");
    EXPECT_EQ(conventions::rendererTexcoordName(1), "UV1");
}

TEST(SceneGraph, BoundingBoxesIncludeTransformedDescendantsAndNamesAreFoundAtAnyDepth)
{
    auto anchor = SceneNode::create("Anchor");
    auto model = SceneNode::create("Model");
    auto part = SceneNode::create("Part");
    auto geometry = std::make_shared<SceneGeometry>();
    SceneMeshes::addBox(*geometry, {2, 2, 2}, SceneMaterial::create("Paint"));
    part->setGeometry(geometry);
    part->setPosition({0, 1, 0});
    model->addChildNode(part);
    model->setScale({2, 2, 2});
    model->setEulerAngles({0, std::numbers::pi / 2, 0});
    anchor->addChildNode(model);

    // The part's box spans y from -1 to 1, moves up by 1 to 0 to 2, and doubles with the model's
    // scale to 0 to 4. In x and z it spans -2 to 2, which the quarter turn about y merely swaps.
    const BoundingBox box = anchor->boundingBox();
    EXPECT_NEAR(box.min.y, 0, 1e-9);
    EXPECT_NEAR(box.max.y, 4, 1e-9);
    EXPECT_NEAR(box.min.x, -2, 1e-9);
    EXPECT_NEAR(box.max.z, 2, 1e-9);
    // A node without geometry gives an empty box, not a point at the origin.
    EXPECT_TRUE(SceneNode::create()->boundingBox().isEmpty());

    EXPECT_EQ(anchor->childNodeWithName("Part"), part);
    // With false the search stops at direct children, and Part is a grandchild of Anchor.
    EXPECT_EQ(anchor->childNodeWithName("Part", false), nullptr);
    EXPECT_EQ(anchor->childNodeWithName("Nothing"), nullptr);
    // Moving a node to another parent takes it from the first.
    auto other = SceneNode::create("Other");
    other->addChildNode(part);
    EXPECT_TRUE(model->childNodes().empty());
    EXPECT_EQ(part->parent(), other.get());
    // The local pointer keeps the node alive once it has no parent.
    part->removeFromParentNode();
    EXPECT_EQ(part->parent(), nullptr);
    EXPECT_TRUE(other->childNodes().empty());
}

TEST(SceneAnimations, APopScalesThroughItsKeyFramesAndTransactionsAnimateMoves)
{
    FakeClock clock;
    auto node = SceneNode::create("Model");
    KeyframeAnimation pop;
    pop.keyPath = "scale";
    // Key times are fractions of the duration, so the peak at 0.6 comes after 0.6 x 0.25 = 0.15 s,
    // at 100.15.
    pop.keyTimes = {0, 0.6, 1.0};
    pop.values = {0.8, 1.1, 1.0};
    pop.duration = 0.25;
    pop.timing = AnimationTiming::Linear;
    node->addAnimation(pop, "popAnimation");
    ASSERT_TRUE(node->animationForKey("popAnimation"));
    EXPECT_NEAR(node->presentationScale(100.0).x, 0.8, 1e-9);
    EXPECT_NEAR(node->presentationScale(100.15).x, 1.1, 1e-9);
    // 0.075 s is 0.3 of the duration, halfway to the key at 0.6, so the scale is halfway between
    // 0.8 and 1.1.
    EXPECT_NEAR(node->presentationScale(100.075).y, 0.95, 1e-9);
    EXPECT_NEAR(node->presentationScale(100.25).z, 1.0, 1e-9);
    EXPECT_TRUE(node->hasRunningAnimations(100.1));
    EXPECT_FALSE(node->hasRunningAnimations(100.3));

    // A move inside a 1.5-s transaction runs from where the node was; outside one it jumps.
    SceneTransaction::begin();
    // The duration is set after begin and before the move, so that the move is made under it.
    SceneTransaction::setAnimationDuration(1.5);
    node->setPosition({3, 0, 0});
    SceneTransaction::commit();
    // The node's own position jumps to the target at once; only the presentation position travels
    // there.
    EXPECT_EQ(node->position(), (Vec3{3, 0, 0}));
    EXPECT_NEAR(node->presentationPosition(100.0).x, 0, 1e-9);
    // Half of the 1.5 s has passed, so half of the 3 units is covered.
    EXPECT_NEAR(node->presentationPosition(100.75).x, 1.5, 1e-9);
    EXPECT_NEAR(node->presentationPosition(101.5).x, 3, 1e-9);
    node->setPosition({5, 0, 0});
    // At 100.1 the earlier move would still be under way, so this also shows that a plain change
    // replaces it.
    EXPECT_NEAR(node->presentationPosition(100.1).x, 5, 1e-9);
}

TEST(SceneMeshes, TurnedWallsFaceOutwardsWithThePicturesTopAtTheirTop)
{
    SceneGeometry g;
    // A straight wall of radius 1 and height 2, turned in 8 steps from angle -1 to 1, in radians.
    SceneMeshes::addLathe(g, {{1, 0}, {1, 2}}, 8, SceneMaterial::create("Wall"), -1, 1);
    ASSERT_EQ(g.elements.size(), 1u);
    const auto& indices = g.elements[0].indices;
    // Each step is a quad of two triangles, so 8 x 6 = 48 indices.
    ASSERT_EQ(indices.size(), 8u * 6u);
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        const Vec3 a = g.positions[indices[t]], b = g.positions[indices[t + 1]], c = g.positions[indices[t + 2]];
        const Vec3 e1 = b - a, e2 = c - a;
        // The cross product of two edges gives the normal that the winding order implies, so
        // swapping two indices would flip it.
        const Vec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        const Vec3 centre = (a + b + c) * (1.0 / 3.0);
        // The wall stands around the y axis, so the horizontal part of a triangle's centre points
        // outwards. A positive dot product with the normal means that it faces the same way.
        EXPECT_GT(n.x * centre.x + n.z * centre.z, 0) << "triangle " << t / 3 << " faces inwards";
    }
    for (std::size_t i = 0; i < g.positions.size(); ++i) {
        // The height is compared exactly, as it is expected to come unchanged from the profile.
        // The picture's top, v = 0, belongs there.
        if (g.positions[i].y == 2)
            EXPECT_FLOAT_EQ(g.uv0[i][1], 0);
        else
            EXPECT_FLOAT_EQ(g.uv0[i][1], 1);
    }
    // u runs from the start angle (towards -x here) to the end angle (towards +x).
    EXPECT_LT(g.positions.front().x, 0);
    // First and last vertex stand for the two ends of the sweep, so this also fixes the order in
    // which vertices are added.
    EXPECT_FLOAT_EQ(g.uv0.front()[0], 0);
    EXPECT_GT(g.positions.back().x, 0);
    EXPECT_FLOAT_EQ(g.uv0.back()[0], 1);
}
