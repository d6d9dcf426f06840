// The filter gallery drawn whole: every catalogue class on its own star, in catalogue order, at
// scale 2, written for a person to look at. Each tile must show its filter: a filter added with
// its defaults that leaves its star looking like the plain filled star, or draws nothing at all,
// has lost its defaults or its render.

#include "tests/core/filters/FilterGallery.h"
#include "core/render/MNImageDescriptor.h" // (the picture helpers use it without including it)
#include "tests/support/PictureTestSupport.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr double kScale = 2;

platform::Image rendered(const filtergallery::Gallery& gallery)
{
    return picturetest::renderCanvas(gallery.canvas, 0, kScale);
}

struct TileLook {
    double painted = 0;    // share of the tile's pixels with any alpha
    double difference = 0; // mean absolute byte difference from the plain star, 0 ... 255 (a thin
                           // band beneath the star moves it by about 0.1)
};

// Tile `index` of the gallery picture against the same tile of the plain picture (pixel rows
// counted from the top, as the picture's bytes run).
TileLook lookAt(const platform::Image& picture, const platform::Image& plain, std::size_t index)
{
    const int side = int(filtergallery::kTile * kScale);
    const int left = int(index % filtergallery::kColumns) * side;
    const int top = int(index / filtergallery::kColumns) * side;
    std::uint64_t painted = 0;
    std::uint64_t difference = 0;
    for (int y = top; y < top + side; ++y) {
        const std::uint8_t* a = picture.data() + std::size_t(y) * picture.bytesPerRow();
        const std::uint8_t* b = plain.data() + std::size_t(y) * plain.bytesPerRow();
        for (int x = left * 4; x < (left + side) * 4; ++x) {
            difference += std::uint64_t(std::abs(int(a[x]) - int(b[x])));
            if (x % 4 == 3)
                painted += a[x] != 0;
        }
    }
    const double pixels = double(side) * side;
    return {double(painted) / pixels, double(difference) / (pixels * 4)};
}

} // namespace

TEST(FilterGallery, EveryClassShowsOnItsOwnStarInCatalogueOrder)
{
    const auto gallery = filtergallery::makeGallery();
    // Every row of the catalogue is a class of this program, each on a star of its own.
    ASSERT_EQ(gallery.classNames.size(), 87u);
    ASSERT_EQ(gallery.missingClassNames, std::vector<std::string>{}) << "catalogue classes the program does not hold";
    ASSERT_EQ(gallery.stars, gallery.classNames.size());
    const platform::Image picture = rendered(gallery);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), int(filtergallery::kColumns * filtergallery::kTile * kScale));
    EXPECT_EQ(picture.height(), int(gallery.rows * filtergallery::kTile * kScale));
    // Over white, as a person sees the canvas.
    picturetest::writeForALook(picturetest::sheetOf({picture}, picturetest::SheetLayout::Stacked),
                               mondrel::test::picturePath("mondrel-filter-gallery.png"));

    const auto plain = filtergallery::makeGallery(false);
    const platform::Image plainPicture = rendered(plain);
    ASSERT_EQ(plainPicture.width(), picture.width());
    ASSERT_EQ(plainPicture.height(), picture.height());

    for (std::size_t i = 0; i < gallery.classNames.size(); ++i) {
        SCOPED_TRACE(gallery.classNames[i]);
        const TileLook look = lookAt(picture, plainPicture, i);
        EXPECT_GT(look.painted, 0.05) << "the tile shows its star";
        EXPECT_GT(look.difference, 0.02) << "the filter changes how its star looks";
    }
}
