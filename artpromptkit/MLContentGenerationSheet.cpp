/*
 * Builds the sheet in which a prompt and a chosen model become a Mondrel document, and hands the
 * result on. The controller owns the settings and the state: edits go to it, it calls back as a
 * delegate, and updateForChangedState then sets the controls from what it holds. createContentView
 * has to run before nibDidLoad, which puts the preview canvas into the finished widgets; the first
 * sheetDidAppear starts the controller. Answers that come later hold the sheet weakly and give up
 * when it is gone. A result goes into the open canvas, to the sheet's delegate as a new document,
 * into a file or to the clipboard.
 */
#include "artpromptkit/MLContentGenerationSheet.h"

#include "artpromptkit/MLContentGenerationSheetEnterPromptPlaceholderView.h"
#include "artpromptkit/MLContentGenerationSheetHistoryWidget.h"
#include "core/ml/qt/MNMLGenerateButton.h"
#include "core/ml/qt/MNMLTitleShowcaseView.h"

#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/MNDocumentCanvasViewDelegate.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/ml/catalogue/MNMLModelManagerModel.h"
#include "core/ml/showcase/MNMLPreviewPopInAnimation.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QMenu>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

namespace {

using Controller = MNMLContentGenerationController;

// A bundle that cannot be found gives an empty text rather than an error, so a control then shows
// no title.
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
    // The relay holds the sheet weakly because the sheet itself holds the relay and the preview
    // view; a strong pointer back would keep all of them alive for good.
    explicit PreviewRelay(std::weak_ptr<HVBaseSheet> sheet) : m_sheet(std::move(sheet)) {}
    void zoomFactorOfDocumentsCanvasViewDidChange(MNDocumentCanvasView& view) override
    {
        // The static cast relies on nibDidLoad being the place that makes relays, with the sheet's
        // own pointer. Once the sheet is gone, lock gives null and the report is dropped.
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

// The colour is set as a palette role and not as a fixed value, so the text follows a change of
// the palette.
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

// One runner is shared by all sheets and made on first use. While it is empty,
// openSavePanelForData shows the real file dialog.
MLContentGenerationSheet::SavePanelRunner& savePanelRunner()
{
    static MLContentGenerationSheet::SavePanelRunner runner;
    return runner;
}

// The preference is read at each call, so a change applies from the next animation on.
bool animationsAreOn()
{
    return MNPreferenceController::userDefaults().boolForKey(MondrelCorePreference_AnimateGUI);
}

// A widget's alpha, through an opacity effect of its own (1 removes the effect).
void setWidgetAlpha(QWidget* widget, double alpha)
{
    if (!widget)
        return;
    // Taking the effect away makes the widget draw directly again; Qt deletes an effect that is
    // replaced or removed.
    if (alpha >= 1) {
        widget->setGraphicsEffect(nullptr);
        return;
    }
    // An effect that is already there is reused, so repeated steps of a fade change one object
    // instead of making a new one each time. The widget owns it.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

// From its alpha now (0 when it has none below 1) to 1 over the time; at once without animations.
void fadeWidgetIn(QWidget* widget, int milliseconds)
{
    if (!widget)
        return;
    if (!animationsAreOn()) {
        setWidgetAlpha(widget, 1);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    const double from = effect ? effect->opacity() : 0.0;
    // Kept just below 1, because setWidgetAlpha would remove the effect at 1 and the fade would
    // have nothing to start from.
    setWidgetAlpha(widget, std::min(from, 0.999));
    auto* animation = new QVariantAnimation(widget);
    animation->setStartValue(from);
    animation->setEndValue(1.0);
    animation->setDuration(milliseconds);
    QPointer<QWidget> target = widget;
    // Values of 1 are left to the finished handler, which removes the effect once at the end. The
    // guarded pointer covers a widget that is deleted while the fade runs.
    QObject::connect(animation, &QVariantAnimation::valueChanged, widget, [target](const QVariant& value) {
        if (target && value.toDouble() < 1)
            setWidgetAlpha(target, value.toDouble());
    });
    // A widget that is gone arrives here as null, which setWidgetAlpha ignores.
    QObject::connect(animation, &QVariantAnimation::finished, widget, [target] { setWidgetAlpha(target, 1); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// One error for both ways out, saving and copying, used when the export produced nothing that can
// be handed on. The title becomes the message and the longer text the suggestion that displayError
// shows below it.
platform::Error exportFailedError()
{
    return {Controller::kContentGenerationErrorDomain, 2, coreText("_MLError_ExportFailedTitle").toStdString(),
            coreText("_MLError_ExportFailedMessage").toStdString()};
}

} // namespace

// A separate app has no document to add to, so a canvas view passed along with it is dropped. The
// other methods test m_documentCanvasView for null to tell where a result goes.
MLContentGenerationSheet::MLContentGenerationSheet(bool runningAsSeparateApp, std::shared_ptr<MNDocumentCanvasView> documentCanvasView,
                                                   MNMLContentGenerationController::Dependencies dependencies)
    : m_contentGenerationController(Controller::create(std::move(dependencies)))
    , m_documentCanvasView(runningAsSeparateApp ? nullptr : std::move(documentCanvasView))
    , m_isRunningAsSeparateApp(runningAsSeparateApp)
{
    // The controller gets a plain pointer to this sheet, so teardown has to remove it before the
    // sheet goes away. Work that needs weak_from_this waits for later calls, because that pointer
    // is still empty in a constructor.
    m_contentGenerationController->addDelegate(this);
}

MLContentGenerationSheet::~MLContentGenerationSheet()
{
    // Covers a sheet that is destroyed without having been torn down; after an earlier teardown
    // this call returns at once.
    teardown();
}

// There is no canvas view in either case. With separate false the sheet keeps its Close and Add
// buttons, and doneAndAddResult passes the result to the delegate.
std::shared_ptr<MLContentGenerationSheet> MLContentGenerationSheet::initRunningAsSeparateApp(bool separate,
                                                                                             MNMLContentGenerationController::Dependencies dependencies)
{
    return HVBaseSheet::create<MLContentGenerationSheet>(separate, nullptr, std::move(dependencies));
}

// A null view is allowed and gives the same sheet as initRunningAsSeparateApp with false.
std::shared_ptr<MLContentGenerationSheet> MLContentGenerationSheet::initWithDocumentCanvasView(std::shared_ptr<MNDocumentCanvasView> view,
                                                                                               MNMLContentGenerationController::Dependencies dependencies)
{
    return HVBaseSheet::create<MLContentGenerationSheet>(false, std::move(view), std::move(dependencies));
}

std::optional<std::string> MLContentGenerationSheet::title() const
{
    return bundleText("artpromptkit", "_MLContentGenerationSheet_Title").toStdString();
}

// An empty filling size means there is no window to fill, and the fixed size is used.
QSize MLContentGenerationSheet::initialSize() const
{
    const QSize filling = initialSizeToFillWindowForSheet();
    return filling.isEmpty() ? QSize(1250, 750) : filling;
}

// In the separate app a cancel does nothing, as there is no sheet to leave. The state test matches
// the one that disables the close button in updateForChangedState, so both ways of closing obey
// the same rule.
void MLContentGenerationSheet::cancelOperation()
{
    const std::int32_t s = m_contentGenerationController ? m_contentGenerationController->state() : 0;
    // Neither a download nor a generation is left running behind a closed window.
    if (!m_isRunningAsSeparateApp && s != Controller::downloadingModel && s != Controller::generating)
        close();
}

// Reads back what setWidgetAlpha set: a widget without an effect, and also a null widget, counts
// as fully opaque.
double MLContentGenerationSheet::alphaOfWidget(const QWidget* widget)
{
    auto* effect = widget ? qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect()) : nullptr;
    return effect ? effect->opacity() : 1.0;
}

// Accepts plain decimal digits up to the largest 32-bit value: "4294967295" is taken, "4294967296"
// is refused, and "0042" gives 42. An empty text, a sign or a space inside gives no seed.
std::optional<std::uint32_t> MLContentGenerationSheet::seedForText(const std::string& text)
{
    if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Ten digits always fit into 64 bits, so the conversion cannot overflow and the range can be
    // tested afterwards.
    std::uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value > 4294967295ull)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Builds the widget tree and connects it, but fills in no state; updateForChangedState does that.
// The content has no parent yet and is returned to the caller, while the other widgets end up
// below it and are deleted with it.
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
    // The three views stand in one vertical layout, where hidden widgets take no room.
    // updateForChangedState shows exactly one of them, which then fills the area.
    auto* stack = new QVBoxLayout(contentViewContainerView);
    stack->setContentsMargins(0, 0, 0, 0);
    main->addWidget(contentViewContainerView, 1);

    m_progressContentView = new QWidget(contentViewContainerView);
    m_progressContentView->setObjectName("progressContentView");
    auto* progress = new QVBoxLayout(m_progressContentView);
    progress->addStretch(1);
    // The title's dots fly a little outside its own frame.
    m_progressContentTitleView = new MNMLTitleShowcaseView(m_progressContentView);
    m_progressContentTitleView->setObjectName("progressContentTitleView");
    m_progressContentTitleView->setMinimumHeight(160);
    m_progressContentTitleView->setMaximumHeight(240);
    progress->addWidget(m_progressContentTitleView, 2);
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
    // StackAll lets both layers be visible in one place, instead of the current one alone.
    // nibDidLoad later adds the preview to this same layout.
    previewStack->setStackingMode(QStackedLayout::StackAll);
    m_canvasPlaceholderHintView = new MLContentGenerationSheetEnterPromptPlaceholderView(m_documentCanvasViewContainerView);
    previewStack->addWidget(m_canvasPlaceholderHintView);
    canvas->addWidget(m_documentCanvasViewContainerView, 1);
    m_documentCanvasViewPreviewZoomSlider = new QSlider(Qt::Horizontal, m_canvasContentView);
    m_documentCanvasViewPreviewZoomSlider->setObjectName("documentCanvasViewPreviewZoomSlider");
    // Slider positions are whole numbers, thousandths of the zoom: 8000 is the factor 8, the same
    // upper limit zoomPreviewToFit clamps to.
    m_documentCanvasViewPreviewZoomSlider->setRange(int(std::lround(MNDocumentCanvasView::minimumZoomFactor() * kZoomSteps)), 8 * kZoomSteps);
    m_documentCanvasViewPreviewZoomSlider->setMaximumWidth(240);
    canvas->addWidget(m_documentCanvasViewPreviewZoomSlider, 0, Qt::AlignRight);
    stack->addWidget(m_canvasContentView, 1);

    m_noModelContentView = new QWidget(contentViewContainerView);
    m_noModelContentView->setObjectName("noModelContentView");
    auto* noModel = new QVBoxLayout(m_noModelContentView);
    noModel->addStretch(1);
    m_noModelContentTitleView = new MNMLTitleShowcaseView(m_noModelContentView);
    m_noModelContentTitleView->setObjectName("noModelContentTitleView");
    m_noModelContentTitleView->setMinimumHeight(140);
    m_noModelContentTitleView->setMaximumHeight(200);
    noModel->addWidget(m_noModelContentTitleView, 2);
    m_noModelLabel = new QLabel(coreText("_ML_NoModelPresentLabel"), m_noModelContentView);
    m_noModelLabel->setObjectName("noModelLabel");
    m_noModelLabel->setAlignment(Qt::AlignCenter);
    m_noModelLabel->setWordWrap(true);
    noModel->addWidget(m_noModelLabel);
    noModel->addSpacing(16);
    m_noModelStyleSelectionView = new MLContentGenerationSheetStyleSelectionView(m_noModelContentView);
    m_noModelStyleSelectionView->setObjectName("noModelStyleSelectionView");
    m_noModelStyleSelectionView->setCentered(true);
    noModel->addWidget(m_noModelStyleSelectionView);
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
    m_modelStyleSelectionView = new MLContentGenerationSheetStyleSelectionView(properties);
    m_modelStyleSelectionView->setObjectName("modelStyleSelectionView");
    rows->addWidget(m_modelStyleSelectionView);
    rows->addSpacing(12);
    m_modelConfigurationLabel = sectionLabel(coreText("_ML_ModelConfigurationLabel"), properties);
    rows->addWidget(m_modelConfigurationLabel);
    m_modelConfigurationStyleSelectionView = new MLContentGenerationSheetStyleSelectionView(properties);
    m_modelConfigurationStyleSelectionView->setObjectName("modelConfigurationStyleSelectionView");
    rows->addWidget(m_modelConfigurationStyleSelectionView);
    rows->addSpacing(16);
    rows->addWidget(sectionLabel(coreText("_ML_PromptLabel"), properties));
    m_promptTextField = new QLineEdit(properties);
    m_promptTextField->setObjectName("promptTextField");
    // The limit applies to typing and to setText alike, so a longer prompt set from the controller
    // would be cut in the field.
    m_promptTextField->setMaxLength(int(kMaximumPromptLength));
    rows->addWidget(m_promptTextField);
    rows->addSpacing(8);
    m_regenerateButton = new MNMLGenerateButton(properties);
    m_regenerateButton->setObjectName("regenerateButton");
    // The button works out its height itself from a generous offer of space; fixing it keeps the
    // column's layout from stretching it.
    m_regenerateButton->setFixedHeight(int(m_regenerateButton->sizeThatFits(QSize(1000, 1000)).height()));
    rows->addWidget(m_regenerateButton);
    rows->addSpacing(2);
    m_examplePromptsPopupButton = new QToolButton(properties);
    m_examplePromptsPopupButton->setObjectName("examplePromptsPopupButton");
    m_examplePromptsPopupButton->setText(coreText("_ML_ExamplePrompts"));
    m_examplePromptsPopupButton->setPopupMode(QToolButton::InstantPopup);
    m_examplePromptsPopupButton->setAutoRaise(true);
    // An empty menu at first; updateExamplePromptsMenu replaces it once a model configuration is
    // known.
    m_examplePromptsPopupButton->setMenu(new QMenu(m_examplePromptsPopupButton));
    rows->addWidget(m_examplePromptsPopupButton, 0, Qt::AlignHCenter);
    rows->addSpacing(6);
    rows->addWidget(helpText(coreText("_ML_PromptHelpText"), properties));
    rows->addSpacing(40);
    rows->addWidget(sectionLabel(coreText("_ML_OtherSettings"), properties));
    auto* seedRow = new QHBoxLayout;
    seedRow->addWidget(new QLabel(coreText("_ML_SeedLabel"), properties), 2);
    m_seedTextField = new QLineEdit(properties);
    m_seedTextField->setObjectName("seedTextField");
    // As many characters as the largest seed has digits, the same limit seedForText applies.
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
    // The column is handed over when its layout is complete, as QScrollArea expects, and the
    // scroll area owns it from then on.
    m_propertiesScrollView->setWidget(properties);
    main->addWidget(m_propertiesScrollView);

    // The bottom bar.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_saveAsButton = new QPushButton(bundleText("artpromptkit", "_MLContentGenerationSheet_SaveAs"), content);
    m_saveAsButton->setObjectName("saveAsButton");
    auto* saveAsMenu = new QMenu(m_saveAsButton);
    // The type numbers have to agree with the order in suffixForExportType, for example 1 with
    // "png"; saveAsType passes the same number on to the controller.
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
        // Copied, because the loop's item lives in a local array that is gone when the action is
        // triggered.
        const std::int32_t type = item.type;
        // With content as the context object, the connection ends when the widgets are deleted, so
        // the plain this is not used by an action of a widget tree that is gone. The connections
        // below rely on the same rule.
        QObject::connect(action, &QAction::triggered, content, [this, type] { saveAsType(type); });
    }
    saveAsMenu->addSeparator();
    QAction* copy = saveAsMenu->addAction(bundleText("artpromptkit", "_MLContentGenerationSheet_Copy"));
    copy->setObjectName("copyToClipboard:");
    QObject::connect(copy, &QAction::triggered, content, [this] { copyToClipboard(); });
    m_saveAsButton->setMenu(saveAsMenu);
    // Inserted before the stretch added above, so Save and, after it, History stand at the start
    // of the bar, while Close and Add follow the stretch at its end.
    buttons->insertWidget(0, m_saveAsButton);
    m_historyButton = new QPushButton(bundleText("artpromptkit", "_MLContentGenerationSheet_History"), content);
    m_historyButton->setObjectName("historyButton");
    buttons->insertWidget(1, m_historyButton);
    m_closeButton = new QPushButton(coreText("_Common_Cancel"), content);
    m_closeButton->setObjectName("closeButton");
    buttons->addWidget(m_closeButton);
    m_addToCurrentArtboardButton = new QPushButton(bundleText("artpromptkit", "_MLContentGenerationSheet_AddButton"), content);
    m_addToCurrentArtboardButton->setObjectName("addToCurrentArtboardButton");
    buttons->addWidget(m_addToCurrentArtboardButton);
    outer->addLayout(buttons);

    auto* self = this;
    // textEdited comes from the person's typing and not from setText, so the prompt that
    // updateForChangedState writes into the field is not sent back to the controller.
    QObject::connect(m_promptTextField, &QLineEdit::textEdited, content, [self] { self->promptTextDidChange(); });
    // Only Return generates: leaving the field does not.
    QObject::connect(m_promptTextField, &QLineEdit::returnPressed, content, [self] { self->regenerate(); });
    m_regenerateButton->setAction([self](MNMLGenerateButton&) { self->regenerate(); });
    QObject::connect(m_historyButton, &QPushButton::clicked, content, [self] { self->showHistory(); });
    // The hint's guide line follows the prompt field when the column scrolls.
    QObject::connect(m_propertiesScrollView->verticalScrollBar(), &QScrollBar::valueChanged, content,
                     [self] { self->updatePromptPlaceholderViewYPosition(); });
    // ... and when the column is resized or laid out anew.
    QObject::connect(m_propertiesScrollView->verticalScrollBar(), &QScrollBar::rangeChanged, content,
                     [self] { self->updatePromptPlaceholderViewYPosition(); });
    // Taken when the edit is finished and not at each key, so a half-typed number is neither
    // refused nor set.
    QObject::connect(m_seedTextField, &QLineEdit::editingFinished, content, [self] { self->seedTextDidEndEditing(); });
    // toggled also fires when updateForChangedState sets the box, so the flag tells the person's
    // click from the sheet's own update.
    QObject::connect(m_randomizeSeedEveryGenerateButton, &QCheckBox::toggled, content, [self](bool on) {
        if (!self->m_updatingControls)
            self->m_contentGenerationController->setRandomizeSeedEveryGenerate(on);
    });
    QObject::connect(m_shouldTryToRemoveBackgroundButton, &QCheckBox::toggled, content, [self](bool on) {
        if (!self->m_updatingControls)
            self->m_contentGenerationController->setShouldTryToRemoveBackground(on);
    });
    m_modelStyleSelectionView->setAction([self](MLContentGenerationSheetStyleSelectionView& view) { self->modelPopupChanged(view); });
    m_modelStyleSelectionView->setContextualMenuAction(
        [self](const MLContentGenerationSheetStyleObject& object, MLContentGenerationSheetStyleSelectionViewItemView& view) {
            self->contextualMenuForModelOrModelConfiguration(object, view);
        });
    // The tiles offered when there is no model share the handler of the model tiles; the handler
    // reads the choice from the view it is given.
    m_noModelStyleSelectionView->setAction([self](MLContentGenerationSheetStyleSelectionView& view) { self->modelPopupChanged(view); });
    m_modelConfigurationStyleSelectionView->setAction([self](MLContentGenerationSheetStyleSelectionView&) { self->modelConfigurationPopupChanged(); });
    QObject::connect(m_documentCanvasViewPreviewZoomSlider, &QSlider::valueChanged, content, [self] { self->previewZoomSliderChanged(); });
    QObject::connect(m_progressContentViewCancelButton, &QPushButton::clicked, content, [self] { self->progressCancelButtonPressed(); });
    QObject::connect(m_addToCurrentArtboardButton, &QPushButton::clicked, content, [self] { self->doneAndAddResult(); });
    QObject::connect(m_closeButton, &QPushButton::clicked, content, [self] { self->close(); });
    content->resize(1100, 640);
    return content;
}

// Runs after createContentView, whose buttons and preview container it uses without testing for
// null.
void MLContentGenerationSheet::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    if (m_isRunningAsSeparateApp) {
        m_closeButton->hide();
        m_addToCurrentArtboardButton->hide();
    }
    // Without a canvas to add to, the same button makes a new document, so it gets the title for
    // that.
    if (!m_documentCanvasView)
        m_addToCurrentArtboardButton->setText(bundleText("artpromptkit", "_MLContentGenerationSheet_CreateDocumentButton"));

    QWidget* container = m_documentCanvasViewContainerView;
    // At least 1 by 1, so the canvas view is never created with an empty size when the container
    // has not been laid out.
    m_previewDocumentCanvasView =
        MNDocumentCanvasView::create(platform::Size(std::max(1, container->width()), std::max(1, container->height())));
    m_previewDocumentCanvasView->setIsUserEditable(false);
    m_previewDocumentCanvasView->setAlwaysDrawCheckerboardPattern(true);
    // By now the sheet is owned by a shared pointer, so weak_from_this gives a usable pointer,
    // which it could not in the constructor.
    m_previewDelegate = std::make_shared<PreviewRelay>(weak_from_this());
    m_previewDocumentCanvasView->addDelegate(m_previewDelegate);
    m_previewWidget = new MNDocumentCanvasViewWidget(m_previewDocumentCanvasView, container);
    m_previewWidget->setObjectName("previewDocumentCanvasView");
    // Goes into the stacked layout that already holds the hint, so both cover the same area.
    container->layout()->addWidget(m_previewWidget);
    // Hidden until there is a document to show; updateForChangedState decides when.
    m_previewWidget->hide();
}

void MLContentGenerationSheet::sheetWillAppear()
{
    // The controls are brought up to date before the sheet can be seen, so it does not open with
    // the unset state createContentView leaves.
    BaseSheet::sheetWillAppear();
    updateForChangedState();
}

void MLContentGenerationSheet::sheetWillDisappear()
{
    BaseSheet::sheetWillDisappear();
    // The flying dots run as long as the controller is busy, so they are stopped here for a sheet
    // that nobody sees.
    if (m_progressContentTitleView)
        m_progressContentTitleView->stopProgressFlyingDecorationsAnimation();
}

void MLContentGenerationSheet::sheetDidAppear()
{
    BaseSheet::sheetDidAppear();
    // A sheet can appear more than once, but the controller is started the first time only. A
    // sheet that was torn down has no controller to start.
    if (m_started || !m_contentGenerationController)
        return;
    m_started = true;
    std::weak_ptr<HVBaseSheet> weak = weak_from_this();
    // The answer may come after the sheet was closed; the weak pointer neither keeps it alive for
    // that nor touches a sheet that is gone.
    m_contentGenerationController->startWithCompletionHandler([weak](std::optional<platform::Error> error) {
        if (auto self = std::static_pointer_cast<MLContentGenerationSheet>(weak.lock()))
            self->displayError(error);
    });
}

// No error means nothing to show, so completion handlers can pass on whatever they receive. After
// teardown errors are dropped as well, since there is no sheet to put the box on.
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
    // open returns at once and leaves the box to itself; it is made with new and deletes itself
    // when closed, so nothing here has to keep it.
    box->open();
}

void MLContentGenerationSheet::regenerate()
{
    // A copy of the shared pointer keeps the controller alive until this method ends, even if
    // something it calls tears the sheet down and resets the member.
    auto controller = m_contentGenerationController;
    // A second generation is never started while one runs, whatever sent the action.
    if (!controller || controller->state() == Controller::generating || !controller->canGenerate())
        return;
    std::weak_ptr<HVBaseSheet> weak = weak_from_this();
    controller->generateMondrelDocumentWithCompletionHandler([weak](std::shared_ptr<MNDocument> document, std::optional<platform::Error> error) {
        auto self = std::static_pointer_cast<MLContentGenerationSheet>(weak.lock());
        if (!self || self->m_tornDown)
            return;
        // The error is shown first, and the steps below still run after a failure, so the preview
        // and the controls match the new state in both cases.
        self->displayError(error);
        if (self->m_previewDocumentCanvasView) {
            // The order matters from here on: updateForChangedState shows the preview widget only
            // if the view has a document, the zoom needs that document's size, and the pop-in
            // should play at the final zoom.
            self->m_previewDocumentCanvasView->setDocument(document);
            self->updateForChangedState();
            self->zoomPreviewToFit();
            self->addNewPreviewDocumentOrderInAnimation();
        }
    });
}

MNDocumentCanvasViewWidget* MLContentGenerationSheet::previewDocumentCanvasViewWidget() const
{
    return m_previewWidget;
}

void MLContentGenerationSheet::addNewPreviewDocumentOrderInAnimation()
{
    // A guarded pointer, because the handlers below can be called when the widget has already been
    // deleted.
    QPointer<MNDocumentCanvasViewWidget> widget = m_previewWidget;
    if (!widget)
        return;
    // Also resets a scale and opacity that an earlier pop may have left, for the case that
    // animations were switched off meanwhile.
    if (!animationsAreOn()) {
        widget->setPresentationScaleAndOpacity(1, 1);
        return;
    }
    // A pop already playing is replaced by the new one.
    for (auto* running : widget->findChildren<QVariantAnimation*>("popAnimation", Qt::FindDirectChildrenOnly))
        running->stop();
    // The first frame is set before the animation starts, so the new result does not flash up at
    // full size.
    widget->setPresentationScaleAndOpacity(MNMLPreviewPopInAnimation::scale(0), MNMLPreviewPopInAnimation::opacity(0));
    auto* animation = new QVariantAnimation(widget);
    animation->setObjectName("popAnimation");
    animation->setStartValue(0.0);
    // The animated value is the elapsed time in seconds, as it runs evenly from 0 to kDuration
    // within kDuration * 1000 milliseconds. The curves for scale and opacity are then read off at
    // that time.
    animation->setEndValue(MNMLPreviewPopInAnimation::kDuration);
    animation->setDuration(int(MNMLPreviewPopInAnimation::kDuration * 1000));
    QObject::connect(animation, &QVariantAnimation::valueChanged, widget, [widget](const QVariant& value) {
        const double seconds = value.toDouble();
        if (widget)
            widget->setPresentationScaleAndOpacity(MNMLPreviewPopInAnimation::scale(seconds),
                                                   MNMLPreviewPopInAnimation::opacity(seconds));
    });
    // However it ends, the result is left at full size and opacity.
    QObject::connect(animation, &QObject::destroyed, widget, [widget] {
        if (widget)
            widget->setPresentationScaleAndOpacity(1, 1);
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Chooses the largest zoom at which the whole canvas fits the container with 10 to spare on each
// side, within the slider's limits. Without a document there is nothing to fit.
void MLContentGenerationSheet::zoomPreviewToFit()
{
    if (!m_previewDocumentCanvasView || !m_previewDocumentCanvasView->document() || !m_documentCanvasViewContainerView)
        return;
    // Carries out a pending layout now, because updateForChangedState may just have shown the
    // container and its old width and height would give a wrong zoom.
    if (m_content && m_content->layout())
        m_content->layout()->activate();
    auto container = m_previewDocumentCanvasView->document()->primaryObjectsContainer();
    // A canvas without extent would make the divisions below meaningless.
    if (!container || container->size().width <= 0 || container->size().height <= 0)
        return;
    // The tighter direction decides: a container of 820 by 620 and a canvas of 1000 by 500 give
    // min(0.8, 1.2) = 0.8. A canvas 50 by 50 would give 12 and is clamped to 8.
    const double zoom = std::min((m_documentCanvasViewContainerView->width() - 20) / container->size().width,
                                 (m_documentCanvasViewContainerView->height() - 20) / container->size().height);
    m_previewDocumentCanvasView->setZoomFactor(std::clamp(zoom, MNDocumentCanvasView::minimumZoomFactor(), 8.0));
    // Called directly, so the slider shows the right value even when the view already had this
    // zoom.
    zoomFactorOfDocumentsCanvasViewDidChange(*m_previewDocumentCanvasView);
}

void MLContentGenerationSheet::doneAndAddResult()
{
    auto controller = m_contentGenerationController;
    auto preview = m_previewDocumentCanvasView ? m_previewDocumentCanvasView->document() : nullptr;
    // Checked again although the button is disabled in other states, so that no other caller can
    // add an unfinished result.
    if (!controller || controller->state() != Controller::resultAvailable || !preview)
        return;
    // An open canvas takes the result directly. Otherwise a new document is made from the preview
    // and handed to the delegate, which decides what to do with it.
    if (m_documentCanvasView)
        Controller::addPreviewDocumentToCanvasView(preview, m_documentCanvasView.get());
    else if (m_contentGenerationSheetDelegate)
        m_contentGenerationSheetDelegate->mlContentGenerationSheetWantsToCreateDocumentForMondrelDocument(
            *this, Controller::newDocumentFromPreviewDocument(preview));
    close();
}

// The button is visible only while a model is being downloaded, so the download is all there is to
// cancel.
void MLContentGenerationSheet::progressCancelButtonPressed()
{
    if (m_contentGenerationController)
        m_contentGenerationController->cancelModelDownloadOperation();
}

void MLContentGenerationSheet::previewZoomSliderChanged()
{
    // Turns the position back into a factor, 1500 into 1.5. The division is done in double, as
    // whole numbers would drop the fraction.
    if (m_previewDocumentCanvasView && m_documentCanvasViewPreviewZoomSlider)
        m_previewDocumentCanvasView->setZoomFactor(double(m_documentCanvasViewPreviewZoomSlider->value()) / kZoomSteps);
}

void MLContentGenerationSheet::zoomFactorOfDocumentsCanvasViewDidChange(MNDocumentCanvasView& view)
{
    if (!m_documentCanvasViewPreviewZoomSlider)
        return;
    // Without the blocker the slider would send its rounded position back to the view and change
    // the zoom that was just reported.
    const QSignalBlocker blocker(m_documentCanvasViewPreviewZoomSlider);
    m_documentCanvasViewPreviewZoomSlider->setValue(int(std::lround(view.zoomFactor() * kZoomSteps)));
}

// Serves both the model tiles and the tiles shown when there is no model. The choice is only a
// request: the controller may ask before a large download, and a refusal puts the tiles back.
void MLContentGenerationSheet::modelPopupChanged(MLContentGenerationSheetStyleSelectionView& sender)
{
    auto controller = m_contentGenerationController;
    const auto selected = sender.selectedModelOrModelConfiguration();
    if (!controller || !selected)
        return;
    // A tile can hold a model or a configuration; anything but a model is ignored here.
    const auto* model = std::get_if<std::shared_ptr<MNMLModelManagerModel>>(&*selected);
    if (!model || !*model)
        return;
    std::weak_ptr<HVBaseSheet> weak = weak_from_this();
    // The question may come when the tiles that sent the choice are already deleted, so they are
    // held by a guarded pointer.
    QPointer<MLContentGenerationSheetStyleSelectionView> tiles = &sender;
    controller->setModel(
        *model,
        [weak, tiles](const std::string& title, const std::string& message, Controller::WarningReply reply) {
            auto self = std::static_pointer_cast<MLContentGenerationSheet>(weak.lock());
            if (!self) {
                // The controller waits for an answer, so each way through this handler gives one;
                // with no sheet left to ask on, it is a refusal.
                reply(false);
                return;
            }
            QMessageBox box(QMessageBox::Question, QString::fromStdString(title), QString::fromStdString(title), QMessageBox::NoButton,
                            self->sheet());
            box.setObjectName("MLContentGenerationLargeDownloadQuestion");
            box.setInformativeText(QString::fromStdString(message));
            QPushButton* cancel = box.addButton(coreText("_Common_Cancel"), QMessageBox::RejectRole);
            QPushButton* ok = box.addButton(coreText("_Common_OK"), QMessageBox::AcceptRole);
            // Cancel is the default, so pressing Return by habit does not start a large download.
            box.setDefaultButton(cancel);
            box.setWindowModality(Qt::WindowModal);
            // exec runs an event loop of its own until the box is closed, and self keeps the sheet
            // alive for that time.
            box.exec();
            // Closing the box with Escape or its window button leaves ok unclicked and so counts
            // as a refusal.
            const bool accepted = box.clickedButton() == ok;
            if (!accepted) {
                // The refused tile is no longer selected: the tiles show the model that stays.
                self->updateModelStyleSelection();
                // The view for the case without a model has no model to go back to, so its
                // selection is cleared instead.
                if (tiles && tiles == self->m_noModelStyleSelectionView)
                    tiles->setSelectedModelOrModelConfiguration(std::nullopt);
            }
            // The answer is given last, when the tiles are already right, as the controller can go
            // on and change its state from inside this call.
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
    // A configuration belongs to a model, so without one the choice has no meaning.
    if (!controller || !controller->model() || !m_modelConfigurationStyleSelectionView)
        return;
    const auto selected = m_modelConfigurationStyleSelectionView->selectedModelOrModelConfiguration();
    if (!selected)
        return;
    if (const auto* configuration = std::get_if<std::shared_ptr<MNMLModelManagerModelConfiguration>>(&*selected); configuration && *configuration)
        controller->setModelConfiguration(*configuration);
}

// Goes through the controller and not through the text fields, which are filled from it by the
// next update.
void MLContentGenerationSheet::setExamplePrompt(const std::shared_ptr<MNMLModelManagerModelConfigurationExamplePrompt>& example)
{
    auto controller = m_contentGenerationController;
    if (!controller || !example)
        return;
    controller->setPrompt(example->prompt());
    // A seed of 0 means that the example has none of its own; the current seed and its randomizing
    // are then left alone.
    if (example->seed() != 0) {
        controller->setSeed(example->seed());
        // Without this the next generation could draw a new seed, and the example would not come
        // out with the seed it was given for.
        controller->doNotRandomizeSeedForNextGenerate();
    }
}

void MLContentGenerationSheet::contextualMenuForModelOrModelConfiguration(const MLContentGenerationSheetStyleObject& object,
                                                                          MLContentGenerationSheetStyleSelectionViewItemView& view)
{
    const auto* model = std::get_if<std::shared_ptr<MNMLModelManagerModel>>(&object);
    // Deleting is all the menu offers, so there is no menu for a configuration or for a model that
    // is not downloaded.
    if (!model || !*model || !(*model)->isDownloaded())
        return;
    auto* menu = new QMenu(&view);
    menu->setObjectName("MLContentGenerationModelContextualMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* remove = menu->addAction(coreText("_Common_Delete"));
    remove->setObjectName("deleteModelFromContextualMenu:");
    std::weak_ptr<HVBaseSheet> weak = weak_from_this();
    // The shared pointer is copied, since the object passed in may be gone by the time the person
    // picks the action.
    const std::shared_ptr<MNMLModelManagerModel> chosen = *model;
    QObject::connect(remove, &QAction::triggered, menu, [weak, chosen] {
        if (auto self = std::static_pointer_cast<MLContentGenerationSheet>(weak.lock()))
            self->deleteModelFromContextualMenu(chosen);
    });
    // popup returns at once, which is why the menu is made with new and deletes itself on closing.
    menu->popup(QCursor::pos());
}

void MLContentGenerationSheet::deleteModelFromContextualMenu(const std::shared_ptr<MNMLModelManagerModel>& model)
{
    if (m_contentGenerationController && model)
        m_contentGenerationController->deleteModelDownload(model);
}

void MLContentGenerationSheet::showHistory()
{
    // The button's state holds the rule for when the history may be opened, set by
    // updateHistoryButton, so it is asked here instead of testing the controller again.
    if (!m_historyButton || !m_historyButton->isEnabled())
        return;
    auto widget = std::make_shared<MLContentGenerationSheetHistoryWidget>(weak_from_this());
    m_historyWidget = widget;
    widget->openWithSender(m_historyButton);
}

// The history can be opened only at rest, with or without a result, and only if it has items;
// choosing one while the controller works would change what it works on. Called for changes of the
// state and of the history.
void MLContentGenerationSheet::updateHistoryButton()
{
    if (!m_historyButton || !m_contentGenerationController)
        return;
    const std::int32_t s = m_contentGenerationController->state();
    const auto& history = Controller::historyItems();
    m_historyButton->setEnabled((s == Controller::ready || s == Controller::resultAvailable) && history && !history->empty());
}

// The prompt field and the hint sit in different branches of the widget tree, so the field's
// centre is first mapped up to the window and from there down into the hint.
void MLContentGenerationSheet::updatePromptPlaceholderViewYPosition()
{
    if (!m_canvasPlaceholderHintView || !m_promptTextField)
        return;
    const QRect field = m_promptTextField->rect();
    const QPoint centre = m_promptTextField->mapTo(m_promptTextField->window(), field.center());
    const QPoint inHint = m_canvasPlaceholderHintView->mapFrom(m_canvasPlaceholderHintView->window(), centre);
    m_canvasPlaceholderHintView->setYPositionOfPromptTextField(inHint.y());
}

// An empty field is passed on as no prompt rather than as an empty one. updateForChangedState
// shows both as an empty text, so the field is not rewritten while the person types.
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
    // Spaces around the number are forgiven, for instance from pasting; anything else but digits
    // is refused by seedForText.
    const auto seed = seedForText(m_seedTextField->text().trimmed().toStdString());
    if (!seed) {
        // Refused: the field shows the seed that stays.
        const QSignalBlocker blocker(m_seedTextField);
        m_seedTextField->setText(QString::number(m_contentGenerationController->seed()));
        return;
    }
    // A seed the person confirms is held for the next generation. This also applies when the
    // number is unchanged but not yet held; only a seed that is both the same and already held
    // needs nothing.
    if (*seed != m_contentGenerationController->seed() || !m_contentGenerationController->doNotRandomizeSeedForNextGenerateIsSet()) {
        m_contentGenerationController->setSeed(*seed);
        m_contentGenerationController->doNotRandomizeSeedForNextGenerate();
    }
}

// Also used to undo a refused choice, since it sets the tiles and the selection anew from the
// controller.
void MLContentGenerationSheet::updateModelStyleSelection()
{
    if (!m_modelStyleSelectionView || !m_contentGenerationController)
        return;
    std::vector<MLContentGenerationSheetStyleObject> tiles;
    for (const auto& model : m_contentGenerationController->availableModels())
        tiles.emplace_back(model);
    // The tiles come before the selection, so that the model to select is among them.
    m_modelStyleSelectionView->setModelsOrModelConfigurations(std::move(tiles));
    const auto& model = m_contentGenerationController->model();
    m_modelStyleSelectionView->setSelectedModelOrModelConfiguration(
        model ? std::optional<MLContentGenerationSheetStyleObject>(model) : std::nullopt);
}

void MLContentGenerationSheet::updateModelConfigurationsStyleSelection()
{
    if (!m_modelConfigurationStyleSelectionView || !m_contentGenerationController)
        return;
    // Stays empty without a model, which clears the tiles of the model chosen before.
    std::vector<MLContentGenerationSheetStyleObject> tiles;
    if (const auto& model = m_contentGenerationController->model())
        for (const auto& configuration : model->configurations())
            tiles.emplace_back(configuration);
    m_modelConfigurationStyleSelectionView->setModelsOrModelConfigurations(std::move(tiles));
    const auto& configuration = m_contentGenerationController->modelConfiguration();
    m_modelConfigurationStyleSelectionView->setSelectedModelOrModelConfiguration(
        configuration ? std::optional<MLContentGenerationSheetStyleObject>(configuration) : std::nullopt);
}

// Brings every control in line with the controller's state. It can be called at any time and as
// often as needed, so steps that would disturb the person, such as moving the focus or rewriting a
// field, are tied to a real change.
void MLContentGenerationSheet::updateForChangedState()
{
    auto controller = m_contentGenerationController;
    // The controller can report before createContentView has made the widgets or after teardown,
    // and then there is nothing to update.
    if (!controller || !m_progressContentView || m_tornDown)
        return;
    // Set after the early return and cleared on the last line, so that the check boxes' handlers
    // ignore the changes made in between.
    m_updatingControls = true;
    // A query that answered in time never shows its progress.
    if (m_queryingAvailableModelsFadeTimer) {
        // Stopped as well as deleted, because deleteLater takes effect later and the timer could
        // still fire until then.
        m_queryingAvailableModelsFadeTimer->stop();
        m_queryingAvailableModelsFadeTimer->deleteLater();
        m_queryingAvailableModelsFadeTimer = nullptr;
    }
    updateModelStyleSelection();
    updateModelConfigurationsStyleSelection();
    const std::int32_t s = controller->state();
    const bool busy = s == Controller::queryingModels || s == Controller::downloadingModel || s == Controller::generating;
    const bool noModel = s == Controller::noModel;
    // Read before the lines below change it. isHidden tells what was asked of this widget itself,
    // so it does not depend on whether the window is on screen yet.
    const bool wasCanvasHidden = m_canvasContentView->isHidden();
    m_progressContentView->setVisible(busy);
    m_noModelContentView->setVisible(noModel);
    m_canvasContentView->setVisible(!busy && !noModel);
    if (busy) {
        if (s == Controller::queryingModels) {
            // The view takes its place at once but is transparent, and fades in over one second
            // only if the query lasts longer than two.
            setWidgetAlpha(m_progressContentView, 0);
            QPointer<QWidget> progress = m_progressContentView;
            m_queryingAvailableModelsFadeTimer = new QTimer(m_progressContentView);
            m_queryingAvailableModelsFadeTimer->setSingleShot(true);
            QObject::connect(m_queryingAvailableModelsFadeTimer, &QTimer::timeout, m_progressContentView, [progress] {
                if (progress)
                    fadeWidgetIn(progress, 1000);
            });
            m_queryingAvailableModelsFadeTimer->start(2000);
        } else {
            // A query may have left the view transparent, so the alpha is set back for a download
            // or a generation, which show their progress at once.
            setWidgetAlpha(m_progressContentView, 1);
        }
        m_progressContentTitleView->addProgressFlyingDecorationsAnimation();
    } else {
        m_progressContentTitleView->stopProgressFlyingDecorationsAnimation();
    }
    if (noModel) {
        std::vector<MLContentGenerationSheetStyleObject> tiles;
        for (const auto& model : controller->availableModels())
            tiles.emplace_back(model);
        m_noModelStyleSelectionView->setModelsOrModelConfigurations(std::move(tiles));
        // Nothing is selected beforehand, so a click on any tile is a choice and starts what
        // modelPopupChanged does.
        m_noModelStyleSelectionView->setSelectedModelOrModelConfiguration(std::nullopt);
        // The entrance plays once per sheet; later returns to this state find the title and the
        // tiles in place.
        if (!m_noModelContentTitleView->didAlreadyShownOrderInAnimationOnce()) {
            m_noModelContentTitleView->addOrderInAnimation();
            if (animationsAreOn()) {
                // Made transparent only together with the timer below, which fades them in again
                // after the title's entrance. Without animations they stay as they are.
                setWidgetAlpha(m_noModelLabel, 0);
                setWidgetAlpha(m_noModelStyleSelectionView, 0);
                QPointer<QWidget> label = m_noModelLabel.data(), tilesView = m_noModelStyleSelectionView.data();
                // Tied to the view, so the timer does not fire after the view is deleted; the
                // guarded pointers cover the two widgets themselves.
                QTimer::singleShot(1400, m_noModelContentView, [label, tilesView] {
                    if (label)
                        fadeWidgetIn(label, 1000);
                    if (tilesView)
                        fadeWidgetIn(tilesView, 1000);
                });
            }
        }
    }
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
        // Taken before the next line changes the visibility, to tell below whether the hint
        // replaces a preview or was there already.
        const bool previewWasVisible = m_previewWidget->isVisible();
        // The state alone is not enough: after a failed generation, for example, the view may have
        // no document, and then the hint is shown instead.
        m_previewWidget->setVisible(showsResult && m_previewDocumentCanvasView && m_previewDocumentCanvasView->document());
        m_canvasPlaceholderHintView->setVisible(!m_previewWidget->isVisible());
        if (m_canvasPlaceholderHintView->isVisible() && previewWasVisible)
            fadeWidgetIn(m_canvasPlaceholderHintView, 1000);
        // The prompt gets the focus when the canvas comes back after another view, not at each
        // update, which would pull the focus out of the seed field.
        if (wasCanvasHidden && editable)
            m_promptTextField->setFocus(Qt::OtherFocusReason);
        // The visibility was only just changed; a timer of 0 runs after the pending events, when
        // the layout has its new positions and the field can be mapped correctly.
        QTimer::singleShot(0, m_canvasContentView, [weak = weak_from_this()] {
            if (auto self = std::static_pointer_cast<MLContentGenerationSheet>(weak.lock()))
                self->updatePromptPlaceholderViewYPosition();
        });
    }
    const bool result = s == Controller::resultAvailable;
    m_addToCurrentArtboardButton->setEnabled(result);
    m_saveAsButton->setEnabled(result && controller->canExportCurrentPreviewDocument());
    // The zoom can be changed only for a result; the slider otherwise keeps its last position.
    m_documentCanvasViewPreviewZoomSlider->setEnabled(result);
    m_progressContentViewCancelButton->setVisible(s == Controller::downloadingModel);
    const QString seed = QString::number(controller->seed());
    // A field with the focus is left alone, so an update during typing does not overwrite a
    // half-entered seed. seedTextDidEndEditing settles the value afterwards.
    if (m_seedTextField->text() != seed && !m_seedTextField->hasFocus())
        m_seedTextField->setText(seed);
    m_randomizeSeedEveryGenerateButton->setChecked(controller->randomizeSeedEveryGenerate());
    m_shouldTryToRemoveBackgroundButton->setChecked(controller->shouldTryToRemoveBackground());
    m_regenerateButton->setEnabled(!busy && !noModel && controller->canGenerate());
    // The same states that cancelOperation refuses: a download has its own cancel button, and a
    // generation has to finish first.
    m_closeButton->setEnabled(s != Controller::downloadingModel && s != Controller::generating && !m_isRunningAsSeparateApp);
    const QString prompt = QString::fromStdString(controller->prompt().value_or(""));
    // setText moves the cursor to the end, so it is called only when the text differs and not
    // after each key the person types.
    if (m_promptTextField->text() != prompt)
        m_promptTextField->setText(prompt);
    updateExamplePromptsMenu();
    updateHistoryButton();
    m_updatingControls = false;
}

void MLContentGenerationSheet::mlContentGenerationControllerDidUpdate(MNMLContentGenerationController&)
{
    updateForChangedState();
}

// Only the document is exchanged. The zoom stays where the person left it and no pop-in plays,
// since it is the same result with other options.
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
    // A progress of 0 stands for an unknown amount: the range 0 to 0 makes QProgressBar show a
    // moving busy indicator. 0.424 is shown as 42.
    const double p = controller.progress();
    if (p != 0) {
        // The range is set back first, as a value cannot be set in the empty range left by the
        // busy indicator.
        m_progressContentViewProgressIndicator->setRange(0, 100);
        m_progressContentViewProgressIndicator->setValue(int(std::lround(p * 100)));
    } else {
        m_progressContentViewProgressIndicator->setRange(0, 0);
    }
    m_progressContentViewProgressLabel->setText(QString::fromStdString(controller.localizedProgressMessage()));
}

void MLContentGenerationSheet::mlContentGenerationControllerDidChangeHistoryItems(MNMLContentGenerationController&)
{
    updateHistoryButton();
}

void MLContentGenerationSheet::updateExamplePromptsMenu()
{
    if (!m_examplePromptsPopupButton || !m_contentGenerationController)
        return;
    // Only a new style replaces the menu: choosing an example updates the sheet from inside the
    // item's own action, which must outlive it.
    const auto& configuration = m_contentGenerationController->modelConfiguration();
    // The flag is needed for the first call: with no configuration yet, the empty weak pointer
    // would already compare equal, and the button would not be disabled below.
    if (m_examplePromptsMenuIsBuilt && m_examplePromptsConfiguration.lock() == configuration)
        return;
    m_examplePromptsMenuIsBuilt = true;
    // Kept weakly, for comparison only; a configuration that was released no longer matches and
    // the menu is built again.
    m_examplePromptsConfiguration = configuration;
    QMenu* menu = new QMenu(m_examplePromptsPopupButton);
    // Deleted later and not at once, for the same reason: the action being handled may belong to
    // this menu.
    if (QMenu* previous = m_examplePromptsPopupButton->menu())
        previous->deleteLater();
    m_examplePromptsPopupButton->setMenu(menu);
    std::size_t count = 0;
    if (configuration) {
        std::weak_ptr<HVBaseSheet> weak = weak_from_this();
        for (const auto& example : configuration->examplePrompts()) {
            // An example without a prompt has no text to show in the menu and is left out of the
            // count too.
            if (!example || !example->prompt())
                continue;
            QAction* action = menu->addAction(QString::fromStdString(*example->prompt()));
            action->setObjectName("setExamplePrompt:");
            QObject::connect(action, &QAction::triggered, menu, [weak, example] {
                if (auto self = std::static_pointer_cast<MLContentGenerationSheet>(weak.lock()))
                    self->setExamplePrompt(example);
            });
            ++count;
        }
    }
    // Without a single usable example the button is disabled rather than opening an empty menu.
    m_examplePromptsPopupButton->setEnabled(count > 0);
}

// The restored document can have another canvas size than the one shown before, so the zoom is
// fitted anew.
void MLContentGenerationSheet::mlContentGenerationControllerDidRestoreHistoryItem(MNMLContentGenerationController&, const MNMLHistoryItemPointer&)
{
    zoomPreviewToFit();
}

// Takes the sheet apart once, whether called by its owner or by the destructor. Everything that
// can call back is disconnected before it is released.
void MLContentGenerationSheet::teardown()
{
    if (m_tornDown)
        return;
    // Set first, so that an update or an error arriving during the steps below is ignored.
    m_tornDown = true;
    m_documentCanvasView.reset();
    if (m_previewDocumentCanvasView)
        m_previewDocumentCanvasView->setDocument(nullptr);
    if (m_contentGenerationController) {
        // The sheet is removed as a delegate before the controller is torn down, so no change of
        // state made there reaches a sheet that is half taken apart.
        m_contentGenerationController->removeDelegate(this);
        m_contentGenerationController->teardown();
        m_contentGenerationController.reset();
    }
    m_previewDocumentCanvasView.reset();
    m_previewDelegate.reset();
    // The base class comes last, when nothing of this class needs it any more.
    BaseSheet::teardown();
}

// The runner applies to all sheets until it is set again; passing an empty one brings the file
// dialog back.
void MLContentGenerationSheet::setSavePanelRunnerForTesting(SavePanelRunner runner)
{
    savePanelRunner() = std::move(runner);
}

// The position in the list is the type number that the Save menu passes. A number outside 0 to 4
// gives null, which saveAsType takes as a request to do nothing.
const char* MLContentGenerationSheet::suffixForExportType(std::int32_t type)
{
    static const char* const suffixes[] = {"mondrel", "png", "jpg", "pdf", "svg"};
    return type >= 0 && type < 5 ? suffixes[type] : nullptr;
}

// Exports first and asks for a place only when the data is there. The answer comes through a
// handler, so the sheet may be closed in between and is checked again.
void MLContentGenerationSheet::saveAsType(std::int32_t type)
{
    auto controller = m_contentGenerationController;
    const char* suffix = suffixForExportType(type);
    if (!controller || !suffix || !controller->canExportCurrentPreviewDocument())
        return;
    std::weak_ptr<HVBaseSheet> weak = weak_from_this();
    // An own copy for the handler, which can run after this method has returned.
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
    // Type 1 is the PNG of the Save menu; the same number tells copyExportDataToClipboard what the
    // data is.
    controller->exportCurrentPreviewDocumentWithType(1, [weak](std::optional<platform::ValueData> data) {
        auto self = std::static_pointer_cast<MLContentGenerationSheet>(weak.lock());
        // The controller is tested as well, because the handler uses it again and teardown
        // releases it.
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
    // Data is copied into the lambda, because the dialog is answered long after this call. The
    // sheet is needed only to show an error, so a file the person has chosen is written even if
    // the sheet is gone.
    auto write = [weak, data](const std::string& path) {
        auto self = std::static_pointer_cast<MLContentGenerationSheet>(weak.lock());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        // Closing writes out what is still buffered, so the test after it also catches a failure
        // that appears only then, such as a full disk.
        out.close();
        if (!out && self)
            self->displayError(platform::Error::fromErrno(errno, path));
    };
    // A runner answers at once: no path means cancelled, and a path is used as it is, without a
    // suffix being added.
    if (savePanelRunner()) {
        if (auto path = savePanelRunner()(sheet(), proposed, extension))
            write(*path);
        return;
    }
    auto* panel = new QFileDialog(sheet());
    panel->setObjectName("MLContentGenerationSheetSavePanel");
    panel->setAcceptMode(QFileDialog::AcceptSave);
    // For "png" this reads "PNG (*.png)". The default suffix below completes a name typed without
    // one.
    panel->setNameFilter(QStringLiteral("%1 (*.%2)").arg(extension.toUpper(), extension));
    panel->setDefaultSuffix(extension);
    // The prompt serves as the proposed file name; without a prompt the dialog keeps its own.
    if (!proposed.isEmpty())
        panel->selectFile(proposed + "." + extension);
    panel->setWindowModality(Qt::WindowModal);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // fileSelected is sent only when the dialog is accepted, so cancelling writes nothing.
    QObject::connect(panel, &QFileDialog::fileSelected, panel, [write](const QString& path) { write(path.toStdString()); });
    panel->open();
}
