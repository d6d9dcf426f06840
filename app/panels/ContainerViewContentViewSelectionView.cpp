/*
 * Draws the tab row and turns a mouse release into a change of front panel. It keeps no list or
 * selection of its own: painting, divider placement and hit testing read the panels and the front
 * panel from the container each time, so the container has to call update when either changes.
 * Painting and clicking share tabRect, which keeps the drawn tabs and the clickable areas the
 * same. After teardown the container pointer is null, and painting and clicks do nothing.
 */
#include "app/panels/ContainerViewContentViewSelectionView.h"

#include "app/panels/BaseContainerContentView.h"
#include "app/panels/ContainerView.h"
#include "app/color/PanelAppearance.h"
#include "app/color/PanelBandedPainting.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

ContainerViewContentViewSelectionView::ContainerViewContentViewSelectionView(const QRect& frame, ContainerView& containerView,
                                                                             QWidget* parent)
    : QWidget(parent), m_containerView(&containerView)
{
    setGeometry(frame);
}

QRect ContainerViewContentViewSelectionView::tabRect(int index) const
{
    const int n = m_containerView ? int(m_containerView->allContentViews().size()) : 0;
    if (n == 0)
        return QRect();
    // Whole points, so the division can leave a remainder: a width of 100 with three tabs gives
    // 33, 33 and, from x 66, a last tab of 34.
    const int w = width() / n;
    if (index == n - 1)
        return QRect(index * w, 0, width() - (n - 1) * w, height());
    return QRect(index * w, 0, w, height());
}

std::vector<double> ContainerViewContentViewSelectionView::dividerPositions() const
{
    std::vector<double> positions;
    if (!m_containerView)
        return positions;
    const auto& panels = m_containerView->allContentViews();
    const int n = int(panels.size());
    if (n == 0)
        return positions;
    const auto found = std::find(panels.begin(), panels.end(), m_containerView->currentFrontContentView());
    // Stays -1 when no panel is in front; the test below then skips nothing and every divider is
    // returned.
    const int s = found == panels.end() ? -1 : int(found - panels.begin());
    const int w = width() / n;
    const double p = 1.0 / devicePixelRatioF();
    // Divider i lies between tabs i and i + 1, so the selected tab s touches dividers s - 1 and s.
    // With four tabs over 400 points and s = 1, dividers 0 and 1 drop out and the one at 300
    // stays, at 300.5 for a pixel ratio of 1.
    for (int i = 0; i <= n - 2; ++i)
        if (i != s && i != s - 1)
            positions.push_back((i + 1) * w + p / 2);
    return positions;
}

void ContainerViewContentViewSelectionView::paintEvent(QPaintEvent*)
{
    if (!m_containerView)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = PanelAppearance::windowIsInActiveState(this);
    // One device pixel in points. Lines are shifted by half of it so that the antialiased pen
    // covers one pixel row or column instead of blending over two.
    const double p = 1.0 / devicePixelRatioF();
    painter.fillRect(rect(), PanelAppearance::emphasizedOpaqueBackgroundColor(active));
    painter.setPen(QPen(PanelAppearance::backgroundSeparatorColor(active), p));
    // The bottom edge (y-down here: the last row), in bands of columns (see PanelBandedPainting).
    PanelBandedPainting::drawClippedToBands(painter, rect(), Qt::Horizontal, [&] {
        painter.drawLine(QPointF(0, height() - p / 2), QPointF(width(), height() - p / 2));
    });
    painter.setPen(QPen(PanelAppearance::listViewsSeparatorColor(), p));
    for (double x : dividerPositions())
        painter.drawLine(QPointF(x, 6), QPointF(x, height() - 6 - p));
    const auto& panels = m_containerView->allContentViews();
    QFont font;
    font.setPixelSize(12);
    painter.setFont(font);
    for (int j = 0; j < int(panels.size()); ++j) {
        const QRect tab = tabRect(j);
        const bool selected = panels[j] == m_containerView->currentFrontContentView();
        if (selected) {
            const QRectF inset = QRectF(tab).adjusted(6, 5, -6, -5);
            QPainterPath clip;
            clip.addRoundedRect(inset, 3, 3);
            QLinearGradient gradient(inset.topLeft(), inset.bottomLeft());
            gradient.setColorAt(0, PanelAppearance::selectionGradientStartColor(active));
            gradient.setColorAt(1, PanelAppearance::selectionGradientEndColor(active));
            painter.fillPath(clip, gradient);
        }
        painter.setPen(selected ? PanelAppearance::labelColorOnSelection() : PanelAppearance::vibrantLabelColor());
        const QRect textRect = tab.adjusted(6, 2, -6, -2);
        // Long names lose their middle, so the beginning and end stay readable.
        const QString title = painter.fontMetrics().elidedText(QString::fromStdString(panels[j]->displayName()),
                                                               Qt::ElideMiddle, textRect.width());
        painter.drawText(textRect, Qt::AlignCenter, title);
    }
}

// The empty body leaves the press accepted. QWidget's own handler would ignore it and pass it to
// the parent, and the release would then not come here.
void ContainerViewContentViewSelectionView::mousePressEvent(QMouseEvent*) {}

void ContainerViewContentViewSelectionView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_containerView)
        return;
    const QPoint point = event->position().toPoint();
    // The tab under the release point counts, wherever the press was; a release outside the row
    // matches none.
    const auto panels = m_containerView->allContentViews();
    for (int j = 0; j < int(panels.size()); ++j)
        if (tabRect(j).contains(point)) {
            m_containerView->setCurrentFrontContentView(panels[j]);
            // Returns straight after the switch, since the hooks it runs may change the panels or
            // this row.
            return;
        }
}
