#include "core/render/MNAppearanceHelper.h"

#include "PlaneTestSupport.h"
#include "RenderTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace planetest;
using platform::Color;
using platform::Rect;
using rendertest::bgraAt;
using rendertest::BGRANear;
using Kind = RecordingContext::Kind;

namespace {

class HalveRed : public MNColorModifier
{
public:
    void colorModifyRedGreenBlueAlpha(double* red, double*, double*, double*) const override { *red *= 0.5; }
    std::int64_t changeMagicNumberForCaches() const override { return 1; }
};

class Info : public platform::Object
{
public:
    explicit Info(int value) : value(value) {}
    bool isEqual(const platform::Object& other) const override
    {
        const auto* info = dynamic_cast<const Info*>(&other);
        return info && info->value == value;
    }
    int value;
};

} // namespace

TEST(PathPlane, WithoutModifiersTheFallbackColourFillsWithThePlanesBlendModeAndAlpha)
{
    Scene scene;
    auto plane = scene.pathPlane("mask", Rect(0, 0, 10, 10), nullptr, Color::rgb(0, 0, 1));
    plane->setBlendMode(3);
    RecordingContext context;
    plane->drawContentInDrawingContextIsVectorContextRenderingModeWithContentsScaleWithAlpha(context, false, 0, 1, 0.5);
    ASSERT_EQ(context.kinds(), std::vector<Kind>{Kind::Fill});
    EXPECT_EQ(context.calls[0].color, Color::rgb(0, 0, 1));
    EXPECT_EQ(context.calls[0].blendMode, 3);
    EXPECT_EQ(context.calls[0].alpha, 0.5);

    // Real pixels: half-transparent blue.
    Bitmap bitmap(10, 10);
    plane->setBlendMode(0);
    plane->drawContentInDrawingContextIsVectorContextRenderingModeWithContentsScaleWithAlpha(*bitmap.context, false, 0, 1,
                                                                                           0.5);
    EXPECT_THAT(bgraAt(bitmap.finish(), 5, 5), BGRANear(128, 0, 0, 128));
}

TEST(PathPlane, AppearanceColouringIsHandedToTheFillNotWrittenIntoTheSharedPath)
{
    Scene scene;
    scene.compositor->setAppearanceBasedColoringOfPathsWhenNoMaskReplaceFilterIsPresent(true);
    auto plane = scene.pathPlane("mask", Rect(0, 0, 10, 10), nullptr, std::nullopt);
    RecordingContext context;
    plane->drawContentInDrawingContextIsVectorContextRenderingModeWithContentsScaleWithAlpha(context, false, 0, 1, 1);
    ASSERT_EQ(context.count(Kind::Fill), 1u);
    EXPECT_EQ(context.calls[0].color, MNAppearanceHelper::sharedAppearanceHelper()->lineArtworkColor());
    EXPECT_FALSE(plane->pathDescriptor()->platformFallbackColorIfNoFiltersArePreset());

    // Without appearance colouring a path with no colour fills opaque black.
    scene.compositor->setAppearanceBasedColoringOfPathsWhenNoMaskReplaceFilterIsPresent(false);
    context.calls.clear();
    plane->drawContentInDrawingContextIsVectorContextRenderingModeWithContentsScaleWithAlpha(context, false, 0, 1, 1);
    EXPECT_EQ(context.calls.at(0).color, Color::black());
}

TEST(PathPlane, OneReplacingFillDrawsAloneAndDirectly)
{
    Scene scene;
    auto plane = scene.pathPlane("mask", Rect(0, 0, 10, 10));
    auto fill = std::make_shared<FillModifier>(Color::rgb(1, 0, 0), true);
    plane->addPathDrawModifierWithPathDrawModifierContextInfo(fill, nullptr);
    plane->setDrawPathDescriptorIfNoPathCanCompletelyReplace(true);
    plane->setBlendMode(5);
    RecordingContext context;
    plane->drawContentInDrawingContextIsVectorContextRenderingModeWithContentsScaleWithAlpha(context, false, 0, 1, 0.75);
    ASSERT_EQ(fill->draws.size(), 1u);
    EXPECT_EQ(fill->draws[0].context, &context);
    EXPECT_EQ(fill->draws[0].blendMode, 5);
    EXPECT_EQ(fill->draws[0].alpha, 0.75);
    EXPECT_EQ(context.kinds(), std::vector<Kind>{Kind::Fill}); // the modifier's fill only
}

TEST(PathPlane, TwoNonReplacingModifiersShareOneIntermediateImage)
{
    Scene scene;
    scene.compositor->setContentsScaleToUseForCurrentRenderingPass(2);
    auto plane = scene.pathPlane("mask", Rect(0, 0, 40, 20));
    auto first = std::make_shared<FillModifier>(Color::rgb(1, 0, 0, 0.5), false);
    auto second = std::make_shared<FillModifier>(Color::rgb(0, 0, 1), false);
    plane->addPathDrawModifierWithPathDrawModifierContextInfo(first, nullptr);
    plane->addPathDrawModifierWithPathDrawModifierContextInfo(second, nullptr);
    plane->setBlendMode(4);

    // The target shows only part of the plane: the layer covers the visible part.
    RecordingContext context(60, 30, 2.0); // 30 x 15 points
    context.setTransform(platform::transformMakeTranslation(10, 5));
    plane->drawContentInDrawingContextIsVectorContextRenderingModeWithContentsScaleWithAlpha(context, false, 0, 2, 0.5);

    ASSERT_EQ(first->draws.size(), 1u);
    ASSERT_EQ(second->draws.size(), 1u);
    EXPECT_NE(first->draws[0].context, &context);
    EXPECT_EQ(first->draws[0].context, second->draws[0].context);
    EXPECT_EQ(first->draws[0].blendMode, 0);
    EXPECT_EQ(second->draws[0].blendMode, 20); // source atop over the first
    EXPECT_EQ(first->draws[0].alpha, 1.0);
    ASSERT_EQ(context.kinds(), std::vector<Kind>{Kind::Image});
    const auto& image = context.calls[0];
    EXPECT_EQ(image.blendMode, 4);
    EXPECT_FLOAT_EQ(float(image.alpha), 0.5f);
    EXPECT_FALSE(image.interpolate);
    // Visible part: (0, 0, 20, 10) of the plane; image of 40 x 20 pixels at scale 2.
    EXPECT_EQ(image.rect, Rect(0, 0, 20, 10));
    ASSERT_FALSE(image.pixels.isNull());
    EXPECT_EQ(image.pixels.width(), 40);
    EXPECT_EQ(image.pixels.height(), 20);
    EXPECT_TRUE(image.image->isTeardowned()); // the intermediate image is not kept
    EXPECT_EQ(image.transform, context.transform());
    // The first fill's colour shows through the second's source-atop blue: blue at the first's
    // coverage.
    EXPECT_THAT(bgraAt(image.pixels, 10, 10), BGRANear(128, 0, 0, 128));

    // A target that does not show the plane draws nothing at all.
    first->draws.clear();
    context.calls.clear();
    context.setTransform(platform::transformMakeTranslation(-500, 0));
    plane->drawContentInDrawingContextIsVectorContextRenderingModeWithContentsScaleWithAlpha(context, false, 0, 2, 1);
    EXPECT_TRUE(context.calls.empty());
    EXPECT_TRUE(first->draws.empty());
}

TEST(PathPlane, ModifiersNotAddedAgainAreSweptAfterThePass)
{
    Scene scene;
    auto plane = scene.pathPlane("mask", Rect(0, 0, 10, 10));
    auto kept = std::make_shared<FillModifier>(Color::black(), false);
    auto dropped = std::make_shared<FillModifier>(Color::black(), false);
    auto tint = std::make_shared<HalveRed>();
    plane->addPathDrawModifierWithPathDrawModifierContextInfo(kept, std::make_shared<Info>(1));
    plane->addPathDrawModifierWithPathDrawModifierContextInfo(dropped, nullptr);
    plane->addPathDrawModifierColorModifier(tint);

    scene.forgetChanges();
    plane->objectRepresentationWillBeginUpdate();
    // The same modifier with an equal context object is no change.
    plane->addPathDrawModifierWithPathDrawModifierContextInfo(kept, std::make_shared<Info>(1));
    EXPECT_EQ(scene.geometryChanges(), 0u);
    plane->objectRepresentationDidEndUpdate();
    EXPECT_EQ(scene.geometryChanges(), 1u);
    EXPECT_EQ(plane->pathDrawModifiers(),
              std::vector<PathPlane::DrawModifierPointer>{kept});
    EXPECT_TRUE(plane->pathDrawModifiersColorModifiers().empty());
    EXPECT_EQ(plane->pathDrawModifiersAndColorModifiersOrderedArray().size(), 1u);
    EXPECT_FALSE(plane->usedPathDrawModifiersDuringUpdate());

    // A different context object is a change.
    scene.forgetChanges();
    plane->addPathDrawModifierWithPathDrawModifierContextInfo(kept, std::make_shared<Info>(2));
    EXPECT_EQ(scene.geometryChanges(), 1u);
}

TEST(PathPlane, ColourModifiersApplyToTheFillsAddedBeforeThem)
{
    Scene scene;
    auto plane = scene.pathPlane("mask", Rect(0, 0, 10, 10));
    auto a = std::make_shared<FillModifier>(Color::black(), false);
    auto b = std::make_shared<FillModifier>(Color::black(), false);
    auto tint1 = std::make_shared<HalveRed>();
    auto tint2 = std::make_shared<HalveRed>();
    plane->addPathDrawModifierWithPathDrawModifierContextInfo(a, nullptr);
    plane->addPathDrawModifierColorModifier(tint1);
    plane->addPathDrawModifierWithPathDrawModifierContextInfo(b, nullptr);
    plane->addPathDrawModifierColorModifier(tint2);
    auto unknown = std::make_shared<FillModifier>(Color::black(), false);

    EXPECT_EQ(plane->colorModifiersToUseForPathDrawModifier(nullptr).size(), 2u);
    EXPECT_EQ(plane->colorModifiersToUseForPathDrawModifier(a).size(), 2u); // first entry: all
    EXPECT_EQ(plane->colorModifiersToUseForPathDrawModifier(b), MNColorModifierList{tint2});
    EXPECT_TRUE(plane->colorModifiersToUseForPathDrawModifier(unknown).empty());
}

TEST(PathPlane, WireframeStrokesAtOneDevicePixelWhateverTheModifiers)
{
    Scene scene;
    auto plane = scene.pathPlane("mask", Rect(0, 0, 10, 10));
    plane->addPathDrawModifierWithPathDrawModifierContextInfo(std::make_shared<FillModifier>(Color::black(), true),
                                                              nullptr);
    plane->setPredominantFillColorForXRay(Color::rgb(1, 1, 0));
    plane->addPathDrawModifierColorModifier(std::make_shared<HalveRed>());
    plane->setTypeFlags(0x1);
    RecordingContext context(40, 40, 4.0);
    plane->drawContentInDrawingContextIsVectorContextRenderingModeWithContentsScaleWithAlpha(context, false, 2, 4, 0.5);
    ASSERT_EQ(context.kinds(), (std::vector<Kind>{Kind::Fill, Kind::Stroke}));
    EXPECT_NEAR(context.calls[0].color.red(), 0.5, 1e-9); // the X-ray colour through the tint
    EXPECT_DOUBLE_EQ(context.calls[0].alpha, 0.05);
    EXPECT_EQ(context.calls[1].width, 0.25);
    EXPECT_EQ(context.calls[1].color, plane->colorToDrawInWireframeMode());
}

TEST(PathPlane, ClipRectChangesBelowAHundredthRecordNothing)
{
    Scene scene;
    auto plane = scene.pathPlane("mask", Rect(0, 0, 10, 10));
    plane->setPathClipRect(Rect(1, 2, 3, 4));
    scene.forgetChanges();
    plane->setPathClipRect(Rect(1.004, 2.001, 2.996, 4.004));
    EXPECT_EQ(scene.geometryChanges(), 0u);
    EXPECT_EQ(plane->pathClipRect(), Rect(1, 2, 3, 4));
    plane->setPathClipRect(Rect(1.01, 2, 3, 4));
    EXPECT_EQ(scene.geometryChanges(), 1u);

    // The same path content is no change either.
    scene.forgetChanges();
    plane->setPathDescriptor(platform::copyAs<MNPathDescriptor>(plane->pathDescriptor()));
    EXPECT_EQ(scene.geometryChanges(), 0u);
}

TEST(PathPlane, OutlinesAreInCanvasCoordinatesAndOnlyOpaqueWhenFullyReplaced)
{
    Scene scene;
    auto plane = scene.pathPlane("mask", Rect(100, 50, 10, 10));
    auto outline = [&](bool onlyOpaque) {
        return plane
            ->approximateOutlineOfPlaneGeometricallyCorrectBailIfTooManyPointsWithFlatnessIfRequiredOnlyUseFullyOpaquePlanesOnlyConsiderPlanesToBeUsedForOutlineByObjectRepresentation(
                true, false, 0.1, onlyOpaque, false);
    };
    ASSERT_TRUE(outline(false));
    EXPECT_EQ(outline(false)->boundsOfPath(), Rect(100, 50, 10, 10));
    plane->addPathDrawModifierWithPathDrawModifierContextInfo(std::make_shared<FillModifier>(Color::black(), false),
                                                              nullptr);
    EXPECT_FALSE(outline(true));
    EXPECT_TRUE(outline(false));
}

TEST(PathPlane, BooleanPlanesTakeTheSettingsAndRepresentTheSource)
{
    Scene scene;
    auto source = scene.pathPlane("mask", Rect(10, 10, 20, 20));
    source->setOpacity(0.5);
    auto fill = std::make_shared<FillModifier>(Color::black(), true);
    source->addPathDrawModifierWithPathDrawModifierContextInfo(fill, nullptr);
    const auto other = rectPath(Rect(20, 0, 100, 100)); // canvas coordinates

    for (std::int32_t mode : {2, 1}) {
        SCOPED_TRACE(mode);
        auto plane = source->planeBySubstractingOrIntersectingPathDescriptorTargetObjectRepresentationWithResponsibleCreatorCombineMode(
            other, scene.representation, scene.representation, mode);
        ASSERT_TRUE(plane);
        EXPECT_EQ(plane->identifier(),
                  std::string(mode == 2 ? "Path Path Intersect of " : "Path Path Substract of ") + source->description());
        EXPECT_EQ(scene.representation->planeForIdentifier(plane->identifier()), plane);
        EXPECT_EQ(source->alreadyRepresentedByPlane(), plane);
        EXPECT_EQ(plane->opacity(), 0.5);
        EXPECT_EQ(plane->typeFlags() & 0x1, 0x1u);
        EXPECT_EQ(plane->pathDrawModifiers().size(), 1u);
        // Plane-local: intersect keeps x 10...20 of the plane, subtract x 0...10.
        EXPECT_EQ(plane->pathDescriptor()->boundsOfPath(), mode == 2 ? Rect(10, 0, 10, 20) : Rect(0, 0, 10, 20));
        // Asking again finds the same plane.
        EXPECT_EQ(source->planeBySubstractingOrIntersectingPathDescriptorTargetObjectRepresentationWithResponsibleCreatorCombineMode(
                      other, scene.representation, scene.representation, mode),
                  plane);
    }
}
