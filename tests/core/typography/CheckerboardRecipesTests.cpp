// The checkerboard layouts: words in rows of 50-point cells over alternating squares with the
// letters inverted where they cover one, and words alternating above and below a bar with a
// vertical bar between every two.

#include "LayoutRecipeTestHelpers.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNRectObject.h"

#include <algorithm>
#include <cmath>

using namespace typographytest;

namespace {

constexpr std::string_view kBoard = "MNObjectsContainerNameTypographCheckerboardNameGenerator1";
constexpr std::string_view kCross = "MNObjectsContainerNameTypographCrossNameGenerator1";

// The rectangles a group holds directly, in canvas coordinates.
std::vector<platform::Rect> rectanglesIn(const std::shared_ptr<MNGroupObject>& group)
{
    std::vector<platform::Rect> rects;
    for (const auto& object : group->subObjects())
        if (std::dynamic_pointer_cast<MNRectObject>(object))
            rects.push_back(rectOf(object));
    return rects;
}

// The board group (letters and squares) of a checkerboard layout.
std::shared_ptr<MNGroupObject> boardOf(const ResultPointer& result)
{
    const auto objects = objectsOfStyleGroup(result, MNTypographyStyleHint::MainText);
    return objects.empty() ? nullptr : std::dynamic_pointer_cast<MNGroupObject>(objects.front());
}

} // namespace

TEST(CheckerboardRecipes, EachRecipeOffersItsLayoutsOnlyForTheInputsItNeeds)
{
    expectCounts({
        {kBoard, u"Sun", u"", u"", 0},
        {kBoard, u"Suns", u"", u"", 4},
        {kBoard, u"Sun Rise", u"SR", u"Design Studio", 4},
        {kCross, u"SunRise", u"", u"", 0},
        {kCross, u"Sun R", u"", u"", 0},
        {kCross, u"Sun Rise", u"", u"", 6},
        {kCross, u"", u"SR", u"", 0},
    });
}

TEST(CheckerboardRecipes, TwoWordsGiveTwoRowsOfCellsWithTheirSquaresOffsetByOneCell)
{
    auto results = resultsOfRecipe(kBoard, inputWith(u"Sun Rise", u"", u"Studio"));
    ASSERT_EQ(results.size(), 4u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        SCOPED_TRACE(index);
        expectSoundResult(result, "checkerboard");
        EXPECT_EQ(categoryOf(result), "Checkerboard");
        auto board = boardOf(result);
        ASSERT_TRUE(board);
        ASSERT_EQ(board->subObjects().size(), 2u);
        // The squares' group holds rectangles only; the letters' group lies over it.
        auto first = std::dynamic_pointer_cast<MNGroupObject>(board->subObjects().front());
        auto second = std::dynamic_pointer_cast<MNGroupObject>(board->subObjects().back());
        ASSERT_TRUE(first && second);
        const bool firstIsSquares = rectanglesIn(first).size() == first->subObjects().size();
        auto squares = firstIsSquares ? first : second;
        auto letters = firstIsSquares ? second : first;
        ASSERT_TRUE(letters && squares);
        EXPECT_EQ(letters->enclosingGroupObjectCombineMode(), 3) << "the letters invert where they cover a square";
        // Three cells in each row, 50 below for the second word; the odd rows start filled in 0 and 2.
        const bool oddRowsStartFilled = index == 0 || index == 2;
        std::vector<std::pair<double, double>> expected;
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 4; ++column) {
                if (row == 0 && column == 3)
                    continue; // "Sun" has three letters
                if (((row + column) % 2 == 1) == oddRowsStartFilled)
                    expected.emplace_back(50.0 * column, -50.0 * row);
            }
        std::vector<std::pair<double, double>> found;
        for (const auto& r : rectanglesIn(squares)) {
            EXPECT_NEAR(r.size.width, 50, 1e-6);
            EXPECT_NEAR(r.size.height, 50, 1e-6);
            found.emplace_back(std::round(r.origin.x), std::round(r.origin.y));
        }
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        // The layout is moved as a whole onto the canvas: compare the cells relative to the first one.
        ASSERT_EQ(found.size(), expected.size());
        const double dx = found.front().first - expected.front().first, dy = found.front().second - expected.front().second;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_NEAR(found[i].first - dx, expected[i].first, 1e-6);
            EXPECT_NEAR(found[i].second - dy, expected[i].second, 1e-6);
        }
        // Results 0 and 1 are in capitals.
        const auto shown = textsShowing(result, index <= 1 ? u"S" : u"S");
        EXPECT_FALSE(shown.empty());
        EXPECT_EQ(textShowing(result, u"u") == nullptr, index <= 1) << "capitals only in results 0 and 1";
    }
}

TEST(CheckerboardRecipes, TheTaglineComesFromSixLettersOnAsWideAsTheBoard)
{
    for (const auto& [tagline, shown] : {std::pair{u"Studi", false}, std::pair{u"Studio", true}, std::pair{u"S", false}}) {
        auto results = resultsOfRecipe(kBoard, inputWith(u"Sunrise", u"", tagline));
        ASSERT_FALSE(results.empty());
        const auto& result = results.front();
        const auto taglines = objectsOfStyleGroup(result, MNTypographyStyleHint::Tagline);
        EXPECT_EQ(!taglines.empty(), shown) << std::string(tagline, tagline + std::char_traits<char16_t>::length(tagline));
        if (taglines.empty())
            continue;
        auto board = boardOf(result);
        const platform::Rect q = board->approximateTransformedRectOfObjectWithFiltersAppliedWithAdditionalSuperTransform(std::nullopt);
        const platform::Rect t = rectOf(taglines.front());
        // Scaled to the board's width (enlarged: six letters of a 32-point script are narrower than 350).
        EXPECT_NEAR(t.size.width, q.size.width, 0.5);
        EXPECT_NEAR(maxX(t), maxX(q), 0.5);
        EXPECT_NEAR(maxY(t), q.origin.y - 16, 0.5);
    }
}

TEST(CheckerboardRecipes, TheCrossBarsReachBeyondTheWordsOnlyInTheFirstTwoResults)
{
    auto results = resultsOfRecipe(kCross, inputWith(u"Sun Rise Top", u"", u""));
    ASSERT_EQ(results.size(), 6u);
    for (const auto& result : results) {
        const std::int64_t index = result->resultIndexInGenerator();
        SCOPED_TRACE(index);
        expectSoundResult(result, "cross");
        EXPECT_EQ(categoryOf(result), "Checkerboard");
        const auto bars = objectsOfStyleGroup(result, MNTypographyStyleHint::TextArtwork);
        ASSERT_EQ(bars.size(), 1u);
        auto group = std::dynamic_pointer_cast<MNGroupObject>(bars.front());
        ASSERT_TRUE(group);
        const auto rects = rectanglesIn(group);
        ASSERT_EQ(rects.size(), 3u) << "two vertical bars for three words and the horizontal bar";
        const auto words = {textShowing(result, u"SUN"), textShowing(result, u"RISE"), textShowing(result, u"TOP")};
        std::vector<platform::Rect> wordRects;
        for (const auto& word : words) {
            ASSERT_TRUE(word);
            wordRects.push_back(rectOf(word));
        }
        const double thickness = index <= 1 ? 1 : index <= 3 ? 2 : 5;
        const double overhang = index <= 1 ? 20 : 0;
        const double gap = index <= 1 ? 20 : 15;
        // The horizontal bar is the widest one.
        const auto horizontal = *std::max_element(rects.begin(), rects.end(), [](auto& a, auto& b) { return a.size.width < b.size.width; });
        EXPECT_NEAR(horizontal.size.height, thickness, 1e-6);
        EXPECT_NEAR(wordRects.front().origin.x - horizontal.origin.x, overhang, 0.01);
        EXPECT_NEAR(maxX(horizontal) - maxX(wordRects.back()), overhang, 0.01);
        // Each vertical bar sits centred in the gap of 2g + t between two words.
        std::vector<platform::Rect> verticals;
        for (const auto& r : rects)
            if (std::abs(r.size.width - thickness) < 1e-3 && std::abs(r.size.height - thickness) > 1e-3)
                verticals.push_back(r);
        std::sort(verticals.begin(), verticals.end(), [](auto& a, auto& b) { return a.origin.x < b.origin.x; });
        ASSERT_EQ(verticals.size(), 2u);
        for (std::size_t i = 0; i < verticals.size(); ++i) {
            EXPECT_NEAR(verticals[i].origin.x - maxX(wordRects[i]), gap, 0.01);
            EXPECT_NEAR(wordRects[i + 1].origin.x - maxX(verticals[i]), gap, 0.01);
        }
        // The first word hangs below the bar in the odd results.
        const bool firstHangs = index % 2 == 1;
        EXPECT_EQ(maxY(wordRects.front()) <= horizontal.origin.y + 1e-6, firstHangs);
    }
}

// For a person to look at: every checkerboard and cross layout for "Sun Rise" / "Design Studio"
// and for a three-word name.
TEST(CheckerboardRecipes, PicturesOfEveryLayoutForSunRiseAndAThreeWordName)
{
    std::vector<std::shared_ptr<MNObjectsContainer>> canvases;
    ResultList all;
    for (const auto& input : {sunRiseInput(), inputWith(u"Sun Rise Top", u"", u"Design Studio")})
        for (const auto& recipe : {kBoard, kCross})
            for (auto& result : resultsOfRecipe(recipe, input)) {
                canvases.push_back(result->resultObjectsContainer());
                all.push_back(std::move(result));
            }
    EXPECT_EQ(all.size(), 20u);
    picturetest::writeForALook(contactSheetOfCanvases(canvases, 5, 0.4, 12), picturePath("typography-checkerboard.png"));
    tearDown(all);
}
