#pragma once

// Enlarges a bitmap 1x or 2x and removes noise at one of four levels: the picture is cut into
// square tiles with a margin of 7 source pixels, every tile runs through the model of the scale
// and level ("waifu_noise<d>x_scale<s>x.mlmodelc" among the core resources), and the results
// are laid side by side; the alpha comes from the source (sampled bicubically at scale 2).
//
// Tiles are predicted on up to `maximumConcurrentPredictions` workers at once; each result is
// kept with its tile and the assembly writes them in tile order, so where the last tiles of a
// row or column overlap their neighbours the later one stands, whatever the thread count.

#include "core/ml/enhance/MNBaseMachineLearning.h"

#include "platform/graphics/Geometry.h"
#include "platform/ml/FeatureValue.h"
#include "platform/ml/ShapedArray.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class MNImageDescriptor;

// The model's input for one tile, and what came out of it.
class MNWaifuImageEnhanceMachineLearningFeatureProvider {
public:
    MNWaifuImageEnhanceMachineLearningFeatureProvider(platform::ml::FloatShapedArray multiArray,
                                                      platform::Rect originalRect, platform::Rect deshrinkedRect);

    const std::set<std::string>& featureNames() const;
    // The input array for "input"; none for any other name or once the input is released.
    std::optional<platform::ml::FeatureValue> featureValueForName(const std::string& name) const;
    // The model's inputs, handing the array over (the tile's input is released by it).
    platform::ml::FeatureProvider takeModelInputs();

    const std::optional<platform::ml::FloatShapedArray>& multiArray() const { return m_multiArray; }
    const std::optional<platform::ml::DoubleShapedArray>& resultMultiArray() const { return m_resultMultiArray; }
    void setResultMultiArray(platform::ml::DoubleShapedArray result) { m_resultMultiArray = std::move(result); }
    platform::Rect originalRect() const { return m_originalRect; }
    platform::Rect deshrinkedRect() const { return m_deshrinkedRect; }

    void forgetMultiArray() { m_multiArray.reset(); }
    void forgetResultMutiArray() { m_resultMultiArray.reset(); }

private:
    std::optional<platform::ml::FloatShapedArray> m_multiArray;
    std::optional<platform::ml::DoubleShapedArray> m_resultMultiArray;
    platform::Rect m_originalRect;
    platform::Rect m_deshrinkedRect;
};

class MNWaifuImageEnhanceMachineLearning : public MNBaseMachineLearning {
public:
    static constexpr const char* kErrorDomain = "MNWaifuImageEnhanceMachineLearning";
    enum ErrorCode : std::int64_t {
        imageTooSmall = 100,      // "Size of input image to small"
        imageTooLarge = 101,      // a side above kMaximumSide or more than kMaximumPixelCount pixels
        imageUnreadable = 102,    // no pixels to be had from the descriptor
        modelUnavailable = 103,   // the model folder is missing or does not load
        predictionFailed = 104,   // the model stopped with an error or gave no "conv7"
        resultMismatch = 105,     // a tile's result is not [3, R, R] for the scale
        invalidScale = 106,       // neither 1 nor 2, or a denoise level outside 0 ... 3
    };
    // Our caps: tiles of inputs are held for the whole picture at once.
    static constexpr double kMaximumSide = 16384;
    static constexpr double kMaximumPixelCount = 100'000'000;

    static std::shared_ptr<MNWaifuImageEnhanceMachineLearning>
    initWithImageToEnhanceAndScaleAndDenoise(std::shared_ptr<MNImageDescriptor> image, std::int64_t scale,
                                            std::int64_t denoise);
    MNWaifuImageEnhanceMachineLearning(std::shared_ptr<MNImageDescriptor> image, std::int64_t scale,
                                       std::int64_t denoise);
    ~MNWaifuImageEnhanceMachineLearning() override;

    const std::shared_ptr<MNImageDescriptor>& imageToEnhance() const { return m_imageToEnhance; }
    // Before the run only.
    void setImageToEnhance(std::shared_ptr<MNImageDescriptor> image) { m_imageToEnhance = std::move(image); }
    const std::shared_ptr<MNImageDescriptor>& resultImageDescriptor() const { return m_resultImageDescriptor; }
    std::int64_t scale() const { return m_scale; }
    std::int64_t denoise() const { return m_denoise; }
    std::int64_t originalBlockSize() const;
    std::int64_t resultBlockSize() const { return originalBlockSize() * m_scale; }
    static constexpr std::int64_t shrinkSize() { return 7; }
    const std::vector<MNWaifuImageEnhanceMachineLearningFeatureProvider>& featureProvidersToPredict() const
    {
        return m_featureProvidersToPredict;
    }

    std::vector<platform::Rect> getRectsForImageToEnhance() const;

    void prepareWithCompletionBlock(const Completion& completion) override;
    void executeMainTaskWithCompletionBlock(const Completion& completion) override;
    void completeWithCompletionBlock(const Completion& completion) override;
    void teardown() override;

    // How many tiles run at once (at least 1); by default every core.
    void setMaximumConcurrentPredictions(std::size_t count) { m_maximumConcurrentPredictions = count ? count : 1; }
    std::size_t maximumConcurrentPredictions() const { return m_maximumConcurrentPredictions; }
    // The folder the models are looked up in; by default the core resources.
    void setModelsFolder(std::filesystem::path folder) { m_modelsFolder = std::move(folder); }
    static std::string modelNameForScaleAndDenoise(std::int64_t scale, std::int64_t denoise);
    static std::filesystem::path defaultModelsFolder();

private:
    std::shared_ptr<MNImageDescriptor> m_imageToEnhance;
    std::shared_ptr<MNImageDescriptor> m_resultImageDescriptor;
    std::int64_t m_scale;
    std::int64_t m_denoise;
    std::vector<MNWaifuImageEnhanceMachineLearningFeatureProvider> m_featureProvidersToPredict;
    std::size_t m_maximumConcurrentPredictions;
    std::filesystem::path m_modelsFolder;
};

// The sampling of the assembly, on BGRA bytes of 4 per pixel, rows of width x 4 bytes.
namespace waifu {
float cubicHermite(float a, float b, float c, float d, float t);
std::uint8_t getPixelClamped(int x, int y, int channel, const std::uint8_t* buffer, int width, int height);
template <class T> T clamped(T value, T low, T high) { return value < low ? low : (value > high ? high : value); }
// u and v are fractions 0 ... 1 of the image; pixel centres lie at (i + 0.5) / size.
std::uint8_t sampleBicubic(int channel, const std::uint8_t* buffer, float u, float v, int width, int height);
} // namespace waifu
