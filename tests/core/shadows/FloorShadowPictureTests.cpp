// A floor scene at scale 2 for a person to look at (mondrel-floor-shadows.png, both context
// families one above the other): a star casting a long flat shadow at 135 degrees, a square with
// a perspective shadow, a disc with an inverted perspective shadow and, above them, three shapes
// with a plain, a rippled and a progressively blurred reflection; and the same scene saved,
// reopened and drawn again with every key written back as it was read.

#include "tests/core/shadows/ShadowTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/shadows/MNFlatShadowFilter.h"
#include "core/filters/shadows/MNInvertedPerspectiveShadowFilter.h"
#include "core/filters/shadows/MNPerspectiveShadowFilter.h"
#include "core/filters/shadows/MNReflectionFilter.h"
#include "core/model/MNDocument.h"
#include "core/objects/MNStarObject.h"
#include "tests/support/TestOutput.h"

#include <cstdio>
#include <cstring>

using namespace shadowtest;
using platform::Color;
using platform::Rect;

namespace {

template <class T> std::shared_ptr<T> filled(const std::shared_ptr<MNObjectsContainer>& canvas, const Rect& frame, Color color)
{
    return placeFilled<T>(canvas, frame, color);
}

// 600 x 260 points on a pale floor (y grows upwards): a teal star with a long shadow down and to
// the right, an orange square whose perspective shadow rises behind it, slanted to the right,
// and a purple disc whose inverted shadow hangs below it.
void buildScene(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    canvas->setSize(platform::Size(600, 400));
    filled<MNRectObject>(canvas, Rect(0, 0, 600, 400), Color::rgb(0.93, 0.91, 0.86, 1));

    auto star = filled<MNStarObject>(canvas, Rect(40, 110, 110, 110), Color::rgb(0.1, 0.6, 0.6, 1));
    auto flat = added<MNFlatShadowFilter>(star);
    flat->setShadowLength(90);
    flat->setShadowAngle(135);

    auto square = filled<MNRectObject>(canvas, Rect(250, 60, 100, 100), Color::rgb(0.95, 0.55, 0.1, 1));
    auto perspective = added<MNPerspectiveShadowFilter>(square);
    perspective->setXOffset(60);
    perspective->setHeight(0.7f);
    perspective->setRadius(2);

    auto disc = filled<MNEllipseObject>(canvas, Rect(440, 120, 100, 100), Color::rgb(0.5, 0.25, 0.7, 1));
    auto inverted = added<MNInvertedPerspectiveShadowFilter>(disc);
    inverted->setXOffset(20);
    inverted->setHeight(0.5f);
    inverted->setRadius(1.5f);

    // Reflections on a glossy floor: plain, rippled, blurred towards the far end.
    auto plain = filled<MNRectObject>(canvas, Rect(60, 300, 80, 70), Color::rgb(0.85, 0.2, 0.25, 1));
    added<MNReflectionFilter>(plain);
    auto rippled = filled<MNStarObject>(canvas, Rect(250, 300, 80, 80), Color::rgb(0.2, 0.45, 0.9, 1));
    auto ripple = added<MNReflectionFilter>(rippled);
    ripple->setWaveDistortionFrequency(6);
    ripple->setWaveDistortionStrength(4);
    auto blurredDisc = filled<MNEllipseObject>(canvas, Rect(440, 300, 80, 80), Color::rgb(0.2, 0.7, 0.3, 1));
    auto blurred = added<MNReflectionFilter>(blurredDisc);
    blurred->setEndBlur(6);
}

platform::Image render(const std::shared_ptr<MNObjectsContainer>& canvas, std::int32_t family, double scale)
{
    return renderCanvas(canvas, family, scale);
}

} // namespace

TEST(FloorShadowPicture, AStarWithALongShadowAndSquaresStandingOnTheFloorAtScale2)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    buildScene(canvas);
    const double scale = 2;
    const platform::Image cairo = render(canvas, 0, scale);
    const platform::Image accelerated = render(canvas, 1, scale);
    ASSERT_EQ(cairo.width(), 1200);
    ASSERT_EQ(accelerated.width(), 1200);
    const auto at = [&](const platform::Image& image, double x, double y) { return bgraAt(image, int(x * scale), int(y * scale)); };
    const auto floorColour = at(cairo, 10, 10);
    for (const platform::Image* image : {&cairo, &accelerated}) {
        // The long shadow: darker than the floor beside the star, lighter again far along it.
        const auto nearStar = at(*image, 150, 130);
        const auto farAlong = at(*image, 200, 75);
        EXPECT_LT(nearStar[1], floorColour[1] - 40);
        EXPECT_GT(farAlong[1], nearStar[1] + 20);
        EXPECT_TRUE(near(at(*image, 20, 235), floorColour, 2)) << "nothing up and to the left";
        // The perspective shadow shows right of the square, above its base.
        EXPECT_LT(at(*image, 365, 80)[1], floorColour[1] - 20);
        EXPECT_TRUE(near(at(*image, 300, 40), floorColour, 2)) << "nothing below the square";
        // The inverted shadow hangs below the disc.
        EXPECT_LT(at(*image, 490, 110)[1], floorColour[1] - 20);
        // The red square's reflection just below it, red and fading downwards.
        const auto mirrorTop = at(*image, 100, 297);
        const auto mirrorFar = at(*image, 100, 268);
        EXPECT_GT(mirrorTop[2], mirrorTop[1] + 60) << "red";
        EXPECT_LT(std::abs(mirrorFar[1] - floorColour[1]), std::abs(mirrorTop[1] - floorColour[1]));
    }
    writeForALook(sheetOf({cairo, accelerated}, SheetLayout::Stacked, platform::Color::rgb(0.5, 0.5, 0.5, 1)), mondrel::test::picturePath("mondrel-floor-shadows.png"));
    document->teardown();
}

TEST(FloorShadowDocument, TheFloorShadowsReopenEqualAndWriteTheSameBytes)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    buildScene(canvas);
    const platform::Image before = render(canvas, 0, 1);
    std::optional<platform::ValueData> bytes;
    auto reopened = reopenedDocument(document, &bytes);
    ASSERT_TRUE(reopened);
    auto readCanvas = reopened->primaryObjectsContainer();
    EXPECT_TRUE(samePixels(render(readCanvas, 0, 1), before));
    const auto& objects = readCanvas->objects();
    ASSERT_EQ(objects.size(), 7u);
    auto flat = std::dynamic_pointer_cast<MNFlatShadowFilter>(objects[1]->filterCollection()->filters()[1]);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->shadowLength(), 90);
    EXPECT_EQ(flat->colorHandle()->colorsContainer(), readCanvas->colorsContainer());
    auto perspective = std::dynamic_pointer_cast<MNPerspectiveShadowFilter>(objects[2]->filterCollection()->filters()[1]);
    ASSERT_TRUE(perspective);
    EXPECT_EQ(perspective->xOffset(), 60);
    auto inverted = std::dynamic_pointer_cast<MNInvertedPerspectiveShadowFilter>(objects[3]->filterCollection()->filters()[1]);
    ASSERT_TRUE(inverted);
    EXPECT_EQ(inverted->height(), 0.5f);
    auto ripple = std::dynamic_pointer_cast<MNReflectionFilter>(objects[5]->filterCollection()->filters()[1]);
    ASSERT_TRUE(ripple);
    EXPECT_EQ(ripple->waveDistortionFrequency(), 6);
    EXPECT_EQ(ripple->tintColorHandle()->colorsContainer(), readCanvas->colorsContainer());
    auto again = MNDocument::archiveDocument(reopened);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *bytes) << "every key is written back as it was read";
    reopened->teardown();
    document->teardown();
}

// Writes the floor-shadows seed of the document reader's fuzz target when
// MONDREL_WRITE_DOCUMENT_SEEDS names a folder.
TEST(FloorShadowDocument, WriteTheFloorShadowsSeedWhenAsked)
{
    writeDocumentSeedWhenAsked("floor-shadows.mondrel", buildScene);
}
