#pragma once

// Drives the enhancement of one image for a window: holds the scale and the denoise level,
// reruns the enhancement when either changes while started, and tells its delegate about its
// state and progress on the main queue. Images below 200 pixels a side are first enlarged
// (Lanczos) so that every tile fits.
//
// States: 0 idle, 1 first enhancement running, 2 a later one running, 3 finished (with a
// result, or none after a failure or a cancel).

#include "core/ml/enhance/MNBaseMachineLearning.h"

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class MNImageDescriptor;
class MNImageEnhanceController;
class MNWaifuImageEnhanceMachineLearning;

class MNImageEnhanceControllerDelegate {
public:
    virtual ~MNImageEnhanceControllerDelegate() = default;
    virtual void imageEnhanceControllerDidChangeState(MNImageEnhanceController& controller) = 0;
    virtual void imageEnhanceControllerDidUpdateProgress(MNImageEnhanceController& controller) = 0;
};

class MNImageEnhanceController : public platform::Object, public MNBaseMachineLearningDelegate {
public:
    static std::shared_ptr<MNImageEnhanceController>
    initWithOriginalImageDescriptor(std::shared_ptr<MNImageDescriptor> image);
    explicit MNImageEnhanceController(std::shared_ptr<MNImageDescriptor> image);
    ~MNImageEnhanceController() override;

    // Once: marks the controller started and runs the first enhancement.
    void start();
    // Later changes are kept but not computed.
    void stop();
    void setScale(std::int64_t scale);
    void setDenoise(std::int64_t denoise);
    // While an enhancement runs: cancels it (the state still ends at 3, without a result).
    void cancelCurrentUpdate();
    void beginUpdate();

    double progress() const;
    std::int32_t state() const { return m_state; }
    void setState(std::int32_t state);
    const std::shared_ptr<MNImageDescriptor>& originalImageDescriptor() const { return m_originalImageDescriptor; }
    const std::shared_ptr<MNImageDescriptor>& resultImageDescriptor() const { return m_resultImageDescriptor; }
    std::int64_t scale() const { return m_scale; }
    std::int64_t denoise() const { return m_denoise; }
    bool isUpdating() const { return m_isUpdating; }
    bool isStarted() const { return m_isStarted; }
    // Not retained.
    std::shared_ptr<MNImageEnhanceControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<MNImageEnhanceControllerDelegate>& delegate) { m_delegate = delegate; }

    void machineLearningDidUpdateProgress(MNBaseMachineLearning& task) override;

    // "scale" and "denoise" for the inspector's pop-ups.
    platform::Value valueForKey(std::string_view key) const override;
    bool setValueForKey(const platform::Value& value, std::string_view key) override;

    // The two pop-up rows of the inspector: "_Scale" (1x, 2x) and "_Denoise" (0x ... 3x).
    std::vector<platform::ValueDictionary> optionsPropertyEditorDictionaries();

    // The size an image of `size` is enlarged to before enhancement (itself when both sides
    // are at least 200).
    static platform::Size minimumSizeForEnhancement(platform::Size size);

    // For tests and benchmarks: where the models are, how many tiles run at once.
    void setModelsFolder(std::filesystem::path folder) { m_modelsFolder = std::move(folder); }
    void setMaximumConcurrentPredictions(std::size_t count) { m_maximumConcurrentPredictions = count; }
    // The task of the running update, or none.
    std::shared_ptr<MNWaifuImageEnhanceMachineLearning> waifuEnhance() const { return m_waifuEnhance; }

private:
    std::int32_t m_state = 0;
    std::shared_ptr<MNImageDescriptor> m_originalImageDescriptor;
    std::shared_ptr<MNImageDescriptor> m_resultImageDescriptor;
    std::shared_ptr<MNWaifuImageEnhanceMachineLearning> m_waifuEnhance;
    std::weak_ptr<MNImageEnhanceControllerDelegate> m_delegate;
    std::int64_t m_scale = 2;
    std::int64_t m_denoise = 3;
    bool m_isUpdating = false;
    bool m_isStarted = false;
    bool m_isFirstUpdate = false;
    bool m_cancelCurrentUpdate = false;
    std::optional<std::filesystem::path> m_modelsFolder;
    std::size_t m_maximumConcurrentPredictions = 0;
};
