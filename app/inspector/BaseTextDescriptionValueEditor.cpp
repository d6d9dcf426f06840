/*
 * Creates the text label of an editor, measures how high it must be at a given width and centres
 * it vertically. Measuring feeds both sides: requiredHeightForWidth tells the caller how much room
 * the editor needs, and layoutContent asks the same virtual method, so a minimum set by a derived
 * editor moves the label too. Heights are cached in m_labelHeights, which relies on text and font
 * being set in buildContent before the first measurement.
 */
#include "app/inspector/BaseTextDescriptionValueEditor.h"

#include "app/inspector/PropertyDescription.h"
#include "app/inspector/PropertyEditorAppearance.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace Keys = MNPropertyDescriptionKeys;

void BaseTextDescriptionValueEditor::buildContent()
{
    BaseValueEditor::buildContent();
    m_textDescription = new QLabel(this);
    m_textDescription->setObjectName("TextDescription");
    if (auto text = PropertyDescription::string(valueDescription(), Keys::kTextDescription)) {
        m_textDescription->setText(QString::fromStdString(*text));
        m_textDescription->setToolTip(QString::fromStdString(*text));
    }
    // Keeps text that looks like markup from being rendered as rich text.
    m_textDescription->setTextFormat(Qt::PlainText);
    m_textDescription->setTextInteractionFlags(Qt::NoTextInteraction);
    const bool emphasized = PropertyDescription::boolean(valueDescription(), Keys::kEmphasizedTextDescription);
    m_textDescription->setFont(emphasized ? PropertyEditorAppearance::systemFontOfSize(kEmphasizedLabelFontSize, QFont::Bold)
                                          : PropertyEditorAppearance::systemFontOfSize(kLabelFontSize));
    m_textDescription->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_textDescription->setWordWrap(true);
    QPalette colours = m_textDescription->palette();
    colours.setColor(QPalette::WindowText, PropertyEditorAppearance::vibrantLabelColor());
    m_textDescription->setPalette(colours);
    m_textDescription->show();
}

std::int64_t BaseTextDescriptionValueEditor::requiredHeightForTextDescriptionForWidthWithAdditionalSpacingIfWordWrapping(
    double width, bool additional) const
{
    if (!m_textDescription)
        return 0;
    // The column less a gap of 8 before the controls, and at least 1, so that a zero or tiny width
    // still gives a usable rectangle to wrap in.
    const int columnWidth = std::max(1, int(textDescriptionWidthForWidth(width)) - 8);
    if (m_labelHeights.oneLine < 0 || m_labelHeights.columnWidth != columnWidth) {
        const QFontMetrics metrics(m_textDescription->font());
        const QString text = m_textDescription->text();
        // Measured once in a rectangle too wide for ordinary text to wrap, so line breaks within
        // the text itself do not count as wrapping. Empty text still gets the height of one line.
        if (m_labelHeights.oneLine < 0)
            m_labelHeights.oneLine = std::max(
                metrics.boundingRect(QRect(0, 0, 10000, 1000), Qt::TextWordWrap, text).height(), metrics.height());
        m_labelHeights.fitting = std::max(
            metrics.boundingRect(QRect(0, 0, columnWidth, 1000), Qt::TextWordWrap, text).height(), metrics.height());
        m_labelHeights.columnWidth = columnWidth;
    }
    std::int64_t height = m_labelHeights.fitting;
    // If one line is 14 high and the column forces two lines of 28, the result is 36; a label that
    // fits on one line stays at 14.
    if (additional && m_labelHeights.fitting > m_labelHeights.oneLine)
        height += kWrappingLabelSpacing;
    return height;
}

std::int64_t BaseTextDescriptionValueEditor::requiredHeightForWidth(double width) const
{
    return requiredHeightForTextDescriptionForWidth(width);
}

std::int64_t BaseTextDescriptionValueEditor::requiredHeightWithMinimumForWidth(double width, std::int64_t minimum) const
{
    return std::max(requiredHeightForTextDescriptionForWidth(width), minimum);
}

void BaseTextDescriptionValueEditor::layoutContent()
{
    BaseValueEditor::layoutContent();
    if (!m_textDescription)
        return;
    const double w = width();
    // Measured without the wrapping extra, which thus ends up as margin: with 28 for the label and
    // 36 required, y is 4. With a minimum of 40 it would be 6.
    const double labelHeight = double(requiredHeightForTextDescriptionForWidthWithAdditionalSpacingIfWordWrapping(w, false));
    const double y = std::round((double(requiredHeightForWidth(w)) - labelHeight) / 2.0);
    const double labelWidth = std::max(0.0, double(textDescriptionWidthForWidth(w)) - 8);
    m_textDescription->setGeometry(widgetRectForFrame(platform::Rect(0, y, labelWidth, labelHeight)));
}

void BaseTextDescriptionValueEditor::setEnable(bool enabled)
{
    // The label is dimmed through its palette and not disabled. It may not exist yet, since the
    // first call can come before buildContent.
    if (m_textDescription) {
        QPalette colours = m_textDescription->palette();
        colours.setColor(QPalette::WindowText, enabled ? PropertyEditorAppearance::vibrantLabelColor()
                                                       : PropertyEditorAppearance::vibrantSecondaryLabelColor());
        m_textDescription->setPalette(colours);
    }
    BaseValueEditor::setEnable(enabled);
}

void BaseTextDescriptionValueEditor::teardown()
{
    m_textDescription = nullptr; // owned by the editor's widget tree
    BaseValueEditor::teardown();
}
