/*
 * Gives each test a new controller and turns short calls into the mouse events of a stroke. Stored
 * tool settings are wiped before the controller is built and again after the test, so tools start
 * from their built-in values unless a test stores its own. A test sets a region, picks a tool with
 * use, then calls down, dragTo and up in that order; the pointer position is carried from one call
 * to the next. The main run loop is drained after a region is set and after a release, so queued
 * work is done before the outline is read.
 */
#pragma once

// A doodle controller on a recording canvas whose selected layer holds a given region, with the
// real reshaping tools; strokes driven through the controller's input and periodic calls given
// explicit time deltas.

#include "DoodleControllerTestSupport.h"
#include "DoodleTestSupport.h"

#include "core/doodle/MNDoodleControllerBaseShapeTool.h"
#include "core/doodle/MNDoodleControllerPath.h"
#include "core/doodle/MNDoodleControllerPathRun.h"
#include "core/modelbase/MNDocumentCanvasViewEventInformation.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace doodletest {

// Removes keys such as "DoodleTool_Push_size". The store outlives a controller, so a value left
// behind would reach the tools of the next one.
inline void forgetShapeToolDefaults(const std::string& identifier)
{
    for (const char* key : {"shape", "size", "strength", "aspectRatio", "rotation", "edgeRadius"})
        platform::UserDefaults::standard().removeObjectForKey("DoodleTool_" + identifier + "_" + key);
}

// The 200 x 200 square with a triangular bump of height 10 on its bottom edge around x = 100.
inline std::vector<platform::Point> bumpedSquare()
{
    // The bump points into the square: its tip (100, 10) cuts a notch of 40 * 10 / 2 = 200 from
    // the area. Its sides rise 1 for every 2 along x, so x = 95 lies at y = 7.5.
    return {{0, 0}, {80, 0}, {100, 10}, {120, 0}, {200, 0}, {200, 200}, {0, 200}};
}

// Every point location of every run of the selected layer.
inline std::vector<platform::Point> allLocations(const MNDoodleControllerPathPointer& path)
{
    // Runs are joined in order without a mark between them, so comparing two results checks the
    // number and order of points but not where one run ends.
    std::vector<platform::Point> points;
    for (const auto& run : path->runs())
        for (const auto& point : run->points())
            points.push_back(point->location());
    return points;
}

struct ReshapeFixture : ::testing::Test {
    // Only these tools have their stored settings wiped; a test that stores settings for another
    // tool has to add its identifier here.
    std::vector<std::string> identifiers{"Smooth", "Straight", "Edge", "RoundEdge", "Push", "Smear", "Force"};
    std::shared_ptr<RecordingCanvas> canvas = std::make_shared<RecordingCanvas>();
    MNDoodleControllerPointer controller;

    void SetUp() override
    {
        for (const auto& id : identifiers)
            forgetShapeToolDefaults(id);
        makeController();
    }
    void TearDown() override
    {
        // The controller goes first and the settings last, so anything stored up to the end of the
        // teardown is removed as well.
        if (controller)
            controller->teardown();
        for (const auto& id : identifiers)
            forgetShapeToolDefaults(id);
    }
    void makeController()
    {
        // May be called again within a test. Tools fetched earlier belong to the old controller,
        // so the region and the tool have to be set anew; stored settings stay, which lets a test
        // see how new tools read them.
        if (controller)
            controller->teardown();
        controller = MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(nullptr, canvas);
        endOfEvent();
    }
    static void endOfEvent() { platform::RunLoop::main().runUntilIdle(); }
    template <class Tool> std::shared_ptr<Tool> use(const std::string& identifier)
    {
        auto tool = std::dynamic_pointer_cast<Tool>(controller->toolWithIdentifier(identifier));
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and can't be
        // used here. On a wrong identifier or type the caller goes on with null.
        EXPECT_TRUE(tool) << identifier;
        if (tool)
            controller->setCurrentTool(tool);
        return tool;
    }
    const MNDoodleControllerPathPointer& path() const { return controller->selectedLayer()->strokesPath(); }
    void setRegion(const std::vector<std::vector<platform::Point>>& polygons)
    {
        controller->selectedLayer()->setStrokesPath(regionOf(polygons));
        endOfEvent();
    }
    static MNDoodleControllerBaseTool::EventInformation pressure(double value)
    {
        // Passing this to down is enough for a force stroke, as the periodic calls carry no event
        // of their own.
        auto info = MNDocumentCanvasViewEventInformation::neutral();
        info->canHavePressureInformation = true;
        info->pressure = value;
        return info;
    }
    void down(platform::Point at, const MNDoodleControllerBaseTool::EventInformation& info = nullptr)
    {
        controller->mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(
            canvas->tool, at, 0, 1, nullptr, *canvas, info ? info : MNDocumentCanvasViewEventInformation::neutral());
        last = at;
    }
    void dragTo(platform::Point to, const MNDoodleControllerBaseTool::EventInformation& info = nullptr)
    {
        // The tool sees the movement from the last position to this one, so last may change only
        // after the call.
        controller->mouseDraggedWithToolFromPointToPointWithModifiersOnLayerInCanvasAndEventInformation(
            canvas->tool, last, to, 0, nullptr, *canvas, info ? info : MNDocumentCanvasViewEventInformation::neutral());
        last = to;
    }
    void up()
    {
        controller->mouseUpWithToolAtPointWithModifiersOnLayerInCanvasAndEventInformation(
            canvas->tool, last, 0, nullptr, *canvas, MNDocumentCanvasViewEventInformation::neutral());
        endOfEvent();
    }
    // The periodic calls of holding still: the first with delta 0, then `ticks` of `delta`.
    void hold(int ticks, double delta = 0.01)
    {
        auto tool = controller->currentTool();
        tool->toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(0);
        for (int i = 0; i < ticks; ++i)
            tool->toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(delta);
    }
    // Set by down, moved by dragTo and used by up as the place of release; a stroke that skips
    // down would start from an old position.
    platform::Point last;
};

// The largest height above y = 0 of the points with x in [from, to] and y < 50 (the bottom edge).
inline double bottomEdgeHeight(const MNDoodleControllerPathPointer& path, double from, double to)
{
    // Stays 0 when no point is in range. The absolute value makes a point at y = -12 count as 12,
    // and the limit of 50 keeps out the top edge at 200.
    double height = 0;
    for (const auto& p : allLocations(path))
        if (p.x >= from && p.x <= to && p.y < 50)
            height = std::max(height, std::fabs(p.y));
    return height;
}

} // namespace doodletest
