/*
 * Builds the pages of settings from a few shared control makers, each of which reads its stored
 * value with a fallback and connects a handler that writes a change straight back to the user
 * defaults, with no apply step. buildContentView makes the controls, and nibDidLoad then fills a
 * pop-up or disables rows in it, so the pop-up members are null until loadNib has run. Stored
 * integers pass through preferenceIntegerInRange, so an unusable one shows as its fallback, and
 * showing it does not overwrite it. makePreferencePaneWithClass turns a class name into a new
 * pane.
 */
#include "app/shell/preferences/PreferencePanes.h"

#include "app/inspector/LocalizedText.h"
#include "app/shell/preferences/QuillonFirstLaunchNotification.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "app/sheets/EditCanvasSheet.h"
#include "core/render/MNAppearanceHelper.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gpu/Device.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

QIcon paneIcon(const char* name)
{
    // An image that is not found gives an empty path, and the pane then goes without an icon.
    const std::string path = platform::Bundle::named("app")->pathForImageResource(name, true);
    return path.empty() ? QIcon() : QIcon(QString::fromStdString(path));
}

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standard();
}

bool storedBool(const char* key, bool fallback)
{
    const platform::Value value = defaults().objectForKey(key);
    // Text is refused before toBool can convert it, so a setting stored as a string gives the
    // fallback.
    if (value.asString())
        return fallback;
    return value.toBool().value_or(fallback);
}

QWidget* page()
{
    auto* view = new QWidget;
    view->setMinimumWidth(460);
    return view;
}

QCheckBox* boolControl(QWidget* parent, const QString& title, const char* key, bool fallback)
{
    auto* box = new QCheckBox(title, parent);
    box->setObjectName(key);
    // Set before toggled is connected, so building the pane writes nothing: a fallback stays
    // unstored until the box is clicked.
    box->setChecked(storedBool(key, fallback));
    // The handler holds its own copy of the key's text, so the caller's pointer need not outlive
    // this call.
    QObject::connect(box, &QCheckBox::toggled, [key = std::string(key)](bool on) { defaults().setBoolForKey(on, key); });
    return box;
}

// A pop-up whose items carry the stored number as data; an unknown stored number selects the
// item of fallback.
QComboBox* choiceControl(QWidget* parent, const char* key, const std::vector<std::pair<QString, int>>& items, int fallback)
{
    auto* popup = new QComboBox(parent);
    popup->setObjectName(key);
    for (const auto& [title, value] : items)
        popup->addItem(title, value);
    // items must not be empty, since front() is read here. The range runs from the lowest to the
    // highest number on offer: with the panel places 0 to 6, a stored 9 already becomes the
    // fallback before the search.
    int minimum = items.front().second, maximum = items.front().second;
    for (const auto& item : items) {
        minimum = std::min(minimum, item.second);
        maximum = std::max(maximum, item.second);
    }
    int index = popup->findData(int(preferenceIntegerInRange(key, minimum, maximum, fallback)));
    // A number inside the range can still belong to no item when the numbers have gaps; findData
    // then gives -1.
    if (index < 0)
        index = popup->findData(fallback);
    // Row 0 is the last resort when even the fallback has no item, as an index of -1 would leave
    // the pop-up without a selection.
    popup->setCurrentIndex(std::max(0, index));
    // activated comes only from the user's choices, not from setCurrentIndex, so code can change
    // the selection without writing the setting.
    QObject::connect(popup, &QComboBox::activated, [popup, key = std::string(key)](int row) {
        defaults().setIntegerForKey(popup->itemData(row).toInt(), key);
    });
    return popup;
}

QSpinBox* numberControl(QWidget* parent, const char* key, int minimum, int maximum, int fallback, const QString& suffix)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(key);
    // The range has to be set before the value: a new QSpinBox spans 0 to 99 and setValue clamps,
    // so a stored 300 would turn into 99.
    spin->setRange(minimum, maximum);
    spin->setSuffix(suffix);
    spin->setValue(int(preferenceIntegerInRange(key, minimum, maximum, fallback)));
    // With keyboard tracking, which is on by default, valueChanged also comes while digits are
    // typed: entering 300 in a field from 18 to 1200 stores 30 first and then 300.
    QObject::connect(spin, &QSpinBox::valueChanged, [key = std::string(key)](int value) { defaults().setIntegerForKey(value, key); });
    return spin;
}

// Holds the answer that tests put in place of the device's. While the function is empty,
// supportsSampleCount asks the default device.
PreferencePaneRendering::SampleCountSupport& sampleCountSupport()
{
    static PreferencePaneRendering::SampleCountSupport support;
    return support;
}

bool supportsSampleCount(std::uint32_t count)
{
    if (sampleCountSupport())
        return sampleCountSupport()(count);
    return platform::gpu::Device::systemDefault()->supportsTextureSampleCount(count);
}

} // namespace

std::int64_t preferenceIntegerInRange(const char* key, std::int64_t minimum, std::int64_t maximum, std::int64_t fallback)
{
    const platform::Value value = defaults().objectForKey(key);
    if (!value.isNumber())
        return fallback;
    const auto number = value.toInt64();
    // Both limits are accepted. The comparison as double catches a lost fraction: if 72.5 were
    // read as 72, the two would differ and the fallback is returned instead of a rounded setting.
    if (!number || *number < minimum || *number > maximum || double(*number) != value.doubleValue())
        return fallback;
    return *number;
}

// --- General

QString PreferencePaneGeneral::name() const { return localizedAppText("_PreferencePanes_General"); }
QIcon PreferencePaneGeneral::icon() const { return paneIcon("PreferencePaneGeneral"); }

QWidget* PreferencePaneGeneral::buildContentView()
{
    QWidget* view = page();
    auto* form = new QFormLayout(view);
    m_appearancePopupButton = choiceControl(view, MNAppearanceHelper_UserDefaults_GeneralTintKey,
                                            {{localizedAppText("_PreferencePanes_AppearanceSystem"), 0}, {localizedAppText("_PreferencePanes_AppearanceDark"), 1}, {localizedAppText("_PreferencePanes_AppearanceLight"), 2}}, 0);
    form->addRow(localizedAppText("_PreferencePanes_Appearance"), m_appearancePopupButton);
    auto* systemLabel = new QLabel(localizedAppText("_PreferencePanes_AppearanceSystemHint"), view);
    systemLabel->setObjectName("appearanceUsingSystemAppearanceLabel");
    QFont small = systemLabel->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    systemLabel->setFont(small);
    form->addRow(QString(), systemLabel);
    // The hint belongs to item 0, the system appearance, and is hidden for the other two. The
    // lambda reaches the pop-up through the pane, so the pane has to exist for as long as the
    // view's controls send signals.
    auto updateLabel = [this, systemLabel] { systemLabel->setVisible(m_appearancePopupButton->currentData().toInt() == 0); };
    QObject::connect(m_appearancePopupButton, &QComboBox::currentIndexChanged, view, updateLabel);
    // The stored choice was selected before the connection was made, so its signal has passed and
    // the label needs this first call.
    updateLabel();
    // Left empty here; nibDidLoad fills it once buildContentView has returned.
    m_sizeSuggestionsPopupButton = new QComboBox(view);
    m_sizeSuggestionsPopupButton->setObjectName("sizeSuggestionsPopupButton");
    form->addRow(localizedAppText("_PreferencePanes_NewCanvases"), m_sizeSuggestionsPopupButton);
    auto* current = new QLabel(view);
    current->setObjectName("defaultCanvasSizeLabel");
    form->addRow(QString(), current);
    // Reads the defaults afresh at each call instead of keeping the numbers, so it can be called
    // again after a change. A width that is missing or outside 1 to 100000 shows as 500.
    auto showCurrent = [current] {
        current->setText(localizedAppText(
            "_PreferencePanes_CurrentCanvasSize", {std::to_string(preferenceIntegerInRange("DefaultCanvasWidth", 1, 100000, 500)),
                                                   std::to_string(preferenceIntegerInRange("DefaultCanvasHeight", 1, 100000, 500))}));
    };
    showCurrent();
    // Starts unticked while nothing is stored, in step with noticeURL, which takes a missing
    // consent as a no.
    form->addRow(QString(), boolControl(view, localizedAppText("_PreferencePanes_FirstLaunchNotice"),
                                        QuillonFirstLaunchNotification::kConsentDefaultsKey, false));
    // The campaign server's address (read by the campaign controller under this key). Empty,
    // as it is unless the person sets it, means nothing is ever asked of any server.
    auto* campaigns = new QLineEdit(view);
    campaigns->setObjectName("QNAdsCampaignEndpointURL");
    campaigns->setPlaceholderText("https://example.org/currentcampaign.php");
    campaigns->setText(QString::fromStdString(defaults().stringForKey("QNAdsCampaignEndpointURL").value_or("")));
    // editingFinished comes on Return or when the field loses focus, so a half-typed address is
    // not stored at every key.
    QObject::connect(campaigns, &QLineEdit::editingFinished, view, [campaigns] {
        const std::string address = campaigns->text().trimmed().toStdString();
        // A field with nothing but blanks is empty after trimming. The key is then removed, which
        // puts the setting back to the state of never having been set.
        if (address.empty())
            defaults().removeObjectForKey("QNAdsCampaignEndpointURL");
        else
            defaults().setStringForKey(address, "QNAdsCampaignEndpointURL");
    });
    form->addRow(localizedAppText("_PreferencePanes_CampaignsFrom"), campaigns);
    auto* campaignsNote = new QLabel(localizedAppText("_PreferencePanes_CampaignsNote"), view);
    campaignsNote->setWordWrap(true);
    campaignsNote->setFont(small);
    form->addRow(QString(), campaignsNote);
    // The order matters: the first call writes the chosen size to the defaults, and showCurrent
    // then reads it from there for the label.
    QObject::connect(m_sizeSuggestionsPopupButton, &QComboBox::activated, view, [this, showCurrent] {
        sizeSuggestionsPopupChanged();
        showCurrent();
    });
    return view;
}

void PreferencePaneGeneral::nibDidLoad()
{
    // Dereferences the pop-up made by buildContentView, so this relies on loadNib calling the two
    // in that order.
    EditCanvasSheet::fillSizeSuggestionsPopUp(*m_sizeSuggestionsPopupButton);
}

void PreferencePaneGeneral::sizeSuggestionsPopupChanged()
{
    const QVariant data = m_sizeSuggestionsPopupButton->currentData();
    // Rows that carry no size, and sizes below 1 in either direction, leave the stored size alone.
    // For a row holding the point (800, 600), 800 is stored as the width and 600 as the height.
    if (!data.canConvert<QPoint>() || data.isNull())
        return;
    const QPoint size = data.toPoint();
    if (size.x() < 1 || size.y() < 1)
        return;
    defaults().setIntegerForKey(size.x(), "DefaultCanvasWidth");
    defaults().setIntegerForKey(size.y(), "DefaultCanvasHeight");
}

// --- Colour picker

QString PreferencePaneColorPicker::name() const { return localizedAppText("_PreferencePanes_ColorPicker"); }
QIcon PreferencePaneColorPicker::icon() const { return paneIcon("PreferencePaneColorPicker"); }

QWidget* PreferencePaneColorPicker::buildContentView()
{
    QWidget* view = page();
    auto* layout = new QVBoxLayout(view);
    // Both boxes are ticked while nothing is stored for them.
    layout->addWidget(boolControl(view, localizedAppText("_PreferencePanes_ShowOtherColours"), "ShowOtherColorsOnColorWheel", true));
    layout->addWidget(boolControl(view, localizedAppText("_PreferencePanes_SnapToOtherColours"), "SnapToOtherColorsOnColorWheel", true));
    // Takes up the spare height, so the boxes stay together at the top of the page.
    layout->addStretch(1);
    return view;
}

// --- Layout

QString PreferencePaneLayout::name() const { return localizedAppText("_PreferencePanes_Layout"); }
QIcon PreferencePaneLayout::icon() const { return paneIcon("PreferencePaneLayout"); }

void PreferencePaneLayout::setDefaultPreferences()
{
    SubViewPlacementSettings::setStandardSubViewPlacementValuesInPreferences();
}

QWidget* PreferencePaneLayout::buildContentView()
{
    QWidget* view = page();
    auto* form = new QFormLayout(view);
    // The numbers, not the titles or the row order, are what gets stored, so each has to keep its
    // meaning when entries are moved or reworded. The placement defaults passed as fallbacks below
    // use the same numbering.
    const std::vector<std::pair<QString, int>> places = {
        {localizedAppText("_PreferencePanes_PlaceLeftTop"), 0},       {localizedAppText("_PreferencePanes_PlaceLeftBottom"), 1},
        {localizedAppText("_PreferencePanes_PlaceRightTop"), 2},      {localizedAppText("_PreferencePanes_PlaceRightBottom"), 3},
        {localizedAppText("_PreferencePanes_PlaceToolColumn"), 4},     {localizedAppText("_PreferencePanes_PlaceFloatingWindow"), 5},
        {localizedAppText("_PreferencePanes_PlaceHidden"), 6},
    };
    const std::pair<const char*, const char*> panels[] = {
        {"LayersContentView", "_PreferencePanes_PanelLayers"},
        {"InspectorContentView", "_PreferencePanes_PanelInspector"},
        {"StylesContentView", "_PreferencePanes_PanelStyles"},
        {"SharedFilterCollectionsContentView", "_PreferencePanes_PanelFilterCollections"},
        {"StylePresetsContentView", "_PreferencePanes_PanelStylePresets"},
        {"ToolsContentView", "_PreferencePanes_PanelTools"},
    };
    for (const auto& [className, title] : panels) {
        static std::vector<std::string> keys; // the controls keep their key's text
        keys.push_back(SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(className));
        // choiceControl copies the key's text into the object name and the handler before it
        // returns, so it does no harm that a later push_back may move the strings.
        form->addRow(localizedAppText(title), choiceControl(view, keys.back().c_str(), places,
                                          int(SubViewPlacementSettings::defaultSubViewPlacementForSubViewClassName(className))));
    }
    return view;
}

// --- Rendering

void PreferencePaneRendering::setSampleCountSupportForTesting(SampleCountSupport support)
{
    // Affects later questions only: a pane that is already built keeps its default and its enabled
    // rows. Passing an empty function brings the device's own answer back.
    sampleCountSupport() = std::move(support);
}

QString PreferencePaneRendering::name() const { return localizedAppText("_PreferencePanes_Rendering"); }
QIcon PreferencePaneRendering::icon() const { return paneIcon("PreferencePaneRendering"); }

QWidget* PreferencePaneRendering::buildContentView()
{
    QWidget* view = page();
    auto* form = new QFormLayout(view);
    const std::vector<std::pair<QString, int>> methods = {
        {localizedAppText("_PreferencePanes_SmoothingNone"), 0},
        {localizedAppText("_PreferencePanes_Smoothing2x"), 1},
        {localizedAppText("_PreferencePanes_Smoothing4x"), 2},
        {localizedAppText("_PreferencePanes_SmoothingFXAA"), 3}};
    // These are item numbers, not sample counts. A device that takes 4 samples gives item 2 (4x),
    // one that takes only 2 gives item 1 (2x), and one that takes neither gives item 3 (FXAA).
    const int nonRetinaDefault = supportsSampleCount(4) ? 2 : (supportsSampleCount(2) ? 1 : 3);
    m_nonRetinaAAModePopup = choiceControl(view, "MNAntiAliasingMethodForNonRetinaScreens", methods, nonRetinaDefault);
    // FXAA smooths the finished picture and needs no multisampled texture, so this fallback does
    // not depend on the device.
    m_retinaAAModePopup = choiceControl(view, "MNAntiAliasingMethodForRetinaScreens", methods, 3);
    form->addRow(localizedAppText("_PreferencePanes_StandardScreens"), m_nonRetinaAAModePopup);
    form->addRow(localizedAppText("_PreferencePanes_HighResolutionScreens"), m_retinaAAModePopup);
    return view;
}

void PreferencePaneRendering::nibDidLoad()
{
    const bool two = supportsSampleCount(2);
    const bool four = supportsSampleCount(4);
    for (QComboBox* popup : {m_nonRetinaAAModePopup, m_retinaAAModePopup}) {
        // A QComboBox uses a QStandardItemModel unless it is given another model, and
        // choiceControl gives it none, so the cast succeeds. Single rows can be disabled only
        // through their items.
        auto* model = qobject_cast<QStandardItemModel*>(popup->model());
        for (int row = 0; row < popup->count(); ++row) {
            const int tag = popup->itemData(row).toInt();
            // Rows are recognised by their stored number, so their order is free; items 0 and 3
            // stay enabled on every device. Disabling a row does not change the selection: a 2
            // stored earlier stays selected and stored even where 4 samples are not supported.
            if (tag == 1)
                model->item(row)->setEnabled(two);
            else if (tag == 2)
                model->item(row)->setEnabled(four);
        }
    }
}

// --- Clipboard

QString PreferencePaneClipboard::name() const { return localizedAppText("_PreferencePanes_Clipboard"); }
QIcon PreferencePaneClipboard::icon() const { return paneIcon("PreferencePaneClipboard"); }

QWidget* PreferencePaneClipboard::buildContentView()
{
    QWidget* view = page();
    auto* form = new QFormLayout(view);
    // A stored number outside the limits is replaced, not clamped: 2400 shows as 72, not as 1200.
    form->addRow(localizedAppText("_PreferencePanes_ClipboardResolution"), numberControl(view, "CopyToClipboardResolution", 18, 1200, 72, localizedAppText("_PreferencePanes_ClipboardResolutionUnit")));
    form->addRow(localizedAppText("_PreferencePanes_ClipboardSmoothing"), numberControl(view, "CopyToClipboardAntiAliasing", 1, 8, 2, localizedAppText("_PreferencePanes_ClipboardSmoothingUnit")));
    form->addRow(QString(), boolControl(view, localizedAppText("_PreferencePanes_ClipboardTransparent"), "CopyToClipboardTransparentBackground", true));
    return view;
}

std::unique_ptr<HVBasePreferencePane> makePreferencePaneWithClass(const std::string& className)
{
    // Names have to match exactly, including case, and a new kind of pane needs its own branch to
    // be found. The caller owns the pane, whose controls do not exist until they are first needed.
    if (className == "PreferencePaneGeneral")
        return std::make_unique<PreferencePaneGeneral>();
    if (className == "PreferencePaneColorPicker")
        return std::make_unique<PreferencePaneColorPicker>();
    if (className == "PreferencePaneLayout")
        return std::make_unique<PreferencePaneLayout>();
    if (className == "PreferencePaneRendering")
        return std::make_unique<PreferencePaneRendering>();
    if (className == "PreferencePaneClipboard")
        return std::make_unique<PreferencePaneClipboard>();
    return nullptr;
}
