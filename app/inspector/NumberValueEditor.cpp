/*
 * Edits one number in a text field, converting between the target's unit and the display unit in
 * both directions. A target change is converted, formatted and shown. A keystroke is interpreted,
 * converted back, clamped and written together with its difference from the old value. A flag
 * blocks refreshes during that write, so the typed text stays untouched until editing ends and the
 * field is refilled from the target.
 */
#include "app/inspector/NumberValueEditor.h"

#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorViewTextField.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include <algorithm>

namespace Keys = MNPropertyDescriptionKeys;
using platform::Value;

void NumberValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    m_stringField = new PropertyEditorViewTextField(this);
    m_stringField->setObjectName("NumberField");
    QObject::connect(m_stringField, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });
    // Qt emits this on Return or when the field loses focus.
    QObject::connect(m_stringField, &QLineEdit::editingFinished, this, [this] { controlTextDidEndEditing(); });
    m_stringField->show();
    valueInTargetDidChange();
}

std::int64_t NumberValueEditor::requiredHeightForWidth(double width) const
{
    return requiredHeightWithMinimumForWidth(width, kMinimumHeight);
}

void NumberValueEditor::layoutContent()
{
    BaseTextDescriptionValueEditor::layoutContent();
    if (!m_stringField)
        return;
    const double w = width();
    const double t = double(valueColumnStartForWidth(w));
    m_stringField->setGeometry(widgetRectForFrame(platform::Rect(t, height() / 2.0 - 11, w - t, 22)));
}

void NumberValueEditor::valueInTargetDidChange()
{
    if (!m_stringField || m_controlTextIsChanging)
        return;
    const std::string usage = usageIdentifier();
    const Value value = targetValue();
    // A null value leaves the text as it is, while the unit below is still updated.
    if (!value.isNull()) {
        double shown = value.doubleValue();
        convertUnitsToDisplayMeasurementUnitsWithUsageIdentifier(&shown, usage);
        m_stringField->setText(
            QString::fromStdString(formatNumberForDisplayWithUsageIdentifierOnlyInteger(shown, usage, false)));
    }
    m_stringField->setAbbreviatedUnit(abbreviatedMeasurementUnitForUsageIdentifier(usage));
}

void NumberValueEditor::controlTextDidChange()
{
    if (!m_stringField)
        return;
    // Raised before the write because the write can lead back into valueInTargetDidChange, which
    // would reformat the text under the cursor.
    m_controlTextIsChanging = true;
    const std::string usage = usageIdentifier();
    const std::optional<double> number =
        interpretNumberFromDisplayWithUsageIdentifierOnlyInteger(m_stringField->text().toStdString(), usage, false);
    if (!number) {
        beep();
    } else {
        double value = *number;
        // Converted before clamping, so the limits are compared in the target's unit and not in
        // the display unit.
        convertUnitsFromDisplayMeasurementUnitsWithUsageIdentifier(&value, usage);
        // Raised to the minimum, then lowered to the maximum: when the two cross, the maximum wins.
        if (auto minimum = PropertyDescription::number(valueDescription(), Keys::kMinValue))
            value = std::max(value, *minimum);
        // With a minimum of 10 and a maximum of 5, an input of 7 is first raised to 10 and then
        // lowered to 5.
        if (auto maximum = PropertyDescription::number(valueDescription(), Keys::kMaxValue))
            value = std::min(value, *maximum);
        // Read before the write, or the difference would be taken from the new value. Going from
        // 10 to 12 writes the double 12 and passes on a change of 2 as a float.
        const double oldValue = targetValue().doubleValue();
        const Value written(value);
        writeValueAndCompleteCommonEditingSteps(written, Value(static_cast<float>(value - oldValue)));
    }
    m_controlTextIsChanging = false;
}

void NumberValueEditor::controlTextDidEndEditing()
{
    // With a maximum of 100, typing 250 writes 100 while the field still reads 250; this refill
    // makes it show 100. Unreadable text is likewise replaced by the target's value, if that is
    // not null.
    valueInTargetDidChange();
}

void NumberValueEditor::setEnable(bool enabled)
{
    if (m_stringField)
        m_stringField->setEnabled(enabled);
    BaseTextDescriptionValueEditor::setEnable(enabled);
}

void NumberValueEditor::teardown()
{
    // Disconnected before the pointer is dropped, so that a focus loss during removal does not
    // call back into this editor.
    if (m_stringField)
        QObject::disconnect(m_stringField, nullptr, this, nullptr);
    m_stringField = nullptr;
    BaseTextDescriptionValueEditor::teardown();
}
