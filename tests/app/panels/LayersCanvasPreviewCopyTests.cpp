// The canvas row's preview renders a copy without the objects too small to reach a pixel at the
// row's scale. These tests render the whole canvas's copy and the preview's copy the way the
// panel does and compare the pictures byte for byte.

#include "app/panels/LayersCanvasPreviewCopy.h"

#include "core/filters/shadows/MNShadowFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNInstanceObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNTextObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/graphics/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::Rect;

// The row's preview box and the contents scale the panel asks for.
const platform::Size kRowPreview(24, 24);

template <typename T>
std::shared_ptr<T> makeShape(const std::shared_ptr<MNObjectsContainer>& canvas, const Rect& rect, double degrees = 0)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    const double turn = degrees * M_PI / 180;
    object->setMaskTransform(platform::transformConcat(
        platform::transformConcat(platform::transformMakeScale(rect.size.width, rect.size.height),
                                  platform::transformMakeRotation(turn)),
        platform::transformMakeTranslation(rect.origin.x, rect.origin.y)));
    return object;
}

std::vector<std::uint8_t> pixels(const std::shared_ptr<MNObjectsContainer>& canvas, double contentsScale, platform::Size& size)
{
    auto descriptor = MNCompositor::
        imageFromObjectsContainerWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            canvas, kRowPreview, contentsScale, true, true, std::nullopt);
    if (!descriptor)
        return {};
    const platform::Image image = descriptor->createCGImageRef();
    descriptor->teardown();
    size = platform::Size(image.width(), image.height());
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = image.data() + std::size_t(y) * image.bytesPerRow();
        bytes.insert(bytes.end(), row, row + std::size_t(image.width()) * 4);
    }
    return bytes;
}

int nonZeroBytes(const std::vector<std::uint8_t>& bytes)
{
    int count = 0;
    for (auto b : bytes)
        count += b != 0;
    return count;
}

void addShadow(const std::shared_ptr<MNBaseObject>& object, float offset, float radius)
{
    auto filters = object->filterCollection()->filters();
    auto shadow = MNBaseFilter::createNewFilter<MNShadowFilter>();
    shadow->assignDefaultValuesForNewlyCreatedFilterForObject(object);
    shadow->setXOffset(offset);
    shadow->setYOffset(offset);
    shadow->setRadius(radius);
    filters.insert(filters.begin(), shadow);
    object->filterCollection()->setFilters(filters);
}

// A canvas 500 x 5,000 points: its row's preview is 2.4 x 24 pixels, a 4-point square a
// fiftieth of a pixel.
std::shared_ptr<MNObjectsContainer> tallCanvas()
{
    auto canvas = MNObjectsContainer::create();
    canvas->setSize(platform::Size(500, 5000));
    return canvas;
}

// Rows of 4-point squares, 100 to a group, as the large document of the opening benchmark.
void addGroupsOfSquares(const std::shared_ptr<MNObjectsContainer>& canvas, int groups, double phase = 0)
{
    for (int g = 0; g < groups; ++g) {
        auto group = MNGroupObject::create(canvas);
        canvas->addObject(group);
        for (int i = 0; i < 100; ++i)
            group->addSubObject(makeShape<MNRectObject>(canvas, Rect(i * 5.0 + phase, g * 5.0 + phase, 4, 4)));
    }
}

struct Case {
    std::string name;
    std::function<void(const std::shared_ptr<MNObjectsContainer>&)> fill;
    std::size_t rootsKept; // in the preview's copy
};

} // namespace

TEST(LayersCanvasPreviewCopy, ThePicturesOfTheWholeCopyAndOfThePreviewsCopyAreByteEqual)
{
    const std::vector<Case> cases = {
        {"three hundred groups of tiny squares", [](const auto& canvas) { addGroupsOfSquares(canvas, 300); }, 0},
        {"small squares a third of a pixel wide",
         [](const auto& canvas) {
             for (int i = 0; i < 30; ++i)
                 canvas->addObject(makeShape<MNRectObject>(canvas, Rect(i * 15.0, i * 160.0, 60, 60)));
         },
         30},
        {"tiny squares at every 64th of a pixel",
         [](const auto& canvas) {
             // A pixel of the preview is 208 points: sweep a square across it in steps of a
             // 64th of a pixel both ways, and a rotated one and an ellipse beside it.
             auto group = MNGroupObject::create(canvas);
             canvas->addObject(group);
             const double step = 5000.0 / 24 / 64;
             for (int i = 0; i < 64; ++i) {
                 group->addSubObject(makeShape<MNRectObject>(canvas, Rect(100 + i * step, 1000 + i * step, 4, 4)));
                 group->addSubObject(makeShape<MNRectObject>(canvas, Rect(300 + i * step, 2000 + i * step, 3.5, 3.5), 45));
                 group->addSubObject(makeShape<MNEllipseObject>(canvas, Rect(20 + i * step, 3000 + i * step, 5, 5)));
             }
         },
         0},
        {"large shapes among tiny squares",
         [](const auto& canvas) {
             addGroupsOfSquares(canvas, 50);
             auto ellipse = makeShape<MNEllipseObject>(canvas, Rect(40, 600, 400, 900));
             canvas->addObject(ellipse);
             auto bar = makeShape<MNRectObject>(canvas, Rect(0, 3000, 500, 3)); // thin but wide
             canvas->addObject(bar);
             addGroupsOfSquares(canvas, 50, 2.5);
         },
         2},
        {"a group of tiny squares with one large member",
         [](const auto& canvas) {
             auto group = MNGroupObject::create(canvas);
             canvas->addObject(group);
             for (int i = 0; i < 20; ++i)
                 group->addSubObject(makeShape<MNRectObject>(canvas, Rect(i * 5.0, 100, 4, 4)));
             group->addSubObject(makeShape<MNRectObject>(canvas, Rect(100, 1000, 300, 2000)));
         },
         1},
        {"a tiny picture beside a large one",
         [](const auto& canvas) {
             std::vector<std::uint8_t> red(8 * 8 * 4);
             for (std::size_t i = 0; i < red.size(); i += 4) {
                 red[i + 2] = 255;
                 red[i + 3] = 255;
             }
             const auto image = platform::Image::createBGRAFromBytes(red.data(), 8, 8);
             for (const auto& rect : {Rect(300, 300, 4, 4), Rect(50, 2000, 400, 1200)}) {
                 auto picture = makeShape<MNImageObject>(canvas, rect);
                 picture->setImageRef(image);
                 canvas->addObject(picture);
             }
         },
         1},
        {"a word of text among tiny squares",
         [](const auto& canvas) {
             addGroupsOfSquares(canvas, 20);
             auto text = MNTextObject::create(canvas);
             canvas->addObject(text);
             text->textContainer()->setTextUTF8("Style");
         },
         1},
        {"a tiny square whose shadow reaches far",
         [](const auto& canvas) {
             auto square = makeShape<MNRectObject>(canvas, Rect(100, 100, 4, 4));
             canvas->addObject(square);
             addShadow(square, 600, 300);
         },
         1},
        {"tiny squares drawn in another blend mode",
         [](const auto& canvas) {
             auto under = makeShape<MNRectObject>(canvas, Rect(0, 0, 500, 5000));
             canvas->addObject(under);
             for (int i = 0; i < 40; ++i) {
                 auto square = makeShape<MNRectObject>(canvas, Rect(i * 12.0, i * 120.0, 4, 4));
                 square->setBlendMode(1);
                 canvas->addObject(square);
             }
         },
         41},
        {"a shadowed group of tiny squares",
         [](const auto& canvas) {
             addGroupsOfSquares(canvas, 3);
             addShadow(canvas->objects()[1], 10, 40);
         },
         1},
    };
    for (const double contentsScale : {1.0, 2.0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + " at contents scale " + std::to_string(contentsScale));
            auto canvas = tallCanvas();
            c.fill(canvas);
            const double scale = layerspreview::imageScaleForCanvas(canvas->size(), kRowPreview, contentsScale);
            auto whole = std::dynamic_pointer_cast<MNObjectsContainer>(canvas->copy());
            auto preview = layerspreview::canvasCopyForPreview(*canvas, scale);
            ASSERT_TRUE(whole);
            ASSERT_TRUE(preview);
            if (contentsScale == 1.0) {
                EXPECT_EQ(preview->objects().size(), c.rootsKept);
            }
            EXPECT_EQ(preview->size(), canvas->size());
            platform::Size wholeSize, previewSize;
            const auto expected = pixels(whole, contentsScale, wholeSize);
            const auto actual = pixels(preview, contentsScale, previewSize);
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(previewSize, wholeSize);
            EXPECT_TRUE(actual == expected) << nonZeroBytes(expected) << " non-zero bytes expected, "
                                            << nonZeroBytes(actual) << " drawn";
            whole->teardown();
            preview->teardown();
            canvas->teardown();
        }
    }
}

TEST(LayersCanvasPreviewCopy, KeepsWhatCanReachAPixelAndCopiesACanvasWithInstancesWhole)
{
    auto canvas = tallCanvas();
    const double scale = layerspreview::imageScaleForCanvas(canvas->size(), kRowPreview, 1);
    EXPECT_DOUBLE_EQ(scale, 24.0 / 5000);
    EXPECT_EQ(layerspreview::imageScaleForCanvas(platform::Size(0, 10), kRowPreview, 1), 0);

    // Near the bound: a 40th of a pixel is 208.33 / 40 = 5.2 points; either way past it reaches.
    struct Extent {
        double width, height;
        bool reaches;
    };
    for (const auto& [width, height, reaches] : std::vector<Extent>{
             {4, 4, false}, {5, 5, false}, {6, 1, true}, {1, 6, true}, {6, 6, true}, {500, 0.5, true}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        auto shape = makeShape<MNRectObject>(canvas, Rect(10, 10, width, height));
        const auto bounds = shape->approximateTransformedRectOfObjectWithFiltersAppliedWithAdditionalSuperTransform(std::nullopt);
        const bool expected = !(bounds.size.width * scale < layerspreview::kUnreachableExtentInPixels &&
                                bounds.size.height * scale < layerspreview::kUnreachableExtentInPixels);
        EXPECT_EQ(layerspreview::objectCanReachAPixel(*shape, scale), expected);
        EXPECT_EQ(expected, reaches) << bounds.size.width << " x " << bounds.size.height;
        // Any scale the panel does not know (none yet) keeps everything.
        EXPECT_TRUE(layerspreview::objectCanReachAPixel(*shape, 0));
    }

    // An instance draws what it refers to, wherever that is: nothing is left out.
    auto tiny = makeShape<MNRectObject>(canvas, Rect(10, 10, 4, 4));
    canvas->addObject(tiny);
    auto instance = std::make_shared<MNInstanceObject>();
    instance->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    instance->setMaskTransform(platform::transformConcat(platform::transformMakeScale(400, 400),
                                                         platform::transformMakeTranslation(50, 50)));
    canvas->addObject(instance);
    ASSERT_TRUE(instance->setRootObjectOfInstance(tiny));
    auto copy = layerspreview::canvasCopyForPreview(*canvas, scale);
    EXPECT_EQ(copy->objects().size(), 2u);
    copy->teardown();
    canvas->teardown();
}
