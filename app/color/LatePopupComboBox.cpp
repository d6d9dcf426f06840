#include "app/color/LatePopupComboBox.h"

#include <QEvent>
#include <QFrame>

bool LatePopupComboBox::hasPopup() const
{
    // The pop-up is the box's one child frame, a window of its own.
    return findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

void LatePopupComboBox::setIconSizeOfBoxAndPopup(const QSize& size)
{
    if (!hasPopup() && iconSize() == size) {
        m_pendingPopupIconSize = size;
        return;
    }
    m_pendingPopupIconSize = QSize();
    setIconSize(size);
}

void LatePopupComboBox::applyPendingPopupIconSize()
{
    if (!m_pendingPopupIconSize.isValid())
        return;
    const QSize size = m_pendingPopupIconSize;
    m_pendingPopupIconSize = QSize();
    setIconSize(size);
}

void LatePopupComboBox::changeEvent(QEvent* event)
{
    // Another style may draw icons of another size: the box takes the asked size at once.
    if (event->type() == QEvent::StyleChange)
        applyPendingPopupIconSize();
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
    applyPendingPopupIconSize();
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
