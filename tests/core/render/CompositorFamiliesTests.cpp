// The document of shapes rendered by a compositor through the accelerated family of drawing
// contexts and through the cairo family, at contents scale 1 and 2: the two frames must agree
// but for anti-aliased edges. Both are written to the pictures folder to be looked at side by side.

#include "CompositorSceneDocument.h"

#include "core/render/MNImageDescriptor.h"

#include "platform/imageio/ImageEncoder.h"
#include "tests/support/TestOutput.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace compositortest;

namespace {

constexpr std::int32_t kAccelerated = 1; // the compositor's optimisation mode that draws accelerated
constexpr std::int32_t kCairo = 2;

struct Frame
{
    platform::Image image;
    bool accelerated = false; // whether the frame came back as a device texture
};

Frame render(const std::shared_ptr<MNObjectsContainer>& canvas, double scale, std::int32_t optimizationMode)
{
    auto compositor = MNCompositor::create(canvas, nullptr, optimizationMode);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->setContentsScale(scale);
    // Multisampled as the canvas draws; the default single sample draws aliased edges.
    compositor->setSampleCountForIntermediateMetalContexts(4);
    auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(scale);
    Frame frame;
    if (image) {
        frame.accelerated = image->metalTexture() != nullptr;
        frame.image = image->createCGImageRef().convertedToBGRA();
    }
    compositor->teardown();
    return frame;
}

struct Difference
{
    double meanPerChannel = 0;
    int largest = 0;
    double shareAbove8 = 0; // pixels with a channel more than 8 apart
    double edgeShareOfThose = 0; // of those, the share with a differently coloured neighbour
};

// Whether the pixel differs from one of its four neighbours in `image`: it lies on an edge.
bool onEdge(const platform::Image& image, int x, int y)
{
    const auto at = [&](int px, int py) {
        px = std::clamp(px, 0, image.width() - 1);
        py = std::clamp(py, 0, image.height() - 1);
        const std::uint8_t* p = image.data() + std::size_t(py) * image.bytesPerRow() + std::size_t(px) * 4;
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    };
    const std::uint32_t c = at(x, y);
    for (int r = 1; r <= 2; ++r)
        if (at(x - r, y) != c || at(x + r, y) != c || at(x, y - r) != c || at(x, y + r) != c)
            return true;
    return false;
}

// Where the frames differ: white where they agree, darker the more they differ.
platform::Image differenceImage(const platform::Image& a, const platform::Image& b)
{
    std::vector<std::uint8_t> out(std::size_t(a.width()) * std::size_t(a.height()) * 4);
    for (int y = 0; y < a.height(); ++y) {
        const std::uint8_t* p = a.data() + std::size_t(y) * a.bytesPerRow();
        const std::uint8_t* q = b.data() + std::size_t(y) * b.bytesPerRow();
        std::uint8_t* o = out.data() + std::size_t(y) * std::size_t(a.width()) * 4;
        for (int x = 0; x < a.width(); ++x) {
            int most = 0;
            for (int c = 0; c < 4; ++c)
                most = std::max(most, std::abs(int(p[x * 4 + c]) - int(q[x * 4 + c])));
            const auto v = std::uint8_t(255 - std::min(255, most * 4));
            o[x * 4] = o[x * 4 + 1] = o[x * 4 + 2] = v;
            o[x * 4 + 3] = 255;
        }
    }
    return platform::Image::createBGRAFromBytes(out.data(), a.width(), a.height());
}

Difference compare(const platform::Image& a, const platform::Image& b)
{
    Difference d;
    std::size_t sum = 0, above = 0, aboveOnEdge = 0;
    for (int y = 0; y < a.height(); ++y) {
        const std::uint8_t* p = a.data() + std::size_t(y) * a.bytesPerRow();
        const std::uint8_t* q = b.data() + std::size_t(y) * b.bytesPerRow();
        for (int x = 0; x < a.width(); ++x) {
            int most = 0;
            for (int c = 0; c < 4; ++c) {
                const int delta = std::abs(int(p[x * 4 + c]) - int(q[x * 4 + c]));
                sum += std::size_t(delta);
                most = std::max(most, delta);
            }
            d.largest = std::max(d.largest, most);
            if (most > 8) {
                ++above;
                aboveOnEdge += onEdge(a, x, y) || onEdge(b, x, y);
            }
        }
    }
    const double pixels = double(a.width()) * double(a.height());
    d.meanPerChannel = double(sum) / (pixels * 4);
    d.shareAbove8 = double(above) / pixels;
    d.edgeShareOfThose = above ? double(aboveOnEdge) / double(above) : 1.0;
    return d;
}

} // namespace

TEST(CompositorFamilies, TheDocumentDrawsAlikeThroughTheAcceleratedAndTheCairoContexts)
{
    auto document = sceneDocument();
    auto canvas = document->primaryObjectsContainer();
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const Frame accelerated = render(canvas, scale, kAccelerated);
        const Frame cairo = render(canvas, scale, kCairo);
        ASSERT_FALSE(accelerated.image.isNull());
        ASSERT_FALSE(cairo.image.isNull());
        EXPECT_TRUE(accelerated.accelerated);
        EXPECT_FALSE(cairo.accelerated);
        ASSERT_EQ(accelerated.image.width(), int(320 * scale));
        ASSERT_EQ(accelerated.image.width(), cairo.image.width());
        ASSERT_EQ(accelerated.image.height(), cairo.image.height());
        const std::string suffix = std::to_string(int(scale)) + "x.png";
        ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-families-accelerated-") + suffix, accelerated.image));
        ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-families-cairo-") + suffix, cairo.image));

        ASSERT_TRUE(platform::ImageEncoder::writePNGFile(mondrel::test::picturePath("mondrel-families-difference-") + suffix,
                                                         differenceImage(accelerated.image, cairo.image)));
        const Difference d = compare(accelerated.image, cairo.image);
        std::fprintf(stderr, "scale %g: mean %.3f per channel, largest %d, %.4f %% of pixels above 8 (%.1f %% of them on edges)\n",
                     scale, d.meanPerChannel, d.largest, d.shareAbove8 * 100, d.edgeShareOfThose * 100);
        // The fills agree to one unit (cairo rounds colours through 16 bits, so the background's
        // blue of 0.88 is 225 there and 224 here); what differs beyond that is the coverage of
        // edge pixels, sampled at 4 points in one family and computed exactly in the other: along
        // edges whose slope lines up with the sample pattern (the triangle's left side) every
        // pixel is one sample off.
        EXPECT_LT(d.meanPerChannel, 1.0);
        EXPECT_LT(d.shareAbove8, 0.02);
        EXPECT_GT(d.edgeShareOfThose, 0.95);
    }
}
