// What the canvas size sheet and the line dash sheet make of typed text and of sizes they are
// handed, without windows: the limits, the unit conversion and rounding, and the bad input.

#include "app/sheets/EditCanvasSheetSizeRules.h"
#include "app/sheets/EditLineDashSheetValueRules.h"
#include "core/helpers/MNLineDashDescriptor.h"
#include "core/model/MNDocument.h"
#include "core/model/MNMeasurementUnitManager.h"
#include "core/model/MNObjectsContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

// These numbers are the codes handed to setMeasurementUnit, not conversion factors. The factors
// show in the cases below: under code 2 a typed 1 becomes 72 points, under code 3 a typed 100
// becomes 283.46 and is rounded up to 284, and under code 5 the number counts as points already.
constexpr std::int32_t kPoints = 5;
constexpr std::int32_t kMillimetres = 3;
constexpr std::int32_t kInches = 2;

// Couples a fresh empty document with a manager made from it. The unit is set before the manager
// is created, and each case builds its own pair, so no unit carries over from one row to the next.
struct UnitDocument {
    explicit UnitDocument(std::int32_t unit)
    {
        document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
        document->setMeasurementUnit(unit);
        manager = MNMeasurementUnitManager::create(document);
    }
    ~UnitDocument()
    {
        // The manager was made from the document, so it is torn down first, while the document
        // behind it is still whole.
        manager->teardown();
        document->teardown();
    }
    std::shared_ptr<MNDocument> document;
    std::shared_ptr<MNMeasurementUnitManager> manager;
};

TEST(TypedCanvasSize, IsConvertedToWholePointsBeforeTheLimitsApply)
{
    struct Case {
        std::int32_t unit;
        const char* typed;
        std::optional<double> side; // the accepted side in points, none when refused
    };
    // Rounding up comes before the limits, so 4.01 passes as 5 while 8191.2 becomes 8192 and is
    // refused. The accepted whole sides run from 5 to 8191. In the other units the edge lies
    // between typed values: 2889.5 mm is 8190.71 points and becomes 8191, but 2890 mm is 8192.13
    // and is refused, as is 113.8 inches at 8193.6.
    const std::vector<Case> cases{
        {kPoints, "4", std::nullopt},
        {kPoints, "4.0", std::nullopt},
        {kPoints, "5", 5},
        {kPoints, "4.01", 5},
        {kPoints, "8191", 8191},
        {kPoints, "8191.2", std::nullopt},
        {kPoints, "8192", std::nullopt},
        {kPoints, "-20", std::nullopt},
        {kPoints, "0", std::nullopt},
        {kPoints, "", std::nullopt},
        {kPoints, "twelve", std::nullopt},
        {kPoints, "12 pt", std::nullopt},
        {kPoints, "nan", std::nullopt},
        {kPoints, "inf", std::nullopt},
        {kPoints, "1e308", std::nullopt},
        {kPoints, "1e-300", std::nullopt},
        // 1 mm is 72 / 25.4 points: 1.4 mm is 3.97 pt, which rounds up to 4 and is refused,
        // although 1.4 reads as a plain, positive number.
        {kMillimetres, "1.4", std::nullopt},
        {kMillimetres, "1.5", 5},
        {kMillimetres, "100", 284},
        {kMillimetres, "2889.5", 8191},
        {kMillimetres, "2890", std::nullopt},
        {kInches, "1", 72},
        {kInches, "113.8", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in unit " + std::to_string(c.unit));
        UnitDocument unit(c.unit);
        // The fixed "100" is read in the unit of the case as well: 100, 284 or 7200 points. All
        // three lie inside the limits, so a refusal can only come from the typed side.
        const auto size = EditCanvasSheetSizeRules::sizeForTypedTexts(c.typed, "100", *unit.manager);
        ASSERT_EQ(size.has_value(), c.side.has_value());
        if (size) {
            EXPECT_EQ(size->width, *c.side);
            // The untouched side is converted and rounded up the same way.
            EXPECT_EQ(size->height, std::ceil(float(unit.manager->convertLengthToCanvasFromMeasurementUnit(100))));
        }
        // Either side alone refuses the pair.
        EXPECT_EQ(EditCanvasSheetSizeRules::sizeForTypedTexts("100", c.typed, *unit.manager).has_value(), c.side.has_value());
    }
}

TEST(CanvasFitToWindow, FillsTheViewLessItsMarginAndNeverLeavesTheLimits)
{
    struct Case {
        platform::Size view;
        double zoom;
        std::optional<platform::Size> expected;
    };
    // Each side is the view's side less 100, divided by the zoom, rounded, then held between 5 and
    // 8191. At zoom 0.5, 1100 gives 1000 / 0.5 = 2000; 60 gives -40 and ends at 5; 4000 at zoom
    // 0.1 gives 39000 and ends at 8191. A zoom that is zero, negative or not a number, or an
    // infinite view, gives no size at all instead of a clamped one.
    const std::vector<Case> cases{
        {{1100, 700}, 1, platform::Size(1000, 600)},
        {{1100, 700}, 0.5, platform::Size(2000, 1200)},
        // Halves round away from zero.
        {{101.5 + 100, 102.5 + 100}, 1, platform::Size(102, 103)},
        // A view narrower than the margin would make the canvas vanish or turn negative.
        {{60, 90}, 1, platform::Size(5, 5)},
        // Far out at the smallest zoom the canvas would pass what can be typed.
        {{4000, 3000}, 0.1, platform::Size(8191, 8191)},
        {{1100, 700}, 0, std::nullopt},
        {{1100, 700}, -1, std::nullopt},
        {{1100, 700}, std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {{std::numeric_limits<double>::infinity(), 700}, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.view.width) + " x " + std::to_string(c.view.height) + " at " + std::to_string(c.zoom));
        const auto size = EditCanvasSheetSizeRules::sizeToFitViewOfSizeAtZoom(c.view, c.zoom);
        ASSERT_EQ(size.has_value(), c.expected.has_value());
        if (size) {
            EXPECT_EQ(size->width, c.expected->width);
            EXPECT_EQ(size->height, c.expected->height);
        }
    }
}

TEST(CanvasSizeSuggestions, TitlesCarryTheirSizesAndHeadersHaveNone)
{
    std::set<std::string> titles;
    int headers = 0;
    // Headers and sizes come in one flat list, so each row is first asked which of the two it is.
    // A header must yield no title, otherwise it could be picked like a size.
    for (const platform::Value& row : MNObjectsContainer::allSizeSuggestionDictionaries()) {
        const platform::ValueDictionary* suggestion = row.asDictionary();
        ASSERT_TRUE(suggestion);
        if (EditCanvasSheetSizeRules::isCategoryHeader(*suggestion)) {
            ++headers;
            EXPECT_FALSE(EditCanvasSheetSizeRules::menuTitleForSizeSuggestion(*suggestion));
            continue;
        }
        const auto title = EditCanvasSheetSizeRules::menuTitleForSizeSuggestion(*suggestion);
        ASSERT_TRUE(title);
        // Every size can be told apart in the menu.
        EXPECT_TRUE(titles.insert(*title).second) << *title;
    }
    // Keeps the header branch from passing unnoticed: if no row were recognised as a header, its
    // check in the loop would never run.
    EXPECT_GT(headers, 3);
    EXPECT_TRUE(titles.count("A4 (595 x 842)"));
    EXPECT_TRUE(titles.count("UXGA (1600 x 1200)"));
    EXPECT_TRUE(titles.count("WUXGA (1920 x 1200)"));

    // Rows from elsewhere that carry no usable size offer nothing to pick.
    for (const platform::ValueDictionary& broken :
         {platform::ValueDictionary{{"name", "Zero"}, {"width", 0}, {"height", 10}},
          platform::ValueDictionary{{"name", "Text"}, {"width", "wide"}, {"height", 10}},
          platform::ValueDictionary{{"name", "Huge"}, {"width", 1.0e300}, {"height", 10}},
          platform::ValueDictionary{{"name", "Missing"}, {"height", 10}}})
        EXPECT_FALSE(EditCanvasSheetSizeRules::menuTitleForSizeSuggestion(broken));
}

TEST(TypedDashValue, BelowOneOrUnreadableIsOneAndHugeIsCapped)
{
    // Fractions are kept, so 7.5 stays 7.5; only the ends are clamped. Infinity counts as a huge
    // number and becomes 10000, while "nan" falls back to 1 together with the text that cannot be
    // read.
    const std::vector<std::pair<const char*, double>> cases{
        {"10", 10}, {"7.5", 7.5}, {"1", 1}, {"0.5", 1}, {"0", 1}, {"-3", 1}, {"", 1}, {"abc", 1},
        {"nan", 1}, {"-inf", 1}, {"inf", 10000}, {"1e300", 10000}, {"10000", 10000}, {"10000.5", 10000},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(EditLineDashSheetValueRules::dashValueForTypedText(typed), expected) << typed;
}

TEST(LineDashSheetCopy, KeepsAtMostTheLargestCountThePopUpOffersAndLeavesTheObjectsDashAlone)
{
    EXPECT_FALSE(EditLineDashSheetValueRules::editableCopyOfDescriptor(nullptr));
    // The lengths are 1 to 20, all different, so the comparison further down shows that the copy
    // keeps the first ones in their order and not just the right number of them.
    std::vector<double> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.push_back(i + 1);
    const auto documentDash = MNLineDashDescriptor::create(twenty, 2);
    const auto copy = EditLineDashSheetValueRules::editableCopyOfDescriptor(documentDash);
    ASSERT_TRUE(copy);
    // Holds only while the source has at least as many lengths as the largest offered count. If
    // the pop-up came to offer more than twenty, this source would have to grow too.
    ASSERT_EQ(copy->dashLengthsCount(), EditLineDashSheetValueRules::largestOfferedCount());
    for (std::int64_t i = 0; i < copy->dashLengthsCount(); ++i)
        EXPECT_EQ(copy->dashLengths()[i], double(i + 1));
    EXPECT_EQ(copy->phase(), 2);
    EXPECT_EQ(documentDash->dashLengthsCount(), 20);
    const auto small = MNLineDashDescriptor::create({10, 5}, 0);
    EXPECT_EQ(EditLineDashSheetValueRules::editableCopyOfDescriptor(small)->dashLengthsCount(), 2);
    // Compares the pointers: even a dash short enough to need no cutting comes back as a new
    // object, so editing it in the sheet cannot reach the document's own dash.
    EXPECT_NE(EditLineDashSheetValueRules::editableCopyOfDescriptor(small), small);
}

} // namespace
