/*
 * Draws a rounded background on the outer widget, while QPlainTextEdit draws the text in its
 * viewport. The viewport is smaller by the insets and has no fill, so the background shows behind
 * the text and around it.
 */
#include "app/inspector/PropertyEditorViewTextView.h"

#include "app/inspector/PropertyEditorAppearance.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

PropertyEditorViewTextView::PropertyEditorViewTextView(QWidget* parent) : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The insets: the text sits 4 in from the sides and 6 from top and bottom.
    setViewportMargins(4, 6, 4, 6);
    document()->setDocumentMargin(0);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setBackgroundVisible(false);
    // Together with the transparent palette below, this keeps the viewport from covering the
    // background painted in event.
    viewport()->setAutoFillBackground(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Window, Qt::transparent);
    colours.setColor(QPalette::Text, PropertyEditorAppearance::vibrantLabelColor());
    setPalette(colours);
}

// Only the outer widget's paint event is taken here. The viewport's own paint events reach
// QPlainTextEdit::paintEvent by another way, so returning true does not suppress the text.
bool PropertyEditorViewTextView::event(QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        // The background spans the whole view (insets included), less its top point.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath bezel;
        bezel.addRoundedRect(QRectF(rect()).adjusted(0, 1, 0, 0), 3, 3);
        painter.fillPath(bezel, PropertyEditorAppearance::opaqueBackgroundColorForTextFields(
                                    PropertyEditorAppearance::windowIsActive(this)));
        if (hasFocus()) {
            QColor ring = PropertyEditorAppearance::accentColor();
            ring.setAlphaF(0.6f);
            painter.setPen(QPen(ring, 1.5));
            // The top inset is 1.75: 1 for the point the background leaves free, plus 0.75 for
            // half the pen's width.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 1.75, -0.75, -0.75), 3, 3);
        }
        return true;
    }
    return QPlainTextEdit::event(event);
}

void PropertyEditorViewTextView::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::EnabledChange)
        update();
}
