// The freeform gradient fill: one bitmap of the gradient clipped by the object's planes, placed
// again without repainting when the object only moves, copies of the planes in X-ray, a lower
// scale for huge objects, suggestions from lively palette colours, and documents that reopen
// with the same pixels. A picture of three objects goes to the temporary folder for a look.

#include "tests/core/fills/FillTestSupport.h"

#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/filters/fills/MNFillWithFreeformGradientFilter.h"
#include "core/model/MNDocument.h"
#include "core/objects/MNStarObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNFreeformGradient.h"
#include "core/paint/MNFreeformGradientBeziersGeometry.h"
#include "core/paint/MNFreeformGradientBeziersGeometryPoint.h"
#include "core/paint/MNFreeformGradientLinesGeometry.h"
#include "core/paint/MNFreeformGradientLinesGeometryPoint.h"
#include "core/paint/MNFreeformGradientPointGeometry.h"
#include "core/render/MNDrawingContextProvider.h"

#include <cstring>
#include <filesystem>

using namespace filltest;
using platform::Point;
using platform::Rect;
using Combine = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;

namespace {

// Adding through the collection matters: the call assigns defaults, which give the fill a gradient
// of three geometries, the first of them a point. Tests below index into that list and count it.
std::shared_ptr<MNFillWithFreeformGradientFilter> freeformFill(const std::shared_ptr<MNBaseObject>& object)
{
    auto fill = MNBaseFilter::createNewFilter<MNFillWithFreeformGradientFilter>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, object);
    return fill;
}

void setColor(const std::shared_ptr<MNColorHandle>& handle, double r, double g, double b)
{
    handle->color()->setRAndGAndBAndAFromColorHandle(r, g, b, 1, handle);
}

std::string lookPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

// Red, green and blue points of a polyline from left to right across the middle, with a
// yellow right-hand colour below it.
void polylineWithSecondaryColours(MNFreeformGradient& gradient)
{
    while (!gradient.gradientGeometries().empty())
        gradient.removeGradientGeometry(gradient.gradientGeometries().back());
    auto line = gradient.addGradientLinesGeometry(true);
    const double colours[3][3] = {{1, 0, 0}, {0, 0.8, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        auto point = line->addNewPoint();
        // Positions are fractions of the object with y running up: the points land at (0.1, 0.5),
        // (0.5, 0.3) and (0.9, 0.5), so the line dips in the middle.
        point->setPosition(Point(0.1 + 0.4 * i, 0.5 + (i == 1 ? -0.2 : 0.0)));
        setColor(point->colorHandle(), colours[i][0], colours[i][1], colours[i][2]);
        setColor(point->secondaryColorHandle(), 1, 0.9, 0);
        // The first point has its secondary colour set but left switched off, so the line mixes
        // points with and without a right-hand colour.
        point->setSecondaryColorEnabled(i != 0);
    }
}

// A Bezier line curving through three points, a magenta one and a disabled cyan point.
void bezierWithSecondaryColours(MNFreeformGradient& gradient)
{
    while (!gradient.gradientGeometries().empty())
        gradient.removeGradientGeometry(gradient.gradientGeometries().back());
    auto curve = gradient.addGradientBeziersGeometry(true);
    const Point places[3] = {{0.15, 0.8}, {0.5, 0.3}, {0.85, 0.8}};
    for (int i = 0; i < 3; ++i) {
        auto point = std::static_pointer_cast<MNFreeformGradientBeziersGeometryPoint>(curve->addNewPoint());
        point->setPosition(places[i]);
        // The two control points shape the stretch that arrives at a point, so the first point has
        // none. For i = 1 they are (0.25, 0.6), near the start at (0.15, 0.8), and (0.4, 0.1),
        // near the end at (0.5, 0.3).
        if (i > 0) {
            point->setControlPoint1(Point(places[i - 1].x + 0.1, places[i - 1].y - 0.2));
            point->setControlPoint2(Point(places[i].x - 0.1, places[i].y - 0.2));
        }
        setColor(point->colorHandle(), 0.1, 0.3 + 0.3 * i, 1);
        setColor(point->secondaryColorHandle(), 1, 0.5, 0.1);
        point->setSecondaryColorEnabled(true);
    }
    // Order counts here: the curve is geometry 0, the magenta point 1 and the disabled point 2,
    // and the reopening test finds the curve and the disabled point by index.
    auto magenta = gradient.addGradientPointGeometry();
    magenta->setPosition(Point(0.5, 0.95));
    setColor(magenta->colorHandle(), 0.9, 0, 0.9);
    auto off = gradient.addGradientPointGeometry();
    off->setPosition(Point(0.5, 0.6));
    setColor(off->colorHandle(), 0, 1, 1);
    off->setEnabled(false);
}

// Three objects: the default gradient on a rectangle, a polyline with right-hand colours on
// an ellipse, a Bezier line on a star. 600 × 220 points.
template <class T> std::shared_ptr<T> place(const std::shared_ptr<MNObjectsContainer>& canvas, const Rect& frame)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    // The mask transform maps the unit square onto the frame. For {20, 20, 170, 180} the corner
    // (0, 0) goes to (20, 20) and (1, 1) to (190, 200).
    object->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
    canvas->addObject(object);
    return object;
}

std::vector<std::shared_ptr<MNFillWithFreeformGradientFilter>> buildScene(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    canvas->setSize(platform::Size(600, 220));
    // The order of placing becomes the order in the container, which the reopening test depends on
    // when it takes the star as objects()[2].
    auto rect = place<MNRectObject>(canvas, {20, 20, 170, 180});
    auto ellipse = place<MNEllipseObject>(canvas, {215, 30, 170, 160});
    auto star = place<MNStarObject>(canvas, {410, 20, 180, 180});
    auto first = freeformFill(rect);
    auto second = freeformFill(ellipse);
    polylineWithSecondaryColours(*second->gradient());
    auto third = freeformFill(star);
    bezierWithSecondaryColours(*third->gradient());
    return {first, second, third};
}

// Straight r, g, b of a pixel counted from the top.
std::array<int, 3> rgbFromTop(const platform::Image& image, int x, int y)
{
    // Rows in bgraAt run from the bottom, so the row is mirrored: in a picture 160 pixels high,
    // row 32 from the top is row 127.
    const auto p = bgraAt(image, x, image.height() - 1 - y);
    // Channels are stored multiplied by alpha and are divided back here: 64 at alpha 128 gives 64
    // * 255 / 128 = 127. A fully transparent pixel divides by 1 instead of zero.
    const int a = p[3] ? p[3] : 1;
    return {p[2] * 255 / a, p[1] * 255 / a, p[0] * 255 / a};
}

TEST(FreeformGradientFill, OnePathPlaneGivesACombinePlaneClippingTheGradientBitmap)
{
    Canvas canvas;
    // At scale 2 the left edge 20.25 falls on pixel 40.5, between two pixels. The bitmap's rect
    // need not equal the object's, so the width check below takes the plane's own rect.
    auto rect = canvas.place<MNRectObject>({20.25, 30.5, 100, 80});
    auto fill = freeformFill(rect);
    auto compositor = canvas.compositor(1);
    compositor->setContentsScale(2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, rect);
    ASSERT_TRUE(representation);
    // The fill names its planes by index: 0 is the bitmap, 1 the combine plane. Both identifiers
    // are built with the bitmap plane's class, even the one for the combine plane, so the cast is
    // what proves the kind of plane found.
    auto combine = std::dynamic_pointer_cast<Combine>(
        representation->planeForIdentifier(Representation::planeIdentifierForFilter(fill.get(), 1, BitmapPlane::classInfo())));
    auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(
        representation->planeForIdentifier(Representation::planeIdentifierForFilter(fill.get(), 0, BitmapPlane::classInfo())));
    ASSERT_TRUE(combine && bitmap);
    EXPECT_EQ(planesOfFilter(*representation, *fill).size(), 2u);
    ASSERT_EQ(combine->combinePlaneCommands().size(), 2u);
    auto clip = std::dynamic_pointer_cast<PlanesCommand>(combine->combinePlaneCommands()[0]);
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->planes().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<PathPlane>(clip->planes()[0])) << "the rectangle's own path clips";
    ASSERT_TRUE(bitmap->imageDescriptor());
    EXPECT_EQ(bitmap->contentsScale(), 2);
    EXPECT_EQ(bitmap->imageDescriptor()->size().width, std::round(bitmap->rect().size.width * 2));

    // The canvas's y axis runs up: fuchsia (0.5, 0.2) low in the middle, yellow (0.2, 0.8) top
    // left, cyan (0.8, 0.8) top right.
    const platform::Image picture = bitmap->imageDescriptor()->createCGImageRef().convertedToBGRA();
    const int w = picture.width(), h = picture.height();
    // This sample is the low one despite its name: four fifths of the way down from the top is 0.2
    // up from the bottom, where the fuchsia point lies. The other two, one fifth down, hit 0.8.
    // Limits of 180 and 90 leave room for neighbouring colours blending in.
    const auto top = rgbFromTop(picture, w / 2, h * 4 / 5);
    const auto left = rgbFromTop(picture, w / 5, h / 5);
    const auto right = rgbFromTop(picture, w * 4 / 5, h / 5);
    EXPECT_GT(top[0], 180);
    EXPECT_GT(top[2], 180);
    EXPECT_LT(top[1], 90);
    EXPECT_GT(left[0], 180);
    EXPECT_GT(left[1], 180);
    EXPECT_LT(left[2], 90);
    EXPECT_LT(right[0], 90);
    EXPECT_GT(right[1], 180);
    EXPECT_GT(right[2], 180);

    // A move only places the planes again: the same picture, both rectangles follow.
    const auto painted = bitmap->imageDescriptor();
    const Rect before = bitmap->rect();
    rect->moveByDelta(10, 0);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_EQ(bitmap->imageDescriptor(), painted);
    // At scale 2 a pixel is 0.5 point, so 0.51 lets an origin settle one pixel away from the exact
    // move of 10 points. The combine plane is held to the bitmap's old origin too, as the two
    // share their left edge.
    EXPECT_NEAR(bitmap->rect().origin.x, before.origin.x + 10, 0.51);
    EXPECT_NEAR(combine->rect().origin.x, before.origin.x + 10, 0.51);

    // A colour change repaints.
    auto first = std::static_pointer_cast<MNFreeformGradientPointGeometry>(fill->gradient()->gradientGeometries()[0]);
    setColor(first->colorHandle(), 0, 0, 0);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    EXPECT_NE(bitmap->imageDescriptor(), painted);
    compositor->teardown();
}

TEST(FreeformGradientFill, XRayPaintsNothingAndClipsWithCopiesNamedApartFromTheFillsPlanes)
{
    Canvas canvas;
    auto ellipse = canvas.place<MNEllipseObject>({10, 10, 60, 40});
    auto fill = freeformFill(ellipse);
    // The mode is set before the first pass, so no picture from a normal rendering can linger in
    // the bitmap plane.
    auto compositor = canvas.compositor(1, Plane::kRenderingModeWireframe);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, ellipse);
    ASSERT_TRUE(representation);
    auto combine = std::dynamic_pointer_cast<Combine>(
        representation->planeForIdentifier(Representation::planeIdentifierForFilter(fill.get(), 1, BitmapPlane::classInfo())));
    auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(
        representation->planeForIdentifier(Representation::planeIdentifierForFilter(fill.get(), 0, BitmapPlane::classInfo())));
    ASSERT_TRUE(combine && bitmap);
    EXPECT_FALSE(bitmap->imageDescriptor()) << "nothing painted in X-ray";
    auto clip = std::dynamic_pointer_cast<PlanesCommand>(combine->combinePlaneCommands()[0]);
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->planes().size(), 1u);
    const auto& copy = clip->planes()[0];
    EXPECT_NE(copy, combine);
    EXPECT_NE(copy, bitmap);
    // The copy belongs to the fill rather than to the object whose outline it repeats. Its
    // identifier uses the index kFirstXRayCopyIndex and the copy's own class, which keeps it apart
    // from planes 0 and 1.
    EXPECT_EQ(copy->responsibleCreator().get(), fill.get());
    EXPECT_EQ(representation->planeForIdentifier(Representation::planeIdentifierForFilter(
                  fill.get(), MNFillWithFreeformGradientFilter::kFirstXRayCopyIndex, copy->objectClass())),
              copy);
    // Tested before the comparison because two missing colours would compare equal and let the
    // next line pass.
    ASSERT_TRUE(copy->predominantFillColorForXRay());
    EXPECT_EQ(copy->predominantFillColorForXRay(), fill->gradient()->predominantColor());
    compositor->teardown();
}

TEST(FreeformGradientFill, AnObjectBeyondTheLargestAcceleratedContextIsPaintedAtALowerScale)
{
    Canvas canvas({12000, 100});
    // The object's 10000 points would need 20000 pixels across at scale 2. The limit is asked from
    // the provider, so the checks follow it: with a side of 16000, for instance, the scale could
    // be at most 1.6.
    const double side = MNDrawingContextProvider::maximumDrawingContextSizeForType(1).width;
    auto rect = canvas.place<MNRectObject>({0, 0, 10000, 20});
    auto fill = freeformFill(rect);
    auto compositor = canvas.compositor(1);
    compositor->setContentsScale(2);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    auto representation = representationOf(*compositor, rect);
    auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(
        representation->planeForIdentifier(Representation::planeIdentifierForFilter(fill.get(), 0, BitmapPlane::classInfo())));
    ASSERT_TRUE(bitmap && bitmap->imageDescriptor());
    EXPECT_LT(bitmap->contentsScale(), 2);
    EXPECT_LE(bitmap->imageDescriptor()->size().width, side);
    // The pixel density drops, not the size: the plane still spans the object's full width in
    // points, with 2 points allowed for rounding to the coarser pixels.
    EXPECT_NEAR(bitmap->rect().size.width, 10000, 2);
    compositor->teardown();
}

TEST(FreeformGradientFill, SuggestionsTakeLivelyOpaqueColoursOnly)
{
    Canvas canvas;
    const auto palette = canvas.container->colorsContainer();
    std::vector<std::shared_ptr<MNColorHandle>> keep;
    // The refused cases before the last each miss on one count. The dark red has a saturation of
    // (0.4 - 0.1) / 0.4 = 0.75 and fails on brightness; the translucent green has brightness 0.9
    // and saturation 0.89 and fails on alpha alone.
    const struct
    {
        platform::Color color;
        bool suggested;
    } cases[] = {
        {platform::Color::rgb(0.9, 0.2, 0.1, 1), true},   // bright and saturated
        {platform::Color::rgb(0.4, 0.1, 0.1, 1), false},  // too dark (brightness 0.4)
        {platform::Color::rgb(0.9, 0.85, 0.8, 1), false}, // too grey (saturation 0.11)
        {platform::Color::rgb(0.1, 0.9, 0.2, 0.5), false}, // translucent
        {platform::Color::rgb(0.1, 0.1, 0.1, 1), false},  // dark in every channel
    };
    for (const auto& c : cases) {
        // Takes the previous case's colour out of the palette, so one colour is on offer at a
        // time. Were the first, lively colour left in, it would still give a suggestion and the
        // refused cases would count 1 instead of 0.
        for (const auto& handle : keep)
            handle->teardown();
        keep.clear();
        keep.push_back(MNColorHandle::createWithColor(palette, nullptr, c.color));
        const auto suggestions = MNBaseFilter::createNewFilter<MNFillWithFreeformGradientFilter>()
                                     ->configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(canvas.container, 5);
        ASSERT_EQ(suggestions.size(), c.suggested ? 1u : 0u) << c.color.components[0];
        if (!c.suggested)
            continue;
        auto fill = std::static_pointer_cast<MNFillWithFreeformGradientFilter>(suggestions[0]);
        const auto& geometries = fill->gradient()->gradientGeometries();
        ASSERT_EQ(geometries.size(), 3u);
        auto first = std::static_pointer_cast<MNFreeformGradientPointGeometry>(geometries[0]);
        EXPECT_NEAR(first->colorHandle()->color()->r(), 0.9, 1e-3);
        EXPECT_NEAR(first->colorHandle()->color()->b(), 0.1, 1e-3);
    }
    for (const auto& handle : keep)
        handle->teardown();
}

TEST(FreeformGradientFill, ReplacingTheGradientUndoesAndCopiesOwnTheirs)
{
    Canvas canvas;
    auto rect = canvas.place<MNRectObject>({10, 10, 40, 40});
    auto fill = freeformFill(rect);
    // Drops whatever placing the object and adding the fill have recorded, so that the undo below
    // takes back the new gradient and nothing else.
    canvas.undo->removeAllActions();
    const auto original = fill->gradient();
    EXPECT_EQ(original->superObjectForChangeManager(), fill);
    EXPECT_EQ(original->colorsContainer(), canvas.container->colorsContainer());
    auto replacement = MNFreeformGradient::createEmpty();
    const auto before = rect->contentIsDirtyMagicNumber();
    canvas.undo->beginUndoGrouping();
    fill->setGradient(replacement);
    canvas.undo->endUndoGrouping();
    EXPECT_NE(rect->contentIsDirtyMagicNumber(), before);
    // The replaced gradient loses its owner, so later edits to it no longer go through this fill.
    EXPECT_EQ(original->superObjectForChangeManager(), nullptr);
    ASSERT_TRUE(canvas.undo->undo());
    // Undo brings back the same gradient object, not an equal one. The edit that follows also
    // shows that it is tied to the fill again, as it has to dirty the rectangle.
    EXPECT_EQ(fill->gradient(), original);
    // An edit inside the gradient, through its owner's undo manager, re-renders the object.
    const auto beforeEdit = rect->contentIsDirtyMagicNumber();
    canvas.undo->beginUndoGrouping();
    original->addGradientLinesGeometry(false);
    canvas.undo->endUndoGrouping();
    EXPECT_NE(rect->contentIsDirtyMagicNumber(), beforeEdit);
    ASSERT_TRUE(canvas.undo->undo());
    EXPECT_EQ(original->gradientGeometries().size(), 3u);

    // The copy gets a gradient of its own whose owner is the copy, so an edit there is not
    // reported to the first fill. It sits in no object's collection, so the test tears it down
    // itself.
    auto copy = platform::copyAs<MNFillWithFreeformGradientFilter>(fill);
    ASSERT_TRUE(copy && copy->gradient());
    EXPECT_NE(copy->gradient(), original);
    EXPECT_EQ(copy->gradient()->superObjectForChangeManager(), copy);
    EXPECT_EQ(copy->gradient()->gradientGeometries().size(), 3u);
    copy->teardown();
}

TEST(FreeformGradientFill, ADocumentWithEveryKindReopensEqualWithTheSamePixels)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto container = document->primaryObjectsContainer();
    const auto fills = buildScene(container);
    // A new compositor for each call keeps the pictures independent of earlier passes. With
    // automatic rebuilding off, the image call alone drives the rendering. A failed rendering
    // comes back as a null image, which the assertion on the first picture catches.
    auto render = [](const std::shared_ptr<MNObjectsContainer>& c, std::int32_t mode) {
        auto compositor = MNCompositor::create(c, nullptr, 1);
        compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
        compositor->setRenderingMode(mode);
        auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(2);
        compositor->teardown();
        return image ? image->createCGImageRef().convertedToBGRA() : platform::Image();
    };
    const platform::Image before = render(container, 0);
    ASSERT_FALSE(before.isNull());
    writeForALook(before, lookPath("mondrel-freeform-fills.png"));
    writeForALook(render(container, Plane::kRenderingModeWireframe), lookPath("mondrel-freeform-fills-xray.png"));

    std::optional<platform::ValueData> bytes;
    auto reopened = reopenedDocument(document, &bytes);
    ASSERT_TRUE(reopened);
    const platform::Image after = render(reopened->primaryObjectsContainer(), 0);
    // The sizes must agree first, as memcmp reads before.dataSize() bytes from both pictures. The
    // comparison has no tolerance: a position or colour that shifted one channel by one level on
    // its way through the archive would fail it.
    ASSERT_EQ(after.dataSize(), before.dataSize());
    EXPECT_EQ(std::memcmp(after.data(), before.data(), before.dataSize()), 0);

    const auto& objects = reopened->primaryObjectsContainer()->objects();
    ASSERT_EQ(objects.size(), 3u);
    auto star = std::dynamic_pointer_cast<MNFillWithFreeformGradientFilter>(objects[2]->filterCollection()->filters()[0]);
    ASSERT_TRUE(star && star->gradient());
    const auto& geometries = star->gradient()->gradientGeometries();
    ASSERT_EQ(geometries.size(), 3u);
    EXPECT_FALSE(geometries[2]->enabled());
    auto curve = std::dynamic_pointer_cast<MNFreeformGradientBeziersGeometry>(geometries[0]);
    ASSERT_TRUE(curve);
    EXPECT_TRUE(curve->linePoints()[1]->secondaryColorEnabled());
    // The colours read back must hang on the reopened document's palette, not on that of the
    // document they were saved from.
    EXPECT_EQ(curve->linePoints()[1]->colorHandle()->colorsContainer(), reopened->primaryObjectsContainer()->colorsContainer());
}

} // namespace
