/*
 * Shows a number of seconds as three fields and parses typed text back. A valid edit is written
 * with its difference from the old value; text that does not parse is left in the field and
 * nothing is written. The two static functions do the conversion and touch no editor state.
 */
#include "app/inspector/TimeValueEditor.h"

#include "app/inspector/PropertyEditorViewTextField.h"

#include <cmath>
#include <cstdio>

using platform::Value;

std::string TimeValueEditor::stringForSeconds(double seconds)
{
    // The upper bound keeps the product with 1000 within what llround can return as a long long.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e12)
        seconds = 0;
    // Rounding the total before splitting it lets the carry reach every field: 59.9996 becomes
    // 60000 milliseconds and shows "01:00:000", not a seconds field of 60.
    const long long milliseconds = std::llround(seconds * 1000.0);
    // The remainder drops whole hours: 3725 seconds shows "02:05:000".
    const long long minutes = (milliseconds / 60000) % 60;
    const long long wholeSeconds = (milliseconds / 1000) % 60;
    const long long rest = milliseconds % 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%03lld", minutes, wholeSeconds, rest);
    return text;
}

std::optional<double> TimeValueEditor::secondsForString(std::string_view text)
{
    // Digits only, three fields; at most 9 digits each so no field overflows.
    double fields[3] = {};
    int digitsInField[3] = {};
    int field = 0;
    for (char c : text) {
        if (c == ':') {
            if (++field > 2)
                return std::nullopt;
            continue;
        }
        if (c < '0' || c > '9' || digitsInField[field] >= 9)
            return std::nullopt;
        ++digitsInField[field];
        fields[field] = fields[field] * 10 + (c - '0');
    }
    // Needs exactly two colons and a digit in each field. Minutes have no upper limit, so
    // "90:00:0" gives 5400.
    if (field != 2 || digitsInField[0] == 0 || digitsInField[1] == 0 || digitsInField[2] == 0 || fields[1] >= 60)
        return std::nullopt;
    // Scaling by the number of digits typed keeps leading zeros meaningful: "05" is 0.05, "050"
    // the same.
    const double fraction = fields[2] / std::pow(10.0, digitsInField[2]);
    return fields[0] * 60 + fields[1] + fraction;
}

void TimeValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    m_stringField = new PropertyEditorViewTextField(this);
    m_stringField->setObjectName("TimeField");
    QObject::connect(m_stringField, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });
    m_stringField->show();
    valueInTargetDidChange();
}

void TimeValueEditor::valueInTargetDidChange()
{
    if (!m_stringField || m_controlTextIsChanging)
        return;
    const Value value = targetValue();
    // A null value leaves the field's last text in place.
    if (!value.isNull())
        m_stringField->setText(QString::fromStdString(stringForSeconds(value.floatValue())));
}

void TimeValueEditor::layoutContent()
{
    BaseTextDescriptionValueEditor::layoutContent();
    if (!m_stringField)
        return;
    const double w = width();
    const double t = double(valueColumnStartForWidth(w));
    m_stringField->setGeometry(widgetRectForFrame(platform::Rect(t, 2, w - t, kHeight - 4)));
}

void TimeValueEditor::controlTextDidChange()
{
    if (!m_stringField)
        return;
    const std::optional<double> seconds = secondsForString(m_stringField->text().trimmed().toStdString());
    // Half-typed text such as "01:" ends here too, with a beep and the target unchanged.
    if (!seconds) {
        beep();
        return;
    }
    const float newValue = static_cast<float>(*seconds);
    // Read before the write, since afterwards the difference would be 0. Going from 60 to 75.5
    // passes a change of 15.5.
    const float oldValue = targetValue().floatValue();
    // Without the flag the refresh would reformat the text under the caret, turning "1:2:5" into
    // "01:02:500".
    m_controlTextIsChanging = true;
    writeValueAndCompleteCommonEditingSteps(Value(newValue), Value(newValue - oldValue));
    m_controlTextIsChanging = false;
}

void TimeValueEditor::setEnable(bool enabled)
{
    if (m_stringField)
        m_stringField->setEnabled(enabled);
    BaseTextDescriptionValueEditor::setEnable(enabled);
}

void TimeValueEditor::teardown()
{
    if (m_stringField)
        QObject::disconnect(m_stringField, nullptr, this, nullptr);
    m_stringField = nullptr;
    BaseTextDescriptionValueEditor::teardown();
}
