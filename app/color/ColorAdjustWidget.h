#pragma once

// Adjusts every colour of the selected objects at once: three sliders shift the hue (shown as
// degrees), scale the saturation and shift the brightness from the neutral 0, 1 and 0, and the
// wheel below shows the colours as dots to select, drag to new hues and saturations, and give a
// single colour another brightness. Everything done while the widget is open is one undo step,
// closed when the widget closes (which tears the controller down: a closed widget does not
// open again).

#include "core/canvas/qt/BaseFloatingWidget.h"

#include <QPointer>

#include <memory>
#include <string>

class ColorAdjustWidgetMultiColorEditView;
class MNColorAdjustController;
class QLabel;
class QSlider;

class ColorAdjustWidget : public BaseFloatingWidget {
public:
    static constexpr int kContentWidth = 260;
    static constexpr int kMultiColorEditViewHeight = 200;
    // Slider steps per unit of value.
    static constexpr int kSteps = 1000;

    ColorAdjustWidget();
    ~ColorAdjustWidget() override;

    void initWithColorAdjustController(const std::shared_ptr<MNColorAdjustController>& controller);
    const std::shared_ptr<MNColorAdjustController>& controller() const { return m_controller; }

    void sliderChanged();
    void updateLabels();
    void updateForChangedColors();

    // The label texts for the values (the hue in degrees).
    static std::string hueLabelForHueAdjust(double hueAdjust);
    static std::string saturationLabelForSaturationFactor(double factor);
    static std::string brightnessLabelForBrightnessAdjust(double brightness);

    // Made when the widget opens.
    QSlider* hueSlider() const;
    QSlider* saturationSlider() const;
    QSlider* brightnessSlider() const;
    QLabel* hueLabel() const;
    QLabel* saturationLabel() const;
    QLabel* brightnessLabel() const;
    ColorAdjustWidgetMultiColorEditView* multiColorEditView() const;

protected:
    QWidget* createContentView(QWidget* parent) override;
    std::string nibName() const override { return "ColorAdjustWidget"; }
    void nibDidLoad() override;
    void widgetWillClose() override;

private:
    void tearDownEditViewAndController();

    std::shared_ptr<MNColorAdjustController> m_controller;
    std::shared_ptr<int> m_observationOwner;
    QPointer<QSlider> m_hueSlider;
    QPointer<QSlider> m_saturationSlider;
    QPointer<QSlider> m_brightnessSlider;
    QPointer<QLabel> m_hueLabel;
    QPointer<QLabel> m_saturationLabel;
    QPointer<QLabel> m_brightnessLabel;
    QPointer<QWidget> m_multiColorEditViewContainerView;
    QPointer<ColorAdjustWidgetMultiColorEditView> m_multiColorEditView;
};
