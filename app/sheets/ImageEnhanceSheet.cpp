/*
 * Lets the user enhance one image object's picture and stores the result in that object. The
 * constructor hands the original picture to an enhance controller, which is started only once the
 * sheet has appeared. Pop-up choices go to the controller, and its callbacks come back through a
 * relay to refresh the controls and the preview. Applying writes the result to the object and
 * closes the sheet, while teardown disconnects relay, preview and controller so that late
 * callbacks do nothing.
 */
#include "app/sheets/ImageEnhanceSheet.h"

#include "app/panels/SheetFactoryRegistry.h"
#include "app/sheets/ImageEnhanceSheetPreviewView.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/ml/enhance/MNImageEnhanceController.h"
#include "core/objects/MNImageObject.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/Bundle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString text(const char* bundleName, const char* key)
{
    auto bundle = platform::Bundle::named(bundleName);
    return QString::fromStdString(bundle ? bundle->localizedStringForKey(key, "") : std::string());
}

QString appText(const char* key)
{
    return text("app", key);
}

// Stands between the controller and the sheet, which it points to without owning it. Teardown
// clears the pointer, so a callback that still reaches the relay ends here.
class DelegateRelay : public MNImageEnhanceControllerDelegate {
public:
    explicit DelegateRelay(ImageEnhanceSheet* sheet) : sheet(sheet) {}
    void imageEnhanceControllerDidChangeState(MNImageEnhanceController&) override
    {
        if (sheet)
            sheet->imageEnhanceControllerDidChangeState();
    }
    void imageEnhanceControllerDidUpdateProgress(MNImageEnhanceController&) override
    {
        if (sheet)
            sheet->imageEnhanceControllerDidUpdateProgress();
    }
    ImageEnhanceSheet* sheet;
};

// The tag is wrapped as qlonglong, the type the items were stored with. An unknown tag gives index
// -1 and leaves the selection alone.
void selectTag(QComboBox* popUp, std::int64_t tag)
{
    const int index = popUp->findData(QVariant::fromValue(qlonglong(tag)));
    if (index >= 0)
        popUp->setCurrentIndex(index);
}

} // namespace

ImageEnhanceSheet::ImageEnhanceSheet(std::shared_ptr<MNDocumentCanvasView> documentCanvasView, std::shared_ptr<MNImageObject> imageObject)
    : m_documentCanvasView(std::move(documentCanvasView)), m_imageObject(std::move(imageObject))
{
    // The original picture, never an earlier enhancement of it.
    auto image = MNImageDescriptor::initWithCGImageRef(m_imageObject ? m_imageObject->imageRef() : platform::Image());
    m_imageEnhanceController = MNImageEnhanceController::initWithOriginalImageDescriptor(image);
    m_delegateRelay = std::make_shared<DelegateRelay>(this);
    m_imageEnhanceController->setDelegate(m_delegateRelay);
}

// Teardown may already have run by now; its flag makes this second call do nothing.
ImageEnhanceSheet::~ImageEnhanceSheet()
{
    teardown();
}

std::shared_ptr<ImageEnhanceSheet>
ImageEnhanceSheet::initWithDocumentCanvasViewAndImageObject(const std::shared_ptr<MNDocumentCanvasView>& documentCanvasView,
                                                           const std::shared_ptr<MNImageObject>& imageObject)
{
    // Without an object or a picture there is nothing to enhance, so the caller gets null instead
    // of a sheet.
    if (!imageObject || !imageObject->imageRef())
        return nullptr;
    return HVBaseSheet::create<ImageEnhanceSheet>(documentCanvasView, imageObject);
}

void ImageEnhanceSheet::registerSheetClass()
{
    SheetFactoryRegistry::registerSheetClass(SheetFactoryRegistry::kImageEnhanceSheet,
                                             [](const SheetRequest& request) -> std::shared_ptr<HVBaseSheet> {
                                                 // The cast gives null for an object of another kind,
                                                 // and the factory then returns no sheet.
                                                 return initWithDocumentCanvasViewAndImageObject(
                                                     request.documentCanvasView, std::dynamic_pointer_cast<MNImageObject>(request.object));
                                             });
}

std::optional<std::string> ImageEnhanceSheet::title() const
{
    return appText("_ImageEnhanceSheet_Title").toStdString();
}

QWidget* ImageEnhanceSheet::createContentView()
{
    m_content = new QWidget;
    m_content->setObjectName("ImageEnhanceSheetContent");
    m_content->resize(950, 560);
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(16, 8, 16, 12);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(appText("_ImageEnhanceSheet_Scale"), m_content));
    m_scalePopupButton = new QComboBox(m_content);
    m_scalePopupButton->setObjectName("scalePopupButton");
    // Each item carries the controller's own value as its data, so the handlers depend neither on
    // the translated label nor on the item's position.
    m_scalePopupButton->addItem(appText("_ImageEnhanceSheet_Scale1"), QVariant::fromValue(qlonglong(1)));
    m_scalePopupButton->addItem(appText("_ImageEnhanceSheet_Scale2"), QVariant::fromValue(qlonglong(2)));
    top->addWidget(m_scalePopupButton);
    top->addSpacing(16);
    top->addWidget(new QLabel(appText("_ImageEnhanceSheet_Denoise"), m_content));
    m_denoisePopupButton = new QComboBox(m_content);
    m_denoisePopupButton->setObjectName("denoisePopupButton");
    const char* levels[] = {"_ImageEnhanceSheet_DenoiseNone", "_ImageEnhanceSheet_DenoiseLow", "_ImageEnhanceSheet_DenoiseMedium",
                            "_ImageEnhanceSheet_DenoiseHigh"};
    // The loop index is stored as the denoise value, so the order of the levels matters: None is 0
    // and High is 3.
    for (int i = 0; i < 4; ++i)
        m_denoisePopupButton->addItem(appText(levels[i]), QVariant::fromValue(qlonglong(i)));
    top->addWidget(m_denoisePopupButton);
    top->addSpacing(16);
    m_progressIndicator = new QProgressBar(m_content);
    m_progressIndicator->setObjectName("progressIndicator");
    m_progressIndicator->setRange(0, 100);
    m_progressIndicator->setMaximumWidth(300);
    top->addWidget(m_progressIndicator);
    top->addStretch();
    layout->addLayout(top);
    m_previewView = new ImageEnhanceSheetPreviewView(this, m_content);
    layout->addWidget(m_previewView, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    const QString closeTitle = text("core", "_Common_Cancel");
    auto* closeButton = new QPushButton(closeTitle.isEmpty() ? QString("Cancel") : closeTitle, m_content);
    closeButton->setObjectName("close");
    bottom->addWidget(closeButton);
    m_applyButton = new QPushButton(appText("_ImageEnhanceSheet_Apply"), m_content);
    m_applyButton->setObjectName("apply");
    m_applyButton->setDefault(true);
    bottom->addWidget(m_applyButton);
    layout->addLayout(bottom);

    // The activated signal fires only for a choice made by the user, so selecting the initial tags
    // in code doesn't set the controller's values again. With m_content as the context, the
    // connections end when that widget is destroyed.
    QObject::connect(m_scalePopupButton, &QComboBox::activated, m_content, [this] { propertiesControlChanged(); });
    QObject::connect(m_denoisePopupButton, &QComboBox::activated, m_content, [this] { propertiesControlChanged(); });
    QObject::connect(m_applyButton, &QPushButton::clicked, m_content, [this] { apply(); });
    QObject::connect(closeButton, &QPushButton::clicked, m_content, [this] { close(); });
    return m_content;
}

void ImageEnhanceSheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    selectTag(m_scalePopupButton, m_imageEnhanceController->scale());
    selectTag(m_denoisePopupButton, m_imageEnhanceController->denoise());
    updateForChangedState();
}

void ImageEnhanceSheet::sheetDidAppear()
{
    BaseSheet::sheetDidAppear();
    m_imageEnhanceController->start();
}

// Both values are sent whichever pop-up changed, so the controller matches what the controls show.
void ImageEnhanceSheet::propertiesControlChanged()
{
    m_imageEnhanceController->setScale(m_scalePopupButton->currentData().toLongLong());
    m_imageEnhanceController->setDenoise(m_denoisePopupButton->currentData().toLongLong());
}

void ImageEnhanceSheet::updateForChangedState()
{
    const std::int32_t state = m_imageEnhanceController->state();
    // States 1 and 2 count as running. The pop-ups and Apply stay disabled meanwhile, so the
    // settings can't be changed from here, nor a result applied, in mid-run.
    const bool running = state == 1 || state == 2;
    m_progressIndicator->setVisible(running);
    // Progress is a fraction and the bar runs from 0 to 100, so 0.426 shows as 43.
    if (running)
        m_progressIndicator->setValue(int(std::lround(m_imageEnhanceController->progress() * 100)));
    m_applyButton->setEnabled(!running);
    m_scalePopupButton->setEnabled(!running);
    m_denoisePopupButton->setEnabled(!running);
    // This is the preview's own update, which fetches the images again before it repaints.
    m_previewView->update();
}

void ImageEnhanceSheet::imageEnhanceControllerDidChangeState()
{
    // After teardown the raw widget pointers may no longer be valid, so they must not be touched.
    if (!m_isTornDown)
        updateForChangedState();
}

void ImageEnhanceSheet::imageEnhanceControllerDidUpdateProgress()
{
    if (!m_isTornDown)
        m_progressIndicator->setValue(int(std::lround(m_imageEnhanceController->progress() * 100)));
}

// Scale 2 with denoise 0 stores the result, whereas scale 1 with denoise 0 stores an empty image
// in its place. If an enhancement was asked for but no result exists, the object keeps what it
// had. The sheet closes in each case.
void ImageEnhanceSheet::apply()
{
    if (m_imageObject) {
        const auto& controller = *m_imageEnhanceController;
        if (controller.scale() > 1 || controller.denoise() > 0) {
            if (controller.resultImageDescriptor())
                m_imageObject->setEnhancedImageRef(controller.resultImageDescriptor()->createCGImageRef());
        } else {
            m_imageObject->setEnhancedImageRef(platform::Image());
        }
    }
    close();
}

// The flag is set first, so a nested call returns at once. The relay and the delegate are cut
// before the controller is cancelled and stopped, so nothing that these calls report can reach the
// sheet.
void ImageEnhanceSheet::teardown()
{
    if (m_isTornDown)
        return;
    m_isTornDown = true;
    if (auto* relay = dynamic_cast<DelegateRelay*>(m_delegateRelay.get()))
        relay->sheet = nullptr;
    // The preview holds a plain pointer to the sheet and could otherwise follow it after the sheet
    // has gone.
    if (m_previewView)
        m_previewView->forgetSheet();
    if (m_imageEnhanceController) {
        m_imageEnhanceController->setDelegate(nullptr);
        m_imageEnhanceController->cancelCurrentUpdate();
        m_imageEnhanceController->stop();
    }
}
