// A picture a person looks at: a star with a round hole under each of the seven inner decorations
// with the defaults of a new filter, drawn at scale 2 over a checkerboard by both compositor
// families (cairo above, our device below). The checks hold what a look confirms: every
// decoration draws, the hole stays empty, the outer dots keep out of the shape, and the clipping
// and transparency layers of the combine planes come out alike on both families.

#include "InnerDecorationTestSupport.h"

#include "core/filters/paths/MNOuterBorderDotsPathGenerationFilter.h"
#include "core/filters/paths/MNColorMeshPathGeneratorFilter.h"
#include "core/filters/paths/MNInnerCirclesGeometryPathGenerationFilter.h"
#include "core/filters/paths/MNDotsEdgeSmearPathGenerationFilter.h"
#include "core/filters/paths/MNRectsEdgeSmearPathGenerationFilter.h"
#include "core/filters/paths/MNSplatterEdgeSmearPathGenerationFilter.h"
#include "core/helpers/HVContextHelper.h"
#include "tests/support/PictureTestSupport.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace filltest;
using namespace innertest;

namespace {

constexpr double kTile = 240;
constexpr int kColumns = 4;

std::string picturePath(const std::string& name)
{
    return mondrel::test::picturePath(name);
}

// The picture laid over a grey checkerboard of 16-pixel squares.
platform::Image overCheckerboard(const platform::Image& picture)
{
    const platform::Size size(picture.width(), picture.height());
    auto context = HVContextHelper::beginCGContextWithSizeWithColorSpaceAndFlipped(size, picture.colorSpace(), false);
    for (int y = 0; y < picture.height(); y += 16)
        for (int x = 0; x < picture.width(); x += 16) {
            const bool light = ((x / 16) + (y / 16)) % 2 == 0;
            context->setFillColor(light ? platform::Color::rgb(0.92, 0.92, 0.92, 1) : platform::Color::rgb(0.78, 0.78, 0.78, 1));
            context->fillRect(Rect(x, y, 16, 16));
        }
    context->drawImage(Rect(0, 0, size.width, size.height), picture);
    return HVContextHelper::releaseCGContextAndCreateImage(std::move(context));
}

struct Kind {
    const char* name;
    std::function<std::shared_ptr<MNBaseFilter>()> make;
};

Point tileCentre(std::size_t k)
{
    const int column = int(k) % kColumns;
    const int row = 1 - int(k) / kColumns;
    return Point(kTile * (column + 0.5), kTile * (row + 0.5));
}

} // namespace

TEST(InnerDecorationPictures, AStarWithAHoleUnderEachDecoration)
{
    const std::vector<Kind> kinds = {
        {"splatter", [] { return MNBaseFilter::createNewFilter<MNSplatterEdgeSmearPathGenerationFilter>(); }},
        {"dots", [] { return MNBaseFilter::createNewFilter<MNDotsEdgeSmearPathGenerationFilter>(); }},
        {"squares", [] { return MNBaseFilter::createNewFilter<MNRectsEdgeSmearPathGenerationFilter>(); }},
        {"border dots", [] { return MNBaseFilter::createNewFilter<MNBorderDotsPathGenerationFilter>(); }},
        {"outer border dots", [] { return MNBaseFilter::createNewFilter<MNOuterBorderDotsPathGenerationFilter>(); }},
        {"colour mesh", [] { return MNBaseFilter::createNewFilter<MNColorMeshPathGeneratorFilter>(); }},
        {"circles", [] { return MNBaseFilter::createNewFilter<MNInnerCirclesGeometryPathGenerationFilter>(); }},
    };
    Canvas canvas(platform::Size(kTile * kColumns, kTile * 2));
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        auto star = placePath(canvas, starWithHole(tileCentre(k), 100, 58, 6, 28, false));
        addAsAPersonDoes(star, kinds[k].make());
    }
    const double scale = 2;
    const platform::Image picture = picturetest::renderCanvas(canvas.container, 0, scale);
    const platform::Image onDevice = picturetest::renderCanvas(canvas.container, 1, scale);
    ASSERT_FALSE(picture.isNull());
    ASSERT_FALSE(onDevice.isNull());
    picturetest::writeForALook(
        picturetest::sheetOf({overCheckerboard(picture), overCheckerboard(onDevice)}, picturetest::SheetLayout::Stacked),
        picturePath("mondrel-inner-decorations.png"));
    ASSERT_EQ(onDevice.width(), picture.width());
    ASSERT_EQ(onDevice.height(), picture.height());
    // Edges, and the mesh's hairlines most, are smoothed differently; the shapes, clips and colours
    // are the same.
    EXPECT_LT(picturetest::meanByteDifference(picture, onDevice), 3.0);
    EXPECT_LT(picturetest::differingPixels(picture, onDevice, 64), picture.width() * picture.height() / 25);

    for (std::size_t k = 0; k < kinds.size(); ++k) {
        SCOPED_TRACE(kinds[k].name);
        const Point c = tileCentre(k);
        int painted = 0, insideStarBody = 0;
        for (int y = int((c.y - kTile / 2) * scale); y < int((c.y + kTile / 2) * scale); y += 2)
            for (int x = int((c.x - kTile / 2) * scale); x < int((c.x + kTile / 2) * scale); x += 2) {
                const bool drawn = bgraAt(picture, x, y)[3] > 0;
                painted += drawn;
                const double r = std::hypot(x / scale - c.x, y / scale - c.y);
                insideStarBody += drawn && r > 32 && r < 50;
            }
        EXPECT_GT(painted, 200) << "the decoration draws";
        EXPECT_EQ(bgraAt(picture, int(c.x * scale), int(c.y * scale))[3], 0) << "the hole stays empty";
        if (std::string(kinds[k].name) == "outer border dots") {
            EXPECT_EQ(insideStarBody, 0) << "outer dots keep out of the shape";
        }
    }
}
