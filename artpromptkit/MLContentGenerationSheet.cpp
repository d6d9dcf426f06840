#include "artpromptkit/MLContentGenerationSheet.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/ml/catalogue/MNMLModelManagerModel.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"

#include "platform/foundation/Bundle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QMenu>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

namespace {

using Controller = MNMLContentGenerationController;

QString bundleText(const char* bundle, const char* key)
{
    auto found = platform::Bundle::named(bundle);
    return QString::fromStdString(found ? found->localizedStringForKey(key, "") : std::string());
}

QString coreText(const char* key)
{
    return bundleText("core", key);
}

// Zoom slider positions per unit of zoom factor.
constexpr int kZoomSteps = 1000;

// The preview canvas reports its zoom to the sheet without keeping it alive.
class PreviewRelay : public MNDocumentCanvasViewDelegate {
public:
    explicit PreviewRelay(std::weak_ptr<HVBaseSheet> sheet) : m_sheet(std::move(sheet)) {}
    void zoomFactorOfDocumentsCanvasViewDidChange(MNDocumentCanvasView& view) override
    {
        if (auto sheet = std::static_pointer_cast<MLContentGenerationSheet>(m_sheet.lock()))
            sheet->zoomFactorOfDocumentsCanvasViewDidChange(view);
    }

private:
    std::weak_ptr<HVBaseSheet> m_sheet;
};

QLabel* sectionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QLabel* helpText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont small = label->font();
    small.setPointSize(12);
    label->setFont(small);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

MLContentGenerationSheet::SavePanelRunner& savePanelRunner()
{
    static MLContentGenerationSheet::SavePanelRunner runner;
    return runner;
}

platform::Error exportFailedError()
{
    return {Controller::kContentGenerationErrorDomain, 2, coreText("_MLError_ExportFailedTitle").toStdString(),
            coreText("_MLError_ExportFailedMessage").toStdString()};
}

} // namespace

MLContentGenerationSheet::MLContentGenerationSheet(bool runningAsSeparateApp, std::shared_ptr<MNDocumentCanvasView> documentCanvasView,
                                                   MNMLContentGenerationController::Dependencies dependencies)
    : m_contentGenerationController(Controller::create(std::move(dependencies)))
    , m_documentCanvasView(runningAsSeparateApp ? nullptr : std::move(documentCanvasView))
    , m_isRunningAsSeparateApp(runningAsSeparateApp)
{
    m_contentGenerationController->addDelegate(this);
}

MLContentGenerationSheet::~MLContentGenerationSheet()
{
    teardown();
}

std::shared_ptr<MLContentGenerationSheet> MLContentGenerationSheet::initRunningAsSeparateApp(bool separate,
                                                                                             MNMLContentGenerationController::Dependencies dependencies)
{
    return HVBaseSheet::create<MLContentGenerationSheet>(separate, nullptr, std::move(dependencies));
}

std::shared_ptr<MLContentGenerationSheet> MLContentGenerationSheet::initWithDocumentCanvasView(std::shared_ptr<MNDocumentCanvasView> view,
                                                                                               MNMLContentGenerationController::Dependencies dependencies)
{
    return HVBaseSheet::create<MLContentGenerationSheet>(false, std::move(view), std::move(dependencies));
}

std::optional<std::string> MLContentGenerationSheet::title() const
{
    return bundleText("artpromptkit", "_MLContentGenerationSheet_Title").toStdString();
}

QSize MLContentGenerationSheet::initialSize() const
{
    const QSize filling = initialSizeToFillWindowForSheet();
    return filling.isEmpty() ? QSize(1250, 750) : filling;
}

void MLContentGenerationSheet::cancelOperation()
{
    const std::int32_t s = m_contentGenerationController ? m_contentGenerationController->state() : 0;
    // Neither a download nor a generation is left running behind a closed window.
    if (!m_isRunningAsSeparateApp && s != Controller::downloadingModel && s != Controller::generating)
        close();
}

std::optional<std::uint32_t> MLContentGenerationSheet::seedForText(const std::string& text)
{
    if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value > 4294967295ull)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

QWidget* MLContentGenerationSheet::createContentView()
{
    auto* content = new QWidget;
    content->setObjectName("MLContentGenerationSheetContent");
    m_content = content;
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(12, 12, 12, 12);
    auto* main = new QHBoxLayout;
    outer->addLayout(main, 1);

    // The left content area: one of progress, result canvas and the request for a model.
    auto* contentViewContainerView = new QWidget(content);
    contentViewContainerView->setObjectName("contentViewContainerView");
    auto* stack = new QVBoxLayout(contentViewContainerView);
    stack->setContentsMargins(0, 0, 0, 0);
    main->addWidget(contentViewContainerView, 1);

    m_progressContentView = new QWidget(contentViewContainerView);
    m_progressContentView->setObjectName("progressContentView");
    auto* progress = new QVBoxLayout(m_progressContentView);
    progress->addStretch(1);
    m_progressContentViewProgressLabel = new QLabel(m_progressContentView);
    m_progressContentViewProgressLabel->setObjectName("progressContentViewProgressLabel");
    m_progressContentViewProgressLabel->setAlignment(Qt::AlignCenter);
    progress->addWidget(m_progressContentViewProgressLabel);
    m_progressContentViewProgressIndicator = new QProgressBar(m_progressContentView);
    m_progressContentViewProgressIndicator->setObjectName("progressContentViewProgressIndicator");
    m_progressContentViewProgressIndicator->setRange(0, 100);
    m_progressContentViewProgressIndicator->setTextVisible(false);
    progress->addWidget(m_progressContentViewProgressIndicator);
    m_progressContentViewCancelButton = new QPushButton(coreText("_Common_Cancel"), m_progressContentView);
    m_progressContentViewCancelButton->setObjectName("progressContentViewCancelButton");
    progress->addWidget(m_progressContentViewCancelButton, 0, Qt::AlignHCenter);
    progress->addStretch(1);
    stack->addWidget(m_progressContentView, 1);

    m_canvasContentView = new QWidget(contentViewContainerView);
    m_canvasContentView->setObjectName("canvasContentView");
    auto* canvas = new QVBoxLayout(m_canvasContentView);
    canvas->setContentsMargins(0, 0, 0, 0);
    m_documentCanvasViewContainerView = new QWidget(m_canvasContentView);
    m_documentCanvasViewContainerView->setObjectName("documentCanvasViewContainerView");
    m_documentCanvasViewContainerView->setMinimumSize(300, 300);
    // The preview and the hint over it share the place.
    auto* previewStack = new QStackedLayout(m_documentCanvasViewContainerView);
    previewStack->setStackingMode(QStackedLayout::StackAll);
    m_canvasPlaceholderHintView = new QLabel(coreText("_ML_StartByEnterPromptHint"), m_documentCanvasViewContainerView);
    m_canvasPlaceholderHintView->setObjectName("canvasPlaceholderHintView");
    m_canvasPlaceholderHintView->setAlignment(Qt::AlignCenter);
    m_canvasPlaceholderHintView->setWordWrap(true);
    previewStack->addWidget(m_canvasPlaceholderHintView);
    canvas->addWidget(m_documentCanvasViewContainerView, 1);
    m_documentCanvasViewPreviewZoomSlider = new QSlider(Qt::Horizontal, m_canvasContentView);
    m_documentCanvasViewPreviewZoomSlider->setObjectName("documentCanvasViewPreviewZoomSlider");
    m_documentCanvasViewPreviewZoomSlider->setRange(int(std::lround(MNDocumentCanvasView::minimumZoomFactor() * kZoomSteps)), 8 * kZoomSteps);
    m_documentCanvasViewPreviewZoomSlider->setMaximumWidth(240);
    canvas->addWidget(m_documentCanvasViewPreviewZoomSlider, 0, Qt::AlignRight);
    stack->addWidget(m_canvasContentView, 1);

    m_noModelContentView = new QWidget(contentViewContainerView);
    m_noModelContentView->setObjectName("noModelContentView");
    auto* noModel = new QVBoxLayout(m_noModelContentView);
    noModel->addStretch(1);
    m_noModelLabel = new QLabel(coreText("_ML_NoModelPresentLabel"), m_noModelContentView);
    m_noModelLabel->setObjectName("noModelLabel");
    m_noModelLabel->setAlignment(Qt::AlignCenter);
    m_noModelLabel->setWordWrap(true);
    noModel->addWidget(m_noModelLabel);
    noModel->addStretch(1);
    stack->addWidget(m_noModelContentView, 1);

    // The properties column, read top-down.
    m_propertiesScrollView = new QScrollArea(content);
    m_propertiesScrollView->setObjectName("propertiesScrollView");
    m_propertiesScrollView->setWidgetResizable(true);
    m_propertiesScrollView->setFixedWidth(340);
    auto* properties = new QWidget;
    properties->setObjectName("MLContentGenerationSheetPropertiesScrollViewContentView");
    auto* rows = new QVBoxLayout(properties);
    rows->setContentsMargins(20, 24, 20, 20);
    rows->addWidget(sectionLabel(coreText("_ML_ModelLabel"), properties));
    m_modelStyleSelectionView = new QComboBox(properties);
    m_modelStyleSelectionView->setObjectName("modelStyleSelectionView");
    rows->addWidget(m_modelStyleSelectionView);
    rows->addSpacing(12);
    m_modelConfigurationLabel = sectionLabel(coreText("_ML_ModelConfigurationLabel"), properties);
    rows->addWidget(m_modelConfigurationLabel);
    m_modelConfigurationStyleSelectionView = new QComboBox(properties);
    m_modelConfigurationStyleSelectionView->setObjectName("modelConfigurationStyleSelectionView");
    rows->addWidget(m_modelConfigurationStyleSelectionView);
    rows->addSpacing(16);
    rows->addWidget(sectionLabel(coreText("_ML_PromptLabel"), properties));
    m_promptTextField = new QLineEdit(properties);
    m_promptTextField->setObjectName("promptTextField");
    m_promptTextField->setMaxLength(int(kMaximumPromptLength));
    rows->addWidget(m_promptTextField);
    m_regenerateButton = new QPushButton(bundleText("artpromptkit", "_MLContentGenerationSheet_Generate"), properties);
    m_regenerateButton->setObjectName("regenerateButton");
    m_regenerateButton->setMinimumHeight(40);
    rows->addWidget(m_regenerateButton);
    rows->addWidget(helpText(coreText("_ML_PromptHelpText"), properties));
    rows->addSpacing(40);
    rows->addWidget(sectionLabel(coreText("_ML_OtherSettings"), properties));
    auto* seedRow = new QHBoxLayout;
    seedRow->addWidget(new QLabel(coreText("_ML_SeedLabel"), properties), 2);
    m_seedTextField = new QLineEdit(properties);
    m_seedTextField->setObjectName("seedTextField");
    m_seedTextField->setMaxLength(10);
    seedRow->addWidget(m_seedTextField, 3);
    rows->addLayout(seedRow);
    m_randomizeSeedEveryGenerateButton = new QCheckBox(coreText("_ML_RandomizeSeedLabel"), properties);
    m_randomizeSeedEveryGenerateButton->setObjectName("randomizeSeedEveryGenerateButton");
    rows->addWidget(m_randomizeSeedEveryGenerateButton, 0, Qt::AlignRight);
    rows->addWidget(helpText(coreText("_ML_SeedHelpText"), properties));
    rows->addSpacing(24);
    m_shouldTryToRemoveBackgroundButton = new QCheckBox(coreText("_ML_ShouldTryToRemoveBackgroundLabel"), properties);
    m_shouldTryToRemoveBackgroundButton->setObjectName("shouldTryToRemoveBackgroundButton");
    rows->addWidget(m_shouldTryToRemoveBackgroundButton);
    rows->addWidget(helpText(coreText("_ML_ShouldTryToRemoveBackgroundHelpText"), properties));
    rows->addStretch(1);
    m_propertiesScrollView->setWidget(properties);
    main->addWidget(m_propertiesScrollView);

    // The bottom bar.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_saveAsButton = new QPushButton(bundleText("artpromptkit", "_MLContentGenerationSheet_SaveAs"), content);
    m_saveAsButton->setObjectName("saveAsButton");
    auto* saveAsMenu = new QMenu(m_saveAsButton);
    const struct {
        const char* name;
        const char* titleKey;
        std::int32_t type;
    } exports[] = {{"saveAsMondrelDocument:", "_MLContentGenerationSheet_SaveAsMondrelDocument", 0},
                   {"saveAsPNG:", "_MLContentGenerationSheet_SaveAsPNG", 1},
                   {"saveAsJPG:", "_MLContentGenerationSheet_SaveAsJPG", 2},
                   {"saveAsPDF:", "_MLContentGenerationSheet_SaveAsPDF", 3},
                   {"saveAsSVG:", "_MLContentGenerationSheet_SaveAsSVG", 4}};
    for (const auto& item : exports) {
        QAction* action = saveAsMenu->addAction(bundleText("artpromptkit", item.titleKey));
        action->setObjectName(item.name);
        const std::int32_t type = item.type;
        QObject::connect(action, &QAction::triggered, content, [this, type] { saveAsType(type); });
    }
    saveAsMenu->addSeparator();
    QAction* copy = saveAsMenu->addAction(bundleText("artpromptkit", "_MLContentGenerationSheet_Copy"));
    copy->setObjectName("copyToClipboard:");
    QObject::connect(copy, &QAction::triggered, content, [this] { copyToClipboard(); });
    m_saveAsButton->setMenu(saveAsMenu);
    buttons->insertWidget(0, m_saveAsButton);
    m_closeButton = new QPushButton(coreText("_Common_Cancel"), content);
    m_closeButton->setObjectName("closeButton");
    buttons->addWidget(m_closeButton);
    m_addToCurrentArtboardButton = new QPushButton(bundleText("artpromptkit", "_MLContentGenerationSheet_AddButton"), content);
    m_addToCurrentArtboardButton->setObjectName("addToCurrentArtboardButton");
    buttons->addWidget(m_addToCurrentArtboardButton);
    outer->addLayout(buttons);

    auto* self = this;
    QObject::connect(m_promptTextField, &QLineEdit::textEdited, content, [self] { self->promptTextDidChange(); });
    // Only Return generates: leaving the field does not.
    QObject::connect(m_promptTextField, &QLineEdit::returnPressed, content, [self] { self->regenerate(); });
    QObject::connect(m_regenerateButton, &QPushButton::clicked, content, [self] { self->regenerate(); });
    QObject::connect(m_seedTextField, &QLineEdit::editingFinished, content, [self] { self->seedTextDidEndEditing(); });
    QObject::connect(m_randomizeSeedEveryGenerateButton, &QCheckBox::toggled, content, [self](bool on) {
        if (!self->m_updatingControls)
            self->m_contentGenerationController->setRandomizeSeedEveryGenerate(on);
    });
    QObject::connect(m_shouldTryToRemoveBackgroundButton, &QCheckBox::toggled, content, [self](bool on) {
        if (!self->m_updatingControls)
            self->m_contentGenerationController->setShouldTryToRemoveBackground(on);
    });
    QObject::connect(m_modelStyleSelectionView, &QComboBox::activated, content, [self] { self->modelPopupChanged(); });
    QObject::connect(m_modelConfigurationStyleSelectionView, &QComboBox::activated, content, [self] { self->modelConfigurationPopupChanged(); });
    QObject::connect(m_documentCanvasViewPreviewZoomSlider, &QSlider::valueChanged, content, [self] { self->previewZoomSliderChanged(); });
    QObject::connect(m_progressContentViewCancelButton, &QPushButton::clicked, content, [self] { self->progressCancelButtonPressed(); });
    QObject::connect(m_addToCurrentArtboardButton, &QPushButton::clicked, content, [self] { self->doneAndAddResult(); });
    QObject::connect(m_closeButton, &QPushButton::clicked, content, [self] { self->close(); });
    content->resize(1100, 640);
    return content;
}

void MLContentGenerationSheet::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    if (m_isRunningAsSeparateApp) {
        m_closeButton->hide();
        m_addToCurrentArtboardButton->hide();
    }
    if (!m_documentCanvasView)
        m_addToCurrentArtboardButton->setText(bundleText("artpromptkit", "_MLContentGenerationSheet_CreateDocumentButton"));

    QWidget* container = m_documentCanvasViewContainerView;
    m_previewDocumentCanvasView =
        MNDocumentCanvasView::create(platform::Size(std::max(1, container->width()), std::max(1, container->height())));
    m_previewDocumentCanvasView->setIsUserEditable(false);
    m_previewDocumentCanvasView->setAlwaysDrawCheckerboardPattern(true);
    m_previewDelegate = std::make_shared<PreviewRelay>(weak_from_this());
    m_previewDocumentCanvasView->addDelegate(m_previewDelegate);
    m_previewWidget = new MNDocumentCanvasViewWidget(m_previewDocumentCanvasView, container);
    m_previewWidget->setObjectName("previewDocumentCanvasView");
    container->layout()->addWidget(m_previewWidget);
    m_previewWidget->hide();
}

void MLContentGenerationSheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    updateForChangedState();
}

void MLContentGenerationSheet::sheetDidAppear()
{
    BaseSheet::sheetDidAppear();
    if (m_started || !m_contentGenerationController)
        return;
    m_started = true;
    std::weak_ptr<HVBaseSheet> weak = weak_from_this();
    m_contentGenerationController->startWithCompletionHandler([weak](std::optional<platform::Error> error) {
        if (auto self = std::static_pointer_cast<MLContentGenerationSheet>(weak.lock()))
            self->displayError(error);
    });
}

void MLContentGenerationSheet::displayError(const std::optional<platform::Error>& error)
{
    if (!error || m_tornDown)
        return;
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(error->localizedDescription),
                                QString::fromStdString(error->localizedDescription), QMessageBox::Ok, sheet());
    box->setObjectName("MLContentGenerationSheetError");
    box->setInformativeText(QString::fromStdString(error->recoverySuggestion));
    box->button(QMessageBox::Ok)->setText(coreText("_Common_OK"));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void MLContentGenerationSheet::regenerate()
{
    auto controller = m_contentGenerationController;
    // A second generation is never started while one runs, whatever sent the action.
    if (!controller || controller->state() == Controller::generating || !controller->canGenerate())
        return;
    std::weak_ptr<HVBaseSheet> weak = weak_from_this();
    controller->generateMondrelDocumentWithCompletionHandler([weak](std::shared_ptr<MNDocument> document, std::optional<platform::Error> error) {
        auto self = std::static_pointer_cast<MLContentGenerationSheet>(weak.lock());
        if (!self || self->m_tornDown)
            return;
        self->displayError(error);
        if (self->m_previewDocumentCanvasView) {
            self->m_previewDocumentCanvasView->setDocument(document);
            self->updateForChangedState();
            self->zoomPreviewToFit();
        }
    });
}

void MLContentGenerationSheet::zoomPreviewToFit()
{
    if (!m_previewDocumentCanvasView || !m_previewDocumentCanvasView->document() || !m_documentCanvasViewContainerView)
        return;
    if (m_content && m_content->layout())
        m_content->layout()->activate();
    auto container = m_previewDocumentCanvasView->document()->primaryObjectsContainer();
    if (!container || container->size().width <= 0 || container->size().height <= 0)
        return;
    const double zoom = std::min((m_documentCanvasViewContainerView->width() - 20) / container->size().width,
                                 (m_documentCanvasViewContainerView->height() - 20) / container->size().height);
    m_previewDocumentCanvasView->setZoomFactor(std::clamp(zoom, MNDocumentCanvasView::minimumZoomFactor(), 8.0));
    zoomFactorOfDocumentsCanvasViewDidChange(*m_previewDocumentCanvasView);
}

void MLContentGenerationSheet::doneAndAddResult()
{
    auto controller = m_contentGenerationController;
    auto preview = m_previewDocumentCanvasView ? m_previewDocumentCanvasView->document() : nullptr;
    if (!controller || controller->state() != Controller::resultAvailable || !preview)
        return;
    if (m_documentCanvasView)
        Controller::addPreviewDocumentToCanvasView(preview, m_documentCanvasView.get());
    else if (m_contentGenerationSheetDelegate)
        m_contentGenerationSheetDelegate->mlContentGenerationSheetWantsToCreateDocumentForMondrelDocument(
            *this, Controller::newDocumentFromPreviewDocument(preview));
    close();
}

void MLContentGenerationSheet::progressCancelButtonPressed()
{
    if (m_contentGenerationController)
        m_contentGenerationController->cancelModelDownloadOperation();
}

void MLContentGenerationSheet::previewZoomSliderChanged()
{
    if (m_previewDocumentCanvasView && m_documentCanvasViewPreviewZoomSlider)
        m_previewDocumentCanvasView->setZoomFactor(double(m_documentCanvasViewPreviewZoomSlider->value()) / kZoomSteps);
}

void MLContentGenerationSheet::zoomFactorOfDocumentsCanvasViewDidChange(MNDocumentCanvasView& view)
{
    if (!m_documentCanvasViewPreviewZoomSlider)
        return;
    const QSignalBlocker blocker(m_documentCanvasViewPreviewZoomSlider);
    m_documentCanvasViewPreviewZoomSlider->setValue(int(std::lround(view.zoomFactor() * kZoomSteps)));
}

void MLContentGenerationSheet::modelPopupChanged()
{
    auto controller = m_contentGenerationController;
    if (!controller || !m_modelStyleSelectionView)
        return;
    const auto models = controller->availableModels();
    const int index = m_modelStyleSelectionView->currentIndex();
    if (index < 0 || index >= int(models.size()))
        return;
    std::weak_ptr<HVBaseSheet> weak = weak_from_this();
    controller->setModel(
        models[std::size_t(index)],
        [weak](const std::string& title, const std::string& message, Controller::WarningReply reply) {
            auto self = std::static_pointer_cast<MLContentGenerationSheet>(weak.lock());
            if (!self) {
                reply(false);
                return;
            }
            QMessageBox box(QMessageBox::Question, QString::fromStdString(title), QString::fromStdString(title), QMessageBox::NoButton,
                            self->sheet());
            box.setInformativeText(QString::fromStdString(message));
            QPushButton* cancel = box.addButton(coreText("_Common_Cancel"), QMessageBox::RejectRole);
            QPushButton* ok = box.addButton(coreText("_Common_OK"), QMessageBox::AcceptRole);
            box.setDefaultButton(cancel);
            box.setWindowModality(Qt::WindowModal);
            box.exec();
            const bool accepted = box.clickedButton() == ok;
            if (!accepted)
                self->updateModelStyleSelection();
            reply(accepted);
        },
        [weak](std::optional<platform::Error> error) {
            if (auto self = std::static_pointer_cast<MLContentGenerationSheet>(weak.lock()))
                self->displayError(error);
        });
}

void MLContentGenerationSheet::modelConfigurationPopupChanged()
{
    auto controller = m_contentGenerationController;
    if (!controller || !controller->model() || !m_modelConfigurationStyleSelectionView)
        return;
    const auto& configurations = controller->model()->configurations();
    const int index = m_modelConfigurationStyleSelectionView->currentIndex();
    if (index >= 0 && index < int(configurations.size()))
        controller->setModelConfiguration(configurations[std::size_t(index)]);
}

void MLContentGenerationSheet::promptTextDidChange()
{
    if (!m_contentGenerationController || !m_promptTextField)
        return;
    const std::string text = m_promptTextField->text().toStdString();
    m_contentGenerationController->setPrompt(text.empty() ? std::nullopt : std::optional<std::string>(text));
}

void MLContentGenerationSheet::seedTextDidEndEditing()
{
    if (!m_contentGenerationController || !m_seedTextField)
        return;
    const auto seed = seedForText(m_seedTextField->text().trimmed().toStdString());
    if (!seed) {
        // Refused: the field shows the seed that stays.
        const QSignalBlocker blocker(m_seedTextField);
        m_seedTextField->setText(QString::number(m_contentGenerationController->seed()));
        return;
    }
    if (*seed != m_contentGenerationController->seed() || !m_contentGenerationController->doNotRandomizeSeedForNextGenerateIsSet()) {
        m_contentGenerationController->setSeed(*seed);
        m_contentGenerationController->doNotRandomizeSeedForNextGenerate();
    }
}

void MLContentGenerationSheet::updateModelStyleSelection()
{
    if (!m_modelStyleSelectionView || !m_contentGenerationController)
        return;
    const QSignalBlocker blocker(m_modelStyleSelectionView);
    m_modelStyleSelectionView->clear();
    int selected = -1;
    const auto models = m_contentGenerationController->availableModels();
    for (std::size_t i = 0; i < models.size(); ++i) {
        m_modelStyleSelectionView->addItem(QString::fromStdString(models[i]->localizedDisplayName()));
        if (models[i] == m_contentGenerationController->model())
            selected = int(i);
    }
    m_modelStyleSelectionView->setCurrentIndex(selected);
}

void MLContentGenerationSheet::updateModelConfigurationsStyleSelection()
{
    if (!m_modelConfigurationStyleSelectionView || !m_contentGenerationController)
        return;
    const QSignalBlocker blocker(m_modelConfigurationStyleSelectionView);
    m_modelConfigurationStyleSelectionView->clear();
    int selected = -1;
    if (const auto& model = m_contentGenerationController->model()) {
        const auto& configurations = model->configurations();
        for (std::size_t i = 0; i < configurations.size(); ++i) {
            m_modelConfigurationStyleSelectionView->addItem(QString::fromStdString(configurations[i]->localizedDisplayName()));
            if (configurations[i] == m_contentGenerationController->modelConfiguration())
                selected = int(i);
        }
    }
    m_modelConfigurationStyleSelectionView->setCurrentIndex(selected);
}

void MLContentGenerationSheet::updateForChangedState()
{
    auto controller = m_contentGenerationController;
    if (!controller || !m_progressContentView || m_tornDown)
        return;
    m_updatingControls = true;
    updateModelStyleSelection();
    updateModelConfigurationsStyleSelection();
    const std::int32_t s = controller->state();
    const bool busy = s == Controller::queryingModels || s == Controller::downloadingModel || s == Controller::generating;
    const bool noModel = s == Controller::noModel;
    const bool wasCanvasHidden = m_canvasContentView->isHidden();
    m_progressContentView->setVisible(busy);
    m_noModelContentView->setVisible(noModel);
    m_canvasContentView->setVisible(!busy && !noModel);
    const bool chosen = controller->model() && controller->modelConfiguration();
    m_modelConfigurationLabel->setVisible(chosen);
    m_modelConfigurationStyleSelectionView->setVisible(chosen);
    // The prompt and the settings rest while a model is looked for, loaded or used.
    const bool editable = chosen && !busy && !noModel;
    m_promptTextField->setEnabled(editable);
    m_seedTextField->setEnabled(editable);
    m_randomizeSeedEveryGenerateButton->setEnabled(editable);
    m_shouldTryToRemoveBackgroundButton->setEnabled(editable && controller->canRemoveBackgroundObjects());
    const bool showsResult = s == Controller::resultAvailable || s == Controller::notStarted;
    if (!busy && !noModel) {
        m_previewWidget->setVisible(showsResult && m_previewDocumentCanvasView && m_previewDocumentCanvasView->document());
        m_canvasPlaceholderHintView->setVisible(!m_previewWidget->isVisible());
        if (wasCanvasHidden && editable)
            m_promptTextField->setFocus(Qt::OtherFocusReason);
    }
    const bool result = s == Controller::resultAvailable;
    m_addToCurrentArtboardButton->setEnabled(result);
    m_saveAsButton->setEnabled(result && controller->canExportCurrentPreviewDocument());
    m_documentCanvasViewPreviewZoomSlider->setEnabled(result);
    m_progressContentViewCancelButton->setVisible(s == Controller::downloadingModel);
    const QString seed = QString::number(controller->seed());
    if (m_seedTextField->text() != seed && !m_seedTextField->hasFocus())
        m_seedTextField->setText(seed);
    m_randomizeSeedEveryGenerateButton->setChecked(controller->randomizeSeedEveryGenerate());
    m_shouldTryToRemoveBackgroundButton->setChecked(controller->shouldTryToRemoveBackground());
    m_regenerateButton->setEnabled(!busy && !noModel && controller->canGenerate());
    m_closeButton->setEnabled(s != Controller::downloadingModel && s != Controller::generating && !m_isRunningAsSeparateApp);
    const QString prompt = QString::fromStdString(controller->prompt().value_or(""));
    if (m_promptTextField->text() != prompt)
        m_promptTextField->setText(prompt);
    m_updatingControls = false;
}

void MLContentGenerationSheet::mlContentGenerationControllerDidUpdate(MNMLContentGenerationController&)
{
    updateForChangedState();
}

void MLContentGenerationSheet::mlContentGenerationControllerDidUpdatePreviewDocumentForChangedPostProcessingOptions(
    MNMLContentGenerationController&, const std::shared_ptr<MNDocument>& document)
{
    if (m_previewDocumentCanvasView)
        m_previewDocumentCanvasView->setDocument(document);
}

void MLContentGenerationSheet::mlContentGenerationControllerDidUpdateProgressInformation(MNMLContentGenerationController& controller)
{
    if (!m_progressContentViewProgressIndicator)
        return;
    const double p = controller.progress();
    if (p != 0) {
        m_progressContentViewProgressIndicator->setRange(0, 100);
        m_progressContentViewProgressIndicator->setValue(int(std::lround(p * 100)));
    } else {
        m_progressContentViewProgressIndicator->setRange(0, 0);
    }
    m_progressContentViewProgressLabel->setText(QString::fromStdString(controller.localizedProgressMessage()));
}

void MLContentGenerationSheet::mlContentGenerationControllerDidChangeHistoryItems(MNMLContentGenerationController&) {}

void MLContentGenerationSheet::mlContentGenerationControllerDidRestoreHistoryItem(MNMLContentGenerationController&, const MNMLHistoryItemPointer&)
{
    zoomPreviewToFit();
}

void MLContentGenerationSheet::teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    m_documentCanvasView.reset();
    if (m_previewDocumentCanvasView)
        m_previewDocumentCanvasView->setDocument(nullptr);
    if (m_contentGenerationController) {
        m_contentGenerationController->removeDelegate(this);
        m_contentGenerationController->teardown();
        m_contentGenerationController.reset();
    }
    m_previewDocumentCanvasView.reset();
    m_previewDelegate.reset();
    BaseSheet::teardown();
}

void MLContentGenerationSheet::setSavePanelRunnerForTesting(SavePanelRunner runner)
{
    savePanelRunner() = std::move(runner);
}

const char* MLContentGenerationSheet::suffixForExportType(std::int32_t type)
{
    static const char* const suffixes[] = {"mondrel", "png", "jpg", "pdf", "svg"};
    return type >= 0 && type < 5 ? suffixes[type] : nullptr;
}

void MLContentGenerationSheet::saveAsType(std::int32_t type)
{
    auto controller = m_contentGenerationController;
    const char* suffix = suffixForExportType(type);
    if (!controller || !suffix || !controller->canExportCurrentPreviewDocument())
        return;
    std::weak_ptr<HVBaseSheet> weak = weak_from_this();
    const std::string extension = suffix;
    controller->exportCurrentPreviewDocumentWithType(type, [weak, extension](std::optional<platform::ValueData> data) {
        auto self = std::static_pointer_cast<MLContentGenerationSheet>(weak.lock());
        if (!self || self->m_tornDown)
            return;
        // Nothing to save is said at once, not after the person has chosen a place.
        if (!data) {
            self->displayError(exportFailedError());
            return;
        }
        self->openSavePanelForData(*data, extension);
    });
}

void MLContentGenerationSheet::copyToClipboard()
{
    auto controller = m_contentGenerationController;
    if (!controller || !controller->canExportCurrentPreviewDocument())
        return;
    std::weak_ptr<HVBaseSheet> weak = weak_from_this();
    controller->exportCurrentPreviewDocumentWithType(1, [weak](std::optional<platform::ValueData> data) {
        auto self = std::static_pointer_cast<MLContentGenerationSheet>(weak.lock());
        if (!self || self->m_tornDown || !self->m_contentGenerationController)
            return;
        // The clipboard keeps what it held unless there is a picture to put there.
        if (!self->m_contentGenerationController->copyExportDataToClipboard(data, 1))
            self->displayError(exportFailedError());
    });
}

void MLContentGenerationSheet::openSavePanelForData(const platform::ValueData& data, const std::string& suffix)
{
    const QString proposed = QString::fromStdString(m_contentGenerationController ? m_contentGenerationController->prompt().value_or("") : "");
    const QString extension = QString::fromStdString(suffix);
    std::weak_ptr<HVBaseSheet> weak = weak_from_this();
    auto write = [weak, data](const std::string& path) {
        auto self = std::static_pointer_cast<MLContentGenerationSheet>(weak.lock());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        out.close();
        if (!out && self)
            self->displayError(platform::Error::fromErrno(errno, path));
    };
    if (savePanelRunner()) {
        if (auto path = savePanelRunner()(sheet(), proposed, extension))
            write(*path);
        return;
    }
    auto* panel = new QFileDialog(sheet());
    panel->setObjectName("MLContentGenerationSheetSavePanel");
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setNameFilter(QStringLiteral("%1 (*.%2)").arg(extension.toUpper(), extension));
    panel->setDefaultSuffix(extension);
    if (!proposed.isEmpty())
        panel->selectFile(proposed + "." + extension);
    panel->setWindowModality(Qt::WindowModal);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(panel, &QFileDialog::fileSelected, panel, [write](const QString& path) { write(path.toStdString()); });
    panel->open();
}
