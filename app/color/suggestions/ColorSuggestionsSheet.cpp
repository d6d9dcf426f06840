/*
 * Runs a sheet with two pages: a grid of generated colour suggestions, and a refine page where a
 * copy of the clicked one can be adjusted and then applied. Stored options are loaded into the
 * generator when the sheet is about to appear, and the generator starts once it has appeared; its
 * callbacks then fill the grid and the suggestions palette. Option controls write to the user
 * defaults and to the generator or the grid. m_currentFrontContainerView decides which buttons are
 * offered and whether tile clicks and applying are accepted. Widgets are built in
 * createContentView and wired in nibDidLoad, both before the sheet appears.
 */
#include "app/color/suggestions/ColorSuggestionsSheet.h"

#include "app/color/suggestions/ColorSuggestionsSheetSuggestionsCollectionView.h"
#include "app/color/suggestions/ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView.h"
#include "app/inspector/ApplicationAlert.h"
#include "app/inspector/ApplicationDocuments.h"
#include "app/panels/ExternalViewWidget.h"
#include "core/canvas/MNDocumentCanvasView.h"
#include "core/canvas/qt/MNDocumentCanvasViewWidget.h"
#include "core/canvas/qt/MNQtViewAlpha.h"
#include "core/model/MNDocument.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNPreferenceController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSlider>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

platform::UserDefaults& defaults()
{
    return MNPreferenceController::userDefaults();
}

// A text of the bundle; `fallback` where the bundle lacks it.
QString text(const char* bundleName, const std::string& key, const char* fallback)
{
    const auto bundle = platform::Bundle::named(bundleName);
    // The lookup is given an empty default, so a text the bundle lacks can be told from a real one
    // below.
    const std::string found = bundle ? bundle->localizedStringForKey(key, "") : std::string();
    // An empty result and a result equal to the key both count as missing, so a raw key never
    // reaches the interface unless it is itself the fallback.
    return QString::fromStdString(found.empty() || found == key ? std::string(fallback) : found);
}
QString appText(const char* key, const char* fallback) { return text("app", key, fallback); }
QString coreText(const std::string& key, const char* fallback) { return text("core", key, fallback); }

// The content and the two page hosts report their resizes: the sheet lays itself out by hand.
class ResizeReportingView : public QWidget {
public:
    using QWidget::QWidget;
    // Empty until nibDidLoad sets it, hence the test before each call. The callback captures the
    // sheet as a plain pointer, so teardown clears the one on the content view.
    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (resized)
            resized();
    }
};

// A second reporting class is needed because the page hosts must also keep the shaded background
// that their base class paints.
class ResizeReportingSubContainerView : public ColorSuggestionsSheetSubContainerView {
public:
    using ColorSuggestionsSheetSubContainerView::ColorSuggestionsSheetSubContainerView;
    std::function<void()> resized;

protected:
    // The base class handles the event first; the callback then reads the new width and height
    // from the widget.
    void resizeEvent(QResizeEvent* event) override
    {
        ColorSuggestionsSheetSubContainerView::resizeEvent(event);
        if (resized)
            resized();
    }
};

// The stored options, limited to what the controls and the generator accept.
std::int64_t storedCount() { return std::clamp<std::int64_t>(defaults().integerForKey(ColorSuggestionsSheet::kSuggestionsCountKey), 1, 30); }
// A NaN would pass through std::clamp unchanged, so a value that is not finite falls back to 0.2,
// the same number registerUserDefaults stores.
float storedThreshold()
{
    const float value = defaults().floatForKey(ColorSuggestionsSheet::kColorSimilarityThresholdKey);
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.2f;
}
// Limited to 0 to 2 before narrowing, so a damaged preference cannot reach the generator as an
// arbitrary mode.
std::int32_t storedAutoFillMode() { return std::int32_t(std::clamp<std::int64_t>(defaults().integerForKey(ColorSuggestionsSheet::kAutoFillModeKey), 0, 2)); }
std::int64_t storedWidth() { return std::clamp<std::int64_t>(defaults().integerForKey(ColorSuggestionsSheet::kSuggestionsViewWidthKey), 100, 2000); }
// Clamps to the 32-bit range before the cast, so an oversized stored number ends at INT32_MAX
// instead of wrapping to an unrelated mode. Whether the mode is one the pop-up lists is not
// checked here.
std::int32_t storedHueMode()
{
    const std::int64_t value = defaults().integerForKey(ColorSuggestionsSheet::kColorHueSuggestionsModeKey);
    return std::int32_t(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// The slider counts whole steps while the threshold runs from 0 to 1: step 35 stands for 0.35. The
// slider's range, its label and both conversions must use this same constant.
constexpr int kThresholdSteps = 100;

} // namespace

// Shades the page with black at alpha 102 (0.4 * 255). The scroll area and the grid paint no
// background of their own, so this shade shows between the tiles.
void ColorSuggestionsSheetSubContainerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, int(std::lround(0.4 * 255))));
}

// --- Life ---------------------------------------------------------------------------------------

ColorSuggestionsSheet::ColorSuggestionsSheet(std::shared_ptr<MNObjectsContainer> container, std::shared_ptr<MNDocument> document)
    : m_objectsContainer(std::move(container)), m_document(std::move(document))
{
}

// Cuts the links to this object before its members go. The widgets may already have been destroyed
// with the window, hence the null tests.
ColorSuggestionsSheet::~ColorSuggestionsSheet()
{
    // The grid holds the sheet as a plain delegate pointer, so it must forget it before the sheet
    // is gone.
    if (m_collectionView)
        m_collectionView->setDelegate(nullptr);
    // Must come before the canvas view's teardown, because it takes the document out of that view
    // first.
    removeRefineDocument();
    if (m_refineCanvasView)
        m_refineCanvasView->teardown();
    if (m_suggestionGenerator)
        m_suggestionGenerator->teardown();
    // The options view goes back to having no parent whenever its widget closes.
    if (m_optionsView && !m_optionsView->parentWidget())
        delete m_optionsView.data();
}

// Tests for a missing object and not for a zero value, so a count or a switch the person has set
// to 0 or off is not overwritten. Saturation, value and hue mode get no entry here.
void ColorSuggestionsSheet::registerUserDefaults()
{
    // In the order the first sheet writes them, each only when missing.
    auto& store = defaults();
    if (store.objectForKey(kSuggestionsCountKey).isNull())
        store.setIntegerForKey(7, kSuggestionsCountKey);
    if (store.objectForKey(kColorSimilarityThresholdKey).isNull())
        store.setFloatForKey(0.2f, kColorSimilarityThresholdKey);
    if (store.objectForKey(kRandomizeHueKey).isNull())
        store.setBoolForKey(true, kRandomizeHueKey);
    if (store.objectForKey(kAutoFillModeKey).isNull())
        store.setIntegerForKey(1, kAutoFillModeKey);
    if (store.objectForKey(kSuggestionsViewWidthKey).isNull())
        store.setIntegerForKey(400, kSuggestionsViewWidthKey);
}

// Creation takes two steps because the generator's delegate is a shared pointer to the sheet,
// which cannot be had inside the constructor. The defaults are registered first, so
// sheetWillAppear finds them in place.
std::shared_ptr<ColorSuggestionsSheet> ColorSuggestionsSheet::initWithObjectsContainerAndDocument(
    const std::shared_ptr<MNObjectsContainer>& container, const std::shared_ptr<MNDocument>& document)
{
    registerUserDefaults();
    auto sheet = HVBaseSheet::create<ColorSuggestionsSheet>(container, document);
    sheet->m_suggestionGenerator =
        Generator::create(document, container, std::static_pointer_cast<MNObjectsContainerColorDesignSuggestionGeneratorDelegate>(sheet));
    return sheet;
}

// Static, so a caller can ask before it builds a sheet and show
// displayCantSuggestColorsAlertForSheetWindow instead.
bool ColorSuggestionsSheet::canSuggestColorsForObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    return Generator::canGenerateSuggestionsForObjectsContainer(container);
}

void ColorSuggestionsSheet::displayCantSuggestColorsAlertForSheetWindow(QWidget* window)
{
    AlertRequest request;
    request.messageText = appText("_ColorSuggestionsSheet_NoSuggestionsPossibleMessage", "No colors to suggest").toStdString();
    request.informativeText = appText("_ColorSuggestionsSheet_NoSuggestionsPossibleInformative",
                                      "This canvas has no visible shape whose colors could change.")
                                  .toStdString();
    request.buttons = {"OK"};
    request.window = window;
    ApplicationAlert::runAlert(request);
}

std::optional<std::string> ColorSuggestionsSheet::title() const
{
    return coreText("_ColorSuggestionsSheet_Title", "Color Suggestions").toStdString();
}

QSize ColorSuggestionsSheet::initialSize() const
{
    return initialSizeToFillWindowForSheet();
}

// --- Parts --------------------------------------------------------------------------------------

QWidget* ColorSuggestionsSheet::currentFrontContainerView() const { return m_currentFrontContainerView; }
// Null until createContentView has built the page.
QWidget* ColorSuggestionsSheet::suggestionsContainerView() const { return m_suggestionsContainerView; }
QWidget* ColorSuggestionsSheet::refineContainerView() const { return m_refineContainerView; }
QWidget* ColorSuggestionsSheet::containerView() const { return m_containerView; }
ColorSuggestionsSheetSuggestionsCollectionView* ColorSuggestionsSheet::collectionView() const { return m_collectionView; }
QScrollArea* ColorSuggestionsSheet::collectionScrollView() const { return m_collectionScrollView; }
ColorSuggestionsSheetColorPaletteView* ColorSuggestionsSheet::suggestionsColorPaletteView() const { return m_suggestionsColorPaletteView; }
ColorSuggestionsSheetColorPaletteView* ColorSuggestionsSheet::refinePaletteView() const { return m_refinePaletteView; }
MNDocumentCanvasViewWidget* ColorSuggestionsSheet::refineCanvasViewWidget() const { return m_refineCanvasViewWidget; }
QWidget* ColorSuggestionsSheet::optionsView() const { return m_optionsView; }
QSlider* ColorSuggestionsSheet::optionsSuggestionsCountSlider() const { return m_optionsSuggestionsCountSlider; }
QSlider* ColorSuggestionsSheet::optionsColorSimilarityThresholdSlider() const { return m_optionsColorSimilarityThresholdSlider; }
QComboBox* ColorSuggestionsSheet::optionsColorHueSuggestionsModePopUpButton() const { return m_optionsColorHueSuggestionsModePopUpButton; }
QComboBox* ColorSuggestionsSheet::optionsAutoFillPopUpButton() const { return m_optionsAutoFillPopUpButton; }
QCheckBox* ColorSuggestionsSheet::optionsRandomizeColorHueButton() const { return m_optionsRandomizeColorHueButton; }
QCheckBox* ColorSuggestionsSheet::optionsRandomizeColorSaturationButton() const { return m_optionsRandomizeColorSaturationButton; }
QCheckBox* ColorSuggestionsSheet::optionsRandomizeColorValueButton() const { return m_optionsRandomizeColorValueButton; }
QSlider* ColorSuggestionsSheet::optionsSuggestionViewWidthSlider() const { return m_optionsSuggestionViewWidthSlider; }
QPushButton* ColorSuggestionsSheet::applyInCurrentObjectsContainerButton() const { return m_applyInCurrentObjectsContainerButton; }
QPushButton* ColorSuggestionsSheet::applyInNewObjectsContainerButton() const { return m_applyInNewObjectsContainerButton; }
QPushButton* ColorSuggestionsSheet::backButton() const { return m_backButton; }
QPushButton* ColorSuggestionsSheet::optionsButton() const { return m_optionsButton; }
QPushButton* ColorSuggestionsSheet::regenerateButton() const { return m_regenerateButton; }
QPushButton* ColorSuggestionsSheet::cancelButton() const { return m_cancelButton; }
// Goes null after a slide has ended, because the animation is started with DeleteWhenStopped.
// frameDidChange and presentContainerViewWithRightToLeftAnimation rely on this to know whether a
// slide is under way.
QVariantAnimation* ColorSuggestionsSheet::pageSlideAnimation() const { return m_pageSlide; }

// --- The content (in place of the interface file) -----------------------------------------------

QWidget* ColorSuggestionsSheet::createContentView()
{
    // The pages live in m_containerView, but the buttons are children of the content itself, so
    // they stay in place while the pages slide.
    auto* content = new ResizeReportingView;
    content->setObjectName("ColorSuggestionsSheetContentView");
    content->resize(1000, 600);

    m_containerView = new QWidget(content);
    m_containerView->setObjectName("containerView");

    auto* suggestions = new ResizeReportingSubContainerView(m_containerView);
    suggestions->setObjectName("suggestionsContainerView");
    // Both pages start hidden; presentContainerViewWithRightToLeftAnimation is what shows one.
    suggestions->hide();
    m_suggestionsContainerView = suggestions;
    m_collectionScrollView = new QScrollArea(suggestions);
    m_collectionScrollView->setObjectName("collectionScrollView");
    m_collectionScrollView->setFrameShape(QFrame::NoFrame);
    m_collectionScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_collectionScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll area leaves the grid's size alone. The grid works out its own size when
    // layoutSuggestionsPage calls its frameDidChange.
    m_collectionScrollView->setWidgetResizable(false);
    m_collectionScrollView->setStyleSheet("QScrollArea { background: transparent; }");
    // Together with the transparent style sheet this lets the page's shade through the viewport.
    m_collectionScrollView->viewport()->setAutoFillBackground(false);
    m_collectionView = new ColorSuggestionsSheetSuggestionsCollectionView;
    m_collectionView->setObjectName("collectionView");
    m_collectionScrollView->setWidget(m_collectionView);
    // The scroll area makes its content paint a background: the page's shade shows through.
    m_collectionView->setAutoFillBackground(false);
    m_suggestionsColorPaletteView = new ColorSuggestionsSheetColorPaletteView(suggestions);
    m_suggestionsColorPaletteView->setObjectName("suggestionsColorPaletteView");

    auto* refine = new ResizeReportingSubContainerView(m_containerView);
    refine->setObjectName("refineContainerView");
    refine->hide();
    m_refineContainerView = refine;
    // Only an empty host for now; nibDidLoad puts the canvas widget inside it.
    m_refineCanvasViewContainerView = new QWidget(refine);
    m_refineCanvasViewContainerView->setObjectName("refineCanvasViewContainerView");
    m_refinePaletteView = new ColorSuggestionsSheetColorPaletteView(refine);
    m_refinePaletteView->setObjectName("refinePaletteView");

    // Buttons get a fixed width here and are only moved later, so frameDidChange can add up their
    // widths. The height of 28 is repeated there to centre them in the band.
    auto button = [content](const QString& title, const char* name, int width) {
        auto* made = new QPushButton(title, content);
        made->setObjectName(name);
        // In a dialog, push buttons are auto-default from the start, and a focused one would then
        // take the Return key from Apply.
        made->setAutoDefault(false);
        made->resize(width, 28);
        return made;
    };
    m_cancelButton = button(coreText("_Common_Cancel", "Cancel"), "cancel", 100);
    m_optionsButton = button(appText("_ColorSuggestionsSheet_OptionsButton", "Options\u2026"), "optionsButton", 110);
    m_regenerateButton = button(appText("_ColorSuggestionsSheet_RegenerateButton", "Regenerate"), "regenerateButton", 120);
    m_backButton = button(appText("_Common_Back", "Back"), "backButton", 100);
    m_applyInNewObjectsContainerButton =
        button(appText("_ColorSuggestionsSheet_ApplyInNewObjectsContainerButton", "Apply as New Canvas"),
               "applyInNewObjectsContainerButton", 170);
    m_applyInCurrentObjectsContainerButton = button(coreText("_Common_Apply", "Apply"), "applyInCurrentObjectsContainerButton", 100);
    // Return presses Apply, and only Apply (while it is on).
    m_applyInCurrentObjectsContainerButton->setAutoDefault(true);
    m_applyInCurrentObjectsContainerButton->setDefault(true);

    // The content is the context object of these connections, so they end with it and the captured
    // sheet pointer is not used by a button that outlives its content.
    QObject::connect(m_cancelButton, &QPushButton::clicked, content, [this] { closeSheet(); });
    QObject::connect(m_optionsButton, &QPushButton::clicked, content, [this] { openOptionsWidget(); });
    QObject::connect(m_regenerateButton, &QPushButton::clicked, content, [this] { generateNewSuggestions(); });
    QObject::connect(m_backButton, &QPushButton::clicked, content, [this] { back(); });
    QObject::connect(m_applyInNewObjectsContainerButton, &QPushButton::clicked, content, [this] { applyInNewObjectsContainer(); });
    QObject::connect(m_applyInCurrentObjectsContainerButton, &QPushButton::clicked, content,
                     [this] { applyInCurrentObjectsContainer(); });

    // Built without a parent and kept hidden until openOptionsWidget hands it to a floating
    // widget. While it has no parent nothing else deletes it, which is why the destructor does.
    m_optionsView = makeOptionsView();
    return content;
}

// Lays out the option rows by hand. The helpers capture y by reference and place their control on
// the current row, so a row's controls must all be made before y moves on, and the order of the
// code is the order on screen.
QWidget* ColorSuggestionsSheet::makeOptionsView()
{
    auto* view = new QWidget;
    view->setObjectName("optionsView");
    const int labelWidth = 170, controlWidth = 220, rowHeight = 30;
    int y = 8;
    auto label = [&](const std::string& key, const char* fallback) {
        auto* made = new QLabel(coreText(key, fallback), view);
        made->setGeometry(8, y, labelWidth, 24);
        return made;
    };
    auto slider = [&](const char* name, int minimum, int maximum) {
        auto* made = new QSlider(Qt::Horizontal, view);
        made->setObjectName(name);
        made->setRange(minimum, maximum);
        // Like the option editors: the value counts when the knob is let go.
        made->setTracking(false);
        // The slider ends at 8 + 170 + 176 = 354 and the number beside it starts at 358, which
        // leaves a gap of 4.
        made->setGeometry(8 + labelWidth, y, controlWidth - 44, 24);
        return made;
    };
    auto valueLabel = [&](const char* name) {
        auto* made = new QLabel(view);
        made->setObjectName(name);
        made->setGeometry(8 + labelWidth + controlWidth - 40, y, 40, 24);
        made->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return made;
    };
    auto check = [&](const std::string& key, const char* fallback, const char* name) {
        auto* made = new QCheckBox(coreText(key, fallback), view);
        made->setObjectName(name);
        made->setGeometry(8 + labelWidth, y, controlWidth, 24);
        return made;
    };
    auto popUp = [&](const char* name, const std::vector<Generator::OptionItem>& items) {
        auto* made = new QComboBox(view);
        made->setObjectName(name);
        // The mode's tag is stored as the item's data, so handlers and updateControlsFromGenerator
        // work with tags and do not depend on the order of the items. A missing title shows the
        // key.
        for (const auto& item : items)
            made->addItem(coreText(item.titleKey, item.titleKey.c_str()), QVariant(item.tag));
        made->setGeometry(8 + labelWidth, y, controlWidth, 24);
        return made;
    };
    const std::string prefix = "_MNObjectsContainerColorDesignSuggestionGenerator_";

    label(prefix + "SuggestionsCount", "Suggestions");
    m_optionsSuggestionsCountSlider = slider("optionsSuggestionsCountSlider", 1, 30);
    m_optionsSuggestionsCountLabel = valueLabel("optionsSuggestionsCountLabel");
    y += rowHeight;
    label(prefix + "ColorSimilarityThreshold", "Merge Similar Colors");
    m_optionsColorSimilarityThresholdSlider = slider("optionsColorSimilarityThresholdSlider", 0, kThresholdSteps);
    m_optionsColorSimilarityThresholdLabel = valueLabel("optionsColorSimilarityThresholdLabel");
    y += rowHeight + 8;
    m_optionsRandomizeColorHueButton = check(prefix + "RandomizeColorHue", "Randomize Hue", "optionsRandomizeColorHueButton");
    y += rowHeight;
    label(prefix + "ColorHueSuggestionMode", "Hues");
    m_optionsColorHueSuggestionsModePopUpButton =
        popUp("optionsColorHueSuggestionsModePopUpButton", Generator::colorHueSuggestionModeItems());
    y += rowHeight + 8;
    m_optionsRandomizeColorSaturationButton =
        check(prefix + "RandomizeColorSaturation", "Randomize Saturation", "optionsRandomizeColorSaturationButton");
    y += rowHeight;
    m_optionsRandomizeColorValueButton = check(prefix + "RandomizeColorValue", "Randomize Brightness", "optionsRandomizeColorValueButton");
    y += rowHeight + 8;
    label(prefix + "AutoFill", "Fill Unfilled Shapes");
    m_optionsAutoFillPopUpButton = popUp("optionsAutoFillPopUpButton", Generator::autoFillModeItems());
    y += rowHeight + 8;
    {
        auto* made = new QLabel(appText("_ColorSuggestionsSheet_SuggestionViewWidth", "Preview Size"), view);
        made->setGeometry(8, y, labelWidth, 24);
    }
    // The range is in whole units of preview width, so unlike the threshold the value needs no
    // conversion.
    m_optionsSuggestionViewWidthSlider = slider("optionsSuggestionViewWidthSlider", 150, 800);
    m_optionsSuggestionViewWidthLabel = valueLabel("optionsSuggestionViewWidthLabel");
    y += rowHeight;
    // The width is 16 + 170 + 220 = 406. The eight rows, with the extra 8 after four of them,
    // bring y from 8 to 280, so the height is 288.
    view->resize(16 + labelWidth + controlWidth, y + 8);

    // valueChanged also fires when code calls setValue, which is why the handlers return early
    // while m_updatingControls is set. The same holds for the check boxes' toggled signal.
    QObject::connect(m_optionsSuggestionsCountSlider, &QSlider::valueChanged, view, [this] { optionsSuggestionsCountSliderChanged(); });
    QObject::connect(m_optionsColorSimilarityThresholdSlider, &QSlider::valueChanged, view,
                     [this] { optionsColorSimilarityThresholdSliderChanged(); });
    QObject::connect(m_optionsRandomizeColorHueButton, &QCheckBox::toggled, view, [this] { optionsRandomizeColorHueButtonChanged(); });
    QObject::connect(m_optionsRandomizeColorSaturationButton, &QCheckBox::toggled, view,
                     [this] { optionsRandomizeColorSaturationButtonChanged(); });
    QObject::connect(m_optionsRandomizeColorValueButton, &QCheckBox::toggled, view,
                     [this] { optionsRandomizeColorValueButtonChanged(); });
    // activated is sent only for a choice the person makes, so setting the index from code does
    // not get here.
    QObject::connect(m_optionsColorHueSuggestionsModePopUpButton, QOverload<int>::of(&QComboBox::activated), view,
                     [this] { optionsColorHueSuggestionsModePopUpButtonChanged(); });
    QObject::connect(m_optionsAutoFillPopUpButton, QOverload<int>::of(&QComboBox::activated), view,
                     [this] { optionsAutoFillPopUpButtonChanged(); });
    QObject::connect(m_optionsSuggestionViewWidthSlider, &QSlider::valueChanged, view,
                     [this] { optionsSuggestionViewWidthSliderChanged(); });
    // The number beside a slider follows the knob while it moves.
    QObject::connect(m_optionsSuggestionsCountSlider, &QSlider::sliderMoved, view,
                     [this](int value) { m_optionsSuggestionsCountLabel->setNum(value); });
    // Only the label changes during the drag; the preference and the generator wait for
    // valueChanged. Step 35 is shown as 0.35.
    QObject::connect(m_optionsColorSimilarityThresholdSlider, &QSlider::sliderMoved, view, [this](int value) {
        m_optionsColorSimilarityThresholdLabel->setText(QString::number(double(value) / kThresholdSteps, 'f', 2));
    });
    QObject::connect(m_optionsSuggestionViewWidthSlider, &QSlider::sliderMoved, view,
                     [this](int value) { m_optionsSuggestionViewWidthLabel->setNum(value); });
    return view;
}

// Connects the widgets that createContentView made to the sheet and adds the refine canvas. It has
// to run before the first layout and before a page is presented.
void ColorSuggestionsSheet::nibDidLoad()
{
    BaseSheet::nibDidLoad();
    // Both palettes report to the same sheet; the paletteView callbacks tell them apart by
    // address.
    m_suggestionsColorPaletteView->setColorSuggestionsSheet(this);
    m_refinePaletteView->setColorSuggestionsSheet(this);
    m_collectionView->setDelegate(this);

    QWidget* host = m_refineCanvasViewContainerView;
    // The host may not have been laid out yet, so each side is raised to at least 1 to avoid
    // creating the view with an empty size.
    m_refineCanvasView = MNDocumentCanvasView::create(platform::Size(std::max(1, host->width()), std::max(1, host->height())));
    // The preview follows the sheet's size by itself, and the two settings below make it something
    // to look at: colours change through the palette, not on the canvas.
    m_refineCanvasView->setAutoAdjustZoomSizeToFitIfViewIsResized(true);
    m_refineCanvasView->setIsUserEditable(false);
    m_refineCanvasView->setIsUserZoomable(false);
    m_refineCanvasViewWidget = new MNDocumentCanvasViewWidget(m_refineCanvasView, host);
    m_refineCanvasViewWidget->setObjectName("refineCanvasView");
    m_refineCanvasViewWidget->setGeometry(host->rect());
    m_refineCanvasViewWidget->show();

    // The resize callbacks are set last, when everything the layout methods touch exists.
    if (auto* content = dynamic_cast<ResizeReportingView*>(contentView()))
        content->resized = [this] { frameDidChange(); };
    // A page that merely moves during a slide is not laid out again; only a change of size
    // triggers this.
    if (auto* page = dynamic_cast<ResizeReportingSubContainerView*>(m_suggestionsContainerView.data()))
        page->resized = [this] { layoutSuggestionsPage(); };
    if (auto* page = dynamic_cast<ResizeReportingSubContainerView*>(m_refineContainerView.data()))
        page->resized = [this] { layoutRefinePage(); };
}

void ColorSuggestionsSheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    // The container needs its final size first, because presenting a page copies the container's
    // rectangle.
    frameDidChange();
    // No page is in front the first time, so this one appears at once without sliding.
    presentContainerViewWithRightToLeftAnimation(m_suggestionsContainerView, true);

    // The stored options must all be in place before sheetDidAppear starts the generator. They are
    // set directly and not through the controls, so nothing is written back to the defaults.
    m_collectionView->setProposedSuggestionViewWidth(storedWidth());
    auto& generator = *m_suggestionGenerator;
    generator.setSuggestionsCount(storedCount());
    generator.setColorSimilarityThreshold(storedThreshold());
    generator.setColorHueSuggestionMode(storedHueMode());
    generator.setAutoFillMode(storedAutoFillMode());
    generator.setRandomizeColorHue(defaults().boolForKey(kRandomizeHueKey));
    generator.setRandomizeColorSaturation(defaults().boolForKey(kRandomizeSaturationKey));
    generator.setRandomizeColorValue(defaults().boolForKey(kRandomizeValueKey));
    // Comes last, since it copies the generator's and the grid's current values into the controls.
    updateControlsFromGenerator();
}

void ColorSuggestionsSheet::sheetDidAppear()
{
    BaseSheet::sheetDidAppear();
    // Generation waits until the sheet is on screen, so opening it is not held up by the work.
    m_suggestionGenerator->start();
}

// The common way out for Cancel and for both apply actions. The generator is stopped first, then
// any open floating widget holding an external view is closed, so the options do not stay on
// screen after the sheet.
void ColorSuggestionsSheet::closeSheet()
{
    if (m_suggestionGenerator)
        m_suggestionGenerator->stop();
    for (const auto& widget : BaseFloatingWidget::currentlyOpenWidgets())
        if (std::dynamic_pointer_cast<ExternalViewWidget>(widget))
            widget->close();
    close();
}

// Stops the generator again because a sheet can be torn down without passing through closeSheet.
void ColorSuggestionsSheet::teardown()
{
    if (m_suggestionGenerator)
        m_suggestionGenerator->stop();
    // Cleared before the base teardown, so a late resize of the content no longer calls into the
    // sheet.
    if (auto* content = dynamic_cast<ResizeReportingView*>(contentView()))
        content->resized = nullptr;
    BaseSheet::teardown();
}

void ColorSuggestionsSheet::updateControlsFromGenerator()
{
    const auto& generator = *m_suggestionGenerator;
    // Setting a slider or a check box sends its change signal at once. Without this flag the
    // handlers would store each value again and set it on the generator once more. The labels are
    // filled in here because those handlers, which normally do it, return early.
    m_updatingControls = true;
    m_optionsSuggestionsCountSlider->setValue(int(generator.suggestionsCount()));
    m_optionsSuggestionsCountLabel->setNum(int(generator.suggestionsCount()));
    // Rounded to the nearest step, since a float slightly below a whole step would otherwise drop
    // to the one before; 0.2 becomes 20.
    m_optionsColorSimilarityThresholdSlider->setValue(int(std::lround(generator.colorSimilarityThreshold() * kThresholdSteps)));
    m_optionsColorSimilarityThresholdLabel->setText(QString::number(double(generator.colorSimilarityThreshold()), 'f', 2));
    // findData gives -1 for a mode that is not among the items, and the pop-up then shows no
    // selection.
    m_optionsColorHueSuggestionsModePopUpButton->setCurrentIndex(
        m_optionsColorHueSuggestionsModePopUpButton->findData(QVariant(generator.colorHueSuggestionMode())));
    m_optionsAutoFillPopUpButton->setCurrentIndex(m_optionsAutoFillPopUpButton->findData(QVariant(generator.autoFillMode())));
    m_optionsRandomizeColorHueButton->setChecked(generator.randomizeColorHue());
    m_optionsRandomizeColorSaturationButton->setChecked(generator.randomizeColorSaturation());
    m_optionsRandomizeColorValueButton->setChecked(generator.randomizeColorValue());
    m_optionsSuggestionViewWidthSlider->setValue(int(m_collectionView->proposedSuggestionViewWidth()));
    m_optionsSuggestionViewWidthLabel->setNum(int(m_collectionView->proposedSuggestionViewWidth()));
    m_updatingControls = false;
}

// --- Layout -------------------------------------------------------------------------------------

void ColorSuggestionsSheet::frameDidChange()
{
    QWidget* content = contentView();
    // A resize can arrive when there is no content or container to lay out.
    if (!content || !m_containerView)
        return;
    const int w = content->width(), h = content->height();
    // The buttons keep a band of fixed height at the bottom and the pages get the rest, never less
    // than 0 when the window is very low.
    m_containerView->setGeometry(0, 0, w, std::max(0, h - kButtonBandHeight));
    const QRect bounds = m_containerView->rect();
    // A resize during a slide: the front page still ends over the whole area.
    if (m_currentFrontContainerView && !m_pageSlide)
        m_currentFrontContainerView->setGeometry(bounds);
    // Centres the buttons, which are 28 high, in the band.
    const int top = h - kButtonBandHeight + (kButtonBandHeight - 28) / 2;
    m_cancelButton->move(20, top);
    // The right edge still free. With a content width of 1000, Apply lands at 880, Apply as New
    // Canvas at 698 and Back at 586, each 12 apart.
    int right = w - 20;
    for (QPushButton* button : {m_applyInCurrentObjectsContainerButton.data(), m_applyInNewObjectsContainerButton.data(),
                                m_backButton.data()}) {
        right -= button->width();
        button->move(right, top);
        right -= 12;
    }
    // Options and Regenerate take Back's place on the suggestions page.
    right = m_backButton->x() + m_backButton->width();
    // Continuing the example, Back's right edge is 686, so Regenerate stands at 566 and Options at
    // 444. The overlap with Back does no harm, as updateButtonsForFrontPage never shows them
    // together.
    for (QPushButton* button : {m_regenerateButton.data(), m_optionsButton.data()}) {
        right -= button->width();
        button->move(right, top);
        right -= 12;
    }
    if (m_optionsButton->x() < m_applyInNewObjectsContainerButton->x() + m_applyInNewObjectsContainerButton->width()) {
        // Not enough room beside the apply buttons: they sit left of them.
        right = m_applyInNewObjectsContainerButton->x() - 12;
        for (QPushButton* button : {m_regenerateButton.data(), m_optionsButton.data()}) {
            right -= button->width();
            button->move(right, top);
            right -= 12;
        }
    }
    // Called directly as well, because a page whose size did not change sends no resize event.
    layoutSuggestionsPage();
    layoutRefinePage();
}

void ColorSuggestionsSheet::layoutSuggestionsPage()
{
    QWidget* page = m_suggestionsContainerView;
    if (!page)
        return;
    const int w = page->width(), h = page->height();
    // The palette keeps its full height at the bottom and the grid gives way, down to a height of
    // 0.
    m_collectionScrollView->setGeometry(0, 0, w, std::max(0, h - kPaletteHeight));
    m_suggestionsColorPaletteView->setGeometry(0, std::max(0, h - kPaletteHeight), w, kPaletteHeight);
    // The grid has to be told, since the scroll area does not resize it.
    m_collectionView->frameDidChange();
}

void ColorSuggestionsSheet::layoutRefinePage()
{
    QWidget* page = m_refineContainerView;
    if (!page)
        return;
    const int w = page->width(), h = page->height();
    m_refineCanvasViewContainerView->setGeometry(0, 0, w, std::max(0, h - kPaletteHeight));
    // The canvas widget is made only in nibDidLoad, so an earlier layout may find none. Its new
    // size also makes the canvas fit its zoom again.
    if (m_refineCanvasViewWidget)
        m_refineCanvasViewWidget->setGeometry(m_refineCanvasViewContainerView->rect());
    m_refinePaletteView->setGeometry(0, std::max(0, h - kPaletteHeight), w, kPaletteHeight);
}

// --- Pages --------------------------------------------------------------------------------------

void ColorSuggestionsSheet::presentContainerViewWithRightToLeftAnimation(QWidget* page, bool rightToLeft)
{
    if (!page || !m_containerView)
        return;
    // Pages always cover the container exactly when at rest, so this rectangle is where every
    // slide ends.
    const QRect B = m_containerView->rect();
    // A guarded pointer, because the page could be destroyed while the slide still refers to it.
    QPointer<QWidget> old = m_currentFrontContainerView;
    // The page is in front already, so only the buttons are brought up to date.
    if (old == page) {
        updateButtonsForFrontPage();
        return;
    }
    if (m_pageSlide) {
        // A slide still running ends where it was going before the next one starts.
        m_pageSlide->setCurrentTime(m_pageSlide->duration());
        m_pageSlide->stop();
    }
    // Changed only after the previous slide has been ended above. That slide's finished handler
    // compares its pages with this member, and would otherwise no longer recognise its incoming
    // page as the front one. It is also set before the new slide starts, so clicks during the
    // slide already see the new page.
    m_currentFrontContainerView = page;
    // Sliding needs a page to slide over and the preference for interface animation; otherwise the
    // pages are swapped at once.
    const bool animate = old && MNPreferenceController::userDefaults().boolForKey(MondrelCorePreference_AnimateGUI);
    if (!old || !animate) {
        if (old)
            old->hide();
        page->setGeometry(B);
        // The page may still be faded from an earlier slide in which it was the one leaving.
        MNQtViewAlpha::setAlphaValue(page, 1.0);
        page->show();
        page->raise();
        updateButtonsForFrontPage();
        return;
    }
    // The incoming page starts just outside the container: for a width of 1000 at x 1000 when
    // going forward, at x -1000 when going back.
    const int start = rightToLeft ? B.x() + B.width() : B.x() - B.width();
    page->setGeometry(start, B.y(), B.width(), B.height());
    MNQtViewAlpha::setAlphaValue(page, 1.0);
    page->show();
    page->raise();
    auto* slide = new QVariantAnimation(m_containerView);
    slide->setStartValue(0.0);
    slide->setEndValue(1.0);
    slide->setDuration(int(kSlideDuration * 1000));
    QPointer<QWidget> incoming(page);
    // The new page moves while the old one stays put and fades. From a start of 1000, t = 0.25
    // puts the page at 750 and the old one's alpha at 0.75.
    QObject::connect(slide, &QVariantAnimation::valueChanged, slide, [incoming, old, start, B](const QVariant& value) {
        const double t = value.toDouble();
        if (incoming)
            incoming->move(int(std::lround(start + (B.x() - start) * t)), B.y());
        if (old)
            MNQtViewAlpha::setAlphaValue(old, 1.0 - t);
    });
    QObject::connect(slide, &QVariantAnimation::finished, slide, [this, incoming, old] {
        // The old page is hidden only if it has not become the front page again, and its alpha is
        // restored so that it is opaque when next shown.
        if (old && old != m_currentFrontContainerView) {
            old->hide();
            MNQtViewAlpha::setAlphaValue(old, 1.0);
        }
        if (incoming && incoming == m_currentFrontContainerView && m_containerView)
            incoming->setGeometry(m_containerView->rect());
    });
    m_pageSlide = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
    // The buttons switch when the slide begins, not when it ends, in step with
    // m_currentFrontContainerView.
    updateButtonsForFrontPage();
}

void ColorSuggestionsSheet::updateButtonsForFrontPage()
{
    // With no page in front yet, the buttons are those of the suggestions page.
    const bool refine = m_currentFrontContainerView && m_currentFrontContainerView == m_refineContainerView;
    m_backButton->setVisible(refine);
    m_optionsButton->setVisible(!refine);
    m_regenerateButton->setVisible(!refine);
    // The apply buttons stay visible on both pages and are only switched off, as there is nothing
    // chosen to apply on the suggestions page.
    m_applyInCurrentObjectsContainerButton->setEnabled(refine);
    m_applyInNewObjectsContainerButton->setEnabled(refine);
}

ColorSuggestionsSheet::TouchBarState ColorSuggestionsSheet::touchBarState() const
{
    TouchBarState state;
    state.defaultItemIdentifiers = {"CancelButton", "BackButton", "ApplyButton"};
    state.principalItemIdentifier = "ApplyButton";
    // isHidden reads the button's own state, whereas isVisible would also be false whenever the
    // window around it is not shown.
    state.backEnabled = m_backButton && !m_backButton->isHidden();
    state.applyEnabled = m_applyInCurrentObjectsContainerButton && !m_applyInCurrentObjectsContainerButton->isHidden() &&
                         m_applyInCurrentObjectsContainerButton->isEnabled();
    return state;
}

// Leaves the refine document and m_currentRefineSuggestion in place; they are replaced at the next
// click on a tile. The apply methods therefore have to check the page as well.
void ColorSuggestionsSheet::back()
{
    presentContainerViewWithRightToLeftAnimation(m_suggestionsContainerView, false);
}

// --- Options ------------------------------------------------------------------------------------

void ColorSuggestionsSheet::openOptionsWidget()
{
    // An open options widget still holds m_optionsView. Closing it first gives the view back, so
    // it can be handed to the new widget.
    for (const auto& widget : BaseFloatingWidget::currentlyOpenWidgets())
        if (std::dynamic_pointer_cast<ExternalViewWidget>(widget))
            widget->close();
    // The view may have been destroyed along with a widget that held it.
    if (!m_optionsView)
        return;
    auto widget = ExternalViewWidget::create(m_optionsView);
    widget->showAttachedToViewWithSizeAndPreferredEdge(m_optionsButton, QSize(), BaseFloatingWidget::MinYEdge);
}

void ColorSuggestionsSheet::generateNewSuggestions()
{
    m_suggestionGenerator->regenerateNewSuggestions();
}

// Like the other option handlers it ignores changes made by updateControlsFromGenerator, stores
// the value for the next time a sheet opens, and then passes it on to the running generator.
void ColorSuggestionsSheet::optionsSuggestionsCountSliderChanged()
{
    if (m_updatingControls)
        return;
    const int value = m_optionsSuggestionsCountSlider->value();
    m_optionsSuggestionsCountLabel->setNum(value);
    defaults().setIntegerForKey(value, kSuggestionsCountKey);
    m_suggestionGenerator->setSuggestionsCount(value);
}

void ColorSuggestionsSheet::optionsColorSimilarityThresholdSliderChanged()
{
    if (m_updatingControls)
        return;
    // Undoes the scaling of the slider: step 35 gives 0.35, which is stored as the fraction and
    // not as the step.
    const float value = float(m_optionsColorSimilarityThresholdSlider->value()) / float(kThresholdSteps);
    m_optionsColorSimilarityThresholdLabel->setText(QString::number(double(value), 'f', 2));
    defaults().setFloatForKey(value, kColorSimilarityThresholdKey);
    m_suggestionGenerator->setColorSimilarityThreshold(value);
}

void ColorSuggestionsSheet::optionsColorHueSuggestionsModePopUpButtonChanged()
{
    if (m_updatingControls)
        return;
    // Reads the tag from the item's data, not the index, so the stored value stays valid if the
    // items are reordered.
    const int tag = m_optionsColorHueSuggestionsModePopUpButton->currentData().toInt();
    defaults().setIntegerForKey(tag, kColorHueSuggestionsModeKey);
    m_suggestionGenerator->setColorHueSuggestionMode(tag);
}

void ColorSuggestionsSheet::optionsAutoFillPopUpButtonChanged()
{
    if (m_updatingControls)
        return;
    // The tag is stored as it is; storedAutoFillMode limits it to 0 to 2 when it is read again.
    const int tag = m_optionsAutoFillPopUpButton->currentData().toInt();
    defaults().setIntegerForKey(tag, kAutoFillModeKey);
    m_suggestionGenerator->setAutoFillMode(tag);
}

void ColorSuggestionsSheet::optionsRandomizeColorHueButtonChanged()
{
    if (m_updatingControls)
        return;
    // isChecked already gives the new state here, since toggled is sent after the change.
    const bool on = m_optionsRandomizeColorHueButton->isChecked();
    defaults().setBoolForKey(on, kRandomizeHueKey);
    m_suggestionGenerator->setRandomizeColorHue(on);
}

void ColorSuggestionsSheet::optionsRandomizeColorSaturationButtonChanged()
{
    if (m_updatingControls)
        return;
    const bool on = m_optionsRandomizeColorSaturationButton->isChecked();
    // Until this first write the key has no entry, because registerUserDefaults leaves it out.
    defaults().setBoolForKey(on, kRandomizeSaturationKey);
    m_suggestionGenerator->setRandomizeColorSaturation(on);
}

void ColorSuggestionsSheet::optionsRandomizeColorValueButtonChanged()
{
    if (m_updatingControls)
        return;
    const bool on = m_optionsRandomizeColorValueButton->isChecked();
    defaults().setBoolForKey(on, kRandomizeValueKey);
    m_suggestionGenerator->setRandomizeColorValue(on);
}

// Changes only how large the previews are, so it goes to the grid and leaves the generator and its
// suggestions alone.
void ColorSuggestionsSheet::optionsSuggestionViewWidthSliderChanged()
{
    if (m_updatingControls)
        return;
    const int value = m_optionsSuggestionViewWidthSlider->value();
    m_optionsSuggestionViewWidthLabel->setNum(value);
    defaults().setIntegerForKey(value, kSuggestionsViewWidthKey);
    m_collectionView->setProposedSuggestionViewWidth(value);
}

// --- Generator callbacks ------------------------------------------------------------------------

void ColorSuggestionsSheet::designSuggestionGeneratorDelegateDidRegenerateAllSuggestions(Generator& generator)
{
    // A whole new set has been made, so the tiles and the palette are replaced together and always
    // belong to the same run. The widget tests cover a callback that comes after the window has
    // gone.
    if (m_collectionView)
        m_collectionView->setSuggestionsAndAnimate(generator.suggestions());
    if (m_suggestionsColorPaletteView)
        m_suggestionsColorPaletteView->setAdjustableColors(generator.adjustableColors());
}

void ColorSuggestionsSheet::designSuggestionGeneratorDelegateDidUpdateSuggestions(Generator&)
{
    // The existing tiles stay and are only redrawn. The flag tells the grid whether a colour is
    // being changed in the suggestions palette at this moment.
    if (m_collectionView)
        m_collectionView->renderSuggestionViewsWithLiveChangesIfFastEnough(m_suggestionsPaletteViewWillBeginChangingColorCalled);
}

void ColorSuggestionsSheet::paletteViewWillBeginChangingColor(ColorSuggestionsSheetColorPaletteView& view)
{
    // Changes in the refine palette concern only the copied suggestion, so the tiles need no
    // preparation for them.
    if (&view != m_suggestionsColorPaletteView.data())
        return;
    // Raised before the grid is told, and lowered again in paletteViewDidEndChangingColor; the two
    // calls must come in pairs or the grid is left in its live-change state.
    m_suggestionsPaletteViewWillBeginChangingColorCalled = true;
    m_collectionView->willBeginToChangeSuggestions();
}

// The single steps of a change need no work here; tiles are redrawn when the generator reports
// updated suggestions.
void ColorSuggestionsSheet::paletteViewChangedColor(ColorSuggestionsSheetColorPaletteView&) {}

void ColorSuggestionsSheet::paletteViewDidEndChangingColor(ColorSuggestionsSheetColorPaletteView& view)
{
    // The same test as at the beginning of a change, so that a refine edit cannot end one it did
    // not start.
    if (&view != m_suggestionsColorPaletteView.data())
        return;
    m_suggestionsPaletteViewWillBeginChangingColorCalled = false;
    m_collectionView->didEndToChangeSuggestions();
}

// --- Tiles --------------------------------------------------------------------------------------

void ColorSuggestionsSheet::removeRefineDocument()
{
    // The palette and the canvas view let go of the document before it is torn down, so neither
    // still shows it afterwards. Without a document the method does no more than empty both, which
    // lets the destructor and each tile click call it freely.
    if (m_refinePaletteView)
        m_refinePaletteView->setAdjustableColors({});
    if (m_refineCanvasView)
        m_refineCanvasView->setDocument(nullptr);
    if (m_refineDocument)
        m_refineDocument->teardown();
    m_refineDocument.reset();
}

void ColorSuggestionsSheet::suggestionsCollectionViewDidClickOnSuggestionView(ColorSuggestionsSheetSuggestionsCollectionView&,
                                                                              ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView& tile)
{
    // The front page changes as soon as a slide starts, so a second click during the slide to the
    // refine page is ignored and does not replace the suggestion just chosen.
    if (m_currentFrontContainerView != m_suggestionsContainerView || !tile.suggestion())
        return;
    presentContainerViewWithRightToLeftAnimation(m_refineContainerView, true);
    // The previous document goes before m_currentRefineSuggestion is replaced, while the
    // suggestion it was built from still exists.
    removeRefineDocument();
    // Refining works on a copy, so after going back the tile still shows the suggestion as it was
    // generated.
    m_currentRefineSuggestion = platform::copyAs<MNObjectsContainerColorDesignSuggestion>(tile.suggestion());
    const auto& canvas = m_currentRefineSuggestion->objectsContainer();
    // The refine palette edits the copy and offers no randomisation.
    for (const auto& color : m_currentRefineSuggestion->adjustableColors()) {
        if (!color)
            continue;
        // The canvas passed here must be the copy's own, so that the colour is looked up there and
        // edits do not go to the canvas of the tile.
        color->findAndSetAdjustedColorInObjectsContainer(canvas);
        // Switched off together with the randomised original below, so the colour stays at what
        // the person picks.
        color->setShouldRandomizeAdjustedColor(false);
        color->setOriginalRandomizedColor(nullptr);
    }
    m_refineDocument = MNDocument::configuredDocumentWithObjectsContainer(canvas);
    // Rulers and guides would only distract in the preview, and clipping keeps shapes that stick
    // out of the canvas from being drawn beyond its edge.
    if (auto primary = m_refineDocument->primaryObjectsContainer()) {
        primary->setShowRulerGuides(false);
        primary->setShowRulers(false);
        primary->setClipsToBounds(true);
    }
    // The document is set up completely before the view shows it.
    m_refineCanvasView->setDocument(m_refineDocument);
    m_refinePaletteView->setAdjustableColors(m_currentRefineSuggestion->adjustableColors());
    // Has to follow setDocument, because the zoom is fitted to the canvas of the document now
    // shown.
    m_refineCanvasView->canvasZoomSizeToFit();
}

void ColorSuggestionsSheet::suggestionsCollectionViewWantsNewDocumentForSuggestionView(
    ColorSuggestionsSheetSuggestionsCollectionView&, ColorSuggestionsSheetSuggestionsCollectionViewSuggestionView& tile)
{
    // A tile may have no suggestion, or one without a canvas, and there is then nothing to open.
    if (!tile.suggestion() || !tile.suggestion()->objectsContainer())
        return;
    // A copy: the suggestion's own canvas keeps following the palette while the sheet is open,
    // and must not change a document behind the person's back.
    auto canvas = platform::copyAs<MNObjectsContainer>(tile.suggestion()->objectsContainer());
    auto document = MNDocument::configuredDocumentWithObjectsContainer(canvas);
    (void)ApplicationDocuments::shared().openNewChangedDocumentShowingDocument(document);
}

// --- Applying -----------------------------------------------------------------------------------

void ColorSuggestionsSheet::applyInCurrentObjectsContainer()
{
    // Both tests are needed: a suggestion chosen earlier stays set after going back, and it must
    // not be applied from the suggestions page.
    if (!m_currentRefineSuggestion || m_currentFrontContainerView != m_refineContainerView)
        return;
    // Applied before closeSheet, which stops the generator that does this work.
    m_suggestionGenerator->applySuggestionToOriginalObjectsContainer(m_currentRefineSuggestion);
    closeSheet();
}

// Follows applyInCurrentObjectsContainer in its checks and order, but leaves the original canvas
// alone: the generator puts the refined suggestion into the document as a new one.
void ColorSuggestionsSheet::applyInNewObjectsContainer()
{
    if (!m_currentRefineSuggestion || m_currentFrontContainerView != m_refineContainerView)
        return;
    m_suggestionGenerator->applySuggestionToNewObjectsContainerInDocument(m_currentRefineSuggestion);
    closeSheet();
}
