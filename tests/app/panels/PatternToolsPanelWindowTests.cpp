// The image pattern panel in the document window: a rectangle's pattern fill opened for editing
// shows every preset in a grid with the current one marked; a real click makes a preset current
// as one undo step; the import button takes a picture file (PNG, JPEG, TIFF, HEIF) and makes it
// the pattern, while a cancelled choice, a damaged file or one over 100 megapixels changes
// nothing and the last two say why.

#include "tests/app/panels/ObjectToolsPanelTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolActionsView.h"
#include "app/panels/BaseEditObjectToolsModeContainerToolActionsViewButton.h"
#include "app/panels/EditPatternObjectToolsModeContentView.h"
#include "app/panels/PatternImageFileImport.h"
#include "app/shell/MyDocument.h"
#include "core/canvas/ImageBrowserItem.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/ImageBrowserItemView.h"
#include "core/canvas/qt/ImageBrowserView.h"
#include "core/filters/fills/MNFillWithPatternFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterClass.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNPattern.h"
#include "core/paint/editor/MNPatternSingleObjectToolsModeAdaptor.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/imageio/ImageDecoder.h"
#include "platform/imageio/ImageEncoder.h"
#include "support/SourceTree.h"

#include <QApplication>
#include <QTest>

#include <cstdint>

using paneltest::ObjectToolsPanelTest;

namespace {

// Bitwise CRC-32 with the reflected polynomial that PNG chunks use. The register starts with all
// bits set and is inverted at the end; leaving out either step gives a sum that a PNG reader
// rejects.
std::uint32_t crc32Of(const std::uint8_t* bytes, std::size_t length)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        // The mask 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Overwrites four bytes in place, highest byte first, as PNG stores its numbers. The buffer must
// already reach at + 4, since nothing is appended or checked. For example 5001, which is 0x1389,
// becomes 00 00 13 89.
void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = std::uint8_t(value >> (24 - 8 * i));
}

// A real small PNG whose header claims another size (its checksum made right), so the decoder
// meets the size before any pixels.
std::vector<std::uint8_t> pngClaimingSize(std::uint32_t width, std::uint32_t height)
{
    auto context = platform::GraphicsContext::createBitmap(platform::Size(2, 2));
    auto bytes = platform::ImageEncoder::pngData(context->makeImageCopy()).value();
    // Signature (8), IHDR length (4) and type (4), then width and height.
    putBigEndian(bytes, 16, width);
    putBigEndian(bytes, 20, height);
    // The checksum covers the chunk type and its 13 data bytes, so 17 bytes from offset 12, and is
    // stored right after them at 12 + 17 = 29. It has to be computed after width and height are
    // written, or the decoder would stop at a wrong checksum instead of at the size.
    putBigEndian(bytes, 29, crc32Of(bytes.data() + 12, 17));
    return bytes;
}

std::string seed(const std::string& relative)
{
    return std::string(MONDREL_FIXTURES_DIR) + "/imageio/" + relative;
}

// Goes through the filter's property rows and takes the object stored under the tools mode key in
// the first dictionary that has one. The result is null when no row carries the key.
std::shared_ptr<MNPatternSingleObjectToolsModeAdaptor> adaptorOf(const MNBaseFilter& filter)
{
    for (const auto& row : filter.propertyEditDictionaries())
        if (const auto* description = row.asDictionary())
            if (const auto found = description->find(MNPropertyDescriptionKeys::kObjectForToolsMode); found != description->end())
                return found->second.objectAs<MNPatternSingleObjectToolsModeAdaptor>();
    return nullptr;
}

class PatternPanel : public ObjectToolsPanelTest {
protected:
    // Builds the state the tests share: a new rectangle with a pattern fill, kept in rect and
    // fill, whose pattern is then opened for editing on the canvas. Returns null when there is no
    // adaptor or when another panel took the place, so callers assert on the result.
    EditPatternObjectToolsModeContentView* openPanel(MainWindow& window)
    {
        rect = addRectangle(window);
        fill = std::dynamic_pointer_cast<MNFillWithPatternFilter>(MNFilterClass::of<MNFillWithPatternFilter>().newFilter());
        rect->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, rect);
        pump(0.1);
        const auto adaptor = adaptorOf(*fill);
        // A fatal ASSERT cannot be used in a function that returns a value, hence the EXPECT
        // followed by an early return.
        EXPECT_TRUE(adaptor);
        if (!adaptor)
            return nullptr;
        canvasView(window)->enterSingleObjectToolModeForObject(adaptor);
        pump(0.3);
        return dynamic_cast<EditPatternObjectToolsModeContentView*>(rolloverPanel(window));
    }
    // Clicks through the real widget of an item. A failed ASSERT leaves just this helper, and the
    // calling test runs on to its own checks.
    static void clickItem(ImageBrowserView& browser, const std::shared_ptr<ImageBrowserBaseItem>& item)
    {
        ASSERT_TRUE(item);
        // The item is scrolled into view and the item views are brought up to date before the
        // lookup, because the click needs a visible widget to land on.
        browser.scrollItemToVisible(item.get());
        browser.updateItemViewSuperviewsForVisibleRectChange();
        pump();
        auto* view = dynamic_cast<ImageBrowserItemView*>(browser.itemViewForItem(item.get()));
        ASSERT_TRUE(view && view->isVisible());
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->rect().center());
        pump();
        // Waits longer than the double click interval, so that a following click on the browser
        // counts as a new single click.
        QTest::qWait(QApplication::doubleClickInterval() + 20);
    }
    static std::shared_ptr<ImageBrowserBaseItem> itemNamed(const ImageBrowserView& browser, const std::string& identifier)
    {
        return browser.itemWithUserInfoEquals(platform::Value(identifier));
    }
    static std::vector<std::string> selectedNames(const ImageBrowserView& browser)
    {
        std::vector<std::string> out;
        // An item whose user info is no string is listed as "?", so a comparison fails with a
        // readable list instead of dereferencing null.
        for (const auto& item : browser.selectedItems())
            out.push_back(item->userInfo().asString() ? *item->userInfo().asString() : "?");
        return out;
    }
    // The answer to the file choice has to be set with chooseFiles before this call, because the
    // click itself asks for the file.
    void clickImport(EditPatternObjectToolsModeContentView& panel)
    {
        ASSERT_TRUE(panel.toolActionsView());
        ASSERT_EQ(panel.toolActionsView()->toolActionButtons().size(), 1u);
        auto* button = panel.toolActionsView()->toolActionButtons().front();
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        pump(0.1);
    }
    // Both members are null until openPanel has run.
    std::shared_ptr<MNBaseObject> rect;
    std::shared_ptr<MNFillWithPatternFilter> fill;
};

} // namespace

TEST_F(PatternPanel, AClickOnAPresetMakesItTheFillsPatternAsOneUndoStep)
{
    MainWindow& window = openWindow();
    auto* panel = openPanel(window);
    ASSERT_TRUE(panel) << "the pattern panel takes the inspector's place";
    EXPECT_EQ(panel->displayName(), "Edit Pattern");
    ImageBrowserView& browser = *panel->patternPresetsImageBrowser();
    // Every preset, in the order of their files, the current one marked.
    std::vector<std::string> listed;
    for (const auto& item : browser.items())
        listed.push_back(item->userInfo().asString() ? *item->userInfo().asString() : "?");
    EXPECT_EQ(listed, (std::vector<std::string>{"Bricks.png", "Default.png", "Dots.png", "Waves.png", "Weave.png"}));
    ASSERT_TRUE(fill->pattern());
    EXPECT_EQ(selectedNames(browser), std::vector<std::string>{fill->pattern()->identifier()});
    // The grid fills what the import button leaves.
    ASSERT_TRUE(panel->toolActionsView());
    EXPECT_EQ(panel->toolActionsView()->toolActionButtons().front()->text(), "Import Pattern…");
    EXPECT_EQ(panel->patternPresetsImageBrowserScrollView()->geometry(), panel->rectForContentViews());
    EXPECT_LE(panel->patternPresetsImageBrowserScrollView()->geometry().bottom(), panel->toolActionsView()->geometry().top());

    auto& undo = *document().document()->undoManager();
    // Work left over from opening the panel runs before the undo steps are counted, so the
    // difference measured below belongs to the click.
    pump(0.1);
    const auto before = fill->pattern();
    const std::size_t steps = undo.undoCount();
    clickItem(browser, itemNamed(browser, "Dots.png"));
    ASSERT_TRUE(fill->pattern());
    EXPECT_EQ(fill->pattern()->identifier(), "Dots.png");
    EXPECT_EQ(selectedNames(browser), std::vector<std::string>{"Dots.png"});
    pump(0.1);
    EXPECT_EQ(undo.undoCount(), steps + 1);
    undo.undo();
    pump();
    // Compares the pattern itself with the one held before the click, not its name: undo has to
    // bring back the same object.
    EXPECT_EQ(fill->pattern(), before);
    undo.redo();
    pump();
    EXPECT_EQ(fill->pattern()->identifier(), "Dots.png");

    // An item without a preset changes nothing; the selection shows the current pattern again.
    auto stray = ImageBrowserItem::create(std::nullopt, std::string("stray"));
    auto items = browser.items();
    items.push_back(stray);
    browser.setItems(items);
    // The stray item is selected beforehand, so finding Dots.png selected after the click proves
    // that the panel put the selection back.
    browser.setSelectedItems({stray});
    const std::size_t stepsNow = undo.undoCount();
    clickItem(browser, stray);
    EXPECT_EQ(fill->pattern()->identifier(), "Dots.png");
    EXPECT_EQ(selectedNames(browser), std::vector<std::string>{"Dots.png"});
    pump(0.1);
    EXPECT_EQ(undo.undoCount(), stepsNow);

    // The thumbnails show the presets' tiles.
    panel->reloadPatterns();
    // Thumbnails may arrive after the reload, so this polls up to 250 times for 0.02 s, about five
    // seconds, and stops as soon as no image is missing. Running out of time is not a failure
    // here; the loop after it reports that.
    for (int i = 0; i < 250; ++i) {
        bool missing = false;
        for (const auto& item : browser.items())
            missing = missing || std::static_pointer_cast<ImageBrowserItem>(item)->imageRef().isNull();
        if (!missing)
            break;
        pump(0.02);
    }
    for (const auto& item : browser.items())
        EXPECT_FALSE(std::static_pointer_cast<ImageBrowserItem>(item)->imageRef().isNull());
    savePicture(window.grab().toImage(), "pattern-panel.png");
    canvasView(window)->exitSingleObjectToolMode();
}

TEST_F(PatternPanel, AnImportedPictureBecomesThePatternWithoutJoiningTheGrid)
{
    MainWindow& window = openWindow();
    auto* panel = openPanel(window);
    ASSERT_TRUE(panel);
    ImageBrowserView& browser = *panel->patternPresetsImageBrowser();
    auto& undo = *document().document()->undoManager();
    const std::size_t presets = browser.items().size();

    struct Case {
        const char* file;
        platform::Size size;
    };
    std::vector<Case> cases{{"seeds/png/rgb-opaque.png", {}}, {"seeds/jpeg/q50.jpg", {}}, {"seeds/tiff/rgb-none.tif", {}},
                            {"seeds/jpeg/orientation6.jpg", {}}};
    // HEIF decoding depends on the machine, so this case joins the list where the decoder supports
    // it.
    if (platform::ImageDecoder::supportsHEIFImageDecode())
        cases.push_back({"seeds/heif/opaque.heic", {}});
    for (Case& c : cases) {
        SCOPED_TRACE(c.file);
        platform::ImageDecodeOptions upright;
        // An orientation tag with a quarter turn swaps width and height, so the expected size has
        // to come from the picture after turning.
        upright.applyOrientation = true;
        const auto expected = platform::ImageDecoder::decodeFile(seed(c.file), upright);
        ASSERT_TRUE(expected);
        pump(0.1);
        // From the second round on this is the picture imported in the round before, since each
        // round ends with a redo.
        const auto previous = fill->pattern();
        const std::size_t steps = undo.undoCount();
        chooseFiles({{seed(c.file)}});
        clickImport(*panel);
        ASSERT_NE(fill->pattern(), previous);
        EXPECT_EQ(fill->pattern()->patternSize(), expected->image.size()) << "the picture upright, as decoded";
        EXPECT_TRUE(browser.selectedItems().empty()) << "an imported pattern is no preset";
        EXPECT_EQ(browser.items().size(), presets);
        pump(0.1);
        EXPECT_EQ(undo.undoCount(), steps + 1);
        undo.undo();
        pump();
        EXPECT_EQ(fill->pattern(), previous);
        undo.redo();
        pump();
    }
    EXPECT_TRUE(alerts().empty());

    // The imported pixels are saved with the document, not the file's place.
    const platform::Size imported = fill->pattern()->patternSize();
    const auto reopened = saveAndReopen();
    ASSERT_TRUE(reopened);
    const auto object = reopened->objectsContainers().front()->objects().front();
    std::shared_ptr<MNFillWithPatternFilter> savedFill;
    // There is no break, so the last pattern fill found would win. Without one savedFill stays
    // null and the assertion below stops the test.
    for (const auto& filter : object->filterCollection()->filters())
        if (auto found = std::dynamic_pointer_cast<MNFillWithPatternFilter>(filter))
            savedFill = found;
    ASSERT_TRUE(savedFill && savedFill->pattern());
    EXPECT_EQ(savedFill->pattern()->patternSize(), imported);
    EXPECT_TRUE(savedFill->pattern()->patternImagePath().empty());
    canvasView(window)->exitSingleObjectToolMode();
}

TEST_F(PatternPanel, ACancelledDamagedOrHugePictureChangesNothing)
{
    MainWindow& window = openWindow();
    auto* panel = openPanel(window);
    ASSERT_TRUE(panel);
    auto& undo = *document().document()->undoManager();
    // 20000 × 5001 is 100,020,000 pixels, just over the limit of 100 million, while the file
    // itself holds the data of a 2 × 2 picture.
    writeBytes(pathInFolder("huge.png"), pngClaimingSize(20000, 5001));
    writeBytes(pathInFolder("empty.png"), {});
    writeBytes(pathInFolder("text.png"), {'h', 'e', 'l', 'l', 'o'});
    struct Case {
        std::vector<std::string> chosen;
        std::string alertReason; // empty: no alert
    };
    // An empty list of chosen files stands for a cancelled choice. The path gone.png is never
    // written, so it names a file that does not exist.
    for (const Case& c : {Case{{}, ""}, Case{{pathInFolder("huge.png")}, "It has more than 100 megapixels."},
                          Case{{seed("truncated/q50.jpg")}, "It is damaged"}, Case{{pathInFolder("empty.png")}, "It is damaged"},
                          Case{{pathInFolder("text.png")}, "It is damaged"},
                          Case{{pathInFolder("gone.png")}, "The file no longer exists."}}) {
        SCOPED_TRACE(c.chosen.empty() ? "cancelled" : c.chosen.front());
        // Alerts add up across rounds, so they are cleared for the count of one below to refer to
        // this case.
        ApplicationAlert::resetShownAlerts();
        pump(0.1);
        const auto previous = fill->pattern();
        const std::size_t steps = undo.undoCount();
        chooseFiles({c.chosen});
        clickImport(*panel);
        pump(0.1);
        EXPECT_EQ(fill->pattern(), previous);
        EXPECT_EQ(undo.undoCount(), steps);
        if (c.alertReason.empty()) {
            EXPECT_TRUE(alerts().empty());
        } else {
            ASSERT_EQ(alerts().size(), 1u);
            EXPECT_NE(alerts().front().messageText.find("cannot become a pattern"), std::string::npos);
            // Searching backwards from position 0 can match at the very start only, so this tests
            // a prefix: "It is damaged" also accepts a longer explanation that begins with these
            // words.
            EXPECT_EQ(alerts().front().informativeText.rfind(c.alertReason, 0), 0u) << alerts().front().informativeText;
        }
        EXPECT_EQ(selectedNames(*panel->patternPresetsImageBrowser()), std::vector<std::string>{previous->identifier()});
    }
    canvasView(window)->exitSingleObjectToolMode();
}
