// Pictures of the distorters for a person to look at, each checked against the undistorted
// drawing: twelve tiles, a rounded rectangle with a round hole under each distorter with its
// new-filter values and a colour fill after it, at scale 2 and 1 (mondrel-distorters.png,
// mondrel-distorters-1x.png); a word and a group under a wave at scale 1 and 3
// (mondrel-distorted-text-1x.png, -3x.png). MONDREL_TEST_PICTURES keeps them.

#include "DistorterTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/model/MNGroupObject.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/text/Font.h"

#include "tests/core/fills/FillTestSupport.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace distortertest;
using namespace filltest;
using platform::Color;
using platform::Point;
using platform::Rect;

namespace {

// A tile leaves 50 points free on either side of the 150-point shape and, with the height below,
// 55 above and below its 100. That is the room a distorter has to bend outwards before it reaches
// the next tile.
constexpr double kTileWidth = 250;
constexpr double kTileHeight = 210;

std::string picturePath(const std::string& name)
{
    return mondrel::test::picturePath(name);
}

// A rounded rectangle of 150 x 100 with a round hole, its corner at `origin`.
std::shared_ptr<MNPathObject> roundedRectangleWithHole(const std::shared_ptr<MNObjectsContainer>& canvas,
                                                       Point origin)
{
    // The ellipse is reversed so that it runs against the outline. Under the non-zero winding rule
    // the two cancel inside it, which leaves a hole. Its centre is at (75, 50) from the origin,
    // the middle of the rectangle.
    platform::MutablePath outline(
        platform::Path::fromRoundedRect(Rect(origin.x, origin.y, 150, 100), 22, 22));
    outline.addPath(HVPathsHelper::reversePath(
        platform::Path::fromEllipseInRect(Rect(origin.x + 50, origin.y + 25, 50, 50))));
    auto object = MNPathObject::create(canvas);
    object->setPathMode(0);
    object->convertFromPath(outline.path());
    canvas->addObject(object);
    return object;
}

// Appends a fill to whatever filters the object already has, so callers add the distorter first
// and the fill then paints the bent shape.
void colourFill(const std::shared_ptr<MNBaseObject>& object, Color color)
{
    auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill,
                                                                                                  object);
    // Set after adding, because adding assigns default values that could replace the colour.
    fill->setColor(color);
}

// Painted pixels of the tile at (column, row) of a picture at the scale.
int paintedInTile(const platform::Image& image, int column, int row, double scale)
{
    int painted = 0;
    // At scale 2, column 3 starts at pixel 3 * 250 * 2 = 1500 and ends before 2000. Row 0 is the
    // bottom row.
    const int x0 = int(column * kTileWidth * scale);
    const int y0 = int(row * kTileHeight * scale);
    // The limits on the image size keep the last column and row inside the picture. A pixel counts
    // when its alpha, byte 3, is above 128, so faint antialiased edges are left out.
    for (int y = y0; y < y0 + int(kTileHeight * scale) && y < image.height(); ++y)
        for (int x = x0; x < x0 + int(kTileWidth * scale) && x < image.width(); ++x)
            painted += bgraAt(image, x, y)[3] > 128;
    return painted;
}

// Pixels whose coverage differs by more than half between two pictures, in one tile.
int changedInTile(const platform::Image& a, const platform::Image& b, int column, int row, double scale)
{
    int changed = 0;
    const int x0 = int(column * kTileWidth * scale);
    const int y0 = int(row * kTileHeight * scale);
    // The loops are bounded by the first picture only, so both must have the same size. Just alpha
    // is compared: a pixel that changes colour but stays covered does not count.
    for (int y = y0; y < y0 + int(kTileHeight * scale) && y < a.height(); ++y)
        for (int x = x0; x < x0 + int(kTileWidth * scale) && x < a.width(); ++x)
            changed += std::abs(bgraAt(a, x, y)[3] - bgraAt(b, x, y)[3]) > 128;
    return changed;
}

} // namespace

TEST(DistorterPictures, TwelveDistortersBendARoundedRectangleWithAHole)
{
    // 1000 x 630 points, four columns by three rows. The second canvas gets the same shapes and
    // fills without distorters, as the measure for the first.
    Canvas distorted(platform::Size(4 * kTileWidth, 3 * kTileHeight));
    Canvas plain(platform::Size(4 * kTileWidth, 3 * kTileHeight));
    const auto& kinds = allDistorters();
    // Twelve kinds fill the 4 x 3 grid exactly; a thirteenth would get row -1 and land off the
    // canvas.
    ASSERT_EQ(kinds.size(), 12u);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const int column = int(k % 4);
        // Rows from the top of the picture: y grows upwards on the canvas.
        const int row = 2 - int(k / 4);
        // For k = 5 the column is 1 and the row 2 - 1 = 1, so the shape starts at (300, 265).
        const Point origin(column * kTileWidth + 50, row * kTileHeight + 55);
        const Color color = Color::hsb(double(k) / 12.0, 0.7, 0.85, 1);
        auto shape = roundedRectangleWithHole(distorted.container, origin);
        auto filter = kinds[k].make();
        // The distorter goes on before the fill; the order of the filters decides whether the
        // colour is painted on the bent outline.
        shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter,
                                                                                                     shape);
        colourFill(shape, color);
        auto reference = roundedRectangleWithHole(plain.container, origin);
        colourFill(reference, color);
    }
    for (const double scale : {2.0, 1.0}) {
        SCOPED_TRACE(scale);
        const platform::Image picture = distorted.render(0, scale);
        const platform::Image reference = plain.render(0, scale);
        ASSERT_FALSE(picture.isNull());
        writeForALook(picture,
                      picturePath(scale == 2 ? "mondrel-distorters.png" : "mondrel-distorters-1x.png"));
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            SCOPED_TRACE(kinds[k].className);
            // Image rows count from the bottom, as the canvas does.
            const int column = int(k % 4);
            const int row = 2 - int(k / 4);
            // The limits are shares of the undistorted area, so they hold at both scales. At scale
            // 1 the shape covers 15000 less about 415 for the corners and 1963 for the hole,
            // roughly 12600 pixels: more than about 4200 must remain and more than about 630 must
            // change.
            const int area = paintedInTile(reference, column, row, scale);
            EXPECT_GT(paintedInTile(picture, column, row, scale), area / 3) << "the shape is still there";
            EXPECT_GT(changedInTile(picture, reference, column, row, scale), area / 20) << "and it is bent";
        }
    }
}

TEST(DistorterPictures, AWaveBendsAWordAndAGroupAtEveryZoom)
{
    Canvas canvas(platform::Size(520, 200));
    Canvas plain(platform::Size(520, 200));
    // Builds the same word and group on both canvases; the only difference between them is the
    // wave added further down.
    for (Canvas* c : {&canvas, &plain}) {
        auto word = MNTextObject::create(c->container);
        c->container->addObject(word);
        word->textContainer()->beginChanges();
        // The named font may not be installed. The default font then stands in on both canvases
        // alike, so the comparison still holds although the letters differ.
        auto font = platform::Font::withName("NimbusSans-Bold", 80);
        word->textContainer()->setFont(font ? *font : platform::Font::defaultFont(80));
        word->textContainer()->setText(u"Wave");
        word->textContainer()->endChanges();
        word->setPosition(Point(160, 100));
        auto group = MNGroupObject::create(c->container);
        // The ellipse spans x 350 to 440 and the rectangle 400 to 490, so they overlap, and the
        // filters are put on the group rather than on either part.
        auto left = c->place<MNEllipseObject>(Rect(350, 50, 90, 90), false);
        auto right = c->place<MNRectObject>(Rect(400, 70, 90, 60), false);
        group->addSubObject(left);
        group->addSubObject(right);
        c->container->addObject(group);
        // The casts give both objects the common base type, which the braced list needs in order
        // to have one element type.
        for (const auto& object :
             {std::static_pointer_cast<MNBaseObject>(word), std::static_pointer_cast<MNBaseObject>(group)}) {
            if (c == &canvas) {
                auto wave = MNBaseFilter::createNewFilter<MNWavePathDistorterFilter>();
                object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(
                    wave, object);
                // The wave's own strength and length replace the ones assigned to fit the object,
                // so the word and the group are waved alike whatever their sizes.
                wave->setStrength(14);
                wave->setLength(2);
            }
            colourFill(object, Color::rgb(0.1, 0.35, 0.85, 1));
        }
    }
    for (const double scale : {1.0, 3.0}) {
        SCOPED_TRACE(scale);
        const platform::Image picture = canvas.render(0, scale);
        const platform::Image reference = plain.render(0, scale);
        writeForALook(picture, picturePath(scale == 1 ? "mondrel-distorted-text-1x.png"
                                                      : "mondrel-distorted-text-3x.png"));
        int wordPixels = 0;
        int wordChanged = 0;
        int groupChanged = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                // The picture is split at x = 330, left of the group, which starts at 350. At
                // scale 3 the split is at pixel 990.
                const bool inWord = x < int(330 * scale);
                const int a = bgraAt(picture, x, y)[3];
                const int b = bgraAt(reference, x, y)[3];
                // Counted in the waved picture, so this shows that the letters survive the
                // distortion, not merely that the plain word is drawn.
                wordPixels += inWord && a > 128;
                if (std::abs(a - b) > 128)
                    (inWord ? wordChanged : groupChanged)++;
            }
        // Pixel counts grow with the square of the scale, and the limits with them: at scale 3
        // they are 18000, 4500 and 2700.
        EXPECT_GT(wordPixels, int(2000 * scale * scale)) << "the letters are drawn";
        EXPECT_GT(wordChanged, int(500 * scale * scale)) << "and waved";
        EXPECT_GT(groupChanged, int(300 * scale * scale)) << "the group bends as one shape";
    }
}
