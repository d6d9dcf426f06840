#pragma once

// A brush tool for the tests of the in-progress brush and its outline: it keeps the strokes it
// finishes. A canvas whose zoom factor the test sets. Strokes made of samples, the area of a
// path, and waiting for a background rebuild.

#include "DoodleControllerTestSupport.h"

#include "core/doodle/MNDoodleControllerBaseBrushTool.h"
#include "core/doodle/MNDoodleControllerInProgressBrush.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace doodletest {

using platform::Point;

class TestBrushTool : public MNDoodleControllerBaseBrushTool {
public:
    std::string id = "TestBrush";
    std::vector<MNDoodleControllerInProgressBrushPointer> finished;
    std::string identifier() const override { return id; }
    void inProgressBrushHasBeenFinished(const MNDoodleControllerInProgressBrushPointer& brush) override
    {
        finished.push_back(brush);
    }
    // A finished brush keeps its tool: the list goes when the doodle lets go of its tools.
    void teardown() override
    {
        finished.clear();
        MNDoodleControllerBaseBrushTool::teardown();
    }
};

class ZoomingCanvas : public RecordingCanvas {
public:
    double zoom = 1;
    double zoomFactor() const override { return zoom; }
};

inline void forgetBrushDefaults(const std::string& toolIdentifier = "TestBrush")
{
    auto& defaults = platform::UserDefaults::standard();
    for (const char* key : {"automaticallyGuessShapes", "adjustPointsTryToClosePath", "smoothing",
                            "penPressureAndOrientationSmoothing"})
        defaults.removeObjectForKey(MNDoodleControllerInProgressBrush::userDefaultsKeyForKey(key));
    for (const char* key : {"startRadiusFactor", "middleRadiusFactor", "endRadiusFactor", "penPressureFactor",
                            "usePenPressureIfAvailable", "penOrientationFactor",
                            "useOrientationOfPenToCalculateAspectRatioAndRotationIfAvailable", "size", "shape",
                            "strength", "aspectRatio", "rotation"})
        defaults.removeObjectForKey("DoodleTool_" + toolIdentifier + "_" + key);
}

inline MNDoodleControllerInProgressBrushPointPointer sample(Point at, double pressure = 1,
                                                           double altitude = M_PI / 2, Point azimuth = {})
{
    return MNDoodleControllerInProgressBrush::brushPointFromInput(at, pressure, altitude, azimuth);
}

struct Sample {
    Point at;
    double pressure = 1;
};

// A finished stroke of these samples (collapsing off, so every sample stays), its merged
// outline built synchronously.
inline MNDoodleControllerInProgressBrushPointer finishedStroke(const std::shared_ptr<TestBrushTool>& tool,
                                                              const std::vector<Sample>& samples)
{
    auto brush = MNDoodleControllerInProgressBrush::initWithBrushTool(tool);
    brush->beginLiveUpdates();
    for (const Sample& s : samples)
        brush->addInitialBrushPointAndCollapseVeryNearLastPoint(sample(s.at, s.pressure), false);
    brush->endLiveUpdates();
    return brush;
}

// A hand-drawn rectangle: its four sides with a little wobble, ending back at its start.
inline std::vector<Sample> wobblyRectangle(Point origin, double width, double height, double wobble = 1.5)
{
    std::vector<Sample> samples;
    const Point corners[] = {origin, {origin.x + width, origin.y}, {origin.x + width, origin.y + height},
                             {origin.x, origin.y + height}, origin};
    int k = 0;
    for (int side = 0; side < 4; ++side) {
        const Point a = corners[side], b = corners[side + 1];
        const int steps = int(std::hypot(b.x - a.x, b.y - a.y) / 4);
        for (int i = 0; i < steps; ++i, ++k) {
            const double t = double(i) / steps;
            const double off = wobble * std::sin(k * 0.3);
            const Point n((b.y - a.y) / std::hypot(b.x - a.x, b.y - a.y), -(b.x - a.x) / std::hypot(b.x - a.x, b.y - a.y));
            samples.push_back({{a.x + t * (b.x - a.x) + off * n.x, a.y + t * (b.y - a.y) + off * n.y}});
        }
    }
    samples.push_back({origin});
    return samples;
}

inline double pathArea(const std::shared_ptr<MNPathDescriptor>& descriptor)
{
    if (!descriptor)
        return 0;
    const auto path = descriptor->createPathRefWithStrockedElementsAsPath();
    ClipperLib::Paths paths;
    if (!path || !HVPathsHelper::fillClipper2OldPathsFromFlattenedCGPath(paths, *path))
        return 0;
    double area = 0;
    for (const auto& p : paths)
        area += ClipperLib::Area(p);
    return std::fabs(area) * HVPathsHelper::kClipperUnscale * HVPathsHelper::kClipperUnscale;
}

inline bool covers(const std::shared_ptr<MNPathDescriptor>& descriptor, Point p)
{
    const auto path = descriptor ? descriptor->createPathRefWithStrockedElementsAsPath() : std::nullopt;
    return path && path->containsPoint(p, platform::FillRule::NonZero);
}

// Runs the main loop until the condition holds or five seconds pass.
template <class Condition> bool waitUntil(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        platform::RunLoop::main().runUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace doodletest
