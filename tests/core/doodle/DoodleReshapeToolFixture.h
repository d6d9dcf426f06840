/*
 * SetUp builds a controller on the canvas and then gives the canvas a link back, so handle updates
 * and selection changes pass between the two. A test picks a tool with use, installs an outline
 * with setRegion and sends pointer events; what the tool does to the selected layer's path is read
 * back through region and allPoints. down and dragTo share the last pointer position, so a drag
 * needs a press before it. Work queued on the main run loop runs in endOfEvent, which SetUp and up
 * call.
 */
#pragma once

// A doodle controller on a stand-in canvas that keeps real handle lists (the handles the
// controller offers after updateHandles, and a selection that reports back to the controller),
// with the reshaping tools' settings forgotten before and after each test, and helpers that feed
// pointer events through the controller as the canvas does.

#include "DoodleControllerTestSupport.h"
#include "DoodleTestSupport.h"

#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleControllerPath.h"
#include "core/modelbase/MNDocumentCanvasViewEventInformation.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace doodletest {

class HandleKeepingCanvas : public RecordingCanvas {
public:
    // Weak, so the canvas does not keep the controller alive. While it is empty or expired,
    // setSelectedHandles still stores its list but tells nobody, and updateHandles leaves current
    // as it was.
    std::weak_ptr<MNDoodleController> controller;
    HandleList current, selected;

    const HandleList& currentHandles() const override { return current; }
    const HandleList& selectedHandles() const override { return selected; }
    void setSelectedHandles(const HandleList& handles) override
    {
        // Stored before the controller hears of it, so a callback that asks selectedHandles
        // already gets the new list.
        selected = handles;
        if (auto c = controller.lock())
            c->selectedHandlesDidChange(selected);
    }
    void updateHandles() override
    {
        RecordingCanvas::updateHandles();
        if (auto c = controller.lock())
            current = c->handlesForCanvas(*this);
    }
};

// Each key joins the tool's identifier and the setting's name, as in DoodleTool_Pinch_size. A
// setting missing from this list keeps its stored value from one test to the next, so a tool that
// stores a new one needs its key here.
inline void forgetToolDefaults(const std::string& identifier)
{
    for (const char* key : {"shape", "size", "strength", "aspectRatio", "rotation", "elasticity", "angleRigidity",
                            "moveCompleteRunsIncludingHoles", "fillColor", "onlyAffectNearestPoints"})
        platform::UserDefaults::standard().removeObjectForKey("DoodleTool_" + identifier + "_" + key);
}

struct DoodleReshapeTool : ::testing::Test {
    std::shared_ptr<HandleKeepingCanvas> canvas = std::make_shared<HandleKeepingCanvas>();
    MNDoodleControllerPointer controller;

    virtual std::vector<std::string> toolIdentifiers() const { return {"Pinch", "Move", "Fill", "Gravity"}; }

    void SetUp() override
    {
        for (const auto& id : toolIdentifiers())
            forgetToolDefaults(id);
        // The settings are cleared first because tools read their stored values when they are set
        // up. The canvas gets its link only once the controller exists, so an updateHandles call
        // during this construction leaves current empty.
        controller = MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(nullptr, canvas);
        canvas->controller = controller;
        endOfEvent();
    }
    void TearDown() override
    {
        controller->teardown();
        for (const auto& id : toolIdentifiers())
            forgetToolDefaults(id);
    }
    static void endOfEvent() { platform::RunLoop::main().runUntilIdle(); }

    template <class T> std::shared_ptr<T> use(const std::string& identifier)
    {
        // When no tool is found, or it is not a T, this gives null and the current tool stays as
        // it was, so a test has to check the result before using it.
        auto tool = std::dynamic_pointer_cast<T>(controller->toolWithIdentifier(identifier));
        if (tool)
            controller->setCurrentTool(tool);
        return tool;
    }
    const MNDoodleControllerPathPointer& region() const { return controller->selectedLayer()->strokesPath(); }
    // The selected layer's region becomes these polygons (rebuilt as a layer rebuilds).
    void setRegion(const std::vector<std::vector<Point>>& polygons)
    {
        controller->selectedLayer()->setStrokesPath(regionOf(polygons));
        controller->forceRebuild();
        // Cleared last, so that undo steps registered by the two calls above do not count among
        // those of the test's own strokes.
        controller->undoManager()->removeAllActions();
    }
    // A square with a point every `step` along its sides, each nudged 0.002 in or out in turn so
    // that the region's build keeps it (it drops points that lie exactly in line).
    static std::vector<Point> denseSquare(double x, double y, double side, double step = 5, bool counterClockwise = true)
    {
        const auto corners = square(x, y, side);
        std::vector<Point> points;
        int parity = 0;
        for (int edge = 0; edge < 4; ++edge) {
            const Point a = corners[edge], b = corners[(edge + 1) % 4];
            // The spacing is fitted to a whole number of steps: side 12 with step 5 gives 2 steps
            // of 6. A side shorter than half a step gives no points at all.
            const int count = int(std::round(side / step));
            const Point normal((b.y - a.y) / side, -(b.x - a.x) / side);
            for (int i = 0; i < count; ++i) {
                // A corner stays exact and does not advance parity, so the alternation carries on
                // across it: with 20 steps a side, the first side's 19 nudges start and end with
                // -0.002 and the next side starts with +0.002.
                const double t = double(i) / count, nudge = i == 0 ? 0 : (parity++ % 2 ? 0.002 : -0.002);
                points.emplace_back(a.x + t * (b.x - a.x) + nudge * normal.x, a.y + t * (b.y - a.y) + nudge * normal.y);
            }
        }
        if (!counterClockwise)
            std::reverse(points.begin(), points.end());
        return points;
    }
    static MNDoodleControllerBaseTool::EventInformation mouse() { return MNDocumentCanvasViewEventInformation::neutral(); }
    static MNDoodleControllerBaseTool::EventInformation pen(double pressure)
    {
        auto info = MNDocumentCanvasViewEventInformation::neutral();
        info->canHavePressureInformation = true;
        info->pressure = pressure;
        return info;
    }
    void down(Point p, const MNDoodleControllerBaseTool::EventInformation& info = mouse())
    {
        controller->mouseDownWithToolAtPointWithModifiersWithClickCountOnLayerInCanvasAndEventInformation(
            canvas->tool, p, 0, 1, nullptr, *canvas, info);
        last = p;
    }
    void dragTo(Point p, const MNDoodleControllerBaseTool::EventInformation& info = mouse())
    {
        controller->mouseDraggedWithToolFromPointToPointWithModifiersOnLayerInCanvasAndEventInformation(
            canvas->tool, last, p, 0, nullptr, *canvas, info);
        last = p;
    }
    void up(Point p, const MNDoodleControllerBaseTool::EventInformation& info = mouse())
    {
        controller->mouseUpWithToolAtPointWithModifiersOnLayerInCanvasAndEventInformation(canvas->tool, p, 0, nullptr,
                                                                                         *canvas, info);
        endOfEvent();
    }
    void hover(Point p)
    {
        controller->mouseMovedWithToolToPointWithModifiersOnLayerInCanvasAndEventInformation(canvas->tool, p, 0, nullptr,
                                                                                            *canvas, mouse());
    }
    // A press, drags through the points after the first, a release at the last.
    void stroke(const std::vector<Point>& points, const MNDoodleControllerBaseTool::EventInformation& info = mouse())
    {
        // Needs at least one point. The last point is both dragged to and released at; a single
        // point gives a press and a release with no drag.
        down(points.front(), info);
        for (std::size_t i = 1; i < points.size(); ++i)
            dragTo(points[i], info);
        up(points.back(), info);
    }
    // Every point of every run, in order.
    std::vector<Point> allPoints() const
    {
        std::vector<Point> all;
        for (const auto& run : region()->runs())
            for (const auto& p : run->pointLocations())
                all.push_back(p);
        return all;
    }
    static bool allFinite(const std::vector<Point>& points)
    {
        for (const auto& p : points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return false;
        return true;
    }
    static double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
    static double area(const std::vector<Point>& polygon)
    {
        // Shoelace sum, signed by direction: (0, 0), (1, 0), (1, 1), (0, 1) adds up to 2 and gives
        // 1, and the reversed list gives -1. The index wraps to join the last point to the first;
        // an empty polygon gives 0.
        double twice = 0;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            twice += a.x * b.y - b.x * a.y;
        }
        return twice / 2;
    }

    Point last;
};

} // namespace doodletest
