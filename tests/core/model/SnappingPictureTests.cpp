// A picture a person looks at: a 500 x 500 canvas with the default grid, two boxes, and the
// feedback of one snap drawn over them the way the canvas's feedback layer draws it (discs for
// points, hairlines for alignment lines, thicker red lines with end marks for spacing).

#include "SnappingTestSupport.h"

#include "core/helpers/HVImageHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNDistanceSnappingDisplayGeometry.h"
#include "core/model/MNGridSmartGrid.h"
#include "core/model/MNLineSnappingDisplayGeometry.h"
#include "core/model/MNPointSnappingDisplayGeometry.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNImageDescriptorCoreGraphicsDrawingContext.h"
#include "platform/graphics/Path.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace snaptest;

namespace {
// Draws the records in list order, so a later one covers an earlier one. A record of another kind
// is skipped without notice.
void drawFeedback(const MNSnappingDisplayGeometryList& display, MNBaseDrawingContext& context)
{
    for (const auto& g : display) {
        if (auto distance = std::dynamic_pointer_cast<MNDistanceSnappingDisplayGeometry>(g)) {
            const platform::Point s = distance->startPoint(), e = distance->endPoint();
            const double length = std::hypot(e.x - s.x, e.y - s.y);
            // Without this guard a record whose ends coincide would divide by 0 below and pass NaN
            // coordinates to the context.
            if (length <= 0)
                continue;
            // The unit vector along the spacing serves twice: to shorten the line and, turned by a
            // right angle, to place the end marks.
            const double ux = (e.x - s.x) / length, uy = (e.y - s.y) / length;
            // Each end is drawn in by 2 so that the marks stand clear of the box edges they
            // measure between. From (0, 0) to (20, 0) the line runs from (2, 0) to (18, 0).
            const platform::Point a(s.x + 2 * ux, s.y + 2 * uy), b(e.x - 2 * ux, e.y - 2 * uy);
            context.strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                a, b, 2, distance->color(), 1, 0);
            // (-uy, ux) is perpendicular to the line, so each mark reaches 4 to either side. For
            // the level line above, the first mark runs from (2, 4) to (2, -4).
            for (const platform::Point end : {a, b})
                context.strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                    {end.x - 4 * uy, end.y + 4 * ux}, {end.x + 4 * uy, end.y - 4 * ux}, 2, distance->color(), 1, 0);
        } else if (auto line = std::dynamic_pointer_cast<MNLineSnappingDisplayGeometry>(g)) {
            context.strokeLineFromPointToPointWithStrokeWidthWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                line->startPoint(), line->endPoint(), 1, line->color(), 1, 0);
        } else if (auto point = std::dynamic_pointer_cast<MNPointSnappingDisplayGeometry>(g)) {
            // The rectangle starts 3 before the point and is 6 wide, which centres a disc of
            // radius 3 on it.
            const platform::Point p = point->point();
            context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
                MNPathDescriptor::create(platform::Path::fromEllipseInRect(platform::Rect(p.x - 3, p.y - 3, 6, 6))),
                point->color(), 1, 0);
        }
    }
}
} // namespace

// The numeric checks cover the snap itself; the drawing is judged by eye, with no pixel
// comparison, so a change in looks alone does not fail the test.
TEST(SnappingPicture, DefaultGridTwoBoxesAndOneSnap)
{
    auto canvas = MNObjectsContainer::create();
    canvas->setGrid(MNGridSmartGrid::create());
    auto fixedBox = SnapBox::make(canvas, platform::Rect(90, 210, 110, 90));
    auto draggedBox = SnapBox::make(canvas, platform::Rect(250, 320, 90, 60));
    canvas->addObject(fixedBox);
    canvas->addObject(draggedBox);

    // Dragged so that its left edge lands 2 right of the fixed box's right edge and its
    // bottom 3 above the fixed box's bottom: both snap (the centre line also meets a grid line).
    const platform::Point delta(-48, -107);
    // The dragged box is excluded, or it would be offered its own resting edges as snap targets.
    const MNSnappingGeometryList fixed =
        canvas->snappingGeometryForEverythingExceptForTheseObjectsOnlyAllowingObjects({draggedBox}, std::nullopt);
    MNSnappingDisplayGeometryList display;
    // The correction comes on top of the drag. The box moves from (250, 320) to (202, 213), and
    // the fixed box has its left-hand neighbour edge at x = 200 and its bottom at y = 210, hence
    // (-2, -3).
    const platform::Point k = solve(*canvas, draggedBox->snappingGeometry(), delta, &fixed, 1, &display);
    EXPECT_NEAR(k.x, -2, 1e-9);
    EXPECT_NEAR(k.y, -3, 1e-9);
    ASSERT_FALSE(display.empty());
    // Drag and correction are applied as one move, (-50, -110), which takes (250, 320) to (200,
    // 210). This has to happen before drawing, as the feedback belongs to the snapped position.
    draggedBox->moveByDelta(delta.x + k.x, delta.y + k.y);
    EXPECT_EQ(draggedBox->rect, platform::Rect(200, 210, 90, 60));

    auto provider = MNDrawingContextProvider::create();
    // The provider's result is cast down to the type whose begin and end calls are used below; if
    // it is anything else the cast gives null and the test stops at the assertion.
    auto context = std::dynamic_pointer_cast<MNImageDescriptorCoreGraphicsDrawingContext>(
        provider->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(500, 500, 1));
    ASSERT_TRUE(context);
    // Drawing is bracketed by this call and endDrawingToImageDescriptor, which yields the finished
    // picture.
    context->beginDrawingToImageDescriptor();
    context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(platform::Rect(0, 0, 500, 500),
                                                                                 platform::Color::rgb(1, 1, 1, 1), 1, 0);
    // Painting order matters from here on: grid over white, then the boxes, then the feedback,
    // which would be hidden in part if it were drawn before the boxes.
    MNBaseSmartGrid::drawSnappingGeometryInDrawingContextWithZoomFactor(canvas->grid()->snappingGeometry(), *context, 1);
    context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        fixedBox->rect, platform::Color::rgb(0.95, 0.6, 0.2, 1), 1, 0);
    // An alpha of 0.85 lets the grid lines show faintly through the dragged box.
    context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        draggedBox->rect, platform::Color::rgb(0.3, 0.65, 0.35, 0.85), 1, 0);
    drawFeedback(display, *context);
    auto descriptor = context->endDrawingToImageDescriptor();
    ASSERT_TRUE(descriptor);
    const platform::Image image = descriptor->createCGImageRef();
    // At a contents scale of 1 one canvas unit is one pixel, so 500 units give 500 pixels.
    ASSERT_EQ(image.width(), 500);
    const auto bytes = HVImageHelper::pngDataFromCGImageRef(image);
    // Binary mode matters for PNG data: on platforms with text translation the newline bytes would
    // otherwise be altered.
    FILE* file = std::fopen(mondrel::test::picturePath("mondrel-snapping-default-grid-two-boxes.png").c_str(), "wb");
    ASSERT_TRUE(file);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}
