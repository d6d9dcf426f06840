#pragma once

// Panels for the window tests, registered under the names of the placeable panel classes (no
// real panel exists yet), and helpers that clear the window's settings between tests.

#include "app/panels/BaseContainerContentView.h"

#include <QSizeF>

#include <string>

namespace paneltest {

class TestPanel : public BaseContainerContentView {
public:
    explicit TestPanel(ContainerView& container) : BaseContainerContentView(container) {}

    QSizeF minimumSize() const override { return minimum; }
    QSizeF maximumSize() const override { return maximum; }
    std::string displayName() const override { return title.empty() ? className() : title; }
    ButtonBarItemList topButtonBarItems() const override
    {
        return items.empty() ? BaseContainerContentView::topButtonBarItems() : items;
    }
    bool shouldShowDoneButtonWhenPresentedAsRolloverContentView() const override { return showsDone; }
    void rolloverDoneButtonClicked() override { ++doneClicks; }
    std::optional<std::string> placeholderString() const override { return placeholder; }
    void createSubviews() override { ++createSubviewsCalls; }
    // The class name, small, so a picture of the window shows which panel is where.
    void paintEvent(QPaintEvent* event) override;

    QSizeF minimum{250, 300};
    QSizeF maximum{400, 3.4028234663852886e38};
    std::string title;
    ButtonBarItemList items;
    std::optional<std::string> placeholder;
    int createSubviewsCalls = 0;
    bool showsDone = true;
    int doneClicks = 0;
};

// Registers TestPanel under the six placeable names and "TestPanelA".."TestPanelC".
void registerTestPanels();
// Removes every placement, column size and frame setting.
void clearWindowSettings();
// Stores the given placement for each of the six classes, in the order
// layers, inspector, styles, shared styles, style presets, tools.
void storePlacements(const std::vector<std::int64_t>& placements);

} // namespace paneltest
