/*
 * Exercises the compositor's bitmap plane: how it places its image, when a new image counts as a
 * change, what wireframe mode shows, which outline it reports and who owns the pixels after a
 * copy. A Scene makes the planes and counts the changes they record. A RecordingContext takes the
 * place of a canvas, so the tests can compare the kind, rect, transform and alpha of the drawing
 * calls. Modes 0 and 1 draw the image, mode 2 the wireframe.
 */
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"

#include "PlaneTestSupport.h"
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace planetest;
using platform::Rect;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using Kind = RecordingContext::Kind;

namespace {

// Four bytes per pixel, all 255, give opaque white; a 4 by 4 image takes 64 bytes. Each call makes
// a new descriptor, even for a size used before.
std::shared_ptr<MNImageDescriptor> opaqueImage(int width, int height)
{
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4, 255);
    return MNImageDescriptor::initWithCGImageRef(platform::Image::createBGRAFromBytes(pixels.data(), width, height));
}

} // namespace

TEST(BitmapPlane, ImagesArePlacedByTheirContentsScaleAndTransform)
{
    Scene scene;
    auto plane = scene.plane<BitmapPlane>("mask", Rect(0, 0, 100, 50));
    plane->setImageDescriptor(opaqueImage(200, 100));
    // 200 by 100 pixels at scale 2 cover 100 by 50 units, the rect expected in all three cases.
    plane->setContentsScale(2);
    plane->setBlendMode(6);

    struct Case
    {
        std::int32_t mode;
        platform::AffineTransform imageTransform;
        bool interpolate;
    };
    const Case cases[] = {
        {0, {}, true},
        {1, {}, false}, // pixel-aligned and untransformed: whole pixels, no smoothing
        {1, platform::transformMakeRotation(0.3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        plane->setImageTransform(c.imageTransform);
        RecordingContext context;
        const auto start = platform::transformMakeTranslation(3, 4);
        context.setTransform(start);
        // The scale argument 7 deliberately differs from the plane's own contents scale of 2: the
        // 100 by 50 result shows that the image is sized by the plane's value.
        plane->drawContentInDrawingContextIsVectorContextRenderingModeWithContentsScaleWithAlpha(context, false, c.mode,
                                                                                               7.0, 0.5);
        ASSERT_EQ(context.kinds(), std::vector<Kind>{Kind::Image});
        EXPECT_EQ(context.calls[0].rect, Rect(0, 0, 100, 50));
        EXPECT_EQ(context.calls[0].interpolate, c.interpolate);
        EXPECT_EQ(context.calls[0].blendMode, 6);
        EXPECT_FLOAT_EQ(float(context.calls[0].alpha), 0.5f);
        // The plane puts its image transform in front of the transform the context already had,
        // instead of replacing it, and the check after this one confirms that the context gets its
        // own transform back.
        EXPECT_TRUE(platform::transformEqualToTransform(context.calls[0].transform,
                                                        platform::transformConcat(c.imageTransform, start)));
        EXPECT_EQ(context.transform(), start);
    }
}

TEST(BitmapPlane, ReplacingTheImageWithTheSameContentRecordsNoChange)
{
    Scene scene;
    auto plane = scene.plane<BitmapPlane>("mask", Rect(0, 0, 10, 10));
    auto image = opaqueImage(4, 4);
    plane->setImageDescriptor(image);
    EXPECT_EQ(scene.contentsChanges(), 1u);
    EXPECT_NE(plane->imageDescriptor(), image); // the plane keeps its own copy
    auto first = plane->imageDescriptor();

    scene.forgetChanges();
    // A copy of the same descriptor has the same content, so no contents change is recorded. The
    // plane still swaps in a fresh copy of its own and tears down the one it held before, but
    // leaves the caller's descriptor alive.
    plane->setImageDescriptor(platform::copyAs<MNImageDescriptor>(image));
    EXPECT_EQ(scene.contentsChanges(), 0u);
    EXPECT_TRUE(first->isTeardowned());
    EXPECT_NE(plane->imageDescriptor(), first);
    EXPECT_FALSE(image->isTeardowned());

    // A separately made image counts as new content although its size and pixels equal the old
    // one's, so a change is recorded without any pixel having changed.
    plane->setImageDescriptor(opaqueImage(4, 4));
    EXPECT_EQ(scene.contentsChanges(), 1u);
    EXPECT_EQ(scene.geometryChanges(), 0u);
    plane->setImageDescriptor(nullptr);
    EXPECT_EQ(plane->imageDescriptor(), nullptr);
}

TEST(BitmapPlane, WireframeOutlinesTheImageOrThePlane)
{
    Scene scene;
    auto plane = scene.plane<BitmapPlane>("mask", Rect(0, 0, 30, 20));
    plane->setPredominantFillColorForXRay(platform::Color::white());
    RecordingContext context(60, 40, 2.0);
    // Without an image the wireframe falls back to the plane's own 30 by 20 rect, filled and then
    // outlined.
    plane->drawContentInDrawingContextIsVectorContextRenderingModeWithContentsScaleWithAlpha(context, false, 2, 2, 0.3);
    // Rect fill and outline reach the path operations through the unit square.
    ASSERT_EQ(context.kinds(), (std::vector<Kind>{Kind::Fill, Kind::Stroke}));
    EXPECT_EQ(platform::rectApplyTransform(context.calls[0].rect, context.calls[0].transform), Rect(0, 0, 30, 20));
    EXPECT_DOUBLE_EQ(context.calls[0].alpha, 0.1);
    // Half a unit at contents scale 2 is a line one pixel wide.
    EXPECT_EQ(context.calls[1].width, 0.5);

    // Once there is an image, the outline follows it instead of the plane: 10 pixels at scale 2
    // give 5 units, so 5 by 5 rather than 30 by 20.
    plane->setImageDescriptor(opaqueImage(10, 10));
    plane->setContentsScale(2);
    context.calls.clear();
    plane->drawContentInDrawingContextIsVectorContextRenderingModeWithContentsScaleWithAlpha(context, false, 2, 2, 1);
    ASSERT_EQ(context.count(Kind::Stroke), 1u);
    EXPECT_EQ(platform::rectApplyTransform(context.calls.back().rect, context.calls.back().transform), Rect(0, 0, 5, 5));
}

TEST(BitmapPlane, OutlinesComeFromTheFiltersDescriptorOrTheRect)
{
    Scene scene;
    auto plane = scene.plane<BitmapPlane>("glow", Rect(100, 200, 30, 20));
    // Only the opaque-only switch varies between calls; the other arguments stay fixed so that the
    // results can be compared.
    auto outline = [&](bool onlyOpaque) {
        return plane
            ->approximateOutlineOfPlaneGeometricallyCorrectBailIfTooManyPointsWithFlatnessIfRequiredOnlyUseFullyOpaquePlanesOnlyConsiderPlanesToBeUsedForOutlineByObjectRepresentation(
                true, false, 0.1, onlyOpaque, false);
    };
    EXPECT_EQ(outline(false)->boundsOfPath(), Rect(100, 200, 30, 20));
    // The descriptor is in the plane's own coordinates, and the outline is reported in those of
    // the plane's rect: (5, 5) moves by the origin (100, 200) to (105, 205).
    plane->setOutlinePathDescriptorForApproximateOutlineOfPlane(ellipsePath(Rect(5, 5, 10, 10)));
    EXPECT_EQ(outline(false)->boundsOfPath(), Rect(105, 205, 10, 10));
    // Half opacity rules the plane out when only fully opaque planes may count, and the outline
    // descriptor set above does not change that.
    plane->setOpacity(0.5);
    EXPECT_EQ(outline(true), nullptr);
}

TEST(BitmapPlane, CopiesAndImagesOfThePlaneOwnTheirPixels)
{
    Scene scene;
    auto plane = scene.plane<BitmapPlane>("mask", Rect(0, 0, 10, 10));
    plane->setImageDescriptor(opaqueImage(8, 6));
    plane->setContentsScale(3);
    plane->setImageTransform(platform::transformMakeScale(2, 2));
    auto copy = std::static_pointer_cast<BitmapPlane>(plane->copyToBeUsedForDelegates());
    EXPECT_NE(copy->imageDescriptor(), plane->imageDescriptor());
    EXPECT_EQ(copy->imageDescriptor()->contentMagicNumber(), plane->imageDescriptor()->contentMagicNumber());
    EXPECT_EQ(copy->contentsScale(), 3);
    EXPECT_TRUE(platform::transformEqualToTransform(copy->imageTransform(), plane->imageTransform()));
    // Tearing down the source first shows that the copy's image does not depend on the source's
    // descriptor.
    plane->teardown();
    EXPECT_EQ(copy->imageDescriptor()->size(), platform::Size(8, 6));

    auto other = scene.plane<BitmapPlane>("other", Rect(0, 0, 10, 10));
    other->setImageDescriptor(opaqueImage(2, 2));
    // The caller gets a new descriptor, not the one the plane holds, and its size is that of the
    // image, 2 by 2, not of the 10 by 10 plane.
    auto image = other->createImageDescriptor();
    ASSERT_TRUE(image);
    EXPECT_NE(image, other->imageDescriptor());
    EXPECT_EQ(image->size(), platform::Size(2, 2));
}
