#pragma once

// The vectorization's segmentation: one mean-shift image whose parameters follow one
// simplification factor s (larger: fewer, larger, smoother regions), shown as a flat-coloured
// image with one colour per label. A picture beyond the segmentation's limits is scaled down
// proportionally first; the result then has that smaller size (the vectorization places it by
// the enhanced image's size, as it does for any result).

#include "core/vectorize/MNImageSegmentationGenerator.h"

class MNVectorizationSegmentationGenerator : public MNImageSegmentationGenerator {
public:
    static std::shared_ptr<MNVectorizationSegmentationGenerator>
    initWithImageDescriptor(const std::shared_ptr<MNImageDescriptor>& image);

    const std::shared_ptr<MNImageDescriptor>& segmentedImageDescriptor() const { return m_segmentedImageDescriptor; }
    MNMeanShiftImage* segmentedMeanShiftImage() const { return m_segmentedMeanShiftImage; }
    float simplificationFactor() const { return m_simplificationFactor; }
    void setSimplificationFactor(float factor) { m_simplificationFactor = factor; }
    bool waifuEnhanceImageBeforeSegmentation() const { return m_waifuEnhanceImageBeforeSegmentation; }
    void setWaifuEnhanceImageBeforeSegmentation(bool enhance) { m_waifuEnhanceImageBeforeSegmentation = enhance; }

    void teardown() override;
    void didGenerateShiftImages() override;
    std::int64_t numberOfMeanShiftImagesToGenerate() override { return 1; }
    std::int64_t colorBandwidthForImageAtIndexForColorImage(std::int64_t index, bool colorImage) override;
    std::int64_t spatialBandwidthForImageAtIndex(std::int64_t index) override;
    std::int64_t minimumNumberOfPixelsPerSegmenationLabelForImageAtIndex(std::int64_t index) override;
    bool useWaifuImageEnhancement() override { return m_waifuEnhanceImageBeforeSegmentation; }
    std::int64_t scalingOfFinalSegmenation() override;
    std::int64_t noiseReductionFactor() override { return 3; }
    bool scalesDownImagesBeyondTheSegmentationLimits() override { return true; }

private:
    std::shared_ptr<MNImageDescriptor> m_segmentedImageDescriptor;
    MNMeanShiftImage* m_segmentedMeanShiftImage = nullptr;
    float m_simplificationFactor = 1.0f;
    bool m_waifuEnhanceImageBeforeSegmentation = true;
};
