#pragma once

// The view of one ButtonBarItem. It draws the icon and title itself and hosts the item's
// custom widget; condensed, it shows the icon alone and moves the title into the tool tip.
// Top-down coordinates.

#include "app/panels/ButtonBarItem.h"

#include <QFont>
#include <QWidget>

#include <cstdint>
#include <memory>

class ButtonBarItemView : public QWidget {
public:
    ButtonBarItemView(std::shared_ptr<ButtonBarItem> item, QWidget* parent);
    ~ButtonBarItemView() override;

    const std::shared_ptr<ButtonBarItem>& item() const { return m_item; }
    std::int64_t order() const { return m_order; }
    void setOrder(std::int64_t order) { m_order = order; }
    bool shouldShowCondensed() const { return m_shouldShowCondensed; }
    void setShouldShowCondensed(bool condensed);
    static QFont titleFont();

    // The width the item asks for, between its minimum and maximum.
    double requiredWidthForHeight(double height) const;
    // The opacity the item draws with now (enabled, window state, pressed).
    double currentOpacity() const;
    // Places the custom widget (after every frame change).
    void alignContent();
    void teardown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double titleWidth() const;

    std::shared_ptr<ButtonBarItem> m_item;
    std::int64_t m_order = 0;
    bool m_shouldShowCondensed = false;
    QWidget* m_currentCustomView = nullptr;
    bool m_mouseIsDown = false;
    int m_enabledWatcher = 0;
};
