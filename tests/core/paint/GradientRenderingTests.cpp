/*
 * Draws gradients into small bitmaps and compares single pixels, first through the helper that
 * works out points and fills, then through the gradient model with its steps, modifiers and cached
 * sample records. The model tests share a fixture whose list of gradients is torn down before the
 * palette fixture. Most expected colours follow from how far a pixel lies between start and end,
 * so moving a point, radius or step position means working the numbers out again. Other tests read
 * the model's further outputs: PDF text, SVG nodes, a recoloured image and the bytes of a blend
 * over a picture.
 */
#include "PaintTestSupport.h"

#include "core/helpers/HVGradientsHelper.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"

#include "platform/graphics/Gradient.h"
#include "platform/graphics/Path.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <numbers>

using namespace painttest;
using ::testing::Not;

namespace {

constexpr double kPi = std::numbers::pi;

// Expected ends for one angle in radians, on the 100 x 50 rect of the test below.
struct AngleCase {
    double angle;
    platform::Point start, stop;
};

TEST(GradientsHelper, StartAndStopPointsCoverTheRectAtAnAngle)
{
    const platform::Rect rect(0, 0, 100, 50);
    // Angle 0 runs towards smaller y and a quarter turn towards larger x, with the start in a
    // different corner for each quarter. Whole turns do not count: -pi/2, 3pi/2 and 7pi/2 give the
    // same points, and 2pi gives those of 0.
    const AngleCase cases[] = {
        {0, {0, 50}, {0, 0}},
        {kPi / 2, {0, 0}, {100, 0}},
        {kPi, {100, 0}, {100, 50}},
        {-kPi / 2, {100, 50}, {0, 50}},
        {3 * kPi / 2, {100, 50}, {0, 50}},
        {7 * kPi / 2, {100, 50}, {0, 50}},
        {2 * kPi, {0, 50}, {0, 0}},
    };
    for (const auto& c : cases) {
        const auto start = HVGradientsHelper::startPointForDrawingGradientInRectWithAngle(rect, c.angle);
        const auto stop = HVGradientsHelper::stopPointForDrawingGradientInRectWithAngle(rect, c.angle);
        EXPECT_NEAR(start.x, c.start.x, 1e-4) << c.angle;
        EXPECT_NEAR(start.y, c.start.y, 1e-4) << c.angle;
        EXPECT_NEAR(stop.x, c.stop.x, 1e-4) << c.angle;
        EXPECT_NEAR(stop.y, c.stop.y, 1e-4) << c.angle;
    }
    // At 45 degrees the stop point is the opposite corner projected onto the axis.
    const auto stop = HVGradientsHelper::stopPointForDrawingGradientInRectWithAngle(platform::Rect(0, 0, 100, 100), kPi / 4);
    // On a square the axis at 45 degrees is the diagonal itself, so the projection leaves the
    // corner (100, 0) where it is.
    EXPECT_NEAR(stop.x, 100, 1e-3);
    EXPECT_NEAR(stop.y, 0, 1e-3);
    // The gradient model gives the same points.
    EXPECT_EQ(MNGradient::stopPointForDrawingGradientInRectWithAngle(rect, 1.0).x,
              HVGradientsHelper::stopPointForDrawingGradientInRectWithAngle(rect, 1.0).x);
}

TEST(GradientsHelper, IntersectionOfLines)
{
    // The arguments are direction then location, for one line after the other. The points (t, t)
    // and (s, 10 - s) meet at t = s = 5.
    auto p = HVGradientsHelper::intersectionPointForLine1DirectionVectorLocationVectorAndLine2DirectionVectorLocationVector(
        {1, 1}, {0, 0}, {1, -1}, {0, 10});
    EXPECT_NEAR(p.x, 5, 1e-9);
    EXPECT_NEAR(p.y, 5, 1e-9);
    // The first line has no direction, so there is no point to find. The result is NaN and not an
    // error, and callers have to test for it.
    p = HVGradientsHelper::intersectionPointForLine1DirectionVectorLocationVectorAndLine2DirectionVectorLocationVector(
        {0, 0}, {0, 0}, {1, 0}, {0, 1});
    EXPECT_TRUE(std::isnan(p.x));
    p = HVGradientsHelper::intersectionPointForLine1DirectionVectorLocationVectorAndLine2DirectionVectorLocationVector(
        {1, 0}, {0, 0}, {2, 0}, {0, 1});
    EXPECT_FALSE(std::isfinite(p.x) && std::isfinite(p.y)); // parallel
}

TEST(GradientsHelper, TwoStepLinearWithAndWithoutExtension)
{
    const platform::Color red = platform::Color::rgb(1, 0, 0), blue = platform::Color::rgb(0, 0, 1);
    auto plain = platform::GraphicsContext::createBitmap(platform::Size(100, 10));
    // This form does not extend past its points. Pixel 21 is (21 - 20) / 60 of the way, about
    // 0.017, which takes red down to 251 and blue up to 4; pixels 5 and 95 lie outside and stay
    // empty.
    HVGradientsHelper::drawGradientFromPointToPointWithPlattformStartColorAndPlattformEndColorInContext(
        {20, 5}, {80, 5}, red, blue, *plain);
    EXPECT_THAT(pixelAt(*plain, 50, 5), PixelNear(128, 0, 127, 255));
    EXPECT_THAT(pixelAt(*plain, 21, 5), PixelNear(251, 0, 4, 255));
    EXPECT_EQ(pixelAt(*plain, 5, 5)[3], 0);
    EXPECT_EQ(pixelAt(*plain, 95, 5)[3], 0);

    auto extended = platform::GraphicsContext::createBitmap(platform::Size(100, 10));
    // The two flags at the end extend the first colour before the start and the last colour after
    // the end, so the pixels left empty above are now filled.
    HVGradientsHelper::drawGradientFromPointToPointWithPlattformColorsAndLocationsInContextDrawsBeforeStartPointDrawsAfterStartPoint(
        {20, 5}, {80, 5}, {red, blue}, std::nullopt, *extended, true, true);
    EXPECT_THAT(pixelAt(*extended, 5, 5), PixelNear(255, 0, 0, 255));
    EXPECT_THAT(pixelAt(*extended, 95, 5), PixelNear(0, 0, 255, 255));

    // Three colours without locations sit at 0, 0.5 and 1.
    auto three = platform::GraphicsContext::createBitmap(platform::Size(100, 10));
    HVGradientsHelper::drawGradientFromPointToPointWithPlattformColorsAndLocationsInContext(
        {0, 5}, {100, 5}, {red, platform::Color::rgb(0, 1, 0), blue}, std::nullopt, *three);
    EXPECT_THAT(pixelAt(*three, 50, 5), PixelNear(0, 252, 2, 255));

    // Mismatched counts draw nothing.
    auto none = platform::GraphicsContext::createBitmap(platform::Size(100, 10));
    // Two colours with one location. This call and the radial one below share a bitmap, and (50,
    // 5) lies within reach of both, so a single check covers them.
    HVGradientsHelper::drawGradientFromPointToPointWithPlattformColorsAndLocationsInContext(
        {0, 5}, {100, 5}, {red, blue}, std::vector<float>{0}, *none);
    // Unlike the linear form, which spreads colours evenly when it gets no locations, the radial
    // form draws nothing without them.
    HVGradientsHelper::drawRadialGradientFromCenterPointToCenterPointWithStartRadiusToEndRadiusWithPlattformColorsAndLocationsInContext(
        {50, 5}, {50, 5}, 0, 40, {red, blue}, std::nullopt, *none);
    EXPECT_EQ(pixelAt(*none, 50, 5)[3], 0);
}

TEST(GradientsHelper, RadialWithAndWithoutExtension)
{
    const platform::Color red = platform::Color::rgb(1, 0, 0), blue = platform::Color::rgb(0, 0, 1);
    auto plain = platform::GraphicsContext::createBitmap(platform::Size(100, 100));
    // Without extension only the ring between radius 10 and 30 is painted, so the hole in the
    // middle stays empty as well as the outside.
    HVGradientsHelper::drawRadialGradientFromCenterPointToCenterPointWithStartRadiusToEndRadiusWithPlattformStartColorAndPlattformEndColorInContext(
        {50, 50}, {50, 50}, 10, 30, red, blue, *plain);
    // The pixel's centre lies 20.5 from the centre: (20.5 - 10) / 20 of the way.
    EXPECT_THAT(pixelAt(*plain, 70, 50), PixelNear(121, 0, 134, 255));
    EXPECT_EQ(pixelAt(*plain, 50, 50)[3], 0); // inside the start circle
    EXPECT_EQ(pixelAt(*plain, 95, 50)[3], 0); // outside the end circle

    auto extended = platform::GraphicsContext::createBitmap(platform::Size(100, 100));
    // With both flags set, the disc inside the start circle takes the first colour and the area
    // beyond the end circle the last. The locations are spelled out because this form needs them.
    HVGradientsHelper::drawRadialGradientFromCenterPointToCenterPointWithStartRadiusToEndRadiusWithPlattformColorsAndLocationsInContextDrawsBeforeStartPointDrawsAfterStartPoint(
        {50, 50}, {50, 50}, 10, 30, {red, blue}, std::vector<float>{0, 1}, *extended, true, true);
    EXPECT_THAT(pixelAt(*extended, 50, 50), PixelNear(255, 0, 0, 255));
    EXPECT_THAT(pixelAt(*extended, 95, 50), PixelNear(0, 0, 255, 255));
}

// The model's drawing -------------------------------------------------------------------------

class GradientDrawing : public PaletteFixture {
protected:
    // The gradients go before the base fixture's own teardown, while what that fixture set up is
    // still there.
    void TearDown() override
    {
        for (const auto& g : gradients)
            g->teardown();
        PaletteFixture::TearDown();
    }
    // Makes a gradient of two steps and registers it for teardown. A test that creates one in
    // another way has to add it to the list itself.
    std::shared_ptr<MNGradient> gradient(float r0, float g0, float b0, float a0, float r1, float g1, float b1, float a1)
    {
        auto g = MNGradient::createWithStartAndEnd(r0, g0, b0, a0, r1, g1, b1, a1);
        gradients.push_back(g);
        return g;
    }
    std::vector<std::shared_ptr<MNGradient>> gradients;
};

TEST_F(GradientDrawing, LinearExtendsPastItsEndsIntoTheRect)
{
    auto g = gradient(1, 0, 0, 1, 0, 0, 1, 1);
    auto context = platform::GraphicsContext::createBitmap(platform::Size(100, 20));
    // The points cover just the middle half of the rect. Pixels 5 and 95 lie outside the points
    // but inside the rect, so they take the end colours; pixel 50 is (50 - 25) / 50 = half way.
    g->drawInRectFromPointToPointInContextIsVectorWithBlendModeAndColorModifiers(
        platform::Rect(0, 0, 100, 20), {25, 10}, {75, 10}, *context, false, platform::BlendMode::Normal, {});
    EXPECT_THAT(pixelAt(*context, 5, 10), PixelNear(255, 0, 0, 255));
    EXPECT_THAT(pixelAt(*context, 50, 10), PixelNear(128, 0, 127, 255));
    EXPECT_THAT(pixelAt(*context, 95, 10), PixelNear(0, 0, 255, 255));

    // Steps at the same position: the one earlier in the list wins.
    auto extra = g->addGradientStep();
    extra->setPosition(1.0f);
    // The added step is green and shares position 1 with the blue end step, which stands before it
    // in the list. Pixel 95 therefore stays blue.
    extra->colorHandle()->color()->setRAndGAndBAndAFromColorHandle(0, 1, 0, 1, extra->colorHandle());
    auto again = platform::GraphicsContext::createBitmap(platform::Size(100, 20));
    g->drawInRectFromPointToPointInContextIsVectorWithBlendModeAndColorModifiers(
        platform::Rect(0, 0, 100, 20), {25, 10}, {75, 10}, *again, false, platform::BlendMode::Normal, {});
    EXPECT_THAT(pixelAt(*again, 95, 10), PixelNear(0, 0, 255, 255));
}

TEST_F(GradientDrawing, RadialDrawsBetweenItsCirclesAndBeyond)
{
    auto g = gradient(1, 0, 0, 1, 0, 0, 1, 1);
    auto context = platform::GraphicsContext::createBitmap(platform::Size(100, 100));
    g->drawRadialWithStartCenterToEndCenterWithStartRadiusAndEndRadiusInContextIsVectorWithBlendModeInRectAndColorModifiers(
        {50, 50}, {50, 50}, 0, 40, *context, false, platform::BlendMode::Normal, platform::Rect(0, 0, 100, 100), {});
    // Pixel centres lie half a pixel off the lattice: 0.7 and 20.5 from the centre.
    EXPECT_THAT(pixelAt(*context, 50, 50), PixelNear(250, 0, 5, 255));
    // 20.5 / 40 = 0.5125 of the way: red 255 x 0.4875 = 124 and blue 131.
    EXPECT_THAT(pixelAt(*context, 70, 50), PixelNear(124, 0, 131, 255));
    EXPECT_THAT(pixelAt(*context, 50, 5), PixelNear(0, 0, 255, 255)); // past the end circle

    // A start radius above the end radius is drawn from end - 1 to end.
    auto reversed = platform::GraphicsContext::createBitmap(platform::Size(100, 100));
    // Start 20 and end 10 become 9 and 10. Pixel 55 is about 5.5 from the centre, inside 9, so
    // red; pixel 65 is about 15.5 away, beyond 10, so blue.
    g->drawRadialWithStartCenterToEndCenterWithStartRadiusAndEndRadiusInContextIsVectorWithBlendModeInRectAndColorModifiers(
        {50, 50}, {50, 50}, 20, 10, *reversed, false, platform::BlendMode::Normal, platform::Rect(0, 0, 100, 100), {});
    EXPECT_THAT(pixelAt(*reversed, 55, 50), PixelNear(255, 0, 0, 255));
    EXPECT_THAT(pixelAt(*reversed, 65, 50), PixelNear(0, 0, 255, 255));

    // A start circle touching the end circle's edge is moved inside: the whole plane is painted.
    auto touching = platform::GraphicsContext::createBitmap(platform::Size(100, 100));
    // The centres are 30 apart and 30 + 10 = 40, so the circles touch at (90, 50). Extended as
    // they stand, all the circles would touch the line x = 90 there and nothing to its right would
    // be painted; pixel (99, 50) tests that side.
    g->drawRadialWithStartCenterToEndCenterWithStartRadiusAndEndRadiusInContextIsVectorWithBlendModeInRectAndColorModifiers(
        {80, 50}, {50, 50}, 10, 40, *touching, false, platform::BlendMode::Normal, platform::Rect(0, 0, 100, 100), {});
    EXPECT_EQ(pixelAt(*touching, 99, 50)[3], 255);
    EXPECT_EQ(pixelAt(*touching, 2, 98)[3], 255);
}

TEST_F(GradientDrawing, AngleOf180RunsFromTopToBottom)
{
    auto g = gradient(1, 0, 0, 1, 0, 0, 1, 1);
    auto context = platform::GraphicsContext::createBitmap(platform::Size(100, 50));
    // The angle is in degrees here, while the helper takes radians, and the two do not share a
    // zero: 270 below starts red at x = 0, where 3pi/2 in the helper starts at x = 100.
    g->drawInRectWithAngleInContextIsVectorWithBlendMode(platform::Rect(0, 0, 100, 50), 180, *context, false,
                                                         platform::BlendMode::Normal);
    // The middle of the outermost row is half a pixel from the edge: 0.5 / 50 = 0.01 of the way,
    // so red is 252 instead of 255.
    EXPECT_THAT(pixelAt(*context, 50, 49), PixelNear(252, 0, 2, 255));
    EXPECT_THAT(pixelAt(*context, 50, 0), PixelNear(2, 0, 252, 255));
    auto sideways = platform::GraphicsContext::createBitmap(platform::Size(100, 50));
    g->drawInRectWithAngleInContextIsVectorWithBlendMode(platform::Rect(0, 0, 100, 50), 270, *sideways, false,
                                                         platform::BlendMode::Normal);
    EXPECT_THAT(pixelAt(*sideways, 0, 25), PixelNear(254, 0, 1, 255));
}

TEST_F(GradientDrawing, TranslucentGradientsReachVectorOutputAsImages)
{
    // Draws into a PDF and returns its bytes as text to search. The context is closed before the
    // output is read, since a PDF is complete only once it has been finished.
    auto pdfText = [](const std::shared_ptr<MNGradient>& g) {
        auto pdf = platform::GraphicsContext::createPDF(platform::Rect(0, 0, 100, 50));
        g->drawInRectFromPointToPointInContextIsVectorWithBlendModeAndColorModifiers(
            platform::Rect(0, 0, 100, 50), {0, 25}, {100, 25}, *pdf, false, platform::BlendMode::Normal, {});
        pdf->close();
        return std::string(pdf->outputData().begin(), pdf->outputData().end());
    };
    const std::string opaque = pdfText(gradient(1, 0, 0, 1, 0, 0, 1, 1));
    EXPECT_NE(opaque.find("/ShadingType"), std::string::npos);
    // One step with alpha below 1 is enough to switch the whole gradient from a shading to an
    // image.
    const std::string translucent = pdfText(gradient(1, 0, 0, 1, 0, 0, 1, 0.5f));
    EXPECT_EQ(translucent.find("/ShadingType"), std::string::npos);
    EXPECT_NE(translucent.find("/Image"), std::string::npos);
}

// GPU sample record ----------------------------------------------------------------------------

class Invert : public MNColorModifier {
public:
    // Changes the colour in place, as values from 0 to 1, and leaves alpha as it is.
    void colorModifyRedGreenBlueAlpha(double* r, double* g, double* b, double*) const override
    {
        *r = 1 - *r;
        *g = 1 - *g;
        *b = 1 - *b;
    }
    // May stay constant because the modifier has no settings that could change its result.
    std::int64_t changeMagicNumberForCaches() const override { return 1; }
};

class HalfAlpha : public MNColorModifier {
public:
    void colorModifyRedGreenBlueAlpha(double*, double*, double*, double* a) const override { *a *= 0.5; }
    std::int64_t changeMagicNumberForCaches() const override { return 2; }
};

// The record is read through raw offsets on purpose: samples of four floats, 16 bytes each, and
// then the count at 246 x 16 = 3936. Changing the number of samples or the order of the fields
// breaks this test even where code using the struct by name still compiles.
TEST_F(GradientDrawing, TheSampleRecordHasItsLayoutAndIsShared)
{
    auto g = gradient(1, 0, 0, 1, 0, 0, 1, 0.5f);
    auto record = g->gradientColorsStructPremultipliedWithColorModifiers(true, {});
    ASSERT_TRUE(record);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(record.get());
    std::int32_t count = 0;
    std::memcpy(&count, bytes + 3936, 4);
    EXPECT_EQ(count, 246);
    float first[4], last[4], middle[4];
    std::memcpy(first, bytes, 16);
    std::memcpy(last, bytes + 245 * 16, 16);
    std::memcpy(middle, bytes + 16 * 122, 16);
    EXPECT_EQ(first[0], 1.0f);
    EXPECT_EQ(first[3], 1.0f);
    EXPECT_EQ(last[2], 0.5f); // premultiplied by alpha 0.5
    EXPECT_EQ(last[3], 0.5f);
    // Sample 122 of 0 to 245 is about 0.498 of the way, so alpha is 1 - 0.249 = 0.751 and red,
    // multiplied by it, 0.502 x 0.751 = 0.377.
    const float u = 122.0f / 245.0f;
    EXPECT_NEAR(middle[3], 1.0f - 0.5f * u, 1e-5f);
    EXPECT_NEAR(middle[0], (1.0f - u) * middle[3], 1e-5f);

    // Equal arguments give the same shared record as long as the gradient is unchanged.
    EXPECT_EQ(g->gradientColorsStructPremultipliedWithColorModifiers(true, {}), record);
    // Moving a step makes the next request build a new record. The old one is not overwritten, so
    // a holder can go on reading it.
    g->gradientSteps()[0]->setPosition(0.1f);
    auto renewed = g->gradientColorsStructPremultipliedWithColorModifiers(true, {});
    EXPECT_NE(renewed, record);
    EXPECT_EQ(first[0], reinterpret_cast<const float*>(record.get())[0]); // the held record is intact
    float sample10[4];
    std::memcpy(sample10, reinterpret_cast<const std::uint8_t*>(renewed.get()) + 16 * 10, 16);
    // Sample 10 stands at 10 / 245 = 0.041, below the first step's new position of 0.1.
    EXPECT_EQ(sample10[0], 1.0f); // before the first step: its colour
}

TEST_F(GradientDrawing, ModifiersApplyAndKeyTheRecordByOrder)
{
    auto g = gradient(1, 0, 0, 1, 0, 0, 1, 1);
    auto invert = std::make_shared<Invert>();
    auto half = std::make_shared<HalfAlpha>();
    auto inverted = g->gradientColorsStructPremultipliedWithColorModifiers(true, {invert});
    // The start is red, (1, 0, 0), and becomes (0, 1, 1).
    EXPECT_EQ(inverted->samples[0][0], 0.0f);
    EXPECT_EQ(inverted->samples[0][1], 1.0f);
    EXPECT_EQ(inverted->samples[0][2], 1.0f);
    // The order of modifiers is part of the key. Inverting leaves alpha alone and halving leaves
    // the colour alone, so both orders give the same values, yet they get records of their own.
    auto ab = g->gradientColorsStructPremultipliedWithColorModifiers(true, {invert, half});
    auto ba = g->gradientColorsStructPremultipliedWithColorModifiers(true, {half, invert});
    EXPECT_NE(ab, ba);
    EXPECT_EQ(ab->samples[0][3], 0.5f);
    // Green is 1 after inverting and is stored multiplied by the halved alpha: 1 x 0.5.
    EXPECT_EQ(ab->samples[0][1], 0.5f);
    // One record each for {invert}, {invert, half} and {half, invert}.
    EXPECT_EQ(g->numberOfCachedRecords(), 3u);

    // The cache stays bounded however many settings come along.
    std::vector<std::shared_ptr<MNColorModifier>> many;
    for (int i = 0; i < 200; ++i) {
        // Keeping the modifiers alive in the list gives them 200 different addresses; a freed one
        // could hand its address to the next.
        many.push_back(std::make_shared<Invert>());
        g->gradientColorsStructPremultipliedWithColorModifiers(true, {many.back()});
    }
    EXPECT_LE(g->numberOfCachedRecords(), MNGradient::kMaximumCachedRecords);

    // Drawing with modifiers: the inverted red start is cyan.
    auto context = platform::GraphicsContext::createBitmap(platform::Size(100, 10));
    g->drawInRectFromPointToPointInContextIsVectorWithBlendModeAndColorModifiers(
        platform::Rect(0, 0, 100, 10), {0, 5}, {100, 5}, *context, false, platform::BlendMode::Normal, {invert});
    EXPECT_THAT(pixelAt(*context, 0, 5), PixelNear(2, 255, 252, 255));
}

TEST_F(GradientDrawing, AnEmptyGradientGivesATransparentRecordAndDrawsNothing)
{
    // Without steps there is no colour to sample. The record still exists at full length, with
    // alpha 0, so readers need no null check for this case. The gradient is added to the list by
    // hand, as it does not come from the fixture's helper.
    auto g = MNGradient::createEmpty();
    gradients.push_back(g);
    auto record = g->gradientColorsStructPremultipliedWithColorModifiers(true, {});
    EXPECT_EQ(record->numberOfSamples, 246);
    EXPECT_EQ(record->samples[100][3], 0.0f);
    auto context = platform::GraphicsContext::createBitmap(platform::Size(10, 10));
    g->drawInRectFromPointToPointInContextIsVectorWithBlendModeAndColorModifiers(
        platform::Rect(0, 0, 10, 10), {0, 5}, {10, 5}, *context, false, platform::BlendMode::Normal, {});
    EXPECT_EQ(pixelAt(*context, 5, 5)[3], 0);
}

// SVG and gradient map ---------------------------------------------------------------------------

std::string attribute(xmlNodePtr node, const char* name)
{
    // xmlGetProp returns a copy that the caller must free, or null if the attribute is missing.
    // The text is copied out before the free, and a missing attribute reads the same as an empty
    // one.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// Keeps element children in document order and skips text or comments. The pointers belong to the
// tree and end with it.
std::vector<xmlNodePtr> children(xmlNodePtr node)
{
    std::vector<xmlNodePtr> out;
    for (xmlNodePtr child = node->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            out.push_back(child);
    return out;
}

TEST_F(GradientDrawing, SVGDefinitions)
{
    auto g = gradient(1, 0.5f, 0, 1, 0, 0, 1, 0.25f);
    auto middle = g->addGradientStep();
    // Added last but placed between the other two. The stops below come out ordered by position,
    // not by their place in the list.
    middle->setPosition(0.355f);
    xmlNodePtr linear = g->linearSVGGradientXMLDefsWithIDAndX1StringAndY1StringAndX2StringAndY2StringWithColorModifiers(
        "g1", "0", "1", "2", "3", {});
    ASSERT_TRUE(linear);
    EXPECT_STREQ(reinterpret_cast<const char*>(linear->name), "linearGradient");
    std::vector<std::string> names;
    for (xmlAttrPtr a = linear->properties; a; a = a->next)
        names.emplace_back(reinterpret_cast<const char*>(a->name));
    // The call takes x1, y1, x2, y2, while the attributes are written as x1, x2, y1, y2. Reading
    // y1 back as 1 shows that the values were not swapped on the way.
    EXPECT_EQ(names, (std::vector<std::string>{"id", "x1", "x2", "y1", "y2"}));
    EXPECT_EQ(attribute(linear, "y1"), "1");
    auto stops = children(linear);
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(attribute(stops[0], "offset"), "0%");
    // Green 0.5 is 127.5 of 255 and is written as 7f, so it is cut off and not rounded up.
    EXPECT_EQ(attribute(stops[0], "style"), "stop-color:#ff7f00;stop-opacity:1.000000");
    EXPECT_EQ(attribute(stops[1], "offset"), "35%");
    EXPECT_EQ(attribute(stops[2], "offset"), "100%");
    EXPECT_EQ(attribute(stops[2], "style"), "stop-color:#0000ff;stop-opacity:0.250000");
    // The node was handed over without a document, so the test frees it, and the pointers in stops
    // are dead from here until they are filled again.
    xmlFreeNode(linear);

    // The start offset of 0.2 moves the first stop from 0% to 20% while the last stays at 100%.
    xmlNodePtr radial = g->radialSVGGradientXMLDefsWithIDAndCXStringAndCYStringAndRStringAndFXStringAndFYStringAndStartDeltaOffsetForStepsWithColorModifiers(
        "g2", "5", "6", "7", "8", "9", 0.2f, {std::make_shared<Invert>()});
    ASSERT_TRUE(radial);
    EXPECT_EQ(attribute(radial, "gradientUnits"), "userSpaceOnUse");
    stops = children(radial);
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(attribute(stops[0], "offset"), "20%");
    EXPECT_EQ(attribute(stops[2], "offset"), "100%");
    EXPECT_EQ(attribute(stops[0], "style"), "stop-color:#007fff;stop-opacity:1.000000"); // inverted
    xmlFreeNode(radial);
}

TEST_F(GradientDrawing, GradientMapRecoloursByLuminance)
{
    auto g = gradient(1, 0, 0, 1, 0, 0, 1, 1);
    // Puts the first step above 0, so that black falls before it and has to take its colour
    // unchanged.
    g->gradientSteps()[0]->setPosition(0.2f);
    // Black, white and mid grey, given as a grey image (not our pixel layout).
    const std::uint8_t grey[3] = {0, 255, 128};
    auto image = platform::Image::createGrayFromBytes(grey, 3, 1);
    auto mapped = g->applyToImage(image);
    ASSERT_FALSE(mapped.isNull());
    ASSERT_TRUE(mapped.isBGRAPremultiplied());
    const std::uint8_t* p = mapped.data();
    EXPECT_EQ(p[2], 255); // black: the first step's colour (its position is above 0)
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[4 + 0], 255); // white: the last step's colour
    EXPECT_EQ(p[4 + 2], 0);
    // Grey 128 is 0.502. Between the steps at 0.2 and 1 that is 0.302 / 0.8 = 0.378 of the way,
    // leaving red at about 159.
    EXPECT_NEAR(p[8 + 2], 255 * (1 - (128 / 255.0 - 0.2) / 0.8), 2);
    EXPECT_EQ(p[8 + 3], 255);

    auto single = MNGradient::createEmpty();
    gradients.push_back(single);
    single->addGradientStep();
    // One step is too few for a map: the result is a null image, as it is for a null input, and
    // not an unchanged picture.
    EXPECT_TRUE(single->applyToImage(image).isNull());
    EXPECT_TRUE(g->applyToImage(platform::Image()).isNull());
}

} // namespace

TEST_F(GradientDrawing, AtopOverAPictureGivesTheBytesOfItsNearlyClearBaseAndTheGradient)
{
    // A picture of every alpha and colour, recoloured atop by the gradient, against the same
    // drawing done step by step: the nearly clear base over the rect, then the gradient atop.
    constexpr int kWidth = 40, kHeight = 30;
    std::vector<std::uint8_t> bytes(std::size_t(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = bytes.data() + (std::size_t(y) * kWidth + x) * 4;
            // Alpha and colours run through different remainders, so neighbouring pixels differ.
            // The colours are scaled by alpha because the format is premultiplied: at (1, 1) alpha
            // is 82 and red 82 x 7 / 255 = 2.
            const int a = (x * 29 + y * 53) % 256;
            p[3] = std::uint8_t(a);
            p[2] = std::uint8_t(a * ((x * 7) % 256) / 255);
            p[1] = std::uint8_t(a * ((y * 11) % 256) / 255);
            p[0] = std::uint8_t(a * ((x + y) * 5 % 256) / 255);
        }
    const platform::Image picture = platform::Image::createBGRAFromBytes(bytes.data(), kWidth, kHeight);
    const platform::Rect whole(0, 0, kWidth, kHeight);
    // Names what stands between the gradient and the picture. The last field tells whether leaving
    // out the base is expected to change the result.
    struct Case {
        const char* what;
        float endAlpha;
        double alpha;
        std::optional<platform::Rect> clip;
        bool shadow;
        bool baseShows;
    };
    const Case cases[] = {
        {"opaque, nothing in the way", 1, 1, std::nullopt, false, false},
        {"opaque, clipped to whole pixels", 1, 1, platform::Rect(4, 3, 20, 17), false, false},
        {"opaque, clipped through pixels", 1, 1, platform::Rect(4.5, 3.25, 20, 17), false, true},
        {"opaque, at half alpha", 1, 0.5, std::nullopt, false, false},
        {"opaque, with a shadow", 1, 1, std::nullopt, true, false},
        {"translucent end", 0.4f, 1, std::nullopt, false, true},
    };
    const platform::Point start(6, 4), end(30, 26);
    for (const Case& c : cases) {
        auto g = gradient(0.1f, 0.2f, 0.9f, 1, 0.8f, 0.5f, 0.05f, c.endAlpha);
        // Builds the same starting state for all three drawings. The picture goes in first, so
        // that clip, alpha and shadow act on the gradient and not on it.
        const auto prepared = [&] {
            auto context = platform::GraphicsContext::createBitmap(platform::Size(kWidth, kHeight));
            context->drawImage(whole, picture);
            if (c.clip)
                context->clipToPath(platform::Path::fromRect(*c.clip));
            context->setAlpha(c.alpha);
            if (c.shadow)
                context->setShadow(platform::Size(2, -2), 1.5);
            return context;
        };
        auto ours = prepared();
        g->drawInRectFromPointToPointInContextIsVectorWithBlendModeAndColorModifiers(
            whole, start, end, *ours, false, platform::BlendMode::SourceAtop, {});
        auto stepwise = prepared();
        stepwise->setBlendMode(platform::BlendMode::SourceAtop);
        // The alpha is about 1/255, a single step of an 8-bit channel, so the comparison below has
        // to be exact to notice it.
        stepwise->setFillColor(platform::Color::rgb(0, 0, 0, 0.003921568859368563));
        stepwise->fillRect(whole);
        const auto colors = std::vector<platform::Color>{platform::Color::rgb(0.1f, 0.2f, 0.9f, 1),
                                                         platform::Color::rgb(0.8f, 0.5f, 0.05f, c.endAlpha)};
        stepwise->drawLinearGradient(*platform::Gradient::create(colors, {0, 1}), start, end,
                                     platform::GradientDrawsBeforeStartLocation | platform::GradientDrawsAfterEndLocation);
        std::size_t differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth * 4; ++x) {
                // Rows are found through bytesPerRow, and only the 40 x 4 bytes that hold pixels
                // are compared, not any padding after them.
                const std::size_t at = std::size_t(y) * ours->bytesPerRow() + std::size_t(x);
                differing += ours->data()[at] != stepwise->data()[at];
            }
        EXPECT_EQ(differing, 0u) << c.what;
        // Where the gradient does not replace the base in full (a translucent stop, pixels only
        // partly inside the clip) the fixture sees it: dropping it there would show.
        auto withoutBase = prepared();
        withoutBase->setBlendMode(platform::BlendMode::SourceAtop);
        withoutBase->drawLinearGradient(*platform::Gradient::create(colors, {0, 1}), start, end,
                                        platform::GradientDrawsBeforeStartLocation | platform::GradientDrawsAfterEndLocation);
        const bool baseShows =
            !std::equal(ours->data(), ours->data() + std::size_t(ours->bytesPerRow()) * kHeight, withoutBase->data());
        // Guards the test itself. Where the base is expected to show, a drawing that skipped it
        // would fail the byte comparison above; in the other cases skipping it makes no
        // difference. With the clip starting at x = 4.5, for example, half of a pixel keeps what
        // lies beneath.
        EXPECT_EQ(baseShows, c.baseShows) << c.what;
    }
}
