#pragma once

// What a model folder says about its model, in `metadata.json` beside `model.pt`: the inputs
// the model's forward takes, in order, and the outputs it gives, in order, each with its name,
// its feature type and, for multi-arrays, element type and shape; for image models also the
// pixel size, channel order, per-channel mean and deviation, and the class labels.
//
//   {
//     "inputs":  [{"name": "sample", "elementType": "f32", "shape": [2, 4, 64, 64]}, ...],
//     "outputs": [{"name": "noise_pred", "elementType": "f32", "shape": [2, 4, 64, 64]},
//                 {"name": "label", "type": "String"}],
//     "batchable": true,
//     "image": {"pixelWidth": 224, "pixelHeight": 224, "channelOrder": "RGB",
//               "mean": [0.485, 0.456, 0.406], "deviation": [0.229, 0.224, 0.225],
//               "labels": ["SFW", "NSFW"]}
//   }
//
// "type" is "MultiArray" (the default), "Int64", "Double" or "String". "batchable" says that
// several predictions may run as one, every input and output stacked along its first axis.
// The file arrives with downloaded model sets, so reading it checks everything: at most
// kMaximumMetadataBytes, names unique and at most 256 bytes, shapes of 1 to 8 sizes of at most
// 2^31 elements (platform::ml::elementCount).

#include "platform/foundation/Error.h"
#include "platform/ml/FeatureValue.h"
#include "platform/ml/Shape.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ml {

inline constexpr std::size_t kMaximumMetadataBytes = 1 << 20;
inline constexpr std::size_t kMaximumFeatureCount = 256;
inline constexpr std::size_t kMaximumLabelCount = 100000;

struct FeatureDescription {
    std::string name;
    FeatureType type = FeatureType::multiArray;
    // For multi-arrays only.
    ElementType elementType = ElementType::float32;
    Shape shape;

    friend bool operator==(const FeatureDescription&, const FeatureDescription&) = default;
};

struct ImageDescription {
    std::int64_t pixelWidth = 0;
    std::int64_t pixelHeight = 0;
    std::string channelOrder = "RGB"; // or "BGR"
    std::vector<double> mean;
    std::vector<double> deviation;
    std::vector<std::string> labels;

    friend bool operator==(const ImageDescription&, const ImageDescription&) = default;
};

struct ModelDescription {
    std::vector<FeatureDescription> inputs;
    std::vector<FeatureDescription> outputs;
    bool batchable = false;
    std::optional<ImageDescription> image;

    const FeatureDescription* input(std::string_view name) const;
    const FeatureDescription* output(std::string_view name) const;

    // The text of metadata.json, and its reading (every failure an Error in kModelErrorDomain).
    std::string toJSON() const;
    static platform::Result<ModelDescription> fromJSON(std::string_view text);

    friend bool operator==(const ModelDescription&, const ModelDescription&) = default;
};

// Why a model could not be read or run.
inline constexpr const char* kModelErrorDomain = "MLModel";
enum class ModelErrorCode : std::int64_t {
    metadataUnreadable = 1,  // metadata.json missing, unreadable or too large
    metadataMalformed = 2,   // not the format above
    modelFileUnreadable = 3, // model.pt missing or not a model the runtime loads
    modelMismatch = 4,       // the model's forward does not take the inputs the metadata lists
    inputMissing = 5,
    inputMismatch = 6,       // of another type, element count or shape than the metadata says
    predictionFailed = 7,    // the model's code stopped with an error
    outputMissing = 8,
    outputMismatch = 9,      // of another type or shape than the metadata says
};

platform::Error modelError(ModelErrorCode code, std::string description);

} // namespace platform::ml
