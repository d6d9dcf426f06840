// The gradient shadow and the gradient glow: their defaults, the sharp vector shadow at radius 0
// and its private gradient fill, the blurred picture otherwise, where the gradient lies, the
// glow's alpha, X-ray rendering, the rects they claim, older documents' directions, setters
// with undo and reports, copies and archives.

#include "tests/core/helpers/ArchiveTestSupport.h"
#include "tests/core/shadows/ShadowTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/fills/MNFillWithGradientFilterContextInfo.h"
#include "core/filters/fills/MNGradientGlowFilter.h"
#include "core/filters/fills/MNGradientShadowFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollectionsContainer.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"
#include "platform/foundation/ClassRegistry.h"

#include <cmath>

using namespace shadowtest;

namespace {

// Goes through the rows the filter offers for editing, in their own order, and returns one entry
// for a row that targets a value key or opens an editor. A row with neither entry adds nothing, so
// comparing the result with a list checks which keys are offered and their order, but says nothing
// of rows of other kinds.
std::vector<std::string> editedKeys(const MNBaseFilter& filter)
{
    std::vector<std::string> keys;
    for (const auto& row : filter.propertyEditDictionaries()) {
        const auto& d = *row.asDictionary();
        // The value key is looked up first, so a row holding both entries is listed under its key
        // and not as an editor.
        if (auto key = d.find("ValueTargetKey"); key != d.end())
            keys.push_back(key->second.stringValue());
        else if (d.count("ObjectForToolsMode"))
            keys.push_back("editor");
    }
    return keys;
}

// A black square on the canvas with a filter of the class added as a person adds it.
struct Scene {
    // Members are built in this order and destroyed in reverse: the canvas exists when the
    // constructor body places the rect in its container, and this reference to the rect is dropped
    // before the canvas goes.
    Canvas canvas{{240, 200}};
    std::shared_ptr<MNRectObject> rect;
    // The default frame leaves 100 units free to the right of the square and 60 below it. A shadow
    // offset by 20 with radius 2 reaches three radii further, to x = 166 and y = 34, and so still
    // lies wholly on the canvas.
    explicit Scene(const platform::Rect& frame = {40, 60, 100, 100})
    {
        rect = placeFilled<MNRectObject>(canvas.container, frame, platform::Color::rgb(0, 0, 0, 1));
    }
};

// Writes a filter as an older document did: a direction in place of the two points.
template <class Filter> class OlderDocumentFilter : public Filter {
public:
    // Reports the class info of the plain filter instead of one for this subclass, so the archive
    // names Filter and the reader builds a real Filter. That real class then has to deal with the
    // old key by itself, which is what the test is after.
    const platform::ClassInfo& objectClass() const override { return Filter::classInfo(); }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        // Naming the base class here goes round Filter's own encodeWithCoder, which would write
        // the two relative points. The gradient is therefore written by hand next to the
        // direction; without it the filter read back would have none.
        MNBaseGradientShadowFilter::encodeWithCoder(coder);
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(this->gradient())), "gradient");
        coder.encodeFloat(direction, "direction");
    }
    // Read at the moment of encoding, so it has to be set before the document is archived.
    float direction = 0;
};

} // namespace

// Each kind of filter goes through two stages. It is first added to squares of 200 and 100 units,
// to show that radius and offset shrink with the object, and then a fresh one that was not added
// to anything is read through its keys, to show that gradient and points are there from the start.
TEST(GradientShadow, NewShadowsAndGlowsTakeTheirDefaultsForTheObjectsSize)
{
    // One filter kind with its expected values. top is the gradient's colour at position 0 and
    // bottom the one at position 1; the names fit because the start point has y = 1, the end point
    // y = 0, and y grows upwards. keys is the expected result of editedKeys, order included.
    struct Row {
        const char* name;
        Factory make;
        float radiusAt200, radiusAt100, offsetAt200, opacity;
        std::array<double, 4> top, bottom;
        bool aligned;
        std::vector<std::string> keys;
    };
    const std::vector<Row> rows = {
        {"shadow", factory<MNGradientShadowFilter>(), 3, 1.5f, 20, 0.6f, {0, 0, 0.25, 1}, {0, 0.25, 0.75, 1}, false,
         {"enabled", "radius", "xOffset", "yOffset", "opacity", "blendMode", "editor", "direction",
          "gradientRelativeStartPoint", "gradientRelativeEndPoint"}},
        {"glow", factory<MNGradientGlowFilter>(), 10, 5, 0, 1.5f, {1, 1, 0, 1}, {1, 0, 0, 1}, false,
         {"enabled", "alignWithObjectTransform", "radius", "opacity", "blendMode", "editor", "direction",
          "gradientRelativeStartPoint", "gradientRelativeEndPoint"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Half the side gives half the values: the shadow goes from radius 3 and offset 20 at side
        // 200 to 1.5 and 10 at side 100, the glow from radius 10 to 5 while its offset stays 0.
        // Opacity does not depend on the size. Both tuples must have the same element types for
        // the braced list to compile.
        for (const auto& [side, radius, offset] :
             {std::tuple{200.0, row.radiusAt200, row.offsetAt200}, std::tuple{100.0, row.radiusAt100, row.offsetAt200 / 2}}) {
            Canvas canvas;
            auto rect = canvas.place<MNRectObject>({0, 0, side, side});
            auto filter = std::static_pointer_cast<MNBaseGradientShadowFilter>(row.make());
            // This call assigns the defaults that depend on the object, so the rect needs its
            // final size beforehand and the values are read only afterwards.
            rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
            EXPECT_FLOAT_EQ(filter->radius(), radius) << side;
            EXPECT_FLOAT_EQ(filter->xOffset(), offset) << side;
            EXPECT_FLOAT_EQ(filter->yOffset(), offset) << side;
            EXPECT_FLOAT_EQ(filter->opacity(), row.opacity);
            EXPECT_EQ(filter->blendMode(), 0);
            EXPECT_EQ(filter->alignWithObjectTransform(), row.aligned);
            EXPECT_EQ(editedKeys(*filter), row.keys);
            // The entry "editor" is a marker put in by editedKeys and no property, so it is left
            // out. The other names have to be real keys, or an editing row would point at nothing.
            for (const auto& key : row.keys)
                if (key != "editor")
                    EXPECT_TRUE(filter->respondsToKey(key)) << key;
        }
        auto filter = row.make();
        auto gradient = filter->valueForKey("gradient").objectAs<MNGradient>();
        ASSERT_TRUE(gradient);
        EXPECT_EQ(gradient->colorAtPosition(0), platform::Color::rgb(row.top[0], row.top[1], row.top[2], row.top[3]));
        EXPECT_EQ(gradient->colorAtPosition(1), platform::Color::rgb(row.bottom[0], row.bottom[1], row.bottom[2], row.bottom[3]));
        EXPECT_EQ(*filter->valueForKey("gradientRelativeStartPoint").asPoint(), platform::Point(0.5, 1));
        EXPECT_EQ(*filter->valueForKey("gradientRelativeEndPoint").asPoint(), platform::Point(0.5, 0));
        // The direction is worked out from the two points: a line from (0.5, 1) straight down to
        // (0.5, 0) reads as 90 degrees. The tolerance covers the rounding of the angle.
        EXPECT_NEAR(filter->valueForKey("direction").floatValue(), 90.0f, 1e-4);
        EXPECT_FALSE(filter->isValidForObject(*MNBackgroundObject::create(nullptr))) << "not for the canvas background";
    }
    EXPECT_EQ(MNBaseFilter::createNewFilter<MNGradientShadowFilter>()->displayName(), "Gradient Shadow");
    EXPECT_EQ(MNBaseFilter::createNewFilter<MNGradientGlowFilter>()->displayName(), "Gradient Glow");
    // The classes must be found by these exact names, which are also the ones the archive tests
    // below use to write and read filters.
    EXPECT_TRUE(platform::ClassRegistry::shared().classNamed("MNGradientShadowFilter"));
    EXPECT_TRUE(platform::ClassRegistry::shared().classNamed("MNGradientGlowFilter"));
}

// Checks setDirection as a pure rotation. The points start at (0.2, 0.7) and (0.6, 0.1), so their
// middle is (0.4, 0.4) and their distance about 0.721; both must survive a change of angle.
TEST(GradientShadow, ANewDirectionTurnsBothPointsAboutTheirMiddleKeepingTheirDistance)
{
    auto shadow = MNBaseFilter::createNewFilter<MNGradientShadowFilter>();
    shadow->setGradientRelativeStartPoint({0.2, 0.7});
    shadow->setGradientRelativeEndPoint({0.6, 0.1});
    // Both lambdas read the shadow anew at each call, so they give the state after the latest
    // setDirection. The copies m and d below keep the state from before the first one.
    const auto middle = [&] {
        const auto a = shadow->gradientRelativeStartPoint();
        const auto b = shadow->gradientRelativeEndPoint();
        return platform::Point((a.x + b.x) / 2, (a.y + b.y) / 2);
    };
    const auto distance = [&] {
        const auto a = shadow->gradientRelativeStartPoint();
        const auto b = shadow->gradientRelativeEndPoint();
        return std::hypot(a.x - b.x, a.y - b.y);
    };
    const platform::Point m = middle();
    const double d = distance();
    // The turns follow one another on the same shadow without a reset, so drift would add up over
    // the four angles. 359.5 lies just below a full turn and has to be read back as itself and not
    // as a small negative angle.
    for (float direction : {0.f, 45.f, 200.f, 359.5f}) {
        shadow->setDirection(direction);
        EXPECT_NEAR(shadow->direction(), direction, 1e-3);
        EXPECT_NEAR(middle().x, m.x, 1e-9);
        EXPECT_NEAR(middle().y, m.y, 1e-9);
        EXPECT_NEAR(distance(), d, 1e-9);
    }
}

// Follows one shadow through several rebuilds of the same compositor: the vector plane and its
// fill at radius 0, then a changed offset, a changed start point, and finally a radius above 0
// that switches to a picture. The order matters, as each stage builds on the values left by the
// one before.
TEST(GradientShadow, AtRadiusZeroTheShadowIsTheOutlineFilledByAGradientThatFollowsTheOffset)
{
    Scene scene;
    auto shadow = MNBaseFilter::createNewFilter<MNGradientShadowFilter>();
    scene.rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(shadow, scene.rect);
    // The radius is set to 0 after the filter was added, because adding assigns a radius that fits
    // the object and would replace an earlier 0. The same holds for the two offsets.
    shadow->setRadius(0);
    shadow->setXOffset(10);
    shadow->setYOffset(10);
    auto compositor = scene.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto plane = std::dynamic_pointer_cast<PathPlane>(planeOf(*compositor, scene.rect, *shadow));
    ASSERT_TRUE(plane) << "a vector plane";
    EXPECT_EQ(plane->typeFlags() & 0x8000u, 0x8000u);
    // The planes reach a point past the mask: their union is (39, 59, 102, 102).
    EXPECT_EQ(plane->rect(), platform::Rect(49, 49, 102, 102)) << "moved right and down by the offset";
    EXPECT_FLOAT_EQ(float(plane->opacity()), 0.6f);
    ASSERT_EQ(plane->pathDrawModifiers().size(), 1u);
    auto fill = std::dynamic_pointer_cast<MNFillWithGradientFilter>(plane->pathDrawModifiers().front());
    ASSERT_TRUE(fill);
    // The fill must not share the shadow's gradient object, although the colours have to agree.
    EXPECT_NE(fill->gradient(), shadow->gradient()) << "a gradient of its own";
    EXPECT_EQ(fill->gradient()->colorAtPosition(0), shadow->gradient()->colorAtPosition(0));
    // The mask rect grown by a point, moved with the shadow, is the plane's rect here: the ends
    // keep their relative places on the shadow.
    EXPECT_NEAR(fill->gradientRelativeStartPoint().x, 0.5, 1e-9);
    EXPECT_NEAR(fill->gradientRelativeStartPoint().y, 1, 1e-9);
    EXPECT_NEAR(fill->gradientRelativeEndPoint().y, 0, 1e-9);
    auto info = std::dynamic_pointer_cast<MNFillWithGradientFilterContextInfo>(
        plane->contextInfoForPathDrawModifier(plane->pathDrawModifiers().front()));
    ASSERT_TRUE(info);
    // The three rects in the fill's context have to be the rect of the moved plane, with an
    // identity transform. The relative points are measured against them; were they still the
    // object's rects, the gradient would stay behind on the object when the shadow moves.
    EXPECT_EQ(info->rectOfAllPlanes(), plane->rect());
    EXPECT_EQ(info->objectMaskRect(), plane->rect());
    EXPECT_EQ(info->localUntransformedMaskRect(), plane->rect());
    EXPECT_TRUE(info->objectMaskTransform().isIdentity());

    // A larger offset moves the plane and keeps the gradient on the shadow.
    shadow->setXOffset(-20);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // The plane has to be the same object as before, updated in place. The lines below still read
    // the plane and the fill fetched earlier, which tell about the new state only if the
    // compositor keeps them. The new x is 39 - 20 = 19.
    ASSERT_EQ(planeOf(*compositor, scene.rect, *shadow), plane);
    EXPECT_EQ(plane->rect().origin.x, 19);
    EXPECT_NEAR(fill->gradientRelativeStartPoint().x, 0.5, 1e-9);
    // Another start point lands on the shadow where it lies on the object.
    shadow->setGradientRelativeStartPoint({0.25, 0.75});
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_NEAR(fill->gradientRelativeStartPoint().x, 0.25, 1e-9);
    EXPECT_NEAR(fill->gradientRelativeStartPoint().y, 0.75, 1e-9);

    // The smallest radius makes it a picture.
    shadow->setRadius(0.01f);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // The route depends on whether the radius is exactly 0; there is no small radius that still
    // counts as sharp. The plane is looked up again because its type has changed.
    EXPECT_TRUE(std::dynamic_pointer_cast<BitmapPlane>(planeOf(*compositor, scene.rect, *shadow)));
    compositor->teardown();

    // A picture has no outline: its shadow is always a picture.
    Canvas canvas;
    auto picture = canvas.placeImage({20, 20, 80, 80}, solidImage(8, 8, {40, 40, 40, 255}));
    auto onPicture = added<MNGradientShadowFilter>(picture);
    // The same radius 0 that gave a path plane for the rect must not do so here, so the object's
    // kind takes part in the choice of route as well as the radius.
    onPicture->setRadius(0);
    auto second = canvas.compositor();
    second->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_TRUE(std::dynamic_pointer_cast<BitmapPlane>(planeOf(*second, picture, *onPicture)));
    second->teardown();
}

TEST(GradientShadow, TheShadowRunsFromItsStartColourAtTheTopToItsEndColourAtTheBottomOnBothRoutes)
{
    // Radius 0 takes the vector route and radius 2 the blurred picture. Together with the two
    // compositor families that makes four renderings, which are all held to the same colour
    // limits, so the routes cannot drift apart in where they lay the gradient.
    for (float radius : {0.f, 2.f}) {
        for (std::int32_t family : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "radius " << radius << " family " << family);
            Scene scene;
            auto shadow = added<MNGradientShadowFilter>(scene.rect);
            // Offset 20 puts the shadow over x 60 to 160 and y 40 to 140, while the object covers
            // x up to 140. Column 150 is thus shadow alone and ten units from its right edge, more
            // than the blur of radius 2 reaches.
            shadow->setRadius(radius);
            shadow->setXOffset(20);
            shadow->setYOffset(20);
            shadow->setOpacity(1);
            // Pure red to pure blue makes the position along the gradient readable from two
            // channels, and full opacity keeps the canvas from mixing in.
            shadow->setGradient(MNGradient::createWithStartAndEnd(1, 0, 0, 1, 0, 0, 1, 1));
            const auto image = renderCanvas(scene.canvas.container, family, 1);
            ASSERT_FALSE(image.isNull());
            // The strip right of the object, shadow only: red at the top, blue at the bottom.
            const auto top = bgraAt(image, 150, 132);
            const auto bottom = bgraAt(image, 150, 48);
            EXPECT_GT(top[2], 200) << "red above";
            EXPECT_LT(top[0], 60);
            EXPECT_GT(bottom[0], 200) << "blue below";
            EXPECT_LT(bottom[2], 60);
            // Row 90 is the middle of 40 to 140, where red and blue should be equal. The wide
            // tolerance allows for the blur and for rounding on the different routes.
            EXPECT_NEAR(bgraAt(image, 150, 90)[2], bgraAt(image, 150, 90)[0], 40) << "half way between";
        }
    }
}

// An opacity of 0 is treated differently by the two filters: the shadow gives up its plane, while
// the glow keeps one whose picture is fully transparent. Code that looks up a glow's plane may
// therefore find one with nothing to see in it.
TEST(GradientShadow, ShadowsWithoutOpacityVanishWhileGlowsStillRender)
{
    Scene scene;
    auto shadow = added<MNGradientShadowFilter>(scene.rect);
    auto glow = added<MNGradientGlowFilter>(scene.rect);
    auto compositor = scene.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    // Both planes must exist before the opacities change. Otherwise the missing shadow plane
    // further down could not show that a rebuild removes an earlier one.
    ASSERT_TRUE(planeOf(*compositor, scene.rect, *shadow));
    ASSERT_TRUE(planeOf(*compositor, scene.rect, *glow));
    shadow->setOpacity(0);
    glow->setOpacity(0);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_FALSE(planeOf(*compositor, scene.rect, *shadow)) << "the earlier plane is gone";
    auto glowPlane = planeOf(*compositor, scene.rect, *glow);
    ASSERT_TRUE(glowPlane);
    EXPECT_EQ(glowPlane->typeFlags() & 0x10000u, 0x10000u);
    EXPECT_EQ(maximumAlpha(imageOf(glowPlane)), 0) << "rendered, though clear";
    compositor->teardown();
}

// Renders the same glow at opacity 1 and 1.5 in separate scenes and compares the alpha pixel by
// pixel. With opacity 1 the picture holds the plain blurred alpha, which serves as the reference
// for the other.
TEST(GradientShadow, AGlowMultipliesTheBlurredAlphaByItsOpacity)
{
    std::vector<platform::Image> images;
    for (float opacity : {1.f, 1.5f}) {
        Scene scene;
        auto glow = added<MNGradientGlowFilter>(scene.rect);
        glow->setRadius(6);
        glow->setOpacity(opacity);
        auto compositor = scene.canvas.compositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        images.push_back(imageOf(planeOf(*compositor, scene.rect, *glow)));
        compositor->teardown();
    }
    ASSERT_FALSE(images[0].isNull());
    ASSERT_EQ(images[0].width(), images[1].width());
    // Along a row through the middle, outside the object where the blur fades.
    const int row = images[0].height() / 2;
    int compared = 0;
    for (int x = 0; x < images[0].width(); ++x) {
        // Only the middle of the fade is compared. At 150 the expected alpha is 225, still below
        // 255, so no result is cut off at the top; below 30 a rounding error would weigh too much
        // against the value itself.
        const int plain = pixelAtRow(images[0], x, row)[3];
        if (plain < 30 || plain > 150)
            continue;
        EXPECT_NEAR(pixelAtRow(images[1], x, row)[3], plain * 1.5, 3) << x;
        ++compared;
    }
    // Guards against a loop that skipped nearly everything. Without it a picture that is wholly
    // clear or wholly opaque along this row would pass with nothing compared.
    EXPECT_GT(compared, 4);
}

// Asks the glow directly for the ends of its gradient instead of looking at pixels. A square is
// used since a quarter turn leaves its bounds as they were, so a difference between the two calls
// comes from the alignment alone.
TEST(GradientShadow, AnAlignedGlowLaysItsGradientAlongTheRotatedObject)
{
    Scene scene({60, 60, 100, 100});
    auto glow = added<MNGradientGlowFilter>(scene.rect);
    scene.rect->setRotation(90);
    auto compositor = scene.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, scene.rect);
    ASSERT_TRUE(representation);
    platform::Point a;
    platform::Point b;
    // The last two arguments are results, written by the call. The second call below overwrites
    // them, so each pair of checks has to stand right after its own call.
    glow->gradientEndsForRepresentation(*representation, {0.5, 1}, {0.5, 0}, 0, 0, a, b);
    EXPECT_NEAR(a.x, b.x, 1e-6) << "not aligned: top to bottom on the canvas";
    glow->setAlignWithObjectTransform(true);
    glow->gradientEndsForRepresentation(*representation, {0.5, 1}, {0.5, 0}, 0, 0, a, b);
    EXPECT_NEAR(a.y, b.y, 1e-6) << "aligned: turned a quarter with the object";
    // The ends lie on opposite sides of the object, so the line is as long as the side of 100. The
    // absolute value leaves open which of the two sides the start lands on.
    EXPECT_NEAR(std::abs(a.x - b.x), 100, 1e-6);
    compositor->teardown();
}

// Two compositors cover two cases: one that is in X-ray rendering from the start and so has no
// earlier picture, and one that switches to it after a normal pass and has a picture to keep or to
// drop.
TEST(GradientShadow, InXRayRenderingNoPictureIsMadeAShadowKeepsItsOwnAndAGlowShowsNone)
{
    Scene scene;
    auto shadow = added<MNGradientShadowFilter>(scene.rect);
    auto glow = added<MNGradientGlowFilter>(scene.rect);
    // A new shadow plane in X-ray rendering stays empty.
    auto xray = scene.canvas.compositor(0, 2);
    xray->rebuildAndRenderObjectRepresentationsSynchronously();
    auto fresh = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*xray, scene.rect, *shadow));
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->imageDescriptor());
    xray->teardown();

    auto compositor = scene.canvas.compositor();
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto shadowPlane = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*compositor, scene.rect, *shadow));
    auto glowPlane = std::dynamic_pointer_cast<BitmapPlane>(planeOf(*compositor, scene.rect, *glow));
    ASSERT_TRUE(shadowPlane && glowPlane);
    // Holding the descriptor itself allows an identity check later: a new picture with equal
    // pixels would still be another descriptor and fail.
    const auto picture = shadowPlane->imageDescriptor();
    ASSERT_TRUE(picture);
    ASSERT_TRUE(glowPlane->imageDescriptor());
    compositor->setRenderingMode(2);
    // Both opacities are changed so that the filters are due for rendering again. Without a
    // change, a kept picture could simply mean that the pass had nothing to do.
    shadow->setOpacity(0.9f);
    glow->setOpacity(2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_EQ(shadowPlane->imageDescriptor(), picture) << "the last picture stays";
    EXPECT_FALSE(glowPlane->imageDescriptor());
    compositor->teardown();
}

// Checks the arithmetic of the claimed rect without rendering. It grows by three radii on each
// side and then moves by the offset, with both multiplied by the object's effects scaling.
TEST(GradientShadow, TheClaimedRectGrowsByThreeRadiiAndMovesWithTheOffset)
{
    struct Row {
        const char* name;
        Factory make;
        float effectsScaling;
        platform::Rect expected;
    };
    // For the first row the radius 2 gives a margin of 6: x = 4 - 6 + 10 = 8, y = 4 - 6 - 5 = -7,
    // size 112 by 62. Scaling 2 doubles margin and offset to 12, 20 and 10. The glow is given the
    // same offsets by the loop, and its row shows that they leave its rect alone.
    const std::vector<Row> rows = {
        {"shadow", factory<MNGradientShadowFilter>(), 1, {4 - 6 + 10, 4 - 6 - 5, 100 + 12, 50 + 12}},
        {"shadow scaled", factory<MNGradientShadowFilter>(), 2, {4 - 12 + 20, 4 - 12 - 10, 100 + 24, 50 + 24}},
        {"glow", factory<MNGradientGlowFilter>(), 1, {4 - 6, 4 - 6, 100 + 12, 50 + 12}},
    };
    for (const Row& row : rows) {
        Canvas canvas;
        auto rect = canvas.place<MNRectObject>({4, 4, 100, 50});
        rect->setEffectsScaling(row.effectsScaling);
        auto filter = std::static_pointer_cast<MNBaseGradientShadowFilter>(row.make());
        filter->setRadius(2);
        filter->setXOffset(10);
        filter->setYOffset(5);
        const platform::Rect current(4, 4, 100, 50);
        // mask and claimed are passed by reference and start out as the current rect. The call
        // writes its answer into claimed and has to leave mask at its starting value.
        platform::Rect mask = current;
        platform::Rect claimed = current;
        filter->approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
            current, current, mask, claimed, *rect);
        EXPECT_EQ(claimed, row.expected) << row.name;
        EXPECT_EQ(mask, current) << row.name << ": the mask rect is left alone";
    }
}

// Separates two things a setter may do: report a key to the change manager and record an undo
// action. The radius can be undone for both filters although the shadow reports no key for it, so
// a missing report must not be read as a missing undo action.
TEST(GradientShadow, OnlyTheGlowReportsItsRadiusAndItsDefaultsAreNotRecorded)
{
    struct Row {
        const char* name;
        Factory make;
        bool radiusReported;
        bool defaultsReported;
    };
    const std::vector<Row> rows = {
        {"shadow", [] { return std::static_pointer_cast<MNBaseFilter>(std::make_shared<MNGradientShadowFilter>()); }, false, true},
        {"glow", [] { return std::static_pointer_cast<MNBaseFilter>(std::make_shared<MNGradientGlowFilter>()); }, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas;
        // The reports object collects the changed keys that the container's change manager passes
        // on. It has to be attached before the filter is added, or reports from assigning the
        // defaults would be lost.
        auto reports = std::make_shared<ChangeReports>();
        canvas.container->changeManager()->addDelegate(reports);
        auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
        // Made as a copy would be: no gradient, points at the origin, so the defaults change them.
        auto filter = std::static_pointer_cast<MNBaseGradientShadowFilter>(row.make());
        filter->initForCopyOrDecoder(true);
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
        EXPECT_TRUE(filter->valueForKey("gradient").objectAs<MNGradient>());
        const bool pointsReported =
            std::find(reports->keys.begin(), reports->keys.end(), "gradientRelativeStartPoint") != reports->keys.end();
        EXPECT_EQ(pointsReported, row.defaultsReported);
        // Undo actions and collected keys from adding the filter are thrown away here, so what
        // follows measures the radius change alone and the undo below can take back nothing else.
        canvas.undo->removeAllActions();
        reports->keys.clear();
        step(canvas, [&] { filter->setRadius(7); });
        EXPECT_FLOAT_EQ(filter->radius(), 7);
        EXPECT_EQ(!reports->keys.empty(), row.radiusReported);
        ASSERT_TRUE(canvas.undo->undo()) << "undoable either way";
        EXPECT_NE(filter->radius(), 7);
    }
}

// Runs each key through set, undo and redo by way of key-value access, then checks that a copy and
// an archive round trip carry the resulting values. Since every change ends redone, the filter
// holds all the new values at once when it is copied.
TEST(GradientShadow, EverySetterUndoesAndRedoesAndCopiesAndArchivesKeepEverything)
{
    for (const Factory& make : {factory<MNGradientShadowFilter>(), factory<MNGradientGlowFilter>()}) {
        Canvas canvas;
        auto rect = canvas.place<MNRectObject>({10, 10, 80, 80});
        auto filter = std::static_pointer_cast<MNBaseGradientShadowFilter>(make());
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, rect);
        SCOPED_TRACE(filter->displayNameKey());
        const bool glow = filter->displayNameKey() == "_GradientGlow";
        canvas.undo->removeAllActions();
        auto replacement = MNGradient::createWithStartAndEnd(0, 1, 0, 1, 1, 0, 1, 1);
        std::vector<std::pair<const char*, platform::Value>> changes = {
            {"radius", platform::Value(4.5f)},
            {"opacity", platform::Value(0.25f)},
            {"blendMode", platform::Value(std::int32_t(glow ? 27 : 1))},
            {"gradientRelativeStartPoint", platform::Value(platform::Point(0.1, 0.2))},
            {"gradientRelativeEndPoint", platform::Value(platform::Point(0.9, 0.7))},
            {"gradient", platform::Value(std::static_pointer_cast<platform::Object>(replacement))},
        };
        // Offsets are tried for the shadow alone; they are not among the keys the glow offers for
        // editing.
        if (!glow) {
            changes.emplace_back("xOffset", platform::Value(-12.f));
            changes.emplace_back("yOffset", platform::Value(7.f));
        }
        for (const auto& [key, value] : changes) {
            const platform::Value before = filter->valueForKey(key);
            // The magic number is taken before the change and must differ afterwards. That
            // difference is the sign that the object has to be drawn again, so a setter that
            // forgets it would leave an old picture on the canvas.
            const auto magic = rect->contentIsDirtyMagicNumber();
            step(canvas, [&] { filter->setValueForKey(value, key); });
            EXPECT_EQ(filter->valueForKey(key), value) << key;
            EXPECT_NE(rect->contentIsDirtyMagicNumber(), magic) << key << " renders again";
            ASSERT_TRUE(canvas.undo->undo()) << key;
            EXPECT_EQ(filter->valueForKey(key), before) << key << " undone";
            ASSERT_TRUE(canvas.undo->redo()) << key;
            EXPECT_EQ(filter->valueForKey(key), value) << key << " redone";
        }

        auto copy = std::static_pointer_cast<MNBaseGradientShadowFilter>(filter->copy());
        auto read = archive_test::roundTrip(std::static_pointer_cast<platform::Object>(filter));
        ASSERT_TRUE(copy && read);
        for (const auto& other : {std::static_pointer_cast<platform::Object>(copy), read}) {
            for (const auto& [key, value] : changes) {
                // A gradient is an object, so comparing values is not enough here: the copy and
                // the filter read back each need another gradient object with the same colours, or
                // an edit to one would show in the other.
                if (std::string(key) == "gradient") {
                    auto gradient = other->valueForKey(key).objectAs<MNGradient>();
                    ASSERT_TRUE(gradient);
                    EXPECT_NE(gradient, replacement) << "a gradient of its own";
                    EXPECT_EQ(gradient->colorAtPosition(0), replacement->colorAtPosition(0));
                    continue;
                }
                EXPECT_EQ(other->valueForKey(key), value) << key;
            }
        }
        // 4.5 is the radius the filter was left with by the changes above, so a change on the copy
        // must not reach back to it.
        copy->setRadius(1);
        EXPECT_FLOAT_EQ(filter->radius(), 4.5f) << "the copy is independent";
        copy->teardown();
        read->teardown();
    }
}

// The writers store the listed keys and nothing else, so values that the setters would not have
// let through can reach the decoder. Numbers are brought into range and the read goes on; a
// gradient of another class makes the whole read fail.
TEST(GradientShadow, DocumentsOutOfRangeAreBroughtIntoTheEditorsRangesAndAnotherGradientClassFailsTheRead)
{
    const auto bytes = archive_test::archiveWithKeys<MNGradientShadowFilter>([](platform::KeyedArchiver& coder) {
        coder.encodeFloat(NAN, "radius");
        coder.encodeFloat(1e9f, "xOffset");
        coder.encodeFloat(-INFINITY, "yOffset");
        coder.encodeFloat(-3, "opacity");
        coder.encodePoint(platform::Point(NAN, 0.5), "gradientRelativeStartPoint");
    });
    auto read = archive_test::readRoot<MNGradientShadowFilter>(bytes);
    ASSERT_TRUE(read);
    // What is not a number becomes 0, infinities and huge values stop at the nearer limit of -30
    // or 30, and a negative opacity becomes 0. A point is repaired by coordinate: (NaN, 0.5) turns
    // into (0, 0.5) and keeps its good half.
    EXPECT_EQ(read->radius(), 0);
    EXPECT_EQ(read->xOffset(), 30);
    EXPECT_EQ(read->yOffset(), -30);
    EXPECT_EQ(read->opacity(), 0);
    EXPECT_EQ(read->gradientRelativeStartPoint(), platform::Point(0, 0.5));
    EXPECT_FALSE(read->gradient()) << "no gradient in the archive: none";

    const auto glowBytes = archive_test::archiveWithKeys<MNGradientGlowFilter>(
        [](platform::KeyedArchiver& coder) { coder.encodeFloat(400, "radius"); });
    auto glow = archive_test::readRoot<MNGradientGlowFilter>(glowBytes);
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->radius(), 100);

    for (const char* name : {"MNGradientShadowFilter", "MNGradientGlowFilter"}) {
        // The writer archives itself under the name of the real filter class but stores a colour
        // handle as the gradient. The reader therefore starts decoding the real filter and meets
        // an object of a class it does not accept under that key.
        auto writer = std::make_shared<archive_test::KeyWriter>(*platform::ClassRegistry::shared().classNamed(name));
        writer->write = [](platform::KeyedArchiver& coder) {
            coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(MNColorHandle::create(nullptr, nullptr))),
                               "gradient");
        };
        auto written = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(writer)));
        ASSERT_TRUE(written);
        EXPECT_FALSE(platform::KeyedUnarchiver::unarchivedObject(*written, {name})) << name << ": a clear error";
    }
}

// Saves and reopens a whole document, because the outcome depends on how many objects use the
// style, which a filter archived alone could not show. With one user the direction is turned into
// points; with two the points stay at the origin.
TEST(GradientShadow, AnOlderDocumentsDirectionBecomesPointsOnlyForAStyleWithOneUser)
{
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "two users" : "one user");
        auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        auto canvas = document->primaryObjectsContainer();
        auto first = std::make_shared<MNRectObject>();
        first->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        // The object is 200 wide and 100 high, yet the points come out exactly 1 apart in y. They
        // are relative to the object and not measured in canvas units.
        first->setMaskTransform(platform::AffineTransform(200, 0, 0, 100, 0, 0));
        canvas->addObject(first);
        auto shadow = std::make_shared<OlderDocumentFilter<MNGradientShadowFilter>>();
        shadow->initForCopyOrDecoder(false);
        shadow->setEnabled(true);
        shadow->direction = 0;
        auto style = first->filterCollection();
        if (shared) {
            // The shared style is made from the first object's collection and then given to the
            // second object, which makes two users. The filters are set on it only afterwards,
            // through the same variable in both cases.
            style = canvas->sharedFilterCollectionsContainer()->makeNewSharedFilterCollectionFromObjectsFilterCollection(first);
            auto second = std::make_shared<MNRectObject>();
            second->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            canvas->addObject(second);
            second->setFilterCollection(style);
        }
        style->setFilters({shadow});
        auto bytes = MNDocument::archiveDocument(document);
        ASSERT_TRUE(bytes);
        auto read = MNDocument::readDocumentWithData(*bytes);
        ASSERT_TRUE(read) << read.error().description();
        auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
        auto readShadow = std::dynamic_pointer_cast<MNGradientShadowFilter>(
            reopened->primaryObjectsContainer()->objects()[0]->filterCollection()->filters()[0]);
        ASSERT_TRUE(readShadow);
        if (shared) {
            EXPECT_EQ(readShadow->gradientRelativeStartPoint(), platform::Point(0, 0));
            EXPECT_EQ(readShadow->gradientRelativeEndPoint(), platform::Point(0, 0));
        } else {
            // The stored direction 0 becomes a vertical line: equal x and a distance of 1 in y.
            // This differs from direction(), which reads 90 for the vertical line of a new filter,
            // so the old number must not be handed to setDirection unchanged.
            EXPECT_NEAR(readShadow->gradientRelativeStartPoint().x, readShadow->gradientRelativeEndPoint().x, 1e-6);
            EXPECT_NEAR(std::abs(readShadow->gradientRelativeStartPoint().y - readShadow->gradientRelativeEndPoint().y), 1, 1e-6);
        }
        reopened->teardown();
        document->teardown();
    }
}
