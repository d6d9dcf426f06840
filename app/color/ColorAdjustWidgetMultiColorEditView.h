#pragma once

// The lower part of the colour adjust widget: the multi-colour wheel, and under it a brightness
// slider for a single selected colour (from black to the colour at full value), hidden unless
// exactly one colour is selected. Coordinates are y-up, as the layout is specified.

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class ColorAdjustWidget;
class ColorAdjustWidgetMultiColorEditViewWheelView;
class ColorPickerColorChooserColorSliderView;
class MNColor;
class MNColorsContainer;

class ColorAdjustWidgetMultiColorEditView : public QWidget {
public:
    using ColorList = std::vector<std::shared_ptr<MNColor>>;

    static constexpr int kSliderHeight = 16;
    static constexpr int kWheelOffset = 28;

    explicit ColorAdjustWidgetMultiColorEditView(QWidget* parent = nullptr);
    ~ColorAdjustWidgetMultiColorEditView() override;

    void initWithFrameAndColorAdjustWidget(const QRect& frame, ColorAdjustWidget* widget);
    // Stops hearing the wheel and tears it down; harmless twice.
    void teardown();

    const ColorList& colors() const { return m_colors; }
    void setColors(const ColorList& colors);
    ColorAdjustWidgetMultiColorEditViewWheelView* colorWheelView() const;
    ColorPickerColorChooserColorSliderView* brightnessSliderView() const;
    ColorAdjustWidget* colorAdjustWidget() const { return m_colorAdjustWidget; }

    void brightnessSliderChanged();
    void brightnessSliderBegan();
    void brightnessSliderEnd();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void selectedColorsDidChange();
    void layoutSubviews();

    ColorAdjustWidget* m_colorAdjustWidget = nullptr;
    QPointer<ColorAdjustWidgetMultiColorEditViewWheelView> m_colorWheelView;
    QPointer<ColorPickerColorChooserColorSliderView> m_brightnessSliderView;
    ColorList m_colors;
    std::shared_ptr<MNColorsContainer> m_suspendedForSlider;
};
