// A sheet a person looks at, drawn at scale 2 over a checkerboard: a circle with round holes, a
// square with square holes only where they lie fully inside, a rectangle cut into horizontal and
// one into vertical scanlines, a U under snow and a ring under sand. The same document read back
// from its bytes draws the same. Written to the pictures folder (MONDREL_TEST_PICTURES keeps them).

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/paths/MNRegularHolesPathGeneratorFilter.h"
#include "core/filters/paths/MNRegularRectHolesPathGeneratorFilter.h"
#include "core/filters/paths/MNSandPathGeneratorFilter.h"
#include "core/filters/paths/MNScanlinePathGeneratorFilter.h"
#include "core/filters/paths/MNSnowPathGeneratorFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNPathObject.h"

#include "tests/core/paths/CutAndPileTestSupport.h"
#include "tests/support/PictureTestSupport.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace cuttest;

namespace {

constexpr double kScale = 2;

std::string picturePath(const char* name)
{
    return mondrel::test::picturePath(name);
}

template <class T>
std::shared_ptr<T> shape(const std::shared_ptr<MNObjectsContainer>& canvas, const Rect& frame)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
    canvas->addObject(object);
    return object;
}

std::shared_ptr<MNPathObject> pathShape(const std::shared_ptr<MNObjectsContainer>& canvas, const Path& path)
{
    auto object = MNPathObject::create(canvas);
    object->setPathMode(0);
    object->convertFromPath(path);
    canvas->addObject(object);
    return object;
}

template <class F>
std::shared_ptr<F> add(const std::shared_ptr<MNBaseObject>& object)
{
    auto filter = MNBaseFilter::createNewFilter<F>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
    return filter;
}

void paint(const std::shared_ptr<MNBaseObject>& object, platform::Color color)
{
    add<MNFillWithColorFilter>(object)->setColor(color);
}

// Every object of the sheet with its filter; the canvas is 720 x 320 points.
void buildSheet(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    canvas->setSize(platform::Size(720, 320));
    const platform::Color blue = platform::Color::rgb(0.15, 0.3, 0.75, 1);
    const platform::Color red = platform::Color::rgb(0.75, 0.2, 0.2, 1);

    auto circle = shape<MNEllipseObject>(canvas, Rect(20, 170, 130, 130));
    paint(circle, blue);
    add<MNRegularHolesPathGeneratorFilter>(circle);

    auto square = shape<MNRectObject>(canvas, Rect(180, 170, 130, 130));
    paint(square, red);
    auto squareHoles = add<MNRegularRectHolesPathGeneratorFilter>(square);
    squareHoles->setUseOnlyFullyInsideHoles(true);
    squareHoles->setDotSize(14);
    squareHoles->setXDotDistance(6);
    squareHoles->setYDotDistance(6);

    auto horizontal = shape<MNRectObject>(canvas, Rect(340, 170, 160, 130));
    paint(horizontal, blue);
    auto bars = add<MNScanlinePathGeneratorFilter>(horizontal);
    bars->setScanlineHeight(4);
    bars->setScanlineDistance(3);
    auto vertical = shape<MNRectObject>(canvas, Rect(530, 170, 160, 130));
    paint(vertical, red);
    add<MNScanlinePathGeneratorFilter>(vertical)->setDirection(MNScanlinePathGeneratorFilter::kDirectionVertical);

    auto u = pathShape(canvas, uShape(Rect(40, 20, 260, 110), 60, 40));
    paint(u, platform::Color::rgb(0.35, 0.25, 0.2, 1));
    add<MNSnowPathGeneratorFilter>(u);

    auto ringShape = pathShape(canvas, ring(Rect(420, 10, 130, 130), 30));
    paint(ringShape, platform::Color::rgb(0.2, 0.45, 0.3, 1));
    add<MNSandPathGeneratorFilter>(ringShape);
}

// The picture laid over a grey checkerboard of 16-pixel squares.
platform::Image overCheckerboard(const platform::Image& picture)
{
    auto sheet = platform::GraphicsContext::createBitmap(platform::Size(picture.width(), picture.height()));
    for (int y = 0; y < picture.height(); y += 16)
        for (int x = 0; x < picture.width(); x += 16) {
            const double grey = ((x + y) / 16) % 2 ? 0.8 : 0.95;
            sheet->setFillColor(platform::Color::rgb(grey, grey, grey, 1));
            sheet->fillRect(Rect(x, y, 16, 16));
        }
    sheet->drawImage(Rect(0, 0, picture.width(), picture.height()), picture);
    return sheet->makeImageCopy();
}

// The pixel at canvas point p (y up, as the picture's rows are counted here) at the sheet's scale.
std::array<int, 4> at(const platform::Image& image, Point p)
{
    return filltest::bgraAt(image, int(p.x * kScale), int(p.y * kScale));
}

} // namespace

TEST(HolesAndPilesPicture, TheSheetShowsHolesScanlinesAndPilesAndReadsBackTheSame)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    const auto canvas = document->primaryObjectsContainer();
    buildSheet(canvas);
    const platform::Image picture = picturetest::renderCanvas(canvas, 0, kScale);
    ASSERT_FALSE(picture.isNull());
    picturetest::writeForALook(overCheckerboard(picture), picturePath("holes-scanlines-piles.png"));

    // Holes show through: the circle and the square are not solid, their edges still are.
    int clearInCircle = 0;
    for (double y = 200; y < 270; y += 1)
        for (double x = 50; x < 120; x += 1)
            clearInCircle += at(picture, {x, y})[3] < 20;
    EXPECT_GT(clearInCircle, 500) << "round holes in the circle";
    // Scanlines: the first bar of the horizontal rectangle stays, the first stripe above it is cut.
    EXPECT_GT(at(picture, {420, 172})[3], 200);
    EXPECT_LT(at(picture, {420, 175.5})[3], 40);
    // Snow lies above the U's arm tops and on its floor, pale and bluish.
    for (Point p : {Point(70, 134), Point(270, 134), Point(170, 64)}) {
        const auto pixel = at(picture, p);
        EXPECT_GT(pixel[3], 200) << p.x << ", " << p.y;
        EXPECT_GT(pixel[0], 150) << "snow is pale at " << p.x << ", " << p.y;
    }
    // Sand fills the floor of the ring's hole (left of the bottom, where the contour starts and
    // so the floor's plank is split).
    const auto sand = at(picture, {470, 48});
    EXPECT_GT(sand[3], 200);
    EXPECT_GT(sand[2], 180) << "sand is yellow";
    EXPECT_LT(sand[0], 150);

    // The document read back from its bytes draws the same.
    auto reopened = picturetest::reopenedDocument(document);
    ASSERT_TRUE(reopened);
    const platform::Image again = picturetest::renderCanvas(reopened->primaryObjectsContainer(), 0, kScale);
    EXPECT_EQ(picturetest::differingPixels(picture, again, 2), 0);
    reopened->teardown();
    document->teardown();
}
