// A picture a person looks at: the canvas at zoom 2 with the feedback of point editing drawn
// over the faded canvas: highlighted segments, the outline, the insertion marker, a pending
// point with its rubber band, the select and remove brushes, a freehand trace, and in the
// lower right the make-symmetrical overlay (ray, run, mirror image and joining lines).

#include "PathToolsTestSupport.h"

#include "core/helpers/HVImageHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/paths_text/MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/render/MNImageDescriptorCoreGraphicsDrawingContext.h"
#include "tests/support/TestOutput.h"

#include <cmath>
#include <cstdio>
#include <numbers>

using namespace pathtest;

namespace {

class PathEditingOverlayPicture : public PathToolsFixture
{
protected:
    std::shared_ptr<MNPathObject> another(std::initializer_list<ElementPlan> plans)
    {
        auto p = make<MNPathObject>();
        p->setMaskTransform(platform::AffineTransform());
        fill(p, plans);
        return p;
    }
    // The path itself as the canvas shows it: a plain stroke.
    static void drawContent(MNBaseDrawingContext& context, const MNPathObject& p)
    {
        auto outline = MNPathDescriptor::create(MNPathObject::convertPathElementsToPathRef(p.pathElements()));
        outline->setPathMode(1);
        outline->setStrokeLineWidth(4);
        context.fillPathWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
            outline, platform::Color::rgb(0.78, 0.78, 0.78, 1), 1, 0);
    }
    static std::size_t countNear(const platform::Image& image, int r, int g, int b)
    {
        std::size_t n = 0;
        const std::uint8_t* data = image.data();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const std::uint8_t* px = data + y * image.bytesPerRow() + 4 * x;
                if (std::abs(px[2] - r) < 12 && std::abs(px[1] - g) < 12 && std::abs(px[0] - b) < 12)
                    ++n;
            }
        return n;
    }
};

TEST_F(PathEditingOverlayPicture, PointEditingAndMirrorFeedbackAtZoomTwo)
{
    view->zoom = 2;
    // Upper left: two selected points and the segment under the pointer with its marker.
    fill(path, {{0, {40, 300}},
                {2, {130, 440}, {40, 400}, {80, 450}},
                {1, {220, 380}},
                {2, {200, 280}, {250, 350}, {250, 300}}});
    enter();
    path->handlesForCanvas(*view);
    view->setSelectedHandles({pointHandle(1), pointHandle(2)});
    view->useTool("SmartEdit");
    view->move(Point(242, 327), kCommand);
    ASSERT_EQ(path->proposedMouseDownAction, MNPathObject::ActionInsert);
    // Upper right: a pending point with the rubber band from the last point.
    auto pending = another({{0, {290, 300}}, {1, {360, 420}}, {1, {420, 330}}});
    pending->proposedMouseDownAction = MNPathObject::ActionAppend;
    pending->appendPointForNewElement = Point(470, 440);
    // Lower left: select and remove brushes and a freehand trace.
    auto brushes = another({{10, {30, 40}}, {1, {120, 40}}, {1, {120, 130}}, {1, {30, 130}}});
    auto trace = another({{0, {150, 60}}, {1, {170, 200}}});
    for (int i = 0; i <= 60; ++i) {
        const double a = i * std::numbers::pi / 30;
        trace->currentFreehandPointsToAddToPathElements.emplace_back(190 + 3 * i, 120 + 40 * std::sin(a));
    }
    trace->proposedMouseDownAction = MNPathObject::ActionFreehand;
    // Lower right: a half heart mirrored across the right edge of its box.
    auto half = another(
        {{0, {380, 40}}, {2, {330, 150}, {340, 70}, {300, 110}}, {2, {380, 130}, {350, 190}, {380, 170}}});
    auto adaptor = MNPathObjectMakeSymmetricalSingleObjectToolsModeAdaptor::create(half);
    adaptor->setSelectedRunIndexToMirror(0);
    ASSERT_TRUE(adaptor->currentMirroredPathElements());

    auto provider = MNDrawingContextProvider::create();
    auto context = std::dynamic_pointer_cast<MNImageDescriptorCoreGraphicsDrawingContext>(
        provider->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(
            1000, 1000, 1));
    ASSERT_TRUE(context);
    context->beginDrawingToImageDescriptor();
    context->setTransform(platform::AffineTransform(2, 0, 0, 2, 0, 0));
    context->fillRectWithPlatformColorWithAdditionalMultipliedAlphaWithBlendMode(
        platform::Rect(0, 0, 500, 500), platform::Color::rgb(1, 1, 1, 1), 1, 0);
    for (const auto& p : {path, pending, brushes, trace, half})
        drawContent(*context, *p);
    path->drawOverlayBackgroundInContext(*context, *view, platform::Rect(0, 0, 500, 500));
    path->drawOverlayInContext(*context, *view);
    view->setSelectedHandles({});
    pending->drawOverlayInContext(*context, *view);
    brushes->proposedMouseDownAction = MNPathObject::ActionSelect;
    brushes->selectionPointForSelectPoints = Point(40, 45);
    brushes->drawOverlayInContext(*context, *view);
    brushes->proposedMouseDownAction = MNPathObject::ActionRemove;
    brushes->selectionPointForRemovePoints = Point(115, 128);
    brushes->drawOverlayInContext(*context, *view);
    trace->drawOverlayInContext(*context, *view);
    adaptor->drawOverlayInContext(*context, *view);
    auto descriptor = context->endDrawingToImageDescriptor();
    ASSERT_TRUE(descriptor);
    const platform::Image image = descriptor->createCGImageRef();
    ASSERT_EQ(image.width(), 1000);
    // The highlight blue of the segment under the pointer and the rubber band, the same blue
    // at 0.4 over the grey stroke for the selected segments, and the red of the remove brush.
    EXPECT_GT(countNear(image, 26, 153, 255), 500u);
    EXPECT_GT(countNear(image, 130, 180, 221), 300u);
    EXPECT_GT(countNear(image, 191, 0, 0), 20u);
    const auto bytes = HVImageHelper::pngDataFromCGImageRef(image);
    FILE* file = std::fopen(mondrel::test::picturePath("mondrel-path-editing-overlay.png").c_str(), "wb");
    ASSERT_TRUE(file);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

} // namespace
