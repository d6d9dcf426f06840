/*
 * Lets the user edit the transparency mask of an image object with a set of tools, and writes the
 * mask back on save. The constructor builds a mask generator from the image and its present mask;
 * createContentView must build the widgets before sheetWillAppear, which loads the tool settings
 * into them. sheetDidAppear then starts the generator's run behind a progress view, and its
 * completion sets m_isEditing, which the editing commands and button states depend on. From then
 * on the generator reports changed results through a relay, and the sheet refreshes the image view
 * and buttons. Tool settings live in the controls and are mirrored to user defaults, so the next
 * sheet starts with them. teardown cuts the relay and either cancels the generator or tears it
 * down.
 */
#include "app/sheets/ImageMaskingSheet.h"

#include "app/inspector/ApplicationAlert.h"
#include "app/inspector/PropertyEditorImages.h"
#include "app/panels/SheetFactoryRegistry.h"
#include "app/sheets/ImageMaskingSheetImageView.h"
#include "app/sheets/ImageMaskingSheetViewRules.h"
#include "app/sheets/ImageMaskingSheetWidgets.h"
#include "core/objects/MNImageObject.h"
#include "core/render/MNAppearanceHelper.h"
#include "core/render/MNImageDescriptor.h"
#include "core/vectorize/MNImageSegmentationMaskGenerator.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// These keys name settings already stored on users' machines; a renamed key reads as absent and
// the setting falls back to its default.
constexpr const char* kToolKey = "ImageMaskingSheet_Tool";
constexpr const char* kMagicWandRadiusKey = "ImageMaskingSheet_MagicWandRadius";
constexpr const char* kMagicWandShouldMakeTransparentKey = "ImageMaskingSheet_MagicWandShouldMakeTransparent";
constexpr const char* kMagicWandDetailLevelKey = "ImageMaskingSheet_MagicWandDetailLevel";
constexpr const char* kBrushRadiusKey = "ImageMaskingSheet_BrushRadius";
constexpr const char* kBrushShouldMakeTransparentKey = "ImageMaskingSheet_BrushShouldMakeTransparent";
// Must equal the number of titles given to the tool control in makeToolBar, because tool numbers
// are clamped to 0 through kToolCount - 1.
constexpr int kToolCount = 5;
// Percentages, which also serve as the item data of the zoom popup; the value 0 is taken there by
// the zoom-to-fit entry.
constexpr int kZoomPresets[] = {25, 50, 100, 200, 400};

// Gives an empty string when the bundle can't be found, so callers need no null check.
QString appText(const char* key)
{
    auto bundle = platform::Bundle::named("app");
    return QString::fromStdString(bundle ? bundle->localizedStringForKey(key, "") : std::string());
}

// Template images drawn in the general tint's line colour.
QPixmap tintedTemplate(const char* name)
{
    // The result keeps the tint that was current at the call; a pixmap already set on a label does
    // not follow a later tint change.
    QImage image = PropertyEditorImages::imageForValue(platform::Value(name));
    if (image.isNull())
        return {};
    // SourceIn needs an alpha channel in the target, and the source image may come in a format
    // without one or in one QPainter can't draw on.
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // SourceIn keeps the alpha of the pixels already there and replaces their colour, so the fill
    // below recolours the icon's shape and leaves its transparent parts transparent.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    const bool dark = MNAppearanceHelper::sharedAppearanceHelper()->generalTint() == MNAppearanceHelper::kGeneralTintDark;
    painter.fillRect(image.rect(), dark ? QColor(235, 235, 235) : QColor(40, 40, 40));
    painter.end();
    return QPixmap::fromImage(image);
}

// Returns a reference to one process-wide function, so the setter can assign through it. While it
// is empty, beep uses the system sound.
std::function<void()>& beepHandler()
{
    static std::function<void()> handler;
    return handler;
}

// The fallback applies when the key is absent or the stored number is not finite; NaN has to be
// caught before std::clamp, which would let it through. Other values are pulled into the range:
// with low 1, a stored 0.2 gives 1.
double storedDouble(const char* key, double fallback, double low, double high)
{
    const auto& defaults = platform::UserDefaults::standard();
    if (defaults.objectForKey(key).isNull())
        return fallback;
    const double value = defaults.floatForKey(key);
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

// Clamps instead of rejecting: a stored tool number 9 with the range 0 to 4 gives 4. Absence is
// tested separately so that it yields the fallback and is not mistaken for a stored 0.
std::int64_t storedInteger(const char* key, std::int64_t fallback, std::int64_t low, std::int64_t high)
{
    const auto& defaults = platform::UserDefaults::standard();
    if (defaults.objectForKey(key).isNull())
        return fallback;
    return std::clamp(defaults.integerForKey(key), low, high);
}

// Absence is tested first because the fallback may be true, which a plain read of a missing
// boolean could not express.
bool storedBool(const char* key, bool fallback)
{
    const auto& defaults = platform::UserDefaults::standard();
    return defaults.objectForKey(key).isNull() ? fallback : defaults.boolForKey(key);
}

// The model's reports reach the sheet through this; the sheet forgets it when it tears down.
class DelegateRelay : public MNImageSegmentationGeneratorDelegate {
public:
    // Takes a raw pointer because it is created in the sheet's constructor, where shared_from_this
    // can't be used yet.
    explicit DelegateRelay(ImageMaskingSheet* sheet) : sheet(sheet) {}
    void imageSegmentationGeneratorRenderProgressChangedTo(MNImageSegmentationGenerator&, double progress) override
    {
        if (sheet)
            sheet->imageSegmentationGeneratorRenderProgressChangedTo(progress);
    }
    void imageSegmentationGeneratorDidUpdateResult(MNImageSegmentationGenerator&) override
    {
        if (sheet)
            sheet->imageSegmentationGeneratorDidUpdateResult();
    }
    // Not owned. teardown sets it to null, after which both reports are dropped.
    ImageMaskingSheet* sheet;
};

// The id is the button's position in its control, starting at 0. Gives null while the group does
// not exist or when it has no such id.
QAbstractButton* segment(QButtonGroup* group, int id)
{
    return group ? group->button(id) : nullptr;
}

} // namespace

// With a null image object the sheet has no generator, which is why the methods below test
// m_generator before they use it. An image without a mask passes a null mask descriptor.
ImageMaskingSheet::ImageMaskingSheet(std::shared_ptr<MNImageObject> imageObject) : m_imageObject(std::move(imageObject))
{
    if (!m_imageObject)
        return;
    auto image = MNImageDescriptor::initWithCGImageRef(m_imageObject->imageRef());
    const platform::Image storedMask = m_imageObject->maskImageRef();
    auto mask = storedMask ? MNImageDescriptor::initWithCGImageRef(storedMask) : nullptr;
    m_generator = MNImageSegmentationMaskGenerator::initWithImageDescriptorAndMaskImageDescriptorAndDetailLevels(image, mask, 3);
    m_delegateRelay = std::make_shared<DelegateRelay>(this);
    m_generator->setDelegate(m_delegateRelay);
}

// teardown returns at once if it has already run, so a sheet torn down earlier can be destroyed
// without repeating the work.
ImageMaskingSheet::~ImageMaskingSheet()
{
    teardown();
}

// Refuses a missing object or one without an image but does not check the size; the factory in
// registerSheetClass does that first through imageCanBeMasked.
std::shared_ptr<ImageMaskingSheet> ImageMaskingSheet::initWithImageObject(const std::shared_ptr<MNImageObject>& imageObject)
{
    if (!imageObject || !imageObject->imageRef())
        return nullptr;
    return HVBaseSheet::create<ImageMaskingSheet>(imageObject);
}

// Both limits must hold: the length of each side and the total pixel count. The sides are widened
// to 64 bits before they are multiplied, since a product such as 70000 x 70000 = 4,900,000,000
// does not fit in 32 bits.
bool ImageMaskingSheet::imageCanBeMasked(const std::shared_ptr<MNImageObject>& imageObject)
{
    const platform::Image image = imageObject ? imageObject->imageRef() : platform::Image();
    if (!image)
        return false;
    const auto w = std::uint64_t(image.width()), h = std::uint64_t(image.height());
    return w <= MNImageSegmentationGenerator::kMaximumSide && h <= MNImageSegmentationGenerator::kMaximumSide
           && w * h <= MNImageSegmentationGenerator::kMaximumPixelCount;
}

void ImageMaskingSheet::registerSheetClass()
{
    // A null result means that no sheet opens. A request for something other than an image ends
    // silently, while an image that is too large is explained in an alert first.
    SheetFactoryRegistry::registerSheetClass(SheetFactoryRegistry::kImageMaskingSheet,
                                             [](const SheetRequest& request) -> std::shared_ptr<HVBaseSheet> {
                                                 auto image = std::dynamic_pointer_cast<MNImageObject>(request.object);
                                                 if (!image || !image->imageRef())
                                                     return nullptr;
                                                 if (!imageCanBeMasked(image)) {
                                                     AlertRequest alert;
                                                     alert.messageText = appText("_ImageMaskingSheet_TooLargeTitle").toStdString();
                                                     alert.informativeText = appText("_ImageMaskingSheet_TooLargeMessage").toStdString();
                                                     alert.window = QApplication::activeWindow();
                                                     ApplicationAlert::runAlert(alert);
                                                     return nullptr;
                                                 }
                                                 return initWithImageObject(image);
                                             });
}

std::optional<std::string> ImageMaskingSheet::title() const
{
    return appText("_ImageMaskingSheet_Title").toStdString();
}

// The handler applies to all sheets of the process, and passing an empty function brings the
// system beep back.
void ImageMaskingSheet::setBeepHandlerForTesting(std::function<void()> handler)
{
    beepHandler() = std::move(handler);
}

void ImageMaskingSheet::beep()
{
    if (beepHandler())
        beepHandler()();
    else
        QApplication::beep();
}

// --- Content

QWidget* ImageMaskingSheet::createContentView()
{
    // Created without a parent and returned to the caller. The widgets made here are its
    // descendants, so Qt deletes them together with it.
    m_content = new QWidget;
    m_content->setObjectName("ImageMaskingSheetContent");
    m_content->resize(1050, 560);
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(16, 8, 16, 12);
    layout->addWidget(makeToolBar(m_content));

    // This view and contentContainerView both have stretch 1 in the same layout. sheetWillAppear
    // shows one and hides the other, so the visible one takes the whole space between toolbar and
    // bottom row.
    m_progressContainerView = new QWidget(m_content);
    m_progressContainerView->setObjectName("progressContainerView");
    auto* progressLayout = new QVBoxLayout(m_progressContainerView);
    progressLayout->addStretch();
    auto* progressLabel = new QLabel(appText("_ImageMaskingSheet_Segmenting"), m_progressContainerView);
    progressLabel->setAlignment(Qt::AlignCenter);
    progressLayout->addWidget(progressLabel);
    m_progressIndicator = new QProgressBar(m_progressContainerView);
    m_progressIndicator->setObjectName("progressIndicator");
    // Whole percent; the generator's progress is multiplied by 100 before it is set here.
    m_progressIndicator->setRange(0, 100);
    m_progressIndicator->setMaximumWidth(400);
    progressLayout->addWidget(m_progressIndicator, 0, Qt::AlignHCenter);
    progressLayout->addStretch();
    layout->addWidget(m_progressContainerView, 1);

    m_contentContainerView = new QWidget(m_content);
    m_contentContainerView->setObjectName("contentContainerView");
    auto* contentLayout = new QVBoxLayout(m_contentContainerView);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(m_contentContainerView);
    m_scrollArea->setObjectName("imageScrollView");
    // The image view keeps its own size, so it can grow beyond the viewport when zoomed and be
    // scrolled. A resizable widget would be stretched to the viewport instead.
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_imageView = new ImageMaskingSheetImageView(this, m_scrollArea);
    m_scrollArea->setWidget(m_imageView);
    contentLayout->addWidget(m_scrollArea);
    layout->addWidget(m_contentContainerView, 1);

    auto* bottom = new QHBoxLayout;
    m_zoomOutButton = new QToolButton(m_content);
    m_zoomOutButton->setObjectName("zoomOut");
    m_zoomOutButton->setText("−");
    m_zoomOutButton->setToolTip(appText("_ImageMaskingSheet_ZoomOut"));
    m_zoomPopupButton = new QComboBox(m_content);
    m_zoomPopupButton->setObjectName("zoomPopupButton");
    // The item data is the tag that the zoom methods work with: 0 for fit and the percentage
    // itself for the presets, as in 200 for "200 %".
    m_zoomPopupButton->addItem(appText("_ImageMaskingSheet_ZoomToFit"), 0);
    for (const int tag : kZoomPresets)
        m_zoomPopupButton->addItem(QString::asprintf("%d %%", tag), tag);
    m_zoomPopupButton->setMinimumWidth(100);
    m_zoomInButton = new QToolButton(m_content);
    m_zoomInButton->setObjectName("zoomIn");
    m_zoomInButton->setText("+");
    m_zoomInButton->setToolTip(appText("_ImageMaskingSheet_ZoomIn"));
    bottom->addWidget(m_zoomOutButton);
    bottom->addWidget(m_zoomPopupButton);
    bottom->addWidget(m_zoomInButton);
    bottom->addStretch();
    m_saveButton = new QPushButton(appText("_ImageMaskingSheet_Save"), m_content);
    m_saveButton->setObjectName("save");
    m_saveButton->setDefault(true);
    bottom->addWidget(m_saveButton);
    layout->addLayout(bottom);

    QObject::connect(m_zoomOutButton, &QToolButton::clicked, m_content, [this] { zoomOut(); });
    QObject::connect(m_zoomInButton, &QToolButton::clicked, m_content, [this] { zoomIn(); });
    // activated is emitted for a choice by the user and not for setCurrentIndex, so
    // updateZoomPopupButton can move the selection without changing the zoom again.
    QObject::connect(m_zoomPopupButton, &QComboBox::activated, m_content, [this] { zoomPopupButtonDidChange(); });
    QObject::connect(m_saveButton, &QPushButton::clicked, m_content, [this] { save(); });
    return m_content;
}

QWidget* ImageMaskingSheet::makeToolBar(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName("toolBar");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Builds a row of checkable buttons of which one can be on at a time, and returns the group
    // for the logic and the box for the layout, since a QButtonGroup is not a widget. Ids follow
    // the order of the titles, and object names end in the id, as in
    // "currentToolSegmentedControl_0".
    const auto segmentedControl = [&](QWidget* owner, const char* name, const std::vector<const char*>& titles) {
        auto* group = new QButtonGroup(owner);
        group->setObjectName(name);
        group->setExclusive(true);
        auto* box = new QWidget(owner);
        auto* boxRow = new QHBoxLayout(box);
        boxRow->setContentsMargins(0, 0, 0, 0);
        boxRow->setSpacing(0);
        for (std::size_t i = 0; i < titles.size(); ++i) {
            auto* button = new QToolButton(box);
            button->setObjectName(QString("%1_%2").arg(name).arg(i));
            button->setText(appText(titles[i]));
            button->setCheckable(true);
            group->addButton(button, int(i));
            boxRow->addWidget(button);
        }
        return std::pair(group, box);
    };
    const auto icon = [&](QWidget* owner, const char* name) {
        auto* label = new QLabel(owner);
        label->setObjectName(name);
        label->setPixmap(tintedTemplate(name));
        return label;
    };
    const auto slider = [&](QWidget* owner, const char* name, int low, int high) {
        auto* s = new QSlider(Qt::Horizontal, owner);
        s->setObjectName(name);
        s->setRange(low, high);
        s->setFixedWidth(110);
        return s;
    };

    // The order fixes the tool numbers: 0 magic wand, 1 brush, 2 rectangle, 3 ellipse, 4 freehand.
    // setCurrentTool tests for 0 and 1 and stores the number in user defaults, so reordering the
    // titles would change the meaning of stored settings.
    auto [tools, toolBox] = segmentedControl(bar, "currentToolSegmentedControl",
                                             {"_ImageMaskingSheet_MagicWand", "_ImageMaskingSheet_Brush", "_ImageMaskingSheet_Rectangle",
                                              "_ImageMaskingSheet_Ellipse", "_ImageMaskingSheet_Freehand"});
    m_toolGroup = tools;
    row->addWidget(toolBox);
    row->addSpacing(12);

    m_magicWandToolConfigurationView = new QWidget(bar);
    m_magicWandToolConfigurationView->setObjectName("magicWandToolConfigurationView");
    auto* wandRow = new QHBoxLayout(m_magicWandToolConfigurationView);
    wandRow->setContentsMargins(0, 0, 0, 0);
    wandRow->addWidget(icon(m_magicWandToolConfigurationView, "ImageMaskingSheetSmallRadiusIcon"));
    m_magicWandRadiusSlider = slider(m_magicWandToolConfigurationView, "magicWandRadiusSlider", 1, kMagicWandRadiusMaximum);
    wandRow->addWidget(m_magicWandRadiusSlider);
    wandRow->addWidget(icon(m_magicWandToolConfigurationView, "ImageMaskingSheetLargeRadiusIcon"));
    wandRow->addSpacing(8);
    // The level slider's high end is the coarsest level.
    wandRow->addWidget(icon(m_magicWandToolConfigurationView, "ImageMaskingSheetLowToleranceIcon"));
    m_magicWandDetailLevelSlider = slider(m_magicWandToolConfigurationView, "magicWandDetailLevelSlider", 0, kDetailLevelMaximum);
    m_magicWandDetailLevelSlider->setFixedWidth(70);
    m_magicWandDetailLevelSlider->setTickPosition(QSlider::TicksBelow);
    m_magicWandDetailLevelSlider->setPageStep(1);
    wandRow->addWidget(m_magicWandDetailLevelSlider);
    wandRow->addWidget(icon(m_magicWandToolConfigurationView, "ImageMaskingSheetHighToleranceIcon"));
    wandRow->addSpacing(8);
    // Hide is id 0 and means make transparent, Show is id 1. The brush control below uses the same
    // order, and the mode getters, setters and click handlers depend on it.
    auto [wandMode, wandModeBox] = segmentedControl(m_magicWandToolConfigurationView, "magicWandModeSegmentedControl",
                                                    {"_ImageMaskingSheet_Hide", "_ImageMaskingSheet_Show"});
    m_magicWandModeGroup = wandMode;
    wandRow->addWidget(wandModeBox);
    row->addWidget(m_magicWandToolConfigurationView);

    m_brushToolConfigurationView = new QWidget(bar);
    m_brushToolConfigurationView->setObjectName("brushToolConfigurationView");
    auto* brushRow = new QHBoxLayout(m_brushToolConfigurationView);
    brushRow->setContentsMargins(0, 0, 0, 0);
    brushRow->addWidget(icon(m_brushToolConfigurationView, "ImageMaskingSheetSmallRadiusIcon"));
    m_brushRadiusSlider = slider(m_brushToolConfigurationView, "brushRadiusSlider", 1, kBrushRadiusMaximum);
    brushRow->addWidget(m_brushRadiusSlider);
    brushRow->addWidget(icon(m_brushToolConfigurationView, "ImageMaskingSheetLargeRadiusIcon"));
    brushRow->addSpacing(8);
    auto [brushMode, brushModeBox] = segmentedControl(m_brushToolConfigurationView, "brushWandModeSegmentedControl",
                                                      {"_ImageMaskingSheet_Hide", "_ImageMaskingSheet_Show"});
    m_brushModeGroup = brushMode;
    brushRow->addWidget(brushModeBox);
    row->addWidget(m_brushToolConfigurationView);
    row->addStretch();

    const auto command = [&](const char* name, const char* title) {
        auto* button = new QPushButton(appText(title), bar);
        button->setObjectName(name);
        row->addWidget(button);
        return button;
    };
    m_similarColorsButton = command("similarColorsButton", "_ImageMaskingSheet_SimilarColors");
    m_expandContractButton = command("expandContractButton", "_ImageMaskingSheet_ExpandContract");
    row->addSpacing(8);
    m_resetButton = command("resetButton", "_ImageMaskingSheet_Reset");
    m_undoButton = command("undoButton", "_ImageMaskingSheet_Undo");
    m_redoButton = command("redoButton", "_ImageMaskingSheet_Redo");

    // The signals are connected after the sliders have their ranges. A range starting at 1 moves a
    // new slider from 0 to 1 and emits valueChanged; with the connection already in place, that
    // would store radius 1 over the user's setting before sheetWillAppear reads it.
    QObject::connect(m_toolGroup, &QButtonGroup::idClicked, bar, [this](int id) { setCurrentTool(id); });
    QObject::connect(m_magicWandRadiusSlider, &QSlider::valueChanged, bar, [this](int value) { setMagicWandRadius(value); });
    // The slider runs opposite to the level: position 0 is level kDetailLevelMaximum and the top
    // position is level 0. magicWandDetailLevel and setMagicWandDetailLevel apply the same
    // inversion.
    QObject::connect(m_magicWandDetailLevelSlider, &QSlider::valueChanged, bar,
                     [this](int value) { setMagicWandDetailLevel(kDetailLevelMaximum - value); });
    QObject::connect(m_magicWandModeGroup, &QButtonGroup::idClicked, bar, [this](int id) { setMagicWandShouldMakeTransparent(id == 0); });
    QObject::connect(m_brushRadiusSlider, &QSlider::valueChanged, bar, [this](int value) { setBrushRadius(value); });
    QObject::connect(m_brushModeGroup, &QButtonGroup::idClicked, bar, [this](int id) { setBrushShouldMakeTransparent(id == 0); });
    QObject::connect(m_similarColorsButton, &QPushButton::clicked, bar, [this] { selectSimilarColors(); });
    QObject::connect(m_expandContractButton, &QPushButton::clicked, bar, [this] { expandContract(); });
    QObject::connect(m_resetButton, &QPushButton::clicked, bar, [this] { reset(); });
    QObject::connect(m_undoButton, &QPushButton::clicked, bar, [this] { undo(); });
    QObject::connect(m_redoButton, &QPushButton::clicked, bar, [this] { redo(); });
    return bar;
}

QAbstractButton* ImageMaskingSheet::toolButton(int tool) const
{
    return segment(m_toolGroup, tool);
}

// Maps the flag to the control's order, Hide at 0 and Show at 1.
QAbstractButton* ImageMaskingSheet::magicWandModeButton(bool transparent) const
{
    return segment(m_magicWandModeGroup, transparent ? 0 : 1);
}

QAbstractButton* ImageMaskingSheet::brushModeButton(bool transparent) const
{
    return segment(m_brushModeGroup, transparent ? 0 : 1);
}

// The two radius icon names occur both in the wand's row and in the brush's row, and findChild
// returns a single match, so such a name does not tell which row the label belongs to.
QLabel* ImageMaskingSheet::sliderIcon(const char* name) const
{
    return m_content ? m_content->findChild<QLabel*>(name) : nullptr;
}

// --- Settings

void ImageMaskingSheet::storeDouble(const char* key, double value)
{
    platform::UserDefaults::standard().setDoubleForKey(value, key);
}

// checkedId is -1 while no button is checked; that, like a missing toolbar, counts as tool 0.
int ImageMaskingSheet::currentTool() const
{
    return m_toolGroup ? std::max(0, m_toolGroup->checkedId()) : 0;
}

// Serves both clicks and the restoring of the stored tool. The toolbar must exist, because the two
// configuration views are used without a test.
void ImageMaskingSheet::setCurrentTool(int tool)
{
    tool = std::clamp(tool, 0, kToolCount - 1);
    if (auto* button = toolButton(tool))
        button->setChecked(true);
    platform::UserDefaults::standard().setIntegerForKey(tool, kToolKey);
    // Tools 2 to 4 have no settings, so both configuration views are hidden for them.
    m_magicWandToolConfigurationView->setVisible(tool == 0);
    m_brushToolConfigurationView->setVisible(tool == 1);
    if (m_imageView)
        m_imageView->updateToolLayer();
}

// The slider holds the current value; 20 matches the default that sheetWillAppear uses when
// nothing is stored.
double ImageMaskingSheet::magicWandRadius() const
{
    return m_magicWandRadiusSlider ? m_magicWandRadiusSlider->value() : 20;
}

void ImageMaskingSheet::setMagicWandRadius(double radius)
{
    radius = std::clamp(radius, 1.0, double(kMagicWandRadiusMaximum));
    storeDouble(kMagicWandRadiusKey, radius);
    // Without the blocker setValue would emit valueChanged, which calls this method again with the
    // rounded value and would overwrite the stored 12.4 with 12.
    const QSignalBlocker blocker(m_magicWandRadiusSlider);
    m_magicWandRadiusSlider->setValue(int(std::lround(radius)));
    if (m_imageView)
        m_imageView->updateToolLayer();
}

// Anything but a checked Show button counts as transparent, including a control with nothing
// checked yet.
bool ImageMaskingSheet::magicWandShouldMakeTransparent() const
{
    return !m_magicWandModeGroup || m_magicWandModeGroup->checkedId() != 1;
}

void ImageMaskingSheet::setMagicWandShouldMakeTransparent(bool transparent)
{
    if (auto* button = magicWandModeButton(transparent))
        button->setChecked(true);
    platform::UserDefaults::standard().setBoolForKey(transparent, kMagicWandShouldMakeTransparentKey);
}

std::int64_t ImageMaskingSheet::magicWandDetailLevel() const
{
    return m_magicWandDetailLevelSlider ? kDetailLevelMaximum - m_magicWandDetailLevelSlider->value() : 1;
}

// Takes the level, not the slider position, and stores the level, so the stored number does not
// depend on how the slider is laid out.
void ImageMaskingSheet::setMagicWandDetailLevel(std::int64_t level)
{
    level = std::clamp<std::int64_t>(level, 0, kDetailLevelMaximum);
    platform::UserDefaults::standard().setIntegerForKey(level, kMagicWandDetailLevelKey);
    // Keeps setValue from calling this method a second time through valueChanged.
    const QSignalBlocker blocker(m_magicWandDetailLevelSlider);
    m_magicWandDetailLevelSlider->setValue(int(kDetailLevelMaximum - level));
}

double ImageMaskingSheet::brushRadius() const
{
    return m_brushRadiusSlider ? m_brushRadiusSlider->value() : 20;
}

// Works like setMagicWandRadius, including the unrounded value in user defaults and the blocker
// against a second call.
void ImageMaskingSheet::setBrushRadius(double radius)
{
    radius = std::clamp(radius, 1.0, double(kBrushRadiusMaximum));
    storeDouble(kBrushRadiusKey, radius);
    const QSignalBlocker blocker(m_brushRadiusSlider);
    m_brushRadiusSlider->setValue(int(std::lround(radius)));
    if (m_imageView)
        m_imageView->updateToolLayer();
}

// As with the magic wand, no checked button means transparent.
bool ImageMaskingSheet::brushShouldMakeTransparent() const
{
    return !m_brushModeGroup || m_brushModeGroup->checkedId() != 1;
}

void ImageMaskingSheet::setBrushShouldMakeTransparent(bool transparent)
{
    if (auto* button = brushModeButton(transparent))
        button->setChecked(true);
    platform::UserDefaults::standard().setBoolForKey(transparent, kBrushShouldMakeTransparentKey);
}

// --- Lifecycle

void ImageMaskingSheet::sheetWillAppear()
{
    BaseSheet::sheetWillAppear();
    // The settings go through the setters so that controls, visible configuration view and
    // defaults agree. Since the setters also store, the first appearance writes the fallbacks, and
    // a stored value out of range is replaced by the clamped one.
    setCurrentTool(int(storedInteger(kToolKey, 0, 0, kToolCount - 1)));
    setMagicWandRadius(storedDouble(kMagicWandRadiusKey, 20, 1, kMagicWandRadiusMaximum));
    setMagicWandShouldMakeTransparent(storedBool(kMagicWandShouldMakeTransparentKey, true));
    setMagicWandDetailLevel(storedInteger(kMagicWandDetailLevelKey, 1, 0, kDetailLevelMaximum));
    setBrushRadius(storedDouble(kBrushRadiusKey, 20, 1, kBrushRadiusMaximum));
    setBrushShouldMakeTransparent(storedBool(kBrushShouldMakeTransparentKey, true));
    m_imageView->createLayers();
    // m_isEditing stays true once the run has finished, so a sheet that appears again goes
    // straight to its content.
    m_progressContainerView->setVisible(!m_isEditing);
    m_contentContainerView->setVisible(m_isEditing);
    updateButtonStates();
}

void ImageMaskingSheet::sheetDidAppear()
{
    BaseSheet::sheetDidAppear();
    // The sheet may appear more than once; a run that is under way or already finished must not be
    // started again.
    if (!m_generator || m_isEditing || m_generator->isRunning())
        return;
    m_progressIndicator->setValue(0);
    // The completion holds the sheet weakly, so a long run does not keep a closed sheet alive, and
    // the generator strongly, so it is still there to be torn down when the sheet is gone.
    std::weak_ptr<HVBaseSheet> weak = shared_from_this();
    auto generator = m_generator;
    m_generator->startWithCompletionBlock([weak, generator] {
        auto sheet = std::dynamic_pointer_cast<ImageMaskingSheet>(weak.lock());
        // Covers a destroyed sheet, one that was torn down but is still referenced, and one whose
        // generator is no longer the one that ran.
        if (!sheet || sheet->m_isTornDown || sheet->m_generator != generator) {
            // The sheet closed while the run lasted: the model goes now that no worker reads it.
            generator->teardown();
            return;
        }
        // Must come before updateButtonStates, which keeps all the commands disabled while this is
        // false.
        sheet->m_isEditing = true;
        sheet->m_progressContainerView->hide();
        sheet->m_contentContainerView->show();
        sheet->m_imageView->updateForUpdatedMask();
        sheet->m_imageView->updateFrame();
        // Reads the image view's zoom factor, so it follows the updates of that view.
        sheet->updateZoomPopupButton();
        sheet->updateButtonStates();
    });
}

void ImageMaskingSheet::teardown()
{
    if (m_isTornDown)
        return;
    m_isTornDown = true;
    // The floating widgets were given a raw pointer to this sheet, so they are closed before
    // anything else is taken down.
    BaseFloatingWidget::closeCurrentlyOpenWidgets();
    if (m_imageView)
        m_imageView->teardown();
    // The relay is cut before the generator is stopped, so a report sent during or after
    // cancelling no longer reaches the sheet.
    if (auto* relay = dynamic_cast<DelegateRelay*>(m_delegateRelay.get()))
        relay->sheet = nullptr;
    // A running generator is only cancelled, because its worker may still be reading the model;
    // the completion block in sheetDidAppear tears it down later. An idle one has no completion to
    // come and is torn down here.
    if (m_generator) {
        if (m_generator->isRunning())
            m_generator->cancel();
        else
            m_generator->teardown();
    }
}

// --- The model's reports

void ImageMaskingSheet::imageSegmentationGeneratorDidUpdateResult()
{
    // reset, undo and redo refresh nothing themselves; the image view and the buttons are brought
    // up to date here when the generator reports the new result.
    if (m_isTornDown)
        return;
    m_imageView->updateForUpdatedMask();
    updateButtonStates();
}

void ImageMaskingSheet::imageSegmentationGeneratorRenderProgressChangedTo(double progress)
{
    // Turns a fraction into whole percent, rounding to the nearest: 0.426 gives 43.
    if (m_progressIndicator)
        m_progressIndicator->setValue(int(std::lround(progress * 100)));
}

void ImageMaskingSheet::updateButtonStates()
{
    // The generator is asked what it can do only once editing has begun; until then every command
    // here is disabled, save included.
    const bool editing = m_isEditing && m_generator;
    m_undoButton->setEnabled(editing && m_generator->canUndo());
    m_redoButton->setEnabled(editing && m_generator->canRedo());
    m_resetButton->setEnabled(editing && m_generator->canResetMask());
    m_similarColorsButton->setEnabled(editing && m_generator->canSelectSimilarColors());
    m_expandContractButton->setEnabled(editing && m_generator->canExpandContract());
    m_saveButton->setEnabled(editing);
}

// --- Actions

void ImageMaskingSheet::save()
{
    // If there is nothing to save yet, the sheet stays open and the image object is left alone.
    if (!m_isEditing || !m_generator || !m_imageObject)
        return;
    const auto& mask = m_generator->maskImageDescriptor();
    // A mask that hides nothing is stored as an empty image, which the constructor treats as no
    // mask when the sheet is next opened.
    if (!mask || m_generator->maskIsCompletelyOpaque())
        m_imageObject->setMaskImageRef(platform::Image());
    else
        m_imageObject->setMaskImageRef(mask->createCGImageRef());
    close();
}

void ImageMaskingSheet::reset()
{
    if (m_isEditing && m_generator)
        m_generator->resetMask();
}

void ImageMaskingSheet::undo()
{
    if (m_isEditing && m_generator)
        m_generator->undo();
}

void ImageMaskingSheet::redo()
{
    if (m_isEditing && m_generator)
        m_generator->redo();
}

void ImageMaskingSheet::expandContract()
{
    // Closing first means that a second click replaces the open widget instead of adding another.
    // It happens even when editing has not begun and nothing new is shown.
    BaseFloatingWidget::closeCurrentlyOpenWidgets();
    if (!m_isEditing)
        return;
    auto widget = std::make_shared<ImageMaskingSheetExpandContractWidget>(this);
    widget->showAttachedToViewWithSizeAndPreferredEdge(m_expandContractButton, QSize(0, 0), BaseFloatingWidget::MinYEdge);
}

void ImageMaskingSheet::selectSimilarColors()
{
    // Also closes an open expand/contract widget, so the two are not shown side by side.
    BaseFloatingWidget::closeCurrentlyOpenWidgets();
    if (!m_isEditing)
        return;
    auto widget = std::make_shared<ImageMaskingSheetSimilarColorsWidget>(this);
    widget->showAttachedToViewWithSizeAndPreferredEdge(m_similarColorsButton, QSize(0, 0), BaseFloatingWidget::MinYEdge);
}

// --- Zoom

void ImageMaskingSheet::zoomPopupButtonDidChange()
{
    // A positive tag is a percentage, so 200 sets the factor 2.0 and ends fit mode; 0 turns fit
    // mode on. With a negative tag the zoom stays as it is, and the call at the end puts the
    // selection right again.
    const int tag = m_zoomPopupButton->currentData().toInt();
    if (tag > 0) {
        m_imageView->setAlwaysZoomToFit(false);
        m_imageView->setZoomFactor(tag / 100.0);
    } else if (tag == 0) {
        m_imageView->setAlwaysZoomToFit(true);
    }
    updateZoomPopupButton();
}

void ImageMaskingSheet::updateZoomForZoomButton(bool zoomIn)
{
    std::vector<int> tags;
    // Entries without a tag are skipped, as toInt would turn their missing data into 0, the tag of
    // zoom to fit.
    for (int i = 0; i < m_zoomPopupButton->count(); ++i)
        if (m_zoomPopupButton->itemData(i).isValid())
            tags.push_back(m_zoomPopupButton->itemData(i).toInt());
    // The rules work in percent, hence the factor 100 here and the division below. No result means
    // there is no further step in that direction; the beep reports it and fit mode is left
    // unchanged.
    const auto step = ImageMaskingSheetViewRules::zoomStep(tags, m_imageView->zoomFactor() * 100, zoomIn);
    if (!step) {
        beep();
        return;
    }
    m_imageView->setAlwaysZoomToFit(false);
    m_imageView->setZoomFactor(*step / 100.0);
    updateZoomPopupButton();
}

void ImageMaskingSheet::updateZoomPopupButton()
{
    if (!m_zoomPopupButton || !m_imageView)
        return;
    // Rounding lets a factor such as 0.9996 match the 100 % preset instead of making a custom
    // entry.
    const int p = int(std::lround(m_imageView->zoomFactor() * 100));
    const auto removeCustom = [&] {
        const int custom = m_zoomPopupButton->findData(kZoomCustomTag);
        const int separator = m_zoomPopupButton->findData(kZoomSeparatorTag);
        if (custom >= 0 && separator >= 0) {
            // The custom entry comes after the separator, so it goes first and the separator's
            // index stays valid. With six fixed entries the separator is at 6 and the custom entry
            // at 7; removing 6 first would move the custom entry to 6 and leave 7 pointing at
            // nothing.
            m_zoomPopupButton->removeItem(custom);
            m_zoomPopupButton->removeItem(separator);
        }
    };
    // Entries and selection may change several times below; listeners should not hear of the
    // states in between.
    const QSignalBlocker blocker(m_zoomPopupButton);
    int match = -1;
    for (int i = 0; i < m_zoomPopupButton->count(); ++i) {
        const QVariant data = m_zoomPopupButton->itemData(i);
        // The test for a positive tag matters for tiny factors: 0.004 rounds to 0, which would
        // otherwise match the zoom-to-fit entry.
        if (data.isValid() && data.toInt() == p && data.toInt() > 0)
            match = i;
    }
    // An exact percentage takes precedence over fit mode: an image that fits at exactly 100 %
    // shows "100 %", one that fits at 63 % shows the fit entry.
    if (match < 0 && m_imageView->alwaysZoomToFit())
        match = m_zoomPopupButton->findData(0);
    if (match >= 0) {
        // The tag is kept rather than the index, because removing entries can shift indexes; the
        // entry is looked up again afterwards.
        const int tag = m_zoomPopupButton->itemData(match).toInt();
        removeCustom();
        m_zoomPopupButton->setCurrentIndex(m_zoomPopupButton->findData(tag));
        return;
    }
    // The separator and the custom entry are added together and once; later odd factors reuse them
    // and change just the text.
    if (m_zoomPopupButton->findData(kZoomCustomTag) < 0) {
        m_zoomPopupButton->insertSeparator(m_zoomPopupButton->count());
        // A separator carries no data of its own; with this tag removeCustom can find it again.
        m_zoomPopupButton->setItemData(m_zoomPopupButton->count() - 1, kZoomSeparatorTag);
        m_zoomPopupButton->addItem(QString(), kZoomCustomTag);
    }
    const int custom = m_zoomPopupButton->findData(kZoomCustomTag);
    // A factor of 0.63 without fit mode ends up here and reads "63 %".
    m_zoomPopupButton->setItemText(custom, QString::asprintf("%d %%", p));
    m_zoomPopupButton->setCurrentIndex(custom);
}
