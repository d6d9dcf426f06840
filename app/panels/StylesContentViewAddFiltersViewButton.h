#pragma once

// One button of the add-filter bar: a category icon above its name. It fires on the press (so
// the picker is open while the mouse is still down) or, when told so, on a release inside it.
// Known to tests and scenarios by its object name "AddFilterButton_<category number>" and its
// accessible name, the category's name.

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>

class StylesContentViewAddFiltersViewButton : public QWidget {
public:
    using Action = std::function<void(StylesContentViewAddFiltersViewButton&)>;

    StylesContentViewAddFiltersViewButton(QWidget* parent, Action action, QImage icon, QString title);

    bool firesActionOnDown() const { return m_firesActionOnDown; }
    void setFiresActionOnDown(bool flag) { m_firesActionOnDown = flag; }
    std::int64_t tag() const { return m_tag; }
    void setTag(std::int64_t tag) { m_tag = tag; }
    const QString& title() const { return m_title; }
    const QImage& icon() const { return m_icon; }
    bool mouseIsDown() const { return m_mouseIsDown; }

    // Sends the action when the point (own coordinates) lies inside the button.
    void fireActionWithPosition(QPointF position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Action m_action;
    QImage m_icon;
    QString m_title;
    bool m_firesActionOnDown = false;
    std::int64_t m_tag = 0;
    bool m_mouseIsDown = false;
};
