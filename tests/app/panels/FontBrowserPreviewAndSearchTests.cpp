// What the font browser is made of, without a window: the search rule, the names under the
// thumbnails, the grouping of the installed fonts, and the "Aa" thumbnails drawn on workers
// from the edited text's style while the main thread goes on editing that text (a test for
// ThreadSanitizer builds as much as for the pictures).

#include "app/panels/FontBrowserCatalogue.h"
#include "app/panels/FontPreviewRenderer.h"
#include "core/canvas/qt/MNQtColor.h"
#include "core/helpers/HVFontsHelper.h"
#include "core/filters/MNStylePreset.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterClass.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "platform/foundation/UndoManager.h"
#include "tests/support/PictureTestSupport.h"
#include "tests/support/TestOutput.h"

#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

namespace {

// Moves from table-driven calls of the catalogue's static functions, through a catalogue loaded
// from this machine's fonts, to thumbnails rendered on threads. The search rule pinned down first
// is used again later to judge each font row that rowsForSearch returns. For the pictures, RedText
// supplies the text whose style becomes a preset, the renderer is built from that preset, and
// dominantChannel boils each result down to one letter. The order matters there: preset and
// renderer exist before the first edit, and the threads are joined before any picture is read.
TEST(FontBrowserSearch, KeepsFontsThatContainEveryWordInAnyCase)
{
    struct Case {
        const char* display;
        const char* family;
        const char* search;
        bool kept;
    };
    const Case cases[] = {
        {"DejaVu Sans Bold", "DejaVu Sans", "", true},
        {"DejaVu Sans Bold", "DejaVu Sans", "bold", true},
        {"DejaVu Sans Bold", "DejaVu Sans", "BoLd", true},
        {"DejaVu Sans Bold", "DejaVu Sans", "sans  bold", true},       // the empty word is ignored
        {"DejaVu Sans Bold", "DejaVu Sans", "  ", true},               // only empty words
        {"DejaVu Sans Bold", "DejaVu Sans", "serif bold", false},      // one word missing rejects
        {"Liberation Mono", "Liberation Mono", "mono liberation", true},  // any order
        {"Noto Serif Italic", "Noto Serif", "dejavu", false},
        {"Ubuntu", "Ubuntu Family", "family", true},                    // the family counts too
    };
    // Display and family names go in already upper-cased, but the search goes in as typed, so
    // folding its case is the job of shouldIncludeFont: "BoLd" has to match "DEJAVU SANS BOLD".
    for (const Case& c : cases)
        EXPECT_EQ(FontBrowserCatalogue::shouldIncludeFont(FontBrowserCatalogue::upperCased(c.display),
                                                          FontBrowserCatalogue::upperCased(c.family), c.search),
                  c.kept)
            << c.display << " / \"" << c.search << "\"";
}

TEST(FontBrowserSearch, NamesUnderThumbnailsDropTheFamilyAndAreCleaned)
{
    struct Case {
        const char* display;
        const char* family;
        const char* shown;
    };
    // In the third row the family is not part of the display name, so nothing is dropped; cleaning
    // turns the hyphen into a space and removes the dot. In the last row "Noto Sans" goes first
    // and "Condensed-Light" is cleaned afterwards.
    const Case cases[] = {
        {"DejaVu Sans Bold", "DejaVu Sans", "Bold"},
        {"DejaVu Sans", "DejaVu Sans", "Normal"},            // nothing left: the "normal" label
        {"Liberation-Mono.Italic", "Liberation Sans", "Liberation MonoItalic"},  // whole, cleaned
        {"Noto Sans Condensed-Light", "Noto Sans", "Condensed Light"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontBrowserCatalogue::itemNameFor(c.display, c.family, "Normal"), c.shown) << c.display;
}

TEST(FontBrowserCatalogueOfThisMachine, ListsOpenableFontsSortedAndGroupsEveryFamilyRun)
{
    std::vector<platform::InstalledFont> fonts = platform::Font::installedFonts();
    // A hidden name and a name that opens nothing are left out without a word.
    fonts.push_back({".HiddenSystemFont", "Hidden", "Hidden", "Regular"});
    fonts.push_back({"NoSuchFont-Regular", "No Such", "No Such Regular", "Regular"});
    const auto catalogue = FontBrowserCatalogue::load(fonts, "Normal");
    const auto& entries = catalogue.entries();
    // The loops below would prove little on a nearly empty list, so the machine running this needs
    // more than ten fonts that open.
    ASSERT_GT(entries.size(), 10u);
    EXPECT_FALSE(catalogue.entryWithPostScriptName(".HiddenSystemFont"));
    EXPECT_FALSE(catalogue.entryWithPostScriptName("NoSuchFont-Regular"));
    std::set<std::string> names;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        names.insert(entries[i].postScriptName);
        EXPECT_NE(entries[i].postScriptName.front(), '.');
        // A font that opened as some substitute face would report that face's name here, so this
        // catches silent fallback.
        EXPECT_EQ(entries[i].font.facePostScriptName(), entries[i].postScriptName);
        EXPECT_DOUBLE_EQ(entries[i].font.pointSize(), 30.0);
        // Compares addresses: the lookup must return the element of entries() itself, and two
        // entries sharing a name could not both pass.
        EXPECT_EQ(catalogue.entryWithPostScriptName(entries[i].postScriptName), &entries[i]);
        if (i > 0) {
            // The order is by cleaned PostScript name, not by family, which is why a family can
            // come back later in the list. Different names may clean to the same text, so equal
            // neighbours are allowed.
            EXPECT_LE(HVFontsHelper::cleanupFontNameOrFamilyName(entries[i - 1].postScriptName),
                      HVFontsHelper::cleanupFontNameOrFamilyName(entries[i].postScriptName));
        }
    }
    EXPECT_EQ(names.size(), entries.size()) << "one entry per PostScript name";

    // Every run of one family gets a header before it, also a family that comes back later.
    for (const char* search : {"", "bold", "sans  bold", "no such words here"}) {
        SCOPED_TRACE(search);
        const auto rows = catalogue.rowsForSearch(search);
        // The family of the latest header, null until one is seen; a list that starts with a font
        // row therefore fails at the ASSERT_TRUE below.
        const std::string* family = nullptr;
        std::size_t fonts = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& entry = entries[rows[i].entry];
            if (rows[i].isFamilyHeader) {
                // Families A, A, B, A must give header A, two fonts, header B, one font, header A,
                // one font. A second header for the family already running is an error.
                EXPECT_TRUE(!family || *family != entry.familyName) << "no header inside a run";
                // A header in last place would have no font under it; stopping here also keeps the
                // reads of rows[i + 1] in range.
                ASSERT_LT(i + 1, rows.size());
                EXPECT_FALSE(rows[i + 1].isFamilyHeader);
                EXPECT_EQ(rows[i + 1].entry, rows[i].entry) << "a header names the font after it";
                family = &entry.familyName;
                continue;
            }
            ASSERT_TRUE(family);
            EXPECT_EQ(*family, entry.familyName);
            EXPECT_TRUE(FontBrowserCatalogue::shouldIncludeFont(entry.upperDisplayName, entry.upperFamilyName, search));
            ++fonts;
        }
        // The loop above only shows that the listed fonts match, not that none is missing. With an
        // empty search every entry must be listed, so the count settles it.
        if (std::string(search).empty()) {
            EXPECT_EQ(fonts, entries.size());
        }
        if (std::string(search) == "no such words here") {
            EXPECT_TRUE(rows.empty());
        }
    }
}

// A text in a document, filled red.
struct RedText {
    std::shared_ptr<MNDocument> document = MNDocument::configuredDocumentWithEmptyObjectsContainer();
    std::shared_ptr<MNTextObject> text;
    std::shared_ptr<MNFillWithColorFilter> fill;

    RedText()
    {
        document->setUndoManager(platform::UndoManager::create());
        const auto canvas = document->primaryObjectsContainer();
        text = MNTextObject::create(canvas);
        canvas->addObject(text);
        text->textContainer()->setTextUTF8("Style");
        // Emptied first, so the red fill is the text's only filter whatever a new text starts
        // with.
        text->filterCollection()->setFilters({});
        fill = std::dynamic_pointer_cast<MNFillWithColorFilter>(MNFilterClass::of<MNFillWithColorFilter>().newFilter());
        text->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, text);
        // Set after the call that assigns default values, which could otherwise replace the red.
        fill->setColor(platform::Color::rgb(1, 0, 0));
    }
};

// The most saturated colour of the picture's opaque pixels: red, green or blue, or none.
char dominantChannel(const platform::Image& image)
{
    // This format keeps colour unmultiplied by alpha, so a partly transparent pixel is not read as
    // darker than it is.
    const QImage picture = MNQtColor::qImage(image).convertToFormat(QImage::Format_ARGB32);
    long r = 0, g = 0, b = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qAlpha(p) < 200)
                continue;
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
    // The winner needs more than twice each other sum: 9000, 100, 100 gives 'r', while 9000, 9000,
    // 0 gives '?'. '0' means that no counted pixel had any colour, and '?' covers everything else,
    // strong green included.
    if (r > 2 * g && r > 2 * b)
        return 'r';
    if (b > 2 * r && b > 2 * g)
        return 'b';
    return r + g + b == 0 ? '0' : '?';
}

TEST(FontBrowserPreviews, WorkersDrawInTheTextsStyleWhileTheTextIsEdited)
{
    RedText scene;
    const auto preset = MNStylePreset::presetFromObjectIncludingFiltersAndIncludeObjectProperties(*scene.text, true, true);
    const FontPreviewRenderer renderer(preset);
    ASSERT_TRUE(renderer.hasStyle());
    const auto catalogue = FontBrowserCatalogue::loadInstalled("Normal");
    ASSERT_GT(catalogue.entries().size(), 8u);

    constexpr int kWorkers = 4;
    constexpr int kPerWorker = 6;
    // Sized before the threads start, so the vector never reallocates under them. Each worker
    // writes only its own six slots, w * 6 + i, and needs no lock: worker 2 fills 12 to 17.
    std::vector<platform::Image> pictures(kWorkers * kPerWorker);
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            for (int i = 0; i < kPerWorker; ++i) {
                // The remainder lets 24 pictures come from fewer fonts: with 9 entries, slot 23
                // draws entry 5.
                const auto& entry = catalogue.entries()[std::size_t(w * kPerWorker + i) % catalogue.entries().size()];
                pictures[std::size_t(w * kPerWorker + i)] = renderer.renderPreview(entry.font, 2.0);
            }
            finished.fetch_add(1);
        });
    // Meanwhile a person goes on editing the text the style came from.
    int edits = 0;
    // The edits run on different beats: colour, text and size alternate every turn, while the fill
    // is in the filter list only on every third. Turn 0 has it in green, turn 3 in blue, and the
    // turns between have no filter.
    while (finished.load() < kWorkers) {
        scene.fill->setColor(edits % 2 ? platform::Color::rgb(0, 0, 1) : platform::Color::rgb(0, 1, 0));
        scene.text->textContainer()->setTextUTF8(edits % 2 ? "Edited" : "Style");
        scene.text->textContainer()->setFontSize(edits % 2 ? 40.f : 90.f);
        scene.text->filterCollection()->setFilters(edits % 3 ? std::vector<std::shared_ptr<MNBaseFilter>>{} :
                                                               std::vector<std::shared_ptr<MNBaseFilter>>{scene.fill});
        ++edits;
    }
    // Joined before the assertions, because a failing ASSERT leaves the function and destroying a
    // thread that is still joinable ends the program.
    for (auto& worker : workers)
        worker.join();
    // Zero would mean that the workers finished before the first edit, and nothing had been tested
    // side by side.
    EXPECT_GT(edits, 0);

    for (std::size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(pictures[i].isNull()) << "every font draws";
        EXPECT_LE(pictures[i].width(), 256);
        EXPECT_LE(pictures[i].height(), 256);
        // The edits only ever set green or blue, so a picture that followed the live text could
        // not come out red.
        EXPECT_EQ(dominantChannel(pictures[i]), 'r') << "the style as it was when the panel opened";
    }
    picturetest::writeForALook(picturetest::sheetOf({pictures[0], pictures[1], pictures[2], pictures[3]},
                                                    picturetest::SheetLayout::SideBySide),
                               mondrel::test::picturePath("font-previews-red-style.png"));
}

// The size limit follows the scale: 128 pixels at 1.0 here, 256 at 2.0 in the test above. Among
// the failing scales, NaN is the awkward one: it is false in every ordered comparison, so a check
// written as scale <= 0 would let it through.
TEST(FontBrowserPreviews, WithoutAStyleTheThumbnailIsStillDrawnAndAFailedOneIsNone)
{
    const FontPreviewRenderer renderer(nullptr);
    EXPECT_FALSE(renderer.hasStyle());
    const auto font = platform::Font::defaultFont(30);
    const auto picture = renderer.renderPreview(font, 1.0);
    ASSERT_FALSE(picture.isNull());
    EXPECT_LE(std::max(picture.width(), picture.height()), 128);
    // A thumbnail that cannot be drawn is no picture (the browser keeps the name alone), never
    // a crash or a blank picture passed off as one.
    for (double scale : {0.0, -1.0, std::nan("")})
        EXPECT_TRUE(renderer.renderPreview(font, scale).isNull()) << scale;
}

} // namespace
