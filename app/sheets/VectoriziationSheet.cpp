/*
 * Runs an image vectorization in a sheet with a live preview, option controls and buttons that
 * deliver the result. Option changes go to a shared MNVectorizationController and from there into
 * the user defaults, while the controller reports state and progress back through its delegate
 * calls. The order matters: createContentView builds the controls, nibDidLoad loads the remembered
 * options into controller and controls, sheetWillAppear picks the page to show, and sheetDidAppear
 * starts the work. The three finishing actions and cancel end in close(), and teardown unhooks the
 * preview, the controller and the delegates in a fixed order.
 */
#include "app/sheets/VectoriziationSheet.h"

#include "app/inspector/ApplicationDocuments.h"
#include "app/panels/SheetFactoryRegistry.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNImageObject.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Gives empty text when the bundle cannot be found, so a label comes up blank and the sheet still
// opens.
QString appText(const char* key)
{
    auto bundle = platform::Bundle::named("app");
    return QString::fromStdString(bundle ? bundle->localizedStringForKey(key, "") : std::string());
}

// Option names and the Cancel label come from this bundle, while the texts keyed with the sheet's
// own name go through appText.
QString coreText(const char* key)
{
    auto bundle = platform::Bundle::named("core");
    return QString::fromStdString(bundle ? bundle->localizedStringForKey(key, "") : std::string());
}

// The preview canvas reports its zoom to the sheet without keeping it alive.
class PreviewRelay : public MNDocumentCanvasViewDelegate {
public:
    explicit PreviewRelay(std::weak_ptr<HVBaseSheet> sheet) : m_sheet(std::move(sheet)) {}
    void zoomFactorOfDocumentsCanvasViewDidChange(MNDocumentCanvasView& view) override
    {
        // The lock fails once the sheet is gone, and the report is then dropped. The static cast
        // holds because nibDidLoad, the one place that makes a relay, passes in a
        // VectoriziationSheet.
        if (auto sheet = std::static_pointer_cast<VectoriziationSheet>(m_sheet.lock()))
            sheet->zoomFactorOfDocumentsCanvasViewDidChange(view);
    }

private:
    // The sheet owns this relay through m_previewDelegate, so a shared pointer here would close an
    // ownership cycle. The sheet's destructor could then not run until something else had called
    // teardown.
    std::weak_ptr<HVBaseSheet> m_sheet;
};

QSlider* slider(QWidget* parent, const char* name, double minimum, double maximum)
{
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(name);
    // QSlider holds whole numbers, so a real value is stored as value times kSliderSteps. If there
    // were 100 steps per unit, the zoom range of 0.05 to 8 would become 5 to 800.
    s->setRange(int(std::lround(minimum * VectoriziationSheet::kSliderSteps)), int(std::lround(maximum * VectoriziationSheet::kSliderSteps)));
    return s;
}

void setSliderValue(QSlider* s, double value)
{
    // The slider limits what it is given: that limited value is the one applied and stored.
    s->setValue(int(std::lround(value * VectoriziationSheet::kSliderSteps)));
}

// Inverse of setSliderValue, exact to one step: a value that falls between two steps comes back as
// the nearer one. The cast keeps the fraction even when the step count is an integer.
double sliderValue(const QSlider* s)
{
    return double(s->value()) / VectoriziationSheet::kSliderSteps;
}

} // namespace

VectoriziationSheet::VectoriziationSheet(std::shared_ptr<MNDocumentCanvasView> documentCanvasView,
                                         std::shared_ptr<MNVectorizationController> controller)
    : m_documentCanvasView(std::move(documentCanvasView)), m_vectorizationController(std::move(controller))
{
    // The controller is given a plain pointer to this sheet, so teardown has to clear it before
    // the sheet goes away.
    if (m_vectorizationController)
        m_vectorizationController->setDelegate(this);
}

// Covers a sheet that is dropped without an explicit teardown. If one has already run, the
// m_tornDown flag turns this call into a no-op.
VectoriziationSheet::~VectoriziationSheet()
{
    teardown();
}

std::shared_ptr<VectoriziationSheet>
VectoriziationSheet::initWithDocumentCanvasViewAndImageObject(std::shared_ptr<MNDocumentCanvasView> view,
                                                              const std::shared_ptr<MNImageObject>& imageObject)
{
    // The document is read here because the view is moved into the sheet below and is empty
    // afterwards. Without a view the document is null, and nibDidLoad then offers the
    // create-document button in place of the two add buttons.
    auto document = view ? view->document() : nullptr;
    auto controller = MNVectorizationController::initWithDocumentAndImageObjectAndProposedGroupName(
        document, imageObject, imageObject ? imageObject->userName() : std::nullopt);
    return HVBaseSheet::create<VectoriziationSheet>(std::move(view), std::move(controller));
}

// Variant for an image that is not an object on a canvas, so the caller supplies the group name
// that the other initializer takes from the object's user name.
std::shared_ptr<VectoriziationSheet>
VectoriziationSheet::initWithDocumentCanvasViewAndImageDescriptorAndProposedGroupName(std::shared_ptr<MNDocumentCanvasView> view,
                                                                                      const std::shared_ptr<MNImageDescriptor>& image,
                                                                                      std::optional<std::string> proposedGroupName)
{
    auto document = view ? view->document() : nullptr;
    auto controller = MNVectorizationController::initWithDocumentAndImageAndProposedGroupName(document, image, std::move(proposedGroupName));
    return HVBaseSheet::create<VectoriziationSheet>(std::move(view), std::move(controller));
}

void VectoriziationSheet::registerSheetClass()
{
    SheetFactoryRegistry::registerSheetClass(SheetFactoryRegistry::kVectoriziationSheet,
                                             [](const SheetRequest& request) -> std::shared_ptr<HVBaseSheet> {
                                                 // A request whose object is missing or of another
                                                 // type gives a null image here, and the factory
                                                 // answers with no sheet. Sheets made through the
                                                 // registry therefore have a canvas view; one without
                                                 // a canvas comes from calling an initializer
                                                 // directly.
                                                 auto image = std::dynamic_pointer_cast<MNImageObject>(request.object);
                                                 if (!image || !request.documentCanvasView)
                                                     return nullptr;
                                                 return initWithDocumentCanvasViewAndImageObject(request.documentCanvasView, image);
                                             });
}

std::optional<std::string> VectoriziationSheet::title() const
{
    return appText("_VectoriziationSheet_Title").toStdString();
}

// Computes the size from plain numbers without touching a window. For an ordinary parent of 1000
// by 700 the result is 976 by 636, and a parent smaller than the margins gives 0, not a negative
// size.
QSize VectoriziationSheet::initialSizeForParent(QSize parent, QSize screen, bool parentIsStartupWindow)
{
    if (!parentIsStartupWindow)
        return QSize(std::max(0, parent.width() - 24), std::max(0, parent.height() - 64));
    // The startup window may be small, so three quarters of the screen acts as a lower bound. A
    // parent of 800 by 600 on a 1920 by 1080 screen gives max(776, 1440) by max(562, 810), that is
    // 1440 by 810.
    return QSize(std::max(parent.width() - 24, int(std::lround(0.75 * screen.width()))),
                 std::max(parent.height() - 38, int(std::lround(0.75 * screen.height()))));
}

QSize VectoriziationSheet::initialSize() const
{
    QWidget* parent = windowForSheet();
    if (!parent)
        return QSize(0, 0);
    // The startup window is recognized by its object name, so renaming that window would silently
    // send it down the ordinary path.
    const bool startup = parent->objectName() == "StartupWindow";
    if (!startup)
        return initialSizeToFillWindowForSheet();
    const QScreen* screen = parent->screen();
    // With no screen the zero size makes the three-quarter bound drop out, which leaves the
    // parent's size less its margins.
    return initialSizeForParent(parent->size(), screen ? screen->size() : QSize(0, 0), true);
}

// Builds the widgets and connects them, but leaves values, visibility and enabled states to
// nibDidLoad and updateForChangedState. The main page and the progress page share one layout with
// equal stretch, and since one of them is hidden at a time, the other fills the space.
QWidget* VectoriziationSheet::createContentView()
{
    auto* content = new QWidget;
    content->setObjectName("VectoriziationSheetContent");
    m_content = content;
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(12, 12, 12, 12);

    // The preview and the options.
    m_mainContentView = new QWidget(content);
    m_mainContentView->setObjectName("mainContentView");
    auto* main = new QHBoxLayout(m_mainContentView);
    main->setContentsMargins(0, 0, 0, 0);
    auto* previewColumn = new QVBoxLayout;
    m_documentCanvasViewContainerView = new QWidget(m_mainContentView);
    m_documentCanvasViewContainerView->setObjectName("documentCanvasViewContainerView");
    m_documentCanvasViewContainerView->setMinimumSize(300, 300);
    // Constructing the layout with the widget as parent installs it there. nibDidLoad later
    // fetches it through layout() to add the preview widget.
    new QVBoxLayout(m_documentCanvasViewContainerView);
    m_documentCanvasViewContainerView->layout()->setContentsMargins(0, 0, 0, 0);
    previewColumn->addWidget(m_documentCanvasViewContainerView, 1);
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(new QLabel(appText("_VectoriziationSheet_Zoom"), m_mainContentView));
    m_documentCanvasViewPreviewZoomSlider = slider(m_mainContentView, "documentCanvasViewPreviewZoomSlider", 0.05, 8);
    zoomRow->addWidget(m_documentCanvasViewPreviewZoomSlider, 1);
    // Shown during later updates, when the previous result stays visible; the first run uses the
    // larger bar on the progress page.
    m_mainContentViewProgressIndicator = new QProgressBar(m_mainContentView);
    m_mainContentViewProgressIndicator->setObjectName("mainContentViewProgressIndicator");
    m_mainContentViewProgressIndicator->setRange(0, 100);
    m_mainContentViewProgressIndicator->setMaximumWidth(160);
    zoomRow->addWidget(m_mainContentViewProgressIndicator);
    previewColumn->addLayout(zoomRow);
    main->addLayout(previewColumn, 1);

    m_propertiesContainerView = new QWidget(m_mainContentView);
    m_propertiesContainerView->setObjectName("propertiesContainerView");
    m_propertiesContainerView->setFixedWidth(300);
    auto* propertiesLayout = new QVBoxLayout(m_propertiesContainerView);
    propertiesLayout->setContentsMargins(0, 0, 0, 0);
    m_propertiesScrollView = new QScrollArea(m_propertiesContainerView);
    m_propertiesScrollView->setObjectName("propertiesScrollView");
    m_propertiesScrollView->setWidgetResizable(true);
    // Rows run from the top, as the options are read.
    auto* options = new QWidget;
    options->setObjectName("VectoriziationSheetPropertiesScrollViewContentView");
    auto* rows = new QVBoxLayout(options);
    auto labelled = [&](const QString& text, QWidget* control) {
        rows->addWidget(new QLabel(text, options));
        rows->addWidget(control);
    };
    m_propertiesDetailsSlider = slider(options, "propertiesDetailsSlider", 0, 1);
    labelled(coreText("_Details"), m_propertiesDetailsSlider);
    m_propertiesUseGradientsCheckbox = new QCheckBox(coreText("_ApproximateGradients"), options);
    m_propertiesUseGradientsCheckbox->setObjectName("propertiesUseGradientsCheckbox");
    rows->addWidget(m_propertiesUseGradientsCheckbox);
    m_propertiesCurveSmoothingFactorSlider = slider(options, "propertiesCurveSmoothingFactorSlider", 0, 1);
    labelled(coreText("_CurveSmoothing"), m_propertiesCurveSmoothingFactorSlider);
    m_propertiesShouldAddContoursCheckbox = new QCheckBox(coreText("_ShowContours"), options);
    m_propertiesShouldAddContoursCheckbox->setObjectName("propertiesShouldAddContoursCheckbox");
    rows->addWidget(m_propertiesShouldAddContoursCheckbox);
    // The range also limits what can be applied: widths below 0.1 or above 3 cannot be chosen
    // here, and a remembered one outside it is pulled in when the sheet loads.
    m_propertiesContoursBaseWidthSlider = slider(options, "propertiesContoursBaseWidthSlider", 0.1, 3);
    labelled(coreText("_ContoursLineWidths"), m_propertiesContoursBaseWidthSlider);
    m_propertiesGroupMatchingPathObjectsCheckbox = new QCheckBox(coreText("_ApproximateGroups"), options);
    m_propertiesGroupMatchingPathObjectsCheckbox->setObjectName("propertiesGroupMatchingPathObjectsCheckbox");
    rows->addWidget(m_propertiesGroupMatchingPathObjectsCheckbox);
    m_propertiesUseWaifuCheckbox = new QCheckBox(coreText("_EnhanceSourceImage"), options);
    m_propertiesUseWaifuCheckbox->setObjectName("propertiesUseWaifuCheckbox");
    rows->addWidget(m_propertiesUseWaifuCheckbox);
    auto* paths = new QHBoxLayout;
    m_pathsUsedLabel = new QLabel(appText("_VectoriziationSheet_PathsUsed"), options);
    m_pathsUsedLabel->setObjectName("pathsUsedLabel");
    m_pathsUsedCountLabel = new QLabel(options);
    m_pathsUsedCountLabel->setObjectName("pathsUsedCountLabel");
    paths->addWidget(m_pathsUsedLabel);
    paths->addWidget(m_pathsUsedCountLabel, 1);
    rows->addLayout(paths);
    rows->addStretch(1);
    m_propertiesScrollView->setWidget(options);
    propertiesLayout->addWidget(m_propertiesScrollView);
    main->addWidget(m_propertiesContainerView);
    outer->addWidget(m_mainContentView, 1);

    // Shown while the first result is made.
    m_progressContentView = new QWidget(content);
    m_progressContentView->setObjectName("progressContentView");
    auto* progress = new QVBoxLayout(m_progressContentView);
    progress->addStretch(1);
    auto* preparing = new QLabel(appText("_VectoriziationSheet_Preparing"), m_progressContentView);
    preparing->setAlignment(Qt::AlignCenter);
    progress->addWidget(preparing);
    m_progressContentViewProgressIndicator = new QProgressBar(m_progressContentView);
    m_progressContentViewProgressIndicator->setObjectName("progressContentViewProgressIndicator");
    m_progressContentViewProgressIndicator->setRange(0, 100);
    progress->addWidget(m_progressContentViewProgressIndicator);
    progress->addStretch(1);
    outer->addWidget(m_progressContentView, 1);

    auto* buttons = new QHBoxLayout;
    // The stretch takes up the free width, so the buttons stay at the right edge whichever of them
    // are hidden.
    buttons->addStretch(1);
    m_cancelButton = new QPushButton(coreText("_Common_Cancel"), content);
    m_cancelButton->setObjectName("cancelButton");
    m_addToNewArtboardButton = new QPushButton(appText("_VectoriziationSheet_AddAsNewCanvas"), content);
    m_addToNewArtboardButton->setObjectName("addToNewArtboardButton");
    m_addToCurrentArtboardButton = new QPushButton(appText("_VectoriziationSheet_AddToCurrentCanvas"), content);
    m_addToCurrentArtboardButton->setObjectName("addToCurrentArtboardButton");
    m_createDocumentButton = new QPushButton(appText("_VectoriziationSheet_CreateDocument"), content);
    m_createDocumentButton->setObjectName("createDocumentButton");
    // The cancel button sits just left of whichever finishing buttons are shown.
    buttons->setSpacing(2);
    buttons->addWidget(m_cancelButton);
    buttons->addSpacing(8);
    buttons->addWidget(m_addToNewArtboardButton);
    buttons->addWidget(m_addToCurrentArtboardButton);
    buttons->addWidget(m_createDocumentButton);
    outer->addLayout(buttons);

    auto* self = this;
    for (QSlider* s : {m_propertiesDetailsSlider.data(), m_propertiesCurveSmoothingFactorSlider.data(), m_propertiesContoursBaseWidthSlider.data()}) {
        // Without tracking, valueChanged comes when the handle is released and not at each step of
        // a drag, so one drag hands the controller and the defaults one new value. The zoom slider
        // keeps tracking on, so the preview follows the drag.
        s->setTracking(false);
        QObject::connect(s, &QSlider::valueChanged, content, [self] { self->propertiesControlChanged(); });
    }
    for (QCheckBox* c : {m_propertiesUseGradientsCheckbox.data(), m_propertiesShouldAddContoursCheckbox.data(),
                         m_propertiesGroupMatchingPathObjectsCheckbox.data(), m_propertiesUseWaifuCheckbox.data()})
        QObject::connect(c, &QCheckBox::toggled, content, [self] { self->propertiesControlChanged(); });
    QObject::connect(m_documentCanvasViewPreviewZoomSlider, &QSlider::valueChanged, content, [self] { self->previewZoomSliderChanged(); });
    QObject::connect(m_addToCurrentArtboardButton, &QPushButton::clicked, content, [self] { self->addToCurrentObjectsContainer(); });
    QObject::connect(m_addToNewArtboardButton, &QPushButton::clicked, content, [self] { self->addAsNewObjectsContainer(); });
    QObject::connect(m_createDocumentButton, &QPushButton::clicked, content, [self] { self->createDocument(); });
    QObject::connect(m_cancelButton, &QPushButton::clicked, content, [self] { self->cancel(); });
    content->resize(1000, 560);
    return content;
}

// Works in one direction: remembered options go into the controller, the controller's values go
// into the controls, and one final propertiesControlChanged sends the controls' values back. It
// needs the widgets from createContentView.
void VectoriziationSheet::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    // The preview canvas: shows the controller's document; nobody edits it.
    QWidget* container = m_documentCanvasViewContainerView;
    // The container may not have been laid out yet, so each side is kept at 1 or more to avoid
    // creating a canvas view of zero size.
    m_previewDocumentCanvasView =
        MNDocumentCanvasView::create(platform::Size(std::max(1, container->width()), std::max(1, container->height())));
    m_previewDocumentCanvasView->setIsUserEditable(false);
    // weak_from_this needs a sheet already held by a shared pointer, so this could not be done in
    // the constructor.
    m_previewDelegate = std::make_shared<PreviewRelay>(weak_from_this());
    m_previewDocumentCanvasView->addDelegate(m_previewDelegate);
    m_previewWidget = new MNDocumentCanvasViewWidget(m_previewDocumentCanvasView, container);
    m_previewWidget->setObjectName("previewDocumentCanvasView");
    container->layout()->addWidget(m_previewWidget);

    // The remembered options, where there are any; the controller is not started yet.
    auto& defaults = platform::UserDefaults::standard();
    auto& c = *m_vectorizationController;
    // The test keeps the controller's own default for an option that was never stored; without it,
    // whatever the defaults return for a missing key would replace that default. The same holds
    // for the six options below.
    if (defaults.hasStoredValueForKey(kSimplificationFactorKey))
        c.setSegmentationSimplificationFactor(defaults.doubleForKey(kSimplificationFactorKey));
    if (defaults.hasStoredValueForKey(kUseGradientsKey))
        c.setUseGradientsForVectorization(defaults.boolForKey(kUseGradientsKey));
    if (defaults.hasStoredValueForKey(kCurveSmoothingKey))
        c.setCurveSmoothingFactorForVectorization(defaults.doubleForKey(kCurveSmoothingKey));
    if (defaults.hasStoredValueForKey(kShouldAddContoursKey))
        c.setShouldAddContoursToRuns(defaults.boolForKey(kShouldAddContoursKey));
    if (defaults.hasStoredValueForKey(kContoursBaseWidthKey))
        c.setRunContoursBaseLineWidth(defaults.doubleForKey(kContoursBaseWidthKey));
    if (defaults.hasStoredValueForKey(kGroupMatchingPathObjectsKey))
        c.setGroupMatchingPathObjects(defaults.boolForKey(kGroupMatchingPathObjectsKey));
    if (defaults.hasStoredValueForKey(kUseWaifuKey))
        c.setSegmentationUseWaifuImageEnhancement(defaults.boolForKey(kUseWaifuKey));

    // Signals stay blocked until the function returns. Otherwise the first control set here could
    // trigger propertiesControlChanged while the others still show their initial values, and those
    // would overwrite the options just loaded, both in the controller and in the defaults.
    const QSignalBlocker a(m_propertiesDetailsSlider), b(m_propertiesUseGradientsCheckbox), d(m_propertiesCurveSmoothingFactorSlider),
        e(m_propertiesShouldAddContoursCheckbox), f(m_propertiesContoursBaseWidthSlider), g(m_propertiesGroupMatchingPathObjectsCheckbox),
        h(m_propertiesUseWaifuCheckbox);
    // The slider shows detail while the controller and the defaults hold a simplification factor,
    // so the value is converted here and converted back in propertiesControlChanged.
    setSliderValue(m_propertiesDetailsSlider, MNVectorizationController::detailsFactorForSimplificationFactor(c.segmentationSimplificationFactor()));
    m_propertiesUseGradientsCheckbox->setChecked(c.useGradientsForVectorization());
    setSliderValue(m_propertiesCurveSmoothingFactorSlider, c.curveSmoothingFactorForVectorization());
    m_propertiesShouldAddContoursCheckbox->setChecked(c.shouldAddContoursToRuns());
    setSliderValue(m_propertiesContoursBaseWidthSlider, c.runContoursBaseLineWidth());
    m_propertiesContoursBaseWidthSlider->setEnabled(c.shouldAddContoursToRuns());
    m_propertiesGroupMatchingPathObjectsCheckbox->setChecked(c.groupMatchingPathObjects());
    m_propertiesUseWaifuCheckbox->setChecked(c.segmentationUseWaifuImageEnhancement());
    // Called by hand because the signals are blocked. It brings the controller in line with what
    // the controls can show: a contour width of 5 from the controller leaves the slider at its top
    // of 3, and 3 is then applied and stored.
    propertiesControlChanged();

    const bool withCanvas = m_documentCanvasView != nullptr;
    m_addToCurrentArtboardButton->setVisible(withCanvas);
    m_addToNewArtboardButton->setVisible(withCanvas);
    m_createDocumentButton->setVisible(!withCanvas);
}

// Sends all seven options whichever control changed, so the controls are the one source of truth.
// They must all hold meaningful values before this runs.
void VectoriziationSheet::propertiesControlChanged()
{
    if (!m_vectorizationController || !m_propertiesDetailsSlider)
        return;
    auto& c = *m_vectorizationController;
    c.setSegmentationSimplificationFactor(MNVectorizationController::simlificationFactorForDetailsFactor(sliderValue(m_propertiesDetailsSlider)));
    c.setUseGradientsForVectorization(m_propertiesUseGradientsCheckbox->isChecked());
    c.setCurveSmoothingFactorForVectorization(sliderValue(m_propertiesCurveSmoothingFactorSlider));
    c.setShouldAddContoursToRuns(m_propertiesShouldAddContoursCheckbox->isChecked());
    c.setRunContoursBaseLineWidth(sliderValue(m_propertiesContoursBaseWidthSlider));
    c.setGroupMatchingPathObjects(m_propertiesGroupMatchingPathObjectsCheckbox->isChecked());
    c.setSegmentationUseWaifuImageEnhancement(m_propertiesUseWaifuCheckbox->isChecked());
    auto& defaults = platform::UserDefaults::standard();
    // The values are read back from the controller and not from the controls, so the defaults
    // remember what the controller actually holds after its setters have run.
    defaults.setDoubleForKey(c.segmentationSimplificationFactor(), kSimplificationFactorKey);
    defaults.setBoolForKey(c.useGradientsForVectorization(), kUseGradientsKey);
    defaults.setDoubleForKey(c.curveSmoothingFactorForVectorization(), kCurveSmoothingKey);
    defaults.setBoolForKey(c.shouldAddContoursToRuns(), kShouldAddContoursKey);
    defaults.setDoubleForKey(c.runContoursBaseLineWidth(), kContoursBaseWidthKey);
    defaults.setBoolForKey(c.groupMatchingPathObjects(), kGroupMatchingPathObjectsKey);
    defaults.setBoolForKey(c.segmentationUseWaifuImageEnhancement(), kUseWaifuKey);
    // In other states updateForChangedState keeps this slider disabled, and enabling it here would
    // let the width be changed while an update is running.
    if (m_vectorizationController->state() == MNVectorizationController::Finished)
        m_propertiesContoursBaseWidthSlider->setEnabled(c.shouldAddContoursToRuns());
}

void VectoriziationSheet::previewZoomSliderChanged()
{
    // The slider's lower end of 0.05 is set independently of the view's own minimum, so the value
    // is clamped again before it reaches the view.
    if (m_previewDocumentCanvasView && m_documentCanvasViewPreviewZoomSlider)
        m_previewDocumentCanvasView->setZoomFactor(std::clamp(sliderValue(m_documentCanvasViewPreviewZoomSlider),
                                                              MNDocumentCanvasView::minimumZoomFactor(), 8.0));
}

void VectoriziationSheet::zoomFactorOfDocumentsCanvasViewDidChange(MNDocumentCanvasView& view)
{
    if (!m_documentCanvasViewPreviewZoomSlider)
        return;
    // The slider is only mirroring the view here. Unblocked, its valueChanged would call
    // previewZoomSliderChanged and set the zoom again from a value rounded to slider steps.
    const QSignalBlocker blocker(m_documentCanvasViewPreviewZoomSlider);
    setSliderValue(m_documentCanvasViewPreviewZoomSlider, view.zoomFactor());
}

void VectoriziationSheet::zoomPreviewToFit()
{
    if (!m_previewDocumentCanvasView || !m_previewDocumentCanvasView->document() || !m_documentCanvasViewContainerView)
        return;
    auto container = m_previewDocumentCanvasView->document()->primaryObjectsContainer();
    // An empty canvas has no fitting zoom, and the divisions below need sizes above zero.
    if (!container || container->size().width <= 0 || container->size().height <= 0)
        return;
    // The smaller ratio makes both sides fit, with 20 pixels in total left free in each direction.
    // A container of 620 by 420 and a canvas of 1200 by 400 give min(0.5, 1.0), so 0.5. A
    // container narrower than 20 gives a negative ratio, which the clamp lifts to the minimum.
    const double zoom = std::min((m_documentCanvasViewContainerView->width() - 20) / container->size().width,
                                 (m_documentCanvasViewContainerView->height() - 20) / container->size().height);
    m_previewDocumentCanvasView->setZoomFactor(std::clamp(zoom, MNDocumentCanvasView::minimumZoomFactor(), 8.0));
    // Brings the slider in step directly, without relying on the view to report a change, for
    // instance when the zoom already had this value.
    zoomFactorOfDocumentsCanvasViewDidChange(*m_previewDocumentCanvasView);
}

void VectoriziationSheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    // Scrolls the options back to the top left corner, so the first row is in view when the sheet
    // opens.
    if (m_propertiesScrollView)
        m_propertiesScrollView->ensureVisible(0, 0, 1, 1);
    // No state change has been reported yet, so the right page and enabled states have to be set
    // once by hand before the sheet is seen.
    updateForChangedState();
}

void VectoriziationSheet::sheetDidAppear()
{
    BaseSheet::sheetDidAppear();
    // Started only now, when the remembered options are in the controller and the progress page is
    // set up, so the first run already uses the user's settings.
    if (m_vectorizationController)
        m_vectorizationController->start();
}

// Derives the sheet's visible state from the controller's current state alone, so it can be called
// at any time and repeated without harm. The comparisons with <= and >= rely on the numeric order
// of the state values, so a new state has to be placed with care.
void VectoriziationSheet::updateForChangedState()
{
    if (!m_vectorizationController || !m_mainContentView)
        return;
    const std::int32_t s = m_vectorizationController->state();
    const bool finished = s == MNVectorizationController::Finished;
    // The list type is spelled out because buttons, sliders and checkboxes have different pointer
    // types, from which no common element type could be deduced.
    for (QWidget* control : std::initializer_list<QWidget*> {m_addToCurrentArtboardButton, m_addToNewArtboardButton, m_createDocumentButton,
                                                             m_propertiesDetailsSlider, m_propertiesCurveSmoothingFactorSlider,
                                                             m_propertiesUseGradientsCheckbox, m_propertiesShouldAddContoursCheckbox,
                                                             m_propertiesGroupMatchingPathObjectsCheckbox, m_propertiesUseWaifuCheckbox})
        control->setEnabled(finished);
    m_propertiesContoursBaseWidthSlider->setEnabled(finished && m_propertiesShouldAddContoursCheckbox->isChecked());
    // Zooming stays possible during later updates, since the previous result is still on screen
    // then.
    m_documentCanvasViewPreviewZoomSlider->setEnabled(s >= MNVectorizationController::LaterUpdateRunning);
    const bool first = s <= MNVectorizationController::FirstUpdateRunning;
    m_mainContentView->setVisible(!first);
    m_progressContentView->setVisible(first);
    m_mainContentViewProgressIndicator->setVisible(s == MNVectorizationController::LaterUpdateRunning);
    if (finished && m_previewDocumentCanvasView) {
        const auto preview = m_vectorizationController->previewDocument();
        // Setting the document only when it is a different one avoids resetting the preview each
        // time the controller finishes with the same document.
        if (preview && m_previewDocumentCanvasView->document() != preview) {
            // Has to be read before setDocument, after which the view is no longer without a
            // document. Only the first result is fitted to the container; later ones leave the
            // zoom the user has chosen.
            const bool firstResult = m_previewDocumentCanvasView->document() == nullptr;
            m_previewDocumentCanvasView->setDocument(preview);
            if (firstResult) {
                // The preview was hidden until now: lay it out before fitting to its size.
                if (m_content && m_content->layout())
                    m_content->layout()->activate();
                if (m_mainContentView && m_mainContentView->layout())
                    m_mainContentView->layout()->activate();
                zoomPreviewToFit();
            }
        }
    }
    // A count below 1 hides both the caption and the number, so no zero is shown before there is a
    // result.
    const std::int64_t n = m_vectorizationController->pathsUsedCount();
    m_pathsUsedLabel->setVisible(n >= 1);
    m_pathsUsedCountLabel->setVisible(n >= 1);
    if (n >= 1)
        m_pathsUsedCountLabel->setText(QString::number(n));
}

void VectoriziationSheet::vectorizationControllerDidChangeState(MNVectorizationController&)
{
    updateForChangedState();
}

void VectoriziationSheet::vectorizationControllerDidUpdateProgress(MNVectorizationController& controller)
{
    // Progress is a fraction and the bars run from 0 to 100, so 0.426 shows as 43. Both bars are
    // set although at most one is visible, so neither shows an old value when the pages switch.
    const int value = int(std::lround(controller.totalProgress() * 100));
    if (m_progressContentViewProgressIndicator)
        m_progressContentViewProgressIndicator->setValue(value);
    if (m_mainContentViewProgressIndicator)
        m_mainContentViewProgressIndicator->setValue(value);
}

void VectoriziationSheet::addToCurrentObjectsContainer()
{
    // Without a canvas view nothing is added, but the sheet still closes.
    if (m_documentCanvasView && m_vectorizationController)
        m_vectorizationController->addToActiveObjectsContainerInDocumentForDocumentCanvasView(*m_documentCanvasView);
    close();
}

void VectoriziationSheet::addAsNewObjectsContainer()
{
    if (m_documentCanvasView && m_vectorizationController)
        m_vectorizationController->addToNewObjectsContainerInDocumentInDocumentForDocumentCanvasView(*m_documentCanvasView);
    close();
}

void VectoriziationSheet::createDocument()
{
    // The document is handed over before close(), because teardown stops and releases the
    // controller that supplies it.
    if (m_vectorizationController)
        ApplicationDocuments::shared().openNewChangedDocumentShowingDocument(m_vectorizationController->documentToUseAsNewDocumentForVectorization());
    close();
}

void VectoriziationSheet::cancel()
{
    // Ends the running update first, so no work goes on for a result that nobody will use.
    if (m_vectorizationController)
        m_vectorizationController->cancelCurrentUpdate();
    close();
}

// Can be called more than once, by whoever closes the sheet and again by the destructor; the flag
// is set before any other step, so a nested call returns at once too.
void VectoriziationSheet::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    m_documentCanvasView.reset();
    // The preview canvas lets go of the controller's document before the controller tears it down.
    if (m_previewDocumentCanvasView)
        m_previewDocumentCanvasView->setDocument(nullptr);
    if (m_vectorizationController) {
        // The delegate is cleared before stop(), so a state change reported while stopping cannot
        // reach a sheet that is half taken down.
        m_vectorizationController->setDelegate(nullptr);
        m_vectorizationController->stop();
        m_vectorizationController.reset();
    }
    m_previewDocumentCanvasView.reset();
    m_previewDelegate.reset();
    // The base class comes last, after this class has released what it holds.
    BaseSheet::teardown();
}
