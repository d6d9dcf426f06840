#pragma once

// The three brush tools that move the selected layer's run points under the brush: push shoves
// the outline ahead of a drag (and smooths each touched stretch), smear carries the points under
// the brush along with the drag, weighted by the falloff, and force drives the points inside the
// brush outwards onto its outline while the button is held, faster with more pressure. Drags are
// swept in small steps so fast drags deform continuously. Each registers itself under its
// identifier; every stroke is one undo step of the controller.
//
// Smear's per-point loop runs on the thread pool; each iteration writes only its own point, so
// the result is the same on any number of workers. Everything else runs on the main thread.

#include "core/doodle/MNDoodleControllerBaseShapeTool.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// A drag of length d swept in `count` equal steps of `step` along `unit`.
struct MNDoodleControllerDragSweep {
    std::int64_t count = 0;
    double step = 0;
    platform::Point unit;

    // Steps of at most `maximumStep` (push 1, smear 0.7); none for a zero or non-finite drag.
    static std::optional<MNDoodleControllerDragSweep> sweepForDragVectorWithMaximumStep(platform::Point vector,
                                                                                        double maximumStep);
};

class MNDoodleControllerPushTool : public MNDoodleControllerBaseShapeTool {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string identifier() const override { return "Push"; }
    // Starts at strength 0.5 whatever was stored.
    void initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller) override;

    bool toolMouseDownAtPoint(platform::Point point, std::uint64_t modifiers, int clickCount, const Layer& layer,
                              MNDocumentCanvasViewServices* canvas, const EventInformation& information) override;
    bool toolMouseDraggedFromPointToPoint(platform::Point from, platform::Point to, std::uint64_t modifiers,
                                          const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                          const EventInformation& information) override;
    bool toolMouseUpAtPoint(platform::Point point, std::uint64_t modifiers, const Layer& layer,
                            MNDocumentCanvasViewServices* canvas, const EventInformation& information) override;

    // One step of the sweep: the brush moves from `from` to `to` ahead of the movement
    // `-dragDirection`, with the outward share `outward` of each point's offset.
    void pushStepFromPointToPoint(platform::Point from, platform::Point to, platform::Point dragDirection, double outward);
    // How much a point moves by its angle (degrees) from the movement: 1 up to 90, falling to 0
    // at 100; points at 100 or more are not moved (but smoothed with their stretch).
    static double weightForAngleFromMovement(double degrees);

    platform::Point lastDragPoint() const { return m_lastDragPoint; }
    // The sweep steps of the last drag event (0 when it moved nothing).
    std::int64_t lastSweepStepCount() const { return m_lastSweepStepCount; }

private:
    platform::Point m_lastDragPoint;
    std::int64_t m_lastSweepStepCount = 0;
};

class MNDoodleControllerSmearTool : public MNDoodleControllerBaseShapeTool {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string identifier() const override { return "Smear"; }
    double flatnessOfHitTestPath() const override { return 2.0; }

    bool toolMouseDownAtPoint(platform::Point point, std::uint64_t modifiers, int clickCount, const Layer& layer,
                              MNDocumentCanvasViewServices* canvas, const EventInformation& information) override;
    bool toolMouseDraggedFromPointToPoint(platform::Point from, platform::Point to, std::uint64_t modifiers,
                                          const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                          const EventInformation& information) override;
    bool toolMouseUpAtPoint(platform::Point point, std::uint64_t modifiers, const Layer& layer,
                            MNDocumentCanvasViewServices* canvas, const EventInformation& information) override;

    // The whole smear of one drag event from the last drag point to `to` (what a drag event
    // does after the controller's bookkeeping).
    void smearToPoint(platform::Point to);
    // One step: the points under the brush at `to` move by their falloff times the strength
    // times `delta`.
    void smearStepFromPointToPointByDelta(platform::Point from, platform::Point to, platform::Point delta);

    platform::Point lastDragPoint() const { return m_lastDragPoint; }
    void setLastDragPoint(platform::Point point) { m_lastDragPoint = point; }
    std::int64_t lastSweepStepCount() const { return m_lastSweepStepCount; }
    // The workers of the per-point loop: 0 for all of the pool, 1 runs it on the calling thread.
    std::size_t workerCount() const { return m_workerCount; }
    void setWorkerCount(std::size_t count) { m_workerCount = count; }

private:
    platform::Point m_lastDragPoint;
    std::int64_t m_lastSweepStepCount = 0;
    std::size_t m_workerCount = 0;
};

class MNDoodleControllerForceTool : public MNDoodleControllerBaseShapeTool {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string identifier() const override { return "Force"; }
    double flatnessOfHitTestPath() const override { return 0.05; }
    // Starts at strength 0.5 whatever was stored.
    void initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller) override;

    bool toolMouseDownAtPoint(platform::Point point, std::uint64_t modifiers, int clickCount, const Layer& layer,
                              MNDocumentCanvasViewServices* canvas, const EventInformation& information) override;
    bool toolMouseDraggedFromPointToPoint(platform::Point from, platform::Point to, std::uint64_t modifiers,
                                          const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                          const EventInformation& information) override;
    bool toolMouseUpAtPoint(platform::Point point, std::uint64_t modifiers, const Layer& layer,
                            MNDocumentCanvasViewServices* canvas, const EventInformation& information) override;
    // Refines the runs the brush touches, then moves their points under the brush a share
    // strength x 5 dt x pressure of their way to the brush's outline. A point exactly at the
    // brush centre has no outward direction and stays.
    bool toolPeriodicCallDuringMouseDownWithTimeDeltaBetweenNowAndLastCall(double timeDelta) override;

    platform::Point lastMousePoint() const { return m_lastMousePoint; }
    double lastPressure() const { return m_lastPressure; }

private:
    void takeEvent(platform::Point point, const EventInformation& information);

    platform::Point m_lastMousePoint;
    double m_lastPressure = 1;
};
