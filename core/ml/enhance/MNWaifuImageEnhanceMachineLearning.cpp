/*
 * Cuts a picture into square tiles, runs each through a Core ML style model and writes the results
 * into one BGRA image. The work is split into steps that must run in order: prepare checks the
 * input and fills the list of tile providers, execute swaps each provider's input array for its
 * result, and complete checks those results and assembles the picture. That list is the state the
 * steps share, and its order decides which tile wins where two overlap. Each step reports through
 * its completion, with an error or with nothing on success. The functions at the end sample the
 * source's alpha for the enlarged picture.
 */
#include "core/ml/enhance/MNWaifuImageEnhanceMachineLearning.h"

#include "core/helpers/HVImageHelper.h"
#include "core/ml/enhance/ImageBytes.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/ParallelRange.h"
#include "platform/ml/Model.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

namespace {

platform::Error enhanceError(std::int64_t code, std::string description)
{
    platform::Error error;
    error.domain = MNWaifuImageEnhanceMachineLearning::kErrorDomain;
    error.code = code;
    error.localizedDescription = std::move(description);
    return error;
}

// The offset the models were made for: half a step of 1/255 above the byte's value.
constexpr float kInputOffset = 0.001960784117647059f;

// Rows of the result written per unit of the assembly's work.
constexpr int kAssemblyBandRows = 16;

} // namespace

// --- The tile's feature provider

MNWaifuImageEnhanceMachineLearningFeatureProvider::MNWaifuImageEnhanceMachineLearningFeatureProvider(
    platform::ml::FloatShapedArray multiArray, platform::Rect originalRect, platform::Rect deshrinkedRect)
    : m_multiArray(std::move(multiArray)), m_originalRect(originalRect), m_deshrinkedRect(deshrinkedRect)
{
}

// The set is a function-local static, so the returned reference stays valid after the provider is
// gone. It still lists "input" once the array has been released.
const std::set<std::string>& MNWaifuImageEnhanceMachineLearningFeatureProvider::featureNames() const
{
    static const std::set<std::string> names {"input"};
    return names;
}

std::optional<platform::ml::FeatureValue>
MNWaifuImageEnhanceMachineLearningFeatureProvider::featureValueForName(const std::string& name) const
{
    if (name != "input" || !m_multiArray)
        return std::nullopt;
    return platform::ml::FeatureValue(*m_multiArray);
}

// Empties the provider, so it works once per tile: a second call returns inputs without "input".
platform::ml::FeatureProvider MNWaifuImageEnhanceMachineLearningFeatureProvider::takeModelInputs()
{
    platform::ml::FeatureProvider inputs;
    if (m_multiArray)
        inputs.set("input", std::move(*m_multiArray));
    // Moving out of the value leaves the optional engaged, so without this reset multiArray()
    // would still report an input.
    m_multiArray.reset();
    return inputs;
}

// --- The task

std::shared_ptr<MNWaifuImageEnhanceMachineLearning>
MNWaifuImageEnhanceMachineLearning::initWithImageToEnhanceAndScaleAndDenoise(std::shared_ptr<MNImageDescriptor> image,
                                                                          std::int64_t scale, std::int64_t denoise)
{
    return std::make_shared<MNWaifuImageEnhanceMachineLearning>(std::move(image), scale, denoise);
}

// Nothing is validated here; an unsupported scale or denoise level or a null image is reported by
// prepare. hardware_concurrency() may return 0 when the count is unknown, hence the minimum of 1.
MNWaifuImageEnhanceMachineLearning::MNWaifuImageEnhanceMachineLearning(std::shared_ptr<MNImageDescriptor> image,
                                                                       std::int64_t scale, std::int64_t denoise)
    : m_imageToEnhance(std::move(image)), m_scale(scale), m_denoise(denoise),
      m_maximumConcurrentPredictions(std::max(1u, std::thread::hardware_concurrency())),
      m_modelsFolder(defaultModelsFolder())
{
}

MNWaifuImageEnhanceMachineLearning::~MNWaifuImageEnhanceMachineLearning() = default;

// Side in source pixels of the area one tile contributes. With the margin of 7 on both sides the
// model's input is 128 + 14 = 142 at scale 1 and 142 + 14 = 156 at scale 2. 0 marks an unsupported
// scale, which callers test before dividing by it.
std::int64_t MNWaifuImageEnhanceMachineLearning::originalBlockSize() const
{
    switch (m_scale) {
    case 1: return 128;
    case 2: return 142;
    default: return 0;
    }
}

std::string MNWaifuImageEnhanceMachineLearning::modelNameForScaleAndDenoise(std::int64_t scale, std::int64_t denoise)
{
    // Noise 2 at scale 1 gives "waifu_noise2x_scale1x". Two 64-bit numbers of 20 characters each
    // plus the 19 fixed ones and the terminator still fit in 64.
    char name[64];
    std::snprintf(name, sizeof name, "waifu_noise%lldx_scale%lldx", static_cast<long long>(denoise),
                  static_cast<long long>(scale));
    return name;
}

// Without the bundle the path is empty, and execute then passes load a bare relative model name.
std::filesystem::path MNWaifuImageEnhanceMachineLearning::defaultModelsFolder()
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? std::filesystem::path(bundle->bundlePath()) : std::filesystem::path();
}

// Lists the tiles column by column, top to bottom within each. The rectangles exclude the margin,
// and for pictures at least one block in size they stay inside the picture. The list is empty
// without an image or with an unsupported scale.
std::vector<platform::Rect> MNWaifuImageEnhanceMachineLearning::getRectsForImageToEnhance() const
{
    std::vector<platform::Rect> rects;
    const double block = static_cast<double>(originalBlockSize());
    if (!m_imageToEnhance || block <= 0)
        return rects;
    const double width = m_imageToEnhance->size().width;
    const double height = m_imageToEnhance->size().height;
    const auto columns = static_cast<std::int64_t>(std::ceil(static_cast<float>(width) / static_cast<float>(block)));
    const auto rows = static_cast<std::int64_t>(std::ceil(static_cast<float>(height) / static_cast<float>(block)));
    for (std::int64_t i = 0; i < columns; ++i)
        for (std::int64_t j = 0; j < rows; ++j) {
            double x = static_cast<double>(i) * block;
            double y = static_cast<double>(j) * block;
            // A last tile that would stick out is moved back rather than cut, because the model
            // takes one fixed size. At width 300 and block 128 there are 3 columns at x = 0, 128
            // and 172, so the last two share the columns 172 to 255.
            if (x + block > width)
                x = width - block;
            if (y + block > height)
                y = height - block;
            rects.emplace_back(x, y, block, block);
        }
    return rects;
}

void MNWaifuImageEnhanceMachineLearning::prepareWithCompletionBlock(const Completion& completion)
{
    // Cleared before the checks, so a failed prepare leaves no tiles of an earlier run behind.
    m_featureProvidersToPredict.clear();
    const double block = static_cast<double>(originalBlockSize());
    if (block <= 0 || m_denoise < 0 || m_denoise > 3) {
        completion(enhanceError(invalidScale, "Scale must be 1 or 2 and denoise 0 to 3"));
        return;
    }
    const platform::Size size = m_imageToEnhance ? m_imageToEnhance->size() : platform::Size(0, 0);
    // A missing image counts as size 0 x 0 and ends here, so the image can be dereferenced below.
    // The negated comparison also turns away NaN, and the lower bound keeps the shifted last tiles
    // from starting at negative coordinates.
    if (!(size.width >= block) || !(size.height >= block)) {
        completion(enhanceError(imageTooSmall, "Size of input image to small"));
        return;
    }
    // Must come before the casts to int and the allocations below. Both limits matter: 16384 x
    // 16384 passes the side limit but has over 268 million pixels.
    if (size.width > kMaximumSide || size.height > kMaximumSide || size.width * size.height > kMaximumPixelCount) {
        completion(enhanceError(imageTooLarge, "Image too large to enhance"));
        return;
    }
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    std::vector<std::uint8_t> bytes = enhance::bgraBytesOfImageDescriptor(*m_imageToEnhance, width, height);
    if (bytes.empty()) {
        completion(enhanceError(imageUnreadable, "The image to enhance has no pixels"));
        return;
    }

    const double margin = static_cast<double>(shrinkSize());
    const std::vector<platform::Rect> rects = getRectsForImageToEnhance();
    // Sized up front so that each worker writes only its own element and needs no lock.
    std::vector<platform::ml::FloatShapedArray> arrays(rects.size());
    platform::parallelForIndexOnLanes(rects.size(), m_maximumConcurrentPredictions, [&](std::size_t tile) {
        const platform::Rect grown(rects[tile].origin.x - margin, rects[tile].origin.y - margin,
                                   rects[tile].size.width + 2 * margin, rects[tile].size.height + 2 * margin);
        const auto side = static_cast<std::int64_t>(grown.size.width);
        const auto originX = static_cast<int>(grown.origin.x);
        const auto originY = static_cast<int>(grown.origin.y);
        // The memory starts uninitialized; the loops below write each element of the three planes,
        // red first, then green, then blue.
        auto array = platform::ml::FloatShapedArray::uninitialized({3, side, side});
        float* red = array.data();
        float* green = red + side * side;
        float* blue = green + side * side;
        for (std::int64_t y = 0; y < side; ++y)
            for (std::int64_t x = 0; x < side; ++x) {
                // Margins reaching past the picture repeat its edge pixels. For a tile at x = 0
                // originX is -7, so the array columns 0 to 7 all read source column 0.
                const int sx = waifu::clamped(originX + static_cast<int>(x), 0, width - 1);
                const int sy = waifu::clamped(originY + static_cast<int>(y), 0, height - 1);
                const std::uint8_t* pixel = bytes.data() + (std::size_t(sy) * std::size_t(width) + std::size_t(sx)) * 4;
                const std::size_t index = static_cast<std::size_t>(x + y * side);
                // The source is BGRA, so red is byte 2 and blue byte 0. Byte 100 becomes about
                // 100.5 / 255; if a model gave that value back unchanged, the truncation in
                // complete would return 100.
                red[index] = static_cast<float>(pixel[2]) * (1.0f / 255.0f) + kInputOffset;
                green[index] = static_cast<float>(pixel[1]) * (1.0f / 255.0f) + kInputOffset;
                blue[index] = static_cast<float>(pixel[0]) * (1.0f / 255.0f) + kInputOffset;
            }
        arrays[tile] = std::move(array);
    });
    // Providers are appended on one thread, in the order of the rectangles, because the assembly
    // relies on that order in overlaps.
    m_featureProvidersToPredict.reserve(rects.size());
    for (std::size_t tile = 0; tile < rects.size(); ++tile) {
        const platform::Rect grown(rects[tile].origin.x - margin, rects[tile].origin.y - margin,
                                   rects[tile].size.width + 2 * margin, rects[tile].size.height + 2 * margin);
        m_featureProvidersToPredict.emplace_back(std::move(arrays[tile]), rects[tile], grown);
    }
    completion(std::nullopt);
}

// Needs the providers made by prepare and consumes their inputs, so running it again requires a
// new prepare. One loaded model is shared by all workers.
void MNWaifuImageEnhanceMachineLearning::executeMainTaskWithCompletionBlock(const Completion& completion)
{
    const std::string name = modelNameForScaleAndDenoise(m_scale, m_denoise);
    auto model = platform::ml::Model::load(m_modelsFolder / (name + ".mlmodelc"), platform::ml::ModelConfiguration {});
    if (!model) {
        completion(enhanceError(modelUnavailable, "The enhancement model " + name + " is not available: "
                                                      + model.error().description()));
        return;
    }
    const std::shared_ptr<platform::ml::Model> loaded = *model;
    const std::size_t count = m_featureProvidersToPredict.size();
    std::atomic<std::size_t> done {0};
    std::atomic<bool> failed {false};
    std::mutex errorMutex;
    std::optional<platform::Error> firstError;
    platform::parallelForIndexOnLanes(
        count, m_maximumConcurrentPredictions,
        [&](std::size_t index) {
            auto& provider = m_featureProvidersToPredict[index];
            // The input is released here, as soon as it is handed over.
            auto result = loaded->prediction(provider.takeModelInputs());
            // Stays null in three cases: the prediction failed, it has no "conv7", or "conv7"
            // holds something other than a double array. All three are handled as one failure
            // below.
            platform::ml::DoubleShapedArray* output = nullptr;
            if (result)
                if (auto* value = result->featureValueForName("conv7"))
                    output = std::get_if<platform::ml::DoubleShapedArray>(value);
            if (!output) {
                // Several workers can fail at about the same time; the lock lets just the first
                // error be kept.
                std::lock_guard<std::mutex> lock(errorMutex);
                if (!firstError)
                    firstError = enhanceError(predictionFailed, result ? std::string("The model gave no \"conv7\"")
                                                                       : result.error().description());
                failed = true;
                return;
            }
            provider.setResultMultiArray(std::move(*output));
            // fetch_add returns the number finished before this tile, so four tiles report 0,
            // 0.25, 0.5 and 0.75, and 1 is not reported here.
            const std::size_t position = done.fetch_add(1);
            updateProgressTo(static_cast<double>(position) / static_cast<double>(count));
        },
        [&] { return isCanceled() || failed.load(); });
    // Cancelling is not an error, and it takes precedence over a failure recorded in the same run.
    // Some tiles may then have no result.
    if (isCanceled()) {
        completion(std::nullopt);
        return;
    }
    completion(firstError);
}

// Requires a successful prepare and execute: the image is dereferenced unchecked, and the size
// limits enforced earlier keep the int arithmetic in range.
void MNWaifuImageEnhanceMachineLearning::completeWithCompletionBlock(const Completion& completion)
{
    const platform::Size size = m_imageToEnhance->size();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    const int scale = static_cast<int>(m_scale);
    const int resultWidth = scale * width;
    const int resultHeight = scale * height;
    const std::int64_t resultSide = resultBlockSize();
    // Every tile's result must be the three planes of its size before any pixel is written.
    for (const auto& provider : m_featureProvidersToPredict) {
        const auto& result = provider.resultMultiArray();
        if (!result || result->shape().size() != 3 || result->shape()[0] != 3 || result->shape()[1] != resultSide
            || result->shape()[2] != resultSide) {
            m_featureProvidersToPredict.clear();
            completion(enhanceError(resultMismatch, "A tile's result is not three planes of "
                                                        + std::to_string(resultSide) + " pixels"));
            return;
        }
    }
    // The pixels read by prepare were local to it, so they are fetched again, here for the alpha
    // channel.
    std::vector<std::uint8_t> source = enhance::bgraBytesOfImageDescriptor(*m_imageToEnhance, width, height);
    if (source.empty()) {
        completion(enhanceError(imageUnreadable, "The image to enhance has no pixels"));
        return;
    }
    std::vector<std::uint8_t> buffer(std::size_t(resultWidth) * std::size_t(resultHeight) * 4, 0);
    // Truncates to a byte and limits it to 0 to 255. NaN fails the comparison and becomes 0, which
    // keeps the cast defined.
    auto toByte = [](double value) -> std::uint8_t {
        const double scaled = std::trunc(value * 255.0);
        if (!(scaled > 0))
            return 0;
        return scaled >= 255 ? 255 : static_cast<std::uint8_t>(scaled);
    };
    // Bands of result rows in parallel; inside a band the tiles are written in order, so where
    // they overlap the later one stands, as when the whole picture is written tile by tile.
    const std::size_t bands = static_cast<std::size_t>((resultHeight + kAssemblyBandRows - 1) / kAssemblyBandRows);
    // Bands share no rows, so workers write to the buffer without locks. 600 result rows make (600
    // + 15) / 16 = 38 bands, the last with 8 rows.
    platform::parallelForIndexOnLanes(bands, m_maximumConcurrentPredictions, [&](std::size_t band) {
        const int firstRow = static_cast<int>(band) * kAssemblyBandRows;
        const int endRow = std::min(resultHeight, firstRow + kAssemblyBandRows);
        for (const auto& provider : m_featureProvidersToPredict) {
            const platform::Rect rect = provider.originalRect();
            const double x0 = scale * rect.origin.x;
            const double y0 = scale * rect.origin.y;
            const auto tileWidth = static_cast<std::int64_t>(scale * rect.size.width);
            const auto tileHeight = static_cast<std::int64_t>(scale * rect.size.height);
            const double* red = provider.resultMultiArray()->data();
            const double* green = red + resultSide * resultSide;
            const double* blue = green + resultSide * resultSide;
            // Limits the tile's rows to those in this band. At scale 2 a tile at y = 142 has y0 =
            // 284; for the band of rows 288 to 303 that gives a = 4 up to 19. A tile outside the
            // band gets an empty range. Rounding up suits a fractional y0, since Y is rounded down
            // below.
            const auto firstA = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(firstRow - y0)));
            const auto endA = std::min<std::int64_t>(tileHeight, static_cast<std::int64_t>(std::ceil(endRow - y0)));
            for (std::int64_t a = firstA; a < endA; ++a)
                for (std::int64_t b = 0; b < tileWidth; ++b) {
                    const auto X = static_cast<int>(std::floor(static_cast<double>(b) + x0));
                    const auto Y = static_cast<int>(std::floor(static_cast<double>(a) + y0));
                    if (X < 0 || Y < firstRow || X >= resultWidth || Y >= endRow)
                        continue;
                    // tileWidth equals resultSide, the row length confirmed by the shape check, so
                    // it serves as the stride within each plane.
                    const std::size_t index = static_cast<std::size_t>(b + a * tileWidth);
                    double alpha = 1.0;
                    if (scale == 1)
                        alpha = source[(std::size_t(Y) * std::size_t(width) + std::size_t(X)) * 4 + 3] / 255.0;
                    else if (scale == 2)
                        alpha = waifu::sampleBicubic(3, source.data(),
                                                     static_cast<float>(X) / static_cast<float>(resultWidth),
                                                     static_cast<float>(Y) / static_cast<float>(resultHeight), width,
                                                     height)
                                / 255.0;
                    std::uint8_t* pixel =
                        buffer.data() + (std::size_t(Y) * std::size_t(resultWidth) + std::size_t(X)) * 4;
                    // Colour is capped at alpha, as premultiplied pixels require: with alpha 0.5 a
                    // model value of 0.8 is stored as 127, the same byte as the alpha.
                    pixel[0] = toByte(std::min(blue[index], alpha));
                    pixel[1] = toByte(std::min(green[index], alpha));
                    pixel[2] = toByte(std::min(red[index], alpha));
                    pixel[3] = toByte(alpha);
                }
        }
    });
    // Frees the results before the image is made, to lower the memory peak; at scale 2 each holds
    // 3 x 284 x 284 doubles, about 1.9 MB.
    for (auto& provider : m_featureProvidersToPredict)
        provider.forgetResultMutiArray();
    const platform::Image image =
        HVImageHelper::createBGRAImageRefFromBytesWithSize(buffer.data(), platform::Size(resultWidth, resultHeight));
    if (image.isNull()) {
        completion(enhanceError(imageTooLarge, "The enhanced image cannot be made"));
        return;
    }
    m_resultImageDescriptor = MNImageDescriptor::initWithCGImageRef(image);
    completion(std::nullopt);
}

// Drops the result descriptor as well, so a caller has to take its own reference before this runs.
void MNWaifuImageEnhanceMachineLearning::teardown()
{
    m_featureProvidersToPredict.clear();
    m_imageToEnhance.reset();
    m_resultImageDescriptor.reset();
    MNBaseMachineLearning::teardown();
}

// --- Sampling

namespace waifu {

// Catmull-Rom interpolation between B and C, with A and D shaping the slopes: t = 0 gives B and t
// = 1 gives C. It can overshoot its inputs: 0, 255, 255, 0 at t = 0.5 gives 286.875.
float cubicHermite(float A, float B, float C, float D, float t)
{
    const float a = -A / 2.0f + (3.0f * B) / 2.0f - (3.0f * C) / 2.0f + D / 2.0f;
    const float b = A - (5.0f * B) / 2.0f + 2.0f * C - D / 2.0f;
    const float c = -A / 2.0f + C / 2.0f;
    return ((a * t + b) * t + c) * t + B;
}

// Coordinates outside the image read the nearest edge pixel, so the 4 x 4 neighbourhood can be
// sampled right up to the border. Channel is not clamped and must be 0 to 3.
std::uint8_t getPixelClamped(int x, int y, int channel, const std::uint8_t* buffer, int width, int height)
{
    x = clamped(x, 0, width - 1);
    y = clamped(y, 0, height - 1);
    return buffer[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + std::size_t(channel)];
}

// Interpolates four rows horizontally, then their results vertically. Halving result column 10 of
// a doubled picture gives x = 5 - 0.5 = 4.5, so the sample lies midway between source columns 4
// and 5 and also uses 3 and 6.
std::uint8_t sampleBicubic(int channel, const std::uint8_t* buffer, float u, float v, int width, int height)
{
    const float x = u * static_cast<float>(width) - 0.5f;
    const float y = v * static_cast<float>(height) - 0.5f;
    const int xi = static_cast<int>(x);
    const int yi = static_cast<int>(y);
    const float fx = x - std::floor(x);
    const float fy = y - std::floor(y);
    float rows[4];
    for (int r = 0; r < 4; ++r) {
        const int row = yi - 1 + r;
        float samples[4];
        for (int c = 0; c < 4; ++c)
            samples[c] = static_cast<float>(getPixelClamped(xi - 1 + c, row, channel, buffer, width, height));
        rows[r] = cubicHermite(samples[0], samples[1], samples[2], samples[3], fx);
    }
    // The overshoot of the cubic has to be removed before the cast, since converting an
    // out-of-range float to a byte is undefined.
    const float value = clamped(cubicHermite(rows[0], rows[1], rows[2], rows[3], fy), 0.0f, 255.0f);
    return static_cast<std::uint8_t>(value);
}

} // namespace waifu
