/*
 * Draws the test panels and prepares what the window tests build on: the registry that turns class
 * names into panels, and the stored settings that place them. The list of placeable class names
 * drives registering, clearing and storing alike, so a name added to that list is covered in all
 * three. Register before a container creates panels by name, and clear or store settings before a
 * window reads them.
 */
#include "tests/app/mainwindow/PanelTestSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/panels/SubViewPlacementSettings.h"
#include "platform/foundation/UserDefaults.h"

#include <QPainter>

namespace paneltest {

void TestPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont font;
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(QColor(120, 120, 120));
    // Drawn inside the subview area, inset by 8, so the name moves down with that area when a
    // button bar appears above it.
    painter.drawText(viewForSubviews()->geometry().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop,
                     QString::fromStdString(className()));
}

void registerTestPanels()
{
    auto names = SubViewPlacementSettings::subViewPlacementPossibleClassNames();
    for (const char* extra : {"TestPanelA", "TestPanelB", "TestPanelC"})
        names.emplace_back(extra);
    for (const auto& name : names)
        BaseContainerContentView::registerContentViewClass(name, [](ContainerView& container) { return new TestPanel(container); });
}

void clearWindowSettings()
{
    auto& defaults = platform::UserDefaults::standard();
    for (const auto& name : SubViewPlacementSettings::subViewPlacementPossibleClassNames())
        defaults.removeObjectForKey(SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(name));
    for (const char* key : {"mainWindowOuterSplitViewLeftColumnWidth", "mainWindowOuterSplitViewRightColumnWidth",
                            "mainWindowLeftSideSplitViewRelativeHeight", "mainWindowRightSideSplitViewRelativeHeight"})
        defaults.removeObjectForKey(key);
}

void storePlacements(const std::vector<std::int64_t>& placements)
{
    const auto names = SubViewPlacementSettings::subViewPlacementPossibleClassNames();
    // Stops at the shorter of the two lists: surplus placements are ignored, and a class without
    // one keeps the setting it had.
    for (std::size_t i = 0; i < names.size() && i < placements.size(); ++i)
        platform::UserDefaults::standard().setIntegerForKey(placements[i],
                                                            SubViewPlacementSettings::subViewPlacementKeyForPreferencesForSubViewClassName(names[i]));
}

} // namespace paneltest
