// The suggestions grid: columns and rows for the width it has, tile heights from the canvas's
// aspect, the colours a preview band has room for, parallel previews that come out the same on
// one worker and on many, the live rule that dims the tiles after a slow pass during a drag,
// the pop-in, and clicks on a tile and on its create-document button (drawn or not).

#include "tests/app/color_suggestions/ColorSuggestionsTestSupport.h"

#include <oneapi/tbb/global_control.h>

#include <QTest>

#include <optional>

namespace {

using namespace suggestionstest;

class SuggestionsGrid : public colortest::ColorWidgetTest {
protected:
    void SetUp() override
    {
        ColorWidgetTest::SetUp();
        ProcessRandom::seed(4242);
    }
    void TearDown() override
    {
        if (generator)
            generator->teardown();
        colortest::pump();
        ColorWidgetTest::TearDown();
    }
    // The generator's suggestions for the design, count randomised ones after the original.
    const Generator::SuggestionList& suggestionsFor(Design& design, std::int64_t count)
    {
        generator = Generator::create(design.document, design.canvas, nullptr);
        generator->setSuggestionsCount(count);
        generator->start();
        return generator->suggestions();
    }

    std::shared_ptr<Generator> generator;
};

TEST_F(SuggestionsGrid, ColumnsFillTheVisibleWidthAroundTheProposedWidth)
{
    struct Case {
        double visible;
        std::int64_t proposed;
        std::int64_t columns, width;
    };
    for (const Case& c : {Case{1000, 400, 3, 333}, Case{800, 400, 2, 400}, Case{999, 333, 3, 333}, Case{150, 400, 1, 150},
                          Case{0, 400, 1, 0}, Case{500, 0, 500, 1}}) {
        const auto [columns, width] = Grid::columnsAndColumnWidthForVisibleWidth(c.visible, c.proposed);
        EXPECT_EQ(columns, c.columns) << c.visible << " / " << c.proposed;
        EXPECT_EQ(width, c.width) << c.visible << " / " << c.proposed;
    }

    Design design;
    const auto& suggestions = suggestionsFor(design, 6);
    // 999 points of 333-point columns: the third tile still fits the first row.
    GridInScrollArea shown(999);
    shown.grid->setProposedSuggestionViewWidth(333);
    shown.grid->setSuggestions(suggestions);
    const auto& tiles = shown.grid->suggestionViews();
    ASSERT_EQ(tiles.size(), 7u);
    EXPECT_EQ(tiles[0]->geometry(), QRect(0, 0, 333, 178)) << "a 500 x 250 canvas in a 333-point column";
    EXPECT_EQ(tiles[1]->geometry().topLeft(), QPoint(333, 0));
    EXPECT_EQ(tiles[2]->geometry().topLeft(), QPoint(666, 0));
    EXPECT_EQ(tiles[3]->geometry().topLeft(), QPoint(0, 178));
    EXPECT_EQ(tiles[6]->geometry().topLeft(), QPoint(0, 356));
    EXPECT_EQ(shown.grid->geometry(), QRect(0, 0, 997, 534)) << "three rows, 2 narrower than the view";

    // Wider view, same proposal: 3 columns of 333 in 1000; 2 of 400 in 800.
    shown.grid->setProposedSuggestionViewWidth(400);
    shown.area.resize(1000, 700);
    colortest::pump();
    EXPECT_EQ(tiles[2]->geometry(), QRect(666, 0, 333, 178));
    shown.area.resize(800, 700);
    colortest::pump();
    EXPECT_EQ(tiles[1]->geometry(), QRect(400, 0, 400, 212));
    EXPECT_EQ(tiles[2]->geometry().topLeft(), QPoint(0, 212));

    shown.grid->setSuggestions({});
    EXPECT_EQ(shown.grid->geometry(), QRect(0, 0, 798, 0)) << "no suggestions: no height";
}

TEST_F(SuggestionsGrid, ACanvasWithoutWidthOrHeightGivesSquareTilesAndABandShowsTheColoursThatFit)
{
    Design flat(platform::Size(500, 250));
    flat.canvas->setSizeWithoutMovingObjects(platform::Size(0, 250));
    const auto& suggestions = suggestionsFor(flat, 1);
    Tile tile;
    tile.initWithFrameAndSuggestionAndCollectionView(QRect(0, 0, 100, 100), suggestions[0], nullptr);
    EXPECT_EQ(tile.requiredHeightForWidth(333), 333);

    // Twelve colours under a 300-point preview: as many as fit, from the row's start.
    const platform::Rect preview(12, 12, 300, 200);
    const auto twelve = Tile::colorSwatchRectsInPreviewRectForColorCount(preview, 12);
    ASSERT_EQ(twelve.size(), 9u);
    EXPECT_EQ(twelve.front(), platform::Rect(18, 16, 28, 24));
    EXPECT_LE(twelve.back().origin.x + twelve.back().size.width, 12 + 300 - 4);
    // Three colours are centred.
    const auto three = Tile::colorSwatchRectsInPreviewRectForColorCount(preview, 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three.front().origin.x, 2 + std::trunc(16 + 292 / 2.0 - 48));
    EXPECT_EQ(Tile::colorSwatchRectsInPreviewRectForColorCount(platform::Rect(0, 0, 10, 10), 5).size(), 1u)
        << "the first swatch always";
}

TEST_F(SuggestionsGrid, PreviewsRenderInParallelAndComeOutTheSameOnOneWorker)
{
    Design design;
    const auto& suggestions = suggestionsFor(design, 10);
    GridInScrollArea shown(1000);
    shown.grid->setSuggestions(suggestions);
    const auto& tiles = shown.grid->suggestionViews();
    ASSERT_EQ(tiles.size(), 11u);
    std::vector<QImage> many;
    for (const auto* tile : tiles) {
        ASSERT_FALSE(tile->cachedImage().isNull());
        many.push_back(tile->cachedImage());
    }
    EXPECT_EQ(many[0].width(), 309) << "the preview's width at scale 1";
    {
        tbb::global_control oneWorker(tbb::global_control::max_allowed_parallelism, 1);
        shown.grid->renderSuggestionViewsWithLiveChangesIfFastEnough(false);
    }
    for (std::size_t i = 0; i < tiles.size(); ++i)
        EXPECT_TRUE(tiles[i]->cachedImage() == many[i]) << "tile " << i;
    // The original shows the design's red, another tile its own colours.
    const QImage& original = many[0];
    const QPoint disc(int(original.width() * 0.2), original.height() / 2);
    EXPECT_GT(original.pixelColor(disc).redF(), 0.8f);
    EXPECT_FALSE(many[1] == many[0]);
}

// Run under the thread sanitizer too: the workers of a pass render each tile's own canvas with
// its own compositor, and the palette edits that change those canvases happen between passes.
TEST_F(SuggestionsGrid, PaletteEditsBetweenPassesReachEveryPreviewWithoutTouchingAPassInFlight)
{
    Design design;
    const auto& suggestions = suggestionsFor(design, 10);
    GridInScrollArea shown(1000);
    shown.grid->setSuggestions(suggestions);
    // Every pass reads as fast: a slow one (a checked build on a busy machine) would rightly stop
    // the live passes that follow, and this test is about what they show, not how soon.
    double now = 0;
    shown.grid->setClock([&now] { return now += 0.001; });
    const auto& red = generator->adjustableColors().front();
    const std::string identifier = red->originalColor()->permanentIdentifier();
    red->setShouldRandomizeAdjustedColor(false);
    for (int step = 0; step < 4; ++step) {
        const float blue = 0.2f + 0.2f * float(step);
        red->setAdjustedAndSimilarColorRAndGAndBAndA(0.0f, 0.0f, blue, 1.0f);
        shown.grid->renderSuggestionViewsWithLiveChangesIfFastEnough(true);
        for (const auto* tile : shown.grid->suggestionViews()) {
            const QImage image = tile->cachedImage();
            ASSERT_FALSE(image.isNull());
            // The middle red disc shows the new blue in every preview.
            const QColor c = image.pixelColor(image.width() / 2 - int(image.width() * 0.08), image.height() / 2);
            EXPECT_NEAR(c.blueF(), blue, 0.02) << "step " << step;
            EXPECT_LT(c.redF(), 0.02);
        }
    }
}

TEST_F(SuggestionsGrid, ASlowLivePassDimsTheTilesUntilTheDragEnds)
{
    Design design;
    const auto& suggestions = suggestionsFor(design, 3);
    GridInScrollArea shown(1000);
    shown.grid->setSuggestions(suggestions);
    double now = 0, step = 0.25;
    // A pass reads the clock before and after: each reading is `step` later.
    shown.grid->setClock([&now, &step] {
        now += step;
        return now;
    });
    const int passes = shown.grid->renderPassCount();
    shown.grid->willBeginToChangeSuggestions();
    EXPECT_TRUE(shown.grid->isCurrentlyChangingSuggestions());
    shown.grid->renderSuggestionViewsWithLiveChangesIfFastEnough(true);
    EXPECT_EQ(shown.grid->renderPassCount(), passes + 1);
    EXPECT_TRUE(shown.grid->preventLiveUpdatesDuringChanges());
    for (const auto* tile : shown.grid->suggestionViews())
        EXPECT_TRUE(tile->liveUpdatesDisabled());
    // Dimmed to a fifth: a picture of the first tile shows its preview faded into the white.
    const QImage dimmed = colortest::pictureOf(shown.grid->suggestionViews()[0], 1, Qt::white);
    shown.grid->renderSuggestionViewsWithLiveChangesIfFastEnough(true);
    EXPECT_EQ(shown.grid->renderPassCount(), passes + 1) << "no further live pass";
    shown.grid->didEndToChangeSuggestions();
    EXPECT_EQ(shown.grid->renderPassCount(), passes + 2) << "one pass when the drag ends";
    EXPECT_FALSE(shown.grid->preventLiveUpdatesDuringChanges());
    for (const auto* tile : shown.grid->suggestionViews())
        EXPECT_FALSE(tile->liveUpdatesDisabled());
    const QImage restored = colortest::pictureOf(shown.grid->suggestionViews()[0], 1, Qt::white);
    const Tile* first = shown.grid->suggestionViews()[0];
    const QPoint disc(12 + int((first->width() - 24) * 0.2), first->height() / 2);
    EXPECT_GT(dimmed.pixelColor(disc).greenF(), 0.75f) << "faded towards white";
    EXPECT_LT(restored.pixelColor(disc).greenF(), 0.3f) << "the red at full strength";

    // A fast live pass keeps rendering live.
    step = 0.05;
    shown.grid->willBeginToChangeSuggestions();
    shown.grid->renderSuggestionViewsWithLiveChangesIfFastEnough(true);
    shown.grid->renderSuggestionViewsWithLiveChangesIfFastEnough(true);
    EXPECT_EQ(shown.grid->renderPassCount(), passes + 4);
    EXPECT_FALSE(shown.grid->preventLiveUpdatesDuringChanges());
}

TEST_F(SuggestionsGrid, NewSuggestionsPopInWhileAnimationsAreOnAndAppearAtOnceOtherwise)
{
    Design design;
    const auto& suggestions = suggestionsFor(design, 4);
    GridInScrollArea shown(1000);
    shown.grid->setSuggestionsAndAnimate(suggestions);
    EXPECT_FALSE(shown.grid->isFirstRender());
    EXPECT_EQ(shown.grid->runningPopInAnimationCount(), 0);
    for (const auto* tile : shown.grid->suggestionViews()) {
        EXPECT_EQ(tile->popInScale(), 1.0);
        EXPECT_EQ(tile->popInOpacity(), 1.0);
    }

    MNPreferenceController::userDefaults().setBoolForKey(true, MondrelCorePreference_AnimateGUI);
    shown.grid->setSuggestionsAndAnimate(suggestions);
    EXPECT_EQ(shown.grid->runningPopInAnimationCount(), 10) << "a scale and a fade per tile";
    EXPECT_LT(shown.grid->suggestionViews()[0]->popInScale(), 0.5);
    colortest::pump(1.2);
    EXPECT_EQ(shown.grid->runningPopInAnimationCount(), 0) << "the last tile is in after a second";
    for (const auto* tile : shown.grid->suggestionViews()) {
        EXPECT_EQ(tile->popInScale(), 1.0);
        EXPECT_EQ(tile->popInOpacity(), 1.0);
    }
    MNPreferenceController::userDefaults().setBoolForKey(false, MondrelCorePreference_AnimateGUI);
}

TEST_F(SuggestionsGrid, AClickRefinesATileAndTheUnseenButtonStillOpensADocument)
{
    Design design;
    const auto& suggestions = suggestionsFor(design, 3);
    GridInScrollArea shown(1000);
    CountingGridDelegate delegate;
    shown.grid->setDelegate(&delegate);
    shown.grid->setSuggestions(suggestions);
    Tile* tile = shown.grid->suggestionViews()[1];
    EXPECT_FALSE(tile->mouseIsInside()) << "not hovered: the button is not drawn";

    const QRectF button = tile->widgetRectForRect(tile->rectForCreateDocumentButton());
    // Eight points below the preview's top, right-aligned six points from its edge.
    EXPECT_EQ(button.top(), 12 + 8);
    EXPECT_EQ(button.right(), tile->width() - 12 - 6);
    QTest::mouseClick(tile, Qt::LeftButton, {}, button.center().toPoint());
    ASSERT_EQ(delegate.documents.size(), 1u);
    EXPECT_EQ(delegate.documents[0], tile);
    EXPECT_TRUE(delegate.clicked.empty());

    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() / 2, tile->height() - 20));
    ASSERT_EQ(delegate.clicked.size(), 1u);
    EXPECT_EQ(delegate.clicked[0], tile);
    QTest::mouseClick(tile, Qt::RightButton, {}, QPoint(tile->width() / 2, tile->height() / 2));
    EXPECT_EQ(delegate.clicked.size(), 1u) << "only the left button";

    // Hovering shows the band.
    QTest::mouseMove(tile, QPoint(tile->width() / 2, tile->height() / 2));
    colortest::pump();
    EXPECT_TRUE(tile->mouseIsInside());
    shown.grid->setDelegate(nullptr);
}

} // namespace
