// A canvas with the inner shadows and glows on shapes and on text, on white, and bright shapes
// over dark with an HDR glow in front and behind -- drawn at scale 2 through both context
// families into mondrel-inner-shadows.png for a person to look at; and the same canvas
// saved, reopened and drawn again, pixel for pixel and byte for byte.

#include "tests/core/shadows/ShadowTestSupport.h"
#include "tests/core/paths_text/TextTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/shadows/MNHDRGlowFilter.h"
#include "core/filters/shadows/MNInnerGlowFilter.h"
#include "core/filters/shadows/MNInnerGradientGlowFilter.h"
#include "core/filters/shadows/MNInnerGradientShadowFilter.h"
#include "core/filters/shadows/MNInnerShadowFilter.h"
#include "core/model/MNDocument.h"
#include "core/objects/MNStarObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "tests/support/TestOutput.h"

#include <cstdio>

using namespace shadowtest;
using platform::Color;
using platform::Rect;

namespace {

std::shared_ptr<MNTextObject> text(const std::shared_ptr<MNObjectsContainer>& canvas, const std::u16string& string,
                                   platform::Point position, Color color)
{
    auto object = MNTextObject::create(canvas);
    canvas->addObject(object);
    object->textContainer()->beginChanges();
    object->textContainer()->setFont(texttest::shippedFont(80));
    object->textContainer()->setText(string);
    object->textContainer()->endChanges();
    object->setPosition(position);
    added<MNFillWithColorFilter>(object)->setColor(color);
    return object;
}

// 900 x 440 points, y growing upwards. The upper band on white: a blue square with an inner
// shadow, an orange star with an inner glow, a white disc with an inner gradient shadow and two
// pale squares turned by 30 degrees with an inner gradient glow, not aligned and aligned. The
// middle: the words "Rim" (inner shadow) and "Glow" (inner glow). The lower band is dark: a
// yellow star with an HDR glow in front and a cyan disc with one behind.
void buildScene(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    canvas->setSize(platform::Size(900, 440));
    placeFilled<MNRectObject>(canvas, Rect(0, 0, 900, 440), Color::rgb(1, 1, 1, 1));

    auto square = placeFilled<MNRectObject>(canvas, Rect(20, 300, 110, 110), Color::rgb(0.3, 0.55, 0.95, 1));
    auto shadow = added<MNInnerShadowFilter>(square);
    shadow->setRadius(6);
    shadow->setXOffset(8);
    shadow->setYOffset(8);

    auto star = placeFilled<MNStarObject>(canvas, Rect(160, 290, 130, 130), Color::rgb(1, 0.6, 0.2, 1));
    added<MNInnerGlowFilter>(star)->setRadius(12);

    auto disc = placeFilled<MNEllipseObject>(canvas, Rect(320, 295, 120, 120), Color::rgb(1, 1, 1, 1));
    auto gradientShadow = added<MNInnerGradientShadowFilter>(disc);
    gradientShadow->setRadius(6);
    gradientShadow->setXOffset(10);
    gradientShadow->setYOffset(10);

    for (bool aligned : {false, true}) {
        const double x = aligned ? 690 : 500;
        auto turned = placeFilled<MNRectObject>(canvas, Rect(x, 300, 110, 110), Color::rgb(0.95, 0.95, 0.9, 1));
        const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
        // Turned about its centre.
        turned->setMaskTransform(platform::AffineTransform(110 * c, 110 * s, -110 * s, 110 * c,
                                                           x + 55 - 55 * c + 55 * s, 355 - 55 * s - 55 * c));
        auto glow = added<MNInnerGradientGlowFilter>(turned);
        glow->setRadius(14);
        glow->setOpacity(1.5f);
        glow->setAlignWithObjectTransform(aligned);
    }

    added<MNInnerShadowFilter>(text(canvas, u"Rim", platform::Point(150, 230), Color::rgb(0.85, 0.2, 0.2, 1)))->setRadius(3);
    added<MNInnerGlowFilter>(text(canvas, u"Glow", platform::Point(450, 230), Color::rgb(0.2, 0.3, 0.6, 1)))->setRadius(4);

    placeFilled<MNRectObject>(canvas, Rect(0, 0, 900, 170), Color::rgb(0.04, 0.04, 0.1, 1));
    auto bright = placeFilled<MNStarObject>(canvas, Rect(200, 20, 130, 130), Color::rgb(1, 0.9, 0.3, 1));
    added<MNHDRGlowFilter>(bright)->setRadius(10);
    auto behind = placeFilled<MNEllipseObject>(canvas, Rect(560, 30, 110, 110), Color::rgb(0.3, 0.9, 1, 1));
    auto back = added<MNHDRGlowFilter>(behind);
    back->setRadius(10);
    back->setPlacement(MNHDRGlowFilter::kPlacementBack);
}

} // namespace

TEST(InnerShadowPicture, ShapesAndTextWithInnerShadowsAndGlowsAndHDRGlowsInBothFamilies)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    buildScene(canvas);
    const double scale = 2;
    const platform::Image cairo = renderCanvas(canvas, 0, scale);
    const platform::Image accelerated = renderCanvas(canvas, 1, scale);
    ASSERT_EQ(cairo.width(), 1800);
    ASSERT_EQ(accelerated.width(), cairo.width());
    const auto at = [&](const platform::Image& image, double x, double y) { return bgraAt(image, int(x * scale), int(y * scale)); };
    for (const platform::Image* image : {&cairo, &accelerated}) {
        // The inner shadow darkens the blue square's left and top edges, not its right or bottom.
        EXPECT_LT(at(*image, 23, 355)[0], at(*image, 127, 355)[0] - 40);
        EXPECT_LT(at(*image, 75, 407)[0], at(*image, 75, 303)[0] - 40);
        // The inner glow tints the star's edge teal: more blue than the orange middle.
        EXPECT_GT(at(*image, 225, 300)[0], at(*image, 225, 355)[0] + 30);
        // The glow behind the disc lights up its surroundings.
        EXPECT_GT(at(*image, 556, 85)[1], 60);
    }
    // Round the HDR-glowing star the dark band lights up; far away it stays as it was.
    std::vector<std::shared_ptr<MNBaseFilter>> hdrGlows;
    for (const auto& object : canvas->objects())
        for (const auto& filter : object->filterCollection()->filters())
            if (std::dynamic_pointer_cast<MNHDRGlowFilter>(filter))
                hdrGlows.push_back(filter);
    ASSERT_EQ(hdrGlows.size(), 2u);
    for (const auto& glow : hdrGlows)
        glow->setEnabled(false);
    const platform::Image unlit = renderCanvas(canvas, 0, scale);
    for (const auto& glow : hdrGlows)
        glow->setEnabled(true);
    const auto litPixels = [&](double x0, double y0, double x1, double y1) {
        int lit = 0;
        for (double y = y0; y < y1; y += 1)
            for (double x = x0; x < x1; x += 1)
                lit += at(cairo, x, y)[2] > at(unlit, x, y)[2] + 30;
        return lit;
    };
    EXPECT_GT(litPixels(180, 5, 350, 165), 1500) << "round the star";
    EXPECT_EQ(litPixels(20, 20, 120, 150), 0) << "far from it";
    EXPECT_LT(differingPixels(cairo, accelerated, 24), cairo.width() * cairo.height() / 100)
        << "the families agree away from anti-aliased rims";

    writeForALook(sheetOf({cairo, accelerated}, SheetLayout::Stacked, platform::Color::rgb(0.6, 0.6, 0.6, 1)), mondrel::test::picturePath("mondrel-inner-shadows.png"));
    document->teardown();
}

TEST(InnerShadowDocument, AllFiveReopenEqualWithTheSamePixelsAndWriteTheSameBytes)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    auto canvas = document->primaryObjectsContainer();
    buildScene(canvas);
    const platform::Image before = renderCanvas(canvas, 0, 1);
    std::optional<platform::ValueData> bytes;
    auto reopened = reopenedDocument(document, &bytes);
    ASSERT_TRUE(reopened);
    auto readCanvas = reopened->primaryObjectsContainer();
    EXPECT_TRUE(samePixels(renderCanvas(readCanvas, 0, 1), before));
    ASSERT_EQ(readCanvas->objects().size(), canvas->objects().size());
    // Every filter of every object reads back with the values it was written with.
    for (std::size_t i = 0; i < canvas->objects().size(); ++i) {
        const auto written = canvas->objects()[i]->filterCollection()->filters();
        const auto readBack = readCanvas->objects()[i]->filterCollection()->filters();
        ASSERT_EQ(readBack.size(), written.size()) << i;
        for (std::size_t f = 0; f < written.size(); ++f) {
            EXPECT_EQ(&readBack[f]->objectClass(), &written[f]->objectClass());
            for (const char* key : {"radius", "xOffset", "opacity", "blendMode", "placement", "strength"})
                if (written[f]->respondsToKey(key)) {
                    EXPECT_EQ(floatOf(readBack[f]->valueForKey(key)) == floatOf(written[f]->valueForKey(key)) ||
                                  (readBack[f]->valueForKey(key).asInt32() &&
                                   *readBack[f]->valueForKey(key).asInt32() == *written[f]->valueForKey(key).asInt32()),
                              true)
                        << written[f]->displayNameKey() << " " << key;
                }
        }
    }
    auto again = MNDocument::archiveDocument(reopened);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *bytes) << "every key is written back as it was read";
    reopened->teardown();
    document->teardown();
}

// Writes the inner shadows seed of the document reader's fuzz target when
// MONDREL_WRITE_DOCUMENT_SEEDS names a folder: the scene above, one filter of each kind.
TEST(InnerShadowDocument, WriteTheInnerShadowsSeedWhenAsked)
{
    writeDocumentSeedWhenAsked("inner-shadows.mondrel", buildScene);
}
