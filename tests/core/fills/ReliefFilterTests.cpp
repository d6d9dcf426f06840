// The lit-relief filters on a canvas: the bevels (defaults, reach, planes and clipping, X-ray),
// the shaded-material fill (defaults, sphere-map sizes, the canvas cap, X-ray copies, the
// update switch, suggestions) and the shaded border (map sizes, smoothing, the update switch),
// with their setters' undo and their older archives.

#include "tests/core/fills/FillTestSupport.h"
#include "tests/core/helpers/ArchiveTestSupport.h"
#include "tests/core/shadows/ShadowTestSupport.h"

#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/filters/fills/MNInnerBevelFilter.h"
#include "core/filters/fills/MNOuterBevelFilter.h"
#include "core/filters/fills/MNReliefSupport.h"
#include "core/filters/fills/MNShadedBorderFilter.h"
#include "core/filters/fills/MNShadedMaterial.h"
#include "core/filters/fills/MNShadedMaterialFilter.h"
#include "core/helpers/HVNormalValue.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/render/MNBaseDrawingContext.h"

#include <cmath>
#include <functional>

using namespace filltest;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;

namespace {

// Creates a filter through the factory and hands it to the object's collection, which picks the
// position and assigns the default values for that object. Tests that expect palette colours
// depend on this route, because the collection has the object at hand when it sets the defaults.
template <class Filter>
std::shared_ptr<Filter> addedTo(const std::shared_ptr<MNBaseObject>& object)
{
    auto filter = MNBaseFilter::createNewFilter<Filter>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
    return filter;
}

// Searches the planes the filter contributed to the object's representation and returns the first
// one of the requested type. Null means either no representation or no such plane, so callers
// assert before dereferencing. The compositor must have rebuilt its representations before this is
// called.
template <class Plane>
std::shared_ptr<Plane> planeOf(const MNCompositor& compositor, const std::shared_ptr<MNBaseObject>& object,
                               const platform::Object& filter)
{
    auto representation = representationOf(compositor, object);
    if (!representation)
        return nullptr;
    for (const auto& plane : planesOfFilter(*representation, filter))
        if (auto typed = std::dynamic_pointer_cast<Plane>(plane))
            return typed;
    return nullptr;
}

// Looks at the front command only. An empty list and a front command of another class both come
// back as null.
std::shared_ptr<PlanesCommand> firstCommandOf(const CombinePlane& combine)
{
    const auto& commands = combine.combinePlaneCommands();
    return commands.empty() ? nullptr : std::dynamic_pointer_cast<PlanesCommand>(commands.front());
}

// Folds the missing-command case into -1, so callers can compare the result with a clip constant
// without a null check.
std::int32_t clipCommandOf(const CombinePlane& combine)
{
    const auto first = firstCommandOf(combine);
    return first ? first->commandType() : -1;
}

// Compares the components exactly, with no tolerance and no normalising, so it can tell a vector
// kept as given from one rescaled to unit length.
bool sameDirection(const HVNormalValue& normal, float x, float y, float z)
{
    return normal.x() == x && normal.y() == y && normal.z() == z;
}

} // namespace

TEST(Bevels, NewBevelsLightFromTheUpperLeftAndOuterOnesReachThirtyPointsAtRadiusOne)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({50, 50, 100, 100});
    auto inner = addedTo<MNInnerBevelFilter>(rect);
    auto outer = addedTo<MNOuterBevelFilter>(rect);
    // The casts give both bevels one static type, which the braced list needs, so the shared
    // defaults are checked once through the base class.
    for (const auto& bevel : {std::static_pointer_cast<MNBaseBevelFilter>(inner), std::static_pointer_cast<MNBaseBevelFilter>(outer)}) {
        EXPECT_EQ(bevel->bevelType(), 0);
        EXPECT_EQ(bevel->lightAngle(), 225);
        EXPECT_EQ(bevel->lightHeight(), 0.5f);
        EXPECT_EQ(bevel->radius(), 0.5f);
        ASSERT_TRUE(bevel->lightColorHandle() && bevel->shadowColorHandle());
        EXPECT_EQ(bevel->lightColorHandle()->platformColor(), platform::Color::rgb(1, 1, 1, 1));
        EXPECT_EQ(bevel->shadowColorHandle()->platformColor(), platform::Color::rgb(0, 0, 0, 1));
        // The handles must belong to the canvas's own colours container, not merely hold equal
        // colours.
        EXPECT_EQ(bevel->lightColorHandle()->colorsContainer(), canvas.container->colorsContainer()) << "palette colours";
        EXPECT_EQ(bevel->collectAllUsedColorHandles().size(), 2u);
    }
    EXPECT_EQ(inner->displayName(), "Inner Bevel");
    EXPECT_EQ(outer->displayName(), "Outer Bevel");
    // The mask equals the object's own rectangle, so any growth in the result comes from the
    // filter. The new mask rectangle is also written by the call but is not checked here.
    const platform::Rect mask(50, 50, 100, 100);
    platform::Rect grown = mask, unused = mask;
    outer->approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        mask, mask, unused, grown, *rect);
    // The reach is 30 points times the radius, here 30 x 0.5 = 15 on each side: the origin moves
    // from 50 to 35 and the side grows from 100 to 130.
    EXPECT_EQ(grown, platform::Rect(35, 35, 130, 130)) << "15 points at radius 0.5";
    // The previous call overwrote this rectangle, so it goes back to the mask before the inner
    // bevel is asked. An inner bevel stays within the object and must leave it unchanged.
    grown = mask;
    inner->approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        mask, mask, unused, grown, *rect);
    EXPECT_EQ(grown, mask);
}

TEST(Bevels, ABitmapAndAClipInsideOrOutsideTheObjectAndNoPictureInXRay)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({50, 50, 100, 100});
    auto inner = addedTo<MNInnerBevelFilter>(rect);
    auto outer = addedTo<MNOuterBevelFilter>(rect);
    // The second argument of the compositor call is the rendering mode: 0 draws pictures and 2 is
    // X-ray. Both planes must exist in either mode; only the picture differs.
    for (std::int32_t mode : {0, 2}) {
        auto compositor = canvas.compositor(0, mode);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        // Filled by the inner bevel and read by the outer one, so the inner bevel has to stay
        // first in the list below.
        platform::Rect innerRect;
        for (const auto& bevel : {std::static_pointer_cast<MNBaseBevelFilter>(inner), std::static_pointer_cast<MNBaseBevelFilter>(outer)}) {
            const bool isOuter = bevel->isOuterBevel();
            auto bitmap = planeOf<BitmapPlane>(*compositor, rect, *bevel);
            auto combine = planeOf<CombinePlane>(*compositor, rect, *bevel);
            ASSERT_TRUE(bitmap && combine) << "both planes in mode " << mode;
            // The mask covers both bits, so exactly one of them may be set: 0x20000 for the outer
            // bevel's bitmap, 0x40000 for the inner one's. The combine plane carries 0x40000 in
            // both cases.
            EXPECT_EQ(bitmap->typeFlags() & 0x60000u, isOuter ? 0x20000u : 0x40000u);
            EXPECT_EQ(combine->typeFlags() & 0x40000u, 0x40000u);
            // An inner bevel keeps what lies inside the object's shape, an outer bevel keeps what
            // lies outside it. Swapping the two would hide the relief.
            EXPECT_EQ(clipCommandOf(*combine), isOuter ? PlanesCommand::kClipOut : PlanesCommand::kClipIn);
            EXPECT_EQ(bool(bitmap->imageDescriptor()), mode == 0) << "a picture only outside X-ray";
            // A negative inset enlarges the rectangle, so the outer bitmap must extend the inner
            // one by 15 points on every side, which is 30 times the default radius of 0.5.
            if (!isOuter)
                innerRect = bitmap->rect();
            else
                EXPECT_EQ(bitmap->rect(), platform::rectInset(innerRect, -15, -15)) << "15 points round the object";
        }
        compositor->teardown();
    }
    // The light edge and the shadow edge show on the canvas: upper left white, lower right black.
    rect->filterCollection()->flushFilters();
    auto colour = MNBaseFilter::createNewFilter<MNInnerBevelFilter>();
    Canvas::addFilter(rect, colour);
    colour->setRadius(0.3f);
    const platform::Image drawn = canvas.render(0, 1);
    // The object spans 50 to 150 in both directions, so these samples sit just inside its left and
    // right edges at half height. Index 2 is the red channel in BGRA order; with white light and
    // black shadow any colour channel would show the difference.
    const auto upperLeft = bgraAt(drawn, 53, 100);
    const auto lowerRight = bgraAt(drawn, 146, 100);
    EXPECT_GT(upperLeft[2], lowerRight[2] + 60) << "lit left edge against shaded right edge";
}

TEST(Bevels, SettersUndoAndOlderWidthsReadAsRadii)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({50, 50, 100, 100});
    auto bevel = addedTo<MNInnerBevelFilter>(rect);
    // Placing the object and adding the filter may leave undo actions behind. Clearing them makes
    // each undo below revert just the edit under test.
    canvas.undo->removeAllActions();
    // One keyed edit. The before value has to match the default the filter starts with, and both
    // values carry the property's own number type, an integer for the bevel type and a float for
    // the rest.
    struct Edit {
        const char* key;
        platform::Value before;
        platform::Value after;
    };
    const std::vector<Edit> edits{{"bevelType", platform::Value(std::int32_t(0)), platform::Value(std::int32_t(1))},
                                  {"lightAngle", platform::Value(225.0f), platform::Value(40.0f)},
                                  {"lightHeight", platform::Value(0.5f), platform::Value(60.0f)},
                                  {"radius", platform::Value(0.5f), platform::Value(0.9f)}};
    for (const auto& edit : edits) {
        // Each edit gets its own group, so a single undo takes back exactly one property. The redo
        // at the end of the pass leaves the new value in place, so the bevel leaves the loop with
        // a radius of 0.9.
        canvas.undo->beginUndoGrouping();
        EXPECT_TRUE(bevel->setValueForKey(edit.after, edit.key));
        canvas.undo->endUndoGrouping();
        EXPECT_EQ(bevel->valueForKey(edit.key), edit.after) << edit.key;
        canvas.undo->undo();
        EXPECT_EQ(bevel->valueForKey(edit.key), edit.before) << edit.key;
        canvas.undo->redo();
        EXPECT_EQ(bevel->valueForKey(edit.key), edit.after) << edit.key;
    }
    // Keeps the handle itself, because the undo must bring back the same object and not just an
    // equal colour.
    const auto white = bevel->lightColorHandle();
    canvas.undo->beginUndoGrouping();
    bevel->setLightColorHandle(MNColorHandle::createWithColor(nullptr, nullptr, platform::Color::rgb(1, 0.5, 0, 1)));
    canvas.undo->endUndoGrouping();
    canvas.undo->undo();
    EXPECT_EQ(bevel->lightColorHandle(), white);
    // Goes past the upper end of the range on purpose: 7 is held at 1.
    bevel->setRadius(7);
    EXPECT_EQ(bevel->radius(), 1) << "kept in range";

    // Older archives store a width that is divided by ten and held between 0 and 1: 4 reads as
    // 0.4, 20 would be 2 and stops at 1, and a value that is not a number becomes 0.
    for (auto [width, radius] : {std::pair{4.0f, 0.4f}, std::pair{20.0f, 1.0f}, std::pair{NAN, 0.0f}}) {
        // The archive holds the width key and no radius, which is what sends the reader down the
        // older path. The init capture copies the structured binding, since capturing one directly
        // is not allowed before C++20.
        auto read = archive_test::readRoot<MNOuterBevelFilter>(archive_test::archiveWithKeys<MNOuterBevelFilter>(
            [width = width](platform::KeyedArchiver& coder) { coder.encodeFloat(width, "width"); }));
        ASSERT_TRUE(read);
        EXPECT_FLOAT_EQ(read->radius(), radius) << width;
    }
    auto copy = platform::copyAs<MNInnerBevelFilter>(bevel);
    EXPECT_EQ(copy->radius(), bevel->radius());
    EXPECT_NE(copy->lightColorHandle(), bevel->lightColorHandle()) << "the copy owns its colours";
}

// Uses the factory alone, without a canvas or an object, so these are the values a fill has before
// any collection assigns object-dependent defaults.
TEST(ShadedFill, ANewFillHasTwoWhiteLightsAndTheDefaults)
{
    auto fill = MNBaseFilter::createNewFilter<MNShadedMaterialFilter>();
    EXPECT_EQ(fill->radius(), 0.7f);
    EXPECT_EQ(fill->distributionFactor(), 0.35f);
    EXPECT_EQ(fill->furtherRoundingFactor(), 0);
    EXPECT_EQ(fill->surface(), MNShadedMaterialFilter::kSurfaceNone);
    EXPECT_EQ(fill->displayName(), "Shaded Material");
    const auto material = fill->shadedMaterial();
    ASSERT_TRUE(material);
    // The material points back to the filter that owns it, and a copied filter must get a material
    // that points to the copy.
    EXPECT_EQ(material->superObjectForChangeManager(), fill);
    ASSERT_EQ(material->lights().size(), 2u);
    const auto& upperLeft = material->lights()[0];
    const auto& lowerRight = material->lights()[1];
    // The squares 0.4225 + 0.2116 + 0.36 add up to 0.9941, slightly short of unit length.
    // Normalising on the way in would alter the components and fail this exact comparison.
    EXPECT_TRUE(sameDirection(*upperLeft->normal(), -0.65f, -0.46f, 0.6f)) << "stored as given";
    EXPECT_TRUE(sameDirection(*lowerRight->normal(), 0.65f, 0.46f, 0.6f));
    EXPECT_EQ(upperLeft->brightness(), 1);
    EXPECT_EQ(lowerRight->brightness(), 0.6f);
    for (const auto& l : material->lights()) {
        EXPECT_EQ(l->focus(), 0.3f);
        EXPECT_EQ(l->mode(), MNShadedMaterialLight::kModeAdd);
        EXPECT_EQ(l->colorHandle()->platformColor(), platform::Color::rgb(1, 1, 1, 1));
    }
    // A copy owns a copy of the material.
    auto copy = platform::copyAs<MNShadedMaterialFilter>(fill);
    ASSERT_TRUE(copy->shadedMaterial());
    EXPECT_NE(copy->shadedMaterial(), material);
    // Had the back link been copied along, the copy's material would still name the original
    // filter as its owner.
    EXPECT_EQ(copy->shadedMaterial()->superObjectForChangeManager(), copy);
    EXPECT_EQ(copy->shadedMaterial()->lights().size(), 2u);
}

TEST(ShadedFill, SphereMapsFollowTheObjectsSizeAndCanvasPicturesStopAt2000Pixels)
{
    // The rows fit one and a half times the longer side, held between 64 and 2048: 100 gives 150,
    // 20 gives 30 and is raised to 64, 2000 gives 3000 and is cut to 2048. An empty size takes the
    // lower limit.
    for (auto [size, asked] : {std::pair{platform::Size(100, 40), 150}, std::pair{platform::Size(20, 20), 64},
                               std::pair{platform::Size(2000, 100), 2048}, std::pair{platform::Size(0, 0), 64}})
        EXPECT_EQ(MNShadedMaterialFilter::sphereMapSideForRectSize(size), asked) << size.width;

    Canvas canvas({3000, 300});
    auto small = canvas.place<MNRectObject>({10, 10, 100, 40});
    auto fill = addedTo<MNShadedMaterialFilter>(small);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_EQ(fill->shadedMaterial()->cachedImageSize(), platform::Size(256, 256)) << "150 rounds up to 256";
    compositor->teardown();

    auto wide = canvas.place<MNRectObject>({0, 100, 3000, 100});
    auto wideFill = addedTo<MNShadedMaterialFilter>(wide);
    // The 1 selects the optimization mode under which the picture is capped.
    auto onCanvas = canvas.compositor(1);
    onCanvas->rebuildAndRenderObjectRepresentationsSynchronously();
    auto bitmap = planeOf<BitmapPlane>(*onCanvas, wide, *wideFill);
    ASSERT_TRUE(bitmap && bitmap->imageDescriptor());
    // 3000 points have to fit in 2000 pixels, so the scale drops to about 0.667. The width check
    // below allows one extra pixel for rounding outwards.
    EXPECT_NEAR(bitmap->contentsScale(), 2000.0 / 3000.0, 1e-3);
    EXPECT_LE(bitmap->imageDescriptor()->size().width, 2001);
    EXPECT_TRUE(planeOf<CombinePlane>(*onCanvas, wide, *wideFill)) << "a path object is clipped by its planes";
    onCanvas->teardown();

    // Radius 0 makes no planes at all.
    wideFill->setRadius(0);
    auto again = canvas.compositor();
    again->rebuildAndRenderObjectRepresentationsSynchronously();
    // The object keeps its representation, which is why it can be dereferenced here; it is only
    // the filter that contributes nothing.
    EXPECT_TRUE(planesOfFilter(*representationOf(*again, wide), *wideFill).empty());
    again->teardown();
}

TEST(ShadedFill, XRayClipsThroughCopiesInTheMaterialsColourNamedApartFromTheFillsPlanes)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({40, 40, 100, 100});
    auto fill = addedTo<MNShadedMaterialFilter>(rect);
    // The first light becomes yellow while the second stays white, so the colour found on the clip
    // copies shows which light they took it from. This has to happen before the rebuild.
    fill->shadedMaterial()->lights()[0]->colorHandle()->setNewOrEqualColorWithRAndGAndBAndA(1, 0.8, 0, 1);
    auto compositor = canvas.compositor(0, 2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto bitmap = planeOf<BitmapPlane>(*compositor, rect, *fill);
    auto combine = planeOf<CombinePlane>(*compositor, rect, *fill);
    ASSERT_TRUE(bitmap && combine);
    // X-ray keeps the bitmap plane but gives it no picture.
    EXPECT_FALSE(bitmap->imageDescriptor());
    const auto command = firstCommandOf(*combine);
    ASSERT_TRUE(command);
    const auto& clip = command->planes();
    ASSERT_FALSE(clip.empty());
    // Each clip plane still names the fill as its creator, yet it is a separate object from the
    // fill's bitmap, with its own index in the identifier. Sharing an identifier with the fill's
    // planes would make the two impossible to tell apart by name.
    for (const auto& copy : clip) {
        EXPECT_EQ(copy->responsibleCreator().get(), fill.get());
        EXPECT_NE(copy, bitmap);
        EXPECT_NE(copy->identifier().find("Index 100"), std::string::npos) << copy->identifier();
        ASSERT_TRUE(copy->predominantFillColorForXRay());
        const auto rgb = copy->predominantFillColorForXRay()->toGenericRGB().components;
        // The components pass through a colour conversion, so they are compared with a small
        // tolerance.
        EXPECT_NEAR(rgb[0], 1, 1e-6);
        EXPECT_NEAR(rgb[1], 0.8, 1e-6) << "the yellow light's colour";
        EXPECT_NEAR(rgb[2], 0, 1e-6);
    }
    compositor->teardown();
}

TEST(ShadedFill, SettersUndoTheSurfaceEnablesItsEditorsAndOlderWidthsReadAsRadii)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({40, 40, 100, 100});
    auto fill = addedTo<MNShadedMaterialFilter>(rect);
    // Counts notifications for a property that is derived from the surface and never set directly.
    // The observer captures this local by reference, so it is removed before the test ends.
    int announced = 0;
    auto token = fill->addObserver({}, "hasSurfaceIrregularity", platform::ObservingOptions::New,
                                   [&](const platform::ObservedChange&) { ++announced; });
    canvas.undo->removeAllActions();
    // Each entry holds key, default and new value. The defaults double as the expected result of
    // the undo, so a changed default has to be updated here as well.
    const std::vector<std::tuple<const char*, platform::Value, platform::Value>> edits{
        {"bevelType", platform::Value(std::int32_t(0)), platform::Value(std::int32_t(1))},
        {"radius", platform::Value(0.7f), platform::Value(0.4f)},
        {"furtherRoundingFactor", platform::Value(0.0f), platform::Value(0.5f)},
        {"distributionFactor", platform::Value(0.35f), platform::Value(0.9f)},
        {"rotation", platform::Value(0.0f), platform::Value(120.0f)},
        {"surface", platform::Value(std::int32_t(0)), platform::Value(std::int32_t(2))},
        {"surfaceSize", platform::Value(1.0f), platform::Value(2.5f)},
        {"surfaceStrength", platform::Value(0.5f), platform::Value(0.8f)}};
    for (const auto& [key, before, after] : edits) {
        canvas.undo->beginUndoGrouping();
        EXPECT_TRUE(fill->setValueForKey(after, key));
        canvas.undo->endUndoGrouping();
        EXPECT_EQ(fill->valueForKey(key), after) << key;
        canvas.undo->undo();
        EXPECT_EQ(fill->valueForKey(key), before) << key;
        // Redoing leaves every new value in force. The surface therefore ends at 2, which is what
        // the irregularity check after the loop relies on.
        canvas.undo->redo();
    }
    EXPECT_TRUE(fill->hasSurfaceIrregularity());
    // The loop switches the surface three times: 0 to 2 by the setter, back to 0 by undo, and to 2
    // again by redo. More notifications are allowed, fewer are not.
    EXPECT_GE(announced, 3) << "the surface's editors hear every switch";
    fill->removeObserver(token);
    bool sizeFollows = false;
    // Rows that are not dictionaries are skipped. The row that edits the surface size must take
    // its enabled state from the derived property, and the flag stays false if no such row exists.
    for (const auto& row : fill->propertyEditDictionaries())
        if (const auto* d = row.asDictionary(); d && *d->at(MNPropertyDescriptionKeys::kValueTargetKey).asString() == "surfaceSize")
            sizeFollows = *d->at(MNPropertyDescriptionKeys::kValueEnabledKey).asString() == "hasSurfaceIrregularity";
    EXPECT_TRUE(sizeFollows);

    // The same division by ten as for the bevels: 5 reads as 0.5, and 30 would be 3 and stops at
    // 1. The archive also carries a surface number outside the known ones and a factor that is not
    // a number, so one read covers all three fallbacks.
    for (auto [width, radius] : {std::pair{5.0f, 0.5f}, std::pair{30.0f, 1.0f}}) {
        auto read = archive_test::readRoot<MNShadedMaterialFilter>(archive_test::archiveWithKeys<MNShadedMaterialFilter>(
            [width = width](platform::KeyedArchiver& coder) {
                coder.encodeFloat(width, "width");
                coder.encodeInt32(9, "surface");
                coder.encodeFloat(NAN, "distributionFactor");
            }));
        ASSERT_TRUE(read);
        EXPECT_FLOAT_EQ(read->radius(), radius);
        EXPECT_EQ(read->surface(), MNShadedMaterialFilter::kSurfaceNone) << "an unknown surface is none";
        EXPECT_EQ(read->distributionFactor(), 0.35f) << "not a number reads as absent";
        // Reading does not create a default material, unlike the factory, so code handling a
        // filter read from an archive has to cope with a null one.
        EXPECT_FALSE(read->shadedMaterial());
    }
    // A material of another class fails the read.
    EXPECT_FALSE(archive_test::readRoot<MNShadedMaterialFilter>(archive_test::archiveWithKeys<MNShadedMaterialFilter>(
        [](platform::KeyedArchiver& coder) { coder.encodeObject(platform::Value(HVNormalValue::create(0, 0, 1)), "shadedMaterial"); })));
}

TEST(ShadedFill, TheUpdateSwitchHoldsMaterialChangesBackAndLeavingTheCanvasDropsTheMap)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({40, 40, 100, 100});
    auto fill = addedTo<MNShadedMaterialFilter>(rect);
    // This reference keeps the material alive after its filter is removed, so the dropped map can
    // still be checked.
    auto material = fill->shadedMaterial();
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_NE(material->cachedImageSize(), platform::Size(0, 0));

    // Only a change in this number matters, never its value: it differs from the earlier reading
    // once the object has been marked for rendering again.
    const auto dirtiness = [&] { return rect->contentIsDirtyMagicNumber(); };
    auto start = dirtiness();
    material->lights()[0]->setBrightness(0.8f);
    EXPECT_NE(dirtiness(), start) << "a material change re-renders";
    fill->setDisableUpdatesFromShadedMaterial(true);
    // Read again after the switch is set, so nothing the switch itself does can count as a
    // material change.
    start = dirtiness();
    material->lights()[0]->setBrightness(0.7f);
    material->lights()[1]->setFocus(2);
    EXPECT_EQ(dirtiness(), start) << "held back while the sheet edits";
    fill->setDisableUpdatesFromShadedMaterial(false);
    // No further edit is made here; turning the switch off is enough to bring the held-back
    // changes to the canvas.
    EXPECT_NE(dirtiness(), start) << "switched off, it re-renders";

    // Renders once more so a map certainly exists before the removal. Otherwise the empty size
    // below could be a leftover and would prove nothing.
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_NE(material->cachedImageSize(), platform::Size(0, 0));
    rect->filterCollection()->removeFilter(fill);
    EXPECT_EQ(material->cachedImageSize(), platform::Size(0, 0)) << "the map is dropped with the canvas";
    compositor->teardown();

    // Suggestions from a palette of one red colour.
    Canvas red;
    red.container->colorsContainer()->newColorInContainerWithRAndGAndBAndA(red.container->colorsContainer(), 1, 0, 0, 1);
    auto suggestions = fill->configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(red.container, 3);
    // Three suggestions are allowed, but the single palette colour yields one. The count is
    // asserted because the next line takes the front element.
    ASSERT_EQ(suggestions.size(), 1u);
    auto suggested = std::dynamic_pointer_cast<MNShadedMaterialFilter>(suggestions.front());
    ASSERT_TRUE(suggested);
    const auto& lights = suggested->shadedMaterial()->lights();
    EXPECT_EQ(lights[0]->colorHandle()->platformColor(), platform::Color::rgb(1, 0, 0, 1));
    // The second light gets the same red darkened to 0.6: the red component goes from 1 to 0.6,
    // green and blue stay at 0, and the alpha is not scaled.
    const auto second = lights[1]->colorHandle()->platformColor().toGenericRGB().components;
    EXPECT_NEAR(second[0], 0.6, 1e-6);
    EXPECT_EQ(second[1], 0);
    EXPECT_EQ(second[2], 0);
    EXPECT_EQ(second[3], 1);
}

TEST(ShadedBorder, MapSizesSmoothingOlderWidthsAndTheUpdateSwitch)
{
    // The rows fit a quarter of the larger number, held between 64 and 2048: 200 gives 50 and is
    // raised to 64, 4000 gives 1000, and 10000 gives 2500 and is cut to 2048.
    for (auto [w, h, side] : {std::tuple{200, 100, 64}, std::tuple{4000, 1000, 1000}, std::tuple{10000, 400, 2048}})
        EXPECT_EQ(MNShadedBorderFilter::sphereMapSideForPixelSize(w, h), side) << w << " x " << h;
    // A scaling of 0.5 gives no smoothing, 1 gives 1, and 3.7 stops at 2. A value that is not a
    // number counts as no smoothing, so it cannot spread into later arithmetic.
    for (auto [scaling, smooth] : {std::pair{0.5f, 0.0f}, std::pair{1.0f, 1.0f}, std::pair{3.7f, 2.0f}, std::pair{NAN, 0.0f}})
        EXPECT_EQ(MNShadedBorderFilter::smoothFactorForEffectsScaling(scaling), smooth) << scaling;
    // The border divides older widths by ten as well, but into a property with a different name: 4
    // gives 0.4 and 25 stops at 1. The distribution factor is missing from the archive and falls
    // back to its default.
    for (auto [width, radius] : {std::pair{4.0f, 0.4f}, std::pair{25.0f, 1.0f}}) {
        auto read = archive_test::readRoot<MNShadedBorderFilter>(archive_test::archiveWithKeys<MNShadedBorderFilter>(
            [width = width](platform::KeyedArchiver& coder) { coder.encodeFloat(width, "width"); }));
        ASSERT_TRUE(read);
        EXPECT_FLOAT_EQ(read->shadedMaterialRadius(), radius) << width;
        EXPECT_EQ(read->distributionFactor(), 0.35f);
    }

    Canvas canvas;
    auto disc = canvas.place<MNEllipseObject>({40, 40, 120, 120});
    auto border = addedTo<MNShadedBorderFilter>(disc);
    EXPECT_EQ(border->displayName(), "Shaded Border");
    // A border added to an object starts at full radius and with one light, where a new fill
    // starts at 0.7 with two.
    EXPECT_EQ(border->shadedMaterialRadius(), 1);
    ASSERT_TRUE(border->shadedMaterial());
    EXPECT_EQ(border->shadedMaterial()->lights().size(), 1u);
    auto compositor = canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto ring = planeOf<BitmapPlane>(*compositor, disc, *border);
    ASSERT_TRUE(ring && ring->imageDescriptor()) << "always a bitmap ring";
    EXPECT_NE(border->shadedMaterial()->cachedImageSize(), platform::Size(0, 0));
    // Read before the switch is set, so the equality below also shows that setting the switch does
    // not itself mark the object as changed.
    const auto start = disc->contentIsDirtyMagicNumber();
    border->setDisableUpdatesFromShadedMaterial(true);
    border->shadedMaterial()->lights()[0]->setBrightness(0.2f);
    EXPECT_EQ(disc->contentIsDirtyMagicNumber(), start);
    border->setDisableUpdatesFromShadedMaterial(false);
    EXPECT_NE(disc->contentIsDirtyMagicNumber(), start);
    // Holds on to the material, and the rebuild that follows gives it a fresh map, so the empty
    // size after the removal can only come from the removal.
    auto material = border->shadedMaterial();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    disc->filterCollection()->removeFilter(border);
    EXPECT_EQ(material->cachedImageSize(), platform::Size(0, 0));
    compositor->teardown();

    canvas.undo->removeAllActions();
    auto other = addedTo<MNShadedBorderFilter>(disc);
    for (const char* key : {"shadedMaterialRadius", "distributionFactor", "rotation"}) {
        // The starting value is read rather than written out, so this loop does not depend on the
        // defaults. The 0.25 must come back unchanged, so it has to lie within the range of all
        // three properties.
        const platform::Value before = other->valueForKey(key);
        canvas.undo->beginUndoGrouping();
        other->setValueForKey(platform::Value(0.25f), key);
        canvas.undo->endUndoGrouping();
        EXPECT_EQ(other->valueForKey(key), platform::Value(0.25f)) << key;
        canvas.undo->undo();
        EXPECT_EQ(other->valueForKey(key), before) << key;
    }
    const auto first = other->shadedMaterial();
    canvas.undo->beginUndoGrouping();
    other->setShadedMaterial(MNShadedMaterial::create());
    canvas.undo->endUndoGrouping();
    canvas.undo->undo();
    // Compares pointers: undo must restore the very material that was replaced, along with its
    // lights.
    EXPECT_EQ(other->shadedMaterial(), first);
}

TEST(ShadedBorder, ACopyOwnsACopyOfTheMaterialAndEveryNumber)
{
    Canvas canvas;
    auto disc = canvas.place<MNEllipseObject>({40, 40, 120, 120});
    auto border = addedTo<MNShadedBorderFilter>(disc);
    // Every value here differs from the one the border starts with, or a copy that merely had
    // fresh defaults could pass for a faithful one.
    border->setBevelType(1);
    border->setShadedMaterialRadius(0.6f);
    border->setDistributionFactor(0.8f);
    border->setRotation(45);
    border->shadedMaterial()->lights()[0]->setBrightness(1.5f);
    auto copy = platform::copyAs<MNShadedBorderFilter>(border);
    ASSERT_TRUE(copy && copy->shadedMaterial());
    for (const char* key : {"bevelType", "shadedMaterialRadius", "distributionFactor", "rotation"})
        EXPECT_EQ(copy->valueForKey(key), border->valueForKey(key)) << key;
    EXPECT_NE(copy->shadedMaterial(), border->shadedMaterial());
    EXPECT_EQ(copy->shadedMaterial()->superObjectForChangeManager(), copy);
    ASSERT_EQ(copy->shadedMaterial()->lights().size(), 1u);
    EXPECT_EQ(copy->shadedMaterial()->lights()[0]->brightness(), 1.5f);
    // Changes the copy after the comparison, which reveals a shared light that equal values alone
    // would not.
    copy->shadedMaterial()->lights()[0]->setBrightness(0.25f);
    EXPECT_EQ(border->shadedMaterial()->lights()[0]->brightness(), 1.5f) << "editing the copy leaves the original";
}

TEST(Reliefs, NumbersAreReportedForTheTimelineWhileTypesSurfacesAndModesOnlyUndo)
{
    using Target = std::function<std::shared_ptr<platform::Object>(const std::shared_ptr<MNBaseObject>&)>;
    const Target inner = [](const std::shared_ptr<MNBaseObject>& o) { return addedTo<MNInnerBevelFilter>(o); };
    const Target fill = [](const std::shared_ptr<MNBaseObject>& o) { return addedTo<MNShadedMaterialFilter>(o); };
    const Target border = [](const std::shared_ptr<MNBaseObject>& o) { return addedTo<MNShadedBorderFilter>(o); };
    // Returns the light and not the filter. The object's collection keeps the fill alive, and a
    // report has to travel from the light through its material and filter to reach the container's
    // change manager.
    const Target light = [](const std::shared_ptr<MNBaseObject>& o) {
        return std::static_pointer_cast<platform::Object>(addedTo<MNShadedMaterialFilter>(o)->shadedMaterial()->lights()[0]);
    };
    // One property and the outcome expected for it. The new value must differ from the starting
    // one, so that setting it is a real change.
    struct Row {
        const char* what;
        Target target;
        const char* key;
        platform::Value value;
        bool reported;
    };
    const std::vector<Row> rows{
        {"inner bevel", inner, "bevelType", platform::Value(std::int32_t(1)), false},
        {"inner bevel", inner, "lightAngle", platform::Value(90.0f), true},
        {"inner bevel", inner, "lightHeight", platform::Value(30.0f), true},
        {"inner bevel", inner, "radius", platform::Value(0.2f), true},
        {"shaded fill", fill, "bevelType", platform::Value(std::int32_t(1)), false},
        {"shaded fill", fill, "surface", platform::Value(std::int32_t(3)), false},
        {"shaded fill", fill, "radius", platform::Value(0.3f), true},
        {"shaded fill", fill, "rotation", platform::Value(200.0f), true},
        {"shaded fill", fill, "surfaceStrength", platform::Value(0.9f), true},
        {"shaded border", border, "bevelType", platform::Value(std::int32_t(1)), false},
        {"shaded border", border, "shadedMaterialRadius", platform::Value(0.5f), true},
        {"shaded border", border, "distributionFactor", platform::Value(0.1f), true},
        {"light", light, "brightness", platform::Value(1.8f), true},
        {"light", light, "focus", platform::Value(2.0f), true},
        {"light", light, "mode", platform::Value(std::int32_t(1)), false},
    };
    // Every row gets its own canvas, so no undo action or report from one property can leak into
    // the next.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.what) + " " + row.key);
        Canvas canvas;
        auto reports = std::make_shared<shadowtest::ChangeReports>();
        canvas.container->changeManager()->addDelegate(reports);
        auto rect = canvas.place<MNRectObject>({30, 30, 120, 80});
        const auto target = row.target(rect);
        canvas.undo->removeAllActions();
        // The delegate is attached before the object is placed, so anything reported during
        // placement and filter setup is thrown away here.
        reports->keys.clear();
        const platform::Value before = target->valueForKey(row.key);
        canvas.undo->beginUndoGrouping();
        ASSERT_TRUE(target->setValueForKey(row.value, row.key));
        canvas.undo->endUndoGrouping();
        EXPECT_EQ(target->valueForKey(row.key), row.value);
        // A reported edit leaves its key in the list twice; an unreported one leaves the list
        // empty. The comparison comes before the undo, which could add reports of its own.
        const std::vector<std::string> expected =
            row.reported ? std::vector<std::string>{row.key, row.key} : std::vector<std::string>{};
        EXPECT_EQ(reports->keys, expected);
        // Asserting the result shows that an action was registered, including for the properties
        // that report nothing.
        ASSERT_TRUE(canvas.undo->undo());
        EXPECT_EQ(target->valueForKey(row.key), before);
        ASSERT_TRUE(canvas.undo->redo());
        EXPECT_EQ(target->valueForKey(row.key), row.value);
        canvas.container->changeManager()->removeDelegate(reports);
    }
}

TEST(Reliefs, PixelAlignedPassesSnapToWholePointsAndCompositeThroughCairo)
{
    Canvas canvas;
    // At 20.8 the edges fall on neither grid: doubled they give 41.6, so the planes have to snap
    // in every case.
    auto rect = canvas.place<MNRectObject>({20.8, 20.8, 100, 60});
    auto bevel = addedTo<MNInnerBevelFilter>(rect);
    auto fill = addedTo<MNShadedMaterialFilter>(rect);
    // The grid is the number of snapping steps per point: 2 stands for half points, 1 for whole
    // points.
    struct Case {
        std::int32_t optimizationMode, renderingMode;
        double grid;
        std::int32_t contextType;
    };
    // At contents scale 2 the planes snap to half points, when pixel-aligned to whole points.
    for (const Case c : {Case{1, Plane::kRenderingModeFull, 2, MNBaseDrawingContext::kTypeAccelerated},
                         Case{1, Plane::kRenderingModePixelAligned, 1, MNBaseDrawingContext::kTypeCoreGraphics},
                         Case{0, Plane::kRenderingModeFull, 2, MNBaseDrawingContext::kTypeCoreGraphics}}) {
        SCOPED_TRACE(std::to_string(c.optimizationMode) + " " + std::to_string(c.renderingMode));
        auto compositor = canvas.compositor(c.optimizationMode, c.renderingMode);
        // Has to be set before the rebuild, because the planes are snapped and drawn for the scale
        // in force at that time.
        compositor->setContentsScale(2);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        // The accelerated context is expected only when optimization mode 1 meets full rendering.
        // Pixel-aligned rendering, or optimization mode 0, takes the other type.
        EXPECT_EQ(MNReliefSupport::compositeContextTypeForCompositor(*compositor), c.contextType);
        for (const platform::Object* filter : {static_cast<const platform::Object*>(bevel.get()), static_cast<const platform::Object*>(fill.get())}) {
            auto bitmap = planeOf<BitmapPlane>(*compositor, rect, *filter);
            ASSERT_TRUE(bitmap && bitmap->imageDescriptor());
            const platform::Rect r = bitmap->rect();
            // Snapping may only widen the plane. Its edges must still enclose the object from 20.8
            // to 120.8, or a strip of the relief would be cut off.
            EXPECT_LE(r.origin.x, 20.8);
            EXPECT_GE(r.origin.x + r.size.width, 120.8);
            // Multiplying by the grid turns a snapped edge into a whole number: 20.5 x 2 = 41.
            // Halves are exact in binary, so no tolerance is needed.
            for (double edge : {r.origin.x, r.origin.y, r.origin.x + r.size.width, r.origin.y + r.size.height})
                EXPECT_EQ(edge * c.grid, std::round(edge * c.grid)) << edge;
            // Whole points also pass the half-point check above. This one makes sure the finer
            // grid was really used, with the left edge at a half such as 20.5 and not at 20.
            if (c.grid == 2) {
                EXPECT_NE(r.origin.x, std::round(r.origin.x)) << "half points, not whole ones, at scale 2";
            }
        }
        compositor->teardown();
    }
}
