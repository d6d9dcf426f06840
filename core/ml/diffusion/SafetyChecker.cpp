/*
 * Answers one yes-or-no question about an image by running a classifier on it. isSafe reads the
 * wanted size from the model's own input description, redraws the image to it, turns the bytes
 * into normalised floats laid out plane by plane, and compares the first scalar of the output with
 * zero. Failures along the way come back as errors, so a caller can tell a refused image from a
 * check that did not finish.
 */
#include "core/ml/diffusion/SafetyChecker.h"

#include "platform/graphics/GraphicsContext.h"

using platform::ml::FeatureProvider;
using platform::ml::FloatShapedArray;

namespace {

std::string_view rawValue(SafetyChecker::SafetyCheckError error)
{
    switch (error) {
    case SafetyChecker::SafetyCheckError::imageResizeFailure: return "imageResizeFailure";
    case SafetyChecker::SafetyCheckError::imageToFloatFailure: return "imageToFloatFailure";
    case SafetyChecker::SafetyCheckError::modelInputFailure: return "modelInputFailure";
    case SafetyChecker::SafetyCheckError::unexpectedModelOutput: break;
    }
    return "unexpectedModelOutput";
}

// Indexed in red, green, blue order, like rgb in isSafe. A red byte of 255 becomes (1 - 0.485) /
// 0.229, about 2.25, and a byte of 0 about -2.12.
constexpr float kMean[3] = {0.485f, 0.456f, 0.406f};
constexpr float kDeviation[3] = {0.229f, 0.224f, 0.225f};

} // namespace

platform::Error SafetyChecker::error(SafetyCheckError error)
{
    return platform::Error {kSafetyCheckErrorDomain, static_cast<std::int64_t>(error), std::string(rawValue(error)), {}};
}

SafetyChecker::SafetyChecker(const std::filesystem::path& modelAt, const platform::ml::ModelConfiguration& configuration)
    : m_model(ManagedMLModel::create(modelAt, configuration))
{
}

platform::Result<bool> SafetyChecker::isSafe(const platform::Image& image)
{
    return m_model->perform([&](const platform::ml::Model& model) -> platform::Result<bool> {
        const platform::ml::FeatureDescription* input = model.description().input("clip_input");
        // The pointer is tested before the type, and the dimension count before the entries, so a
        // model with another input ends in an error and not in a read past the shape.
        if (!input || input->type != platform::ml::FeatureType::multiArray || input->shape.size() < 4
            || input->shape[0] != 1 || input->shape[1] != 3)
            return error(SafetyCheckError::modelInputFailure);
        const std::int64_t width = input->shape[2];
        const std::int64_t height = input->shape[3];

        // Redrawn at the input size with high interpolation, also when it has that size already:
        // the classifier sees the colour over black, as an alpha-less bitmap holds it.
        auto context = platform::GraphicsContext::createBitmap(
            platform::Size(static_cast<double>(width), static_cast<double>(height)), false, platform::ColorSpace::DeviceRGB);
        if (!context || image.isNull())
            return error(SafetyCheckError::imageResizeFailure);
        context->setInterpolationQuality(platform::InterpolationQuality::High);
        context->drawImage(platform::Rect(0, 0, static_cast<double>(width), static_cast<double>(height)), image);
        const platform::Image resized = context->takeImage();
        if (resized.isNull())
            return error(SafetyCheckError::imageResizeFailure);
        // The loop below reads blue, green and red at fixed offsets and runs to the model's width
        // and height, so both the byte order and the size have to be settled here.
        const platform::Image pixels = resized.convertedToBGRA();
        if (pixels.isNull() || pixels.width() != width || pixels.height() != height)
            return error(SafetyCheckError::imageToFloatFailure);

        // Plane c holds the image's rows one after another.
        FloatShapedArray clipInput({1, 3, width, height});
        // With a 224 by 224 input a plane is 50176 floats; the pixel at x = 3, y = 2 has i = 451,
        // so its green value lands at 50176 + 451 = 50627.
        const std::size_t plane = static_cast<std::size_t>(width * height);
        for (std::int64_t y = 0; y < height; ++y) {
            // Rows are found through bytesPerRow, which may exceed width * 4 when rows are padded.
            const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(y) * pixels.bytesPerRow();
            for (std::int64_t x = 0; x < width; ++x) {
                const std::uint8_t* p = row + x * 4; // B G R A, premultiplied: colour over black
                const std::uint8_t rgb[3] = {p[2], p[1], p[0]};
                const std::size_t i = static_cast<std::size_t>(y * width + x);
                for (std::size_t c = 0; c < 3; ++c)
                    clipInput[c * plane + i] = (static_cast<float>(rgb[c]) / 255.0f - kMean[c]) * (1.0f / kDeviation[c]);
            }
        }

        // The "images" input is not read by the check; it is zero-filled so that two runs see
        // the same input.
        FeatureProvider inputs {{"clip_input", std::move(clipInput)},
            {"adjustment", FloatShapedArray({1}, std::vector<float> {0.0f})},
            {"images", platform::ml::HalfShapedArray({1, 512, 512, 3})}};
        auto result = model.prediction(inputs);
        if (!result) {
            // Complaints about the inputs themselves are reported as this class's own
            // modelInputFailure; other prediction errors pass through unchanged.
            if (result.error().domain == platform::ml::kModelErrorDomain
                && (result.error().code == static_cast<std::int64_t>(platform::ml::ModelErrorCode::inputMissing)
                    || result.error().code == static_cast<std::int64_t>(platform::ml::ModelErrorCode::inputMismatch)))
                return error(SafetyCheckError::modelInputFailure);
            return result.error();
        }
        const platform::ml::FeatureValue* verdict = result->featureValueForName("has_nsfw_concepts");
        auto flags = verdict ? platform::ml::floatMultiArray(*verdict) : std::nullopt;
        if (!flags || flags->isEmpty())
            return error(SafetyCheckError::unexpectedModelOutput);
        // Just the first flag counts, and it has to be exactly zero: 0.01 or NaN makes the answer
        // false.
        return (*flags)[0] == 0.0f;
    });
}
