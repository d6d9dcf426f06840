/*
 * Exercises the combine plane, which draws other planes by running an ordered list of commands:
 * clip in, clip out, clip to an image, draw, and begin or end a transparency group. A clip shapes
 * the draws that follow it and is gone once the plane has finished. The tests watch this through a
 * RecordingContext, which lists the calls a draw makes, and through a Bitmap, whose pixels can be
 * sampled. They also cover the form a clip takes, path or mask image, with its caching, and the
 * outlines, substitutes and presentation copies that a combine plane provides.
 */
#include "core/helpers/HVPathsHelper.h"
#include "core/render/MNBaseCoreGraphicsDrawingContext.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlaneImageClipCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlaneTransparencyCommand.h"

#include "platform/imageio/ImageEncoder.h"

#include "PlaneTestSupport.h"
#include "RenderTestSupport.h"
#include "tests/support/TestOutput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace planetest;
using platform::Color;
using platform::Rect;
using rendertest::alphaAt;
using rendertest::bgraAt;
using rendertest::BGRANear;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;
using TransparencyCommand = MNCompositorObjectRepresentationCombinePlaneTransparencyCommand;
using Kind = RecordingContext::Kind;

namespace {

// Type 0 draws the planes, 1 clips to them and 2 clips them out; some tests pass these numbers,
// others the named constants.
std::shared_ptr<PlanesCommand> command(std::int32_t type, const Plane::PlaneList& planes)
{
    return PlanesCommand::initWithPlanesAndCommandType(planes, type);
}

// A closed polygon of `count` points on a circle (plane-local).
std::shared_ptr<MNPathDescriptor> polygon(const Rect& frame, int count)
{
    platform::MutablePath path;
    for (int i = 0; i < count; ++i) {
        // The loop stops one step short of the full turn because closing the path adds the last
        // edge. With a count of 4 the points lie at 0, 90, 180 and 270 degrees.
        const double angle = 2 * M_PI * i / count;
        path.lineTo(platform::Point(platform::rectMidX(frame) + std::cos(angle) * frame.size.width / 2,
                                    platform::rectMidY(frame) + std::sin(angle) * frame.size.height / 2));
    }
    path.close();
    return MNPathDescriptor::create(path.path());
}

std::shared_ptr<CombinePlane> combine(Scene& scene, const Rect& rect, const CombinePlane::CommandList& commands)
{
    auto plane = scene.plane<CombinePlane>("combine", rect);
    plane->setCommands(commands);
    return plane;
}

// The defaults describe a full-alpha draw in mode 0 at scale 1 to a bitmap, so a call names only
// what it varies.
void draw(CombinePlane& plane, MNBaseDrawingContext& context, bool isVector = false, std::int32_t mode = 0,
          double scale = 1, double alpha = 1)
{
    plane.drawContentInDrawingContextIsVectorContextRenderingModeWithContentsScaleWithAlpha(context, isVector, mode, scale,
                                                                                           alpha);
}

// A null descriptor, or one without a path, contains no point. An EXPECT_FALSE on the result
// therefore also holds for a missing outline, which is why the bounds are checked before the
// points.
bool contains(const std::shared_ptr<MNPathDescriptor>& path, double x, double y)
{
    return path && path->pathRef() && path->pathRef()->containsPoint(platform::Point(x, y), platform::FillRule::NonZero);
}

} // namespace

TEST(CombinePlane, ATransparencyLayerOnlyWhenAlphaOrBlendModeAskForIt)
{
    Scene scene;
    auto b = scene.pathPlane("b", Rect(10, 10, 10, 10));
    auto plane = combine(scene, Rect(10, 10, 30, 20), {command(PlanesCommand::kDraw, {b})});
    RecordingContext context;
    draw(*plane, context);
    // With alpha 1 and blend mode 0 the drawn plane goes straight to the context, without the cost
    // of a layer.
    EXPECT_EQ(context.kinds(), std::vector<Kind>{Kind::Fill});

    context.calls.clear();
    draw(*plane, context, false, 0, 1, 0.5);
    // At half alpha the planes have to fade as one picture, so the layer carries the alpha. Fading
    // each plane by itself would let overlapping planes show through one another.
    ASSERT_EQ(context.kinds(), (std::vector<Kind>{Kind::BeginLayer, Kind::Fill, Kind::EndLayer}));
    EXPECT_EQ(context.calls[0].alpha, 0.5);
    // The layer rect is in the combine plane's own coordinates: it starts at (0, 0) although the
    // plane lies at (10, 10).
    EXPECT_EQ(context.calls[0].rect, Rect(0, 0, 30, 20));

    // A blend mode other than 0 needs the layer even at full alpha, since the finished group, not
    // each plane in it, is blended with the backdrop.
    plane->setBlendMode(11);
    context.calls.clear();
    draw(*plane, context);
    EXPECT_EQ(context.calls.at(0).kind, Kind::BeginLayer);
    EXPECT_EQ(context.calls.at(0).blendMode, 11);
}

TEST(CombinePlane, ClipsInAndOutShapeTheDrawnPlanesAndEndWithTheCommands)
{
    struct Case
    {
        std::int32_t type;
        bool isVector;
    };
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.isVector ? " vector" : ""));
        Scene scene;
        // A covers the left half of the combine plane, B all of it.
        auto a = scene.pathPlane("a", Rect(10, 10, 20, 40));
        auto b = scene.pathPlane("b", Rect(10, 10, 40, 40), nullptr, Color::rgb(1, 0, 0));
        auto plane = combine(scene, Rect(10, 10, 40, 40), {command(c.type, {a}), command(PlanesCommand::kDraw, {b})});

        Bitmap bitmap(60, 60);
        bitmap.context->setIsVectorContext(c.isVector);
        // The plane draws from its own origin, so the translation puts it back at (10, 10): A then
        // covers x 10 to 30 and B x 10 to 50.
        bitmap.context->setTransform(platform::transformMakeTranslation(10, 10));
        draw(*plane, *bitmap.context, c.isVector);
        // The clip is gone: a later fill covers the whole context.
        bitmap.context->setTransform({});
        bitmap.context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(0, 55, 60, 5),
                                                                                         Color::rgb(0, 0, 1), 1, 0);
        const auto image = bitmap.finish();
        const bool inLeftHalf = c.type == 1;
        // Both samples lie in B, but only x 20 lies in A as well. Clipping in keeps that one and
        // hides x 40; clipping out does the reverse.
        EXPECT_EQ(alphaAt(image, 20, 30), inLeftHalf ? 255 : 0);
        EXPECT_EQ(alphaAt(image, 40, 30), inLeftHalf ? 0 : 255);
        // Channels are in BGRA order, so this is opaque blue. The sample lies outside the plane's
        // rect, where a clip left behind would have kept the late fill out.
        EXPECT_THAT(bgraAt(image, 5, 57), BGRANear(255, 0, 0, 255));
    }
}

TEST(CombinePlane, AClipOutCoveringTheWholePlaneClipsEverythingAway)
{
    Scene scene;
    auto a = scene.pathPlane("a", Rect(0, 0, 100, 100));
    auto b = scene.pathPlane("b", Rect(0, 0, 40, 40));
    // A is larger than the combine plane, so taking it away leaves an empty region. That must hide
    // everything and not be mistaken for having no clip.
    auto plane = combine(scene, Rect(0, 0, 40, 40), {command(PlanesCommand::kClipOut, {a}), command(0, {b})});
    Bitmap bitmap(40, 40);
    draw(*plane, *bitmap.context);
    const auto image = bitmap.finish();
    // The first, middle and last pixels on the diagonal also catch a thin strip left along an
    // edge.
    for (int x : {0, 20, 39})
        EXPECT_EQ(alphaAt(image, x, x), 0);
}

TEST(CombinePlane, WireframeSkipsClipsAndGroupsSoEveryPlaneShows)
{
    Scene scene;
    auto a = scene.pathPlane("a", Rect(0, 0, 10, 10));
    auto b = scene.pathPlane("b", Rect(5, 0, 10, 10));
    auto clipImage = MNImageDescriptor::initWithBlankCIImageWithSizeAndColorSpace(platform::Size(4, 4), std::nullopt);
    auto plane = combine(scene, Rect(0, 0, 20, 10),
                         {TransparencyCommand::beginTransparencyGroupCommand(), command(PlanesCommand::kClipOut, {a}),
                          MNCompositorObjectRepresentationCombinePlaneImageClipCommand::initWithClipImageDescriptor(clipImage),
                          command(PlanesCommand::kDraw, {a, b}), TransparencyCommand::endTransparencyGroupCommand()});
    RecordingContext context;
    // Mode 2 outlines both planes and nothing else: A shows although the list clips it out, and
    // neither the image clip nor the group leaves a call.
    draw(*plane, context, false, 2);
    EXPECT_EQ(context.kinds(), (std::vector<Kind>{Kind::Stroke, Kind::Stroke}));

    context.calls.clear();
    draw(*plane, context, false, 0);
    // The group ends while both clips are still in force. They come off only after the last
    // command, with one removal for each clip that was added.
    EXPECT_EQ(context.kinds(), (std::vector<Kind>{Kind::BeginLayer, Kind::ClipPath, Kind::ClipImage, Kind::Fill,
                                                  Kind::Fill, Kind::EndLayer, Kind::RemoveClip, Kind::RemoveClip}));
}

TEST(CombinePlane, ClipsOfPlanesThatCoverNothingHideEverythingAndPopOnlyTheirOwnClip)
{
    for (bool isVector : {false, true}) {
        SCOPED_TRACE(isVector);
        Scene scene;
        // A clip-in that covers nothing: path planes without a path (a path clip), or bitmap
        // planes without an image (a mask image).
        Plane::PlaneList empty;
        for (int i = 0; i < 2; ++i)
            empty.push_back(isVector ? Plane::PlanePointer(scene.pathPlane(std::to_string(i), Rect(0, 0, 40, 40),
                                                                            MNPathDescriptor::create(std::nullopt)))
                                     : scene.plane<MNCompositorObjectRepresentationBitmapPlane>(std::to_string(i),
                                                                                                  Rect(0, 0, 40, 40)));
        auto b = scene.pathPlane("b", Rect(0, 0, 40, 40));
        auto clip = command(PlanesCommand::kClipIn, empty);
        auto plane = combine(scene, Rect(0, 0, 40, 40), {clip, command(0, {b})});
        // Makes sure that the two passes really cover both forms, a mask image for bitmap output
        // and a path for vector output.
        EXPECT_EQ(clip->clipIsPathForVectorContext(isVector), isVector);

        Bitmap bitmap(40, 40);
        bitmap.context->setIsVectorContext(isVector);
        bitmap.context->addClipToPath(rectPath(Rect(0, 0, 20, 40))); // the caller's own clip
        draw(*plane, *bitmap.context, isVector);
        // Drawn while the caller's clip to x 0 to 20 should be the only one left. One removal too
        // many by the plane would let this blue reach x 30; one too few would keep it from x 10.
        bitmap.context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(Rect(0, 0, 40, 20),
                                                                                         Color::rgb(0, 0, 1), 1, 0);
        bitmap.context->removeLastClip();
        const auto image = bitmap.finish();
        EXPECT_EQ(alphaAt(image, 10, 30), 0);                        // b is hidden
        EXPECT_THAT(bgraAt(image, 10, 10), BGRANear(255, 0, 0, 255)); // the caller's clip is intact:
        EXPECT_EQ(alphaAt(image, 30, 10), 0);                        // its right half stays clipped

        RecordingContext context;
        draw(*plane, context, isVector);
        // An empty clip is still added, because skipping it would show everything instead of
        // nothing, and it is removed exactly once.
        EXPECT_EQ(context.count(Kind::ClipPath) + context.count(Kind::ClipImage), 1u);
        EXPECT_EQ(context.count(Kind::RemoveClip), 1u);
    }
}

TEST(CombinePlane, ManyPointClipsAreImagesInBitmapsAndPathsInVectorOutput)
{
    Scene scene;
    // Matches the scale 2 passed to the draws below, so that the clip image is built at the
    // resolution of the bitmap.
    scene.compositor->setContentsScaleToUseForCurrentRenderingPass(2);
    // Three opaque planes of 400 points in all.
    auto a = scene.pathPlane("a", Rect(0, 0, 30, 30), polygon(Rect(0, 0, 30, 30), 134));
    auto b = scene.pathPlane("b", Rect(30, 0, 30, 30), polygon(Rect(0, 0, 30, 30), 133));
    auto c = scene.pathPlane("c", Rect(0, 30, 30, 30), polygon(Rect(0, 0, 30, 30), 133));
    auto fill = scene.pathPlane("fill", Rect(0, 0, 60, 60), nullptr, Color::rgb(0, 1, 0));
    auto clip = command(PlanesCommand::kClipIn, {a, b, c});
    auto plane = combine(scene, Rect(0, 0, 60, 60), {clip, command(0, {fill})});

    // The same clip answers differently for each output: with this many points it becomes a mask
    // image for a bitmap, while vector output keeps it as a path.
    EXPECT_FALSE(clip->clipIsPathForVectorContext(false));
    EXPECT_TRUE(clip->clipIsPathForVectorContext(true));

    Bitmap bitmap(120, 120, 2);
    draw(*plane, *bitmap.context, false, 0, 2);
    ASSERT_TRUE(clip->cachedClipImageDescriptor());
    EXPECT_FALSE(clip->cachedClipPathDescriptor());
    // The 60 by 60 unit plane at scale 2 needs a mask of 120 by 120 pixels.
    EXPECT_EQ(clip->cachedClipImageDescriptor()->size(), platform::Size(120, 120));
    const auto image = bitmap.finish();
    // Samples are in pixels, twice the units: (30, 30) is unit (15, 15), the middle of a's 30 by
    // 30 frame, and (90, 30) is unit (45, 15) in b.
    EXPECT_THAT(bgraAt(image, 30, 30), BGRANear(0, 255, 0, 255)); // centre of a
    EXPECT_THAT(bgraAt(image, 90, 30), BGRANear(0, 255, 0, 255)); // centre of b
    EXPECT_EQ(alphaAt(image, 90, 90), 0);                         // no plane there
    EXPECT_EQ(alphaAt(image, 1, 1), 0);                           // outside a's circle

    Bitmap vector(120, 120, 2);
    // The context and the draw argument are both set to vector output, so that the two agree about
    // the form of the clip.
    vector.context->setIsVectorContext(true);
    draw(*plane, *vector.context, true, 0, 2);
    EXPECT_TRUE(clip->cachedClipPathDescriptor());
    EXPECT_FALSE(clip->cachedClipImageDescriptor()); // switching forms drops the other cache
    const auto vectorImage = vector.finish();
    EXPECT_THAT(bgraAt(vectorImage, 30, 90), BGRANear(0, 255, 0, 255)); // centre of c
    EXPECT_EQ(alphaAt(vectorImage, 90, 90), 0);
}

TEST(CombinePlane, TheClipOfAnUnchangedPlaneIsBuiltOnce)
{
    for (bool isVector : {false, true}) {
        SCOPED_TRACE(isVector);
        Scene scene;
        auto a = scene.pathPlane("a", Rect(0, 0, 30, 30), polygon(Rect(0, 0, 30, 30), 200));
        auto b = scene.pathPlane("b", Rect(20, 0, 30, 30), polygon(Rect(0, 0, 30, 30), 200));
        auto c = scene.pathPlane("c", Rect(10, 20, 30, 30), polygon(Rect(0, 0, 30, 30), 200));
        auto clip = command(PlanesCommand::kClipOut, {a, b, c});
        auto plane = combine(scene, Rect(0, 0, 60, 60), {clip, command(0, {scene.pathPlane("d", Rect(0, 0, 60, 60))})});
        // Reads the cache that matches the output form. Both kinds are returned as the same base
        // pointer, so the checks below can compare them by identity.
        auto built = [&] {
            return isVector ? std::shared_ptr<platform::Object>(clip->cachedClipPathDescriptor())
                            : std::shared_ptr<platform::Object>(clip->cachedClipImageDescriptor());
        };
        RecordingContext context(60, 60);
        draw(*plane, context, isVector);
        // Holding this pointer keeps the first clip alive, so a rebuilt one cannot land at the
        // same address and pass for it.
        const auto first = built();
        ASSERT_TRUE(first);
        draw(*plane, context, isVector);
        EXPECT_EQ(built(), first);
        // A changed plane builds it again.
        b->setRect(Rect(21, 0, 30, 30));
        draw(*plane, context, isVector);
        EXPECT_NE(built(), first);
        // Three draws give three removals: a clip taken from the cache is added and removed like a
        // freshly built one.
        EXPECT_EQ(context.count(Kind::RemoveClip), 3u);
    }
}

TEST(CombinePlane, OutlinesFollowTheClipsBeforeEachDraw)
{
    Scene scene;
    // A spans x 0 to 20 and B x 10 to 30, so they share 10 to 20, and B alone has 20 to 30. The
    // expected bounds below follow from these spans.
    auto a = scene.pathPlane("a", Rect(0, 0, 20, 20));
    auto b = scene.pathPlane("b", Rect(10, 0, 20, 20));
    auto outlineOf = [&](const CombinePlane::CommandList& commands) {
        auto plane = combine(scene, Rect(0, 0, 30, 20), commands);
        return plane
            ->approximateOutlineOfPlaneGeometricallyCorrectBailIfTooManyPointsWithFlatnessIfRequiredOnlyUseFullyOpaquePlanesOnlyConsiderPlanesToBeUsedForOutlineByObjectRepresentation(
                true, false, 0.1, false, false);
    };
    // Only the type of the first command differs between these two, and the third list puts the
    // clip after the draw, to show that the order of the commands matters.
    const auto clipIn = outlineOf({command(1, {a}), command(0, {b})});
    const auto clipOut = outlineOf({command(2, {a}), command(0, {b})});
    const auto after = outlineOf({command(0, {b}), command(1, {a})});
    EXPECT_EQ(clipIn->boundsOfPath(), Rect(10, 0, 10, 20)); // B intersect A
    EXPECT_EQ(clipOut->boundsOfPath(), Rect(20, 0, 10, 20)); // B minus A
    EXPECT_EQ(after->boundsOfPath(), Rect(10, 0, 20, 20));   // a later clip does not count
    // The bounds give only the extent, so two points test the shape as well: x 15 lies in the
    // overlap, x 25 in B alone.
    EXPECT_TRUE(contains(clipIn, 15, 10));
    EXPECT_FALSE(contains(clipIn, 25, 10));
    EXPECT_TRUE(contains(clipOut, 25, 10));
    EXPECT_FALSE(contains(clipOut, 15, 10));
    EXPECT_EQ(outlineOf({command(1, {a})}), nullptr); // no draw command, no outline
}

TEST(CombinePlane, SubstitutionStandsForTheRepresentedPlanesUnlessClipsDecide)
{
    Scene scene;
    auto a = scene.pathPlane("a", Rect(0, 0, 20, 20));
    auto b = scene.pathPlane("b", Rect(10, 0, 20, 20));
    auto image = scene.plane<MNCompositorObjectRepresentationBitmapPlane>("image", Rect(0, 0, 5, 5));

    auto drawOnly = combine(scene, Rect(0, 0, 30, 20), {command(0, {a, b})});
    drawOnly->setRepresentingPlanes({a, b});
    // When only path planes are drawn, the combine plane can give its own outline, so it stays in
    // the list instead of handing over to a and b.
    EXPECT_EQ(*drawOnly->planesToUseToApproximateOutlineBySubstitutingSelfWithRepresentingPlanes(true),
              Plane::PlaneList{drawOnly});

    // A plane that cannot substitute before any clip-in: the represented planes stand in.
    auto withBitmap = combine(scene, Rect(0, 0, 30, 20), {command(0, {image}), command(0, {a})});
    withBitmap->setRepresentingPlanes({a, b});
    EXPECT_EQ(*withBitmap->planesToUseToApproximateOutlineBySubstitutingSelfWithRepresentingPlanes(true),
              (Plane::PlaneList{a, b}));
    // After a clip-in the combine plane stands for itself.
    auto clipped = combine(scene, Rect(0, 0, 30, 20), {command(1, {a}), command(0, {image})});
    clipped->setRepresentingPlanes({b});
    EXPECT_EQ(*clipped->planesToUseToApproximateOutlineBySubstitutingSelfWithRepresentingPlanes(true),
              Plane::PlaneList{clipped});
}

TEST(CombinePlane, PresentationCopiesCarryCopiesOfTheCommandsAndPlanes)
{
    Scene scene;
    auto a = scene.pathPlane("a", Rect(0, 0, 20, 20));
    auto b = scene.pathPlane("b", Rect(10, 0, 20, 20));
    // Moves b below a, so that planes given as a, b come out of the copied command as b, a.
    b->setZOrder(-1);
    auto plane = combine(scene, Rect(0, 0, 30, 20), {command(2, {a, b}), TransparencyCommand::beginTransparencyGroupCommand()});
    auto copy = std::static_pointer_cast<CombinePlane>(plane->copyToBeUsedForDelegates());
    ASSERT_EQ(copy->combinePlaneCommands().size(), 2u);
    const auto copied = std::dynamic_pointer_cast<PlanesCommand>(copy->combinePlaneCommands()[0]);
    ASSERT_TRUE(copied);
    // The copied command has to belong to the copied plane; a link back to the source would tie
    // the copy to a plane that can change or be torn down.
    EXPECT_EQ(copied->combinePlane(), copy);
    EXPECT_EQ(copied->commandType(), 2);
    ASSERT_EQ(copied->planes().size(), 2u);
    EXPECT_TRUE(copied->planes()[0]->isCopyForPresentation());
    EXPECT_EQ(copied->planes()[0]->identifier(), "b"); // sorted by z order
    // Transparency commands number their types separately: 0 is the beginning of a group here,
    // whereas for a planes command it means draw.
    EXPECT_EQ(std::dynamic_pointer_cast<TransparencyCommand>(copy->combinePlaneCommands()[1])->commandType(), 0);
}

TEST(CombinePlane, PictureOfAStarCutOutOfACircleAtHalfOpacity)
{
    Scene scene;
    scene.compositor->setContentsScaleToUseForCurrentRenderingPass(2);
    const Rect frame(0, 0, 200, 200);
    auto circle = scene.pathPlane("circle", Rect(20, 20, 160, 160), ellipsePath(Rect(0, 0, 160, 160)),
                                  Color::rgb(0.1, 0.3, 0.9));
    auto star = scene.pathPlane(
        "star", Rect(40, 40, 120, 120),
        MNPathDescriptor::create(
            HVPathsHelper::starPathWithFrameAndInnerWidthAndNumberOfSidesAndInnerSideSpacingAndOuterSideWidth(
                Rect(0, 0, 120, 120), 0.45f, 5, 0, 0)));
    // The clip comes first, so the circle is drawn with the star already cut out. In the opposite
    // order the circle would stay whole.
    auto plane = combine(scene, frame, {command(PlanesCommand::kClipOut, {star}), command(PlanesCommand::kDraw, {circle})});
    plane->setOpacity(0.5);
    plane->setRepresentingPlanes({circle, star});

    Bitmap bitmap(400, 400, 2);
    // A checkerboard behind, so that the half transparency shows.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            bitmap.context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                Rect(x * 20, y * 20, 20, 20), (x + y) % 2 ? Color::gray(0.8) : Color::white(), 1, 0);
    // This entry point takes no mode or scale, and the plane's opacity has to be handed in as the
    // alpha.
    plane->drawInDrawingContextIsVectorContextWithAlpha(*bitmap.context, false, plane->opacity());
    const auto image = bitmap.finish();
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-combine-plane-star.png"), image));

    // Inside the star the checkerboard shows untouched; the circle's rim is half blue.
    EXPECT_THAT(bgraAt(image, 200, 200), BGRANear(255, 255, 255, 255));
    // Unit (92.5, 107.5) falls in column 4 and row 5, an odd sum, so it is grey: 0.8 * 255 = 204.
    EXPECT_THAT(bgraAt(image, 185, 215), BGRANear(204, 204, 204, 255));
    // Unit (100, 25) is inside the circle, which starts at y 20, but above the star's frame, which
    // starts at y 40. The square behind it is white.
    const auto rim = bgraAt(image, 200, 50);
    // Index 2 is red in BGRA order. Half of the circle's 25.5 and half of the white 255 give about
    // 140, and blue at index 0 comes to about 242 in the same way.
    EXPECT_NEAR(rim[2], (0.1 * 255 + 255) / 2, 3);
    EXPECT_NEAR(rim[0], (0.9 * 255 + 255) / 2, 3);
    EXPECT_THAT(bgraAt(image, 5, 5), BGRANear(255, 255, 255, 255)); // outside the circle
}
