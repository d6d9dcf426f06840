#pragma once

// Walks the fill outline of a path as a tree of closed contours (outer contours, the holes
// inside them, the islands inside the holes), each simplified and resampled by the iterator's
// thresholds, calling the caller's blocks for every contour and point.
//
// The outline should already be flattened: curve elements are skipped by the integer
// conversion. The runs are built at the first walk and reused.

#include "platform/foundation/Object.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class MNPathDescriptor;
class MNPathDescriptorStructuredIteratorRun;

class MNPathDescriptorStructuredIterator : public platform::Object {
public:
    using Run = MNPathDescriptorStructuredIteratorRun;
    using RunPointer = std::shared_ptr<Run>;
    using DidStartBlock = std::function<void()>;
    using DidStartWithRunBlock = std::function<void(const RunPointer& run)>;
    using MoveToPointBlock = std::function<void(platform::Point point, platform::Point nextPoint, const RunPointer& run)>;
    using LineToPointBlock = std::function<void(platform::Point point, platform::Point previousPoint,
                                                platform::Point nextPoint, std::int64_t index, std::int64_t remaining,
                                                double lengthWalked, double segmentLength, const RunPointer& run)>;
    using DidFinishWithRunBlock = std::function<void(const RunPointer& run, platform::Point firstPoint,
                                                     platform::Point lastPoint)>;
    using DidFinishBlock = std::function<void()>;

    MNPathDescriptorStructuredIterator() = default;
    ~MNPathDescriptorStructuredIterator() override;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // An iterator over the fill outline of a path (the path is kept, not copied: paths are
    // immutable).
    static std::shared_ptr<MNPathDescriptorStructuredIterator> create(const platform::Path& fillOutline);
    void initWithPathToIterate(const platform::Path& fillOutline);
    const platform::Path& originalPath() const { return m_originalPath; }

    // An iterator over the fill outline of a copy of the descriptor (later changes of the
    // descriptor do not reach it). No descriptor, or one without outline, iterates nothing.
    static std::shared_ptr<MNPathDescriptorStructuredIterator> create(const std::shared_ptr<MNPathDescriptor>& descriptor);
    void initWithPathDescriptorToIterate(const std::shared_ptr<MNPathDescriptor>& descriptor);
    // The kept copy; null when the iterator was made from a path.
    const std::shared_ptr<MNPathDescriptor>& originalPathDescriptor() const { return m_originalPathDescriptor; }

    // --- Thresholds (0 or less turns each off)
    double deltaDifferenceThresholdForDroppingPoints() const { return m_deltaDifferenceThresholdForDroppingPoints; }
    void setDeltaDifferenceThresholdForDroppingPoints(double v) { m_deltaDifferenceThresholdForDroppingPoints = v; }
    double maximumLengthBetweenDeltaDifferenceThresholdForDroppingPoints() const
    {
        return m_maximumLengthBetweenDeltaDifferenceThresholdForDroppingPoints;
    }
    void setMaximumLengthBetweenDeltaDifferenceThresholdForDroppingPoints(double v)
    {
        m_maximumLengthBetweenDeltaDifferenceThresholdForDroppingPoints = v;
    }
    double deltaLengthThresholdForDroppingPoints() const { return m_deltaLengthThresholdForDroppingPoints; }
    void setDeltaLengthThresholdForDroppingPoints(double v) { m_deltaLengthThresholdForDroppingPoints = v; }
    double deltaLengthThresholdForSubdivision() const { return m_deltaLengthThresholdForSubdivision; }
    void setDeltaLengthThresholdForSubdivision(double v) { m_deltaLengthThresholdForSubdivision = v; }

    // --- Blocks (null ones are skipped)
    const DidStartBlock& didStart() const { return m_didStart; }
    void setDidStart(DidStartBlock block) { m_didStart = std::move(block); }
    const DidStartWithRunBlock& didStartWithRun() const { return m_didStartWithRun; }
    void setDidStartWithRun(DidStartWithRunBlock block) { m_didStartWithRun = std::move(block); }
    const MoveToPointBlock& moveToPoint() const { return m_moveToPoint; }
    void setMoveToPoint(MoveToPointBlock block) { m_moveToPoint = std::move(block); }
    const LineToPointBlock& lineToPoint() const { return m_lineToPoint; }
    void setLineToPoint(LineToPointBlock block) { m_lineToPoint = std::move(block); }
    const DidFinishWithRunBlock& didFinishWithRun() const { return m_didFinishWithRun; }
    void setDidFinishWithRun(DidFinishWithRunBlock block) { m_didFinishWithRun = std::move(block); }
    const DidFinishBlock& didFinish() const { return m_didFinish; }
    void setDidFinish(DidFinishBlock block) { m_didFinish = std::move(block); }

    // The top-level runs (outer contours) in the order of the containment tree.
    const std::vector<RunPointer>& runs() const { return m_runs; }
    // Builds the run tree once; nothing when runs exist.
    void buildRuns();
    // Every run depth first: each top-level run followed by all its descendants.
    std::vector<RunPointer> flattenedChildRunsToIterate() const;
    void startIterate();
    void iterate() { startIterate(); }

    void teardown() override;

private:
    platform::Path m_originalPath;
    std::shared_ptr<MNPathDescriptor> m_originalPathDescriptor; // owned copy
    std::vector<RunPointer> m_runs;
    double m_deltaDifferenceThresholdForDroppingPoints = 0;
    double m_maximumLengthBetweenDeltaDifferenceThresholdForDroppingPoints = 0;
    double m_deltaLengthThresholdForDroppingPoints = 0;
    double m_deltaLengthThresholdForSubdivision = 0;
    DidStartBlock m_didStart;
    DidStartWithRunBlock m_didStartWithRun;
    MoveToPointBlock m_moveToPoint;
    LineToPointBlock m_lineToPoint;
    DidFinishWithRunBlock m_didFinishWithRun;
    DidFinishBlock m_didFinish;
};
