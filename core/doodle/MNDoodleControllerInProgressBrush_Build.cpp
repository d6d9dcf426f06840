// The finished stroke's shape: the samples' statistics and state, and the adjusted points the
// outline is built from. For now every stroke keeps its drawn shape (the free type without extra
// smoothing); guessing straights, corners, rectangles and ellipses widens this.

#include "core/doodle/MNDoodleControllerInProgressBrush.h"

#include "core/doodle/MNDoodleControllerBaseBrushTool.h"
#include "core/doodle/MNGeometryAnalysis.h"

#include <cmath>
#include <numbers>

using platform::Point;

void MNDoodleControllerInProgressBrush::rebuildShapeStatesAfterInitialPointsHaveBeenAltered()
{
    m_unalteredState.reset();
    double pressureSum = 1, factoredSum = 1;
    m_hasAnyAltitudeOrOrientationInformation = false;
    m_squaredLengthOfUnalteredState = 0;
    const double f = m_brushTool ? m_brushTool->penPressureFactor() : 1;
    std::vector<Point> locations;
    locations.reserve(m_initialBrushPoints.size());
    for (std::size_t i = 0; i < m_initialBrushPoints.size(); ++i) {
        const auto& sample = *m_initialBrushPoints[i];
        locations.push_back(sample.location);
        pressureSum += sample.originalPressure;
        factoredSum += (1 - f) + f * sample.originalPressure;
        if (std::fabs(sample.originalAltitudeAngle - std::numbers::pi / 2) > 0.01)
            m_hasAnyAltitudeOrOrientationInformation = true;
        if (i > 0) {
            const Point d(sample.location.x - m_initialBrushPoints[i - 1]->location.x,
                          sample.location.y - m_initialBrushPoints[i - 1]->location.y);
            m_squaredLengthOfUnalteredState += d.x * d.x + d.y * d.y;
        }
    }
    const double n = double(std::max<std::size_t>(m_initialBrushPoints.size(), 1));
    m_averagePressureInUnalteredState = pressureSum / n;
    m_averagePressureInUnalteredStateWithPenPressureFactorApplied = factoredSum / n;
    std::vector<Point> distinct;
    distinct.reserve(locations.size());
    for (const Point& p : locations) {
        if (!distinct.empty()) {
            const double dx = p.x - distinct.back().x, dy = p.y - distinct.back().y;
            if (dx * dx + dy * dy <= 1e-8)
                continue;
        }
        distinct.push_back(p);
    }
    m_unalteredState = MNGeometryAnalysisState::createWithPoints(distinct, false);
    rebuildAdjustedPointsFromSelectedStateType();
}

void MNDoodleControllerInProgressBrush::rebuildAdjustedPointsFromSelectedStateType()
{
    if (!m_unalteredState) {
        m_adjustedBrushPoints.clear();
        m_hasAdjustedBrushPoints = !m_isInLiveUpdates;
        invalidateCachedPaths();
        return;
    }
    auto state = std::static_pointer_cast<MNGeometryAnalysisState>(m_unalteredState->copy());
    MNGeometryAnalysis::simpleSmoothPointsInStateWithSmoothWindowSize(state, 2);
    m_adjustedBrushPoints = generateBrushPointsFromGeometryAnalysisStateAndInitialBrushPointsToTransferInfo(
        state, m_initialBrushPoints);
    m_hasAdjustedBrushPoints = true;
    calculateSmoothPressureAndOrientationInBrushPoints(m_adjustedBrushPoints, state->isClosedRun(),
                                                       m_penPressureAndOrientationSmoothing * 60);
    invalidateCachedPaths();
    updateCachedFinalPathDescriptorToApplyToStrokePath(true);
}
