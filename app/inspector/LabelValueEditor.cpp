/*
 * Shows a wrapped, read-only text in the value column, centred vertically in its row. Without a
 * label string in the description, the text is formatted from the target value by textForValue.
 * labelHeightForWidth serves both the row's required height and the label's frame, so the two
 * agree for the same width. The text description handled by the base class can make the row taller
 * than the label.
 */
#include "app/inspector/LabelValueEditor.h"

#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorAppearance.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Keys = MNPropertyDescriptionKeys;
using platform::Value;

QString LabelValueEditor::textForValue(const Value& value)
{
    if (const std::string* text = value.asString())
        return QString::fromStdString(*text);
    // Infinity and NaN fall through to the empty text. Fifteen significant digits hide binary
    // rounding: the sum of 0.1 and 0.2 shows as 0.3, with the locale's decimal separator.
    if (value.isNumber() && std::isfinite(value.doubleValue()))
        return QLocale().toString(value.doubleValue(), 'g', 15);
    return QString();
}

void LabelValueEditor::buildContent()
{
    BaseTextDescriptionValueEditor::buildContent();
    m_label = new QLabel(this);
    m_label->setObjectName("Label");
    m_label->setTextFormat(Qt::PlainText);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setFont(PropertyEditorAppearance::systemFontOfSize(BaseTextDescriptionValueEditor::kLabelFontSize));
    QPalette colours = m_label->palette();
    colours.setColor(QPalette::WindowText, PropertyEditorAppearance::vibrantLabelColor());
    m_label->setPalette(colours);
    if (auto text = PropertyDescription::string(valueDescription(), Keys::kLabelString))
        m_label->setText(QString::fromStdString(*text));
    else
        valueInTargetDidChange();
    m_label->show();
}

void LabelValueEditor::valueInTargetDidChange()
{
    // Without a target key there is no value to read, and the label keeps the text it has.
    if (!m_label || valueTargetKey().empty())
        return;
    m_label->setText(textForValue(targetValue()));
}

std::int64_t LabelValueEditor::labelHeightForWidth(double width) const
{
    if (!m_label)
        return 0;
    const double t = double(valueColumnStartForWidth(width));
    // Must match the frame in layoutContent, or the text would wrap differently from how it was
    // measured. With a width of 300 and a column start of 100 the label is 194 wide.
    const int labelWidth = std::max(1, int(width - 6 - t));
    const QFontMetrics metrics(m_label->font());
    const int fitting =
        metrics.boundingRect(QRect(0, 0, labelWidth, kMaximumLabelHeight), Qt::TextWordWrap, m_label->text()).height();
    // At least one line high, even for an empty text, and at most 500.
    return std::min<std::int64_t>(std::max(fitting, metrics.height()), kMaximumLabelHeight);
}

std::int64_t LabelValueEditor::requiredHeightForWidth(double width) const
{
    // The row has to hold the label and the description beside it, so the taller one decides.
    return std::max(labelHeightForWidth(width), requiredHeightForTextDescriptionForWidth(width));
}

void LabelValueEditor::layoutContent()
{
    BaseTextDescriptionValueEditor::layoutContent();
    if (!m_label)
        return;
    const double w = width();
    const double t = double(valueColumnStartForWidth(w));
    const double h = double(labelHeightForWidth(w));
    // A label 17 high in a row of 40 starts at 20 - 8 = 12. An odd row height leaves a half, which
    // rectIntegral takes out so the frame lies on whole units.
    m_label->setGeometry(widgetRectForFrame(
        platform::rectIntegral(platform::Rect(t - 3, height() / 2.0 - std::floor(h / 2), w - 6 - t, h))));
}

void LabelValueEditor::teardown()
{
    // With the pointer cleared, value changes are ignored and the label's height counts as 0.
    m_label = nullptr;
    BaseTextDescriptionValueEditor::teardown();
}
