#pragma once

// The canvas's snapping settings as a floating widget of the canvas button bar: seven switches,
// the snapping radius and strength as sliders, and the group mode as a pop-up. Every control
// writes through the canvas's setter (which records the undo step); an undo or redo while the
// widget is open shows the canvas's values again. A slider drag is one undo step.

#include "core/canvas/qt/BaseFloatingWidget.h"
#include "platform/foundation/ObserverToken.h"

#include <memory>
#include <string>
#include <vector>

class MNObjectsContainer;
class QCheckBox;
class QComboBox;
class QSlider;

class SnappingConfigurationWidget : public BaseFloatingWidget {
public:
    // Slider steps: the radius runs from 1 to 20 points in tenths, the strength from 0 to 1 in hundredths.
    static constexpr int kThresholdStepsPerPoint = 10;
    static constexpr int kAggressivenessSteps = 100;

    SnappingConfigurationWidget() = default;
    ~SnappingConfigurationWidget() override;
    void initWithObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container);

    const std::shared_ptr<MNObjectsContainer>& objectsContainer() const { return m_objectsContainer; }
    // The keys of the switches, in their order; each check box is named after its key.
    static const std::vector<std::string>& switchKeys();
    QCheckBox* checkBoxForKey(const std::string& key) const;
    QSlider* thresholdSlider() const { return m_thresholdSlider; }
    QSlider* aggressivenessSlider() const { return m_aggressivenessSlider; }
    QComboBox* groupModePopUp() const { return m_groupModePopUp; }
    // Shows the canvas's current values.
    void updateControls();

protected:
    QWidget* createContentView(QWidget* parent) override;
    std::string nibName() const override { return "SnappingConfigurationWidget"; }
    void nibDidLoad() override;
    void widgetWillClose() override;

private:
    void observeUndo();
    void beginSliderDrag();
    void endSliderDrag();

    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    std::vector<QCheckBox*> m_switches;
    QSlider* m_thresholdSlider = nullptr;
    QSlider* m_aggressivenessSlider = nullptr;
    QComboBox* m_groupModePopUp = nullptr;
    std::vector<platform::ObserverToken> m_undoObservers;
    bool m_updating = false;
    bool m_sliderGroupIsOpen = false;
};
