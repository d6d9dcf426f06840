// Generated patterns: the framework every kind shares (the list of kinds, repeatable renders,
// the random sequence of a render, setters with undo and change notices, timeline names,
// archive and copy) and the stripes, grid and checkerboard designs, measured in pixels; absurd
// sizes and zooms end and draw nothing.

#include "core/paint/MNBaseGeneratedPattern.h"
#include "core/paint/MNCheckerboardGeneratedPattern.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNGeneratedPatternDelegate.h"
#include "core/paint/MNGridGeneratedPattern.h"
#include "core/paint/MNStripesGeneratedPattern.h"
#include "tests/core/paint/GeneratedPatternTestSupport.h"
#include "tests/support/PictureTestSupport.h"
#include "tests/support/SourceTree.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using platform::Color;
using platform::Image;
using platform::Rect;
using platform::Size;

using namespace patterntest;

namespace {

// White stripes on dark blue: a pixel is "stripe" when its red is high.
bool isStripe(const std::array<int, 4>& p) { return p[2] > 200; }

} // namespace

// --- Framework -------------------------------------------------------------------------------------

TEST(GeneratedPatternKinds, TheListGivesTheTenKindsInMenuOrderEachWithItsOwnName)
{
    // The names are compared as one vector, so a kind that is added, dropped or moved fails here
    // until the expected list follows.
    const auto classes = MNBaseGeneratedPattern::generatedPatternClasses();
    std::vector<std::string> names;
    for (const auto* kind : classes)
        names.push_back(kind->name());
    const std::vector<std::string> expected = {
        "MNStarsGeneratedPattern",      "MNRectsGeneratedPattern",       "MNEllipseGeneratedPattern",
        "MNLettersGeneratedPattern",    "MNClipartGeneratedPattern",     "MNGridGeneratedPattern",
        "MNCheckerboardGeneratedPattern", "MNStripesGeneratedPattern",   "MNPerlinNoiseGeneratedPattern",
        "MNGradientPerlinNoiseGeneratedPattern"};
    EXPECT_EQ(names, expected);
    std::vector<std::string> titles;
    for (const auto* kind : classes) {
        // A class record is enough to build a pattern. Two texts are then needed from it: a key
        // other than the placeholder, and a title that differs from the key, which shows that the
        // lookup found a text.
        auto pattern = MNBaseGeneratedPattern::newPatternOfClass(*kind);
        ASSERT_TRUE(pattern) << kind->name();
        EXPECT_NE(pattern->displayNameKey(), "NO NAME SET");
        titles.push_back(pattern->displayNameInTimeline());
        EXPECT_NE(titles.back(), pattern->displayNameKey()) << "localised: " << kind->name();
        pattern->teardown();
    }
    EXPECT_EQ(titles.front(), "Stars");
    EXPECT_EQ(titles.back(), "Gradient Noise");
    // The base class has a class record too, yet asking for a pattern of it gives null, so a
    // caller that takes its class from elsewhere must expect null.
    EXPECT_FALSE(MNBaseGeneratedPattern::newPatternOfClass(MNBaseGeneratedPattern::classInfo()));
}

// The position in the sequence travels with the render context passed in; randomNumber is called
// without a pattern. Both ends of the range are allowed, so code that turns a number into an index
// must cope with exactly 1.
TEST(GeneratedPatternRandom, TheSequenceStaysWithinZeroAndOneAndRestartsWithEveryRender)
{
    MNGeneratedPatternRenderContext first;
    std::vector<float> values;
    for (int i = 0; i < 2000; ++i) {
        const float v = MNBaseGeneratedPattern::randomNumber(first);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        values.push_back(v);
    }
    // A render restarts the sequence wherever the context stood.
    auto stripes = MNBaseGeneratedPattern::create<MNStripesGeneratedPattern>();
    // The seed does not show in the numbers checked below: they are compared with values drawn
    // from a context that no pattern has used.
    stripes->setRandomNumberSeed(987654);
    render(*stripes, 4, 4, 1);
    MNGeneratedPatternRenderContext second;
    // Moves the context off its start. Without this, a render that left the sequence alone would
    // pass as well.
    MNBaseGeneratedPattern::randomNumber(second);
    auto context = platform::GraphicsContext::createBitmap(Size(4, 4));
    stripes->alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(*context, {}, 1, Rect(0, 0, 4, 4),
                                                                                    Rect(0, 0, 4, 4), second);
    // The numbers must equal the first five of a fresh context exactly. This also means that
    // drawing stripes leaves the sequence at its start.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(MNBaseGeneratedPattern::randomNumber(second), values[std::size_t(i)]);
}

// One render per design is the reference for three others: the same pattern again, its copy, and
// the pattern read from its archive. A value that copying or archiving leaves out shows up as a
// pixel difference only if it is not at its default.
TEST(GeneratedPatternRenders, AnUnchangedPatternDrawsTheSamePixelsAfterACopyAndAfterReadingItBack)
{
    std::vector<std::shared_ptr<MNBaseGeneratedPattern>> patterns = {
        MNBaseGeneratedPattern::create<MNStripesGeneratedPattern>(), MNBaseGeneratedPattern::create<MNGridGeneratedPattern>(),
        MNBaseGeneratedPattern::create<MNCheckerboardGeneratedPattern>()};
    for (const auto& pattern : patterns) {
        pattern->setRandomNumberSeed(42);
        const Image once = render(*pattern, 90, 70, 1.5f);
        EXPECT_TRUE(samePixels(once, render(*pattern, 90, 70, 1.5f))) << pattern->objectClass().name();
        const auto copy = platform::copyAs<MNBaseGeneratedPattern>(pattern);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->randomNumberSeed(), 42u);
        EXPECT_TRUE(samePixels(once, render(*copy, 90, 70, 1.5f))) << pattern->objectClass().name();
        // roundTrip names just MNBaseGeneratedPattern as the class to accept, and the concrete
        // designs are read under it as subclasses.
        const auto read = roundTrip(pattern);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->randomNumberSeed(), 42u);
        EXPECT_TRUE(samePixels(once, render(*read, 90, 70, 1.5f))) << pattern->objectClass().name();
    }
}

// The setters are reached by key, so one loop serves three classes. A case goes through equal
// value, new value, undo and redo. The new values must differ from the defaults, otherwise the
// second stage records nothing and fails.
TEST(GeneratedPatternSetters, EveryNumberUndoesAndRedoesAndAnEqualValueRecordsNothing)
{
    struct Case {
        std::shared_ptr<MNBaseGeneratedPattern> pattern;
        std::string key;
        float value;
    };
    const std::vector<Case> cases = {
        {MNBaseGeneratedPattern::create<MNStripesGeneratedPattern>(), "stripesSize", 7},
        {MNBaseGeneratedPattern::create<MNStripesGeneratedPattern>(), "stripesSpacing", 9},
        {MNBaseGeneratedPattern::create<MNStripesGeneratedPattern>(), "stripesRotation", 120},
        {MNBaseGeneratedPattern::create<MNGridGeneratedPattern>(), "gridSize", 3},
        {MNBaseGeneratedPattern::create<MNGridGeneratedPattern>(), "gridSpacing", 12},
        {MNBaseGeneratedPattern::create<MNCheckerboardGeneratedPattern>(), "size", 25},
    };
    for (const auto& c : cases) {
        // A new host starts with an empty undo stack and a count of 0, so the checks below can use
        // exact numbers.
        auto host = std::make_shared<Host>();
        c.pattern->setDelegate(host);
        const float before = *c.pattern->valueForKey(c.key).asFloat();
        // The current value: no step, no notice.
        ASSERT_TRUE(c.pattern->setValueForKey(platform::Value(before), c.key));
        EXPECT_FALSE(host->undo->canUndo()) << c.key;
        EXPECT_EQ(host->changes, 0) << c.key;

        ASSERT_TRUE(c.pattern->setValueForKey(platform::Value(c.value), c.key));
        EXPECT_EQ(*c.pattern->valueForKey(c.key).asFloat(), c.value) << c.key;
        // Read before the undo, since undo and redo may send notices of their own.
        EXPECT_EQ(host->changes, 1) << c.key;
        ASSERT_TRUE(host->undo->undo()) << c.key;
        EXPECT_EQ(*c.pattern->valueForKey(c.key).asFloat(), before) << c.key;
        ASSERT_TRUE(host->undo->redo()) << c.key;
        EXPECT_EQ(*c.pattern->valueForKey(c.key).asFloat(), c.value) << c.key;
        host->undo->removeAllActions();
        c.pattern->teardown();
    }
}

// Identity matters here, not just the colour: undo has to put back the very same handle object,
// with the board as its delegate, or later palette edits would no longer reach the pattern.
TEST(GeneratedPatternSetters, UndoingAColourHandleChangeBringsBackTheSameHandleStillShowingItsColour)
{
    auto host = std::make_shared<Host>();
    auto palette = MNColorsContainer::create();
    auto board = MNBaseGeneratedPattern::create<MNCheckerboardGeneratedPattern>();
    // Set while the board has no delegate, so the host's count and undo stack are untouched when
    // the checks begin.
    board->setColorsContainer(palette);
    board->setDelegate(host);
    const auto original = board->color1Handle();
    ASSERT_TRUE(original);
    board->setColor1Handle(original);
    EXPECT_FALSE(host->undo->canUndo()) << "the current handle records nothing";

    auto replacement = MNColorHandle::createWithColor(palette, nullptr, Color::rgb(1, 0, 0, 1));
    board->setColor1Handle(replacement);
    EXPECT_EQ(host->changes, 1);
    // Setting a handle also makes the board its delegate, which is the link a colour change needs
    // to come back as a change notice.
    EXPECT_EQ(replacement->delegate().get(), board.get());
    // With cells of 10 pixels, (15, 5) is the middle of the second cell in the bottom row, which
    // takes colour 1. Index 2 is red.
    EXPECT_NEAR(pixelAt(render(*board, 20, 20, 1), 15, 5)[2], 255, 1) << "colour 1 paints red";
    ASSERT_TRUE(host->undo->undo());
    EXPECT_EQ(board->color1Handle(), original);
    EXPECT_EQ(original->delegate().get(), board.get());
    const auto blue = pixelAt(render(*board, 20, 20, 1), 15, 5);
    EXPECT_EQ(blue[0], 255);
    EXPECT_EQ(blue[2], 0);
    // A change of the palette colour reaches the pattern as a change notice.
    const int before = host->changes;
    // This edit goes past the board's setters. The check asks for more notices than before, not
    // for an exact number, as one edit may report more than once.
    original->color()->setRAndGAndBAndA(0, 1, 0, 1);
    EXPECT_GT(host->changes, before);
    EXPECT_EQ(pixelAt(render(*board, 20, 20, 1), 15, 5)[1], 255) << "the render sees the new colour";
    // The recorded steps go first, since they refer to the board and its handles. The undo took
    // the replacement off the board, so it is torn down by hand, before the palette it was made
    // with.
    host->undo->removeAllActions();
    board->teardown();
    replacement->teardown();
    palette->teardown();
}

TEST(GeneratedPatternTimeline, PropertiesAreNamedByTheirDescriptionsAndUnknownKeysSaySo)
{
    auto stripes = MNBaseGeneratedPattern::create<MNStripesGeneratedPattern>();
    EXPECT_EQ(stripes->displayNameInTimelineForPropertyKey("stripesRotation"), "Rotation");
    EXPECT_EQ(stripes->displayNameInTimelineForPropertyKey("stripesColorHandle"), "Stripes Color");
    // A miss gives this fixed text, not an empty string, so a caller can tell it from a real name
    // only by comparing the text.
    EXPECT_EQ(stripes->displayNameInTimelineForPropertyKey("noSuchKey"), "Value key not found!");
    EXPECT_EQ(stripes->displayNameInTimeline(), "Stripes");
    auto grid = MNBaseGeneratedPattern::create<MNGridGeneratedPattern>();
    EXPECT_EQ(grid->displayNameInTimelineForPropertyKey("gridSize"), "Width");
    EXPECT_EQ(grid->propertyEditDictionaries().size(), 4u);
}

TEST(GeneratedPatternArchive, EveryValueAndColourReadsBackAndMissingKeysKeepSafeValues)
{
    auto stripes = MNBaseGeneratedPattern::create<MNStripesGeneratedPattern>();
    // None of these values is the default, so a key that is not written or not read shows up as
    // the default coming back.
    stripes->setStripesSize(3);
    stripes->setStripesSpacing(4);
    stripes->setStripesRotation(33);
    stripes->stripesColorHandle()->color()->setRAndGAndBAndA(0.2, 0.4, 0.6, 0.8);
    auto read = roundTrip(stripes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->stripesSize(), 3);
    EXPECT_EQ(read->stripesSpacing(), 4);
    EXPECT_EQ(read->stripesRotation(), 33);
    EXPECT_NEAR(read->stripesColorHandle()->platformColor().components[1], 0.4, 1e-6);
    EXPECT_FALSE(read->isOpaque());
    EXPECT_TRUE(stripes->isOpaque() == false);

    auto grid = MNBaseGeneratedPattern::create<MNGridGeneratedPattern>();
    // Only the size is changed. The spacing of 30 and the background's 0.9 are what a new grid
    // has, and they must come through as well.
    grid->setGridSize(2);
    auto readGrid = roundTrip(grid);
    ASSERT_TRUE(readGrid);
    EXPECT_EQ(readGrid->gridSize(), 2);
    EXPECT_EQ(readGrid->gridSpacing(), 30);
    EXPECT_NEAR(readGrid->backgroundColorHandle()->platformColor().components[0], 0.9, 1e-6);
}

// Comparing bytes makes the encoding itself part of the contract: a change in how a pattern writes
// itself fails here even when its values still read back correctly.
TEST(GeneratedPatternArchive, StoredStripesGridAndCheckerboardArchivesWriteBackByteForByte)
{
    for (const std::string name : {"stripes", "grid", "checkerboard"}) {
        auto bytes = platform::FileSystem::readFile(std::string(MONDREL_FIXTURES_DIR) + "/patterns/" + name + ".archive");
        ASSERT_TRUE(bytes) << name;
        auto read = platform::KeyedUnarchiver::unarchivedObject(*bytes, {"MNBaseGeneratedPattern"});
        ASSERT_TRUE(read) << name;
        auto pattern = read->objectAs<MNBaseGeneratedPattern>();
        ASSERT_TRUE(pattern) << name;
        // archived gives empty data when writing fails, so a failure cannot match a file that has
        // content.
        EXPECT_EQ(archived(pattern), *bytes) << name;
        auto copy = platform::copyAs<MNBaseGeneratedPattern>(pattern);
        EXPECT_EQ(archived(copy), *bytes) << name << ": a copy writes the same";
        pattern->teardown();
    }
}

// --- The designs -----------------------------------------------------------------------------------

TEST(StripesPattern, ZeroNinetyAndFortyFiveDegreesGiveVerticalHorizontalAndDiagonalStripesToEveryCorner)
{
    auto stripes = MNBaseGeneratedPattern::create<MNStripesGeneratedPattern>();
    // Stripe 10 and gap 10 make a period of 20 pixels at zoom 1, so a point 10 pixels across has
    // the other colour wherever the pattern starts.
    stripes->setStripesSize(10);
    stripes->setStripesSpacing(10);
    struct Case {
        float rotation;
        // Two points on one stripe, and one point half a period across.
        std::array<int, 2> a, b, across;
    };
    for (const Case& c : {Case{0, {5, 5}, {5, 95}, {15, 5}}, Case{90, {5, 5}, {95, 5}, {5, 15}}}) {
        stripes->setStripesRotation(c.rotation);
        const Image image = render(*stripes, 100, 100, 1);
        // The first point's colour is the measure for the other two, which leaves open whether (5,
        // 5) falls on a stripe or on the background.
        const bool first = isStripe(pixelAt(image, c.a[0], c.a[1]));
        EXPECT_EQ(isStripe(pixelAt(image, c.b[0], c.b[1])), first) << c.rotation;
        EXPECT_NE(isStripe(pixelAt(image, c.across[0], c.across[1])), first) << c.rotation;
    }
    stripes->setStripesRotation(45);
    const Image diagonal = render(*stripes, 100, 100, 1);
    picturetest::writeForALook(diagonal, mondrel::test::picturePath("mondrel-stripes-at-45-degrees.png"));
    // Turned 45 degrees counter-clockwise from vertical, a stripe runs from the bottom right to
    // the top left: along that diagonal the colour stays, across the stripes it changes.
    int changesAlong = 0;
    int changesAcross = 0;
    // Along the diagonal both neighbours have x + y = 100: for i = 1 they are (94, 6) and (95, 5).
    // The second count walks along row 50.
    for (int i = 1; i < 90; ++i) {
        changesAlong += isStripe(pixelAt(diagonal, 95 - i, 5 + i)) != isStripe(pixelAt(diagonal, 96 - i, 4 + i));
        changesAcross += isStripe(pixelAt(diagonal, i, 50)) != isStripe(pixelAt(diagonal, i - 1, 50));
    }
    EXPECT_LE(changesAlong, 2);
    // At 45 degrees the period of 20 measures 20 x 1.414, about 28 pixels, along a row. The 89
    // steps cross about 3 periods, so about 6 edges; 4 leaves some room.
    EXPECT_GE(changesAcross, 4);
    // Every corner is painted (stripe or background, never left empty), at every angle.
    for (float rotation : {0.f, 30.f, 45.f, 90.f, 135.f, 200.f, 315.f}) {
        stripes->setStripesRotation(rotation);
        const Image image = render(*stripes, 120, 60, 1);
        for (auto [x, y] : {std::pair{0, 0}, std::pair{119, 0}, std::pair{0, 59}, std::pair{119, 59}})
            EXPECT_EQ(pixelAt(image, x, y)[3], 255) << rotation;
        // Every second pixel both ways gives 60 x 30 = 1800 samples. Stripes fill half of each
        // period, so about 900 should hit, and 400 is a loose lower bound.
        int stripePixels = 0;
        for (int x = 0; x < 120; x += 2)
            for (int y = 0; y < 60; y += 2)
                stripePixels += isStripe(pixelAt(image, x, y));
        EXPECT_GT(stripePixels, 400) << rotation << ": stripes cover the area, not only a corner";
    }
}

TEST(StripesPattern, SizeAndSpacingAreCanvasUnitsTimesTheZoom)
{
    // Size and spacing stay at their defaults. The measurements below imply 20 for both: 40 pixels
    // of stripe / 2, and 80 - 40 pixels of gap / 2.
    auto stripes = MNBaseGeneratedPattern::create<MNStripesGeneratedPattern>();
    stripes->setStripesRotation(0);
    // 200 x 100 pixels: the square is 300 wide, starting 50 pixels left of the bitmap.
    const Image image = render(*stripes, 200, 100, 2);
    // A start is a stripe pixel whose left neighbour is background. A stripe already running at x
    // = 0 is left out, since it may begin outside the bitmap.
    std::vector<int> starts;
    for (int x = 1; x < 200; ++x)
        if (isStripe(pixelAt(image, x, 50)) && !isStripe(pixelAt(image, x - 1, 50)))
            starts.push_back(x);
    ASSERT_GE(starts.size(), 2u);
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_EQ(starts[i] - starts[i - 1], 80);
    int width = 0;
    // The loop ends inside the row, because the second start found above means that background
    // comes in between.
    while (isStripe(pixelAt(image, starts[0] + width, 50)))
        ++width;
    EXPECT_EQ(width, 40);
}

TEST(GridPattern, OnePixelLinesEveryThirtyOnePixelsFromTheEdges)
{
    // By default a line of 1 and a spacing of 30 make a period of 31, so lines fall at 0, 31, 62
    // and 93.
    auto grid = MNBaseGeneratedPattern::create<MNGridGeneratedPattern>();
    const Image image = render(*grid, 100, 100, 1);
    picturetest::writeForALook(image, mondrel::test::picturePath("mondrel-grid-pattern.png"));
    // Lines have a red of about 128 and the background about 230, so 160 separates them.
    const auto line = [](const std::array<int, 4>& p) { return p[2] < 160; }; // grey 0.5 against 0.9
    // Row 15 lies between the horizontal lines at 0 and 31, so it meets vertical lines only. The
    // second loop does the same with column 15.
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(line(pixelAt(image, x, 15)), x % 31 == 0) << x;
    for (int y = 0; y < 100; ++y)
        EXPECT_EQ(line(pixelAt(image, 15, y)), y % 31 == 0) << y;
}

TEST(CheckerboardPattern, AThreeByThreeBoardHasColourTwoInTheCornersAndTheCentre)
{
    auto board = MNBaseGeneratedPattern::create<MNCheckerboardGeneratedPattern>();
    const Image image = render(*board, 30, 30, 1);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) {
            const auto p = pixelAt(image, column * 10 + 5, row * 10 + 5);
            const bool colourTwo = (column + row) % 2 == 0; // (0.25, 0.5, 1)
            // Green tells the colours apart: 0.5 gives 128 and colour 1 has none. Blue is full in
            // both, so the next check shows that the cell was painted at all.
            EXPECT_EQ(p[1], colourTwo ? 128 : 0) << column << ", " << row;
            EXPECT_EQ(p[0], 255);
        }
}

TEST(GeneratedPatternMask, OnlyPixelsTheMaskCoversChange)
{
    // A mask covering the left half of a 40 x 20 bitmap.
    std::vector<std::uint8_t> bytes(40 * 20 * 4, 0);
    // Coverage sits in the alpha byte, at offset 3 of a pixel; the colour bytes stay 0.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            bytes[(std::size_t(y) * 40 + x) * 4 + 3] = 255;
    const Image mask = Image::createBGRAFromBytes(bytes.data(), 40, 20);
    for (const auto& pattern : std::vector<std::shared_ptr<MNBaseGeneratedPattern>>{
             MNBaseGeneratedPattern::create<MNStripesGeneratedPattern>(), MNBaseGeneratedPattern::create<MNGridGeneratedPattern>(),
             MNBaseGeneratedPattern::create<MNCheckerboardGeneratedPattern>()}) {
        const Image image = render(*pattern, 40, 20, 1, mask);
        // x = 5 is in the covered half and x = 30 is not. A new bitmap is transparent, so alpha 0
        // there means untouched.
        for (int y = 0; y < 20; y += 3) {
            EXPECT_EQ(pixelAt(image, 5, y)[3], 255) << pattern->objectClass().name();
            EXPECT_EQ(pixelAt(image, 30, y)[3], 0) << pattern->objectClass().name();
        }
    }
}

TEST(GeneratedPatternLimits, StepsOfZeroOrLessAndAbsurdZoomsEndWithoutDrawingTheDesign)
{
    struct Case {
        float size, spacing, zoom;
    };
    // Absent keys read 0; a zoom of 0 or one that is no number; a step so small that a render
    // would need billions of rectangles.
    const std::vector<Case> cases = {{0, 0, 1}, {-5, 2, 1}, {5, 5, 0}, {5, 5, NAN}, {1e-6f, 1e-6f, 1}, {5, 5, INFINITY}};
    // All three designs get the same numbers; the checkerboard takes the size alone. For {-5, 2}
    // the step is -5 + 2 = -3, and a loop advancing by that would not reach its end.
    for (const auto& c : cases) {
        auto stripes = MNBaseGeneratedPattern::create<MNStripesGeneratedPattern>();
        stripes->setStripesSize(c.size);
        stripes->setStripesSpacing(c.spacing);
        auto grid = MNBaseGeneratedPattern::create<MNGridGeneratedPattern>();
        grid->setGridSize(c.size);
        grid->setGridSpacing(c.spacing);
        auto board = MNBaseGeneratedPattern::create<MNCheckerboardGeneratedPattern>();
        board->setSize(c.size);
        for (const auto& pattern : std::vector<std::shared_ptr<MNBaseGeneratedPattern>>{stripes, grid, board}) {
            auto context = platform::GraphicsContext::createBitmap(Size(300, 300));
            MNGeneratedPatternRenderContext render;
            pattern->alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(
                *context, {}, c.zoom, Rect(0, 0, 300, 300), Rect(0, 0, 300, 300), render);
            // The fill budget is the measure, not the pixels. More than the maximum less 4
            // remaining means at most three fills: room for a background but not for a design.
            EXPECT_GT(render.remainingRectFills(), MNGeneratedPatternRenderContext::kMaximumRectFills - 4)
                << pattern->objectClass().name() << " " << c.size << " " << c.spacing << " " << c.zoom;
        }
    }
    // A design needing more rectangles than a render may fill draws nothing, at once; the
    // smallest cell the editor offers still draws.
    auto board = MNBaseGeneratedPattern::create<MNCheckerboardGeneratedPattern>();
    // At zoom 1 this would mean 2000 / 0.001 = 2 million cells along one side.
    board->setSize(0.001f);
    // The board is captured by reference, so a call sees the size set just before it, and its new
    // render context starts with the full budget.
    const auto drawsAt = [&](float zoom) {
        auto context = platform::GraphicsContext::createBitmap(Size(2000, 2000));
        MNGeneratedPatternRenderContext render;
        board->alternateImageInContextWithMaskWithZoomFactorAndMaskRectAndPaddedRect(*context, {}, zoom, Rect(0, 0, 2000, 2000),
                                                                                      Rect(0, 0, 2000, 2000), render);
        return render.remainingRectFills() < MNGeneratedPatternRenderContext::kMaximumRectFills;
    };
    EXPECT_FALSE(drawsAt(1));
    board->setSize(4);
    // 4 x zoom 2 = 8 pixels, and 2000 / 8 = 250 cells a side, 62,500 in all, which the budget
    // allows.
    EXPECT_TRUE(drawsAt(2));
}

TEST(GeneratedPatternRenders, RendersOnSeveralThreadsAtOnceGetEqualPixelsWhileTheMainThreadEdits)
{
    auto stripes = MNBaseGeneratedPattern::create<MNStripesGeneratedPattern>();
    stripes->setStripesSize(5);
    const Image expected = render(*stripes, 120, 90, 1.25f);
    // Sized before the threads start: each one writes to its own element and the vector never
    // grows meanwhile, so no lock is needed.
    std::vector<Image> images(4);
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    for (std::size_t i = 0; i < images.size(); ++i)
        threads.emplace_back([&, i] {
            // Holds the threads back until both reference images exist, so that the renders can
            // overlap with one another and with the edit.
            while (!go.load())
                std::this_thread::yield();
            images[i] = render(*stripes, 120, 90, 1.25f);
        });
    // An edit on the main thread swaps the snapshot renders read; each render sees one whole set
    // of values, the old or the new.
    auto other = platform::copyAs<MNStripesGeneratedPattern>(stripes);
    // Editing a copy gives the second reference without touching the pattern the threads will
    // draw.
    other->setStripesSpacing(7);
    const Image edited = render(*other, 120, 90, 1.25f);
    go = true;
    // Which renders see this edit is left to chance, so either image passes below, but a mix of
    // the two does not.
    stripes->setStripesSpacing(7);
    for (auto& thread : threads)
        thread.join();
    for (const auto& image : images)
        EXPECT_TRUE(samePixels(image, expected) || samePixels(image, edited));
}
