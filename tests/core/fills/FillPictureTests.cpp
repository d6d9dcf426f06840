// A canvas showing every fill of this family -- colour, translucent colour over a checkerboard,
// linear gradients at 90 and 45 degrees, one aligned on a rotated rectangle, a radial gradient
// with an offset end centre, a fill over a picture, a shared style and a group -- drawn at scale
// 2 through both context families and in X-ray, side by side in mondrel-fills.png for a
// person to look at; and the same canvas saved, reopened and drawn again, pixel for pixel.

#include "tests/core/fills/FillTestSupport.h"

#include "core/model/MNFilterCollectionsContainer.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/fills/MNFillWithRadialGradientFilter.h"
#include "core/model/MNDocument.h"
#include "core/objects/MNStarObject.h"
#include "core/paint/MNGradient.h"
#include "tests/support/TestOutput.h"

#include <cstring>

using namespace filltest;
using platform::Color;
using platform::Rect;

namespace {

platform::Image checkerboard(int side, int cell)
{
    std::vector<std::uint8_t> bytes(std::size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const std::uint8_t v = ((x / cell + y / cell) % 2) ? 70 : 230;
            std::uint8_t* p = bytes.data() + (std::size_t(y) * side + x) * 4;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    return platform::Image::createBGRAFromBytes(bytes.data(), side, side);
}

platform::Image picture(int side)
{
    std::vector<std::uint8_t> bytes(std::size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = bytes.data() + (std::size_t(y) * side + x) * 4;
            p[0] = std::uint8_t(255 * x / side);
            p[1] = std::uint8_t(255 * y / side);
            p[2] = 120;
            p[3] = 255;
        }
    return platform::Image::createBGRAFromBytes(bytes.data(), side, side);
}

template <class Fill> std::shared_ptr<Fill> added(const std::shared_ptr<MNBaseObject>& object)
{
    auto fill = MNBaseFilter::createNewFilter<Fill>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, object);
    return fill;
}

template <class T> std::shared_ptr<T> place(const std::shared_ptr<MNObjectsContainer>& canvas, const Rect& frame)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
    canvas->addObject(object);
    return object;
}

// The scene, 640 x 320 points.
void buildScene(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    canvas->setSize(platform::Size(640, 320));
    // Top row: the default blue; half red over a checkerboard; linear gradients at 90 and 45.
    added<MNFillWithColorFilter>(place<MNRectObject>(canvas, Rect(20, 180, 120, 120)));
    auto board = place<MNImageObject>(canvas, Rect(170, 180, 120, 120));
    board->setImageRef(checkerboard(64, 8));
    board->setMaskTransform(platform::AffineTransform(120, 0, 0, 120, 170, 180));
    added<MNFillWithColorFilter>(place<MNEllipseObject>(canvas, Rect(190, 200, 80, 80)))->setColor(Color::rgb(1, 0, 0, 0.5));
    added<MNFillWithGradientFilter>(place<MNRectObject>(canvas, Rect(320, 180, 120, 120)));
    added<MNFillWithGradientFilter>(place<MNRectObject>(canvas, Rect(470, 180, 120, 120)))->setDirection(45);
    // Bottom row: an aligned gradient on a rotated rectangle; a radial gradient with an offset
    // end centre on a star; a translucent fill over a picture; a shared style on a group.
    auto rotated = place<MNRectObject>(canvas, Rect(30, 40, 110, 70));
    auto aligned = added<MNFillWithGradientFilter>(rotated);
    aligned->setGradient(MNGradient::createWithStartAndEnd(0.1f, 0.8f, 0.3f, 1, 0.1f, 0.2f, 0.6f, 1));
    aligned->setGradientRelativeStartPoint({0, 0.5});
    aligned->setGradientRelativeEndPoint({1, 0.5});
    rotated->setRotation(30);
    auto star = place<MNStarObject>(canvas, Rect(170, 20, 130, 130));
    auto radial = added<MNFillWithRadialGradientFilter>(star);
    radial->setGradient(MNGradient::createWithStartAndEnd(1, 1, 0.9f, 1, 0.8f, 0.2f, 0.1f, 1));
    radial->setEndCenterRelativeOffset({0.3, 0.3});
    radial->setRelativeRadius(1.2);
    auto photo = place<MNImageObject>(canvas, Rect(330, 30, 110, 110));
    photo->setImageRef(picture(64));
    photo->setMaskTransform(platform::AffineTransform(110, 0, 0, 110, 330, 30));
    added<MNFillWithColorFilter>(photo)->setColor(Color::rgb(0, 0.6, 0.2, 0.5));
    auto group = MNGroupObject::create(canvas);
    auto left = place<MNEllipseObject>(canvas, Rect(470, 40, 70, 70));
    auto right = place<MNRectObject>(canvas, Rect(530, 60, 70, 70));
    canvas->removeObject(left);
    canvas->removeObject(right);
    group->addSubObject(left);
    group->addSubObject(right);
    canvas->addObject(group);
    auto style = canvas->sharedFilterCollectionsContainer()->makeNewSharedFilterCollectionFromObjectsFilterCollection(left);
    right->setFilterCollection(style);
    added<MNFillWithRadialGradientFilter>(left)->setGradient(
        MNGradient::createWithStartAndEnd(0.9f, 0.9f, 1, 1, 0.3f, 0.1f, 0.7f, 1));
    added<MNFillWithColorFilter>(group)->setColor(Color::rgb(1, 0.8, 0, 0.35));
}

platform::Image render(const std::shared_ptr<MNObjectsContainer>& canvas, std::int32_t family, std::int32_t mode = 0)
{
    auto compositor = MNCompositor::create(canvas, nullptr, family);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->setRenderingMode(mode);
    auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(2);
    compositor->teardown();
    return image ? image->createCGImageRef().convertedToBGRA() : platform::Image();
}

} // namespace

TEST(FillPicture, EveryFillInBothFamiliesAndXRaySideBySide)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    buildScene(canvas);
    const platform::Image cairo = render(canvas, 0);
    const platform::Image accelerated = render(canvas, 1);
    const platform::Image xray = render(canvas, 0, 2);
    ASSERT_FALSE(cairo.isNull());
    ASSERT_FALSE(accelerated.isNull());
    ASSERT_FALSE(xray.isNull());
    ASSERT_EQ(cairo.width(), 1280);

    // The two families agree within anti-aliasing.
    EXPECT_LT(meanByteDifference(cairo, accelerated), 2.0);
    // Spot checks at scale 2: the blue square, the half-red over the checkerboard, the
    // gradient's yellow top, the tinted picture.
    EXPECT_TRUE(near(bgraAt(cairo, 160, 480), {255, 115, 89, 255}, 3));
    const auto tinted = bgraAt(cairo, 460, 480);
    EXPECT_GT(tinted[2], tinted[1] + 60) << "red laid over the board";
    EXPECT_GT(bgraAt(cairo, 760, 590)[1], 200) << "yellow at the top of the 90-degree gradient";

    writeForALook(sheetOf({cairo, accelerated, xray}, SheetLayout::SideBySide), mondrel::test::picturePath("mondrel-fills.png"));
    document->teardown();
}

TEST(FillDocument, TheFillsReopenEqualWithTheSamePixelsAndWriteTheSameBytes)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    buildScene(canvas);
    const platform::Image before = render(canvas, 0);
    std::optional<platform::ValueData> bytes;
    auto reopened = reopenedDocument(document, &bytes);
    ASSERT_TRUE(reopened);
    auto readCanvas = reopened->primaryObjectsContainer();
    EXPECT_TRUE(samePixels(render(readCanvas, 0), before));

    // Parameters, one by one, on the rotated rectangle and the star.
    const auto& objects = readCanvas->objects();
    ASSERT_EQ(objects.size(), canvas->objects().size());
    auto aligned = std::dynamic_pointer_cast<MNFillWithGradientFilter>(objects[5]->filterCollection()->filters()[0]);
    ASSERT_TRUE(aligned);
    EXPECT_TRUE(aligned->alignWithObjectTransform());
    EXPECT_EQ(aligned->gradientRelativeStartPoint(), platform::Point(0, 0.5));
    auto radial = std::dynamic_pointer_cast<MNFillWithRadialGradientFilter>(objects[6]->filterCollection()->filters()[0]);
    ASSERT_TRUE(radial);
    EXPECT_EQ(radial->endCenterRelativeOffset(), platform::Point(0.3, 0.3));
    EXPECT_FLOAT_EQ(float(radial->relativeRadius()), 1.2f);

    auto again = MNDocument::archiveDocument(reopened);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *bytes) << "every key is written back as it was read";
    reopened->teardown();
    document->teardown();
}

// Writes the fills seed of the document reader's fuzz target when MONDREL_WRITE_DOCUMENT_SEEDS
// names a folder: the scene above, with every fill kind in a style of its own and a shared one.
TEST(FillDocument, WriteTheFillsSeedWhenAsked)
{
    writeDocumentSeedWhenAsked("fills.mondrel", buildScene);
}
