// Numbers between canvas points and the document's display unit, and numbers as text.

#include "app/inspector/BaseValueEditor.h"

#include "app/inspector/PropertyEditorView.h"
#include "core/model/MNMeasurementUnitManager.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <limits>

namespace {

enum class Usage { None, Position, Scale, Length };

// The match is exact and case-sensitive. An empty or unlisted identifier becomes None, which means
// a plain number: its value is left unconverted, its text goes through the locale functions below,
// and it has no unit abbreviation.
Usage usageFor(std::string_view usage)
{
    if (usage == "Position")
        return Usage::Position;
    if (usage == "Scale")
        return Usage::Scale;
    if (usage == "Length")
        return Usage::Length;
    return Usage::None;
}

// Numbers in the user's locale with at most the given fraction digits (trailing zeros dropped),
// at least one integer digit and no grouping, so that what is shown reads back.
std::string formatInLocale(double value, int maximumFractionDigits)
{
    // A default-constructed locale follows the application's default, so this function and
    // parseInLocale agree on the decimal mark as long as both construct it the same way.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', maximumFractionDigits);
    const QString point = locale.decimalPoint();
    // Without a fraction there is nothing to trim, and stripping zeros then would turn "100" into
    // "1". With two digits, 2.5 comes as "2.50" and ends as "2.5", while 100 comes as "100.00",
    // stops at "100." and then loses the point.
    if (maximumFractionDigits > 0 && text.contains(point)) {
        // The locale's own zero is compared, not an ASCII '0', and its length is chopped, because
        // some scripts have other digits.
        while (text.endsWith(locale.zeroDigit()))
            text.chop(locale.zeroDigit().size());
        if (text.endsWith(point))
            text.chop(point.size());
    }
    return text.toStdString();
}

// Blank text and unreadable text both give no value. Infinity or NaN can still come out of here,
// so the caller has to test the result for being finite.
std::optional<double> parseInLocale(std::string_view text)
{
    const QString trimmed = QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    QLocale locale;
    // The user's locale gets the first say, so text it accepts keeps its local meaning: in a
    // German locale "1.234" is 1234. Just what it rejects, such as "1234.56" there, goes on to the
    // C locale.
    double value = locale.toDouble(trimmed, &ok);
    if (!ok) {
        // What was typed with the other decimal mark still means the same number.
        value = QLocale::c().toDouble(trimmed, &ok);
        if (!ok)
            return std::nullopt;
    }
    return value;
}

} // namespace

// Converts in place. Position and Scale read and write two doubles, so the array must hold both;
// Length touches the first alone. Without a view, a manager or an array nothing is changed, and
// the numbers stay as they were passed.
void BaseValueEditor::convertUnitsToDisplayValueWithUsageIdentifier(bool toDisplay, double* values,
                                                                    std::string_view usage) const
{
    PropertyEditorView* view = propertyEditorView();
    MNMeasurementUnitManager* manager = view ? view->measurementUnitManager().get() : nullptr;
    if (!manager || !values)
        return;
    switch (usageFor(usage)) {
    case Usage::Position: {
        // Both coordinates go through the manager as one point and are stored after the call, so
        // neither result is computed from a half-converted pair.
        const platform::Point p(values[0], values[1]);
        const platform::Point q = toDisplay ? manager->convertPositionFromCanvasToMeasurementUnit(p)
                                            : manager->convertPositionToCanvasFromMeasurementUnit(p);
        values[0] = q.x;
        values[1] = q.y;
        break;
    }
    case Usage::Scale: {
        const platform::Point p(values[0], values[1]);
        const platform::Point q = toDisplay ? manager->convertScaleFromCanvasToMeasurementUnit(p)
                                            : manager->convertScaleToCanvasFromMeasurementUnit(p);
        values[0] = q.x;
        values[1] = q.y;
        break;
    }
    case Usage::Length:
        values[0] = toDisplay ? manager->convertLengthFromCanvasToMeasurementUnit(values[0])
                              : manager->convertLengthToCanvasFromMeasurementUnit(values[0]);
        break;
    case Usage::None:
        break;
    }
}

// Passes true for the canvas-to-unit direction; its counterpart below passes false. Applying
// either one twice to the same array would convert it twice.
void BaseValueEditor::convertUnitsToDisplayMeasurementUnitsWithUsageIdentifier(double* values,
                                                                              std::string_view usage) const
{
    convertUnitsToDisplayValueWithUsageIdentifier(true, values, usage);
}

void BaseValueEditor::convertUnitsFromDisplayMeasurementUnitsWithUsageIdentifier(double* values,
                                                                                std::string_view usage) const
{
    convertUnitsToDisplayValueWithUsageIdentifier(false, values, usage);
}

// Turns a number into text as it stands and converts no units itself, so a canvas value has to
// pass through the conversion above first.
std::string BaseValueEditor::formatNumberForDisplayWithUsageIdentifierOnlyInteger(double value, std::string_view usage,
                                                                                  bool onlyInteger) const
{
    // A document may hold anything; what is no number shows as nothing at all.
    if (!std::isfinite(value))
        return "0";
    PropertyEditorView* view = propertyEditorView();
    MNMeasurementUnitManager* manager = view ? view->measurementUnitManager().get() : nullptr;
    std::string text;
    // The unit's formatter is used just for a usage with a unit, a reachable manager and fractions
    // allowed. Otherwise the locale decides: 12.7 gives "13" for integers and, with a decimal
    // point, "12.7" for the rest.
    if (usageFor(usage) != Usage::None && manager && !onlyInteger)
        text = manager->numberFormatterForMeasurementUnit().stringFromNumber(value);
    else
        text = formatInLocale(value, onlyInteger ? 0 : 2);
    // A small negative number can round to zero and keep its sign: -0.001 becomes "-0.00", is
    // trimmed to "-0" and is shown as "0".
    if (text == "-0")
        text = "0";
    return text;
}

// The reverse of the formatting above, with the same choice of formatter. The result is still in
// the unit that was typed, and no value means the text held no usable number.
std::optional<double> BaseValueEditor::interpretNumberFromDisplayWithUsageIdentifierOnlyInteger(
    std::string_view text, std::string_view usage, bool onlyInteger) const
{
    PropertyEditorView* view = propertyEditorView();
    MNMeasurementUnitManager* manager = view ? view->measurementUnitManager().get() : nullptr;
    std::optional<double> number;
    if (usageFor(usage) != Usage::None && manager && !onlyInteger)
        number = manager->numberFormatterForMeasurementUnit().numberFromString(text);
    // Reached when the unit's formatter was not asked or could not read the text. The integer flag
    // picks the parser and does not round, so "12.7" comes back with its fraction.
    if (!number)
        number = parseInLocale(text);
    // "nan", "inf" and numbers beyond the double range are no numbers to write into a document.
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return number;
}

// Failure is reported as the largest double. That value is itself finite, so a caller must compare
// with it and cannot rely on a finiteness test.
double BaseValueEditor::interpretDoubleFromDisplayWithUsageIdentifierOnlyInteger(std::string_view text,
                                                                                 std::string_view usage,
                                                                                 bool onlyInteger) const
{
    return interpretNumberFromDisplayWithUsageIdentifierOnlyInteger(text, usage, onlyInteger)
        .value_or(std::numeric_limits<double>::max());
}

// Gives no value for a plain number or when no manager can be reached, so the caller can tell "no
// unit" from a unit's text.
std::optional<std::string> BaseValueEditor::abbreviatedMeasurementUnitForUsageIdentifier(std::string_view usage) const
{
    if (usageFor(usage) == Usage::None)
        return std::nullopt;
    PropertyEditorView* view = propertyEditorView();
    MNMeasurementUnitManager* manager = view ? view->measurementUnitManager().get() : nullptr;
    if (!manager)
        return std::nullopt;
    return manager->abbreviationForMeasurementUnit();
}
