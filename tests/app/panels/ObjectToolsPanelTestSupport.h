#pragma once

// A document window for the object-tools panels: paths made as the menus make them, real clicks
// on the canvas at canvas points, the rollover panel of the side containers, and clicks on a
// panel's tool buttons and top bar items.

#include "tests/app/panels/WindowPanelTestSupport.h"

#include "platform/graphics/Geometry.h"

#include <memory>
#include <string>

class BaseContainerContentView;
class BaseEditObjectToolsModeContainerContentView;
class ButtonBarItemView;
class MNBaseObject;
class MNDocument;
class MNPathObject;

namespace paneltest {

class ObjectToolsPanelTest : public WindowPanelTest {
protected:
    void SetUp() override;

    // A triangle converted to a path, selected.
    std::shared_ptr<MNPathObject> addPathTriangle(MainWindow& window);
    // The same path with three runs (a triangle and two squares beside it).
    std::shared_ptr<MNPathObject> addPathWithThreeRuns(MainWindow& window);
    static platform::Point centreOf(const MNBaseObject& object);
    // A press and a release without moving at a point of the active canvas.
    void clickCanvas(MainWindow& window, platform::Point canvasPoint);
    // The panel shown in front of a side container's front panel, if any.
    static BaseContainerContentView* rolloverPanel(MainWindow& window);
    static void clickToolButton(BaseEditObjectToolsModeContainerContentView& panel, const std::string& identifier);
    static ButtonBarItemView* findTopBarItem(BaseContainerContentView& panel, const std::string& identifier);
    static void clickTopBarItem(BaseContainerContentView& panel, const std::string& identifier);
    std::shared_ptr<MNDocument> saveAndReopen();
};

} // namespace paneltest
