#pragma once

// A number with a slider and a small value field. A range within 0 ... 1 is shown and typed as
// a whole percentage (unless values are rounded); "RoundValue" rounds to whole numbers, halves
// away from zero. Writes 32-bit floats, while dragging unless "Continuous" is NO; a drag is
// reported to the view's host as one continuous change.

#include "app/inspector/BaseTextDescriptionValueEditor.h"

class PropertyEditorViewSlider;
class PropertyEditorViewTextField;

class SliderValueEditor : public BaseTextDescriptionValueEditor {
public:
    static constexpr int kMinimumHeight = 22;

    void buildContent() override;
    void layoutContent() override;
    void valueInTargetDidChange() override;
    void setEnable(bool enabled) override;
    void teardown() override;
    std::string type() const override { return "Slider"; }
    std::int64_t requiredHeightForWidth(double width) const override;
    QWidget* controlForKeyViewChain() const override;

    PropertyEditorViewSlider* slider() const { return m_slider; }
    PropertyEditorViewTextField* sliderValueTextField() const { return m_sliderValueTextField; }
    bool roundValue() const { return m_roundValue; }
    bool percentageValue() const { return m_percentageValue; }

    // Halves away from zero: 2.5 gives 3, -2.5 gives -3.
    static float roundedValue(float value);

    // The slider moved (sent while dragging when continuous, else on release).
    void sliderChanged();
    // The user changed the field's text.
    void controlTextDidChange();

private:
    void updateSliderValue();
    void updateValue();

    PropertyEditorViewSlider* m_slider = nullptr;
    PropertyEditorViewTextField* m_sliderValueTextField = nullptr;
    bool m_roundValue = false;
    bool m_percentageValue = false;
    bool m_controlTextIsChanging = false;
};
