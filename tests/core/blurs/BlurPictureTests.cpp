// A canvas with one shape per blur over a checkerboard -- a Gaussian blur, a coloured motion trail
// behind a shape, a zoom-blur glow over one, and the two distorting blurs -- drawn at scale 2
// through both context families, side by side in mondrel-blurs.png for a person to look
// at; and the same canvas saved, reopened and drawn again, pixel for pixel.

#include "tests/core/fills/FillTestSupport.h"

#include "core/filters/blurs/MNDistortMotionBlurFilter.h"
#include "core/filters/blurs/MNDistortZoomBlurFilter.h"
#include "core/filters/blurs/MNGaussianBlurFilter.h"
#include "core/filters/blurs/MNMotionBlurFilter.h"
#include "core/filters/blurs/MNZoomBlurOverlayFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNDocument.h"
#include "core/objects/MNStarObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "tests/support/TestOutput.h"

#include <cstdio>
#include <cstring>

using namespace filltest;
using platform::Color;
using platform::Rect;

namespace {

platform::Image checkerboard(int width, int height, int cell)
{
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t v = ((x / cell + y / cell) % 2) ? 200 : 245;
            std::uint8_t* p = bytes.data() + (std::size_t(y) * width + x) * 4;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    return platform::Image::createBGRAFromBytes(bytes.data(), width, height);
}

template <class T> std::shared_ptr<T> added(const std::shared_ptr<MNBaseObject>& object)
{
    auto filter = MNBaseFilter::createNewFilter<T>();
    object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, object);
    return filter;
}

template <class T> std::shared_ptr<T> place(const std::shared_ptr<MNObjectsContainer>& canvas, const Rect& frame)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
    canvas->addObject(object);
    return object;
}

template <class T> std::shared_ptr<T> filled(const std::shared_ptr<MNObjectsContainer>& canvas, const Rect& frame, Color color)
{
    auto object = place<T>(canvas, frame);
    added<MNFillWithColorFilter>(object)->setColor(color);
    return object;
}

void setColor(const std::shared_ptr<MNColorHandle>& handle, double r, double g, double b, double a)
{
    handle->color()->setRAndGAndBAndAFromColorHandle(r, g, b, a, handle);
}

// The scene, 620 x 200 points: a checkerboard, then from left to right a Gaussian-blurred star,
// a blue disc with a red motion trail, a green square under a zoom-blur glow, a purple bar
// blurred by motion and a yellow star blurred by zoom.
void buildScene(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    canvas->setSize(platform::Size(620, 200));
    auto board = place<MNImageObject>(canvas, Rect(0, 0, 620, 200));
    board->setImageRef(checkerboard(310, 100, 10));
    board->setMaskTransform(platform::AffineTransform(620, 0, 0, 200, 0, 0));

    auto star = filled<MNStarObject>(canvas, Rect(20, 50, 100, 100), Color::rgb(0.95, 0.5, 0.1, 1));
    added<MNGaussianBlurFilter>(star)->setRadius(6);

    auto disc = filled<MNEllipseObject>(canvas, Rect(160, 60, 80, 80), Color::rgb(0.15, 0.3, 0.9, 1));
    auto trail = added<MNMotionBlurFilter>(disc);
    trail->setSize(24);
    trail->setDirection(20);
    setColor(trail->colorHandle(), 0.9, 0.1, 0.1, 1);

    auto square = filled<MNRectObject>(canvas, Rect(275, 60, 80, 80), Color::rgb(0.1, 0.6, 0.3, 1));
    auto glow = added<MNZoomBlurOverlayFilter>(square);
    glow->setAmount(18);

    auto bar = filled<MNRectObject>(canvas, Rect(395, 80, 80, 40), Color::rgb(0.5, 0.2, 0.7, 1));
    auto motion = added<MNDistortMotionBlurFilter>(bar);
    motion->setSize(10);
    motion->setDirection(0);

    auto yellow = filled<MNStarObject>(canvas, Rect(505, 50, 100, 100), Color::rgb(1, 0.85, 0.1, 1));
    auto zoom = added<MNDistortZoomBlurFilter>(yellow);
    zoom->setAmount(20);
    zoom->setCenterX(-0.5f);
    zoom->setCenterY(0.5f);
}

platform::Image render(const std::shared_ptr<MNObjectsContainer>& canvas, std::int32_t family)
{
    return renderCanvas(canvas, family, 2);
}

} // namespace

TEST(BlurPicture, EveryBlurOverACheckerboardInBothFamilies)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    buildScene(canvas);
    const platform::Image cairo = render(canvas, 0);
    const platform::Image accelerated = render(canvas, 1);
    ASSERT_FALSE(cairo.isNull());
    ASSERT_FALSE(accelerated.isNull());
    ASSERT_EQ(cairo.width(), 1240);

    // The two families agree within anti-aliasing.
    EXPECT_LT(meanByteDifference(cairo, accelerated), 2.0);

    // Spot checks at scale 2 (y up): the blurred star's soft point, the red trail beside the
    // disc and the disc itself in front of it, the light blue glow over the green square, the
    // purple bar smeared sideways, the board untouched far from everything.
    const auto board = bgraAt(cairo, 10, 10);
    EXPECT_GE(board[0], 195);
    const auto disc = bgraAt(cairo, 400, 200);
    EXPECT_GT(disc[0], disc[2] + 80) << "the disc stays blue in front of its trail";
    // Four points beyond the disc's edge along the trail's direction of 20 degrees.
    const auto trail = bgraAt(cairo, 483, 230);
    EXPECT_GT(trail[2], trail[0] + 40) << "the trail is red";
    const auto glow = bgraAt(cairo, 2 * 315, 2 * 100);
    EXPECT_GT(glow[0], 150) << "light blue over the square";
    EXPECT_GT(glow[1], 150);
    const auto smear = bgraAt(cairo, 2 * 478, 2 * 100);
    EXPECT_LT(smear[1], 180) << "the bar's colour smeared beyond its edge";

    writeForALook(sheetOf({cairo, accelerated}, SheetLayout::Stacked), mondrel::test::picturePath("mondrel-blurs.png"));
    document->teardown();
}

TEST(BlurDocument, TheBlursReopenEqualWithTheSamePixelsAndWriteTheSameBytes)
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

    const auto& objects = readCanvas->objects();
    ASSERT_EQ(objects.size(), canvas->objects().size());
    auto trail = std::dynamic_pointer_cast<MNMotionBlurFilter>(objects[2]->filterCollection()->filters()[1]);
    ASSERT_TRUE(trail);
    EXPECT_EQ(trail->size(), 24.0f);
    EXPECT_EQ(trail->direction(), 20.0f);
    EXPECT_EQ(trail->colorHandle()->color()->r(), 0.9);
    EXPECT_EQ(trail->colorHandle()->colorsContainer(), readCanvas->colorsContainer());
    auto zoom = std::dynamic_pointer_cast<MNDistortZoomBlurFilter>(objects[5]->filterCollection()->filters()[1]);
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->amount(), 20.0f);
    EXPECT_EQ(zoom->centerX(), -0.5f);
    EXPECT_EQ(zoom->centerY(), 0.5f);

    auto again = MNDocument::archiveDocument(reopened);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *bytes) << "every key is written back as it was read";
    reopened->teardown();
    document->teardown();
}

// Writes the blurs seed of the document reader's fuzz target when MONDREL_WRITE_DOCUMENT_SEEDS
// names a folder: the scene above, one blur of each kind.
TEST(BlurDocument, WriteTheBlursSeedWhenAsked)
{
    writeDocumentSeedWhenAsked("blurs.mondrel", buildScene);
}
