#pragma once

// Turns one bitmap into colour segmentations (mean-shift images): the picture is prepared
// (enlarged to 200 pixels a side when enhancement is on, optionally contrast-stretched,
// optionally enhanced by the image-enhance task), copied into the requested number of mean-shift
// images, converted to Lab, segmented with the parameters the subclass answers and converted
// back. The base class makes no segmentation; subclasses answer the hooks.
//
// A run works on the user-interactive lane of the pool and keeps the generator alive until its
// completion has run on the main queue; progress reaches the delegate on the main queue.

#include "core/ml/enhance/MNBaseMachineLearning.h"

#include "platform/foundation/Object.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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

    static std::shared_ptr<MNImageSegmentationGenerator> initWithImageDescriptor(const std::shared_ptr<MNImageDescriptor>& image);
    MNImageSegmentationGenerator() = default;
    ~MNImageSegmentationGenerator() override;
    // Keeps a copy of the image.
    void setUpWithImageDescriptor(const std::shared_ptr<MNImageDescriptor>& image);

    void teardown() override;
    void teardownMeanShiftImages();
    void resultHasBeenChanged();
    void renderProgressHasChangedTo(double progress);

    // Starts a run; the completion is called once on the main queue when it ends, also after a
    // cancel. Not to be called while a run is in progress.
    void startWithCompletionBlock(std::function<void()> completion);
    // While running: cancels the enhancement task and marks the run cancelled.
    void cancel();
    bool isCanceled() const { return m_isCanceled.load(); }
    bool isRunning() const { return m_isRunning.load(); }

    void machineLearningDidUpdateProgress(MNBaseMachineLearning& task) override;

    // --- Hooks (the base answers in brackets)
    virtual void willStart() {}
    virtual void didGenerateShiftImages() {}
    virtual std::int64_t numberOfMeanShiftImagesToGenerate() { return 0; }
    virtual std::int64_t spatialBandwidthForImageAtIndex(std::int64_t) { return 0; }
    virtual std::int64_t colorBandwidthForImageAtIndexForColorImage(std::int64_t, bool) { return 0; }
    virtual bool useWaifuImageEnhancement() { return true; }
    virtual std::int64_t scalingOfFinalSegmenation() { return 1; }
    virtual std::int64_t noiseReductionFactor() { return 0; }
    virtual std::int64_t minimumNumberOfPixelsPerSegmenationLabelForImageAtIndex(std::int64_t) { return 200; }
    virtual bool shouldStretchHistogramBeforeSegmentation() { return false; }
    // Whether an image to segment beyond the caps is first scaled down proportionally (else it
    // makes no mean-shift image). [no]
    virtual bool scalesDownImagesBeyondTheSegmentationLimits() { return false; }

    std::shared_ptr<MNImageSegmentationGeneratorDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<MNImageSegmentationGeneratorDelegate>& delegate) { m_delegate = delegate; }
    const std::shared_ptr<MNImageDescriptor>& imageDescriptor() const { return m_imageDescriptor; }
    const std::shared_ptr<MNImageDescriptor>& contrastEnhancedImageDescriptor() const
    {
        return m_contrastEnhancedImageDescriptor;
    }
    const std::shared_ptr<MNImageDescriptor>& waifuEnhancedImageDescriptorBeforeSegmentation() const
    {
        return m_waifuEnhancedImageDescriptorBeforeSegmentation;
    }
    const std::vector<std::unique_ptr<MNMeanShiftImage>>& generatedMeanShiftImagePointerValues() const
    {
        return m_generatedMeanShiftImagePointerValues;
    }

    // --- The mean-shift segmentation of one image in Lab form (MNImageSegmentationGenerator_MeanShift.cpp).
    // Runs on the calling thread and reads isCanceled between its units of work. Bandwidths are
    // clamped (spatial 1 ... 64, colour 0.5 ... 200, minimum region 0 ... pixel count); an image
    // beyond the caps above is left alone.
    void meanShiftSegmentImage(MNMeanShiftImage& image, std::int32_t spatialBandwidth, float colorBandwidth,
                               std::int64_t minimumNumberOfPixelsPerSegmentationLabel,
                               const std::function<void(double)>& progress);

    // For tests: makes every command buffer of the segmentation report an error ("calc" for
    // the filtering tiles, "blit" for the synchronisation) when it answers true.
    static void setCommandBufferFailureForTesting(std::function<bool(const char* stage)> failure);
    // For the benchmark's reference: replaces the device filtering (stage 1) by the given
    // function of the Lab pixels, spatial and colour bandwidth; empty restores the device.
    using FilterReplacement = std::function<void(MNMeanShiftImage& image, std::int32_t spatial, float color)>;
    static void setFilterReplacementForTesting(FilterReplacement filter);
    // For tests and benchmarks: the enhancement task's models and workers.
    void setEnhancementModelsFolder(std::string folder) { m_enhancementModelsFolder = std::move(folder); }

protected:
    // The run on the worker.
    void run();

    std::atomic<bool> m_isCanceled {false};
    std::atomic<bool> m_isRunning {false};
    std::shared_ptr<MNImageDescriptor> m_imageDescriptor;
    std::shared_ptr<MNImageDescriptor> m_contrastEnhancedImageDescriptor;
    std::shared_ptr<MNImageDescriptor> m_waifuEnhancedImageDescriptorBeforeSegmentation;
    std::vector<std::unique_ptr<MNMeanShiftImage>> m_generatedMeanShiftImagePointerValues;

private:
    std::mutex m_taskMutex;
    std::shared_ptr<MNWaifuImageEnhanceMachineLearning> m_currentEnhanceML;
    std::weak_ptr<MNImageSegmentationGeneratorDelegate> m_delegate;
    std::string m_enhancementModelsFolder;
};
