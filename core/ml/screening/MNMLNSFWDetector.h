#pragma once

// Rates a generated bitmap with an image classifier ("MNMLNSFWClassifierModel.mlmodelc"): the
// classifier's confidence that the picture is not safe for work. The caller decides what to do
// with the score; a picture that could not be rated is "not verified", an error, never a score
// of 0 that would let it through.
//
// The classifier is looked for first in the chosen model set's folder (downloaded packages
// carry it), then among the core resources. Its metadata's image section gives the input size,
// channel order, mean, deviation and class labels; its input is the first one it lists, a
// [1, 3, height, width] multi-array of the picture centre-cropped to the input's proportions and
// scaled to its size, each channel (value / 255 - mean) / deviation; its output
// "classLabelProbs" holds one probability per label, in the labels' order.

#include "platform/foundation/Error.h"
#include "platform/graphics/Image.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace platform::ml {
class Model;
}

class MNMLNSFWDetector : public std::enable_shared_from_this<MNMLNSFWDetector> {
public:
    static constexpr const char* kModelName = "MNMLNSFWClassifierModel";
    static constexpr const char* kNSFWLabel = "NSFW";
    static constexpr const char* kErrorDomain = "MNMLNSFWDetector";
    // Every code means the picture is not verified.
    enum ErrorCode : std::int64_t {
        classifierMissing = 1,     // in neither folder
        classifierUnreadable = 2,  // the folder does not load
        classifierMismatch = 3,    // no image section, no "NSFW" label, an input or output of another shape
        imageUnreadable = 4,
        classificationFailed = 5,  // the model stopped with an error
        scoreInvalid = 6,          // not a number or outside 0 ... 1
    };

    // Loads the classifier from modelSetFolder (when given and it holds one), else from
    // resourcesFolder (by default the core resources). A failed load is kept and answered by
    // every check.
    static std::shared_ptr<MNMLNSFWDetector> init(const std::optional<std::filesystem::path>& modelSetFolder,
                                                  const std::optional<std::filesystem::path>& resourcesFolder = std::nullopt);
    MNMLNSFWDetector(const std::optional<std::filesystem::path>& modelSetFolder,
                     const std::optional<std::filesystem::path>& resourcesFolder);
    ~MNMLNSFWDetector();

    // The folder the classifier came from; empty when none was found.
    const std::filesystem::path& classifierFolder() const { return m_classifierFolder; }

    // The "NSFW" label's confidence, or why there is none. Runs on the calling thread.
    platform::Result<double> score(const platform::Image& image) const;
    // Calls the completion once, before it returns.
    void checkImageWithCompletionHandler(const platform::Image& image,
                                         const std::function<void(const platform::Result<double>&)>& completion);

    static std::filesystem::path defaultResourcesFolder();

private:
    std::shared_ptr<platform::ml::Model> m_model;
    std::optional<platform::Error> m_loadError;
    std::filesystem::path m_classifierFolder;
};
