// The inner decoration base through a small member that paints one red plane over the object's
// bounds grown by 40 points: what the base adds around it (clip plane, combine plane and their
// commands), when it adds nothing, and what a pass with only geometry changes refreshes.

#include "InnerDecorationTestSupport.h"

#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlaneTransparencyCommand.h"
#include "core/filters/MNFilterParameterSupport.h"
#include "core/filters/paths/MNBaseInnerPathDecorationPathGeneratorFilter.h"
#include "core/filters/paths/MNInnerPlanePaint.h"
#include "core/helpers/MNPathDescriptor.h"

#include <gtest/gtest.h>

using namespace filltest;
using namespace innertest;

namespace {

using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using BasePlane = MNCompositorObjectRepresentationBasePlane;
using PlaneList = MNBasePathModifyingFilter::PlaneList;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;
using TransparencyCommand = MNCompositorObjectRepresentationCombinePlaneTransparencyCommand;

constexpr double kGrow = 40;

class RedSquareDecoration : public MNBaseInnerPathDecorationPathGeneratorFilter
{
public:
    bool clip = true;
    bool invert = false;
    bool yieldsPlanes = true;

    bool needsClipForInnerPlanes() const override { return clip; }
    bool invertClipToInnerPlanesToOuterPath() const override { return invert; }
    PlaneList
    innerPlanesFromCombinedPathDescriptorOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer&, const PlaneList&, const PlaneList&, const RepresentationPointer& representation,
        const Rect& all, bool, bool, std::int32_t, double) override
    {
        if (!yieldsPlanes)
            return {};
        auto plane = foundOrMadeInnerPathPlane(representation, kFirstInnerPlaneIndex, 4, true);
        const Rect rect = MNFilterParameterSupport::grownBy(all, kGrow);
        plane->setPathDescriptor(MNPathDescriptor::create(Path::fromRect(Rect(0, 0, rect.size.width, rect.size.height))));
        MNInnerPlanePaint::paintPlaneWithColor(*representation, plane, platform::Color::rgb(1, 0, 0, 1));
        plane->setRect(rect);
        return {plane};
    }
};

struct Scene {
    Canvas canvas{{200, 200}};
    std::shared_ptr<MNRectObject> rect = canvas.place<MNRectObject>({{60, 60}, {80, 80}});
    std::shared_ptr<RedSquareDecoration> filter = std::make_shared<RedSquareDecoration>();
    Scene() { Canvas::addFilter(rect, filter); }
};

bool isRed(const std::array<int, 4>& pixel)
{
    return near(pixel, {0, 0, 255, 255}, 3);
}

} // namespace

TEST(InnerDecorationBase, AMemberWithoutPlanesContributesNoPlaneEvenWhenClipping)
{
    for (bool clip : {true, false}) {
        SCOPED_TRACE(clip ? "clipping" : "not clipping");
        Scene scene;
        scene.filter->clip = clip;
        scene.filter->yieldsPlanes = false;
        auto compositor = scene.canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        EXPECT_TRUE(planesOfFilter(*representationOf(*compositor, scene.rect), *scene.filter).empty());
        // The object keeps its own look.
        compositor->teardown();
    }
}

TEST(InnerDecorationBase, WithoutClippingTheMembersPlanesStandForTheObject)
{
    Scene scene;
    scene.filter->clip = false;
    auto compositor = scene.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, scene.rect);
    const auto made = planesOfFilter(*representation, *scene.filter);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<PathPlane>(made[0]));
    EXPECT_FALSE(made[0]->representingPlanes().empty()) << "the first plane represents the object's path planes";
    for (const auto& represented : made[0]->representingPlanes())
        EXPECT_NE(represented->responsibleCreator().get(), scene.filter.get());
    compositor->teardown();
    // Unclipped, the red square shows inside and around the object.
    const auto image = scene.canvas.render();
    EXPECT_TRUE(isRed(bgraAt(image, 100, 100)));
    EXPECT_TRUE(isRed(bgraAt(image, 40, 100)));
}

TEST(InnerDecorationBase, ClippingConfinesThePlanesInsideOrInvertedOutsideTheOutline)
{
    struct Case {
        const char* name;
        bool invert;
        bool redInside;
        bool redOutside;
    };
    for (const Case& c : {Case{"clip in", false, true, false}, Case{"clip out", true, false, true}}) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.filter->invert = c.invert;
        auto compositor = scene.canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto representation = representationOf(*compositor, scene.rect);
        const auto made = planesOfFilter(*representation, *scene.filter);
        ASSERT_EQ(made.size(), 3u) << "clip plane, combine plane, the member's plane";
        auto combine = std::dynamic_pointer_cast<CombinePlane>(made[1]);
        ASSERT_TRUE(combine);
        const auto& commands = combine->combinePlaneCommands();
        ASSERT_EQ(commands.size(), 4u);
        auto clip = std::dynamic_pointer_cast<PlanesCommand>(commands[0]);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->commandType(), c.invert ? PlanesCommand::kClipOut : PlanesCommand::kClipIn);
        EXPECT_TRUE(std::dynamic_pointer_cast<TransparencyCommand>(commands[1]));
        EXPECT_TRUE(std::dynamic_pointer_cast<PlanesCommand>(commands[2]));
        EXPECT_TRUE(std::dynamic_pointer_cast<TransparencyCommand>(commands[3]));
        compositor->teardown();

        const auto image = scene.canvas.render();
        EXPECT_EQ(isRed(bgraAt(image, 100, 100)), c.redInside);
        EXPECT_EQ(isRed(bgraAt(image, 40, 100)), c.redOutside);
        EXPECT_EQ(bgraAt(image, 5, 5)[3], 0) << "beyond the member's plane nothing is drawn";
        if (!c.redInside) {
            EXPECT_EQ(bgraAt(image, 100, 100)[3], 0) << "the object's own fill is replaced";
        }
    }
}

TEST(InnerDecorationBase, AGeometryOnlyPassKeepsTheCommandsAndRefreshesTheClipPathAndRects)
{
    Scene scene;
    auto compositor = scene.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, scene.rect);
    auto made = planesOfFilter(*representation, *scene.filter);
    ASSERT_EQ(made.size(), 3u);
    auto clip = std::dynamic_pointer_cast<PathPlane>(made[0]);
    auto combine = std::dynamic_pointer_cast<CombinePlane>(made[1]);
    ASSERT_TRUE(clip && combine);
    const auto commands = combine->combinePlaneCommands();

    // Called as a pass would with a moved outline and only the geometry dirty.
    auto source = BasePlane::create<PathPlane>(representation, "moved source", nullptr);
    const PlaneList sources{source};
    source->setRect(Rect(30, 20, 50, 40));
    const Path moved = Path::fromRect(Rect(35, 25, 40, 30));
    const auto planes =
        scene.filter
            ->alternateCombinedPathDescriptorAndReturnPlanesOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
                MNPathDescriptor::create(moved), sources, sources, representation, Rect(30, 20, 50, 40), true, false, 0, 1);
    ASSERT_EQ(planes.size(), 3u);
    EXPECT_EQ(planes[0], clip);
    EXPECT_EQ(planes[1], combine);
    ASSERT_EQ(combine->combinePlaneCommands().size(), commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i)
        EXPECT_EQ(combine->combinePlaneCommands()[i], commands[i]) << "command " << i << " kept";
    EXPECT_EQ(clip->rect(), Rect(30, 20, 50, 40));
    EXPECT_EQ(clip->pathDescriptor()->boundsOfPath(), Rect(5, 5, 40, 30)) << "relative to the planes' corner";
    EXPECT_EQ(combine->rect(), MNFilterParameterSupport::grownBy(Rect(30, 20, 50, 40), kGrow));
    compositor->teardown();
}

TEST(InnerDecorationBase, AnOutlineWhosePlanesStartAtTheOriginIsStoredUntranslated)
{
    Scene scene;
    auto compositor = scene.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, scene.rect);
    auto source = BasePlane::create<PathPlane>(representation, "source at the origin", nullptr);
    const PlaneList sources{source};
    source->setRect(Rect(0, 0, 80, 60));
    const Path outline = Path::fromRect(Rect(10, 12, 40, 30));
    const auto planes =
        scene.filter
            ->alternateCombinedPathDescriptorAndReturnPlanesOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
                MNPathDescriptor::create(outline), sources, sources, representation, Rect(0, 0, 80, 60), true, true, 0, 1);
    ASSERT_EQ(planes.size(), 3u);
    auto clip = std::dynamic_pointer_cast<PathPlane>(planes[0]);
    ASSERT_TRUE(clip && clip->pathDescriptor());
    EXPECT_EQ(clip->pathDescriptor()->boundsOfPath(), Rect(10, 12, 40, 30));
    compositor->teardown();
}
