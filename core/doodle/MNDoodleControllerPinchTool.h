#pragma once

// The doodle's pinch tool ("Pinch"): grabs the run point nearest the pointer and drags it, the
// rest of the run following like an elastic chain. Starting at the grabbed point, each point in
// both directions is pulled after its neighbour by a share of the neighbour's movement that
// decays with the distance along the run (angle rigidity: how far the movement carries), and a
// link may stretch only as far as the elasticity allows. Hovering shows the place that would be
// grabbed and the stretch that would follow, fading with distance.
//
// Runs are closed and repeat their first point at their end; the chains walk the distinct
// points and the closing point follows the first, so the outline stays closed wherever it is
// grabbed. Main thread only.

#include "core/doodle/MNDoodleControllerBaseTool.h"
#include "core/doodle/MNDoodleControllerPathRun.h"

#include <limits>
#include <memory>
#include <vector>

class MNDoodleControllerPinchTool;

// One link of a chain: `currentPoint` leads, `pointToMove` follows.
class MNDoodleControllerPinchToolJoint {
public:
    MNDoodleControllerPathRunPointer run;
    const MNDoodleControllerPinchTool* pinchTool = nullptr;
    MNDoodleControllerPathRunPointPointer currentPoint;
    platform::Point currentPointPreviousPosition;
    MNDoodleControllerPathRunPointPointer pointToMove;
    double originalLengthBetweenCurrentPointAndPointToMove = 0;

    // Moves the point to move after its leader, which has already moved in this event; `s` is
    // the leader's distance from the grabbed point along the run.
    void fixWithDistanceToPinchPointAndCompletePathRunLength(double s, double completeLength);
};

class MNDoodleControllerPinchTool : public MNDoodleControllerBaseTool {
public:
    static constexpr double kDefaultElasticity = 0.1;
    static constexpr double kDefaultAngleRigidity = 0.5;
    // How far from the pointer a run may be to be shown and grabbed.
    static constexpr double kReach = 10;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    std::string identifier() const override { return "Pinch"; }
    void initWithDoodleController(const std::shared_ptr<MNDoodleController>& controller) override;
    void teardown() override;

    double elasticity() const { return m_elasticity; }
    double angleRigidity() const { return m_angleRigidity; }
    // Limited to 0 ... 1; a value that is not finite is ignored.
    void setElasticity(double elasticity);
    void setAngleRigidity(double angleRigidity);
    platform::ValueArray propertyEditDictionariesForToolSettings() const override;

    bool toolMouseDownAtPoint(platform::Point point, std::uint64_t modifiers, int clickCount, const Layer& layer,
                              MNDocumentCanvasViewServices* canvas, const EventInformation& information) override;
    bool toolMouseDraggedFromPointToPoint(platform::Point from, platform::Point to, std::uint64_t modifiers,
                                          const Layer& layer, MNDocumentCanvasViewServices* canvas,
                                          const EventInformation& information) override;
    bool toolMouseUpAtPoint(platform::Point point, std::uint64_t modifiers, const Layer& layer,
                            MNDocumentCanvasViewServices* canvas, const EventInformation& information) override;
    bool toolMouseMovedToPoint(platform::Point point, std::uint64_t modifiers, const Layer& layer,
                               MNDocumentCanvasViewServices* canvas) override;
    void drawInContextWithMousePointAndEventInformationAndMouseIsDown(MNBaseDrawingContext& context, platform::Point point,
                                                                     const EventInformation& information,
                                                                     bool mouseIsDown) override;

    void updatePossiblePointToPinchAtMousePoint(platform::Point point);
    // (1 - 0.3 elasticity) angleRigidity 600: how far along the run a pinch is felt.
    double approximateLengthOfEffectWhenUsedAtRunWithLength(double runLength) const;
    void buildJoints();
    void releaseJoints();
    void pullPointsInRunByMovedPointByDelta(const MNDoodleControllerPathRunPointer& run,
                                            const MNDoodleControllerPathRunPointPointer& point, platform::Point delta);

    // --- State, for the drawing and for tests
    const MNDoodleControllerPathRunPointPointer& pointToPinch() const { return m_pointToPinch; }
    const MNDoodleControllerPathRunPointer& runOfPointToPinch() const { return m_runOfPointToPinch; }
    const std::vector<MNDoodleControllerPinchToolJoint>& leftJoints() const { return m_leftJoints; }
    const std::vector<MNDoodleControllerPinchToolJoint>& rightJoints() const { return m_rightJoints; }
    platform::Point possiblePointToPinch() const { return m_possiblePointToPinch; }
    const MNDoodleControllerPathRunPointer& runOfPossiblePointToPinch() const { return m_runOfPossiblePointToPinch; }
    // The hover highlight: forwards from the hover place, and backwards ending at it.
    const std::vector<platform::Point>& forwardsHighlight() const { return m_forwardsHighlight; }
    const std::vector<platform::Point>& backwardsHighlight() const { return m_backwardsHighlight; }
    double lengthOfRunOfPossiblePointToPinch() const { return m_lengthOfRunOfPossiblePointToPinch; }

private:
    void clearHover();
    void createJointForCurrentPointAndPointToMove(std::vector<MNDoodleControllerPinchToolJoint>& chain,
                                                  const MNDoodleControllerPathRunPointPointer& current,
                                                  const MNDoodleControllerPathRunPointPointer& toMove);
    void drawHighlightInContext(const std::vector<platform::Point>& points, MNBaseDrawingContext& context,
                                bool lastPointShouldBeHighlighted) const;

    MNDoodleControllerPathRunPointPointer m_pointToPinch;
    MNDoodleControllerPathRunPointer m_runOfPointToPinch;
    std::vector<MNDoodleControllerPinchToolJoint> m_leftJoints;
    std::vector<MNDoodleControllerPinchToolJoint> m_rightJoints;
    platform::Point m_possiblePointToPinch;
    MNDoodleControllerPathRunPointer m_runOfPossiblePointToPinch;
    std::vector<platform::Point> m_forwardsHighlight;
    std::vector<platform::Point> m_backwardsHighlight;
    double m_lengthOfRunOfPossiblePointToPinch = 0;
    double m_elasticity = kDefaultElasticity;
    double m_angleRigidity = kDefaultAngleRigidity;
};
