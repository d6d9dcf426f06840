#pragma once

// How the generation controller turns its prepared bitmap into a preview document: one group of
// filled paths, named after the prompt, on the document's primary canvas. The controller holds
// this as an interface so that tests can stand in for the (slow) vectorization.

#include "platform/foundation/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class MNDocument;
class MNImageDescriptor;

class MNMLImageVectorizing {
public:
    using Completion = std::function<void(std::shared_ptr<MNDocument> document, std::optional<platform::Error> error)>;
    virtual ~MNMLImageVectorizing() = default;
    // Starts on the main thread; the completion runs there once, with a document or an error.
    virtual void vectorize(const std::shared_ptr<MNImageDescriptor>& image, const std::string& groupName,
                           double detailsFactor, Completion completion) = 0;
};

// The vectorization controller: mean-shift regions of the picture (no enhancement before) traced
// into smoothed filled paths, grouped.
std::shared_ptr<MNMLImageVectorizing> makeSegmentationImageVectorizer();
