// A style's preview: a copy of the object drawn with a copy of the style, fitted to the
// maximum size at the contents scale (written to mondrel-style-thumbnail.png to look at);
// and a filter's planes turned into a path object.

#include "tests/core/filters/FilterTestSupport.h"
#include "tests/core/render/CompositorTestSupport.h"
#include "tests/core/render/RenderTestSupport.h"

#include "core/paths_text/MNPathObject.h"
#include "platform/imageio/ImageEncoder.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

namespace {

// The test shadow, telling the preview how far it reaches so that the image makes room for it.
class ReachingShadow : public compositortest::TestShadowFilter {
public:
    static std::shared_ptr<ReachingShadow> make(double offset)
    {
        auto filter = std::make_shared<ReachingShadow>();
        filter->offset = offset;
        return filter;
    }
    std::shared_ptr<platform::Object> copy() const override { return make(offset); }
    void approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
        const platform::Rect& maskRect, const platform::Rect& currentFilterRect, platform::Rect&,
        platform::Rect& newFilterRect, const MNBaseObject&) const override
    {
        newFilterRect = platform::rectUnion(currentFilterRect, platform::rectOffset(maskRect, offset, offset));
    }
};

TEST(StyleThumbnail, AShapeWithAFillAndAShadowFitsTheMaximumAtTheContentsScale)
{
    filtertest::Canvas canvas;
    auto rect = canvas.addRect(100, 100);
    auto style = rect->filterCollection();
    style->setFilters({ReachingShadow::make(12),
                       compositortest::TestColorFillFilter::make(platform::Color::rgb(0.9, 0.2, 0.1, 1))});
    const auto filtersBefore = style->filters();

    const platform::Image image =
        style->thumbnailWithObjectWithContentsScaleAndMaximumSizeAndColorSpace(rect, 2, platform::Size{100, 100}, std::nullopt);
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-style-thumbnail.png"), image));
    EXPECT_LE(image.width(), 200);
    EXPECT_LE(image.height(), 200);
    EXPECT_GE(std::max(image.width(), image.height()), 190) << "the longer side fills the maximum";

    const auto centre = rendertest::bgraAt(image, image.width() / 2, image.height() / 2);
    EXPECT_GT(centre[2], 200) << "red fill";
    EXPECT_LT(centre[0], 60);
    EXPECT_EQ(centre[3], 255);
    int shadowPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const auto p = rendertest::bgraAt(image, x, y);
            if (p[3] > 60 && p[3] < 160 && p[2] < 30)
                ++shadowPixels;
        }
    EXPECT_GT(shadowPixels, 200) << "a half-transparent dark band beside the fill";

    EXPECT_EQ(style->filters(), filtersBefore) << "the preview draws copies";
    EXPECT_EQ(style->usedInObjects().size(), 1u);
}

TEST(StyleThumbnail, TheRectPreviewAndNoObject)
{
    auto style = MNFilterCollection::createForSingleObject(nullptr);
    style->setFilters({compositortest::TestColorFillFilter::make(platform::Color::rgb(0.1, 0.3, 0.9, 1))});
    const auto image = style->rectThumbnailWithContentsScaleAndMaximumSizeAndColorSpace(1, platform::Size{40, 40}, std::nullopt);
    ASSERT_FALSE(image.isNull());
    EXPECT_LE(image.width(), 40);
    EXPECT_GT(rendertest::bgraAt(image, image.width() / 2, image.height() / 2)[0], 200) << "blue fill";
    EXPECT_TRUE(style->thumbnailWithObjectWithContentsScaleAndMaximumSizeAndColorSpace(nullptr, 1, {40, 40}, std::nullopt).isNull());
}

} // namespace

namespace {

// A filter whose planes can become a path object: the conversion hook is told, and the new
// object joins the compositor's canvas.
class ConvertibleShadow : public compositortest::TestShadowFilter {
public:
    bool filterCanBeConvertedToPathObjectWithPlanesFromCompositor() const override { return true; }
    void postProcessFromFilterConvertedPathObject(const std::shared_ptr<MNPathObject>& pathObject) override
    {
        postProcessed = pathObject;
    }
    std::shared_ptr<MNPathObject> postProcessed;
};

TEST(FilterConversion, AFiltersPlanesBecomeAPathObjectOnTheCanvas)
{
    compositortest::Scene scene;
    auto rect = compositortest::makeShape<MNRectObject>(scene.canvas, platform::Rect(10, 20, 30, 40));
    auto shadow = std::make_shared<ConvertibleShadow>();
    shadow->offset = 5;
    compositortest::addFilter(rect, shadow);
    auto idle = std::make_shared<ConvertibleShadow>();
    idle->setEnabled(false);
    compositortest::addFilter(rect, idle);
    scene.rebuild();
    const auto before = scene.canvas->objects().size();

    auto converted = shadow->convertToPathObjectUsingCompositorInDocumentCanvasViewOfObject(*scene.compositor, nullptr, rect);
    ASSERT_TRUE(converted);
    EXPECT_EQ(shadow->postProcessed, converted);
    EXPECT_EQ(scene.canvas->objects().size(), before + 1);
    EXPECT_EQ(converted->objectsContainer(), scene.canvas);

    EXPECT_FALSE(idle->convertToPathObjectUsingCompositorInDocumentCanvasViewOfObject(*scene.compositor, nullptr, rect))
        << "a filter that made no planes gives nothing";
    EXPECT_EQ(idle->postProcessed, nullptr);
    EXPECT_EQ(scene.canvas->objects().size(), before + 1);
}

} // namespace
