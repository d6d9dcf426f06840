#pragma once

// The model behind image masking: the mask of one image as one byte per pixel (255 visible, 0
// masked out, values between from anti-aliased edges; rows top first, image pixel coordinates
// with y down) and every edit the masking sheet offers: whole segmentation regions under the
// pointer at three levels of detail (level 0 the coarsest), a round brush, rectangle, ellipse
// and polygon shapes, similar colours, expanding and contracting, reset, a preview mode for the
// two adjustable widgets, and undo and redo.
//
// Changes nest: the sheet opens one at mouse-down, each dab or click opens and closes nested
// ones (rebuilding the mask image for the live display), and the close at mouse-up makes the
// gesture one undo step. Undo copies are kept compressed and capped together (MNMaskHistory).
//
// Main thread only; the per-pixel passes spread rows over the pool and wait for them.

#include "core/vectorize/MNImageSegmentationGenerator.h"
#include "core/vectorize/MNMaskHistory.h"

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Path.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class MNImageSegmentationMaskGenerator : public MNImageSegmentationGenerator {
public:
    enum CombineMode : std::int32_t { MakeInsideTransparent = 0, MakeOutsideTransparent = 1, MakeInsideOpaque = 2 };
    enum ShapeType : std::int32_t { Rectangle = 0, Ellipse = 1, Polygon = 2 };

    // The mask image (may be null) gives the first mask bytes: its grey value per pixel, scaled
    // to the image's pixel size (nearest pixel) when its size differs.
    static std::shared_ptr<MNImageSegmentationMaskGenerator>
    initWithImageDescriptorAndMaskImageDescriptorAndDetailLevels(const std::shared_ptr<MNImageDescriptor>& image,
                                                                 const std::shared_ptr<MNImageDescriptor>& mask,
                                                                 std::int64_t detailLevels);
    void teardown() override;

    const std::shared_ptr<MNImageDescriptor>& maskImageDescriptor() const { return m_maskImageDescriptor; }
    bool maskIsCompletelyOpaque() const { return m_maskIsCompletelyOpaque; }
    // Null until the first change (or the end of the run).
    const std::uint8_t* currentMaskBytes() const { return m_currentMaskBytes.empty() ? nullptr : m_currentMaskBytes.data(); }
    int maskWidth() const { return m_width; }
    int maskHeight() const { return m_height; }
    std::int64_t detailLevels() const { return m_detailLevels; }
    const MNMaskHistory& history() const { return m_history; }
    MNMaskHistory& history() { return m_history; }

    // --- Segmentation hooks
    void didGenerateShiftImages() override;
    std::int64_t numberOfMeanShiftImagesToGenerate() override { return m_detailLevels; }
    std::int64_t spatialBandwidthForImageAtIndex(std::int64_t index) override;
    std::int64_t colorBandwidthForImageAtIndexForColorImage(std::int64_t index, bool colorImage) override;
    std::int64_t scalingOfFinalSegmenation() override { return 1; }
    std::int64_t noiseReductionFactor() override { return 3; }
    std::int64_t minimumNumberOfPixelsPerSegmenationLabelForImageAtIndex(std::int64_t index) override;
    bool shouldStretchHistogramBeforeSegmentation() override { return true; }

    // --- Changes and history
    void startManipulatingMaskBytes();
    void doneManipulatingMaskBytes(bool rebuild);
    void resetMask();
    bool canResetMask() const { return !m_maskIsCompletelyOpaque; }
    void startPreviewMode();
    void resetMaskBytesToStartOfPreviewMode();
    void doneWithPreviewModeAndKeepChanges(bool keep);
    bool isInPreviewMode() const { return m_isInPreviewMode; }
    // |saved - current| per pixel while a trial is shown; null otherwise.
    std::shared_ptr<MNImageDescriptor> previewMaskDifferenceMask() const;
    void recordUndoStep();
    void discardLastUndoStep();
    bool canUndo() const { return m_history.undoCount() > 0 && m_startManipulatingMaskCallCount == 0; }
    bool canRedo() const { return m_history.redoCount() > 0 && m_startManipulatingMaskCallCount == 0; }
    void undo();
    void redo();
    void flushRedoStack();

    // --- Regions of the segmentation (level 0 the coarsest)
    void addLabelsAtPointsToMask(const std::vector<platform::Point>& points, std::int64_t radius, std::int64_t level);
    void removeLabelsAtPointsFromMask(const std::vector<platform::Point>& points, std::int64_t radius, std::int64_t level);
    void manipulateLabelsWithIndexesInMask(const std::set<std::int64_t>& labels, bool remove, std::int64_t level);
    void addLabelsWithIndexesToMask(const std::set<std::int64_t>& labels, std::int64_t level);
    void removeLabelsWithIndexesFromMask(const std::set<std::int64_t>& labels, std::int64_t level);
    std::set<std::int64_t> labelsAtImagePoints(const std::vector<platform::Point>& points, std::int64_t radius,
                                               std::int64_t level) const;

    // --- Shapes and brush
    void createShapeWithPointsWithShapeTypeWithCombineMode(const std::vector<platform::Point>& points, std::int32_t type,
                                                           std::int32_t mode);
    void createShapeWithPathWithCombineMode(const platform::Path& path, std::int32_t mode);
    void brushWithTargetPointFromPointWithRadiusMakeTransparent(platform::Point target, platform::Point from,
                                                                std::int64_t radius, bool makeTransparent);
    // The centres of the brush's circles, the first at the target, the last at the start, at most
    // a fifth of the radius apart; none for a radius below 1.
    static std::vector<platform::Point> brushCircleCentres(platform::Point target, platform::Point from, std::int64_t radius);

    // --- Expand, contract, similar colours
    void expandOrContractMaskByPixels(std::int64_t pixels, bool expanding);
    void expandMaskByPixels(std::int64_t pixels) { expandOrContractMaskByPixels(pixels, true); }
    void contractMaskByPixels(std::int64_t pixels) { expandOrContractMaskByPixels(pixels, false); }
    bool canExpandContract() const { return !m_maskIsCompletelyOpaque; }
    void selectSimilarColorsWithThreshold(double threshold);
    bool canSelectSimilarColors() const { return !m_maskIsCompletelyOpaque; }

    // For tests and benchmarks: segmentations made elsewhere (each of the image's size) take the
    // place of a run, which then has ended.
    void adoptMeanShiftImagesForTesting(std::vector<std::unique_ptr<MNMeanShiftImage>> images);

private:
    void createMaskBytesIfNeeded();
    void rebuildMaskImage();
    bool everyByteIsOpaque() const;
    const MNMeanShiftImage* segmentationAtLevel(std::int64_t level) const;
    std::size_t pixelCount() const { return std::size_t(m_width) * std::size_t(m_height); }

    std::shared_ptr<MNImageDescriptor> m_maskImageDescriptor;
    std::vector<std::uint8_t> m_currentMaskBytes;
    std::vector<std::uint8_t> m_initialMaskBytes;
    bool m_maskIsCompletelyOpaque = false;
    std::int64_t m_startManipulatingMaskCallCount = 0;
    std::int64_t m_detailLevels = 3;
    MNMaskHistory m_history;
    bool m_isUndoing = false;
    bool m_isRedoing = false;
    std::vector<std::uint8_t> m_maskBytesAtStartOfPreviewMode;
    bool m_isInPreviewMode = false;
    int m_width = 0;
    int m_height = 0;
};
