/*
 * Shows a two-number property in an x and a y field and writes it back while the user types.
 * Values pass through unit conversion in both directions: valueInTargetDidChange fills the fields
 * from the target, and controlTextDidChange turns the text into a new value and a difference. A
 * flag keeps the first from overwriting the text while the second is writing.
 */
#include "app/inspector/PointValueEditor.h"

#include "app/inspector/PropertyEditorViewTextField.h"

#include <cmath>

using platform::Value;

namespace {

// A point, or a pair of extents (a scale is kept as a size): both edit as two numbers.
platform::Point pointOf(const Value& value)
{
    if (const platform::Point* point = value.asPoint())
        return *point;
    if (const platform::Size* size = value.asSize())
        return platform::Point(size->width, size->height);
    // Any other kind of value falls back to a default point instead of failing.
    return platform::Point();
}

} // namespace

void PointValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    m_xField = new PropertyEditorViewTextField(this);
    m_xField->setObjectName("XField");
    m_yField = new PropertyEditorViewTextField(this);
    m_yField->setObjectName("YField");
    for (PropertyEditorViewTextField* field : {m_xField, m_yField}) {
        // textEdited comes only from the user's typing, not from setText, so refreshing the fields
        // does not trigger a write.
        QObject::connect(field, &QLineEdit::textEdited, this, [this] { controlTextDidChange(); });
        QObject::connect(field, &QLineEdit::editingFinished, this, [this] { controlTextDidEndEditing(); });
        field->show();
    }
    valueInTargetDidChange();
}

std::int64_t PointValueEditor::requiredHeightForWidth(double width) const
{
    // The minimum of 26 leaves 2 above and below the 22 high fields.
    return requiredHeightWithMinimumForWidth(width, kMinimumHeight);
}

void PointValueEditor::layoutContent()
{
    BaseTextDescriptionValueEditor::layoutContent();
    // Layout can run without fields. Both are created and cleared together, so testing one is
    // enough.
    if (!m_xField)
        return;
    const double w = width();
    const double t = double(valueColumnStartForWidth(w));
    // With a width of 200 and the column starting at 80, each field is 56 wide: one from 80 to
    // 136, the other from 144 to 200.
    const double fieldWidth = (w - t) / 2 - 4;
    const double y = height() / 2.0 - 11;
    // Whole points, as the two fields must line up with their neighbours.
    m_xField->setGeometry(widgetRectForFrame(platform::rectIntegral(platform::Rect(t, y, fieldWidth, 22))));
    m_yField->setGeometry(
        widgetRectForFrame(platform::rectIntegral(platform::Rect(t + (w - t) / 2 + 4, y, fieldWidth, 22))));
}

void PointValueEditor::valueInTargetDidChange()
{
    // Reformatting during the editor's own write would replace a half-typed number under the
    // cursor.
    if (!m_xField || m_controlTextIsChanging)
        return;
    const platform::Point point = pointOf(targetValue());
    const std::string usage = usageIdentifier();
    double shown[2] = {point.x, point.y};
    convertUnitsToDisplayMeasurementUnitsWithUsageIdentifier(shown, usage);
    const std::optional<std::string> unit = abbreviatedMeasurementUnitForUsageIdentifier(usage);
    m_xField->setAbbreviatedUnit(unit);
    m_yField->setAbbreviatedUnit(unit);
    m_xField->setText(QString::fromStdString(formatNumberForDisplayWithUsageIdentifierOnlyInteger(shown[0], usage, false)));
    m_yField->setText(QString::fromStdString(formatNumberForDisplayWithUsageIdentifierOnlyInteger(shown[1], usage, false)));
}

void PointValueEditor::controlTextDidChange()
{
    if (!m_xField)
        return;
    m_controlTextIsChanging = true;
    const std::string usage = usageIdentifier();
    // Both fields are read on each edit, since the property is written as one value; if either
    // cannot be read, nothing is written.
    const auto x = interpretNumberFromDisplayWithUsageIdentifierOnlyInteger(m_xField->text().toStdString(), usage, false);
    const auto y = interpretNumberFromDisplayWithUsageIdentifierOnlyInteger(m_yField->text().toStdString(), usage, false);
    if (!x || !y) {
        beep();
    } else {
        // Narrowed to float precision before conversion, so a typed 0.1 becomes about 0.100000001.
        double values[2] = {double(static_cast<float>(*x)), double(static_cast<float>(*y))};
        convertUnitsFromDisplayMeasurementUnitsWithUsageIdentifier(values, usage);
        const Value old = targetValue();
        const platform::Point oldPoint = pointOf(old);
        const platform::Point newPoint(values[0], values[1]);
        // Written back in the kind the property holds.
        const Value written = old.asSize() ? Value(platform::Size(newPoint.x, newPoint.y)) : Value(newPoint);
        // The second argument is the change, not the position: going from (10, 20) to (15, 20)
        // passes (5, 0). It is a point even when the property holds a size.
        writeValueAndCompleteCommonEditingSteps(
            written, Value(platform::Point(newPoint.x - oldPoint.x, newPoint.y - oldPoint.y)));
    }
    m_controlTextIsChanging = false;
}

void PointValueEditor::controlTextDidEndEditing()
{
    // Replaces what was typed with the formatted current value, which also discards text that
    // could not be read.
    valueInTargetDidChange();
}

void PointValueEditor::setEnable(bool enabled)
{
    if (m_xField) {
        m_xField->setEnabled(enabled);
        m_yField->setEnabled(enabled);
    }
    BaseTextDescriptionValueEditor::setEnable(enabled);
}

void PointValueEditor::teardown()
{
    // Disconnected first, so a late editingFinished from a field losing focus does not reach an
    // editor being torn down.
    for (PropertyEditorViewTextField* field : {m_xField, m_yField})
        if (field)
            QObject::disconnect(field, nullptr, this, nullptr);
    m_xField = nullptr;
    m_yField = nullptr;
    BaseTextDescriptionValueEditor::teardown();
}
