#pragma once

// Turns one bitmap into colour segmentations (mean-shift images): the picture is prepared
// (enlarged to 200 pixels a side when enhancement is on, optionally contrast-stretched,
// optionally enhanced), copied into the requested number of mean-shift images, converted to Lab,
// segmented with the parameters the subclass answers and converted back. The base class makes
// no segmentation; subclasses answer the hooks.

#include "core/ml/enhance/MNBaseMachineLearning.h"

#include "platform/foundation/Object.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class MNImageDescriptor;
class MNImageSegmentationGenerator;
class MNMeanShiftImage;
class MNWaifuImageEnhanceMachineLearning;

class MNImageSegmentationGeneratorDelegate {
public:
    virtual ~MNImageSegmentationGeneratorDelegate() = default;
    virtual void imageSegmentationGeneratorRenderProgressChangedTo(MNImageSegmentationGenerator&, double) {}
    virtual void imageSegmentationGeneratorDidUpdateResult(MNImageSegmentationGenerator&) {}
};

class MNImageSegmentationGenerator : public platform::Object, public MNBaseMachineLearningDelegate {
public:
    // Our caps: pixel positions are packed in 16 bits per coordinate and the working tables take
    // about 40 bytes per pixel.
    static constexpr std::uint64_t kMaximumSide = 16384;
    static constexpr std::uint64_t kMaximumPixelCount = 40'000'000;

    MNImageSegmentationGenerator() = default;
    ~MNImageSegmentationGenerator() override;

    // --- The mean-shift segmentation of one image in Lab form (MNImageSegmentationGenerator_MeanShift.cpp).
    // Runs on the calling thread and reads isCanceled between its units of work. Bandwidths are
    // clamped (spatial 1 ... 64, colour 0.5 ... 200, minimum region 0 ... pixel count); an image
    // beyond the caps above is left alone.
    void meanShiftSegmentImage(MNMeanShiftImage& image, std::int32_t spatialBandwidth, float colorBandwidth,
                               std::int64_t minimumNumberOfPixelsPerSegmentationLabel,
                               const std::function<void(double)>& progress);

    bool isCanceled() const { return m_isCanceled.load(); }
    bool isRunning() const { return m_isRunning.load(); }
    void cancel();

    void machineLearningDidUpdateProgress(MNBaseMachineLearning& task) override;

    // For tests: makes every command buffer of the segmentation report an error ("calc" for
    // the filtering tiles, "blit" for the synchronisation) when it answers true.
    static void setCommandBufferFailureForTesting(std::function<bool(const char* stage)> failure);

protected:
    std::atomic<bool> m_isCanceled {false};
    std::atomic<bool> m_isRunning {false};
};
