/*
 * Builds the snapping panel from a table of switches and keeps its controls and the canvas
 * container in step. A user's change goes from a control's signal to the container's setter. The
 * way back is updateControls, which reads the container and runs on load, after a toggle and after
 * undo or redo. m_updating tells the two directions apart, so showing a value does not write it
 * again. A slider drag is wrapped in an undo group that opens on press and closes on release, on
 * closing or on destruction.
 */
#include "app/inspector/SnappingConfigurationWidget.h"

#include "core/helpers/HVUndoManagerHelper.h"
#include "core/model/MNObjectsContainer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWidth = 300;
constexpr int kMargin = 10;
constexpr const char* kSliderGroupLabel = "Snapping Slider";

// One row ties a check box to its label and to the container's accessors through member pointers,
// so a plain on/off setting needs a row here and no handler of its own.
struct Switch {
    const char* key;
    const char* textKey;
    const char* bundle;
    bool (MNObjectsContainer::*getter)() const;
    void (MNObjectsContainer::*setter)(bool);
};

// The row order is also the order of m_switches, and updateControls pairs the two by index. The
// "snapToCanvasBorders" row marks where createContentView inserts the sliders and the pop-up.
const std::vector<Switch>& switches()
{
    static const std::vector<Switch> table{
        {"snappingEnabled", "_SnappingEnabled", "core", &MNObjectsContainer::snappingEnabled, &MNObjectsContainer::setSnappingEnabled},
        {"snapToObjects", "_SnapToObjects", "core", &MNObjectsContainer::snapToObjects, &MNObjectsContainer::setSnapToObjects},
        {"snapToGrid", "_SnapToGrid", "core", &MNObjectsContainer::snapToGrid, &MNObjectsContainer::setSnapToGrid},
        {"snapToCanvasBorders", "_SnapToCanvasBorders", "core", &MNObjectsContainer::snapToCanvasBorders,
         &MNObjectsContainer::setSnapToCanvasBorders},
        {"distanceSnappingEnabled", "_SnappingConfigurationWidget_DistanceSnapping", "app",
         &MNObjectsContainer::distanceSnappingEnabled, &MNObjectsContainer::setDistanceSnappingEnabled},
        {"rotationSnappingEnabled", "_RotationSnappingEnabled", "core", &MNObjectsContainer::rotationSnappingEnabled,
         &MNObjectsContainer::setRotationSnappingEnabled},
        {"rotationSnappingToOtherObjectsEnabled", "_RotationSnappingToOtherObjectsEnabled", "core",
         &MNObjectsContainer::rotationSnappingToOtherObjectsEnabled, &MNObjectsContainer::setRotationSnappingToOtherObjectsEnabled},
    };
    return table;
}

QString text(const char* bundleName, const char* key)
{
    // A bundle that is not found gives an empty label, and the control is still created.
    auto bundle = platform::Bundle::named(bundleName);
    return QString::fromStdString(bundle ? bundle->localizedStringForKey(key, "") : std::string());
}

} // namespace

SnappingConfigurationWidget::~SnappingConfigurationWidget()
{
    // Covers destruction in the middle of a drag, which would otherwise leave the undo group open.
    // The container member is still alive here, because members are destroyed after this body.
    endSliderDrag();
}

void SnappingConfigurationWidget::initWithObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    m_objectsContainer = container;
}

const std::vector<std::string>& SnappingConfigurationWidget::switchKeys()
{
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> list;
        for (const auto& entry : switches())
            list.emplace_back(entry.key);
        return list;
    }();
    return keys;
}

QCheckBox* SnappingConfigurationWidget::checkBoxForKey(const std::string& key) const
{
    // A linear search by object name; the result is null for an unknown key and before the content
    // view is built.
    for (QCheckBox* box : m_switches)
        if (box->objectName().toStdString() == key)
            return box;
    return nullptr;
}

QWidget* SnappingConfigurationWidget::createContentView(QWidget* parent)
{
    // The controls are children of this widget and are deleted with it; the members only point to
    // them.
    auto* content = new QWidget(parent);
    content->setObjectName("SnappingConfigurationWidgetContent");
    int y = kMargin;
    const int inner = kWidth - 2 * kMargin;
    for (const auto& entry : switches()) {
        auto* box = new QCheckBox(text(entry.bundle, entry.textKey), content);
        box->setObjectName(entry.key);
        // The sub-switches sit under the switch they depend on.
        const bool indented = std::string(entry.key) != "snappingEnabled" && std::string(entry.key) != "rotationSnappingEnabled";
        // An indented box starts 18 further right and is 18 narrower (x 28, width 262), so both
        // kinds end at x 290.
        box->setGeometry(kMargin + (indented ? 18 : 0), y, inner - (indented ? 18 : 0), 22);
        const auto setter = entry.setter;
        // updateControls runs after the write, so dependent controls are enabled or disabled at
        // once and the box shows what the container really holds.
        QObject::connect(box, &QCheckBox::toggled, content, [this, setter](bool on) {
            if (!m_updating && m_objectsContainer)
                (m_objectsContainer.get()->*setter)(on);
            updateControls();
        });
        m_switches.push_back(box);
        y += 24;
        if (std::string(entry.key) == "snapToCanvasBorders") {
            // Radius, strength and group mode belong to snapping itself, before distance and rotation.
            auto addSlider = [&](const char* textKey, const char* name, int minimum, int maximum) {
                auto* label = new QLabel(text("core", textKey), content);
                label->setGeometry(kMargin + 18, y, 130, 22);
                auto* slider = new QSlider(Qt::Horizontal, content);
                slider->setObjectName(name);
                slider->setRange(minimum, maximum);
                slider->setGeometry(kMargin + 150, y, inner - 150, 22);
                // Pressing and releasing the handle bracket the drag; valueChanged may fire many
                // times in between, all inside one undo group.
                QObject::connect(slider, &QSlider::sliderPressed, content, [this] { beginSliderDrag(); });
                QObject::connect(slider, &QSlider::sliderReleased, content, [this] { endSliderDrag(); });
                y += 26;
                return slider;
            };
            m_thresholdSlider = addSlider("_SnappingRadius", "snappingThreshold", kThresholdStepsPerPoint * 1,
                                          kThresholdStepsPerPoint * 20);
            m_aggressivenessSlider = addSlider("_SnappingThreshold", "snappingAggressiveness", 0, kAggressivenessSteps);
            // Connected after setRange, which raises the slider from 0 to its minimum of 10 and
            // would otherwise write a radius of 1 to the canvas. A position of 73 writes 7.3.
            QObject::connect(m_thresholdSlider, &QSlider::valueChanged, content, [this](int value) {
                if (!m_updating && m_objectsContainer)
                    m_objectsContainer->setSnappingThreshold(float(value) / float(kThresholdStepsPerPoint));
            });
            QObject::connect(m_aggressivenessSlider, &QSlider::valueChanged, content, [this](int value) {
                if (!m_updating && m_objectsContainer)
                    m_objectsContainer->setSnappingAggressiveness(float(value) / float(kAggressivenessSteps));
            });
            auto* label = new QLabel(text("core", "_SnappingGroupMode"), content);
            label->setGeometry(kMargin + 18, y, 130, 24);
            m_groupModePopUp = new QComboBox(content);
            m_groupModePopUp->setObjectName("snappingGroupMode");
            // The entry's index is the group mode.
            for (const char* key : {"_SnappingGroupMode_AllObjects", "_SnappingGroupMode_PriorizeObjectsInSameGroup",
                                    "_SnappingGroupMode_OnlyObjectsInSameGroup"})
                m_groupModePopUp->addItem(text("core", key));
            m_groupModePopUp->setGeometry(kMargin + 150, y, inner - 150, 24);
            // Connected after the entries are added, since the first addItem selects index 0 and
            // would write that mode. Qt reports -1 when no entry is selected, hence the check.
            QObject::connect(m_groupModePopUp, &QComboBox::currentIndexChanged, content, [this](int index) {
                if (!m_updating && m_objectsContainer && index >= 0)
                    m_objectsContainer->setSnappingGroupMode(index);
            });
            y += 34;
        }
    }
    // With seven switches y ends at 264 (10 + 7 * 24 + 2 * 26 + 34), which gives a height of 272.
    content->resize(kWidth, y + kMargin - 2);
    return content;
}

// The container has to be set before this runs; without it the controls stay unfilled and no undo
// observer is added.
void SnappingConfigurationWidget::nibDidLoad()
{
    BaseFloatingWidget::nibDidLoad();
    updateControls();
    observeUndo();
}

void SnappingConfigurationWidget::observeUndo()
{
    auto undoManager = m_objectsContainer ? m_objectsContainer->undoManager() : nullptr;
    if (!undoManager)
        return;
    // Only notifications sent by this canvas's undo manager are observed, so an undo elsewhere
    // does not refresh the panel.
    for (const char* name : {platform::UndoManager::kDidUndoNotification, platform::UndoManager::kDidRedoNotification})
        m_undoObservers.push_back(platform::NotificationCenter::defaultCenter().addObserver(
            name, undoManager.get(), [this](const platform::Notification&) { updateControls(); }));
}

void SnappingConfigurationWidget::updateControls()
{
    // The sliders and the pop-up are created in the same pass as the switches, so a filled
    // m_switches means their pointers are set too.
    if (!m_objectsContainer || m_switches.empty())
        return;
    // setChecked can emit toggled, whose handler calls this method again. Restoring the earlier
    // value instead of false keeps the outer call guarded when the inner one returns.
    const bool wasUpdating = m_updating;
    m_updating = true;
    const MNObjectsContainer& canvas = *m_objectsContainer;
    for (std::size_t index = 0; index < switches().size() && index < m_switches.size(); ++index)
        m_switches[index]->setChecked((canvas.*switches()[index].getter)());
    const bool snapping = canvas.snappingEnabled();
    for (const char* key : {"snapToObjects", "snapToGrid", "snapToCanvasBorders", "distanceSnappingEnabled"})
        if (QCheckBox* box = checkBoxForKey(key))
            box->setEnabled(snapping);
    if (QCheckBox* box = checkBoxForKey("rotationSnappingToOtherObjectsEnabled"))
        box->setEnabled(canvas.rotationSnappingEnabled());
    // Rounding finds the nearest step, as 7.3 * 10 may fall just below 73 in floating point. The
    // slider limits a radius of 25 to 20, and m_updating keeps that 20 from being written back.
    m_thresholdSlider->setValue(int(std::lround(canvas.snappingThreshold() * kThresholdStepsPerPoint)));
    m_aggressivenessSlider->setValue(int(std::lround(canvas.snappingAggressiveness() * kAggressivenessSteps)));
    // The pop-up has three entries, so a mode outside 0 to 2 shows the nearest one.
    m_groupModePopUp->setCurrentIndex(std::clamp(canvas.snappingGroupMode(), 0, 2));
    m_thresholdSlider->setEnabled(snapping);
    m_aggressivenessSlider->setEnabled(snapping);
    m_groupModePopUp->setEnabled(snapping);
    m_updating = wasUpdating;
}

void SnappingConfigurationWidget::beginSliderDrag()
{
    // Groups do not nest, and the flag is set only once a group was really opened, so
    // endSliderDrag cannot close one that was never begun.
    if (m_sliderGroupIsOpen || !m_objectsContainer)
        return;
    auto undoManager = m_objectsContainer->undoManager();
    if (!undoManager)
        return;
    HVUndoManagerHelper::beginUndoGroupInUndoManagerWithContextLabel(undoManager, kSliderGroupLabel);
    m_sliderGroupIsOpen = true;
}

void SnappingConfigurationWidget::endSliderDrag()
{
    if (!m_sliderGroupIsOpen)
        return;
    // Cleared first, so release, closing and destruction can each call this and the group ends
    // once. The label is the same one the group was opened with.
    m_sliderGroupIsOpen = false;
    HVUndoManagerHelper::endUndoGroupInUndoManagerWithContextLabel(m_objectsContainer ? m_objectsContainer->undoManager() : nullptr,
                                                                   kSliderGroupLabel);
}

void SnappingConfigurationWidget::widgetWillClose()
{
    // The drag ends while the container and its undo manager are still at hand, before the
    // observers are dropped and the base class closes.
    endSliderDrag();
    m_undoObservers.clear();
    BaseFloatingWidget::widgetWillClose();
}
