// A canvas with one shape per shadow and glow on white -- a soft drop shadow down and to the
// right, a hard one of radius 0, a see-through shadow, an orange glow, a blur glow in the
// shape's colours and a bottom-shadow band -- drawn at scales 1 and 2 through both context
// families into mondrel-shadows-scale<n>.png for a person to look at; and the same canvas
// saved, reopened and drawn again, pixel for pixel.

#include "tests/core/shadows/ShadowTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/shadows/MNBlurGlowFilter.h"
#include "core/filters/shadows/MNBottomShadowFilter.h"
#include "core/filters/shadows/MNGlowFilter.h"
#include "core/filters/shadows/MNSeeThroughBottomShadowFilter.h"
#include "core/filters/shadows/MNSeeThroughShadowFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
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

// The scene, 760 x 200 points on white (y grows upwards): from left to right a blue square with a
// soft shadow down and to the right, a green star with a hard shadow, a red disc with a
// see-through shadow, a purple square with an orange glow, a yellow star with a blur glow and
// a teal bar standing on a bottom-shadow band (and a see-through band under a second bar).
void buildScene(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    canvas->setSize(platform::Size(760, 200));
    filled<MNRectObject>(canvas, Rect(0, 0, 760, 200), Color::rgb(1, 1, 1, 1));

    auto soft = filled<MNRectObject>(canvas, Rect(20, 70, 80, 80), Color::rgb(0.2, 0.4, 0.9, 1));
    auto dropShadow = added<MNShadowFilter>(soft);
    dropShadow->setRadius(4);
    dropShadow->setXOffset(8);
    dropShadow->setYOffset(8);

    auto star = filled<MNStarObject>(canvas, Rect(130, 60, 90, 90), Color::rgb(0.2, 0.7, 0.3, 1));
    auto hard = added<MNShadowFilter>(star);
    hard->setRadius(0);
    hard->setXOffset(6);
    hard->setYOffset(6);

    auto disc = filled<MNEllipseObject>(canvas, Rect(250, 60, 90, 90), Color::rgb(0.9, 0.15, 0.1, 1));
    auto seeThrough = added<MNSeeThroughShadowFilter>(disc);
    seeThrough->setRadius(3);
    seeThrough->setXOffset(10);
    seeThrough->setYOffset(10);
    seeThrough->setOpacity(0.8f);
    seeThrough->setSeeThroughFactor(0.7);

    auto square = filled<MNRectObject>(canvas, Rect(390, 70, 70, 70), Color::rgb(0.5, 0.2, 0.7, 1));
    added<MNGlowFilter>(square)->setRadius(8);

    auto yellow = filled<MNStarObject>(canvas, Rect(500, 60, 90, 90), Color::rgb(1, 0.8, 0.1, 1));
    auto blurGlow = added<MNBlurGlowFilter>(yellow);
    blurGlow->setRadius(6);
    blurGlow->setOpacity(1.5f);

    auto bar = filled<MNRectObject>(canvas, Rect(630, 90, 100, 60), Color::rgb(0.1, 0.6, 0.6, 1));
    auto band = added<MNBottomShadowFilter>(bar);
    band->setXBlurRadius(5);
    band->setYBlurRadius(3);
    auto small = filled<MNEllipseObject>(canvas, Rect(640, 20, 80, 30), Color::rgb(0.9, 0.4, 0.1, 1));
    auto seeThroughBand = added<MNSeeThroughBottomShadowFilter>(small);
    seeThroughBand->setYBlurRadius(2);
}

platform::Image render(const std::shared_ptr<MNObjectsContainer>& canvas, std::int32_t family, double scale)
{
    return renderCanvas(canvas, family, scale);
}

} // namespace

TEST(ShadowPicture, EveryShadowAndGlowOnWhiteInBothFamiliesAtScales1And2)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    buildScene(canvas);
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const platform::Image cairo = render(canvas, 0, scale);
        const platform::Image accelerated = render(canvas, 1, scale);
        ASSERT_EQ(cairo.width(), int(760 * scale));
        ASSERT_EQ(accelerated.width(), cairo.width());
        const auto at = [&](const platform::Image& image, double x, double y) {
            return bgraAt(image, int(x * scale), int(y * scale));
        };
        for (const platform::Image* image : {&cairo, &accelerated}) {
            // The soft shadow down and to the right of the blue square: grey, darker nearer.
            const auto shadow = at(*image, 104, 75);
            EXPECT_LT(shadow[2], 200);
            EXPECT_NEAR(shadow[0], shadow[2], 2) << "grey";
            EXPECT_GT(at(*image, 112, 75)[2], shadow[2]) << "softer further out";
            EXPECT_TRUE(near(at(*image, 15, 150), {255, 255, 255, 255}, 1)) << "nothing up and to the left";
            // The hard shadow: one flat grey (black at 0.6 over white) up to its edge, no soft
            // rim beyond the anti-aliased one.
            int flat = 0, between = 0;
            for (double y = 40; y < 160; y += 1 / scale)
                for (double x = 125; x < 235; x += 1 / scale) {
                    const auto p = at(*image, x, y);
                    if (p[1] > p[0] + 20)
                        continue; // the green star
                    flat += near(p, {102, 102, 102, 255}, 3);
                    between += p[0] > 110 && p[0] < 245;
                }
            EXPECT_GT(flat, 150 * scale * scale);
            EXPECT_LT(between, flat / 2);
            // The orange glow round the purple square: orange, fading out.
            const auto glow = at(*image, 386, 105);
            EXPECT_GT(glow[2], 240);
            EXPECT_LT(glow[0], 200);
            EXPECT_LT(glow[1], glow[2]);
            // The blur glow: yellow bleeding beyond the star's tips.
            std::array<int, 4> bleed{255, 255, 255, 255};
            for (double x = 500; x < 590; x += 1)
                if (at(*image, x, 148)[0] < bleed[0])
                    bleed = at(*image, x, 148);
            EXPECT_LT(bleed[0], 230) << "yellow has no blue";
            EXPECT_GT(bleed[1], bleed[0] + 5);
            EXPECT_GT(bleed[2], bleed[0] + 5);
            // The band under the teal bar: darker under its lower edge than far below it.
            EXPECT_LT(at(*image, 680, 89)[1], 250);
            EXPECT_TRUE(near(at(*image, 680, 70), {255, 255, 255, 255}, 1));
        }
        EXPECT_LT(differingPixels(cairo, accelerated, 24), cairo.width() * cairo.height() / 100)
            << "the families agree away from anti-aliased rims";

        writeForALook(sheetOf({cairo, accelerated}, SheetLayout::Stacked, platform::Color::rgb(0.85, 0.85, 0.85, 1)), mondrel::test::picturePath("mondrel-shadows-scale") + std::to_string(int(scale)) + ".png");
    }
    document->teardown();
}

TEST(ShadowDocument, AllSixReopenEqualWithTheSamePixelsAndWriteTheSameBytes)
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
    ASSERT_EQ(objects.size(), canvas->objects().size());
    auto seeThrough = std::dynamic_pointer_cast<MNSeeThroughShadowFilter>(objects[3]->filterCollection()->filters()[1]);
    ASSERT_TRUE(seeThrough);
    EXPECT_EQ(seeThrough->radius(), 3);
    EXPECT_EQ(seeThrough->xOffset(), 10);
    EXPECT_EQ(seeThrough->seeThroughFactor(), double(0.7f));
    EXPECT_EQ(seeThrough->colorHandle()->colorsContainer(), readCanvas->colorsContainer());
    auto glow = std::dynamic_pointer_cast<MNGlowFilter>(objects[4]->filterCollection()->filters()[1]);
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->colorHandle()->color()->g(), double(0.4f));
    auto band = std::dynamic_pointer_cast<MNBottomShadowFilter>(objects[6]->filterCollection()->filters()[1]);
    ASSERT_TRUE(band);
    EXPECT_EQ(band->xBlurRadius(), 5);
    EXPECT_EQ(band->yBlurRadius(), 3);

    auto again = MNDocument::archiveDocument(reopened);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *bytes) << "every key is written back as it was read";
    reopened->teardown();
    document->teardown();
}

// Writes the shadows seed of the document reader's fuzz target when MONDREL_WRITE_DOCUMENT_SEEDS
// names a folder: the scene above, one filter of each kind.
TEST(ShadowDocument, WriteTheShadowsSeedWhenAsked)
{
    writeDocumentSeedWhenAsked("shadows.mondrel", buildScene);
}
