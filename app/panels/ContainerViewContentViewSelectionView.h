#pragma once

// The tab row of a container with more than one panel: one tab per panel, equally wide (the
// last takes the rest); a click selects its panel.

#include <QRect>
#include <QWidget>

class ContainerView;

class ContainerViewContentViewSelectionView : public QWidget {
public:
    ContainerViewContentViewSelectionView(const QRect& frame, ContainerView& containerView, QWidget* parent);

    // The tab of panel j in view coordinates.
    QRect tabRect(int index) const;
    // Only the dividers that do not touch the selected tab (x positions).
    std::vector<double> dividerPositions() const;
    void teardown() { m_containerView = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ContainerView* m_containerView;
};
