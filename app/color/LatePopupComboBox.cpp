#include "app/color/LatePopupComboBox.h"

#include <QEvent>
#include <QFrame>

bool LatePopupComboBox::hasPopup() const
{
    // The pop-up is the box's one child frame, a window of its own.
    return findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

void LatePopupComboBox::changeEvent(QEvent* event)
{
    // QComboBox answers a font change by dropping its remembered size and passing the font to the
    // pop-up, which it makes if need be. With no size remembered and no pop-up yet, what is left
    // is the plain widget's answer (a new layout and paint), and the pop-up waits for the font.
    if (event->type() == QEvent::FontChange && !m_sizeWasAsked && !isEditable() && !hasPopup()) {
        m_popupFontPending = true;
        QWidget::changeEvent(event);
        return;
    }
    if (event->type() == QEvent::FontChange)
        m_popupFontPending = false;
    QComboBox::changeEvent(event);
}

void LatePopupComboBox::showPopup()
{
    if (m_popupFontPending) {
        m_popupFontPending = false;
        QEvent fontChange(QEvent::FontChange);
        QComboBox::changeEvent(&fontChange);
    }
    QComboBox::showPopup();
}

QSize LatePopupComboBox::sizeHint() const
{
    m_sizeWasAsked = true;
    return QComboBox::sizeHint();
}

QSize LatePopupComboBox::minimumSizeHint() const
{
    m_sizeWasAsked = true;
    return QComboBox::minimumSizeHint();
}
