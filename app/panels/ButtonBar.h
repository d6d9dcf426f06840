#pragma once

// A one-line bar of items in three groups (left, centre, right). Item changes rebuild the item
// views 0.01 s later, so a burst of changes in one pass rebuilds once. When the items do not fit
// every item view condenses; centre items that still do not fit are hidden.
// The layout is worked out y-up (origin at the bar's bottom left) and placed through flipRect.

#include "app/panels/ButtonBarItem.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <string>

class ButtonBarItemView;

class ButtonBar : public QWidget {
public:
    explicit ButtonBar(QWidget* parent = nullptr);
    ~ButtonBar() override;

    // 0 none, 1 opaque background, 2 control background, 3 header gradient.
    std::int32_t backgroundMode() const { return m_backgroundMode; }
    void setBackgroundMode(std::int32_t mode) { m_backgroundMode = mode; }
    bool drawsTopSeparator() const { return m_drawsTopSeparator; }
    void setDrawsTopSeparator(bool draws) { m_drawsTopSeparator = draws; }
    bool drawsBottomSeparator() const { return m_drawsBottomSeparator; }
    void setDrawsBottomSeparator(bool draws) { m_drawsBottomSeparator = draws; }
    double leftSideSpacing() const { return m_leftSideSpacing; }
    void setLeftSideSpacing(double spacing) { m_leftSideSpacing = spacing; }
    double rightSideSpacing() const { return m_rightSideSpacing; }
    void setRightSideSpacing(double spacing) { m_rightSideSpacing = spacing; }
    double topSideSpacing() const { return m_topSideSpacing; }
    void setTopSideSpacing(double spacing) { m_topSideSpacing = spacing; }
    double bottomSideSpacing() const { return m_bottomSideSpacing; }
    void setBottomSideSpacing(double spacing) { m_bottomSideSpacing = spacing; }
    double interButtonSpacing() const { return m_interButtonSpacing; }
    void setInterButtonSpacing(double spacing) { m_interButtonSpacing = spacing; }

    const ButtonBarItemList& items() const { return m_items; }
    void setItems(const ButtonBarItemList& items) { setItemsAndDelayRebuild(items, true); }
    void setItemsAndRebuildWithoutDelay(const ButtonBarItemList& items) { setItemsAndDelayRebuild(items, false); }
    void setItemsAndDelayRebuild(const ButtonBarItemList& items, bool delay);
    void addItem(const std::shared_ptr<ButtonBarItem>& item);
    void removeItem(const std::shared_ptr<ButtonBarItem>& item);

    void rebuild(bool delay);
    void delayedRebuild();
    void alignViews();
    int rebuildCount() const { return m_rebuildCount; }

    ButtonBarItemView* findViewForItem(const std::shared_ptr<ButtonBarItem>& item) const;
    ButtonBarItemView* findOrCreateViewForItem(const std::shared_ptr<ButtonBarItem>& item);
    void removeView(ButtonBarItemView* view);
    void removeViewsForItemsNotContainedInItems(const ButtonBarItemList& items);

    void teardown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::int32_t m_backgroundMode = 0;
    bool m_drawsTopSeparator = false;
    bool m_drawsBottomSeparator = false;
    double m_leftSideSpacing = 8;
    double m_rightSideSpacing = 8;
    double m_topSideSpacing = 4;
    double m_bottomSideSpacing = 4;
    double m_interButtonSpacing = 12;
    ButtonBarItemList m_items;
    std::map<std::string, ButtonBarItemView*> m_itemIdentifierToItemViewMap;
    QTimer m_rebuildTimer;
    int m_rebuildCount = 0;
};
