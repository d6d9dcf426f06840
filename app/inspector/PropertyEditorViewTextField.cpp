/*
 * Paints its own background, focus ring and unit, then lets QLineEdit draw the text on top. The
 * base colour of the palette is transparent so that this background shows through. The unit's
 * measured size sets both the right text margin and the rectangle the unit is drawn in, so the two
 * stay in step.
 */
#include "app/inspector/PropertyEditorViewTextField.h"

#include "app/inspector/PropertyEditorAppearance.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

PropertyEditorViewTextField::PropertyEditorViewTextField(QWidget* parent) : QLineEdit(parent)
{
    // The field draws its own background; the style's frame would sit under it.
    setFrame(false);
    // paintEvent draws a focus ring of its own, so the native macOS one is turned off.
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, PropertyEditorAppearance::vibrantLabelColor());
    setPalette(colours);
}

// Only the right margin is replaced; the other three stay as they are. No unit and an empty unit
// both measure zero wide, which gives the text the full width again.
void PropertyEditorViewTextField::setAbbreviatedUnit(const std::optional<std::string>& unit)
{
    if (unit == m_abbreviatedUnit)
        return;
    m_abbreviatedUnit = unit;
    QMargins margins = textMargins();
    margins.setRight(sizeOfAbbreviatedUnit().width());
    setTextMargins(margins);
    update();
}

void PropertyEditorViewTextField::setCustomBackgroundColor(const std::optional<QColor>& color)
{
    if (color == m_customBackgroundColor)
        return;
    m_customBackgroundColor = color;
    update();
}

QFont PropertyEditorViewTextField::fontForAbbreviatedUnit()
{
    return PropertyEditorAppearance::systemFontOfSize(9);
}

QSize PropertyEditorViewTextField::sizeOfAbbreviatedUnit() const
{
    if (!m_abbreviatedUnit || m_abbreviatedUnit->empty())
        return QSize(0, 0);
    const QFontMetrics metrics(fontForAbbreviatedUnit());
    const QString unit = QString::fromStdString(*m_abbreviatedUnit);
    // The 4 extra points leave 2 on either side of the centred text: a 16 wide unit takes 20.
    return QSize(metrics.horizontalAdvance(unit) + 4, metrics.height());
}

QRect PropertyEditorViewTextField::rectForAbbreviatedUnit() const
{
    const QSize unit = sizeOfAbbreviatedUnit();
    // In a field 100 wide and 22 high, a unit size of 20 gives x 80, width 20 and height 21.
    return QRect(width() - unit.width(), 0, unit.width(), std::max(0, height() - 1));
}

void PropertyEditorViewTextField::drawAbbreviatedUnitInRect(QPainter& painter, const QRect& rect) const
{
    if (!m_abbreviatedUnit || m_abbreviatedUnit->empty())
        return;
    const QSize size = sizeOfAbbreviatedUnit();
    const QRect centred(rect.x() + (rect.width() - size.width()) / 2, rect.y() + (rect.height() - size.height()) / 2,
                        size.width(), size.height());
    painter.setFont(fontForAbbreviatedUnit());
    QColor colour = PropertyEditorAppearance::textFieldAdditionalInformationLabelColor();
    if (!isEnabled())
        colour.setAlphaF(colour.alphaF() * 0.5f);
    painter.setPen(colour);
    painter.drawText(centred, Qt::AlignCenter, QString::fromStdString(*m_abbreviatedUnit));
}

void PropertyEditorViewTextField::paintEvent(QPaintEvent* event)
{
    {
        // This painter lives in its own block because it must be finished before
        // QLineEdit::paintEvent opens another on the same widget.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_customBackgroundColor)
            painter.fillRect(rect(), *m_customBackgroundColor);
        QPainterPath bezel;
        bezel.addRoundedRect(QRectF(rect()), 3, 3);
        QColor fill = PropertyEditorAppearance::opaqueBackgroundColorForTextFields(
            PropertyEditorAppearance::windowIsActive(this));
        if (!isEnabled())
            fill.setAlphaF(fill.alphaF() * 0.5f);
        painter.fillPath(bezel, fill);
        if (hasFocus()) {
            QColor ring = PropertyEditorAppearance::accentColor();
            ring.setAlphaF(0.6f);
            painter.setPen(QPen(ring, 1.5));
            // Half of the 1.5 wide pen falls outside its path, so the inset of 0.75 puts the
            // ring's outer edge right at the widget's edge instead of cutting it off.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 3, 3);
        }
        drawAbbreviatedUnitInRect(painter, rectForAbbreviatedUnit());
    }
    QLineEdit::paintEvent(event);
}

void PropertyEditorViewTextField::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // setPalette below sends a further change event, of type PaletteChange. Since that type is not
    // handled here, the call does not recurse.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ActivationChange) {
        QPalette colours = palette();
        colours.setColor(QPalette::Text, isEnabled() ? PropertyEditorAppearance::vibrantLabelColor()
                                                     : PropertyEditorAppearance::vibrantSecondaryLabelColor());
        setPalette(colours);
        // The fill depends on the window's active state and on isEnabled, both read while
        // painting, so a change of either needs a repaint.
        update();
    }
}
