// Printing a document as a grid of canvases: the page layout for the options, the options read
// within their ranges, and the printed PDF read back by poppler (pages, sizes, what each cell
// shows), with a page a person looks at.

#include "ExportTestSupport.h"

#include "core/compositor/MNCompositor.h"
#include "core/io/MNMacPrintView.h"
#include "core/io/MNPrintOperation.h"

#include "platform/imageio/PdfDocument.h"
#include "tests/support/PictureTestSupport.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace exporttest;

namespace {

// The imageable area leaves 20 points free on every side, so its centre and the paper's centre are
// both (300, 400). A single centred canvas of 100 x 100 therefore starts at (250, 350), as the
// expected rectangles below have it.
constexpr double kPaperWidth = 600;
constexpr double kPaperHeight = 800;
const platform::Rect kImageable(20, 20, 560, 760);

// Settings a test leaves out stay absent; nothing is seeded here, so a caller who wants the full
// set passes initialSettings() or seeds the dictionary first. The scaling factor travels in the
// print info, not in the settings.
std::shared_ptr<MNPrintOperation> operationWithSettings(platform::ValueDictionary settings, double scaling = 1)
{
    MNPrintInfo info;
    info.paperSize = platform::Size(kPaperWidth, kPaperHeight);
    info.imageablePageBounds = kImageable;
    info.scalingFactor = scaling;
    info.printSettings = std::move(settings);
    return MNPrintOperation::create(std::move(info));
}

// Order and unknown names are kept as given, because the view under test has to skip the unknown
// ones itself.
platform::ValueArray identifiersOf(const std::vector<std::string>& identifiers)
{
    platform::ValueArray array;
    for (const auto& identifier : identifiers)
        array.emplace_back(identifier);
    return array;
}

// A document whose canvases have the sizes given, each filled with a colour of its own.
std::shared_ptr<MNDocument> documentWithCanvases(const std::vector<platform::Size>& sizes,
                                                 const std::vector<platform::Color>& colors = {})
{
    // An empty list takes MNDocument::create(), which the tests rely on to have no canvas. The
    // other factory already brings a primary canvas, so index 0 resizes that one and addCanvas is
    // called from index 1 on: three sizes make three canvases, not four.
    auto document = sizes.empty() ? MNDocument::create() : MNDocument::configuredDocumentWithEmptyObjectsContainer();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        auto canvas = i == 0 ? document->primaryObjectsContainer() : addCanvas(document, sizes[i]);
        canvas->setSize(sizes[i]);
        // There may be fewer colours than sizes; canvases past the end of the list stay without a
        // shape, which is enough where only rectangles are compared.
        if (i < colors.size())
            shape<MNRectObject>(canvas, platform::Rect(0, 0, sizes[i].width, sizes[i].height), colors[i]);
    }
    return document;
}

// The tolerance is absolute, a millionth of a point, and absorbs rounding from centring and
// scaling. A NaN in either rectangle makes its comparison false, so a broken layout cannot pass as
// equal.
bool sameRect(const platform::Rect& a, const platform::Rect& b)
{
    return std::abs(a.origin.x - b.origin.x) < 1e-6 && std::abs(a.origin.y - b.origin.y) < 1e-6 &&
           std::abs(a.size.width - b.size.width) < 1e-6 && std::abs(a.size.height - b.size.height) < 1e-6;
}

std::string describe(const platform::Rect& r)
{
    return "(" + std::to_string(r.origin.x) + ", " + std::to_string(r.origin.y) + ", " + std::to_string(r.size.width) + ", " +
           std::to_string(r.size.height) + ")";
}

// One printed page read back: the page at one pixel per point over white.
platform::Image pageOver(const platform::PdfDocument& pdf, int index, double pixelsPerPoint = 1)
{
    // Bitmap and drawn page grow by the same factor: at 2 a page of 600 x 800 becomes 1200 x 1600
    // pixels. Rows count from the top while page points count from the bottom, so a point at
    // height y is read at row (page height - y) * pixelsPerPoint.
    const platform::Size size = pdf.pageSize(index);
    const platform::Image page = pdf.renderPage(index, int(size.width * pixelsPerPoint), int(size.height * pixelsPerPoint),
                                                size.width * pixelsPerPoint, size.height * pixelsPerPoint);
    return picturetest::sheetOf({page}, picturetest::SheetLayout::Stacked);
}

const platform::Color kRed = platform::Color::rgb(1, 0, 0);
const platform::Color kGreen = platform::Color::rgb(0, 1, 0);
const platform::Color kBlue = platform::Color::rgb(0, 0, 1);

} // namespace

// Goes through the view alone, without printing: the page range gives the number of pages, a
// page's compositors tell which canvases it shows, and the drawn rectangle of a position tells
// where. The rectangles count from the lower left of the paper, so a greater y is higher on the
// page.
TEST(PrintView, LaysCanvasesOutOnPagesAsTheOptionsSay)
{
    using R = platform::Rect;
    struct Placed {
        // An index into the document's canvases, not into the chosen list: for the choice {-1, 1,
        // -1} the expected entry is 1.
        int canvas;
        R rect;
    };
    struct Case {
        const char* name;
        std::vector<platform::Size> canvases;
        std::vector<int> chosen; // indices of canvases; -1 names a canvas that was deleted
        platform::ValueDictionary settings;
        double scaling;
        // The outer index is the page, the inner one the position on it, running along a row from
        // the left and then down to the next row.
        std::vector<std::vector<Placed>> pages;
    };
    const platform::Size square(100, 100);
    // First case: 1120 x 380 fits 560 x 760 at factor 0.5, giving 560 x 190 at y 20 + (760 - 190)
    // / 2 = 305. With two columns a cell is 280 wide, so a canvas of 100 starts at 20 + 90 = 110
    // or 300 + 90 = 390. With two rows the upper cell starts at y 400, and 400 + 140 = 540. Cut
    // marks and margins leave (560 - 20) * 0.9 = 486, which starts at 20 + 37 = 57.
    const std::vector<Case> cases = {
        {"defaults: the primary canvas centred and shrunk to fit", {{1120, 380}}, {}, {}, 1, {{{0, R(20, 305, 560, 190)}}}},
        {"defaults: the primary canvas at the scaling factor", {{100, 50}, square}, {}, {}, 2, {{{0, R(200, 350, 200, 100)}}}},
        {"two canvases, two copies, two columns: a page per canvas",
         {square, {50, 50}},
         {0, 1},
         {{kMNColumnsPerPageKey, platform::Value(std::int64_t(2))}, {kMNCopiesPerObjectContainerKey, platform::Value(std::int64_t(2))}},
         1,
         {{{0, R(110, 350, 100, 100)}, {0, R(390, 350, 100, 100)}}, {{1, R(135, 375, 50, 50)}, {1, R(415, 375, 50, 50)}}}},
        {"three canvases in a 2 x 2 grid: top left, top right, bottom left",
         {square, square, square},
         {0, 1, 2},
         {{kMNColumnsPerPageKey, platform::Value(std::int64_t(2))}, {kMNRowsPerPageKey, platform::Value(std::int64_t(2))}},
         1,
         {{{0, R(110, 540, 100, 100)}, {1, R(390, 540, 100, 100)}, {2, R(110, 160, 100, 100)}}}},
        {"cut marks take 20 points, then margins 0.2 leave 90 %",
         {{1000, 1000}},
         {},
         {{kMNPrintCutMarksKey, platform::Value(true)}, {kMNMarginsFactorKey, platform::Value(0.2f)}},
         1,
         {{{0, R(57, 157, 486, 486)}}}},
        {"identifiers of deleted canvases make no pages", {square, square}, {-1, 1, -1}, {}, 1, {{{1, R(250, 350, 100, 100)}}}},
        {"only deleted canvases chosen: the primary prints", {square, square}, {-1}, {}, 1, {{{0, R(250, 350, 100, 100)}}}},
        {"no canvases: no pages", {}, {}, {}, 1, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto document = documentWithCanvases(test.canvases);
        const auto& canvases = document->objectsContainers();
        // Seeding comes before the identifiers are set, so a chosen list replaces whatever was
        // seeded under that key. Cases with an empty list keep the seeded value and expect the
        // primary canvas, if the document has one.
        platform::ValueDictionary settings = MNPrintOptions::settingsWithMissingOptionsSeeded(test.settings);
        if (!test.chosen.empty()) {
            std::vector<std::string> identifiers;
            for (int index : test.chosen)
                identifiers.push_back(index < 0 ? "deleted-canvas" : canvases[std::size_t(index)]->uniqueIdentifier());
            settings[kMNObjectContainerIdentifiersToPrintKey] = identifiersOf(identifiers);
        }
        auto view = MNMacPrintView::initWithDocument(document);
        view->setPrintOperation(operationWithSettings(settings, test.scaling));
        // Start values that no right answer has, so a call that leaves them untouched fails the
        // checks below.
        std::int64_t first = 0, length = -1;
        EXPECT_TRUE(view->knowsPageRange(first, length));
        EXPECT_EQ(first, 1);
        // Stops on a wrong page count, since the loop below runs to test.pages.size() and would
        // otherwise ask for pages the view does not have.
        ASSERT_EQ(length, std::int64_t(test.pages.size()));
        // Each page takes two paper widths of the frame, its own and an empty one: two pages give
        // 2 * 2 * 600 = 2400, no pages give 0.
        EXPECT_DOUBLE_EQ(view->frame().size.width, double(length) * 2 * kPaperWidth);
        // No print operation runs here, so the test itself makes the call that prepares the
        // compositors before it asks for those of a page.
        view->beginDocument();
        for (std::size_t page = 0; page < test.pages.size(); ++page) {
            const auto compositors = view->compositorsToPrintForPageAtIndex(std::int64_t(page));
            ASSERT_EQ(compositors.size(), test.pages[page].size()) << "page " << page;
            for (std::size_t position = 0; position < compositors.size(); ++position) {
                const Placed& expected = test.pages[page][position];
                // Compares the canvas itself and not its size, because several cases use canvases
                // of equal size whose order would otherwise go unnoticed.
                EXPECT_EQ(compositors[position]->objectsContainer(), canvases[std::size_t(expected.canvas)]) << "page " << page;
                const R drawn = view->drawnRectForCanvasSizeAtPosition(compositors[position]->objectsContainer()->size(),
                                                                       std::int64_t(position));
                EXPECT_TRUE(sameRect(drawn, expected.rect)) << "page " << page << " cell " << position << ": " << describe(drawn);
            }
        }
        // One past the last page must give an empty list; for the case without pages that is index
        // 0.
        EXPECT_TRUE(view->compositorsToPrintForPageAtIndex(std::int64_t(test.pages.size())).empty());
    }
}

// Page numbers start at 1 here, while compositorsToPrintForPageAtIndex counts from 0. Page n
// starts at (n - 1) * 2 * 600, so page 3 starts at 2400.
TEST(PrintView, PagesLieSideBySideWithAnEmptyPageBetween)
{
    auto view = MNMacPrintView::initWithDocument(documentWithCanvases({{100, 100}}));
    view->setPrintOperation(operationWithSettings(MNPrintOptions::initialSettings()));
    EXPECT_TRUE(sameRect(view->rectForPage(1), platform::Rect(0, 0, kPaperWidth, kPaperHeight)));
    EXPECT_TRUE(sameRect(view->rectForPage(3), platform::Rect(4 * kPaperWidth, 0, kPaperWidth, kPaperHeight)));
    // Without a print operation nothing is laid out.
    auto bare = MNMacPrintView::initWithDocument(documentWithCanvases({{100, 100}}));
    bare->updateProperties();
    EXPECT_TRUE(sameRect(bare->availableRectOnPage(), platform::Rect()));
    EXPECT_TRUE(sameRect(bare->rectForPage(2), platform::Rect()));
}

// The numbers show the order: taking 20 points first gives (560 - 20) * 0.9 = 486, while margins
// first would give 560 * 0.9 - 20 = 484. The cases with only one of the options pin each step by
// itself.
TEST(PrintView, CutMarksTakeTheirRoomBeforeTheMargins)
{
    struct Case {
        bool cutMarks;
        float margins;
        platform::Size inner;
    };
    // One cell is the whole imageable area, 560 x 760.
    for (const Case& test : {Case{false, 0, {560, 760}}, Case{true, 0, {540, 740}}, Case{false, 0.2f, {504, 684}},
                             Case{true, 0.2f, {486, 666}}}) {
        auto view = MNMacPrintView::initWithDocument(documentWithCanvases({{100, 100}}));
        auto settings = MNPrintOptions::initialSettings();
        settings[kMNPrintCutMarksKey] = platform::Value(test.cutMarks);
        settings[kMNMarginsFactorKey] = platform::Value(test.margins);
        view->setPrintOperation(operationWithSettings(settings));
        // 0.2f is not exactly 0.2, so the sizes are compared to a thousandth of a point.
        EXPECT_NEAR(view->availableInnerSizeForEachCanvas().width, test.inner.width, 1e-3) << test.cutMarks << " " << test.margins;
        EXPECT_NEAR(view->availableInnerSizeForEachCanvas().height, test.inner.height, 1e-3) << test.cutMarks << " " << test.margins;
    }
}

// Values out of range are treated in two ways. Counts and margins move to the nearest limit, so
// 101 columns become 100 and margins of 5.0 become 0.9. A resolution is not clamped: 0, 2401 and
// NaN all give 300.
TEST(PrintView, OptionsFromADocumentAreReadWithinTheirRanges)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        platform::ValueDictionary settings;
        std::int64_t columns, rows, copies;
        float dpi;
        double margins;
        // False means the optional holds nothing: one number among the strings drops the whole
        // list instead of that entry alone.
        bool hasIdentifiers;
    };
    using V = platform::Value;
    // 1e300 does not fit a std::int64_t, so that row also covers a count stored as a double that
    // cannot simply be converted; 1 << 62 does fit and is merely too large.
    const std::vector<Case> cases = {
        {"absent keys", {}, 1, 1, 1, 300, 0, false},
        {"counts below 1", {{kMNColumnsPerPageKey, V(std::int64_t(0))}, {kMNRowsPerPageKey, V(std::int64_t(-7))},
                            {kMNCopiesPerObjectContainerKey, V(std::int64_t(0))}}, 1, 1, 1, 300, 0, false},
        {"counts above 100", {{kMNColumnsPerPageKey, V(std::int64_t(101))}, {kMNRowsPerPageKey, V(1e300)},
                              {kMNCopiesPerObjectContainerKey, V(std::int64_t(1) << 62)}}, 100, 100, 100, 300, 0, false},
        {"counts in range", {{kMNColumnsPerPageKey, V(std::int64_t(3))}, {kMNRowsPerPageKey, V(std::int64_t(4))},
                             {kMNCopiesPerObjectContainerKey, V(std::int64_t(5))}}, 3, 4, 5, 300, 0, false},
        {"dpi 0", {{kMNRasterDPIKey, V(0.0f)}}, 1, 1, 1, 300, 0, false},
        {"dpi above 2400", {{kMNRasterDPIKey, V(2401.0)}}, 1, 1, 1, 300, 0, false},
        {"dpi not a number", {{kMNRasterDPIKey, V(nan)}}, 1, 1, 1, 300, 0, false},
        {"dpi as text that is no number", {{kMNRasterDPIKey, V("many")}}, 1, 1, 1, 300, 0, false},
        {"dpi as a list", {{kMNRasterDPIKey, V(platform::ValueArray{V(600.0)})}}, 1, 1, 1, 300, 0, false},
        {"dpi in range", {{kMNRasterDPIKey, V(150.0f)}}, 1, 1, 1, 150, 0, false},
        {"margins below 0", {{kMNMarginsFactorKey, V(-1.0)}}, 1, 1, 1, 300, 0, false},
        {"margins above 0.9", {{kMNMarginsFactorKey, V(5.0)}}, 1, 1, 1, 300, 0.9, false},
        {"margins not a number", {{kMNMarginsFactorKey, V(nan)}}, 1, 1, 1, 300, 0, false},
        {"identifiers not all strings", {{kMNObjectContainerIdentifiersToPrintKey, V(platform::ValueArray{V("a"), V(3)})}},
         1, 1, 1, 300, 0, false},
        {"identifiers not a list", {{kMNObjectContainerIdentifiersToPrintKey, V("a")}}, 1, 1, 1, 300, 0, false},
        {"identifiers a list of strings", {{kMNObjectContainerIdentifiersToPrintKey, V(platform::ValueArray{V("a")})}},
         1, 1, 1, 300, 0, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The second argument holds the options read before; fresh ones are passed so that no case
        // depends on another.
        const MNPrintOptions options = MNPrintOptions::fromSettings(test.settings, MNPrintOptions());
        EXPECT_EQ(options.columnsPerPage, test.columns);
        EXPECT_EQ(options.rowsPerPage, test.rows);
        EXPECT_EQ(options.copiesPerObjectContainer, test.copies);
        EXPECT_FLOAT_EQ(options.dpi, test.dpi);
        EXPECT_NEAR(options.marginsFactor, test.margins, 1e-6);
        EXPECT_EQ(options.objectContainerIdentifiersToPrint.has_value(), test.hasIdentifiers);
    }
    // Counts missing from the settings keep what the view read before.
    MNPrintOptions previous;
    // 4 differs from the 1 that absent keys give with fresh options, so falling back to the
    // defaults would be caught.
    previous.columnsPerPage = 4;
    EXPECT_EQ(MNPrintOptions::fromSettings({}, previous).columnsPerPage, 4);
}

// The expected scale is the resolution over 72 points per inch, times the scaling factor: 300 / 72
// * 1.5 = 6.25 for an absent or zero resolution, 144 / 72 * 1.5 = 3 for the last row. The settings
// are passed unseeded, so the first row really lacks the key.
TEST(PrintView, RasterContentRendersAtTheChosenResolutionAndNeverAtZero)
{
    for (const auto& [settings, scale] : std::vector<std::pair<platform::ValueDictionary, double>>{
             {{}, 300.0 / 72.0},
             {{{kMNRasterDPIKey, platform::Value(0.0f)}}, 300.0 / 72.0},
             {{{kMNRasterDPIKey, platform::Value(144.0f)}}, 2.0}}) {
        auto view = MNMacPrintView::initWithDocument(documentWithCanvases({{100, 100}}));
        view->setPrintOperation(operationWithSettings(settings, 1.5));
        view->beginDocument();
        ASSERT_EQ(view->preparedCompositors().size(), 1u);
        EXPECT_NEAR(view->preparedCompositors()[0]->contentsScale(), scale * 1.5, 1e-5);
    }
}

// Prints through the operation and reads the bytes back, so drawing is checked as well as layout.
// Two columns filled by two copies give each canvas a page of its own, in the order of the
// identifiers.
TEST(PrintView, PrintedPDFHasThePagesOfTheLayoutAndEachCellShowsItsCanvas)
{
    auto document = documentWithCanvases({{100, 100}, {100, 100}, {100, 100}}, {kRed, kGreen, kBlue});
    auto settings = MNPrintOptions::initialSettings();
    settings[kMNColumnsPerPageKey] = platform::Value(std::int64_t(2));
    settings[kMNCopiesPerObjectContainerKey] = platform::Value(std::int64_t(2));
    std::vector<std::string> identifiers;
    for (const auto& canvas : document->objectsContainers())
        identifiers.push_back(canvas->uniqueIdentifier());
    // Without this list only the primary canvas would print, as the layout cases above expect.
    settings[kMNObjectContainerIdentifiersToPrintKey] = identifiersOf(identifiers);
    auto operation = operationWithSettings(settings);
    auto view = MNMacPrintView::initWithDocument(document);
    view->setPrintOperation(operation);
    auto data = operation->pdfDataByPrintingView(*view);
    ASSERT_TRUE(data) << data.error().description();

    auto pdf = platform::PdfDocument::createWithData(*data);
    ASSERT_TRUE(pdf) << pdf.error().description();
    ASSERT_EQ((*pdf)->pageCount(), 3);
    struct Cell {
        int page;
        int x; // page points from the left, at the height of the canvases' centres
        platform::Color color;
    };
    // 160 and 440 are the centres of the two cells, 20 + 140 and 300 + 140; the canvases cover 110
    // to 210 and 390 to 490.
    for (const Cell& cell : {Cell{0, 160, kRed}, Cell{0, 440, kRed}, Cell{1, 160, kGreen}, Cell{1, 440, kGreen},
                             Cell{2, 160, kBlue}, Cell{2, 440, kBlue}}) {
        EXPECT_NEAR((*pdf)->pageSize(cell.page).width, kPaperWidth, 0.01);
        EXPECT_NEAR((*pdf)->pageSize(cell.page).height, kPaperHeight, 0.01);
        // Row 400 is the middle of the paper, where the canvases span y 350 to 450. Row 100, read
        // further down, is y 700 and lies above them.
        const Pixel pixel = pixelAt(pageOver(**pdf, cell.page), cell.x, int(kPaperHeight) - 400);
        const auto expected = cell.color.toGenericRGB().components;
        EXPECT_TRUE(near(pixel, int(expected[0] * 255), int(expected[1] * 255), int(expected[2] * 255)))
            << "page " << cell.page << " x " << cell.x << ": " << pixel.r << " " << pixel.g << " " << pixel.b;
        // Outside the canvases the paper stays white.
        EXPECT_TRUE(near(pixelAt(pageOver(**pdf, cell.page), cell.x, 100), 255, 255, 255));
    }
}

// A blue background object covers a red canvas, so the centre pixel tells whether the object was
// printed. The canvas covers 250 to 350 across and 350 to 450 in height, so (300, 400) is inside
// it.
TEST(PrintView, BackgroundObjectsLeftOutKeepTheCanvasColour)
{
    for (const bool printBackgrounds : {true, false}) {
        auto document = documentWithCanvases({{100, 100}});
        auto canvas = document->primaryObjectsContainer();
        canvas->setBackgroundColor(kRed);
        auto background = MNBackgroundObject::create(canvas);
        canvas->addObject(background);
        addFill(background, kBlue);
        auto settings = MNPrintOptions::initialSettings();
        settings[kMNPrintBackgroundObjectsKey] = platform::Value(printBackgrounds);
        auto operation = operationWithSettings(settings);
        auto view = MNMacPrintView::initWithDocument(document);
        view->setPrintOperation(operation);
        auto data = operation->pdfDataByPrintingView(*view);
        ASSERT_TRUE(data);
        auto pdf = platform::PdfDocument::createWithData(*data);
        ASSERT_TRUE(pdf);
        const Pixel centre = pixelAt(pageOver(**pdf, 0), 300, 400);
        EXPECT_TRUE(printBackgrounds ? near(centre, 0, 0, 255) : near(centre, 255, 0, 0))
            << printBackgrounds << ": " << centre.r << " " << centre.g << " " << centre.b;
    }
}

// Each half lacks one thing only: first a document without canvases on valid paper, then a canvas
// with a print info that was given no paper size. Each error code thus has a single cause.
TEST(PrintView, NothingToPrintOrNoPaperIsAnErrorWithoutData)
{
    auto empty = MNMacPrintView::initWithDocument(MNDocument::create());
    auto operation = operationWithSettings(MNPrintOptions::initialSettings());
    empty->setPrintOperation(operation);
    auto nothing = operation->pdfDataByPrintingView(*empty);
    ASSERT_FALSE(nothing);
    EXPECT_EQ(nothing.error().code, MNPrintOperation::kNothingToPrintError);

    auto view = MNMacPrintView::initWithDocument(documentWithCanvases({{100, 100}}));
    auto noPaper = MNPrintOperation::create(MNPrintInfo{});
    view->setPrintOperation(noPaper);
    auto result = noPaper->pdfDataByPrintingView(*view);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, MNPrintOperation::kNoPaperError);
}

TEST(PrintView, TwoByTwoPageWithCutMarksAndBordersForALook)
{
    auto document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    std::vector<std::string> identifiers;
    for (int i = 0; i < 4; ++i) {
        auto canvas = i == 0 ? document->primaryObjectsContainer() : addCanvas(document, platform::Size(400, 250));
        canvas->setSize(platform::Size(400, 250));
        fillSceneCanvas(canvas);
        identifiers.push_back(canvas->uniqueIdentifier());
    }
    auto settings = MNPrintOptions::initialSettings();
    settings[kMNColumnsPerPageKey] = platform::Value(std::int64_t(2));
    settings[kMNRowsPerPageKey] = platform::Value(std::int64_t(2));
    settings[kMNPrintCutMarksKey] = platform::Value(true);
    settings[kMNPrintCanvasBorderKey] = platform::Value(true);
    settings[kMNMarginsFactorKey] = platform::Value(0.2f);
    settings[kMNObjectContainerIdentifiersToPrintKey] = identifiersOf(identifiers);
    auto operation = operationWithSettings(settings);
    auto view = MNMacPrintView::initWithDocument(document);
    view->setPrintOperation(operation);
    auto data = operation->pdfDataByPrintingView(*view);
    ASSERT_TRUE(data);
    auto pdf = platform::PdfDocument::createWithData(*data);
    ASSERT_TRUE(pdf);
    ASSERT_EQ((*pdf)->pageCount(), 1);
    // Two pixels per point let the thin marks and borders show; the page coordinates below are
    // doubled to match.
    const platform::Image page = pageOver(**pdf, 0, 2);
    // Written before the pixel checks, so the picture is there when one of them fails.
    picturetest::writeForALook(page, mondrel::test::picturePath("mondrel-print-2x2-cut-marks.png"));

    // The top-left canvas, shrunk into its cell, and the cut mark left of its lower-left corner.
    const platform::Rect drawn = view->drawnRectForCanvasSizeAtPosition(platform::Size(400, 250), 0);
    EXPECT_LT(drawn.size.width, 400);
    // The sample lies 5 points left of the lower-left corner, level with the lower edge, with y
    // turned to count from the top. An origin at x 43 would give column (43 - 5) * 2 = 76.
    const int markX = int((drawn.origin.x - 5) * 2);
    const int markY = int((kPaperHeight - drawn.origin.y) * 2);
    const Pixel mark = pixelAt(page, markX, markY);
    // A thin line may cover only part of the pixel, so a value slightly below white already counts
    // as a mark.
    EXPECT_LT(mark.r, 250) << "no cut mark at " << markX << ", " << markY;
    // Between the canvas's side and its mark the paper is white (spacing 2 points).
    EXPECT_TRUE(near(pixelAt(page, int((drawn.origin.x - 6) * 2), int((kPaperHeight - drawn.origin.y - 30) * 2)), 255, 255, 255));
}
