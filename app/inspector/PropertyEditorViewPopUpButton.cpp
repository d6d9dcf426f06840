#include "app/inspector/PropertyEditorViewPopUpButton.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>

PropertyEditorViewPopUpButton::PropertyEditorViewPopUpButton(QWidget* parent) : QComboBox(parent)
{
    setIconSize(QSize(14, 14));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(4);
    setFocusPolicy(Qt::TabFocus);
    view()->setTextElideMode(Qt::ElideMiddle);
}

void PropertyEditorViewPopUpButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect textArea = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    const int iconRoom = option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4;
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, std::max(0, textArea.width() - iconRoom));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
