// Sprite patterns: where the sprites go (grid and random positions, the blur margin, the order of
// the render's random numbers), how they are shaded, filled and stroked, the five sprite kinds'
// outlines (stars, rounded squares, circles, letters, clipart), and their setters, editor rows,
// archives and copies; numbers a document may carry are held within their ranges.

#include "core/helpers/HVColorHelper.h"
#include "core/helpers/HVImageHelper.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/paint/MNBaseColoredSpriteBasedGeneratedPattern.h"
#include "core/paint/MNClipartGeneratedPattern.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNEllipseGeneratedPattern.h"
#include "core/paint/MNLettersGeneratedPattern.h"
#include "core/paint/MNRectsGeneratedPattern.h"
#include "core/paint/MNStarsGeneratedPattern.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/render/MNImageDescriptor.h"
#include "tests/core/paint/GeneratedPatternTestSupport.h"

#include "platform/foundation/FileSystem.h"
#include "platform/text/Font.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

using platform::Color;
using platform::Image;
using platform::Point;
using platform::Rect;
using platform::Size;
using namespace patterntest;
using Sprites = MNBaseSpriteBasedGeneratedPattern;

namespace {

// Records every sprite instead of drawing it: where, how turned and how large, and how far the
// render's random sequence had come.
class RecordingSprites : public MNBaseColoredSpriteBasedGeneratedPattern {
public:
    // The angle is in radians and the size is a half-extent in pixels, already multiplied by the
    // zoom: size 10 at zoom 2 is recorded as 20. The state is kept beside them so that a test can
    // tell how many numbers a sprite had cost by the moment it was drawn, not just where it
    // landed.
    struct Sprite {
        Point at;
        float angle, size;
        std::uint32_t state;
    };
    // Mutable because drawing is a const operation on a pattern. The list grows with each render
    // and nothing empties it on its own, so a test that renders the same recorder twice clears it
    // in between.
    mutable std::vector<Sprite> sprites;
    // Height of a sprite over its width. The grid multiplies its row step by it and leaves the
    // column step alone: columns 52 apart with an aspect of 0.5 give rows 26 apart.
    float aspect = 1;

protected:
    void drawSpriteInContextAtPointWithRotationAndSizeAndZoomFactor(SpriteRender& render, platform::GraphicsContext&,
                                                                   Point at, float angle, float size, float) const override
    {
        // The recorder takes no random numbers itself, so the state seen here is the one placement
        // left behind. A kind that shades its sprites takes two further numbers for the colour,
        // which is why the counts checked with this class are placement's alone.
        sprites.push_back({at, angle, size, render.random.randomState()});
    }
    float aspectSpriteRatio(SpriteRender&) const override { return aspect; }
};

// Renders into a bitmap of the size with the mask and padded rects given.
Image renderWithRects(const MNBaseGeneratedPattern& pattern, Size size, float zoom, const Rect& mask, const Rect& padded)
{
    // The mask rect says where the pattern is laid out and the padded rect how much of the bitmap
    // is painted. Passing them separately lets a test put the layout's corner anywhere in the
    // bitmap, for instance inside a margin or at its middle.
    auto context = platform::GraphicsContext::createBitmap(size);
    // A new context for each call restarts the random sequence, so two calls with equal arguments
    // place and shade their sprites alike.
    MNGeneratedPatternRenderContext render;
    pattern.alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(*context, {}, zoom, mask, padded, render);
    return context->makeImageCopy();
}

// The states of a fresh sequence after 1, 2, 3 ... numbers.
std::vector<std::uint32_t> statesOfAFreshSequence(std::size_t count)
{
    // This works as a yardstick because every new context starts from the same state. Element n
    // holds the state after n + 1 numbers, so the state after the two numbers of sprite i is
    // element 2 * i + 1.
    MNGeneratedPatternRenderContext fresh;
    std::vector<std::uint32_t> states;
    for (std::size_t i = 0; i < count; ++i) {
        MNBaseGeneratedPattern::randomNumber(fresh);
        states.push_back(fresh.randomState());
    }
    return states;
}

std::vector<float> numbersOfAFreshSequence(std::size_t count)
{
    // The same sequence as in the states helper, but as the values handed out. Tests recompute a
    // sprite's position, angle, size or letter from them, which fixes the order in which the
    // render spends its numbers.
    MNGeneratedPatternRenderContext fresh;
    std::vector<float> numbers;
    for (std::size_t i = 0; i < count; ++i)
        numbers.push_back(MNBaseGeneratedPattern::randomNumber(fresh));
    return numbers;
}

// A grid with everything irregular switched off: no blur and hence no margin, no turn, no size
// variation. What remains depends on size, spacing, zoom and aspect alone, so positions can be
// stated as plain multiples of a step.
std::shared_ptr<RecordingSprites> recordingGrid()
{
    auto sprites = MNBaseGeneratedPattern::create<RecordingSprites>();
    sprites->setBlur(0);
    sprites->setSize(10);
    sprites->setRotation(0);
    sprites->setSizeVariation(0);
    sprites->setPositionsMode(Sprites::kPositionsModeGrid);
    return sprites;
}

// The fill's colour handle set to one colour, without variation.
template <class T> void plainColour(T& pattern, Color color)
{
    // Changes the colour inside the pattern's existing handle, which therefore must not be null.
    // With both variations at zero the sprites still take their colour numbers, so a pattern made
    // plain keeps the places and sizes it had before.
    pattern.colorHandle()->color()->setRAndGAndBAndA(color.components[0], color.components[1], color.components[2],
                                                     color.components[3]);
    pattern.setColorVariation(0);
    pattern.setBrightnessVariation(0);
}

} // namespace

// --- Placement -------------------------------------------------------------------------------------

TEST(SpritePlacement, GridSpritesGoRowByRowFromTheMaskCornerToOneExtentBeyondItsFarEdges)
{
    // The first position holds for both axes, since the margin shifts x and y alike. The column
    // step is not listed because it is 52 in all cases: 2 * size 10 * spacing 1.3 * zoom 2.
    struct Case {
        float aspect, blur;
        float rowStep, firstAt;
        std::size_t rows;
    };
    // Zoom 2, size 10, spacing 1.3: columns 52 apart; the sprites reach 40 beyond the 200 x 100
    // mask rect. A blur of 2.7 shifts everything by a margin of 2 x 2 pixels.
    for (const Case c : {Case{1, 0, 52, 0, 3}, Case{0.5f, 0, 26, 0, 6}, Case{1, 2.7f, 52, 4, 3}}) {
        // Columns run up to 200 + 40 = 240: 0, 52, 104, 156 and 208, so five, as 260 is too far.
        // Rows run up to 140: 0, 52 and 104 make three, while a step of 26 gets to 130 and makes
        // six. The reach of 40 is 2 * size * zoom and does not shrink with the aspect; with half
        // of it the sixth row would be missing.
        auto grid = recordingGrid();
        grid->aspect = c.aspect;
        grid->setBlur(c.blur);
        render(*grid, 200, 100, 2);
        // An assertion that stops the test, because the loop below indexes by row and column and
        // would compare unrelated sprites if the count were off.
        ASSERT_EQ(grid->sprites.size(), 5 * c.rows) << c.aspect << " " << c.blur;
        const auto states = statesOfAFreshSequence(2 * grid->sprites.size());
        for (std::size_t i = 0; i < grid->sprites.size(); ++i) {
            const auto& sprite = grid->sprites[i];
            EXPECT_NEAR(sprite.at.x, c.firstAt + 52 * float(i % 5), 1e-3) << i;
            EXPECT_NEAR(sprite.at.y, c.firstAt + c.rowStep * float(i / 5), 1e-3) << i;
            // Without size variation or turn every sprite is the same ...
            EXPECT_EQ(sprite.size, 20.0f);
            // The numbers for angle and size are taken even when rotation and variation are zero.
            // If they were skipped, moving either slider away from zero would shift the sequence
            // and reshuffle everything drawn after it.
            EXPECT_EQ(sprite.angle, 0.0f);
            // ... yet each one still takes its two numbers.
            EXPECT_EQ(sprite.state, states[2 * i + 1]) << i;
        }
    }
}

TEST(SpritePlacement, RandomSpritesTakeXAndYBeforeTheirAngleAndSizeAndTheCountIsBounded)
{
    // Starts from the plain grid and turns on just what this test measures. Blur stays 0, so the
    // positions need no margin added to them.
    auto sprites = recordingGrid();
    sprites->setPositionsMode(Sprites::kPositionsModeRandom);
    sprites->setRotation(0.5f);
    sprites->setSizeVariation(1);
    sprites->setCount(7);
    render(*sprites, 300, 120, 1.5f);
    ASSERT_EQ(sprites->sprites.size(), 7u);
    // Seven sprites at four numbers each: x, y, angle, size. Sprite i owns numbers 4 * i to 4 * i
    // + 3, and taking them in another order would move the sprites of every saved pattern that
    // uses random positions.
    const auto numbers = numbersOfAFreshSequence(28);
    for (std::size_t i = 0; i < 7; ++i) {
        const float* r = &numbers[4 * i];
        const auto& sprite = sprites->sprites[i];
        EXPECT_FLOAT_EQ(sprite.at.x, float(double(r[0]) * 300));
        EXPECT_FLOAT_EQ(sprite.at.y, float(double(r[1]) * 120));
        // A number from 0 to 1 is spread to -1 ... 1 and scaled by the rotation times pi, so a
        // rotation of 0.5 turns sprites by at most a quarter turn either way.
        EXPECT_FLOAT_EQ(sprite.angle, float(0.5 * double(2.0f * r[2] - 1.0f) * M_PI));
        // The variation is centred on the set size and is applied before the zoom: with size 10
        // and variation 1 the size lies between 5 and 15, which at zoom 1.5 gives 7.5 to 22.5
        // pixels. A larger random number makes a smaller sprite.
        EXPECT_FLOAT_EQ(sprite.size, (10 + (0.5f - r[3]) * 10 * 1) * 1.5f);
    }
    // A count above the editor's range draws 500; none or less draws the background only.
    sprites->sprites.clear();
    // The bound has to hold at render time as well as when a document is read, since the setter
    // can be given a count that no editor row would allow.
    sprites->setCount(100000);
    render(*sprites, 30, 30, 1);
    EXPECT_EQ(sprites->sprites.size(), 500u);
    // Zero and negative counts are not raised to the editor's minimum of 1 when drawing, unlike a
    // count above the maximum, which is lowered to 500.
    for (std::int64_t count : {0, -3}) {
        sprites->sprites.clear();
        sprites->setCount(count);
        const Image image = render(*sprites, 30, 30, 1);
        EXPECT_TRUE(sprites->sprites.empty()) << count;
        EXPECT_EQ(pixelAt(image, 15, 15), (std::array<int, 4>{0, 0, 0, 255})) << "the black background";
    }
}

TEST(SpritePlacement, SizesSpacingsAndZoomsThatCannotStepDrawTheBackgroundOnly)
{
    // The first eight cases contain a size, spacing or zoom that is zero, negative, not a number
    // or infinite, in one position mode or the other. The last two have a step far too small and a
    // mode that is no known placement.
    struct Case {
        float size, spacing, zoom;
        std::int32_t mode;
    };
    // The zoom of 0.0001 is positive and finite but gives a step of 2 * 10 * 1.3 * 0.0001 = 0.0026
    // pixels. Over 64 x 48 pixels that would be some 450 million sprites, so a check for zero
    // alone would not keep the render from running practically for ever.
    const std::vector<Case> cases = {{0, 1.3f, 1, 1},   {-4, 1.3f, 1, 1},     {10, 0, 1, 1},      {10, 1.3f, 0, 1},
                                     {10, 1.3f, NAN, 1}, {10, 1.3f, INFINITY, 1}, {0, 1.3f, 1, 0}, {10, 1.3f, 0, 0},
                                     {10, 1.3f, 0.0001f, 1}, {10, 1.3f, 1, 7}};
    for (const auto& c : cases) {
        auto sprites = recordingGrid();
        sprites->setSize(c.size);
        sprites->setSpacing(c.spacing);
        sprites->setPositionsMode(c.mode);
        const Image image = render(*sprites, 64, 48, c.zoom);
        EXPECT_TRUE(sprites->sprites.empty()) << c.size << " " << c.spacing << " " << c.zoom << " " << c.mode;
        // Giving up on the sprites must not give up on the picture: the opaque background still
        // covers the bitmap, so the caller never gets a blank image from an unusable number.
        EXPECT_EQ(pixelAt(image, 10, 10)[3], 255) << "the background is painted";
    }
    // Sizes and spacings below the editor's range are drawn at its lower end.
    auto small = recordingGrid();
    // Small positive values are treated differently from zero and below: 1 is drawn as 5 and a
    // spacing of 0.01 as 0.25, so neighbours are 2 * 5 * 0.25 = 2.5 pixels apart, whereas a size
    // of 0 draws no sprite.
    small->setSize(1);
    small->setSpacing(0.01f);
    render(*small, 40, 40, 1);
    ASSERT_GE(small->sprites.size(), 2u);
    EXPECT_EQ(small->sprites[0].size, 5.0f);
    EXPECT_NEAR(small->sprites[1].at.x - small->sprites[0].at.x, 2 * 5 * 0.25f, 1e-4);
}

TEST(SpritePlacement, TheLayerIsBlurredWithTheZoomedRadiusOverAMarginThatDoesNotGrowWithTheZoom)
{
    // Builds an equal pattern for each blur value. There is no background, so the alpha channel
    // shows the soft edges directly, and the colour is plain so that differences can come from the
    // blur alone.
    const auto circle = [](float blur) {
        auto pattern = MNBaseGeneratedPattern::create<MNEllipseGeneratedPattern>();
        pattern->setBackgroundColorHandle(nullptr);
        pattern->setPositionsMode(Sprites::kPositionsModeRandom);
        pattern->setCount(3);
        pattern->setBlur(blur);
        plainColour(*pattern, Color::rgb(1, 0, 0, 1));
        return pattern;
    };
    // Blur 2.7 at zoom 2: a margin of 4 pixels, sigma 5.4.
    const Image blurred = render(*circle(2.7f), 80, 70, 2);
    // The same sprites unblurred on the layer with its margin, blurred by hand, cut to the rect.
    const Image sharp = renderWithRects(*circle(0), Size(88, 78), 2, Rect(4, 4, 80, 70), Rect(0, 0, 88, 78));
    // The blur is done on the whole layer including the margin, and the margin is cut away
    // afterwards. Blurring an image already cut to 80 x 70 would lose the colour that bleeds in
    // from sprites lying partly outside the rect.
    auto layer = MNImageDescriptor::initWithCGImageRef(sharp);
    layer->useMetalToBlurWithRadiusWithCommandBuffer(5.4, nullptr);
    auto cut = platform::GraphicsContext::createBitmap(Size(80, 70));
    // Drawing the 88 x 78 layer at (-4, -4) puts its inner 80 x 70 part exactly over the bitmap,
    // undoing the offset that the mask rect was given above.
    cut->drawImage(Rect(-4, -4, 88, 78), layer->createCGImageRef());
    const Image expected = cut->makeImageCopy();
    int largest = 0;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 80; ++x)
            for (int i = 0; i < 4; ++i)
                largest = std::max(largest, std::abs(pixelAt(blurred, x, y)[i] - pixelAt(expected, x, y)[i]));
    // A difference of two steps out of 255 per channel allows for rounding on the two routes. A
    // sigma that ignored the zoom, 2.7 instead of 5.4, or a shift by the margin would go far
    // beyond that.
    EXPECT_LE(largest, 2);
    int soft = 0;
    // Counts pixels that are neither clear nor solid along the middle row. Without it the
    // comparison would also pass if both images had been left sharp.
    for (int x = 0; x < 80; ++x)
        soft += pixelAt(blurred, x, 35)[3] > 10 && pixelAt(blurred, x, 35)[3] < 245;
    EXPECT_GT(soft, 4) << "the edges are soft";
    layer->teardown();
}

// --- Colours ---------------------------------------------------------------------------------------

TEST(SpriteColours, WithoutVariationEverySpriteHasTheHandlesColourAndStillTakesTwoNumbers)
{
    MNBaseColoredSpriteBasedGeneratedPattern::ColoredSpriteValues values;
    values.color = Color::rgb(0.2, 0.4, 0.6, 1);
    MNGeneratedPatternRenderContext random;
    // Five colours cost ten numbers although none of them has any effect. This is what keeps the
    // sprites in place when a user drags a variation to zero.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(MNBaseColoredSpriteBasedGeneratedPattern::randomColor(random, values), values.color);
    EXPECT_EQ(random.randomState(), statesOfAFreshSequence(10).back());

    // In the picture: every circle of a grid shows exactly the colour, at the places the circles
    // have with the variations on.
    auto circles = MNBaseGeneratedPattern::create<MNEllipseGeneratedPattern>();
    circles->setBlur(0);
    circles->setRotation(0);
    circles->setBackgroundColorHandle(nullptr);
    const Image varied = render(*circles, 120, 120, 1);
    plainColour(*circles, Color::rgb(0, 0.4, 0.8, 1));
    const Image plain = render(*circles, 120, 120, 1);
    // Grid points for this pattern lie 2 * 10 * 1.3 = 26 pixels apart at zoom 1, starting at the
    // corner since there is no blur and so no margin. Each sampled pixel is thus the centre of a
    // circle.
    for (int x : {0, 26, 52, 78, 104})
        for (int y : {0, 26, 52, 78, 104}) {
            // The channels come in the order blue, green, red, alpha: 0.8 * 255 = 204, 0.4 * 255 =
            // 102, then 0.
            EXPECT_EQ(pixelAt(plain, x, y), (std::array<int, 4>{204, 102, 0, 255})) << x << ", " << y;
            EXPECT_EQ(pixelAt(varied, x, y)[3], 255) << "a circle there too";
        }
}

TEST(SpriteColours, HuesWrapRoundTheCircleAndBrightnessStaysWithinZeroAndOne)
{
    MNBaseColoredSpriteBasedGeneratedPattern::ColoredSpriteValues values;
    // The helper takes brightness before saturation. A hue near the top of the circle is chosen so
    // that a modest spread goes past 1, and full saturation keeps the hue readable when the colour
    // is converted back.
    values.color = HVColorHelper::platformColorWithHueBrightnessSaturationAlpha(0.95f, 0.9f, 1, 1);
    values.colorVariation = 0.25f;
    values.brightnessVariation = 1;
    MNGeneratedPatternRenderContext render;
    // The range check alone would also accept hues cut off at 1, so the wrapped ones are counted
    // apart.
    int wrapped = 0;
    for (int i = 0; i < 3000; ++i) {
        const auto color = MNBaseColoredSpriteBasedGeneratedPattern::randomColor(render, values);
        ASSERT_TRUE(color);
        float hue = 0, brightness = 0, saturation = 0, alpha = 0;
        HVColorHelper::getPlatformColorHueBrightnessSaturationAlphaFromPlatformColor(&hue, &brightness, &saturation, &alpha,
                                                                                     *color);
        ASSERT_GE(hue, 0.0f);
        ASSERT_LE(hue, 1.0f);
        // 0.95 +- 0.125: 0.825 ... 1, then 0 ... 0.075 (up to rounding of the conversions).
        EXPECT_TRUE(hue >= 0.82f || hue <= 0.08f) << hue;
        // A hue of exactly 0 is left out, because red at hue 1 converts back to 0 as well and
        // would prove no wrapping. An even spread over 0.825 ... 1.075 would put roughly 900 of
        // the 3000 hues above 1, so the limit of 100 below leaves ample room.
        wrapped += hue > 0 && hue <= 0.08f;
        EXPECT_LE(brightness, 1.0f);
        EXPECT_GE(brightness, 0.0f);
    }
    EXPECT_GT(wrapped, 100) << "hues just above 0 after wrapping";
    // A spread far beyond the circle still ends (no loop subtracting 1 for ever).
    values.colorVariation = 1e30f;
    EXPECT_TRUE(MNBaseColoredSpriteBasedGeneratedPattern::randomColor(render, values));
}

TEST(SpriteColours, ATranslucentOrMissingColourMakesThePatternTranslucent)
{
    struct Case {
        double background, sprite;
        bool withBackground, opaque;
    };
    // One opaque case and three that each break a single condition: a translucent background, a
    // sprite colour just short of full alpha, and no background at all. An alpha of 0.99 already
    // counts as translucent, so there is no tolerance.
    for (const Case c : {Case{1, 1, true, true}, Case{0.5, 1, true, false}, Case{1, 0.99, true, false}, Case{1, 1, false, false}}) {
        auto stars = MNBaseGeneratedPattern::create<MNStarsGeneratedPattern>();
        // Both colours are set while the background handle still exists; the case without a
        // background removes it only afterwards.
        stars->backgroundColorHandle()->color()->setRAndGAndBAndA(0, 0, 0, c.background);
        stars->colorHandle()->color()->setRAndGAndBAndA(1, 1, 0, c.sprite);
        if (!c.withBackground)
            stars->setBackgroundColorHandle(nullptr);
        EXPECT_EQ(stars->isOpaque(), c.opaque) << c.background << " " << c.sprite << " " << c.withBackground;
        stars->teardown();
    }
}

// --- Drawing one sprite ----------------------------------------------------------------------------

TEST(SpriteDrawing, StrokedSpritesDrawLinesOfTheWidthTimesTheSizeOverAHundred)
{
    // One square of half-extent 50 at (100, 100): a grid over a one-pixel mask rect.
    auto squares = MNBaseGeneratedPattern::create<MNRectsGeneratedPattern>();
    // A sharp, unturned square without blur has a vertical edge at x = 50 all along row 100, so
    // counting pixels on that row measures the line's width directly.
    squares->setCornerRadius(0);
    squares->setBlur(0);
    squares->setRotation(0);
    squares->setSize(50);
    squares->setBackgroundColorHandle(nullptr);
    plainColour(*squares, Color::rgb(0, 0, 1, 1));
    struct Case {
        std::int32_t mode;
        float lineWidth;
        int expectedWidth;
    };
    // The line width is given for a sprite of size 100 and scales with the sprite: 10 * 50 / 100 =
    // 5 pixels, 4 * 50 / 100 = 2. The fill case carries a line width too, to show that it has no
    // influence there.
    for (const Case c : {Case{Sprites::kPathModeStroke, 10, 5}, Case{Sprites::kPathModeStroke, 4, 2}, Case{Sprites::kPathModeFill, 10, 0}}) {
        squares->setPathMode(c.mode);
        squares->setStrokeLineWidth(c.lineWidth);
        const Image image = renderWithRects(*squares, Size(300, 300), 1, Rect(100, 100, 1, 1), Rect(0, 0, 300, 300));
        int covered = 0;
        // The range 30 to 69 contains the square's left edge and nothing of its right one. A
        // filled square covers 50 to 69, 20 pixels; a line of 5 is centred on the edge and covers
        // about 47.5 to 52.5.
        for (int x = 30; x < 70; ++x)
            covered += pixelAt(image, x, 100)[3] > 127;
        if (c.mode == Sprites::kPathModeFill) {
            EXPECT_EQ(pixelAt(image, 100, 100), (std::array<int, 4>{255, 0, 0, 255})) << "filled inside";
            EXPECT_EQ(covered, 20) << "from the edge at 50 to 70";
        } else {
            // One pixel of tolerance, since the line's two sides may fall in the middle of a pixel
            // and be counted or not.
            EXPECT_NEAR(covered, c.expectedWidth, 1) << c.lineWidth;
            EXPECT_EQ(pixelAt(image, 100, 100)[3], 0) << "hollow";
        }
    }
    // Another mode draws nothing and takes no colour.
    squares->setPathMode(5);
    const Image none = renderWithRects(*squares, Size(300, 300), 1, Rect(100, 100, 1, 1), Rect(0, 0, 300, 300));
    EXPECT_EQ(pixelAt(none, 50, 100)[3], 0);
    squares->teardown();
}

// --- The kinds' outlines ---------------------------------------------------------------------------

TEST(SpriteKinds, StarsPassSidesAndInnerWidthWithSpacingAndOuterWidthZero)
{
    auto stars = MNBaseGeneratedPattern::create<MNStarsGeneratedPattern>();
    // These differ from the values the other kinds start with, and they belong to what a new stars
    // pattern looks like to the user.
    EXPECT_EQ(stars->size(), 20);
    EXPECT_FLOAT_EQ(stars->spacing(), 0.9f);
    EXPECT_EQ(stars->blur(), 0);
    struct Case {
        std::int64_t sides;
        float innerWidth;
        std::int32_t drawnSides;
        float drawnInnerWidth;
    };
    // The last two cases are out of range at both ends: 50 sides are drawn as 20 and 1 as 3, an
    // inner width of 2 as 1 and -1 as 0. Fewer than three sides would not enclose an area.
    for (const Case c : {Case{5, 0.4f, 5, 0.4f}, Case{7, 0.25f, 7, 0.25f}, Case{50, 2, 20, 1}, Case{1, -1, 3, 0}}) {
        stars->setSides(c.sides);
        stars->setInnerWidth(c.innerWidth);
        const auto path = stars->pathWithSize(100);
        ASSERT_TRUE(path);
        // The frame runs from -100 to 100 for a size of 100, so a size is half the outline's
        // width, and the outline is centred on the origin so that it can be turned and moved to
        // its place. The two trailing zeros are the inner spacing and the outer width.
        EXPECT_EQ(*path, HVPathsHelper::starPathWithFrameAndInnerWidthAndNumberOfSidesAndInnerSideSpacingAndOuterSideWidth(
                             Rect(-100, -100, 200, 200), c.drawnInnerWidth, c.drawnSides, 0, 0))
            << c.sides << " " << c.innerWidth;
    }
    stars->teardown();
}

TEST(SpriteKinds, CornerRadiusZeroGivesSquaresAndAboveAHundredACircle)
{
    auto rects = MNBaseGeneratedPattern::create<MNRectsGeneratedPattern>();
    // Each radius is judged by one point that must lie inside the outline and one that must lie
    // outside, which does not depend on how the curves are built.
    struct Case {
        float radius;
        Point in, out;
    };
    // The square's corner region, a 40 % rounding, a circle.
    for (const Case c : {Case{0, Point(99, 99), Point(101, 0)}, Case{40, Point(75, 75), Point(95, 95)},
                         Case{150, Point(70, 70), Point(80, 80)}, Case{-5, Point(99, -99), Point(0, 101)}}) {
        rects->setCornerRadius(c.radius);
        const auto path = rects->pathWithSize(100);
        ASSERT_TRUE(path);
        // For the circle of radius 100, (70, 70) is 99 from the centre and so inside, while (80,
        // 80) is 113 away and outside. The square of radius 0 or -5 still contains points one unit
        // from its corners.
        EXPECT_TRUE(path->containsPoint(c.in)) << c.radius;
        EXPECT_FALSE(path->containsPoint(c.out)) << c.radius;
        const Rect box = path->pathBoundingBox();
        // Rounding takes away the corners only: the outline keeps its full 200 units for every
        // radius, so changing the radius never changes the space a sprite needs.
        EXPECT_NEAR(box.size.width, 200, 1e-6);
        EXPECT_NEAR(box.origin.x, -100, 1e-6);
    }
    auto circles = MNBaseGeneratedPattern::create<MNEllipseGeneratedPattern>();
    const auto circle = circles->pathWithSize(100);
    ASSERT_TRUE(circle);
    EXPECT_TRUE(circle->containsPoint(Point(0, 99)));
    EXPECT_FALSE(circle->containsPoint(Point(80, 80)));
    EXPECT_FLOAT_EQ(circles->aspectSpriteRatio(), 1);
    rects->teardown();
    circles->teardown();
}

TEST(SpriteKinds, LettersArePickedByTwoNumbersFromTheAlphabetOfTheHelveticaAlias)
{
    struct Case {
        float r1, r2;
        char letter;
    };
    // The first number picks the case, capitals up to and including 0.5; the second picks the
    // letter: 0.5 * 26 = 13 gives N. A second number of exactly 1 would lead to index 26, one past
    // the alphabet, and has to be held at Z.
    for (const Case c : {Case{0.5f, 0, 'A'}, Case{0.51f, 0, 'a'}, Case{0, 0.5f, 'N'}, Case{0.2f, 1, 'Z'}, Case{1, 0.999f, 'z'}})
        EXPECT_EQ(MNLettersGeneratedPattern::letterForRandomNumbers(c.r1, c.r2), c.letter) << c.r1 << " " << c.r2;

    // Outlines depend on the face that is found, so another substitute for Helvetica would change
    // every letters pattern. Checking the family tells a font problem apart from a fault in the
    // pattern.
    const auto font = platform::Font::withName(MNLettersGeneratedPattern::kFontName, 100);
    ASSERT_TRUE(font) << "the alias table names an installed face for Helvetica";
    EXPECT_EQ(font->familyName(), "Nimbus Sans");

    auto letters = MNBaseGeneratedPattern::create<MNLettersGeneratedPattern>();
    EXPECT_EQ(letters->blur(), 0);
    EXPECT_EQ(letters->rotation(), 0);
    // Each sprite picks its own letter, so one outline cannot be reused for a whole render as it
    // can for a kind with a fixed shape.
    EXPECT_FALSE(letters->canCachePath());
    // The outline of the first letter of a render is the cached glyph, centred, at 100 points.
    const auto numbers = numbersOfAFreshSequence(2);
    const char first = MNLettersGeneratedPattern::letterForRandomNumbers(numbers[0], numbers[1]);
    const auto outline = MNLettersGeneratedPattern::cachedOutlineOfLetter(first);
    ASSERT_TRUE(outline) << first;
    // At size 100 the glyph needs no scaling, and the path equals the cached outline exactly.
    EXPECT_EQ(letters->pathWithSize(100), outline);
    const Rect box = outline->pathBoundingBox();
    EXPECT_NEAR(box.origin.x + box.size.width / 2, 0, 1e-6);
    EXPECT_NEAR(box.origin.y + box.size.height / 2, 0, 1e-6);
    EXPECT_GT(box.size.height, 40) << "a glyph at 100 points";
    EXPECT_LT(box.size.height, 100);
    // An upright capital: "T" is wider at its top than at its bottom.
    const auto tee = MNLettersGeneratedPattern::cachedOutlineOfLetter('T');
    ASSERT_TRUE(tee);
    const Rect teeBox = tee->pathBoundingBox();
    // The y axis points up in an outline, so the bar of the T is at the large y end of its box.
    // Two units in from the left edge there is ink at the top and none at the bottom; a flipped
    // glyph would give the opposite.
    EXPECT_TRUE(tee->containsPoint(Point(teeBox.origin.x + 2, teeBox.origin.y + teeBox.size.height - 2)));
    EXPECT_FALSE(tee->containsPoint(Point(teeBox.origin.x + 2, teeBox.origin.y + 2)));
    letters->teardown();
}

TEST(SpriteKinds, LettersRenderTheSameLettersAtTheSamePlacesOnEveryThreadAndAfterReopening)
{
    auto letters = MNBaseGeneratedPattern::create<MNLettersGeneratedPattern>();
    letters->setSize(12);
    letters->setPathMode(Sprites::kPathModeStroke);
    letters->setStrokeLineWidth(3);
    const Image expected = render(*letters, 200, 160, 1.5f);
    // The images exist before the threads start and each thread writes only its own element, so
    // the vector needs no lock.
    std::vector<Image> images(4);
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    for (std::size_t i = 0; i < images.size(); ++i)
        threads.emplace_back([&, i] {
            // Threads wait here until all have been created. Without the flag the first might
            // finish before the last began, and the renders would hardly overlap.
            while (!go.load())
                std::this_thread::yield();
            images[i] = render(*letters, 200, 160, 1.5f);
        });
    go = true;
    for (auto& thread : threads)
        thread.join();
    for (const auto& image : images)
        EXPECT_TRUE(samePixels(image, expected));
    // 26 capitals and 26 small letters are the most there can be. The cache is shared by all
    // letters patterns in the process, so an exact count would depend on which tests ran before.
    EXPECT_LE(MNLettersGeneratedPattern::numberOfCachedLetters(), 52u);
    auto read = roundTrip(letters);
    ASSERT_TRUE(read);
    EXPECT_TRUE(samePixels(render(*read, 200, 160, 1.5f), expected));
    read->teardown();
    letters->teardown();
}

namespace {

// A clipart library of two categories in a temporary folder, installed for the test's length.
class ClipartLibraryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time from writing into and
        // deleting each other's folder.
        folder = std::filesystem::temp_directory_path() / ("mondrel-clipart-patterns-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "Animals");
        std::filesystem::create_directories(folder / "Shapes");
        // The two outlines are chosen so that their heights tell them apart once scaled to 100
        // wide: 50 x 20 becomes 100 x 40, and 10 x 40 becomes 100 x 400. Neither starts centred,
        // which gives the centring something to do.
        write(folder / "Animals" / "wide.mondrelClipart", Rect(10, 10, 50, 20));
        write(folder / "Shapes" / "tall.mondrelClipart", Rect(0, 0, 10, 40));
        const std::string root = folder.string();
        // The library is shared by all clipart patterns, so the one in place before is kept and
        // put back in the teardown; otherwise later tests would look for files in a deleted
        // folder. The root is captured by value, which keeps the callbacks independent of the
        // fixture.
        previous = MNClipartGeneratedPattern::setClipartLibrary(
            {[root] { return std::vector<std::string>{root + "/Animals", root + "/Shapes"}; },
             [](const std::string& category) {
                 std::vector<std::string> files;
                 for (const auto& entry : std::filesystem::directory_iterator(category))
                     files.push_back(entry.path().string());
                 return files;
             }});
    }
    void TearDown() override
    {
        MNClipartGeneratedPattern::setClipartLibrary(previous);
        std::filesystem::remove_all(folder);
    }
    static void write(const std::filesystem::path& path, const Rect& rect)
    {
        const auto bytes = HVPathsHelper::pathDataFromPathRef(platform::Path::fromRect(rect));
        // Stops only this helper when writing fails; the set-up that called it carries on, with
        // the failure recorded.
        ASSERT_TRUE(platform::FileSystem::writeFile(path.string(), bytes));
    }
    std::filesystem::path folder;
    MNClipartGeneratedPattern::ClipartLibrary previous;
};

} // namespace

TEST_F(ClipartLibraryFixture, ANewClipartPatternTakesARandomClipartNormalisedToAHundredUnitsWide)
{
    std::set<double> heights;
    // Each new pattern picks anew. If both cliparts are equally likely, the chance that 40 picks
    // miss one of them is about 2 in a million million.
    for (int i = 0; i < 40; ++i) {
        auto clipart = MNBaseGeneratedPattern::create<MNClipartGeneratedPattern>();
        EXPECT_EQ(clipart->blur(), 0);
        EXPECT_EQ(clipart->size(), 20);
        ASSERT_TRUE(clipart->pathRef());
        const Rect box = clipart->pathRef()->pathBoundingBox();
        EXPECT_NEAR(box.size.width, 100, 1e-9);
        EXPECT_NEAR(box.origin.x, -50, 1e-9);
        EXPECT_NEAR(box.origin.y + box.size.height / 2, 0, 1e-9);
        heights.insert(std::round(box.size.height));
        clipart->teardown();
    }
    EXPECT_EQ(heights, (std::set<double>{40, 400})) << "both cliparts of both categories come up";
}

TEST_F(ClipartLibraryFixture, SettingAnOutlineTellsTheHostReadingOneTellsNobodyAndPicksNothing)
{
    auto clipart = MNBaseGeneratedPattern::create<MNClipartGeneratedPattern>();
    auto host = std::make_shared<Host>();
    clipart->setDelegate(host);
    // The scale is 100 / 50 = 2 for both directions, so the rect becomes 100 x 40 around the
    // origin: x from -50, y from -20. Where the outline lay before, here (3, 4), is lost.
    clipart->setPathRef(platform::Path::fromRect(Rect(3, 4, 50, 20)));
    EXPECT_EQ(host->changes, 1);
    const Rect box = clipart->pathRef()->pathBoundingBox();
    EXPECT_NEAR(box.origin.x, -50, 1e-9);
    EXPECT_NEAR(box.origin.y, -20, 1e-9);
    EXPECT_NEAR(box.size.height, 40, 1e-9);
    const auto outline = clipart->pathWithSize(100);
    ASSERT_TRUE(outline);
    // Stored outlines are 100 wide, but a size is a half-extent, so size 100 doubles them to 200.
    // The aspect is height over width, 40 / 100 = 0.4, and sets the grid's row step.
    EXPECT_NEAR(outline->pathBoundingBox().size.width, 200, 1e-4);
    EXPECT_NEAR(clipart->aspectSpriteRatio(), 0.4, 1e-6);
    EXPECT_FALSE(host->undo->canUndo()) << "no undo step";

    const auto read = roundTrip(clipart);
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->pathRef());
    // Creating a clipart pattern picks an outline from the library, whose heights would be 40 or
    // 400. Reading must use the archived outline instead, or a document would look different each
    // time it is opened.
    EXPECT_NEAR(read->pathRef()->pathBoundingBox().size.height, 40, 1e-4) << "the stored outline, not a random one";
    EXPECT_TRUE(samePixels(render(*read, 90, 90, 1), render(*clipart, 90, 90, 1)));
    EXPECT_TRUE(samePixels(render(*platform::copyAs<MNClipartGeneratedPattern>(clipart), 90, 90, 1), render(*clipart, 90, 90, 1)));

    // None, and an outline without width (a vertical line): no outline, the background only;
    // both still tell the host.
    for (const auto& path : {std::optional<platform::Path>(), std::optional<platform::Path>(platform::Path::fromRect(Rect(5, 0, 0, 30)))}) {
        const int before = host->changes;
        clipart->setPathRef(path);
        EXPECT_EQ(host->changes, before + 1);
        EXPECT_FALSE(clipart->pathRef());
        EXPECT_EQ(pixelAt(render(*clipart, 40, 40, 1), 20, 20), (std::array<int, 4>{0, 0, 0, 255}));
    }
    // The absence of an outline has to survive the archive as well: a reader that took it for a
    // missing value and picked a clipart would put sprites into a pattern that had none.
    const auto empty = roundTrip(clipart);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->pathRef()) << "reading picks no clipart from the library";

    // The styles panel offers its clipart button for a pattern that takes an outline by key.
    ASSERT_TRUE(clipart->respondsToKey("pathRef"));
    // The value is taken from the pattern read earlier, which still has its outline, and goes
    // through the key-value route instead of the typed setter.
    ASSERT_TRUE(clipart->setValueForKey(read->valueForKey("pathRef"), "pathRef"));
    ASSERT_TRUE(clipart->pathRef());
    EXPECT_NEAR(clipart->pathRef()->pathBoundingBox().size.height, 40, 1e-4);
    EXPECT_EQ(clipart->singleObjectToolsMode(), MNDocumentCanvasViewSingleObjectToolsModeProtocol::kModeClipart);
    EXPECT_FALSE(clipart->objectsContainer());
    read->teardown();
    empty->teardown();
    clipart->teardown();
}

// --- Setters, editor rows, archives ----------------------------------------------------------------

namespace {

// New patterns with their default values on each call. The caller owns them and tears each one
// down.
std::vector<std::shared_ptr<MNBasePathBasedGeneratedPattern>> everySpriteKind()
{
    return {MNBaseGeneratedPattern::create<MNStarsGeneratedPattern>(), MNBaseGeneratedPattern::create<MNRectsGeneratedPattern>(),
            MNBaseGeneratedPattern::create<MNEllipseGeneratedPattern>(), MNBaseGeneratedPattern::create<MNLettersGeneratedPattern>(),
            MNBaseGeneratedPattern::create<MNClipartGeneratedPattern>()};
}

} // namespace

TEST(SpriteSetters, EveryNumberUndoesAndRedoesAndTheModesTellTheirObservers)
{
    struct Case {
        std::shared_ptr<MNBaseGeneratedPattern> pattern;
        std::string key;
        platform::Value value;
    };
    // Shared by all the cases: each one leaves its last value in the pattern, and the next begins
    // from there.
    auto stars = MNBaseGeneratedPattern::create<MNStarsGeneratedPattern>();
    auto rects = MNBaseGeneratedPattern::create<MNRectsGeneratedPattern>();
    const std::vector<Case> cases = {
        {stars, "positionsMode", std::int32_t(0)}, {stars, "blur", 7.5f},           {stars, "rotation", 0.2f},
        {stars, "size", 33.0f},                    {stars, "sizeVariation", 0.6f},  {stars, "pathMode", std::int32_t(1)},
        {stars, "strokeLineWidth", 9.0f},          {stars, "count", std::int64_t(77)}, {stars, "spacing", 2.5f},
        {stars, "colorVariation", 0.7f},           {stars, "brightnessVariation", 0.1f}, {stars, "sides", std::int64_t(9)},
        {stars, "innerWidth", 0.8f},               {rects, "cornerRadius", 22.0f},
    };
    for (const auto& c : cases) {
        // A new host for each case, so that its count of changes and its undo stack start empty
        // and belong to one key only.
        auto host = std::make_shared<Host>();
        c.pattern->setDelegate(host);
        const platform::Value before = c.pattern->valueForKey(c.key);
        // Setting the value a pattern already has must neither record an undo step nor tell the
        // host. The count of exactly 1 further down covers both settings together.
        ASSERT_TRUE(c.pattern->setValueForKey(before, c.key));
        EXPECT_FALSE(host->undo->canUndo()) << c.key << ": the current value records nothing";
        ASSERT_TRUE(c.pattern->setValueForKey(c.value, c.key));
        EXPECT_EQ(c.pattern->valueForKey(c.key).floatValue(), c.value.floatValue()) << c.key;
        EXPECT_EQ(host->changes, 1) << c.key;
        // Undo goes back to the value read at the start, and redo must put back the new one, so
        // the step has to hold both.
        ASSERT_TRUE(host->undo->undo()) << c.key;
        EXPECT_EQ(c.pattern->valueForKey(c.key).floatValue(), before.floatValue()) << c.key;
        ASSERT_TRUE(host->undo->redo()) << c.key;
        EXPECT_EQ(c.pattern->valueForKey(c.key).floatValue(), c.value.floatValue()) << c.key;
        // The recorded steps are dropped and the delegate is unset before the host goes away at
        // the end of the loop's body, so the shared pattern enters the next case without it.
        host->undo->removeAllActions();
        c.pattern->setDelegate(nullptr);
    }
    // The modes tell observers of their answers, which enable the editors.
    std::vector<std::string> heard;
    // Serves only as the observer's identity; the number in it is not used.
    auto listener = std::make_shared<int>();
    for (const char* key : {"isInGridPositionMode", "isInRandomPositionMode", "isInStrokePathMode"})
        stars->addObserver(listener, key, platform::ObservingOptions::None,
                           [&heard, key](const platform::ObservedChange&) { heard.push_back(key); });
    // The redone cases left the pattern in mode 0 for positions and 1 for paths, so both settings
    // here are real changes. One change of the position mode is announced under two keys, grid and
    // random, because the two answers flip together.
    stars->setPositionsMode(Sprites::kPositionsModeGrid);
    stars->setPathMode(Sprites::kPathModeFill);
    EXPECT_EQ(heard, (std::vector<std::string>{"isInGridPositionMode", "isInRandomPositionMode", "isInStrokePathMode"}));
    EXPECT_TRUE(stars->isInGridPositionMode());
    EXPECT_FALSE(stars->isInStrokePathMode());
    stars->teardown();
    rects->teardown();
}

TEST(SpriteEditorRows, EveryKindListsItsRowsInOrderWithTheirLimitsAndEveryKeyResolves)
{
    namespace Keys = MNPropertyDescriptionKeys;
    // The order matters as well as the content: rows are shown in this sequence, and the checks
    // further down address them by index, 1 for the count, 6 for the path mode and 7 for the line
    // width.
    const std::vector<std::string> shared = {"positionsMode", "count", "spacing", "size", "sizeVariation", "rotation", "pathMode",
                                             "strokeLineWidth", "blur", "backgroundColorHandle", "colorVariation",
                                             "brightnessVariation", "colorHandle"};
    struct Limits {
        std::string key;
        float minimum, maximum;
    };
    // Covers the keys of all kinds together; a kind that lacks a key, such as circles with sides,
    // just never matches it.
    const std::vector<Limits> limits = {{"count", 1, 500}, {"spacing", 0.25f, 3}, {"size", 5, 100}, {"sizeVariation", 0, 1},
                                        {"rotation", 0, 1}, {"strokeLineWidth", 0.1f, 50}, {"blur", 0, 20},
                                        {"colorVariation", 0, 1}, {"brightnessVariation", 0, 1}, {"sides", 3, 20},
                                        {"innerWidth", 0, 1}, {"cornerRadius", 0, 40}};
    for (const auto& pattern : everySpriteKind()) {
        std::vector<std::string> keys;
        for (const auto& row : pattern->propertyEditDictionaries()) {
            const auto& dictionary = *row.asDictionary();
            const std::string key = *dictionary.at(Keys::kValueTargetKey).asString();
            keys.push_back(key);
            // Every row must lead to a value, or its editor would have nothing to show. Colour
            // handles are excused because a pattern may have none.
            EXPECT_FALSE(pattern->valueForKey(key).isNull() && key.find("Handle") == std::string::npos) << key;
            EXPECT_NE(pattern->displayNameInTimelineForPropertyKey(key), "Value key not found!") << key;
            for (const auto& limit : limits)
                if (limit.key == key) {
                    EXPECT_EQ(dictionary.at(Keys::kMinValue).floatValue(), limit.minimum) << key;
                    EXPECT_EQ(dictionary.at(Keys::kMaxValue).floatValue(), limit.maximum) << key;
                }
        }
        // A kind's own rows come after the shared ones. Circles, letters and cliparts add none.
        auto expected = shared;
        if (pattern->objectClass().name() == std::string("MNStarsGeneratedPattern"))
            expected.insert(expected.end(), {"sides", "innerWidth"});
        if (pattern->objectClass().name() == std::string("MNRectsGeneratedPattern"))
            expected.push_back("cornerRadius");
        EXPECT_EQ(keys, expected) << pattern->objectClass().name();
        // Kept in a variable because the icon list below is a pointer into it.
        const auto rows = pattern->propertyEditDictionaries();
        // The count has an effect only with random positions and the line width only when
        // stroking, so their editors follow the answers that the mode setters announce.
        EXPECT_EQ(*rows[1].asDictionary()->at(Keys::kValueEnabledKey).asString(), "isInRandomPositionMode");
        EXPECT_EQ(*rows[7].asDictionary()->at(Keys::kValueEnabledKey).asString(), "isInStrokePathMode");
        const auto* icons = rows[6].asDictionary()->at(Keys::kPopUpMenuIconImages).asArray();
        ASSERT_TRUE(icons);
        ASSERT_EQ(icons->size(), 2u);
        for (const auto& icon : *icons) {
            const auto name = icon.asString();
            ASSERT_TRUE(name);
            EXPECT_FALSE(HVImageHelper::platformImageFromPNGNamedConfiguredAsTemplate(*name, true).isNull())
                << *name << " is a template image of the core resources";
        }
        pattern->teardown();
    }
}

TEST(SpriteArchive, EveryKindReadsBackAndCopiesEqualAndDrawsTheSamePixels)
{
    for (const auto& pattern : everySpriteKind()) {
        // Nearly everything is moved away from its default, so a value that was not archived or
        // copied would come back as the default and show up in the values or the pixels.
        pattern->setPositionsMode(Sprites::kPositionsModeRandom);
        pattern->setCount(40);
        pattern->setSizeVariation(0.5f);
        pattern->setStrokeLineWidth(6);
        pattern->setPathMode(Sprites::kPathModeStroke);
        pattern->setBlur(1.5f);
        pattern->colorHandle()->color()->setRAndGAndBAndA(0.9, 0.3, 0.1, 1);
        if (auto clipart = std::dynamic_pointer_cast<MNClipartGeneratedPattern>(pattern))
            clipart->setPathRef(platform::Path::fromEllipseInRect(Rect(0, 0, 30, 10)));
        if (auto stars = std::dynamic_pointer_cast<MNStarsGeneratedPattern>(pattern))
            stars->setSides(8);
        const Image expected = render(*pattern, 120, 90, 2);
        // A clipart outline is stored as path text of six decimals read back in single
        // precision, so its first reading may move the last decimal; from then on the bytes stay.
        const auto first = roundTrip(pattern);
        // For cliparts the reference bytes are those of the first reading, because its numbers may
        // differ from the original in the last decimal. All other kinds must give the original's
        // bytes at once.
        const auto bytes = archived(std::dynamic_pointer_cast<MNClipartGeneratedPattern>(pattern) ? first : pattern);
        // All three are built before the loop's body runs, which matters because the first pass
        // tears down the pattern that the other two were made from.
        for (const auto& other : {first, roundTrip(first), platform::copyAs<MNBasePathBasedGeneratedPattern>(first)}) {
            ASSERT_TRUE(other) << pattern->objectClass().name();
            for (const auto& stored : pattern->storedValues())
                if (stored.type != MNBaseGeneratedPattern::StoredValue::Type::ColorHandle) {
                    // Colour handles have no single number to compare, so they are skipped here
                    // and the sprites' colour is compared on its own below.
                    EXPECT_EQ(other->valueForKey(stored.key).floatValue(), pattern->valueForKey(stored.key).floatValue())
                        << stored.key;
                }
            EXPECT_EQ(other->colorHandle()->platformColor(), pattern->colorHandle()->platformColor());
            EXPECT_TRUE(samePixels(render(*other, 120, 90, 2), expected)) << pattern->objectClass().name();
            EXPECT_EQ(archived(other), bytes) << pattern->objectClass().name();
            other->teardown();
        }
        pattern->teardown();
    }
}

TEST(SpriteArchive, NumbersADocumentCarriesAreHeldWithinTheEditorsRangesWhenRead)
{
    auto stars = MNBaseGeneratedPattern::create<MNStarsGeneratedPattern>();
    struct Case {
        std::string key;
        float written, read;
    };
    // Values outside a range come back as its nearest end, for example -2 sides as 3. Rotation and
    // line width come back as written, 3 and 400, although their editor rows stop at 1 and 50.
    const std::vector<Case> cases = {{"count", 1e9f, 500},  {"count", 0, 1},       {"blur", -5, 0},      {"blur", 1e6f, 20},
                                     {"size", 0, 5},         {"size", 1e9f, 100},   {"spacing", 0, 0.25f}, {"spacing", 99, 3},
                                     {"sizeVariation", 7, 1}, {"sides", 1000, 20},  {"sides", -2, 3},      {"innerWidth", 5, 1},
                                     {"rotation", 3, 3},      {"strokeLineWidth", 400, 400}};
    for (const auto& c : cases) {
        // The setter takes the number as a document might carry it, and the expected result is
        // checked on the pattern read back. A count or size of 0, which draws no sprites, thus
        // comes back as 1 or 5 and does draw some.
        ASSERT_TRUE(stars->setValueForKey(platform::Value(c.written), c.key));
        auto read = roundTrip(stars);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->valueForKey(c.key).floatValue(), c.read) << c.key << " " << c.written;
        read->teardown();
    }
    auto rects = MNBaseGeneratedPattern::create<MNRectsGeneratedPattern>();
    rects->setCornerRadius(150);
    auto read = roundTrip(rects);
    ASSERT_TRUE(read);
    // Drawing accepts radii above the editor's limit, where 150 gives a circle, but reading holds
    // them at 40, so such a pattern reopens as a rounded square.
    EXPECT_EQ(read->cornerRadius(), 40);
    read->teardown();
    rects->teardown();
    stars->teardown();
}

TEST(SpriteRenders, TwoRendersOfOnePatternAtOnceGetEqualPixels)
{
    auto stars = MNBaseGeneratedPattern::create<MNStarsGeneratedPattern>();
    stars->setPositionsMode(Sprites::kPositionsModeRandom);
    stars->setBlur(2);
    // Rendered alone first, as the reference. Concurrent renders can match it only if the random
    // sequence and the layer belong to each render and not to the pattern.
    const Image expected = render(*stars, 160, 120, 1.25f);
    std::vector<Image> images(2);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < images.size(); ++i)
        threads.emplace_back([&, i] {
            while (!go.load())
                std::this_thread::yield();
            images[i] = render(*stars, 160, 120, 1.25f);
        });
    go = true;
    for (auto& thread : threads)
        thread.join();
    for (const auto& image : images)
        EXPECT_TRUE(samePixels(image, expected));
    stars->teardown();
}

TEST(SpriteRenders, AnOpaqueBackgroundGivesTheSamePixelsWhateverTheMemoryBeforeHeld)
{
    // The layer under an opaque background is not cleared first: every byte of it must come
    // from the background and the sprites. Memory of the layer's size is filled and freed just
    // before each render, so the allocator tends to hand those very bytes to the layer.
    auto stars = MNBaseGeneratedPattern::create<MNStarsGeneratedPattern>();
    stars->setPositionsMode(Sprites::kPositionsModeRandom);
    stars->setCount(40);
    stars->setBlur(2);
    // The blur of 2 gives a margin of 4 pixels on each side, so the layer is 168 x 128 pixels of
    // four bytes, 86016 in all. The zoom of 1.25 does not enlarge the margin.
    const std::size_t layerBytes = std::size_t(160 + 8) * std::size_t(120 + 8) * 4;
    std::vector<Image> images;
    // Three different fillings, so a byte that the render left untouched would differ between the
    // images.
    for (const int held : {0x00, 0xff, 0x5a}) {
        void* before = std::malloc(layerBytes);
        ASSERT_NE(before, nullptr);
        std::memset(before, held, layerBytes);
        std::free(before);
        images.push_back(render(*stars, 160, 120, 1.25f));
    }
    for (std::size_t i = 1; i < images.size(); ++i)
        EXPECT_TRUE(samePixels(images[i], images[0])) << i;
    // The black background shows wherever no star is: opaque everywhere within the blur's
    // reach of the border (the blur fades the border itself).
    for (int y = 8; y < 112; y += 7)
        for (int x = 8; x < 152; x += 5)
            EXPECT_EQ(pixelAt(images[0], x, y)[3], 255) << x << ", " << y;
    stars->teardown();
}
