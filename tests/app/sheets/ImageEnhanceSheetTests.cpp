// The enhance sheet opened from the inspector's Enhance button for a selected picture and driven
// by real clicks and pointer moves: the controls waiting while an enhancement runs, Apply and
// what it stores (or removes), undo, saving and reopening, and the before-and-after loupe.

#include "tests/app/sheets/ImageSheetsTestSupport.h"

#include "app/sheets/ImageEnhanceSheet.h"
#include "app/sheets/ImageEnhanceSheetPreviewView.h"
#include "core/helpers/HVImageHelper.h"
#include "core/ml/enhance/MNImageEnhanceController.h"
#include "core/render/MNImageDescriptor.h"

#include <QComboBox>
#include <QEnterEvent>
#include <QProgressBar>
#include <QPushButton>

namespace {

class EnhanceSheet : public ImageSheetsTest {
protected:
    std::shared_ptr<ImageEnhanceSheet> openAndFinish(MyDocument& document, const std::shared_ptr<MNImageObject>& picture)
    {
        auto sheet = openFromInspector<ImageEnhanceSheet>(document, picture, "enhanceImage");
        EXPECT_TRUE(sheet);
        if (sheet) {
            EXPECT_TRUE(waitForEnhancement(*sheet));
        }
        return sheet;
    }
    static bool waitForEnhancement(ImageEnhanceSheet& sheet)
    {
        const bool done = pumpUntil([&] { return sheet.imageEnhanceController()->state() == 3; }, 120);
        pump(0.05);
        return done;
    }
    static void moveInPreview(ImageEnhanceSheet& sheet, QPointF at)
    {
        mouseWith(sheet.previewView(), QEvent::MouseMove, at, Qt::NoButton);
        pump();
    }
    static void enterPreview(ImageEnhanceSheet& sheet, QPointF at)
    {
        QEnterEvent enter(at, at, sheet.previewView()->mapToGlobal(at));
        QApplication::sendEvent(sheet.previewView(), &enter);
        pump();
    }
};

// A picture whose top-left pixel is pure green among red ones, the rest in bands.
platform::Image markedPicture(int width, int height)
{
    std::vector<std::uint8_t> bgra(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = bgra.data() + (std::size_t(y) * width + x) * 4;
            const bool marked = x == 0 && y == 0;
            p[0] = marked ? 0 : std::uint8_t(40 + (x / 20) * 20);
            p[1] = marked ? 255 : 20;
            p[2] = marked ? 0 : 230;
            p[3] = 255;
        }
    return platform::Image::createBGRAFromBytes(bgra.data(), width, height);
}

// The colour at a point of the widget's coordinates, at any pixel density.
QColor colourAt(const QImage& image, QPoint at)
{
    return image.pixelColor((QPointF(at) * image.devicePixelRatio()).toPoint());
}

} // namespace

TEST(EnhanceLoupeRules, TheLoupeAvoidsTheEdgesAndCentresThePointsPixel)
{
    namespace L = ImageEnhanceSheetLoupeRules;
    EXPECT_EQ(L::frameForPointer({100, 100}, {600, 500}), QRect(120, 120, 400, 240));
    EXPECT_EQ(L::frameForPointer({590, 100}, {600, 500}), QRect(170, 120, 400, 240));
    EXPECT_EQ(L::frameForPointer({100, 300}, {600, 500}), QRect(120, 40, 400, 240));
    EXPECT_EQ(L::frameForPointer({590, 490}, {600, 500}), QRect(170, 230, 400, 240));
    // The pointer's pixel, 8 times enlarged, has its point at the loupe's centre.
    const auto region = L::regionAround({0.5, 0.5}, {400, 240}, {100, 80});
    EXPECT_EQ(region.source, QRect(0, 0, 26, 16));
    EXPECT_EQ(region.destination, QRectF(196, 116, 208, 128));
    EXPECT_TRUE(L::regionAround({-200, -200}, {400, 240}, {100, 80}).source.isEmpty());
    EXPECT_EQ(L::pointInOriginalImage({58, 8}, QRectF(8, 8, 200, 100), {100, 50}), platform::Point(25, 0));
}

// Records whether the Apply button was disabled while the sheet's enhancement ran (state 2).
class ApplyStates : public QObject {
public:
    explicit ApplyStates(ImageEnhanceSheet& sheet) : m_sheet(sheet) { sheet.applyButton()->installEventFilter(this); }
    ~ApplyStates() override { m_sheet.applyButton()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && !m_sheet.applyButton()->isEnabled() &&
            m_sheet.imageEnhanceController()->state() == 2)
            wasDisabledWhileRunning = true;
        return QObject::eventFilter(watched, event);
    }
    bool wasDisabledWhileRunning = false;

private:
    ImageEnhanceSheet& m_sheet;
};

TEST_F(EnhanceSheet, TheControlsWaitWhileAnEnhancementRunsAndApplyStoresTheResult)
{
    auto document = newShownDocument();
    auto picture = addPicture(*document, markedPicture(120, 90));
    auto sheet = openFromInspector<ImageEnhanceSheet>(*document, picture, "enhanceImage");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->imageEnhanceController()->state(), 1);
    EXPECT_FALSE(sheet->applyButton()->isEnabled());
    EXPECT_FALSE(sheet->scalePopupButton()->isEnabled());
    EXPECT_FALSE(sheet->denoisePopupButton()->isEnabled());
    EXPECT_TRUE(sheet->progressIndicator()->isVisible());
    EXPECT_EQ(sheet->scalePopupButton()->currentText(), "2×");
    EXPECT_EQ(sheet->denoisePopupButton()->currentText(), "High");
    ASSERT_TRUE(waitForEnhancement(*sheet));
    EXPECT_TRUE(sheet->applyButton()->isEnabled());
    EXPECT_FALSE(sheet->progressIndicator()->isVisible());
    ASSERT_FALSE(sheet->previewView()->resultImage().isNull());

    // A new denoise level runs again and holds Apply back until it ends. A small picture may be
    // enhanced within the pop-up's own event pass, so what Apply went through is recorded as it
    // happens rather than looked at afterwards.
    ApplyStates applyStates(*sheet);
    ASSERT_TRUE(sheettest::chooseFromPopUp(sheet->denoisePopupButton(), "Low"));
    EXPECT_EQ(sheet->imageEnhanceController()->denoise(), 1);
    ASSERT_TRUE(waitForEnhancement(*sheet));
    EXPECT_TRUE(applyStates.wasDisabledWhileRunning) << "Apply stayed enabled while the new enhancement ran";
    EXPECT_TRUE(sheet->applyButton()->isEnabled());
    const platform::Image result = sheet->imageEnhanceController()->resultImageDescriptor()->createCGImageRef();
    click(sheet->applyButton());
    EXPECT_FALSE(sheet->isOpen());
    ASSERT_TRUE(picture->enhancedImageRef());
    // Pictures below 200 pixels a side are enlarged before they are enhanced.
    const platform::Size enlarged = MNImageEnhanceController::minimumSizeForEnhancement(platform::Size(120, 90));
    EXPECT_EQ(picture->enhancedImageRef().width(), 2 * enlarged.width);
    EXPECT_TRUE(picture->enhancedImageRef().isSameStorage(result));
    // The original stays.
    EXPECT_EQ(picture->imageRef().width(), 120);
    send(*document, "undo:");
    pump();
    EXPECT_FALSE(picture->enhancedImageRef());
    send(*document, "redo:");
    pump();
    EXPECT_TRUE(picture->enhancedImageRef());

    // The document keeps the enhanced image across saving and opening.
    // What the file holds: the picture as PNG.
    const auto stored = HVImageHelper::createImageRefFromPNGData(HVImageHelper::pngDataFromCGImageRef(picture->enhancedImageRef()))
                            .convertedToBGRA()
                            .copyBytes();
    auto reopened = saveCloseAndReopen(*document, "enhanced.mondrel");
    ASSERT_TRUE(reopened);
    std::shared_ptr<MNImageObject> back;
    for (const auto& object : reopened->activeObjectsContainer()->objects())
        if (auto image = std::dynamic_pointer_cast<MNImageObject>(object))
            back = image;
    ASSERT_TRUE(back && back->enhancedImageRef());
    EXPECT_EQ(back->enhancedImageRef().width(), 2 * enlarged.width);
    EXPECT_EQ(back->enhancedImageRef().convertedToBGRA().copyBytes(), stored);
}

TEST_F(EnhanceSheet, OneTimesWithoutDenoisingRemovesAnEarlierEnhancementAndClosingKeepsIt)
{
    auto document = newShownDocument();
    auto picture = addPicture(*document, markedPicture(120, 90));
    picture->setEnhancedImageRef(markedPicture(240, 180));
    const platform::Image earlier = picture->enhancedImageRef();
    auto sheet = openAndFinish(*document, picture);
    ASSERT_TRUE(sheet);
    // The controller works from the original, not the earlier enhancement.
    EXPECT_EQ(sheet->imageEnhanceController()->originalImageDescriptor()->size(), platform::Size(120, 90));
    QTest::keyClick(sheet->sheet(), Qt::Key_Escape);
    pump(0.1);
    EXPECT_FALSE(sheet->isOpen());
    EXPECT_TRUE(picture->enhancedImageRef().isSameStorage(earlier));

    sheet = openAndFinish(*document, picture);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheettest::chooseFromPopUp(sheet->scalePopupButton(), "1×"));
    ASSERT_TRUE(waitForEnhancement(*sheet));
    ASSERT_TRUE(sheettest::chooseFromPopUp(sheet->denoisePopupButton(), "None"));
    ASSERT_TRUE(waitForEnhancement(*sheet));
    click(sheet->applyButton());
    EXPECT_FALSE(picture->enhancedImageRef());
    send(*document, "undo:");
    pump();
    EXPECT_TRUE(picture->enhancedImageRef().isSameStorage(earlier));
}

TEST_F(EnhanceSheet, TheLoupeShowsTheTopLeftPixelEnlargedAndKeepsClearOfTheEdges)
{
    auto document = newShownDocument();
    auto picture = addPicture(*document, markedPicture(120, 90));
    auto sheet = openAndFinish(*document, picture);
    ASSERT_TRUE(sheet);
    ImageEnhanceSheetPreviewView* preview = sheet->previewView();
    const QRectF image = preview->imageRect();
    ASSERT_GT(image.width(), 0);
    // The pointer on the middle of the top-left pixel of the original.
    const double pixel = image.width() / 120;
    const QPoint onFirstPixel = QPointF(image.x() + pixel / 2, image.y() + pixel / 2).toPoint();
    enterPreview(*sheet, onFirstPixel);
    ImageEnhanceSheetPreviewViewOverlayView* loupe = preview->overlayView();
    ASSERT_TRUE(loupe);
    EXPECT_EQ(loupe->size(), QSize(400, 240));
    EXPECT_EQ(loupe->pos(), onFirstPixel + QPoint(20, 20));
    const platform::Point p = loupe->pointInOriginalImage();
    EXPECT_LT(p.x, 1);
    EXPECT_LT(p.y, 1);
    const QImage seen = loupe->grab().toImage();
    const QColor background = colourAt(seen, QPoint(150, 60));
    EXPECT_EQ(colourAt(seen, QPoint(196, 118)).green(), 255) << "the original's green pixel left of the centre";
    EXPECT_LT(colourAt(seen, QPoint(196, 118)).red(), 40);
    EXPECT_EQ(colourAt(seen, QPoint(150, 140)), background) << "left of the image";
    EXPECT_EQ(colourAt(seen, QPoint(250, 100)), background) << "above the image";
    EXPECT_GT(colourAt(seen, QPoint(240, 150)).red(), 150) << "the enhanced picture right of the centre";

    // Near the right edge the loupe opens to the left, near the bottom above.
    moveInPreview(*sheet, QPoint(preview->width() - 10, 40));
    EXPECT_EQ(loupe->pos().x(), preview->width() - 10 - 420);
    moveInPreview(*sheet, QPoint(100, preview->height() - 30));
    EXPECT_EQ(loupe->pos().y(), preview->height() - 30 - 260);
    // Leaving takes it away; coming back brings it at once.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(preview, &leave);
    pump();
    EXPECT_FALSE(preview->overlayView());
    enterPreview(*sheet, QPoint(100, 100));
    EXPECT_TRUE(preview->overlayView());
}
