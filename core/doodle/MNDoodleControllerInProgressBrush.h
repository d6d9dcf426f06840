#pragma once

// The stroke a brush tool (pen or eraser) is drawing or has just drawn. It collects the samples
// of one drag with pen pressure and orientation, merges samples that lie very close, keeps the
// stroke refinements in the user defaults ("DoodleInProgressBrush_<setting>"), derives a second
// point stream whose pressure and orientation are smoothed along the stroke, and draws itself as
// one flat red shape at 30 % into the canvas overlay.
//
// Its outline (_Path.cpp): every point gets the tool's tip, neighbouring tips are joined by
// their shared outer tangents, ends, sharp turns, kinks and square corners get the whole tip (or
// filling pieces) as auxiliary outlines. Two caches, coarse while the mouse is down and fine
// afterwards. The merged outline (the union of all pieces, what the tool applies to the layer)
// is rebuilt off the main thread 0.2 s after the last change; a generation counter makes a
// result for points that changed meanwhile harmless.
//
// Threads: everything runs on the main thread except the union of the merged outline (the
// user-initiated lane) and the triangle preparation of drawing (the user-interactive lane). The
// lock guards only the merged outline and the two generation numbers; the one-slot semaphore is
// held while a background union runs. A background union keeps the brush alive.
//
// Outside input: the stored refinements are limited to their ranges when read; sampled pressure
// is limited to 0 ... 1 and the tilt to the unit disc; a stroke keeps at most
// kMaximumSampleCount samples (later ones collapse onto the last); no tip is made with a centre
// or size that is not finite.

#include "core/doodle/MNDoodleControllerBaseTool.h"
#include "core/doodle/MNDoodleControllerInProgressBrushPoint.h"
#include "core/doodle/MNGeometryAnalysisEdgeInformation.h"
#include "core/doodle/MNGeometryAnalysisIntersectionInformation.h"
#include "core/doodle/MNGeometryAnalysisState.h"
#include "core/doodle/MNGeometryAnalysisStraightLineInformation.h"

#include "platform/foundation/Object.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string>
#include <vector>

class MNBaseDrawingContext;
class MNDocumentCanvasViewHandle;
class MNDocumentCanvasViewServices;
class MNDoodleController;
class MNDoodleControllerBaseBrushTool;
class MNDoodleControllerInProgressBrush;
class MNPathDescriptor;
namespace platform {
class UndoManager;
}

class MNDoodleControllerInProgressBrushDelegate {
public:
    virtual ~MNDoodleControllerInProgressBrushDelegate() = default;
    virtual void configurationOfInProgressBrushHasBeenChanged(MNDoodleControllerInProgressBrush&) = 0;
};

class MNDoodleControllerInProgressBrush : public platform::Object, public MNDoodleControllerBaseToolDelegate {
public:
    using PathDescriptorPointer = std::shared_ptr<MNPathDescriptor>;
    using PathDescriptorList = std::vector<PathDescriptorPointer>;
    using PointList = MNDoodleControllerInProgressBrushPointList;
    // The union of the merged outline: auxiliary outlines first, the main outline last.
    using UnionFunction = std::function<PathDescriptorPointer(const PathDescriptorPointer&, const PathDescriptorList&)>;

    static constexpr std::size_t kMaximumSampleCount = 100000;
    static constexpr double kFinalPathRetryInterval = 0.2;
    static constexpr const char* kPropertyEditDictionariesKey = "propertyEditDictionaries";

    static constexpr std::int32_t kShapeGuessTypeUnaltered = 0;
    static constexpr std::int32_t kShapeGuessTypeSplitStraightsAndCurvesAndEdges = 1;
    static constexpr std::int32_t kShapeGuessTypeRectangle = 2;
    static constexpr std::int32_t kShapeGuessTypeEllipse = 3;

    MNDoodleControllerInProgressBrush() = default;
    ~MNDoodleControllerInProgressBrush() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The refinements from the user defaults, type 0; the brush does not register with its tool.
    static std::shared_ptr<MNDoodleControllerInProgressBrush>
    initWithBrushTool(const std::shared_ptr<MNDoodleControllerBaseBrushTool>& tool);
    void teardown() override;
    bool hasBeenTeardowned() const { return m_hasBeenTeardowned.load(); }
    const std::shared_ptr<MNDoodleControllerBaseBrushTool>& brushTool() const { return m_brushTool; }

    // --- Samples
    void addInitialBrushPoint(const MNDoodleControllerInProgressBrushPointPointer& point);
    // Collapses the point with the last sample when the two lie within three screen points
    // (scaled by the smaller tip over 30); the stronger pressure stays.
    void addInitialBrushPointAndCollapseVeryNearLastPoint(const MNDoodleControllerInProgressBrushPointPointer& point,
                                                          bool collapse = true);
    // A sample from pointer input: pressure limited to 0 ... 1, the azimuth to the unit disc,
    // a non-finite altitude taken as upright.
    static MNDoodleControllerInProgressBrushPointPointer brushPointFromInput(platform::Point location, double pressure,
                                                                           double altitudeAngle,
                                                                           platform::Point azimuthVector);
    const PointList& initialBrushPoints() const { return m_initialBrushPoints; }
    void beginLiveUpdates();
    void endLiveUpdates();
    bool isInLiveUpdates() const { return m_isInLiveUpdates; }
    // More than 6 samples, or some sample pressed harder than 0.01.
    bool isValid() const;
    static double lengthOfBrushPointsInArray(const PointList& points);

    // --- Refinements (saved on change; the type is per stroke)
    bool automaticallyGuessShapes() const { return m_automaticallyGuessShapes; }
    void setAutomaticallyGuessShapes(bool guess);
    bool adjustPointsTryToClosePath() const { return m_adjustPointsTryToClosePath; }
    void setAdjustPointsTryToClosePath(bool close);
    double smoothing() const { return m_smoothing; }
    void setSmoothing(double smoothing);
    double penPressureAndOrientationSmoothing() const { return m_penPressureAndOrientationSmoothing; }
    void setPenPressureAndOrientationSmoothing(double smoothing);
    std::int32_t selectedShapeGuessType() const { return m_selectedShapeGuessType; }
    void setSelectedShapeGuessType(std::int32_t type);
    bool hasAlreadyAutoSelectSelectedShapeGuessType() const { return m_hasAlreadyAutoSelectSelectedShapeGuessType; }
    void saveStateToUndoManager(const std::shared_ptr<platform::UndoManager>& undoManager);

    static std::string userDefaultsKeyForKey(std::string_view key);

    // --- Delegates (held strongly, no equal one twice)
    // The delegates still alive; the brush does not keep them (the doodle controller is one, and
    // it keeps the brush).
    std::vector<std::shared_ptr<MNDoodleControllerInProgressBrushDelegate>> delegates() const;
    void addDelegate(const std::shared_ptr<MNDoodleControllerInProgressBrushDelegate>& delegate);
    void removeDelegate(const std::shared_ptr<MNDoodleControllerInProgressBrushDelegate>& delegate);

    // --- As delegate of its tool (only while shown after the stroke)
    void configurationOfToolHasBeenChanged(MNDoodleControllerBaseTool& tool) override;
    std::optional<bool> shouldDisplayPenOrientationSettingsForTool(MNDoodleControllerBaseTool&) override;
    std::optional<bool> shouldDisplayPenPressureSettingsForTool(MNDoodleControllerBaseTool&) override;
    void didAddToDoodleControllerAsInProgressBrush();
    void didRemoveFromDoodleControllerAsInProgressBrush();

    // --- Point streams
    static void calculateSmoothPressureAndOrientationInBrushPoints(const PointList& points, bool closed,
                                                                   double lengthToSmooth);
    // New points at the state's locations with pressure and orientation carried over from the
    // samples by relative arc length; empty when there are no samples.
    static PointList generateBrushPointsFromGeometryAnalysisStateAndInitialBrushPointsToTransferInfo(
        const MNGeometryAnalysisStatePointer& state, const PointList& samples);

    // --- Shape (the analysis of the finished stroke and its adjusted points)
    const PointList* adjustedBrushPoints() const { return m_hasAdjustedBrushPoints ? &m_adjustedBrushPoints : nullptr; }
    const MNGeometryAnalysisStatePointer& unalteredState() const { return m_unalteredState; }
    double averagePressureInUnalteredState() const { return m_averagePressureInUnalteredState; }
    bool hasAnyAltitudeOrOrientationInformation() const { return m_hasAnyAltitudeOrOrientationInformation; }
    void rebuildShapeStatesAfterInitialPointsHaveBeenAltered();
    void rebuildAdjustedPointsFromSelectedStateType();
    const MNGeometryAnalysisStatePointer& guessedRectangleState() const { return m_guessedRectangleState; }
    double guessedRectangleStateConfidence() const { return m_guessedRectangleStateConfidence; }
    const MNGeometryAnalysisStatePointer& guessedEllipseState() const { return m_guessedEllipseState; }
    double guessedEllipseStateConfidence() const { return m_guessedEllipseStateConfidence; }
    const std::vector<MNGeometryAnalysisEdgeInformation>& bestEdgeInformations() const { return m_bestEdgeInformations; }
    const std::vector<MNGeometryAnalysisStraightLineInformation>& straightLineInformations() const
    {
        return m_straightLineInformations;
    }
    const std::vector<MNGeometryAnalysisIntersectionInformation>& intersectionInformations() const
    {
        return m_intersectionInformations;
    }
    // Falls back to the free stroke when the chosen type has nothing to show.
    void validateSelectedShapeGuessTypeForNewUnalteredPoints();
    // The shape types beyond the free stroke that this stroke offers, with their title keys.
    std::vector<std::pair<std::int32_t, const char*>> shapeGuessTypesOffered() const;

    // --- Distortion corners (placed on the adjusted points' bounds, then dragged; _Handles.cpp)
    using HandleList = std::vector<std::shared_ptr<MNDocumentCanvasViewHandle>>;
    static constexpr std::int32_t kTopLeft = 0, kTopRight = 1, kBottomRight = 2, kBottomLeft = 3;
    bool shouldShowDistortPathHandles() const { return m_shouldShowDistortPathHandles; }
    void setInitialHandlePositionsIfNecessary();
    // "topLeft", "topRight", "bottomLeft", "bottomRight" while shown and the points have an area.
    HandleList brushHandlesForCanvasForDoodleController(MNDocumentCanvasViewServices& canvas,
                                                        MNDoodleController& controller);
    void brushHandleHasBeenMoved(const std::shared_ptr<MNDocumentCanvasViewHandle>& handle);
    // Where a dragged corner may go: inside the two far sides and on its side of the diagonal
    // of its neighbours, 1 unit in, so the quadrilateral stays convex.
    platform::Point validatePointOffsetWithDragPointWithIndex(platform::Point point, std::int32_t index) const;
    platform::Point currentHandlePosition(std::int32_t index) const;
    const platform::Rect& adjustedPointsRect() const { return m_adjustedPointsRect; }
    void beginDistortStroke();
    void resetAndEndDistortStroke();
    // The refinements group and the tool's settings group, as the inspector shows them.
    platform::ValueArray propertyEditDictionaries() const;
    void setDistortionQuadrilateral(const platform::Rect& adjustedPointsRect, platform::Point topLeft,
                                    platform::Point topRight, platform::Point bottomLeft, platform::Point bottomRight);
    PointList distortBrushPointsDependingOnHandles(const PointList& points) const;

    // --- Outline (_Path.cpp)
    // The main outline (null without points); the auxiliary outlines are appended to `auxiliary`
    // when it is given, and the main outline cut into pieces of about kMainOutlinePieceLength
    // points to `mainPieces` (together they cover the same area; drawing a stroke while it grows
    // fills and triangulates those small pieces rather than one long polygon).
    std::optional<platform::Path> createPathRefAndReturnAuxilliaryPathRefs(std::vector<platform::Path>* auxiliary,
                                                                          bool forLiveUpdates,
                                                                          std::vector<platform::Path>* mainPieces = nullptr);
    static constexpr std::size_t kMainOutlinePieceLength = 48;
    PathDescriptorPointer createPathDescriptorAndReturnAuxilliaryPathDescriptors(PathDescriptorList* auxiliary,
                                                                                bool forLiveUpdates,
                                                                                bool threadedPrepareTriangleData);
    // The main outline's pieces of the last live build (what drawing fills while the stroke grows).
    const PathDescriptorList& liveMainOutlinePieces() const { return m_cachedMainOutlinePiecesForLiveUpdates; }
    // The union of every piece, as a new descriptor.
    static PathDescriptorPointer finalPathDescriptorToApplyToStrokePathFromPathDescriptorAndAuxilliaryPathDescriptors(
        const PathDescriptorPointer& main, const PathDescriptorList& auxiliary);
    void updateCachedFinalPathDescriptorToApplyToStrokePath(bool asynchronous);
    // Waits for a running rebuild and makes the merged outline current first.
    PathDescriptorPointer finalPathDescriptorToApplyToStrokePath();
    void invalidateCachedPaths();

    // Tangent pieces (the outline's steps; public for the tests of the pieces).
    static std::vector<platform::Path> midVolumeReplacementForLastBrushPointAndBrushPoint(
        const MNDoodleControllerInProgressBrushPoint& previous, const MNDoodleControllerInProgressBrushPoint& point,
        bool squareTips);
    static bool anyTangentIntersectingInBrushPoint1AndBrushPoint2(const MNDoodleControllerInProgressBrushPoint& a,
                                                                  const MNDoodleControllerInProgressBrushPoint& b);
    static bool areAnyTangentsIntersectingForBrushPointInBrushPoints(std::size_t index, const PointList& points);

    // --- Drawing: one flat red shape at 30 % over the pieces.
    void drawInContextInCanvas(MNBaseDrawingContext& context, MNDocumentCanvasViewServices* canvas);

    // --- Observing the background rebuild (tests, benchmarks)
    bool isCurrentlyRebuildingCachedFinalPathDescriptor() const { return m_isCurrentlyRebuilding.load(); }
    bool hasPendingFinalPathTimer() const { return m_finalPathDescriptorCacheUpdateTimer != nullptr; }
    // What the 0.2-s timer does: retry while a union runs, else rebuild (tests call it directly).
    void finalPathTimerFired();
    // The stored merged outline when it is current, else null (does not rebuild).
    PathDescriptorPointer currentCachedFinalPathDescriptor() const;
    std::int64_t currentInvalidateMagicNumberForFinalPath() const;
    // Replaces the union (tests slow it down to see the rebuild race).
    void setUnionFunctionForTesting(UnionFunction function) { m_unionFunction = std::move(function); }

private:
    void settingsChanged(bool rebuild, bool delegateCall, bool changeNotice);
    void notifyDelegates();
    void runFinalPathRebuild(bool asynchronous, std::int64_t generation);
    void stopFinalPathTimer();
    void invalidateOutlineCaches();
    double zoomFactor() const;

    std::shared_ptr<MNDoodleControllerBaseBrushTool> m_brushTool;
    std::atomic<bool> m_hasBeenTeardowned {false};
    PointList m_initialBrushPoints;
    bool m_isInLiveUpdates = false;
    std::vector<std::weak_ptr<MNDoodleControllerInProgressBrushDelegate>> m_delegates;
    PointList m_adjustedBrushPoints;
    bool m_hasAdjustedBrushPoints = false;
    MNGeometryAnalysisStatePointer m_unalteredState;
    double m_averagePressureInUnalteredState = 0;
    double m_averagePressureInUnalteredStateWithPenPressureFactorApplied = 0;
    bool m_hasAnyAltitudeOrOrientationInformation = false;
    double m_squaredLengthOfUnalteredState = 0;
    std::vector<MNGeometryAnalysisEdgeInformation> m_bestEdgeInformations;
    std::vector<MNGeometryAnalysisStraightLineInformation> m_straightLineInformations;
    std::vector<MNGeometryAnalysisIntersectionInformation> m_intersectionInformations;
    MNGeometryAnalysisStatePointer m_guessedRectangleState;
    double m_guessedRectangleStateConfidence = 0;
    MNGeometryAnalysisStatePointer m_guessedEllipseState;
    double m_guessedEllipseStateConfidence = 0;
    bool m_automaticallyGuessShapes = true;
    std::int32_t m_selectedShapeGuessType = 0;
    bool m_hasAlreadyAutoSelectSelectedShapeGuessType = false;
    bool m_adjustPointsTryToClosePath = true;
    double m_smoothing = 0.75;
    double m_penPressureAndOrientationSmoothing = 0.5;

    // Outline caches (main thread).
    PathDescriptorPointer m_cachedPathDescriptor;
    PathDescriptorList m_cachedAuxilliaryPathDescriptors;
    PathDescriptorPointer m_cachedPathDescriptorForLiveUpdates;
    PathDescriptorList m_cachedAuxilliaryPathDescriptorsForLiveUpdates;
    PathDescriptorList m_cachedMainOutlinePiecesForLiveUpdates;
    // The last live build's pieces, kept across invalidations to be reused when unchanged.
    PathDescriptorList m_previousMainOutlinePiecesForLiveUpdates;
    PathDescriptorList m_previousAuxilliaryPathDescriptorsForLiveUpdates;

    // The merged outline and its generations, under the lock.
    mutable std::mutex m_cachedFinalPathDescriptorToApplyToStrokePathLock;
    PathDescriptorPointer m_cachedFinalPathDescriptorToApplyToStrokePath;
    std::int64_t m_cachedFinalPathDescriptorToApplyToStrokePathMagicNumber = 0;
    std::int64_t m_currentInvalidateMagicNumberForFinalPath = 1;
    std::binary_semaphore m_waitForBackgroundThreadSemaphore {1};
    std::atomic<bool> m_isCurrentlyRebuilding {false};
    std::shared_ptr<platform::Timer> m_finalPathDescriptorCacheUpdateTimer;
    UnionFunction m_unionFunction;

    // Distortion quadrilateral.
    platform::Rect m_adjustedPointsRect;
    platform::Point m_currentTopLeftHandlePosition, m_currentTopRightHandlePosition;
    platform::Point m_currentBottomLeftHandlePosition, m_currentBottomRightHandlePosition;
    bool m_handlePositionsHaveBeenInitiallyAssigned = false;
    bool m_shouldShowDistortPathHandles = false;
    platform::Point m_initialTopLeftHandlePosition, m_initialTopRightHandlePosition;
    platform::Point m_initialBottomLeftHandlePosition, m_initialBottomRightHandlePosition;
};

using MNDoodleControllerInProgressBrushPointer = std::shared_ptr<MNDoodleControllerInProgressBrush>;
