// The masking sheet opened from the inspector's Edit Mask button for a selected picture and
// driven by real clicks, drags, wheel turns and keys: the progress while the picture is
// segmented, the tools and their remembered settings, zoom, the wand, brush and shapes, the two
// floating widgets and their red trials, undo, Save and what the canvas then shows, and the
// pictures a person looks at.

#include "tests/app/sheets/ImageSheetsTestSupport.h"

#include "app/inspector/ApplicationAlert.h"
#include "app/sheets/ImageMaskingSheet.h"
#include "app/sheets/ImageMaskingSheetImageView.h"
#include "app/sheets/ImageMaskingSheetViewRules.h"
#include "app/sheets/ImageMaskingSheetWidgets.h"
#include "core/render/MNImageDescriptor.h"
#include "core/vectorize/MNImageSegmentationMaskGenerator.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/UndoManager.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace {

// Settings the sheet keeps in the user defaults. They outlive a single test, so SetUp removes each
// one listed here. A key left off the list would carry one test's choice, such as the stored tool
// 42 of the clamping test, into the first-use checks of another.
const char* const kKeys[] = {"ImageMaskingSheet_Tool", "ImageMaskingSheet_MagicWandRadius",
                             "ImageMaskingSheet_MagicWandShouldMakeTransparent", "ImageMaskingSheet_MagicWandDetailLevel",
                             "ImageMaskingSheet_BrushRadius", "ImageMaskingSheet_BrushShouldMakeTransparent"};

class MaskingSheet : public ImageSheetsTest {
protected:
    // The keys are removed after the base set-up and before a test can open a sheet, so a sheet
    // finds no stored values and falls back on its first-use ones.
    void SetUp() override
    {
        ImageSheetsTest::SetUp();
        for (const char* key : kKeys)
            platform::UserDefaults::standard().removeObjectForKey(key);
        // The handler captures this fixture, which is why TearDown replaces it with an empty one
        // before the fixture is destroyed.
        ImageMaskingSheet::setBeepHandlerForTesting([this] { ++beeps; });
    }
    void TearDown() override
    {
        // Open widgets are kept in a list shared by the whole class, not by one sheet. One left
        // over from a test would be the first entry that openWidget() hands to the next test, so
        // they go before the base class tears down.
        BaseFloatingWidget::closeCurrentlyOpenWidgets();
        ImageMaskingSheet::setBeepHandlerForTesting({});
        ImageSheetsTest::TearDown();
    }

    // Opens the sheet for the picture and waits until the segmentation has finished.
    std::shared_ptr<ImageMaskingSheet> openAndSegment(MyDocument& document, const std::shared_ptr<MNImageObject>& picture)
    {
        auto sheet = openFromInspector<ImageMaskingSheet>(document, picture, "editImageMask");
        EXPECT_TRUE(sheet);
        // A function that returns a value can't use ASSERT, so the failure is recorded with EXPECT
        // and null is returned. Callers have to assert the result before they use it.
        if (!sheet)
            return nullptr;
        // A timeout records a failure but still returns the sheet, so a caller then goes on with a
        // sheet that isn't editing yet.
        EXPECT_TRUE(pumpUntil([&] { return sheet->isEditing(); }, 120)) << "the segmentation ends";
        pump(0.05);
        return sheet;
    }

    // The view point of an image pixel point.
    static QPointF viewPoint(ImageMaskingSheet& sheet, double x, double y)
    {
        // Scales linearly from image pixels into the rectangle the picture fills now. With a 240
        // pixel wide image shown 480 wide from x = 16, pixel 60 lands at 16 + 60 * 480 / 240 =
        // 136. The result goes stale when the zoom changes, so take points after setting it. Whole
        // numbers name a pixel's corner, and adding 0.5 gives its centre.
        const QRectF r = sheet.imageView()->rectForImage();
        const platform::Size size = sheet.imageView()->imageSize();
        return QPointF(r.x() + x * r.width() / size.width, r.y() + y * r.height() / size.height);
    }
    static std::uint8_t maskAt(ImageMaskingSheet& sheet, int x, int y)
    {
        // The mask has one byte for each pixel and rows without padding, so the index is y * width
        // + x. A byte of 0 hides the pixel and 255 shows it. Nothing checks the range, so x and y
        // must lie inside the mask.
        const auto& model = *sheet.imageSegmentationGenerator();
        return model.currentMaskBytes()[std::size_t(y) * model.maskWidth() + x];
    }
    static std::vector<std::uint8_t> maskBytes(ImageMaskingSheet& sheet)
    {
        // Takes a copy, because later gestures and trials change the model's mask and a test needs
        // the earlier state to compare with.
        const auto& model = *sheet.imageSegmentationGenerator();
        return std::vector<std::uint8_t>(model.currentMaskBytes(), model.currentMaskBytes() + std::size_t(model.maskWidth()) * model.maskHeight());
    }
    static std::vector<std::uint8_t> greyBytes(const platform::Image& image)
    {
        // Copies just the first width bytes of each row and so drops any row padding, which makes
        // the result comparable with maskBytes(). This holds only for images of one byte per
        // pixel.
        std::vector<std::uint8_t> bytes;
        for (int y = 0; y < image.height(); ++y)
            bytes.insert(bytes.end(), image.data() + std::size_t(y) * image.bytesPerRow(),
                         image.data() + std::size_t(y) * image.bytesPerRow() + image.width());
        return bytes;
    }
    // Tools go by number: 0 is the wand, 1 the brush, 2 the rectangle, 3 the ellipse and 4 the
    // freehand polygon.
    static void clickTool(ImageMaskingSheet& sheet, int tool) { click(sheet.toolButton(tool)); }
    // A wand click on the image point (left button: as set; right: the other way).
    static void wandAt(ImageMaskingSheet& sheet, double x, double y, Qt::MouseButton button = Qt::LeftButton)
    {
        // The empty list gives the drag no further points, so the gesture stays on one spot.
        dragWith(sheet.imageView(), viewPoint(sheet, x, y), {}, button);
    }
    std::shared_ptr<BaseFloatingWidget> openWidget() const
    {
        // Gives the first open widget, or null if there is none. Tests cast it to the widget they
        // expect, and the cast gives null for a widget of another kind.
        const auto open = BaseFloatingWidget::currentlyOpenWidgets();
        return open.empty() ? nullptr : open.front();
    }

    // Escape closes the sheet as its close button does.
    static void closeWithEscape(HVBaseSheet& sheet)
    {
        // A failed ASSERT leaves just this helper, not the test that called it. The caller's
        // shared pointer keeps the sheet object alive, so isOpen() can still be asked after the
        // close.
        ASSERT_TRUE(sheet.sheet());
        QTest::keyClick(sheet.sheet(), Qt::Key_Escape);
        pump(0.1);
        EXPECT_FALSE(sheet.isOpen());
    }

    // Counts the sheet's beeps, its answer to a zoom step that can't be taken.
    int beeps = 0;
};

} // namespace

TEST(MaskingViewRules, FitZoomFrameAndMappingFollowTheVisibleArea)
{
    namespace R = ImageMaskingSheetViewRules;
    // A margin of 16 on each side leaves 1000 of the 1032 points. The width then allows 1000 /
    // 2000 = 0.5 and the height 1000 / 1000 = 1, and the smaller factor wins.
    EXPECT_DOUBLE_EQ(R::zoomToFitFactor({2000, 1000}, {1032, 1032}), 0.5);
    // The frame is the zoomed image plus both margins, but no smaller than the visible area. At
    // 0.5 the height would be 500 + 32 = 532, so it grows to 1032. At 1 the width is 2000 + 32 =
    // 2032 and the height is exactly 1032.
    EXPECT_EQ(R::frameSize({2000, 1000}, 0.5, {1032, 1032}), platform::Size(1032, 1032));
    EXPECT_EQ(R::frameSize({2000, 1000}, 1, {1032, 1032}), platform::Size(2032, 1032));
    EXPECT_EQ(R::clampedZoomFactor(50), 20);
    EXPECT_EQ(R::clampedZoomFactor(0.1), 0.25);
    // The image is centred in the frame: (1032 - 1000) / 2 = 16 across and (1032 - 500) / 2 = 266
    // down.
    const platform::Rect image = R::rectForImage({2000, 1000}, 0.5, platform::Rect(0, 0, 1032, 1032));
    EXPECT_EQ(image, platform::Rect(16, 266, 1000, 500));
    EXPECT_EQ(R::pointInViewToPointInImage({16, 266}, image, {2000, 1000}), platform::Point(0, 0));
    // The way back subtracts the image's origin and divides by the zoom: (516 - 16) / 0.5 = 1000
    // and (516 - 266) / 0.5 = 500.
    EXPECT_EQ(R::pointInViewToPointInImage({516, 516}, image, {2000, 1000}), platform::Point(1000, 500));
    // The 0 entry is no zoom level to step to: going down from 25 yields nothing instead of 0.
    const std::vector<int> tags = {0, 25, 50, 100, 200, 400};
    struct Step {
        double percent;
        bool in;
        std::optional<int> to;
    };
    // A percentage between two presets goes to the nearest one in the chosen direction, so 37 goes
    // up to 50 and down to 25. There is no step past either end, and none down from 900, which
    // lies above the last preset.
    for (const Step s : {Step{50, true, 100}, Step{50, false, 25}, Step{25, false, std::nullopt}, Step{400, true, std::nullopt},
                         Step{37, true, 50}, Step{37, false, 25}, Step{900, false, std::nullopt}})
        EXPECT_EQ(R::zoomStep(tags, s.percent, s.in), s.to) << s.percent << (s.in ? " in" : " out");
}

TEST_F(MaskingSheet, EditMaskSegmentsBehindAProgressBarAndFirstUseStartsWithTheWand)
{
    auto document = newShownDocument();
    auto picture = addPicture(*document, quarters(240, 160));
    // Opened without openAndSegment(), because the progress view, the hidden content and the
    // disabled Save button can only be seen before the segmentation ends.
    auto sheet = openFromInspector<ImageMaskingSheet>(*document, picture, "editImageMask");
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->progressContainerView()->isVisible());
    EXPECT_FALSE(sheet->contentContainerView()->isVisible());
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    ASSERT_TRUE(pumpUntil([&] { return sheet->isEditing(); }, 120));
    EXPECT_FALSE(sheet->progressContainerView()->isVisible());
    EXPECT_TRUE(sheet->contentContainerView()->isVisible());
    EXPECT_EQ(sheet->progressIndicator()->value(), 100);
    EXPECT_EQ(sheet->imageSegmentationGenerator()->generatedMeanShiftImagePointerValues().size(), 3u);

    // With no stored settings these are the first-use values: the wand, both radii at 20, both
    // modes set to hide, and detail level 1.
    EXPECT_EQ(sheet->currentTool(), 0);
    EXPECT_TRUE(sheet->toolButton(0)->isChecked());
    EXPECT_EQ(sheet->magicWandRadius(), 20);
    EXPECT_TRUE(sheet->magicWandShouldMakeTransparent());
    EXPECT_EQ(sheet->magicWandDetailLevel(), 1);
    EXPECT_EQ(sheet->magicWandDetailLevelSlider()->value(), 1);
    EXPECT_EQ(sheet->brushRadius(), 20);
    EXPECT_TRUE(sheet->brushShouldMakeTransparent());
    EXPECT_TRUE(sheet->magicWandToolConfigurationView()->isVisible());
    EXPECT_FALSE(sheet->brushToolConfigurationView()->isVisible());
    for (const char* icon : {"ImageMaskingSheetHighToleranceIcon", "ImageMaskingSheetLowToleranceIcon", "ImageMaskingSheetLargeRadiusIcon",
                             "ImageMaskingSheetSmallRadiusIcon"}) {
        ASSERT_TRUE(sheet->sliderIcon(icon)) << icon;
        EXPECT_FALSE(sheet->sliderIcon(icon)->pixmap().isNull()) << icon;
    }
    // A new mask: nothing to undo, reset, expand or match.
    for (QPushButton* button : {sheet->undoButton(), sheet->redoButton(), sheet->resetButton(), sheet->similarColorsButton(),
                                sheet->expandContractButton()})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    // Save stays available for a mask that hides nothing, since saving such a mask is how a stored
    // one is removed from the picture.
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
}

TEST_F(MaskingSheet, ChoosingAToolStoresItAndShowsOnlyItsSettingsAndStoredSettingsAreClamped)
{
    auto document = newShownDocument();
    auto picture = addPicture(*document, quarters(120, 80));
    auto sheet = openAndSegment(*document, picture);
    ASSERT_TRUE(sheet);
    // The choice is written to the defaults at the click, not at Save. That is why it is still in
    // force at the end of this test, after the sheet was closed with Escape.
    click(sheet->magicWandModeButton(false));
    EXPECT_FALSE(platform::UserDefaults::standard().boolForKey("ImageMaskingSheet_MagicWandShouldMakeTransparent"));
    clickTool(*sheet, 1);
    EXPECT_EQ(platform::UserDefaults::standard().integerForKey("ImageMaskingSheet_Tool"), 1);
    EXPECT_FALSE(sheet->magicWandToolConfigurationView()->isVisible());
    EXPECT_TRUE(sheet->brushToolConfigurationView()->isVisible());
    clickTool(*sheet, 2);
    EXPECT_FALSE(sheet->magicWandToolConfigurationView()->isVisible());
    EXPECT_FALSE(sheet->brushToolConfigurationView()->isVisible());
    closeWithEscape(*sheet);

    // Settings out of the sliders' ranges come back inside them.
    auto& defaults = platform::UserDefaults::standard();
    // The values are written after the first sheet has closed and before the next one opens, as
    // the settings are read on opening. Tool 42 becomes 4, the last tool; radius 500 becomes 100;
    // level -3 becomes 0; and brush radius 0 becomes 1.
    defaults.setIntegerForKey(42, "ImageMaskingSheet_Tool");
    defaults.setDoubleForKey(500, "ImageMaskingSheet_MagicWandRadius");
    defaults.setIntegerForKey(-3, "ImageMaskingSheet_MagicWandDetailLevel");
    defaults.setDoubleForKey(0, "ImageMaskingSheet_BrushRadius");
    // There is no wait for the segmentation here, because the settings are already in place while
    // it runs.
    auto again = openFromInspector<ImageMaskingSheet>(*document, picture, "editImageMask");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->currentTool(), 4);
    EXPECT_EQ(again->magicWandRadius(), 100);
    EXPECT_EQ(again->magicWandDetailLevel(), 0);
    EXPECT_EQ(again->brushRadius(), 1);
    EXPECT_FALSE(again->magicWandShouldMakeTransparent());
}

TEST_F(MaskingSheet, ZoomStepsThroughThePresetsAndCtrlWheelZoomsAboutThePointer)
{
    auto document = newShownDocument();
    auto picture = addPicture(*document, quarters(400, 300));
    auto sheet = openAndSegment(*document, picture);
    ASSERT_TRUE(sheet);
    ImageMaskingSheetImageView* view = sheet->imageView();
    QComboBox* zoom = sheet->zoomPopupButton();
    EXPECT_TRUE(view->alwaysZoomToFit());

    // The fitting zoom depends on the window's size, so the steps start from a chosen preset.
    // Choosing one also ends the zoom-to-fit mode.
    ASSERT_TRUE(sheettest::chooseFromPopUp(zoom, "50 %"));
    EXPECT_FALSE(view->alwaysZoomToFit());
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 0.5);
    EXPECT_EQ(zoom->currentData().toInt(), 50);
    click(sheet->zoomInButton());
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 1.0);
    EXPECT_EQ(zoom->currentData().toInt(), 100);
    ASSERT_TRUE(sheettest::chooseFromPopUp(zoom, "50 %"));
    click(sheet->zoomOutButton());
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 0.25);
    EXPECT_EQ(beeps, 0);
    // 25 % is the lowest preset, so this step has nowhere to go: the sheet beeps once and the zoom
    // stays as it was.
    click(sheet->zoomOutButton());
    EXPECT_EQ(beeps, 1);
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 0.25);

    // A zoom of no preset gets its own item after a separator.
    view->setZoomFactor(0.37);
    EXPECT_EQ(zoom->currentData().toInt(), ImageMaskingSheet::kZoomCustomTag);
    EXPECT_EQ(zoom->currentText(), "37 %");
    EXPECT_EQ(zoom->itemData(zoom->currentIndex() - 1).toInt(), ImageMaskingSheet::kZoomSeparatorTag);
    // Six presets, the separator and the custom item make 8. Choosing a preset below removes the
    // last two again.
    EXPECT_EQ(zoom->count(), 8);
    ASSERT_TRUE(sheettest::chooseFromPopUp(zoom, "100 %"));
    EXPECT_EQ(zoom->count(), 6);
    // The zoom is held in its range.
    view->setZoomFactor(50);
    // Both limits, 20 and 0.25, are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(view->zoomFactor(), 20);
    view->setZoomFactor(0.1);
    EXPECT_EQ(view->zoomFactor(), 0.25);

    // Ctrl + wheel zooms in about the pointer: the image pixel under it stays under it.
    ASSERT_TRUE(sheettest::chooseFromPopUp(zoom, "400 %"));
    QWidget* viewport = sheet->scrollArea()->viewport();
    // A third of the way across and down is deliberately off centre. A zoom about the middle of
    // the viewport would move the pixel found here and fail the check below.
    const QPointF pointer = view->mapFrom(viewport, QPointF(viewport->width() / 3.0, viewport->height() / 3.0));
    const QPointF inViewport = view->mapTo(sheet->scrollArea()->viewport(), pointer);
    const platform::Point under = view->pointInViewToPointInImage(pointer);
    // The angle delta of 240 stands for two wheel notches of 120 each, and it takes the zoom from
    // 4 to 6.
    QWheelEvent wheel(pointer, view->mapToGlobal(pointer), QPoint(0, 30), QPoint(0, 240), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    pump();
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 6.0);
    EXPECT_EQ(zoom->currentText(), "600 %");
    // The zoom changes the view's size and its scroll position, so the same spot of the viewport
    // has to be mapped into the view again. The tolerance of 1.5 image pixels leaves room for
    // rounding to whole points.
    const QPointF nowUnder = view->mapFrom(sheet->scrollArea()->viewport(), inViewport.toPoint());
    const platform::Point after = view->pointInViewToPointInImage(nowUnder);
    EXPECT_NEAR(after.x, under.x, 1.5);
    EXPECT_NEAR(after.y, under.y, 1.5);
    // Without Ctrl the wheel scrolls.
    const int scrolled = sheet->scrollArea()->verticalScrollBar()->value();
    // A wheel turn towards an end already reached would change nothing, so the direction is chosen
    // by where the scroll bar stands. A negative delta scrolls down.
    const bool down = scrolled < sheet->scrollArea()->verticalScrollBar()->maximum();
    QWheelEvent plain(pointer, view->mapToGlobal(pointer), QPoint(0, down ? -30 : 30), QPoint(0, down ? -240 : 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &plain);
    pump();
    EXPECT_DOUBLE_EQ(view->zoomFactor(), 6.0);
    EXPECT_NE(sheet->scrollArea()->verticalScrollBar()->value(), scrolled);
}

TEST_F(MaskingSheet, TheWandHidesARegionARightDragShowsItAndEachGestureIsOneUndoStep)
{
    auto document = newShownDocument();
    auto picture = addPicture(*document, quarters(240, 160));
    auto sheet = openAndSegment(*document, picture);
    ASSERT_TRUE(sheet);
    // A reference to the sheet's own model, so the sheet has to stay alive as long as it is used.
    auto& model = *sheet->imageSegmentationGenerator();
    // The quarters are 120 by 80 pixels, so this is the centre of the upper left one. Pixel (10,
    // 10) is hidden too although it lies well outside the wand's radius of 20: the wand takes the
    // region it touches, not just its circle. The neighbours to the right and below stay shown.
    wandAt(*sheet, 60, 40);
    EXPECT_EQ(maskAt(*sheet, 60, 40), 0);
    EXPECT_EQ(maskAt(*sheet, 10, 10), 0);
    EXPECT_EQ(maskAt(*sheet, 180, 40), 255);
    EXPECT_EQ(maskAt(*sheet, 60, 120), 255);
    EXPECT_EQ(model.history().undoCount(), 1u);
    EXPECT_TRUE(sheet->undoButton()->isEnabled());
    EXPECT_TRUE(sheet->resetButton()->isEnabled());
    EXPECT_TRUE(sheet->similarColorsButton()->isEnabled());
    // The hidden quarter is gone from the shown picture.
    EXPECT_EQ(qAlpha(sheet->imageView()->maskedImage().pixel(60, 40)), 0);
    EXPECT_EQ(qAlpha(sheet->imageView()->maskedImage().pixel(180, 40)), 255);

    // A right drag over the hidden quarter and into the next shows both: one step.
    dragWith(sheet->imageView(), viewPoint(*sheet, 60, 40), {viewPoint(*sheet, 90, 40), viewPoint(*sheet, 60, 120)}, Qt::RightButton);
    EXPECT_EQ(maskAt(*sheet, 60, 40), 255);
    EXPECT_EQ(model.history().undoCount(), 2u);
    click(sheet->undoButton());
    EXPECT_EQ(maskAt(*sheet, 60, 40), 0);
    click(sheet->redoButton());
    EXPECT_EQ(maskAt(*sheet, 60, 40), 255);
    EXPECT_FALSE(sheet->redoButton()->isEnabled());
    // Meta inverts the wand as the right button does.
    dragWith(sheet->imageView(), viewPoint(*sheet, 180, 120), {}, Qt::LeftButton, Qt::MetaModifier);
    EXPECT_EQ(maskAt(*sheet, 180, 120), 255);
    wandAt(*sheet, 180, 120);
    EXPECT_EQ(maskAt(*sheet, 180, 120), 0);
    click(sheet->resetButton());
    EXPECT_TRUE(model.maskIsCompletelyOpaque());
}

TEST_F(MaskingSheet, ACtrlDragSetsTheBrushRadiusAndTheNextPlainDragPaintsWithIt)
{
    auto document = newShownDocument();
    auto picture = addPicture(*document, quarters(400, 300));
    auto sheet = openAndSegment(*document, picture);
    ASSERT_TRUE(sheet);
    // At 100 % one view point is one image pixel, so drag distances can be read as pixels.
    ASSERT_TRUE(sheettest::chooseFromPopUp(sheet->zoomPopupButton(), "100 %"));
    clickTool(*sheet, 1);
    auto& model = *sheet->imageSegmentationGenerator();
    // The radius becomes the distance from the press to the last point, 130 - 100 = 30. It isn't
    // added to the old radius of 20, which would give 50. The gesture neither paints nor makes an
    // undo step.
    dragWith(sheet->imageView(), viewPoint(*sheet, 100, 100), {viewPoint(*sheet, 110, 100), viewPoint(*sheet, 130, 100)},
             Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(sheet->brushRadius(), 30);
    EXPECT_EQ(platform::UserDefaults::standard().floatForKey("ImageMaskingSheet_BrushRadius"), 30.0f);
    EXPECT_TRUE(model.maskIsCompletelyOpaque());
    EXPECT_EQ(model.history().undoCount(), 0u);

    // The half pixels put the brush on pixel centres. With radius 30, a pixel 28 below the end of
    // the stroke is inside and one 32 below is outside, as is one 32 to the left of its start.
    dragWith(sheet->imageView(), viewPoint(*sheet, 200.5, 150.5), {viewPoint(*sheet, 250.5, 150.5)});
    EXPECT_EQ(maskAt(*sheet, 200, 150), 0);
    EXPECT_EQ(maskAt(*sheet, 250, 150 + 28), 0);
    EXPECT_EQ(maskAt(*sheet, 250, 150 + 32), 255);
    EXPECT_EQ(maskAt(*sheet, 200 - 32, 150), 255);
    EXPECT_EQ(model.history().undoCount(), 1u);
    // The mode control paints the other way.
    click(sheet->brushModeButton(false));
    dragWith(sheet->imageView(), viewPoint(*sheet, 200.5, 150.5), {viewPoint(*sheet, 250.5, 150.5)});
    EXPECT_EQ(maskAt(*sheet, 200, 150), 255);
    EXPECT_EQ(maskAt(*sheet, 250, 150 + 28), 255);
    EXPECT_EQ(model.history().undoCount(), 2u);
}

TEST_F(MaskingSheet, AThinRectangleIsDroppedAndAProperOneAsksWhatItShouldDo)
{
    auto document = newShownDocument();
    auto picture = addPicture(*document, quarters(400, 300));
    auto sheet = openAndSegment(*document, picture);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheettest::chooseFromPopUp(sheet->zoomPopupButton(), "100 %"));
    clickTool(*sheet, 2);
    auto& model = *sheet->imageSegmentationGenerator();
    ImageMaskingSheetImageView* view = sheet->imageView();
    // The place of image pixel (0, 0) in the view. At 100 % an offset from it is a position in the
    // image.
    const QPointF origin = viewPoint(*sheet, 0, 0);
    // This rectangle is 30 high but 1 wide. It is dropped without a question, its start point is
    // cleared and the history stays empty.
    dragWith(view, origin + QPointF(10, 10), {origin + QPointF(11, 40)});
    EXPECT_FALSE(view->shapeModeWidget());
    EXPECT_EQ(view->shapeStartPoint(), ImageMaskingSheetImageView::kNoPoint);
    EXPECT_EQ(model.history().undoCount(), 0u);

    // A rectangle from 10 to 40 both ways changes nothing until the widget is answered. After that
    // (25, 25) inside it is hidden, (5, 5) outside it is shown, and the answer counts as one step.
    dragWith(view, origin + QPointF(10, 10), {origin + QPointF(25, 25), origin + QPointF(40, 40)});
    auto widget = view->shapeModeWidget();
    ASSERT_TRUE(widget);
    EXPECT_TRUE(widget->isOpen());
    EXPECT_TRUE(view->shouldShowToolLayer()) << "the shape waits on screen";
    click(widget->makeInvisibleImageButton());
    pump(0.05);
    EXPECT_FALSE(widget->isOpen());
    EXPECT_EQ(maskAt(*sheet, 25, 25), 0);
    EXPECT_EQ(maskAt(*sheet, 5, 5), 255);
    EXPECT_EQ(model.history().undoCount(), 1u);
    EXPECT_FALSE(view->shouldShowToolLayer());

    // Alt finishes the ellipse at once as "hide everything else"; a freehand polygon with Meta shows its inside.
    clickTool(*sheet, 3);
    // The ellipse spans 100 to 300 across and 100 to 250 down. Its centre (200, 175) stays shown,
    // while (350, 20) outside it is hidden.
    dragWith(view, origin + QPointF(100, 100), {origin + QPointF(300, 250)}, Qt::LeftButton, Qt::AltModifier);
    EXPECT_TRUE(BaseFloatingWidget::currentlyOpenWidgets().empty());
    EXPECT_EQ(maskAt(*sheet, 200, 175), 255);
    EXPECT_EQ(maskAt(*sheet, 350, 20), 0);
    clickTool(*sheet, 4);
    // This builds on the ellipse step, which hid the area right of x = 300. The polygon from 320
    // to 390 and 10 to 80 brings back (370, 40) inside it, and (370, 120) below it stays hidden.
    dragWith(view, origin + QPointF(320, 10), {origin + QPointF(390, 10), origin + QPointF(390, 80), origin + QPointF(320, 80)},
             Qt::LeftButton, Qt::MetaModifier);
    EXPECT_EQ(maskAt(*sheet, 370, 40), 255);
    EXPECT_EQ(maskAt(*sheet, 370, 120), 0);
    // Two points make no polygon.
    const std::size_t steps = model.history().undoCount();
    dragWith(view, origin + QPointF(10, 200), {}, Qt::LeftButton, Qt::MetaModifier);
    EXPECT_EQ(model.history().undoCount(), steps);
}

TEST_F(MaskingSheet, TheToolCircleFollowsThePointerAndGoesWhenItLeaves)
{
    auto document = newShownDocument();
    auto picture = addPicture(*document, quarters(240, 160));
    auto sheet = openAndSegment(*document, picture);
    ASSERT_TRUE(sheet);
    ImageMaskingSheetImageView* view = sheet->imageView();
    const QPointF inside = viewPoint(*sheet, 100, 80);
    // The events are sent straight to the view, so the result doesn't depend on where the real
    // pointer is. The move goes 3 points further than the enter, which shows that the position
    // follows moves too.
    QEnterEvent enter(inside, inside, view->mapToGlobal(inside));
    QApplication::sendEvent(view, &enter);
    mouseWith(view, QEvent::MouseMove, inside + QPointF(3, 0), Qt::NoButton);
    EXPECT_TRUE(view->shouldShowToolLayer());
    EXPECT_EQ(view->mousePosition(), inside + QPointF(3, 0));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
    EXPECT_FALSE(view->shouldShowToolLayer());
    EXPECT_EQ(view->mousePosition(), ImageMaskingSheetImageView::kNoPoint);
}

TEST_F(MaskingSheet, ASimilarColoursTrialFlashesRedAndClosingWithoutApplyLeavesNoTrace)
{
    auto document = newShownDocument();
    auto picture = addPicture(*document, quarters(240, 160));
    auto sheet = openAndSegment(*document, picture);
    ASSERT_TRUE(sheet);
    auto& model = *sheet->imageSegmentationGenerator();
    // The similar colours button is enabled only once something is hidden, as the trial looks for
    // colours like the hidden ones.
    wandAt(*sheet, 60, 40);
    const auto before = maskBytes(*sheet);
    const std::size_t steps = model.history().undoCount();
    click(sheet->similarColorsButton());
    auto widget = std::dynamic_pointer_cast<ImageMaskingSheetSimilarColorsWidget>(openWidget());
    ASSERT_TRUE(widget);
    // A trial writes into the current mask, so maskAt() shows its effect before anything is
    // applied. Undo is disabled meanwhile.
    EXPECT_TRUE(model.isInPreviewMode());
    EXPECT_FALSE(sheet->undoButton()->isEnabled());
    // Up to the full threshold every colour matches the hidden one.
    QSlider* slider = widget->thresholdSlider();
    // The slider needs the focus for the key to reach it. End jumps to its highest value.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_End);
    pump(0.15);
    EXPECT_EQ(slider->value(), ImageMaskingSheetSimilarColorsWidget::kSliderSteps);
    // This pixel is in the lower right quarter, which the wand didn't touch, so only the full
    // threshold can have hidden it.
    EXPECT_EQ(maskAt(*sheet, 200, 140), 0);
    EXPECT_TRUE(sheet->imageView()->hasPreviewLayer());
    // The flash: up to full red in a tenth of a second, then down to a fifth by the second.
    QVariantAnimation* flash = sheet->imageView()->fadeInAnimation();
    EXPECT_EQ(flash->duration(), 1000);
    EXPECT_EQ(flash->keyValues(), (QVariantAnimation::KeyValues{{0.0, 0.0}, {0.1, 1.0}, {1.0, 0.2}}));
    // Accepts a flash that is still running or one that has ended, so a slow machine doesn't fail
    // the test.
    EXPECT_TRUE(flash->state() == QAbstractAnimation::Running || flash->currentTime() == 1000);
    EXPECT_GE(sheet->imageView()->previewOpacity(), 0.2);

    widget->cancel();
    pump(0.05);
    EXPECT_FALSE(model.isInPreviewMode());
    // The mask has to match byte for byte, and the step count shows that the trial left nothing in
    // the history either.
    EXPECT_EQ(maskBytes(*sheet), before);
    EXPECT_EQ(model.history().undoCount(), steps);
    EXPECT_FALSE(sheet->imageView()->hasPreviewLayer());
    EXPECT_TRUE(sheet->undoButton()->isEnabled());
}

TEST_F(MaskingSheet, AnAppliedExpandIsOneUndoStep)
{
    auto document = newShownDocument();
    auto picture = addPicture(*document, quarters(240, 160));
    auto sheet = openAndSegment(*document, picture);
    ASSERT_TRUE(sheet);
    auto& model = *sheet->imageSegmentationGenerator();
    wandAt(*sheet, 60, 40);
    const auto before = maskBytes(*sheet);
    const std::size_t steps = model.history().undoCount();
    // The hidden region's right edge along row 40.
    int edge = 60;
    // Finds the last hidden pixel of the row instead of assuming that the segmentation cuts
    // exactly between the quarters. The width check keeps the read inside the mask.
    while (edge + 1 < model.maskWidth() && maskAt(*sheet, edge + 1, 40) == 0)
        ++edge;
    // The checks below read up to edge + 4, so there must be room for it. The rows above and below
    // must be shown there as well: a bulge in the border would let the expansion reach further
    // than 3 pixels on row 40.
    ASSERT_LT(edge + 5, model.maskWidth());
    ASSERT_TRUE(maskAt(*sheet, edge + 4, 39) == 255 && maskAt(*sheet, edge + 4, 41) == 255);
    click(sheet->expandContractButton());
    auto widget = std::dynamic_pointer_cast<ImageMaskingSheetExpandContractWidget>(openWidget());
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->pixelsSlider()->value(), 3);
    // The first trial runs as the widget opens.
    EXPECT_EQ(maskAt(*sheet, edge + 3, 40), 0);
    EXPECT_EQ(maskAt(*sheet, edge + 4, 40), 255);
    click(widget->applyButton());
    pump(0.05);
    EXPECT_FALSE(widget->isOpen());
    EXPECT_EQ(model.history().undoCount(), steps + 1);
    EXPECT_EQ(maskAt(*sheet, edge + 3, 40), 0);
    // One undo takes back the whole expansion. It also returns the step count to its start, which
    // the last check of this test relies on.
    click(sheet->undoButton());
    EXPECT_EQ(maskBytes(*sheet), before);
    // Contracting by the slider's keys: each change is a new trial from the same start.
    click(sheet->expandContractButton());
    widget = std::dynamic_pointer_cast<ImageMaskingSheetExpandContractWidget>(openWidget());
    ASSERT_TRUE(widget);
    // The second entry of the mode list is the contraction. It is chosen by its position, so the
    // test doesn't depend on the wording.
    ASSERT_TRUE(sheettest::chooseFromPopUp(widget->modePopupButton(), widget->modePopupButton()->itemText(1)));
    widget->pixelsSlider()->setFocus();
    QTest::keyClick(widget->pixelsSlider(), Qt::Key_Right);
    pump(0.05);
    EXPECT_EQ(widget->pixelsSlider()->value(), 4);
    // With the edge at 119, contracting by 4 leaves 115 as the last hidden pixel and shows 116.
    // Had the trial by 4 been added to the one by 3, the edge would have moved by 7 and 115 would
    // be shown.
    EXPECT_EQ(maskAt(*sheet, edge - 4, 40), 0);
    EXPECT_EQ(maskAt(*sheet, edge - 3, 40), 255);
    click(widget->applyButton());
    EXPECT_EQ(model.history().undoCount(), steps + 1);
}

TEST_F(MaskingSheet, SaveCutsThePictureOutOnTheCanvasAndAnOpaqueMaskRemovesIt)
{
    auto document = newShownDocument();
    auto picture = addPicture(*document, quarters(240, 160));
    auto sheet = openAndSegment(*document, picture);
    ASSERT_TRUE(sheet);
    wandAt(*sheet, 60, 40);
    wandAt(*sheet, 180, 120);
    // Copied before Save closes the sheet, to compare with what the picture and the document's
    // undo and redo hold later.
    const auto mask = maskBytes(*sheet);
    click(sheet->saveButton());
    EXPECT_FALSE(sheet->isOpen());
    ASSERT_TRUE(picture->maskImageRef());
    EXPECT_EQ(picture->maskImageRef().format(), platform::ImageFormat::gray8());
    EXPECT_EQ(greyBytes(picture->maskImageRef()), mask);
    // The canvas shows the cut-out.
    const platform::Image cut = picture->createImageRefWithAppliedMask().convertedToBGRA();
    // A BGRA pixel has 4 bytes with alpha last, hence the offset of x * 4 + 3. Pixel (60, 40) is
    // in the hidden quarter and (180, 40) in a shown one.
    EXPECT_EQ(cut.data()[(std::size_t(40) * cut.bytesPerRow()) + 60 * 4 + 3], 0);
    EXPECT_EQ(cut.data()[(std::size_t(40) * cut.bytesPerRow()) + 180 * 4 + 3], 255);

    // One document step: undo takes the mask away, redo brings it back.
    send(*document, "undo:");
    pump();
    EXPECT_FALSE(picture->maskImageRef());
    send(*document, "redo:");
    pump();
    EXPECT_EQ(greyBytes(picture->maskImageRef()), mask);

    // The sheet opens on the stored mask; reset and Save remove it.
    auto again = openAndSegment(*document, picture);
    ASSERT_TRUE(again);
    EXPECT_EQ(maskBytes(*again), mask);
    click(again->resetButton());
    click(again->saveButton());
    // A mask that hides nothing isn't stored as an all-white image: the picture ends up with no
    // mask.
    EXPECT_FALSE(picture->maskImageRef());

    // Closing without Save changes nothing.
    send(*document, "undo:");
    pump();
    ASSERT_TRUE(picture->maskImageRef());
    auto third = openAndSegment(*document, picture);
    ASSERT_TRUE(third);
    click(third->resetButton());
    closeWithEscape(*third);
    EXPECT_EQ(greyBytes(picture->maskImageRef()), mask);
}

TEST_F(MaskingSheet, AMaskedDocumentSavesAndOpensWithTheSameMask)
{
    auto document = newShownDocument();
    auto picture = addPicture(*document, quarters(240, 160));
    auto sheet = openAndSegment(*document, picture);
    ASSERT_TRUE(sheet);
    wandAt(*sheet, 60, 40);
    clickTool(*sheet, 1);
    // The brush stroke gives the mask a rounded edge besides the region the wand hid, so the
    // comparison covers more than a plain rectangle.
    dragWith(sheet->imageView(), viewPoint(*sheet, 150, 100), {viewPoint(*sheet, 170, 110)});
    const auto mask = maskBytes(*sheet);
    click(sheet->saveButton());
    auto reopened = saveCloseAndReopen(*document, "masked.mondrel");
    ASSERT_TRUE(reopened);
    std::shared_ptr<MNImageObject> back;
    for (const auto& object : reopened->activeObjectsContainer()->objects())
        if (auto image = std::dynamic_pointer_cast<MNImageObject>(object))
            back = image;
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->maskImageRef());
    // The mask may come back from the file in another pixel format. It is then turned into a mask
    // image first, because greyBytes() reads one byte per pixel.
    EXPECT_EQ(greyBytes(back->maskImageRef().format() == platform::ImageFormat::gray8()
                            ? back->maskImageRef()
                            : MNImageDescriptor::initWithCGImageRef(back->maskImageRef())->createMaskImage()),
              mask);
}

TEST_F(MaskingSheet, APictureTooLargeToSegmentGetsAnAlertInsteadOfTheSheet)
{
    std::vector<AlertRequest> alerts;
    // The answerer records the alert and answers at once, so no dialog waits for a person. It
    // refers to the local list and is therefore removed before the test ends.
    ApplicationAlert::setAnswererForTesting([&](const AlertRequest& request) {
        alerts.push_back(request);
        return ApplicationAlert::kFirstButtonReturn;
    });
    auto document = newShownDocument();
    // Two rows of 16385 pixels at 4 bytes each. That is 32,770 pixels, far fewer than the 400 by
    // 300 picture other tests segment, so it is the width that makes this one too large.
    std::vector<std::uint8_t> row(16385 * 4 * 2, 200);
    auto picture = addPicture(*document, platform::Image::createBGRAFromBytes(row.data(), 16385, 2));
    PropertyEditorViewButton* button = inspectorButton(*document, {picture}, "editImageMask");
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    pump(0.1);
    ApplicationAlert::setAnswererForTesting({});
    EXPECT_FALSE(openSheet<ImageMaskingSheet>(document->mainWindow()));
    // Asserted rather than expected, because front() on an empty list would be undefined.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts.front().messageText.find("too large"), std::string::npos);
}

TEST_F(MaskingSheet, ClosingTheSheetWhileThePictureIsSegmentedStopsTheRunAndChangesNothing)
{
    auto document = newShownDocument();
    auto picture = addPicture(*document, quarters(600, 400));
    auto sheet = openFromInspector<ImageMaskingSheet>(*document, picture, "editImageMask");
    ASSERT_TRUE(sheet);
    auto model = sheet->imageSegmentationGenerator();
    // Makes sure the run is still going when the sheet closes. Without this the test could pass
    // without having stopped anything.
    EXPECT_TRUE(model->isRunning());
    closeWithEscape(*sheet);
    // The run ends on its own; only then does the model let go of its pictures.
    EXPECT_TRUE(pumpUntil([&] { return !model->isRunning(); }, 120));
    // Gives the event loop time for the clean-up that follows the end of the run, before the list
    // of pictures is checked.
    pump(0.1);
    EXPECT_TRUE(model->generatedMeanShiftImagePointerValues().empty());
    EXPECT_FALSE(sheet->isEditing());
    EXPECT_FALSE(picture->maskImageRef());
}
