/*
 * Draws a button as an icon above a title and turns a left press into a call of its action. Both
 * mouse handlers go through fireActionWithPosition, and m_firesActionOnDown decides which of the
 * two calls it. The pressed flag ties a release to its press and also makes the icon more opaque
 * while the button is held.
 */
#include "app/panels/StylesContentViewAddFiltersViewButton.h"

#include "app/color/PanelAppearance.h"
#include "core/render/MNAppearanceHelper.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

StylesContentViewAddFiltersViewButton::StylesContentViewAddFiltersViewButton(QWidget* parent, Action action, QImage icon,
                                                                             QString title)
    : QWidget(parent), m_action(std::move(action)), m_icon(std::move(icon)), m_title(std::move(title))
{
    setToolTip(m_title);
    setAccessibleName(m_title);
}

void StylesContentViewAddFiltersViewButton::fireActionWithPosition(QPointF position)
{
    // A point outside the button is dropped here, so dragging off before the release cancels the
    // action; an empty action is ignored too.
    if (rect().contains(position.toPoint()) && m_action)
        m_action(*this);
}

void StylesContentViewAddFiltersViewButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_mouseIsDown = true;
    update();
    if (m_firesActionOnDown)
        fireActionWithPosition(event->position());
}

void StylesContentViewAddFiltersViewButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A release without an earlier left press on this button must not fire.
    if (!m_mouseIsDown)
        return;
    if (!m_firesActionOnDown)
        fireActionWithPosition(event->position());
    m_mouseIsDown = false;
    update();
}

void StylesContentViewAddFiltersViewButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool active = PanelAppearance::windowIsInActiveState(this);
    const QRectF bounds = rect();
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    QColor label = PanelAppearance::isDark() ? QColor(255, 255, 255) : QColor(0, 0, 0);
    label.setAlphaF(active ? 0.7 : 0.35);
    painter.setPen(label);
    const QRectF titleRect(bounds.x(), bounds.y() + bounds.height() - 14, bounds.width(), 14);
    painter.drawText(titleRect, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(m_title, Qt::ElideRight, int(titleRect.width())));
    if (m_icon.isNull())
        return;
    const QRectF area = QRectF(bounds.x(), bounds.y(), bounds.width(), bounds.height() - 14).adjusted(2, 2, -2, -2);
    QSizeF iconSize = QSizeF(m_icon.size()) / std::max(1.0, m_icon.devicePixelRatio());
    // Only the icon's proportions survive this step: a 60 by 50 button leaves an area of 56 by 32,
    // so a square icon becomes 32 by 32, enlarged if need be.
    iconSize.scale(area.size(), Qt::KeepAspectRatio);
    const QRectF iconRect(std::round(area.center().x() - iconSize.width() / 2), std::round(area.center().y() - iconSize.height() / 2),
                          std::round(iconSize.width()), std::round(iconSize.height()));
    // Ranges from 0.25 (inactive window, not pressed) to 0.25 + 0.45 + 0.15 + 0.15 = 1.0 (active,
    // pressed, tint 1).
    double opacity = 0.25 + (active ? 0.45 : 0) + (m_mouseIsDown ? 0.15 : 0);
    if (MNAppearanceHelper::sharedAppearanceHelper()->generalTint() == 1)
        opacity += 0.15;
    painter.setOpacity(std::min(1.0, opacity));
    painter.drawImage(iconRect, m_icon);
}
