// The model and style tiles of the image-generation sheet: rows of touching tiles at a width,
// centred rows, tiles kept when the same objects come again or in a new order, selection of an
// equal object, and clicks: a click on another tile selects it and tells the sheet once, a click
// on the selected tile tells nothing.

#include "artpromptkit/MLContentGenerationSheetStyleSelectionLayout.h"
#include "artpromptkit/MLContentGenerationSheetStyleSelectionView.h"
#include "core/ml/catalogue/MNMLModelManagerModel.h"
#include "support/QtTestApplication.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The widgets need the test application before the first of them is made.
class QtApplicationEnvironment : public testing::Environment {
public:
    // Google Test runs this before the first test, not while the program's statics are being
    // built, so merely linking this file starts no Qt.
    void SetUp() override { mondreltest::ensureQtApplication(); }
};
// Registration has to happen before the tests run, and the initialiser of a namespace-scope
// variable does that without a main function here. Google Test owns the environment from then on,
// so nothing in this file may delete it. The pointer is kept only to have something to initialise.
[[maybe_unused]] testing::Environment* const qtApplication = testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

using View = MLContentGenerationSheetStyleSelectionView;
using Layout = MLContentGenerationSheetStyleSelectionLayout;

// Builds a model that has nothing but an identifier. Calling it twice with one identifier gives
// two instances that the view is expected to treat as the same object, which the tests below rely
// on.
std::shared_ptr<MNMLModelManagerModel> model(const std::string& identifier)
{
    MNMLModelManagerModel::Fields fields;
    fields.identifier = identifier;
    return MNMLModelManagerModel::make(fields, nullptr);
}

// The two iterators do not convert to View::Object, so the braces pick the vector's range
// constructor, which turns each shared pointer into an Object in the same order.
std::vector<View::Object> objects(const std::vector<std::shared_ptr<MNMLModelManagerModel>>& models)
{
    return {models.begin(), models.end()};
}

// Frames come in the order of itemViews, so comparing two results notices a moved tile as well as
// a reordered list. The rectangles are relative to each tile's parent widget.
std::vector<QRect> framesOf(const View& view)
{
    std::vector<QRect> frames;
    for (auto* tile : view.itemViews())
        frames.push_back(tile->geometry());
    return frames;
}

} // namespace

TEST(StyleTilesLayout, TilesFillRowsAndCentredRowsSitInTheMiddle)
{
    const platform::Size tile {82, 110};
    // A width of 300 holds three tiles of 82 (246), as a fourth would need 328. Centring halves
    // what each row leaves free: a full row starts at (300 - 246) / 2 = 27, two tiles at (300 -
    // 164) / 2 = 68, and a last row of one at (300 - 82) / 2 = 109. The height is the number of
    // rows times 110. Width 246 checks that an exact fit does not wrap, and width 50 that a row
    // still takes one tile when none fits.
    const struct {
        const char* name;
        std::size_t count;
        std::int64_t width;
        bool centered;
        std::int64_t height;
        std::vector<platform::Point> origins;
    } cases[] = {
        {"three fit in 300, the fourth starts a row", 4, 300, false, 220, {{0, 0}, {82, 0}, {164, 0}, {0, 110}}},
        {"five need two rows", 5, 300, false, 220, {{0, 0}, {82, 0}, {164, 0}, {0, 110}, {82, 110}}},
        {"a centred row of two shifts by 68", 2, 300, true, 110, {{68, 0}, {150, 0}}},
        {"a centred last row of one", 4, 300, true, 220, {{27, 0}, {109, 0}, {191, 0}, {109, 110}}},
        {"exactly full", 3, 246, false, 110, {{0, 0}, {82, 0}, {164, 0}}},
        {"no tiles need no height", 0, 300, false, 0, {}},
        {"narrower than one tile: one a row", 2, 50, false, 220, {{0, 0}, {0, 110}}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        std::vector<platform::Rect> frames;
        const std::vector<platform::Size> sizes(item.count, tile);
        // The frames are written through the pointer while the height is returned. The call after
        // it passes null to measure only, and both must give the same height.
        EXPECT_EQ(Layout::layoutTiles(sizes, item.width, item.centered, double(item.width), &frames), item.height);
        EXPECT_EQ(Layout::layoutTiles(sizes, item.width, item.centered, double(item.width), nullptr), item.height);
        // This has to stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(frames.size(), item.origins.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].origin, item.origins[i]) << i;
            EXPECT_EQ(frames[i].size, tile);
        }
    }
}

TEST(StyleTilesView, TheSameObjectsKeepTheirTilesAndANewOrderKeepsTheSelection)
{
    View view;
    // The size is set before the objects, and the geometry is read below without showing the view
    // or running events, so the view has to place its tiles within the calls themselves.
    view.resize(300, 220);
    auto a = model("alpha"), b = model("beta"), c = model("gamma"), d = model("delta");
    view.setModelsOrModelConfigurations(objects({a, b, c, d}));
    ASSERT_EQ(view.itemViews().size(), 4u);
    EXPECT_EQ(view.requiredHeightForWidth(300), 220);
    EXPECT_EQ(view.itemViews()[3]->geometry(), QRect(0, 110, 82, 110));
    // This is a copy of the tile pointers, taken to compare identity later: a tile that was
    // rebuilt for an equal object would show up as a different pointer.
    const auto tiles = view.itemViews();
    const auto frames = framesOf(view);

    // Equal objects again (other instances with the same identifiers): nothing is rebuilt or moved.
    view.setModelsOrModelConfigurations(objects({model("alpha"), model("beta"), model("gamma"), model("delta")}));
    EXPECT_EQ(view.itemViews(), tiles);
    EXPECT_EQ(framesOf(view), frames);
    EXPECT_TRUE(View::sameObject(view.itemViews()[0]->representedObject(), View::Object(a))) << "the tiles keep their objects";

    // An equal object selects the shown one's tile.
    view.setSelectedModelOrModelConfiguration(View::Object(model("gamma")));
    // The tile is found although the object passed in is a fresh instance, so the selection goes
    // by equality and not by pointer.
    ASSERT_TRUE(view.selectedItemView());
    EXPECT_EQ(view.selectedItemView(), tiles[2]);
    EXPECT_TRUE(tiles[2]->isSelected());

    // A new order: the same tiles, reordered, the selection kept.
    view.setModelsOrModelConfigurations(objects({c, a, d, b}));
    ASSERT_EQ(view.itemViews().size(), 4u);
    // The order went from a, b, c, d to c, a, d, b, so the first tile is now the old third one and
    // the second is the old first one.
    EXPECT_EQ(view.itemViews()[0], tiles[2]);
    EXPECT_EQ(view.itemViews()[1], tiles[0]);
    EXPECT_EQ(view.itemViews()[0]->geometry(), QRect(0, 0, 82, 110)) << "moved to the front";
    EXPECT_EQ(view.selectedItemView(), tiles[2]);

    // Removing the selected object clears the selection; none clears the ring.
    view.setModelsOrModelConfigurations(objects({a, d}));
    // The selected object was c, which is not in the new list, so both the selected tile and the
    // selected object have to go. No neighbour takes over the selection.
    EXPECT_EQ(view.itemViews().size(), 2u);
    EXPECT_FALSE(view.selectedItemView());
    EXPECT_FALSE(view.selectedModelOrModelConfiguration());
    view.setSelectedModelOrModelConfiguration(View::Object(a));
    EXPECT_TRUE(view.itemViews()[0]->isSelected());
    view.setSelectedModelOrModelConfiguration(std::nullopt);
    EXPECT_FALSE(view.itemViews()[0]->isSelected());
}

TEST(StyleTilesView, AClickSelectsATileOnceAndTheSelectedTileSendsNothing)
{
    View view;
    view.resize(300, 110);
    int sent = 0;
    view.setAction([&](View&) { ++sent; });
    auto a = model("alpha"), b = model("beta");
    view.setModelsOrModelConfigurations(objects({a, b}));
    // The view is shown and pending events are handled first, so that the tiles are visible and
    // settled when the simulated clicks reach them.
    view.show();
    QApplication::processEvents();
    // The point is in the tile's own coordinates: 41 is the middle of its width of 82, and 40 lies
    // in the upper half of its height of 110. A press and release together must count as one
    // message.
    QTest::mouseClick(view.itemViews()[1], Qt::LeftButton, {}, QPoint(41, 40));
    EXPECT_EQ(sent, 1);
    ASSERT_TRUE(view.selectedModelOrModelConfiguration());
    EXPECT_TRUE(View::sameObject(*view.selectedModelOrModelConfiguration(), View::Object(b)));
    QTest::mouseClick(view.itemViews()[1], Qt::LeftButton, {}, QPoint(41, 40));
    EXPECT_EQ(sent, 1) << "the selected tile sends nothing";
    // Going back to the first tile is a real change, so the count rises from 1 to 2, and the tile
    // selected before has to lose its mark.
    QTest::mouseClick(view.itemViews()[0], Qt::LeftButton, {}, QPoint(41, 40));
    EXPECT_EQ(sent, 2);
    EXPECT_FALSE(view.itemViews()[1]->isSelected());
}

TEST(StyleTilesView, AModelWithoutAPictureShowsThePlaceholderAndAModelStillToLoadItsBadge)
{
    View view;
    view.resize(82, 110);
    view.setModelsOrModelConfigurations(objects({model("nopicture")}));
    // The picture is asked for by object, without painting a tile, so this check does not depend
    // on the view being shown.
    const QImage thumbnail = View::ItemView::platformThumbnailImage(view.itemViews()[0]->representedObject());
    ASSERT_FALSE(thumbnail.isNull()) << "the placeholder stands in";
    view.show();
    QApplication::processEvents();
    // repaint paints before it returns, whereas update would only queue a paint. It does nothing
    // on a hidden widget, which is why the view is shown first. The badge flag then tells of a
    // paint that has finished.
    view.itemViews()[0]->repaint();
    EXPECT_TRUE(view.itemViews()[0]->drewDownloadBadge()) << "a model that is not downloaded";
}
