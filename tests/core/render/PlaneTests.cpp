/*
 * The tests create planes against a Scene, then change, copy or draw them and check what is
 * visible from outside: the getters, the magic number that moves with a change, and the
 * compositor's record of changed planes. The first part covers setters, links between planes,
 * presentation copies and threads; the last part covers the scale at which planes are drawn into
 * images. Some tables run all their rows against one plane, so a row may rely on the state left by
 * the row before it, and reordering rows can change what they prove.
 */
#include "core/render/MNAppearanceHelper.h"
#include "core/model/MNBaseObject.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"

#include "PlaneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <thread>
#include <vector>

using namespace planetest;
using platform::Rect;

namespace {

// Draws nothing; remembers the scale and the context size it was asked to draw with.
class ScaleProbePlane : public MNCompositorObjectRepresentationBasePlane
{
public:
    // A drawing scale is not negative, so -1 still being here afterwards proves that the plane was
    // never asked to draw.
    double drawnScale = -1;
    std::int64_t contextWidth = -1;
    void drawContentInDrawingContextIsVectorContextRenderingModeWithContentsScaleWithAlpha(
        MNBaseDrawingContext& context, bool, std::int32_t, double scale, double) override
    {
        drawnScale = scale;
        contextWidth = context.width();
    }
};

} // namespace

TEST(Planes, SettersRecordOneChangeOnlyWhenTheValueChanges)
{
    Scene scene;
    auto plane = scene.plane<PathPlane>("mask", Rect(0, 0, 10, 10));
    // Creating the plane and giving it a rect may have recorded a change already.
    scene.forgetChanges();
    // NaN is unequal even to itself, so a setter that only compared old and new values would take
    // it for a change each time. The NaN rows expect it to be ignored.
    const double nan = std::numeric_limits<double>::quiet_NaN();

    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool records;
    };
    // The rows build on each other: "same z order" is only a repeat because the row before it set
    // 3. The outline rows also show that {"b", "a"} equals {"a", "b"}, while an empty set and no
    // set are different values, so going from one to the other counts as a change.
    const Case cases[] = {
        {"same rect", [&] { plane->setRect(Rect(0, 0, 10, 10)); }, false},
        {"new rect", [&] { plane->setRect(Rect(1, 0, 10, 10)); }, true},
        {"z order NaN", [&] { plane->setZOrder(nan); }, false},
        {"z order 3", [&] { plane->setZOrder(3); }, true},
        {"same z order", [&] { plane->setZOrder(3); }, false},
        {"opacity NaN", [&] { plane->setOpacity(nan); }, false},
        {"opacity 0.5", [&] { plane->setOpacity(0.5); }, true},
        {"same blend mode", [&] { plane->setBlendMode(0); }, false},
        {"blend mode 2", [&] { plane->setBlendMode(2); }, true},
        {"no anti-aliasing group again", [&] { plane->setAntiAliasingGroupIdentifier(std::nullopt); }, false},
        {"anti-aliasing group", [&] { plane->setAntiAliasingGroupIdentifier("group"); }, true},
        {"X-ray colour", [&] { plane->setPredominantFillColorForXRay(platform::Color::white()); }, true},
        {"same X-ray colour", [&] { plane->setPredominantFillColorForXRay(platform::Color::white()); }, false},
        {"outline identifier", [&] { plane->addToObjectIdentifiersThatShouldBeUsedInOutline("a"); }, true},
        {"outline identifier again", [&] { plane->addToObjectIdentifiersThatShouldBeUsedInOutline("a"); }, false},
        {"remove unknown identifier", [&] { plane->removeFromObjectIdentifiersThatShouldBeUsedInOutline("b"); }, false},
        {"remove identifier", [&] { plane->removeFromObjectIdentifiersThatShouldBeUsedInOutline("a"); }, true},
        {"outline set", [&] { plane->setShouldBeUsedInOutlineForObjectIdentifiers(Plane::ObjectIdentifierSet{"a", "b"}); }, true},
        {"same outline set", [&] { plane->setShouldBeUsedInOutlineForObjectIdentifiers(Plane::ObjectIdentifierSet{"b", "a"}); }, false},
        {"empty outline set", [&] { plane->setShouldBeUsedInOutlineForObjectIdentifiers(Plane::ObjectIdentifierSet{}); }, true},
        {"no outline set", [&] { plane->setShouldBeUsedInOutlineForObjectIdentifiers(std::nullopt); }, true},
        {"no outline set again", [&] { plane->setShouldBeUsedInOutlineForObjectIdentifiers(std::nullopt); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing before every row makes the count below belong to that row alone.
        scene.forgetChanges();
        const auto before = plane->isDirtyMagicNumber();
        c.change();
        EXPECT_EQ(scene.geometryChanges(), c.records ? 1u : 0u);
        // The magic number has to move exactly when a change is recorded; a new number without a
        // change, or the reverse, fails the row.
        EXPECT_EQ(plane->isDirtyMagicNumber() != before, c.records);
    }
    EXPECT_EQ(plane->zOrder(), 3);
    EXPECT_EQ(plane->opacity(), 0.5);
}

TEST(Planes, RepresentationLinksStayInverseAndVisibilityFollowsThem)
{
    Scene scene;
    auto a = scene.plane<PathPlane>("a", Rect(0, 0, 10, 10));
    auto b = scene.plane<PathPlane>("b", Rect(0, 0, 10, 10));
    auto c = scene.plane<PathPlane>("c", Rect(0, 0, 10, 10));

    // One call sets both directions: the list on a, and the back link on b and c. Being
    // represented by another plane is also what hides b.
    a->setRepresentingPlanes({b, c});
    EXPECT_EQ(b->alreadyRepresentedByPlane(), a);
    EXPECT_EQ(c->alreadyRepresentedByPlane(), a);
    EXPECT_FALSE(b->isVisible());

    // b is missing from the new list, so its back link has to be cleared, which makes it visible
    // again without any call on b itself.
    a->setRepresentingPlanes({c});
    EXPECT_EQ(b->alreadyRepresentedByPlane(), nullptr);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(a->representingPlanes(), Plane::PlaneList{c});

    // Moving c to another representer takes it out of a's list.
    c->setAlreadyRepresentedByPlane(b);
    EXPECT_TRUE(a->representingPlanes().empty());
    EXPECT_EQ(b->representingPlanes(), Plane::PlaneList{c});

    // Teardown unlinks both ways.
    b->teardown();
    // c was in b's list when b was torn down, so it must not keep pointing at b.
    EXPECT_EQ(c->alreadyRepresentedByPlane(), nullptr);
    a->teardown();
    c->teardown();
}

TEST(Planes, PresentationCopiesRecordNothingAndKeepTheirNumbers)
{
    Scene scene;
    auto a = scene.plane<PathPlane>("a", Rect(1, 2, 3, 4));
    auto b = scene.plane<PathPlane>("b", Rect(0, 0, 1, 1));
    // This makes b a represented and therefore hidden plane, which the visibility checks on its
    // copy rely on.
    a->setRepresentingPlanes({b});
    a->setOpacity(0.25);
    a->setTypeFlags(0x8000);

    auto copyA = a->copyToBeUsedForDelegates();
    auto copyB = b->copyToBeUsedForDelegates();
    EXPECT_TRUE(copyA->isCopyForPresentation());
    EXPECT_EQ(copyA->globalUniqueIdentifier(), a->globalUniqueIdentifier());
    EXPECT_EQ(copyA->rect(), a->rect());
    EXPECT_EQ(copyA->opacity(), 0.25);
    EXPECT_EQ(copyA->typeFlags(), 0x8000u);
    // Copying must not draw a new number; otherwise an unchanged plane would look changed to
    // whoever compares copies.
    EXPECT_EQ(copyA->isDirtyMagicNumber(), a->isDirtyMagicNumber());
    EXPECT_EQ(copyA->responsibleCreator(), nullptr);
    EXPECT_TRUE(copyA->isVisible());
    EXPECT_FALSE(copyB->isVisible());
    EXPECT_FALSE(copyB->hackIsVisibleOnCanvasForCopies());
    // Wireframe shows represented planes on the canvas too.
    scene.compositor->setRenderingMode(2);
    // A new copy is taken here because copyB was made before the rendering mode was switched.
    EXPECT_TRUE(b->copyToBeUsedForDelegates()->hackIsVisibleOnCanvasForCopies());
    // A copy of a copy keeps the copy's flags.
    EXPECT_FALSE(copyB->copyToBeUsedForDelegates()->isVisible());

    // From here on the copy itself is changed. Its setters still store the new values, but its
    // number stays as it was and the compositor hears nothing.
    scene.forgetChanges();
    const auto number = copyA->isDirtyMagicNumber();
    copyA->setRect(Rect(9, 9, 9, 9));
    copyA->setOpacity(1);
    EXPECT_EQ(copyA->rect(), Rect(9, 9, 9, 9));
    EXPECT_EQ(copyA->isDirtyMagicNumber(), number);
    EXPECT_EQ(scene.geometryChanges(), 0u);
}

// The copy handed to the canvas shares the set of objects the plane outlines instead of
// copying it; the original's later changes make it a new set, so the copy keeps what it was
// handed.
TEST(Planes, PresentationCopiesShareTheOutlineSetAndKeepItWhileTheOriginalChanges)
{
    Scene scene;
    auto plane = scene.plane<PathPlane>("mask", Rect(0, 0, 10, 10));
    // This plane never gets an outline set, so its copy must have none either, not an empty one.
    auto bare = scene.plane<PathPlane>("bare", Rect(0, 0, 10, 10));
    plane->addToObjectIdentifiersThatShouldBeUsedInOutline("x");
    const auto copy = plane->copyToBeUsedForDelegates();
    ASSERT_TRUE(copy->shouldBeUsedInOutlineForObjectIdentifiers());
    // Comparing the raw pointers proves that both hold the very same set object; comparing the
    // contents would also pass for a duplicate.
    EXPECT_EQ(copy->shouldBeUsedInOutlineForObjectIdentifiers().get(), plane->shouldBeUsedInOutlineForObjectIdentifiers().get());
    EXPECT_FALSE(bare->copyToBeUsedForDelegates()->shouldBeUsedInOutlineForObjectIdentifiers());

    using Set = Plane::ObjectIdentifierSet;
    struct Step
    {
        const char* what;
        std::function<void()> change;
        std::optional<Set> original;
    };
    // Each step starts from the result of the previous one: {x} becomes {x, y}, then {y}, then
    // {z}, then no set. The copy has to show {x} after all of them.
    const Step steps[] = {
        {"add", [&] { plane->addToObjectIdentifiersThatShouldBeUsedInOutline("y"); }, Set{"x", "y"}},
        {"remove", [&] { plane->removeFromObjectIdentifiersThatShouldBeUsedInOutline("x"); }, Set{"y"}},
        {"replace", [&] { plane->setShouldBeUsedInOutlineForObjectIdentifiers(Set{"z"}); }, Set{"z"}},
        {"clear", [&] { plane->setShouldBeUsedInOutlineForObjectIdentifiers(std::nullopt); }, std::nullopt},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const auto& now = plane->shouldBeUsedInOutlineForObjectIdentifiers();
        EXPECT_EQ(bool(now), bool(step.original));
        // The check above does not stop the test when it fails, so both sides are tested again
        // before they are dereferenced.
        if (now && step.original) {
            EXPECT_EQ(*now, *step.original);
        }
        ASSERT_TRUE(copy->shouldBeUsedInOutlineForObjectIdentifiers());
        EXPECT_EQ(*copy->shouldBeUsedInOutlineForObjectIdentifiers(), Set{"x"});
    }
}

TEST(Planes, CombinedMagicNumbersIgnoreOrderAndWrapInsteadOfOverflowing)
{
    Scene scene;
    Plane::PlaneList planes;
    // Enough planes that the exact sum leaves the signed 64-bit range.
    __int128 exact = 0;
    // The sum is kept in 128 bits so that it can pass the 64-bit limit without overflowing itself.
    // The loop ends only once that limit is passed, so it relies on magic numbers being large and
    // positive. At least three planes are made so that there are several orders to shuffle
    // through.
    while (exact <= std::numeric_limits<std::int64_t>::max() || planes.size() < 3) {
        auto plane = scene.plane<PathPlane>(std::to_string(planes.size()), Rect(0, 0, 1, 1));
        plane->setRect(Rect(0, 0, 2, 2)); // a change draws a magic number
        planes.push_back(plane);
        exact += plane->isDirtyMagicNumber();
    }
    // Unsigned addition wraps modulo 2^64, whereas signed overflow is undefined. Two numbers of
    // 2^62 add up to 2^63, which reads as -2^63 once cast back to signed.
    std::uint64_t expected = 0;
    for (const auto& plane : planes)
        expected += static_cast<std::uint64_t>(plane->isDirtyMagicNumber());
    const auto combined = Plane::combinedIsDirtyMagicNumberFromPlanes(planes);
    EXPECT_EQ(combined, static_cast<std::int64_t>(expected));

    // The fixed seed gives the same random numbers on every run, so a failure can be repeated.
    std::mt19937 shuffle(7);
    for (int round = 0; round < 5; ++round) {
        std::shuffle(planes.begin(), planes.end(), shuffle);
        EXPECT_EQ(Plane::combinedIsDirtyMagicNumberFromPlanes(planes), combined);
    }
    EXPECT_EQ(Plane::combinedIsDirtyMagicNumberFromPlanes({}), 0);
}

// Each thread changes only its own plane. What the threads share is the compositor, whose record
// of changed planes they all write to.
TEST(Planes, PlanesOnSeveralThreadsRecordTheirChangesSafely)
{
    Scene scene;
    constexpr int kThreads = 4;
    constexpr int kChanges = 500;
    std::vector<std::shared_ptr<PathPlane>> planes;
    for (int i = 0; i < kThreads; ++i)
        planes.push_back(scene.plane<PathPlane>(std::to_string(i), Rect(0, 0, 1, 1)));
    scene.forgetChanges();
    std::vector<std::thread> threads;
    // The index is captured by value because the loop goes on changing it while the threads run.
    // The references to the other locals stay valid because the threads are joined before the test
    // ends.
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            // The first round sets the rect the plane already has, so 499 of the 500 calls are
            // real changes.
            for (int k = 1; k <= kChanges; ++k)
                planes[i]->setRect(Rect(0, 0, k, 1));
        });
    for (auto& thread : threads)
        thread.join();
    // About 2000 calls leave just four entries, one for each plane.
    EXPECT_EQ(scene.geometryChanges(), std::size_t(kThreads));
    for (const auto& plane : planes)
        EXPECT_EQ(plane->rect(), Rect(0, 0, kChanges, 1));
}

TEST(Planes, IdentifiersAreKeptWhole)
{
    Scene scene;
    // Longer than any fixed buffer a formatted filter identifier could have been cut to.
    const std::string identifier = "Filter -9223372036854775808 Index -2147483648 -9223372036854775808";
    auto plane = scene.plane<PathPlane>(identifier, Rect(0, 0, 1, 1));
    // Lookup by identifier goes through the representation, so the plane is added to it
    // explicitly.
    scene.representation->addPlane(plane);
    EXPECT_EQ(plane->identifier(), identifier);
    EXPECT_EQ(scene.representation->planeForIdentifier(identifier), plane);
    // A 64-byte buffer would keep 63 characters and a terminator. That shortened text must not
    // find the plane.
    EXPECT_EQ(scene.representation->planeForIdentifier(identifier.substr(0, 63)), nullptr);
    EXPECT_EQ(plane->copyToBeUsedForDelegates()->identifier(), identifier);
}

TEST(Planes, WireframeColourFollowsTypeFlagsAndVisibility)
{
    Scene scene;
    // The first row takes its expected alpha from the appearance helper, so it holds whatever line
    // colour is in use.
    const platform::Color line = MNAppearanceHelper::sharedAppearanceHelper()->lineArtworkColor();
    auto plane = scene.plane<PathPlane>("p", Rect(0, 0, 1, 1));
    auto other = scene.plane<PathPlane>("q", Rect(0, 0, 1, 1));
    struct Case
    {
        std::uint32_t flags;
        bool represented;
        double alpha;
    };
    // With flag 0x1 the alpha depends on whether the plane is represented: the line colour's own
    // alpha if not, 0.1 if so. Without any flag it is 0.25.
    const Case cases[] = {
        {0x1, false, line.alpha()}, {0x1, true, 0.1}, {0x8000, false, 0.05}, {0x80000, true, 0.05}, {0x100000, false, 0.25},
        {0x200000, false, 0.25},    {0, false, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << (c.represented ? " represented" : ""));
        plane->setTypeFlags(c.flags);
        // Passing null removes the link left by an earlier row, so each row sets its own state
        // completely.
        plane->setAlreadyRepresentedByPlane(c.represented ? other : nullptr);
        EXPECT_DOUBLE_EQ(plane->colorToDrawInWireframeMode().alpha(), c.alpha);
    }
}

TEST(Planes, EffectiveDrawingScaleDropsForObjectsChangedDuringSlowGestures)
{
    Scene scene;
    // The Scene's own representation has no model object, so this test builds a parent and a child
    // that do. Linking them lets a change to the group count for the plane in the child.
    auto object = std::make_shared<MNBaseObject>();
    auto group = std::make_shared<MNBaseObject>();
    auto parent = MNCompositorBaseObjectRepresentation::create(scene.compositor, group);
    auto representation = MNCompositorBaseObjectRepresentation::create(scene.compositor, object);
    representation->setSuperObjectRepresentation(parent);
    auto plane = Plane::create<PathPlane>(representation, "mask", nullptr);
    auto& c = *scene.compositor;
    // With a full scale of 6, a third is 2 and a sixth is 1, so each reduction gives a distinct
    // whole number.
    c.setContentsScaleToUseForCurrentRenderingPass(6);
    c.setReduceQualityDuringUserChanges(true);
    c.setUserIsChanging(true);

    struct Case
    {
        std::int32_t mode;
        std::shared_ptr<MNBaseObject> changed;
        double longest;
        double scale;
    };
    // The value double(0.2f) is about 0.20000000298, slightly above the double 0.2. Its row
    // therefore passes only if the limit is the float 0.2; against a double limit the pass would
    // count as slower and the scale would be 2.
    const Case cases[] = {
        {1, object, 1.0, 1},          // pixel-aligned: one pixel per point
        {2, object, 1.0, 6},          // wireframe keeps full resolution
        {0, object, 0.5, 1},          // slower than 0.4 s: a sixth
        {0, object, 0.3, 2},          // slower than 0.2 s: a third
        {0, object, double(0.2f), 6}, // 0.2 itself is not slower
        {0, group, 0.5, 1},           // an enclosing object counts
        {0, nullptr, 0.5, 6},         // unchanged objects keep full resolution
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.mode << " " << k.longest);
        c.setRenderingMode(k.mode);
        c.setLongestRenderingPassDuringUserChanges(k.longest);
        // A row without an object leaves the set empty, which stands for a gesture that changed
        // nothing.
        MNCompositor::ObjectSet changed;
        if (k.changed)
            changed.insert(k.changed);
        c.setObjectsChangedDuringUserChanges(changed);
        EXPECT_NEAR(plane->effectiveDrawingScale(), k.scale, 1e-12);
    }
    c.setUserIsChanging(false);
    c.setRenderingMode(0);
    EXPECT_EQ(plane->effectiveDrawingScale(), 6);
    plane->teardown();
    EXPECT_EQ(plane->effectiveDrawingScale(), 0); // no compositor any more
    // These two were created here, and the Scene's destructor only tears down its own pair. The
    // child goes before its parent.
    representation->teardown();
    parent->teardown();
}

TEST(Planes, ImagesOfPlanesLargerThanTheTargetMaximumAreDrawnSmaller)
{
    struct Case
    {
        std::int32_t optimizationMode;
        double width;
        double maximum;
    };
    // A canvas compositor draws into the accelerated family, everything else into cairo.
    for (const Case& c : {Case{1, 20000, 16368}, Case{0, 70000, 65536}, Case{0, 300, 65536}}) {
        SCOPED_TRACE(c.width);
        // The optimization mode is handed over when the compositor is created, so each row needs a
        // Scene of its own.
        Scene scene(c.optimizationMode);
        auto plane = scene.plane<ScaleProbePlane>("big", Rect(0, 0, c.width, 1));
        auto image = plane->createImageDescriptor();
        // A width of 20000 with a maximum of 16368 gives 0.8184, and 70000 with 65536 gives about
        // 0.936. For 300 the quotient is far above 1, and the min keeps small planes from being
        // enlarged.
        const double expected = std::min(1.0, c.maximum / c.width);
        if (c.optimizationMode == 1 && !MNDrawingContextProvider::metalDevice()) {
            // No device: no context of that family, and nothing may be drawn.
            EXPECT_EQ(image, nullptr);
            EXPECT_LT(plane->drawnScale, 0);
            continue;
        }
        EXPECT_DOUBLE_EQ(plane->drawnScale, expected);
        // Rounding to float first removes tiny errors of the double product. Without it, a result
        // a hair above 16368 would be rounded up to 16369.
        EXPECT_EQ(plane->contextWidth, std::int64_t(std::ceil(float(c.width * expected))));
    }
    // The accelerated family's maximum, whether or not that family can make contexts here.
    EXPECT_DOUBLE_EQ(Plane::drawingScaleFittingMaximumContextSizeForType(platform::Size(20000, 1), 1,
                                                                         MNBaseDrawingContext::kTypeAccelerated),
                     16368.0 / 20000.0);
    // Here the height decides: 20000 points at scale 2 are 40000 pixels, so the scale becomes 2 *
    // 0.4092 = 0.8184.
    EXPECT_DOUBLE_EQ(Plane::drawingScaleFittingMaximumContextSizeForType(platform::Size(100, 20000), 2,
                                                                         MNBaseDrawingContext::kTypeAccelerated),
                     2 * 16368.0 / 40000.0);
    // The same size that had to shrink above fits this type's larger maximum, so the requested
    // scale comes back unchanged.
    EXPECT_DOUBLE_EQ(Plane::drawingScaleFittingMaximumContextSizeForType(platform::Size(20000, 1), 1,
                                                                         MNBaseDrawingContext::kTypeCoreGraphics),
                     1.0);
    // Nothing for a plane without area.
    Scene scene;
    EXPECT_EQ(scene.plane<ScaleProbePlane>("flat", Rect(0, 0, 10, 0))->createImageDescriptor(), nullptr);
}

TEST(Planes, PlaneImageHoldsTheDrawnContentAtTheEffectiveScale)
{
    Scene scene;
    scene.compositor->setContentsScaleToUseForCurrentRenderingPass(2);
    // The plane's rect is 10 x 4 points, which at scale 2 makes an image of 20 x 8 pixels. The
    // offset of (5, 5) must not add to that size.
    auto plane = scene.pathPlane("mask", Rect(5, 5, 10, 4), nullptr, platform::Color::rgb(1, 0, 0));
    auto image = plane->createImageDescriptor();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), platform::Size(20, 8));
    const auto pixels = image->createCGImageRef();
    // Converting to a known byte order makes the indexes below meaningful: in BGRA, byte 2 of the
    // first pixel is red and byte 3 is alpha.
    const auto bgra = pixels.convertedToBGRA();
    EXPECT_EQ(bgra.data()[2], 255); // red, opaque
    EXPECT_EQ(bgra.data()[3], 255);
}
