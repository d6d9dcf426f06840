#pragma once

// The header of a group view: a gradient (level 0) or a translucent rounded bar (deeper levels)
// with the group's title in 13-point medium type.

#include <QPointer>
#include <QWidget>

class GroupView;

class GroupViewHeaderView : public QWidget {
public:
    explicit GroupViewHeaderView(GroupView* groupView);

    GroupView* groupView() const { return m_groupView; }
    // The rectangle the title is drawn in (widget coordinates).
    QRect titleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<GroupView> m_groupView;
};
