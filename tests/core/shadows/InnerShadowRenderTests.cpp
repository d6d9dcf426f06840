// The inner shadow and glow through the compositor: the rim plane and its clip plane, where the
// rim lies on the object and how it looks, what the opacity and the colour switch off, and what
// wireframe and geometry-only passes keep.

#include "tests/core/shadows/ShadowTestSupport.h"

#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/filters/shadows/MNInnerGlowFilter.h"
#include "core/filters/shadows/MNInnerShadowFilter.h"

using namespace shadowtest;
using platform::Rect;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;

namespace {

// A light grey square at (50, 50, 100, 100) on a clear 200 x 200 canvas with the filter of the
// row, its colour black.
struct Scene {
    Canvas canvas;
    std::shared_ptr<MNRectObject> square;
    // Held as the base type so that one scene serves both kinds; tests change it by key, or
    // through as() where they need a setter of the concrete class.
    std::shared_ptr<MNBaseFilter> filter;

    // The colour is set after the filter has joined the collection, so that a default colour
    // assigned on the way in does not outlast the black. Black over a 0.8 grey makes the rim
    // readable as a drop from 204 (0.8 x 255). The filter must report at least one colour handle,
    // as front() is taken unchecked.
    explicit Scene(const Factory& make)
    {
        square = placeFilled<MNRectObject>(canvas.container, Rect(50, 50, 100, 100), platform::Color::rgb(0.8, 0.8, 0.8, 1));
        filter = make();
        square->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, square);
        setColor(filter->collectAllUsedColorHandles().front(), 0, 0, 0, 1);
    }
    // A reference cast: asking for a class the filter is not throws std::bad_cast instead of
    // giving a null to test.
    template <class T> T& as() { return dynamic_cast<T&>(*filter); }
};

struct RimPlanes {
    std::shared_ptr<BitmapPlane> rim;
    std::shared_ptr<CombinePlane> clip;
    // Counts the filter's planes of whatever type, so a count of 2 together with a rim and a clip
    // means exactly one of each.
    std::size_t count = 0;
};

// Sorts the filter's planes by their dynamic type. An object without a representation and one
// whose filter has no planes both give count 0 and two null pointers, so a test that reads a plane
// has to assert the pointers first.
RimPlanes rimPlanesOf(const MNCompositor& compositor, const Scene& scene)
{
    RimPlanes found;
    auto representation = representationOf(compositor, scene.square);
    if (!representation)
        return found;
    const auto planes = planesOfFilter(*representation, *scene.filter);
    found.count = planes.size();
    for (const auto& plane : planes) {
        if (auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(plane))
            found.rim = bitmap;
        if (auto combine = std::dynamic_pointer_cast<CombinePlane>(plane))
            found.clip = combine;
    }
    return found;
}

// Reads the green byte alone: the square is a neutral grey and the rim black, so blue, green and
// red carry the same level.
int grey(const platform::Image& image, int x, int y)
{
    return bgraAt(image, x, y)[1];
}

} // namespace

TEST(InnerShadow, ARimPlaneThenAClipPlaneThatClipsItToTheObject)
{
    for (const auto& make : {factory<MNInnerShadowFilter>(), factory<MNInnerGlowFilter>()}) {
        Scene scene(make);
        SCOPED_TRACE(scene.filter->displayNameKey());
        // A value other than 0, so that the checks below can tell which of the two planes carries
        // it.
        scene.filter->setValueForKey(platform::Value(std::int32_t(1)), "blendMode");
        auto compositor = scene.canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        const auto planes = rimPlanesOf(*compositor, scene);
        ASSERT_EQ(planes.count, 2u);
        ASSERT_TRUE(planes.rim && planes.clip);
        EXPECT_EQ(planes.rim->typeFlags(), Plane::kTypeFlagInnerOverContent);
        EXPECT_EQ(planes.clip->typeFlags(), Plane::kTypeFlagInnerOverContent);
        EXPECT_LT(planes.rim->sorting(), planes.clip->sorting()) << "the rim, then the clip, over the content";
        EXPECT_GT(planes.rim->sorting(), 0) << "in front of the object's own planes";
        EXPECT_EQ(planes.rim->alreadyRepresentedByPlane(), planes.clip) << "drawn only through the clip";
        EXPECT_EQ(planes.rim->blendMode(), 0) << "the blend mode sits on the clip plane";
        EXPECT_EQ(planes.rim->opacity(), 1);
        EXPECT_EQ(planes.clip->blendMode(), 1);
        // The order of the commands matters: the clip has to be in force before the rim is drawn,
        // or the rim would show beyond the object.
        const auto& commands = planes.clip->combinePlaneCommands();
        ASSERT_EQ(commands.size(), 2u);
        auto clipTo = std::dynamic_pointer_cast<PlanesCommand>(commands[0]);
        auto draw = std::dynamic_pointer_cast<PlanesCommand>(commands[1]);
        ASSERT_TRUE(clipTo && draw);
        EXPECT_EQ(clipTo->commandType(), PlanesCommand::kClipIn);
        ASSERT_EQ(clipTo->planes().size(), 1u);
        // Clipping to a plane the filter made itself would cut the rim by its own shape; the
        // outline has to come from the object's content, hence also the check against the effect
        // flags.
        EXPECT_NE(clipTo->planes().front()->responsibleCreator().get(), scene.filter.get()) << "the object's own plane";
        EXPECT_FALSE(clipTo->planes().front()->typeFlags() & Plane::kTypeFlagsEffectPlanes);
        EXPECT_EQ(draw->commandType(), PlanesCommand::kDraw);
        EXPECT_EQ(draw->planes(), (Plane::PlaneList{planes.rim}));
        compositor->teardown();
    }
}

TEST(InnerShadow, TheImageReachesThreeScaledRadiiForTheShadowAndThePlainRadiusForTheGlow)
{
    struct Row {
        Factory make;
        float radius;
        // The object's plane grown on each side: radius 2 for the shadow gives 3 x 2 = 6, so 49 -
        // 6 = 43 and 102 + 12 = 114. The glow's 2.5 ends on whole points: 3 a side, so 49 - 3 = 46
        // and 102 + 6 = 108.
        Rect expected;
    };
    // The square's own plane covers (49, 49, 102, 102): a point of room for its anti-aliased edge.
    for (const auto& row : {Row{factory<MNInnerShadowFilter>(), 2, Rect(43, 43, 114, 114)},
                            Row{factory<MNInnerGlowFilter>(), 10, Rect(39, 39, 122, 122)},
                            Row{factory<MNInnerGlowFilter>(), 2.5f, Rect(46, 46, 108, 108)}}) {
        Scene scene(row.make);
        scene.filter->setValueForKey(platform::Value(row.radius), "radius");
        auto compositor = scene.canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        const auto planes = rimPlanesOf(*compositor, scene);
        ASSERT_TRUE(planes.rim && planes.clip);
        EXPECT_EQ(planes.rim->rect(), row.expected) << scene.filter->displayNameKey() << " " << row.radius;
        EXPECT_EQ(planes.clip->rect(), row.expected);
        compositor->teardown();
    }
}

TEST(InnerShadow, ASharpShadowIsTheExactPartTheOffsetCopyLeavesUncovered)
{
    // Radius 0, offset (10, 10): the copy moves right and down, uncovering a 10-point strip
    // along the left and the top edges (y grows upwards), drawn in the colour at full opacity.
    Scene scene(factory<MNInnerShadowFilter>());
    auto& shadow = scene.as<MNInnerShadowFilter>();
    shadow.setRadius(0);
    shadow.setXOffset(10);
    shadow.setYOffset(10);
    for (std::int32_t family : {0, 1}) {
        SCOPED_TRACE(family);
        const platform::Image image = scene.canvas.render(family, 1);
        // The strip covers x from 50 to 60, so 55 lies in its middle and 62 just past it. With no
        // blur the levels are exact, and equality can be asked for in place of a tolerance.
        EXPECT_EQ(grey(image, 55, 100), 0) << "left strip";
        EXPECT_EQ(grey(image, 100, 145), 0) << "top strip";
        EXPECT_EQ(grey(image, 62, 100), 204) << "past the strip: the object";
        EXPECT_EQ(grey(image, 145, 100), 204) << "right edge untouched";
        EXPECT_EQ(grey(image, 100, 55), 204) << "bottom edge untouched";
        EXPECT_EQ(bgraAt(image, 45, 100)[3], 0) << "nothing outside the object";
    }
    // The glow has no offset: at radius 0 it draws nothing.
    Scene glow(factory<MNInnerGlowFilter>());
    glow.as<MNInnerGlowFilter>().setRadius(0);
    const platform::Image plain = glow.canvas.render(0, 1);
    // 51 and 149 sit just inside the left and right edges, where a rim would show first.
    for (int x : {51, 60, 100, 149})
        EXPECT_EQ(grey(plain, x, 100), 204) << x;
}

TEST(InnerShadow, AnOffsetBeyondTheObjectCoversItWithTheColourAtTheEffectiveOpacity)
{
    Scene scene(factory<MNInnerShadowFilter>());
    auto& shadow = scene.as<MNInnerShadowFilter>();
    shadow.setRadius(3);
    // Further than the square is wide, even with the blur's reach added, so the moved copy leaves
    // the whole square uncovered and the colour fills it evenly: 204 x (1 - 0.5) = 102.
    shadow.setXOffset(500);
    shadow.setOpacity(0.5f);
    for (std::int32_t family : {0, 1}) {
        SCOPED_TRACE(family);
        const platform::Image image = scene.canvas.render(family, 1);
        // (The rectangle's corners are rounded: the points stay clear of them.)
        for (const auto& [x, y] : {std::pair{58, 58}, std::pair{100, 100}, std::pair{148, 120}})
            EXPECT_NEAR(grey(image, x, y), 102, 2) << x << ", " << y << ": half black over the grey";
        // Three radii of 3 take the rim plane 9 points past the object's own, from 40 to 160. Both
        // 45 and 155 lie within it, so a clear pixel there is the work of the clip plane.
        EXPECT_EQ(bgraAt(image, 45, 100)[3], 0) << "clipped to the outline";
        EXPECT_EQ(bgraAt(image, 155, 100)[3], 0);
    }
}

TEST(InnerShadow, ASoftRimFadesInwardsAndOpacityAboveOneStrengthensItUnchanged)
{
    Scene scene(factory<MNInnerShadowFilter>());
    auto& shadow = scene.as<MNInnerShadowFilter>();
    shadow.setRadius(6);
    shadow.setXOffset(0);
    shadow.setYOffset(0);
    // Renders the canvas anew on each call, so it sees the settings the shadow has at that moment.
    // The result runs from 0, the bare square, to 204, full black.
    const auto darkness = [&](int x) { return 204 - grey(scene.canvas.render(0, 1), x, 100); };
    shadow.setOpacity(1);
    // Samples 2, 12 and 50 points in from the left edge. The blur of radius 6 reaches about 18
    // points, so the second still gets some shadow and the third none. They are taken at opacity
    // 1, before it changes, as the baseline for the checks below.
    const int edge = darkness(52), inside = darkness(62), deep = darkness(100);
    EXPECT_GT(edge, inside) << "darkest at the edge";
    EXPECT_GT(inside, 0);
    EXPECT_EQ(deep, 0) << "nothing far inside";
    shadow.setOpacity(1.8f);
    // Measured at 62, not at the dark edge, because the product has to stay below 204 for the
    // factor to show: a darkness of 20 should become 36, while anything above 113 would be cut
    // off. The tolerance takes in the rounding of both readings.
    EXPECT_NEAR(darkness(62), 1.8 * inside, 3) << "the factor enters as it is";
    shadow.setOpacity(5);
    // A level that wrapped round a byte would come out lighter, far from the limit of 204.
    EXPECT_GE(darkness(52), 200) << "saturates, never wraps";
}

TEST(InnerShadow, NothingToSeeMakesNoShadowPlanesButAClearGlowRim)
{
    struct Row {
        const char* what;
        // Takes the base class so that the same change can be applied to the shadow and to the
        // glow.
        std::function<void(MNBaseFilter&)> change;
    };
    const std::vector<Row> rows = {
        {"opacity 0", [](MNBaseFilter& f) { f.setValueForKey(platform::Value(0.f), "opacity"); }},
        {"a clear colour", [](MNBaseFilter& f) { setColor(f.collectAllUsedColorHandles().front(), 0, 0, 0, 0); }},
        {"no colour",
         [](MNBaseFilter& f) {
             // The two classes are told apart by a pointer cast, which gives null for the glow;
             // the reference cast in the other branch throws if the filter is neither.
             if (auto* shadow = dynamic_cast<MNInnerShadowFilter*>(&f))
                 shadow->setColorHandle(nullptr);
             else
                 dynamic_cast<MNInnerGlowFilter&>(f).setColorHandle(nullptr);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Scene shadow(factory<MNInnerShadowFilter>());
        Scene glow(factory<MNInnerGlowFilter>());
        auto shadowCompositor = shadow.canvas.compositor();
        shadowCompositor->rebuildAndRenderObjectRepresentationsSynchronously();
        // Establishes that the planes exist before the change. Without it, the count of 0 after
        // the second pass of the same compositor would not show that they were removed.
        ASSERT_EQ(rimPlanesOf(*shadowCompositor, shadow).count, 2u);
        row.change(*shadow.filter);
        row.change(*glow.filter);
        shadowCompositor->rebuildAndRenderObjectRepresentationsSynchronously();
        EXPECT_EQ(rimPlanesOf(*shadowCompositor, shadow).count, 0u) << "an earlier shadow's planes go";
        shadowCompositor->teardown();

        // The glow's compositor is made after the change, so this is its first pass: both planes
        // are created even though there is nothing to see, and the rim has an image whose pixels
        // are all clear.
        auto glowCompositor = glow.canvas.compositor();
        glowCompositor->rebuildAndRenderObjectRepresentationsSynchronously();
        const auto planes = rimPlanesOf(*glowCompositor, glow);
        ASSERT_EQ(planes.count, 2u);
        EXPECT_EQ(maximumAlpha(imageOf(planes.rim)), 0) << "a clear rim";
        glowCompositor->teardown();
    }
}

TEST(InnerShadow, WireframeKeepsBothPlanesWithoutARimImage)
{
    for (const auto& make : {factory<MNInnerShadowFilter>(), factory<MNInnerGlowFilter>()}) {
        Scene scene(make);
        auto compositor = scene.canvas.compositor(0, Plane::kRenderingModeWireframe);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        const auto planes = rimPlanesOf(*compositor, scene);
        ASSERT_TRUE(planes.rim && planes.clip) << scene.filter->displayNameKey();
        // No picture is made for the rim, yet the clip plane keeps its clip and draw commands, so
        // the structure is the same as in a full rendering.
        EXPECT_FALSE(planes.rim->imageDescriptor());
        EXPECT_EQ(planes.clip->combinePlaneCommands().size(), 2u);
        compositor->teardown();
    }
}

TEST(InnerShadow, MovingTheObjectMovesBothPlanesWithoutANewImage)
{
    for (const auto& make : {factory<MNInnerShadowFilter>(), factory<MNInnerGlowFilter>()}) {
        Scene scene(make);
        SCOPED_TRACE(scene.filter->displayNameKey());
        scene.filter->setValueForKey(platform::Value(std::int32_t(0)), "blendMode");
        auto compositor = scene.canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        const auto before = rimPlanesOf(*compositor, scene);
        // The image has to exist here, or the comparison after the move would hold for two nulls.
        ASSERT_TRUE(before.rim && before.rim->imageDescriptor());
        const auto image = before.rim->imageDescriptor();
        // Rect and image are copied out before the move, because the same plane objects are
        // reused: before.rim would report the new place afterwards.
        const Rect rect = before.rim->rect();
        // The transform maps the unit square to the object's frame, so the size stays 100 x 100
        // while the origin goes from (50, 50) to (70, 30). Hence the shift of +20 and -20 expected
        // of the rim. A change of size would call for different pixels.
        scene.square->setMaskTransform(platform::AffineTransform(100, 0, 0, 100, 70, 30));
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        const auto after = rimPlanesOf(*compositor, scene);
        ASSERT_EQ(after.rim, before.rim) << "the same planes, found again";
        ASSERT_EQ(after.clip, before.clip);
        EXPECT_EQ(after.rim->imageDescriptor(), image) << "no new image";
        EXPECT_EQ(after.rim->rect(), Rect(rect.origin.x + 20, rect.origin.y - 20, rect.size.width, rect.size.height));
        // The two have to move together; a clip plane left behind would cut the rim at the old
        // place.
        EXPECT_EQ(after.clip->rect(), after.rim->rect());
        compositor->teardown();
    }
}
