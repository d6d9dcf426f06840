/*
 * Edits one float property with a slider and a small number field beside it. A slider move writes
 * the value and then refreshes the field; typed text is converted back from display units, put
 * into the slider and written by the same updateValue. The slider is therefore what both paths
 * read the new value from. The widgets exist only between buildContent and teardown, and the
 * methods that use them check for that.
 */
#include "app/inspector/SliderValueEditor.h"

#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorAppearance.h"
#include "app/inspector/PropertyEditorView.h"
#include "app/inspector/PropertyEditorViewSlider.h"
#include "app/inspector/PropertyEditorViewTextField.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include <cmath>

namespace Keys = MNPropertyDescriptionKeys;
using platform::Value;

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
float SliderValueEditor::roundedValue(float value)
{
    return std::round(value);
}

void SliderValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    const platform::ValueDictionary& description = valueDescription();
    m_roundValue = PropertyDescription::boolean(description, Keys::kRoundValue);
    const float minimum = static_cast<float>(PropertyDescription::number(description, Keys::kMinValue).value_or(0));
    const float maximum = static_cast<float>(PropertyDescription::number(description, Keys::kMaxValue).value_or(0));
    // A range within 0 to 1 that is not rounded is shown as a percentage, so a slider from 0 to
    // 0.5 reads 0 to 50.
    m_percentageValue = minimum >= 0.0f && maximum <= 1.0f && !m_roundValue;

    m_slider = new PropertyEditorViewSlider(this);
    m_slider->setObjectName("Slider");
    m_slider->setMinimumAndMaximum(minimum, maximum);
    // Set before the change action is attached, so filling in the current value cannot cause a
    // write.
    m_slider->setFloatValue(targetValue().floatValue());
    if (m_roundValue)
        m_slider->setFloatValue(roundedValue(m_slider->floatValue()));
    const platform::Value continuous = PropertyDescription::value(description, Keys::kContinuous);
    // A missing entry counts as true; tracking is off only when the description says so.
    m_slider->setTracking(continuous.isNull() || continuous.boolValue());
    m_slider->setValueChangedAction([this] { sliderChanged(); });
    // A drag is one continuous change: the host may make its writes one undo step.
    m_slider->setBeginAction([this] {
        if (PropertyEditorView* view = propertyEditorView())
            view->callDelegateForBeginContinousChangeOfProperty(valueTargetKey());
    });
    m_slider->setEndAction([this] {
        if (PropertyEditorView* view = propertyEditorView())
            view->callDelegateForEndContinousChangeOfProperty(valueTargetKey());
    });
    m_slider->show();

    m_sliderValueTextField = new PropertyEditorViewTextField(this);
    m_sliderValueTextField->setObjectName("SliderValueField");
    m_sliderValueTextField->setFont(PropertyEditorAppearance::systemFontOfSize(9));
    m_sliderValueTextField->setAlignment(Qt::AlignCenter);
    // textEdited is sent for the user's typing but not for setText, so the refresh in
    // updateSliderValue does not come back as input.
    QObject::connect(m_sliderValueTextField, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });
    m_sliderValueTextField->show();
    updateSliderValue();
}

std::int64_t SliderValueEditor::requiredHeightForWidth(double width) const
{
    return requiredHeightWithMinimumForWidth(width, kMinimumHeight);
}

void SliderValueEditor::layoutContent()
{
    BaseTextDescriptionValueEditor::layoutContent();
    if (!m_slider)
        return;
    const double w = width();
    const double h = height();
    const double t = double(valueColumnStartForWidth(w));
    const platform::Rect sliderFrame(t - 3, h / 2 - 10, w - 54 - t, 20);
    m_slider->setGeometry(widgetRectForFrame(sliderFrame));
    // This is always w - 57, whatever the column start, so the field is always 53 wide. With w =
    // 300 the slider ends at 243 and the field runs from 247 to 300.
    const double sliderMaxX = sliderFrame.origin.x + sliderFrame.size.width;
    const platform::Rect fieldFrame(sliderMaxX + 4, sliderFrame.origin.y + 4, w - 4 - sliderMaxX,
                                    sliderFrame.size.height - 6);
    m_sliderValueTextField->setGeometry(widgetRectForFrame(fieldFrame));
}

void SliderValueEditor::updateSliderValue()
{
    if (!m_slider)
        return;
    float value = m_slider->floatValue();
    if (m_roundValue)
        value = roundedValue(value);
    else if (m_percentageValue)
        value *= 100.0f;
    // While the user types, the field is left alone; rewriting it would replace half-typed text
    // and move the cursor.
    if (m_controlTextIsChanging)
        return;
    const std::string usage = usageIdentifier();
    double shown = value;
    convertUnitsToDisplayMeasurementUnitsWithUsageIdentifier(&shown, usage);
    m_sliderValueTextField->setText(QString::fromStdString(
        formatNumberForDisplayWithUsageIdentifierOnlyInteger(shown, usage, m_roundValue || m_percentageValue)));
    m_sliderValueTextField->setAbbreviatedUnit(abbreviatedMeasurementUnitForUsageIdentifier(usage));
}

void SliderValueEditor::sliderChanged()
{
    updateValue();
    updateSliderValue();
}

void SliderValueEditor::updateValue()
{
    if (!m_slider)
        return;
    float newValue = m_slider->floatValue();
    // Only the written number is rounded: a slider at 3.6 writes 4 and itself stays at 3.6.
    if (m_roundValue)
        newValue = roundedValue(newValue);
    // Read before the write, as the change is passed along with the new value: going from 2 to 5
    // passes 3.
    const float oldValue = targetValue().floatValue();
    const Value written(newValue);
    writeValueAndCompleteCommonEditingSteps(written, Value(newValue - oldValue));
}

void SliderValueEditor::controlTextDidChange()
{
    if (!m_slider)
        return;
    m_controlTextIsChanging = true;
    QString text = m_sliderValueTextField->text();
    // A cleared field counts as 0 and is written as such.
    if (text.isEmpty())
        text = "0";
    const std::string usage = usageIdentifier();
    const std::optional<double> number = interpretNumberFromDisplayWithUsageIdentifierOnlyInteger(
        text.toStdString(), usage, m_roundValue || m_percentageValue);
    // Text that is not a number beeps and writes nothing; slider and property keep their values.
    if (!number) {
        beep();
    } else {
        double value = *number;
        // Undoes updateSliderValue in reverse order, units first and then the percentage, so a
        // typed 25 becomes 0.25.
        convertUnitsFromDisplayMeasurementUnitsWithUsageIdentifier(&value, usage);
        if (m_percentageValue)
            value /= 100.0;
        m_slider->setFloatValue(static_cast<float>(value));
        updateValue();
    }
    m_controlTextIsChanging = false;
}

void SliderValueEditor::valueInTargetDidChange()
{
    if (!m_slider)
        return;
    // Moves the slider and refreshes the field without calling updateValue, so a change from
    // outside is not written back.
    m_slider->setFloatValue(targetValue().floatValue());
    updateSliderValue();
}

void SliderValueEditor::setEnable(bool enabled)
{
    if (m_slider) {
        m_slider->setEnabled(enabled);
        m_sliderValueTextField->setEnabled(enabled);
    }
    BaseTextDescriptionValueEditor::setEnable(enabled);
}

QWidget* SliderValueEditor::controlForKeyViewChain() const
{
    // Null before buildContent and after teardown.
    return m_sliderValueTextField;
}

void SliderValueEditor::teardown()
{
    if (m_slider) {
        // The actions capture this editor, so they are cleared while the slider pointer is still
        // at hand; a later slider event then cannot call into it.
        m_slider->setValueChangedAction(nullptr);
        m_slider->setBeginAction(nullptr);
        m_slider->setEndAction(nullptr);
    }
    m_slider = nullptr;
    m_sliderValueTextField = nullptr;
    BaseTextDescriptionValueEditor::teardown();
}
