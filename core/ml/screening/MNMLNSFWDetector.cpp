/*
 * Looks for a compiled classifier, checks its description once, then scores pictures by cropping,
 * scaling and normalising them into one input array and reading the probability of one label. A
 * classifier that can't be used is remembered as an error at construction, and score() returns
 * that error on each call. Otherwise the model is set and its description has passed the checks,
 * so score() relies on shapes, means and labels without testing them again.
 */
#include "core/ml/screening/MNMLNSFWDetector.h"

#include "platform/foundation/Bundle.h"
#include "platform/ml/Model.h"

#include <algorithm>
#include <cmath>

namespace {

// The shared prefix tells that the picture got no score; the code tells the causes apart.
platform::Error detectorError(std::int64_t code, std::string description)
{
    platform::Error error;
    error.domain = MNMLNSFWDetector::kErrorDomain;
    error.code = code;
    error.localizedDescription = "Not verified: " + std::move(description);
    return error;
}

// Straight R, G, B of every pixel, 3 bytes each.
std::vector<std::uint8_t> straightRGB(const platform::Image& image)
{
    // Other pixel formats are converted first, since the loop reads four bytes per pixel in the
    // order B, G, R, A. An empty result means the pixels couldn't be had.
    platform::Image bgra = image.isBGRAPremultiplied() ? image : image.convertedToBGRA();
    if (bgra.isNull() || !bgra.data())
        return {};
    const int width = bgra.width();
    const int height = bgra.height();
    std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        // Rows are found by bytesPerRow, which may be more than four times the width.
        const std::uint8_t* row = bgra.data() + std::size_t(y) * bgra.bytesPerRow();
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = row + std::size_t(x) * 4;
            std::uint8_t* out = rgb.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
            const unsigned alpha = p[3];
            // Divides the alpha out again, rounding to nearest: a stored 64 at alpha 128 gives (64
            // * 255 + 64) / 128 = 128. The cap at 255 catches a colour value larger than its
            // alpha, and alpha 0 gives black instead of a division by zero. Index 2 - c turns the
            // B, G, R order into R, G, B.
            for (int c = 0; c < 3; ++c) {
                const unsigned premultiplied = p[2 - c];
                out[c] = alpha == 0 ? 0
                                    : static_cast<std::uint8_t>(std::min(255u, (premultiplied * 255 + alpha / 2) / alpha));
            }
        }
    }
    return rgb;
}

} // namespace

std::shared_ptr<MNMLNSFWDetector> MNMLNSFWDetector::init(const std::optional<std::filesystem::path>& modelSetFolder,
                                                         const std::optional<std::filesystem::path>& resourcesFolder)
{
    // Made as a shared pointer because checkImageWithCompletionHandler() calls shared_from_this(),
    // which needs one.
    return std::make_shared<MNMLNSFWDetector>(modelSetFolder, resourcesFolder);
}

std::filesystem::path MNMLNSFWDetector::defaultResourcesFolder()
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? std::filesystem::path(bundle->bundlePath()) : std::filesystem::path();
}

MNMLNSFWDetector::MNMLNSFWDetector(const std::optional<std::filesystem::path>& modelSetFolder,
                                   const std::optional<std::filesystem::path>& resourcesFolder)
{
    const std::string folderName = std::string(kModelName) + ".mlmodelc";
    // The model set's folder comes before the resources, and the first directory that exists is
    // taken. If that one then fails to load or doesn't fit, the other isn't tried.
    std::vector<std::filesystem::path> candidates;
    if (modelSetFolder && !modelSetFolder->empty())
        candidates.push_back(*modelSetFolder / folderName);
    const std::filesystem::path resources = resourcesFolder ? *resourcesFolder : defaultResourcesFolder();
    if (!resources.empty())
        candidates.push_back(resources / folderName);
    for (const auto& candidate : candidates) {
        // With an error code, a path that can't be examined counts as absent instead of throwing.
        std::error_code ignored;
        if (std::filesystem::is_directory(candidate, ignored)) {
            m_classifierFolder = candidate;
            break;
        }
    }
    if (m_classifierFolder.empty()) {
        m_loadError = detectorError(classifierMissing, "there is no content classifier");
        return;
    }
    auto model = platform::ml::Model::load(m_classifierFolder, platform::ml::ModelConfiguration {});
    if (!model) {
        m_loadError = detectorError(classifierUnreadable, model.error().description());
        return;
    }
    const auto& description = (*model)->description();
    const auto* image = description.image ? &*description.image : nullptr;
    const auto* probabilities = description.output("classLabelProbs");
    if (!image || description.inputs.empty()) {
        m_loadError = detectorError(classifierMismatch, "the classifier does not describe its image input");
        return;
    }
    const auto& labels = image->labels;
    const auto& input = description.inputs.front();
    // Checked here so that the search for this label in score() is sure to find an index.
    if (std::find(labels.begin(), labels.end(), kNSFWLabel) == labels.end()) {
        m_loadError = detectorError(classifierMismatch, "the classifier has no \"NSFW\" label");
        return;
    }
    // The order is batch, channels, height, width: a classifier for images of 224 by 224 must take
    // [1, 3, 224, 224]. The deviations must be finite and not zero because score() divides by
    // them.
    const bool inputFits = input.type == platform::ml::FeatureType::multiArray && input.shape.size() == 4
                           && input.shape[0] == 1 && input.shape[1] == 3 && input.shape[2] == image->pixelHeight
                           && input.shape[3] == image->pixelWidth && image->pixelWidth > 0 && image->pixelHeight > 0
                           && image->mean.size() == 3 && image->deviation.size() == 3
                           && std::all_of(image->deviation.begin(), image->deviation.end(),
                                          [](double d) { return std::isfinite(d) && d != 0; });
    if (!inputFits) {
        m_loadError = detectorError(classifierMismatch, "the classifier's input is not [1, 3, height, width] of its "
                                                        "image size with three means and deviations");
        return;
    }
    // The product of the dimensions is the number of values, so a shape of [1, 2] fits two labels.
    std::int64_t count = 1;
    if (probabilities)
        for (std::int64_t size : probabilities->shape)
            count *= size;
    if (!probabilities || probabilities->type != platform::ml::FeatureType::multiArray
        || count != static_cast<std::int64_t>(labels.size())) {
        m_loadError = detectorError(classifierMismatch, "the classifier gives no probability per label");
        return;
    }
    // Set last: a model that is present has passed the checks above.
    m_model = *model;
}

MNMLNSFWDetector::~MNMLNSFWDetector() = default;

platform::Result<double> MNMLNSFWDetector::score(const platform::Image& image) const
{
    if (m_loadError)
        return *m_loadError;
    const auto& description = m_model->description();
    const auto& info = *description.image;
    const auto& input = description.inputs.front();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return detectorError(imageUnreadable, "the picture has no pixels");
    const std::vector<std::uint8_t> rgb = straightRGB(image);
    if (rgb.empty())
        return detectorError(imageUnreadable, "the picture's pixels cannot be read");

    // The centred crop of the input's proportions, scaled to the input size (bilinear).
    const double sourceWidth = image.width();
    const double sourceHeight = image.height();
    const auto width = static_cast<std::int64_t>(info.pixelWidth);
    const auto height = static_cast<std::int64_t>(info.pixelHeight);
    const double aspect = static_cast<double>(width) / static_cast<double>(height);
    // Starts with the full width and falls back to the full height if that is too tall. For a
    // square input and a picture of 400 by 300, the crop of 400 by 400 doesn't fit, so it becomes
    // 300 by 300 with cropX 50 and cropY 0.
    double cropWidth = sourceWidth;
    double cropHeight = sourceWidth / aspect;
    if (cropHeight > sourceHeight) {
        cropHeight = sourceHeight;
        cropWidth = sourceHeight * aspect;
    }
    const double cropX = (sourceWidth - cropWidth) / 2;
    const double cropY = (sourceHeight - cropHeight) / 2;
    const bool bgr = info.channelOrder == "BGR";
    // Left unfilled because the loops below write each of its elements.
    auto array = platform::ml::FloatShapedArray::uninitialized({1, 3, height, width});
    const int iw = image.width();
    const int ih = image.height();
    // Samples near the border ask for neighbours outside the picture, such as column -1; clamping
    // repeats the edge pixel for them.
    auto at = [&](int x, int y, int c) {
        x = std::clamp(x, 0, iw - 1);
        y = std::clamp(y, 0, ih - 1);
        return static_cast<double>(rgb[(std::size_t(y) * std::size_t(iw) + std::size_t(x)) * 3 + std::size_t(c)]);
    };
    for (std::int64_t y = 0; y < height; ++y)
        for (std::int64_t x = 0; x < width; ++x) {
            // The halves line up pixel centres, not corners. With cropX 50, a crop width of 300
            // and an input width of 100, the first sample is 50 + 1.5 - 0.5 = 51, the middle of
            // source columns 50 to 52.
            const double sx = cropX + (static_cast<double>(x) + 0.5) * cropWidth / static_cast<double>(width) - 0.5;
            const double sy = cropY + (static_cast<double>(y) + 0.5) * cropHeight / static_cast<double>(height) - 0.5;
            const int x0 = static_cast<int>(std::floor(sx));
            const int y0 = static_cast<int>(std::floor(sy));
            const double fx = sx - x0;
            const double fy = sy - y0;
            for (int c = 0; c < 3; ++c) {
                // Blends the two upper and the two lower neighbours by fx, then the two results by
                // fy.
                const double value = (at(x0, y0, c) * (1 - fx) + at(x0 + 1, y0, c) * fx) * (1 - fy)
                                     + (at(x0, y0 + 1, c) * (1 - fx) + at(x0 + 1, y0 + 1, c) * fx) * fy;
                // c counts in R, G, B order and plane in the model's order, so for "BGR" red goes
                // to plane 2. Mean and deviation are taken by plane: a value of 255 with a mean of
                // 0.5 and a deviation of 0.5 becomes 1.
                const int plane = bgr ? 2 - c : c;
                const double normalised = (value / 255.0 - info.mean[std::size_t(plane)]) / info.deviation[std::size_t(plane)];
                array.data()[((plane * height) + y) * width + x] = static_cast<float>(normalised);
            }
        }
    platform::ml::FeatureProvider inputs;
    inputs.set(input.name, std::move(array));
    auto result = m_model->prediction(inputs);
    if (!result)
        return detectorError(classificationFailed, result.error().description());
    const auto* value = result->featureValueForName("classLabelProbs");
    const auto probabilities = value ? platform::ml::doubleMultiArray(*value) : std::nullopt;
    // The real output is counted again, since the label's index is only valid if there is one
    // value per label.
    if (!probabilities || probabilities->count() != info.labels.size())
        return detectorError(classificationFailed, "the classifier gave no probability per label");
    const auto index = static_cast<std::size_t>(
        std::find(info.labels.begin(), info.labels.end(), kNSFWLabel) - info.labels.begin());
    // Single precision, as classifiers report their confidences.
    const double score = static_cast<float>(probabilities->data()[index]);
    // Tested after the rounding to single precision, so a double a hair above 1 that rounds to 1
    // still passes. NaN and infinities are refused.
    if (!std::isfinite(score) || score < 0 || score > 1)
        return detectorError(scoreInvalid, "the classifier's score is not a probability");
    return score;
}

void MNMLNSFWDetector::checkImageWithCompletionHandler(
    const platform::Image& image, const std::function<void(const platform::Result<double>&)>& completion)
{
    // Keeps the detector alive until the completion returns, even if that drops the last other
    // reference. The work is done on the calling thread, so the completion has run before this
    // method returns.
    auto keepAlive = shared_from_this();
    const auto result = score(image);
    if (completion)
        completion(result);
}
