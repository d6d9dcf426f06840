#include "app/inspector/PropertyEditorViewPopUpButton.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

PropertyEditorViewPopUpButton::PropertyEditorViewPopUpButton(QWidget* parent) : QComboBox(parent)
{
    // The icons come scaled to fit 14 x 14 points; setting the icon size here would make the
    // menu of every pop-up at once.
    setFocusPolicy(Qt::TabFocus);
}

void PropertyEditorViewPopUpButton::showPopup()
{
    if (m_willPopUp)
        m_willPopUp();
    // The menu is made when first shown; asking for it earlier would make it for every pop-up.
    view()->setTextElideMode(Qt::ElideMiddle);
    QComboBox::showPopup();
}

void PropertyEditorViewPopUpButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect textArea = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const int iconRoom = option.currentIcon.isNull() ? 0 : 14 + 4;
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, std::max(0, textArea.width() - iconRoom));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
