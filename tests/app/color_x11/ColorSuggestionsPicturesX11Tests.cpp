// Pictures of the colour suggestions sheet on a real X display at scale 2, for a person to look
// at: the suggestions page with eleven tiles and one hovered, the palette row with a fixed and
// randomised colours, and the refine page. Each is also checked for what it must show.

#include "app/color/ColorPickerWidget.h"
#include "app/color/suggestions/ColorSuggestionsSheet.h"
#include "app/color/suggestions/ColorSuggestionsSheetColorPaletteView.h"
#include "app/color/suggestions/ColorSuggestionsSheetColorPaletteViewAdjustableColorView.h"
#include "app/color/suggestions/ColorSuggestionsSheetSuggestionsCollectionView.h"
#include "app/color/suggestions/ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/helpers/ProcessRandom.h"
#include "core/objects/MNEllipseObject.h"
#include "support/XvfbDisplay.h"
#include "tests/app/color/ColorDesignTestSupport.h"
#include "tests/app/color/ColorPickerTestSupport.h"
#include "tests/app/shell/DocumentCommandsTestSupport.h"
#include "tests/app/shell/SheetTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/UserDefaults.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdlib>

namespace {

using Sheet = ColorSuggestionsSheet;

using colordesigntest::placeShape;

// Opens the suggestions sheet over a small drawn logo, changes one palette colour through the real
// picker, hovers and clicks a tile, and reads single pixels out of screen pictures to check each
// state. SetUp makes the run repeatable with a seeded generator, no animation and a stored tile
// count and width. The grab method both saves a picture and returns it, and the test samples it
// with positions in points doubled to pixels. TearDown closes pickers first, then any sheet still
// open, and only then lets the base fixture finish.
class ColorSuggestionsPictures : public DocumentCommands {
protected:
    void SetUp() override
    {
        mondreltest::ensureQtApplicationOnXvfb(2.0);
        DocumentCommands::SetUp();
        // The random suggestions and randomised colours follow from this seed, so it is set before
        // any sheet exists to draw from the generator.
        ProcessRandom::seed(1234);
        auto& defaults = MNPreferenceController::userDefaults();
        defaults.setBoolForKey(false, MondrelCorePreference_AnimateGUI);
        // With 10 stored here the collection view ends up holding 11 views, the number the test
        // waits for below.
        defaults.setIntegerForKey(10, Sheet::kSuggestionsCountKey);
        defaults.setIntegerForKey(330, Sheet::kSuggestionsViewWidthKey);
    }
    void TearDown() override
    {
        BaseFloatingWidget::closeCurrentlyOpenWidgetsAndForceCloseAllWidgets(true);
        // A test that stopped at a failed ASSERT may leave its sheet open, so every open document
        // is asked; one without a sheet is skipped.
        for (const auto& document : MyDocumentController::sharedDocumentController().documents())
            if (auto* sheet = sheettest::openSheetOver<Sheet>(*document->mainWindow()))
                sheet->closeSheet();
        pump();
        DocumentCommands::TearDown();
    }
    // The picture comes from the screen, so it shows whatever lies over the widget too. At scale 2
    // the image has two pixels for each point, and callers have to multiply their positions by 2.
    QImage grab(QWidget* widget, const char* name)
    {
        const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        const QPixmap pixmap = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        const char* folder = std::getenv("MONDREL_PICTURE_DIR");
        const std::string path = (folder ? std::string(folder) : this->folder()) + "/" + name;
        EXPECT_TRUE(pixmap.save(QString::fromStdString(path))) << path;
        return pixmap.toImage();
    }
};

TEST_F(ColorSuggestionsPictures, TheSheetItsPaletteAndTheRefinePage)
{
    auto document = newDocument();
    MainWindow& window = *document->mainWindow();
    // Within the display's 1280 x 800 points.
    window.resize(1180, 760);
    window.move(20, 20);
    const auto logo = document->activeObjectsContainer();
    logo->setSize({500, 250});
    logo->setBackgroundColor(platform::Color::rgb(1, 1, 1, 1));
    placeShape<MNRectObject>(logo, platform::Rect(25, 25, 450, 200), platform::Color::rgb(0.85, 0.85, 0.82));
    // Three equal red ellipses at x = 60, 160 and 260, each 80 wide, so 20 apart.
    for (int i = 0; i < 3; ++i)
        placeShape<MNEllipseObject>(logo, platform::Rect(60 + 100 * i, 75, 80, 100), platform::Color::rgb(0.9, 0.12, 0.1));
    placeShape<MNRectObject>(logo, platform::Rect(360, 62, 80, 125), platform::Color::rgb(0.1, 0.25, 0.8));
    placeShape<MNRectObject>(logo, platform::Rect(60, 40, 280, 20), platform::Color::rgb(0.2, 0.2, 0.25));
    window.show();
    pump(0.2);
    send(*document, "colorSuggestions:");
    Sheet* sheet = sheettest::openSheetOver<Sheet>(window);
    ASSERT_TRUE(sheet);
    // The tiles arrive while the run loop turns, so the count is polled; the pump after it gives
    // them time to be drawn.
    ASSERT_TRUE(pumpUntil([sheet] { return sheet->collectionView()->suggestionViews().size() == 11; }));
    pump(0.3);
    // The doubling of positions in all the pixel checks below depends on this scale.
    EXPECT_EQ(sheet->collectionView()->suggestionViews()[0]->backingScaleFactor(), 2.0f);

    // One colour fixed to dark blue; the others stay the generator's.
    auto* palette = sheet->suggestionsColorPaletteView();
    auto* fixed = palette->adjustableColorViews().at(1);
    QTest::mouseClick(fixed, Qt::LeftButton, {}, fixed->rect().center());
    pump();
    auto picker = fixed->colorPickerWidget();
    ASSERT_TRUE(picker && picker->isOpen());
    // The blue of 102 is 102 / 255 = 0.4, which is also the value of the colour. That is why the
    // check on the saved row can ask for less than 0.5.
    colorpickertest::typeColourIntoPicker(picker.get(), QColor(0, 0, 102));
    picker->close();
    pump(0.3);

    // The third tile hovered.
    auto* hovered = sheet->collectionView()->suggestionViews().at(2);
    const QPoint inside(hovered->width() / 2, hovered->height() / 2);
    // The real pointer is moved as well as an event sent, so the display's pointer and the widget
    // agree about where the mouse is while the picture is taken.
    QCursor::setPos(hovered->mapToGlobal(inside));
    QTest::mouseMove(hovered, inside);
    pump(0.2);
    ASSERT_TRUE(hovered->mouseIsInside());
    const QImage page = grab(sheet->sheet(), "color-suggestions-sheet.png");
    // The hovered tile's band is darker than the same place of a tile that is not hovered.
    auto bandPixel = [&](QWidget* tile) {
        // The sample lies in the middle of the tile's width and 14 + 8 = 22 points above its lower
        // edge, first in points of the sheet and then doubled for the image.
        const QPoint p = tile->mapTo(sheet->sheet(), QPoint(tile->width() / 2, tile->height() - 14 - 8));
        return page.pixelColor(p * 2);
    };
    EXPECT_LT(bandPixel(hovered).valueF(), bandPixel(sheet->collectionView()->suggestionViews().at(1)).valueF());

    const QImage row = grab(palette, "color-suggestions-palette.png");
    // The fixed colour's right half is dark blue; a randomised one shows the rainbow wand.
    const QPoint fixedRight = fixed->mapTo(palette, QPoint(fixed->width() * 3 / 4, 6)) * 2;
    EXPECT_LT(row.pixelColor(fixedRight).valueF(), 0.5f);
    EXPECT_GT(row.pixelColor(fixedRight).blueF(), row.pixelColor(fixedRight).redF());
    auto* randomized = palette->adjustableColorViews().at(0);
    ASSERT_TRUE(randomized->adjustableColor()->shouldRandomizeAdjustedColor());
    int saturated = 0;
    // Samples every second point of the right half, leaving out 4 points at the sides and 8 at top
    // and bottom so that borders do not count. A sample counts as coloured above a saturation of
    // 0.6.
    for (int y = 8; y < randomized->height() - 8; y += 2)
        for (int x = randomized->width() / 2 + 4; x < randomized->width() - 4; x += 2)
            if (row.pixelColor(randomized->mapTo(palette, QPoint(x, y)) * 2).hsvSaturationF() > 0.6f)
                ++saturated;
    EXPECT_GT(saturated, 10) << "the wand in full colour";

    // The refine page.
    QTest::mouseMove(hovered, QPoint(4, 4));
    QTest::mouseClick(hovered, Qt::LeftButton, {}, inside);
    pump(0.3);
    ASSERT_EQ(sheet->currentFrontContainerView(), sheet->refineContainerView());
    pump(0.3);
    const QImage refine = grab(sheet->sheet(), "color-suggestions-refine.png");
    // The same pixel is read from both pictures, which works because both were taken of the sheet
    // itself. If the refine canvas had stayed hidden, the suggestions page would still show there.
    const QPoint canvasMiddle =
        sheet->refineCanvasViewWidget()->mapTo(sheet->sheet(), sheet->refineCanvasViewWidget()->rect().center()) * 2;
    EXPECT_NE(refine.pixelColor(canvasMiddle), page.pixelColor(canvasMiddle)) << "the chosen suggestion on its own canvas";
}

} // namespace
