/*
 * Paints a group's header from the title and level of its GroupView, keeping no copy of either.
 * Since both are read at paint time, the group has to call update on the header when the title,
 * the tint or the window's activity changes. The background goes down first and the title is drawn
 * over it inside titleRect.
 */
#include "app/inspector/GroupViewHeaderView.h"

#include "app/inspector/GroupView.h"
#include "app/inspector/PropertyEditorAppearance.h"
#include "core/render/MNAppearanceHelper.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

GroupViewHeaderView::GroupViewHeaderView(GroupView* groupView) : QWidget(groupView), m_groupView(groupView) {}

QRect GroupViewHeaderView::titleRect() const
{
    // Inset by 8 and 3, one point lower; deeper levels move right by 5 and lose 10 of width.
    QRect area = rect().adjusted(8, 3, -8, -3).translated(0, 1);
    // In a 200 x 24 header level 0 gives (8, 4, 184, 18) and a deeper level (13, 4, 174, 18), so
    // the right edge also moves in by 5.
    if (m_groupView && m_groupView->groupLevel() > 0)
        area = QRect(area.x() + 5, area.y(), area.width() - 10, area.height());
    return area;
}

void GroupViewHeaderView::paintEvent(QPaintEvent*)
{
    // The guarded pointer is null once the group is gone, and then there is no title or level to
    // paint.
    if (!m_groupView)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = PropertyEditorAppearance::windowIsActive(this);
    const bool deeper = m_groupView->groupLevel() > 0;
    if (!deeper) {
        painter.setClipRect(rect());
        // Bottom to top.
        QLinearGradient gradient(0, height(), 0, 0);
        gradient.setColorAt(0, PropertyEditorAppearance::transparentHeaderGradientStartColor(active));
        gradient.setColorAt(1, PropertyEditorAppearance::transparentHeaderGradientEndColor(active));
        painter.fillRect(rect(), gradient);
    } else {
        const bool dark = PropertyEditorAppearance::generalTint() == MNAppearanceHelper::kGeneralTintDark;
        const double alpha = dark ? (active ? 0.05 : 0.025) : (active ? 0.025 : 0.01);
        // Half the height gives the bar semicircular ends.
        const double radius = height() / 2.0;
        QPainterPath bar;
        bar.addRoundedRect(QRectF(rect()), radius, radius);
        painter.fillPath(bar, PropertyEditorAppearance::invertedOpaqueBackgroundColor(alpha));
    }
    QColor colour = PropertyEditorAppearance::opaqueLabelColor();
    // Scales the alpha the label colour already has instead of replacing it, so a translucent
    // colour becomes fainter still.
    if (deeper)
        colour.setAlphaF(colour.alphaF() * 0.8f);
    painter.setPen(colour);
    painter.setFont(PropertyEditorAppearance::systemFontOfSize(13, QFont::Medium));
    painter.drawText(titleRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromStdString(m_groupView->title()));
}
