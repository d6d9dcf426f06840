// The pictures of the masking and enhance sheets a person looks at, over a photo: the masking
// sheet after a wand cut-out of the sky, during a similar-colours trial (the red flash), the
// canvas with the saved cut-out, and the enhance sheet with its loupe on the middle of the photo.
// Written under xvfb-run at scale 2 when a person asks (MONDREL_TEST_PICTURES), and into the
// test's own folder otherwise.

#include "tests/app/sheets/ImageSheetsTestSupport.h"

#include "app/sheets/ImageEnhanceSheet.h"
#include "app/sheets/ImageEnhanceSheetPreviewView.h"
#include "app/sheets/ImageMaskingSheet.h"
#include "app/sheets/ImageMaskingSheetImageView.h"
#include "app/sheets/ImageMaskingSheetWidgets.h"
#include "core/helpers/HVImageHelper.h"
#include "core/ml/enhance/MNImageEnhanceController.h"
#include "core/vectorize/MNImageSegmentationMaskGenerator.h"
#include "tests/support/SourceTree.h"

#include <QEnterEvent>
#include <QSlider>

namespace {

class ImageSheetsPictures : public ImageSheetsTest {
protected:
    static platform::Image photo()
    {
        return HVImageHelper::createImageRefFromFile(std::string(MONDREL_FIXTURES_DIR) + "/ml/enhance-photo.png");
    }
};

} // namespace

TEST_F(ImageSheetsPictures, TheMaskingAndEnhanceSheetsOverAPhoto)
{
    const platform::Image image = photo();
    ASSERT_TRUE(image);
    auto document = newShownDocument();
    auto picture = addPicture(*document, image);
    auto sheet = openFromInspector<ImageMaskingSheet>(*document, picture, "editImageMask");
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(pumpUntil([&] { return sheet->isEditing(); }, 120));
    pump(0.05);
    ImageMaskingSheetImageView* view = sheet->imageView();
    const QRectF r = view->rectForImage();
    const auto at = [&](double x, double y) { return QPointF(r.x() + x * r.width() / image.width(), r.y() + y * r.height() / image.height()); };
    // The sky, coarse, then the finer bits left over.
    dragWith(view, at(20, 15), {at(150, 15), at(280, 20)});
    QEnterEvent enter(at(200, 120), at(200, 120), view->mapToGlobal(at(200, 120)));
    QApplication::sendEvent(view, &enter);
    pump(0.05);
    EXPECT_FALSE(sheet->imageSegmentationGenerator()->maskIsCompletelyOpaque());
    sheetPicture(*document, "masking-sheet-after-wand-cut-out.png");

    click(sheet->similarColorsButton());
    auto widget = std::dynamic_pointer_cast<ImageMaskingSheetSimilarColorsWidget>(BaseFloatingWidget::currentlyOpenWidgets().front());
    ASSERT_TRUE(widget);
    widget->thresholdSlider()->setValue(250);
    pump(0.08);
    EXPECT_TRUE(view->hasPreviewLayer());
    sheetPicture(*document, "masking-sheet-similar-colours-trial.png");
    widget->cancel();
    pump(0.05);
    click(sheet->saveButton());
    pump(0.2);
    EXPECT_TRUE(picture->maskImageRef());
    sheetPicture(*document, "masking-canvas-with-saved-cut-out.png");

    auto enhance = openFromInspector<ImageEnhanceSheet>(*document, picture, "enhanceImage");
    ASSERT_TRUE(enhance);
    ASSERT_TRUE(pumpUntil([&] { return enhance->imageEnhanceController()->state() == 3; }, 120));
    pump(0.05);
    ImageEnhanceSheetPreviewView* preview = enhance->previewView();
    const QRectF image2 = preview->imageRect();
    const QPoint middle = QPointF(image2.x() + image2.width() * 0.45, image2.y() + image2.height() * 0.4).toPoint();
    QEnterEvent into(middle, middle, preview->mapToGlobal(middle));
    QApplication::sendEvent(preview, &into);
    pump(0.05);
    ASSERT_TRUE(preview->overlayView());
    sheetPicture(*document, "enhance-sheet-with-loupe.png");
}
