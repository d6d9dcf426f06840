#pragma once

// The colour editor inside the picker: a hue and saturation wheel, a vertical lightness slider,
// red, green, blue and alpha sliders, and three buttons (screen pipette, the colour dialog,
// alternate colour suggestions). It holds the colour as hue, saturation, value and alpha and
// reports each change through three actions: will begin, changed, did end. The owner sets all
// three; each gets the chooser.
//
// All four components start at -1, so the first colour set always counts as a change (also
// black). Frames are y-up; the subviews follow the chooser's size as their margins say.

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class ColorPickerColorChooserColorSliderView;
class ColorPickerColorChooserColorWheelView;
class ColorPickerView;
class MNColor;
class QToolButton;

class ColorPickerColorChooserView : public QWidget {
public:
    using Action = std::function<void(ColorPickerColorChooserView*)>;

    explicit ColorPickerColorChooserView(QWidget* parent = nullptr);
    ~ColorPickerColorChooserView() override;

    // The width times 1.25, truncated.
    static std::int64_t bestFrameHeightForWidth(std::int64_t width);

    float h() const { return m_h; }
    float s() const { return m_s; }
    float v() const { return m_v; }
    float a() const { return m_a; }
    // Without calling the target.
    void setHAndSAndVAndA(float h, float s, float v, float a);
    // A value below 0 keeps the hue and saturation; components outside 0 ... 1 are limited to it
    // and a NaN counts as 0.
    void setHAndSAndVAndAAndCallTarget(float h, float s, float v, float a, bool callTarget);

    ColorPickerView* colorPickerView() const { return m_colorPickerView; }
    void setColorPickerView(ColorPickerView* view) { m_colorPickerView = view; }
    void setWillBeginChangingAction(Action action) { m_willBeginChangingAction = std::move(action); }
    void setAction(Action action) { m_action = std::move(action); }
    void setDidEndChangingAction(Action action) { m_didEndChangingAction = std::move(action); }

    const std::vector<std::shared_ptr<MNColor>>& otherColorsToDisplay() const;
    void setOtherColorsToDisplay(const std::vector<std::shared_ptr<MNColor>>& colors);
    bool shouldDisplayAlternateColorSuggestionsButton() const { return m_shouldDisplayAlternateColorSuggestionsButton; }
    void setShouldDisplayAlternateColorSuggestionsButton(bool display);

    // From the wheel.
    void colorWheelWillBeginChangingColor();
    void colorWheelDidChangeColorToHAndSAndV(float h, float s, float v);
    void colorWheelDidEndChangingColor();

    // From the sliders.
    void sliderWillBeginChange(ColorPickerColorChooserColorSliderView* slider);
    void sliderDidEndChange(ColorPickerColorChooserColorSliderView* slider);
    void lightnessSliderChanged(ColorPickerColorChooserColorSliderView* slider);
    void redSliderChanged(ColorPickerColorChooserColorSliderView* slider);
    void greenSliderChanged(ColorPickerColorChooserColorSliderView* slider);
    void blueSliderChanged(ColorPickerColorChooserColorSliderView* slider);
    void alphaSliderChanged(ColorPickerColorChooserColorSliderView* slider);

    // The buttons: the pipette, the colour dialog, the alternate palettes.
    void pickColorFromScreen();
    void pickColorFromApplePicker();
    void pickColorAlternateColorSuggestions();

    ColorPickerColorChooserColorWheelView* colorWheelView() const { return m_colorWheelView; }
    ColorPickerColorChooserColorSliderView* lightnessSlider() const { return m_lightnessSlider; }
    ColorPickerColorChooserColorSliderView* redSlider() const { return m_redSlider; }
    ColorPickerColorChooserColorSliderView* greenSlider() const { return m_greenSlider; }
    ColorPickerColorChooserColorSliderView* blueSlider() const { return m_blueSlider; }
    ColorPickerColorChooserColorSliderView* alphaSlider() const { return m_alphaSlider; }
    QToolButton* pickColorFromScreenButton() const { return m_pickColorFromScreenButton; }
    QToolButton* pickColorFromApplePickerButton() const { return m_pickColorFromApplePickerButton; }
    QToolButton* pickColorFromAlternateColorSuggestionsButton() const
    {
        return m_pickColorFromAlternateColorSuggestionsButton;
    }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutSubviews();
    void sendAction(const Action& action);
    void rgbSliderChanged(int component, float value);

    ColorPickerColorChooserColorWheelView* m_colorWheelView = nullptr;
    ColorPickerColorChooserColorSliderView* m_lightnessSlider = nullptr;
    ColorPickerColorChooserColorSliderView* m_redSlider = nullptr;
    ColorPickerColorChooserColorSliderView* m_greenSlider = nullptr;
    ColorPickerColorChooserColorSliderView* m_blueSlider = nullptr;
    ColorPickerColorChooserColorSliderView* m_alphaSlider = nullptr;
    QToolButton* m_pickColorFromScreenButton = nullptr;
    QToolButton* m_pickColorFromApplePickerButton = nullptr;
    QToolButton* m_pickColorFromAlternateColorSuggestionsButton = nullptr;
    float m_h = -1;
    float m_s = -1;
    float m_v = -1;
    float m_a = -1;
    ColorPickerView* m_colorPickerView = nullptr; // not owned
    Action m_willBeginChangingAction;
    Action m_action;
    Action m_didEndChangingAction;
    bool m_shouldDisplayAlternateColorSuggestionsButton = false;
};
