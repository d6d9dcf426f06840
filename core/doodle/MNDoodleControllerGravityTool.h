#pragma once

// The doodle's gravity tool ("Gravity"): the outline of the selected layer is drawn towards the
// track the pointer travels. Every run point the brush passes near is pulled towards the nearest
// place on the recorded (smoothed) track, more strongly the closer it is, the longer the track
// segment and the harder the pen presses. It does not accumulate small moves: every event starts
// again from the layer's path as it was at mouse-down and applies the whole track, so the result
// depends only on the track so far. Touched runs are refined to a spacing of at most 2 once per
// stroke, the first time the brush touches them.
//
// With `onlyAffectNearestPoints` only the run nearest the track's start moves, and only its
// points that see the track (not hidden behind another part of their own run). The option has no
// editor; its stored value and setter exist.
//
// The per-point pull runs on the worker pool's user-interactive lane, one iteration per point,
// each writing only its own point; everything else runs on the main thread.

#include "core/doodle/MNDoodleControllerBaseShapeTool.h"
#include "core/doodle/MNDoodleControllerPath.h"

#include <memory>
#include <optional>
#include <vector>

struct MNDoodleControllerGravityToolRecordedPoint {
    platform::Point location;
    platform::Point smoothedLocation;
    double pressure = 1;
};

class MNDoodleControllerGravityTool : public MNDoodleControllerBaseShapeTool {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string identifier() const override { return "Gravity"; }
    double maximumSize() const override { return 100; }
    double defaultSize() const override { return 50; }

    void initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller) override;
    void teardown() override;

    bool onlyAffectNearestPoints() const { return m_onlyAffectNearestPoints; }
    void setOnlyAffectNearestPoints(bool yes);

    bool toolMouseDownAtPoint(platform::Point point, std::uint64_t modifiers, int clickCount, const Layer& layer,
                              MNDocumentCanvasViewServices* canvas, const EventInformation& information) override;
    bool toolMouseDraggedFromPointToPoint(platform::Point from, platform::Point to, std::uint64_t modifiers,
                                          const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                          const EventInformation& information) override;
    bool toolMouseUpAtPoint(platform::Point point, std::uint64_t modifiers, const Layer& layer,
                            MNDocumentCanvasViewServices* canvas, const EventInformation& information) override;
    void drawInContextWithMousePointAndEventInformationAndMouseIsDown(MNBaseDrawingContext& context, platform::Point point,
                                                                     const EventInformation& information,
                                                                     bool mouseIsDown) override;

    void smoothRecordedPoints();
    void findAffectedRunsInOriginalPathAndIncreaseResolutionAtPoint(platform::Point point);
    void applyRecordedPointsGravityFromOriginalStrokePathToLayer();

    // --- The stroke's state (empty between strokes), for the drawing, tests and benchmarks
    const MNDoodleControllerPathPointer& originalPathAtMouseDown() const { return m_originalPathAtMouseDown; }
    const std::optional<std::vector<MNDoodleControllerPathRunPointer>>& affectedRunsAlreadyIncreasedInResolution() const
    {
        return m_affectedRunsAlreadyIncreasedInResolution;
    }
    const std::optional<std::vector<MNDoodleControllerGravityToolRecordedPoint>>& recordedPoints() const
    {
        return m_recordedPoints;
    }

private:
    void record(platform::Point point, const EventInformation& information);
    void runTheThreeSteps(platform::Point point);
    void releaseStroke();

    MNDoodleControllerPathPointer m_originalPathAtMouseDown;
    std::optional<std::vector<MNDoodleControllerPathRunPointer>> m_affectedRunsAlreadyIncreasedInResolution;
    std::optional<std::vector<MNDoodleControllerGravityToolRecordedPoint>> m_recordedPoints;
    bool m_onlyAffectNearestPoints = false;
};
