#pragma once

// The errors the model parts report where their models do not keep the contracts the parts rely
// on (a missing output, an output of the wrong shape, too few conditioning images): named
// errors rather than undefined behaviour, since model folders come from downloads.

#include "platform/foundation/Error.h"

#include <string>

inline constexpr const char* kModelPartErrorDomain = "DiffusionModelPart";
enum class ModelPartErrorCode : std::int64_t {
    modelHasNoInput = 1,      // the model declares no (multi-array) input the part needs
    modelHasNoOutput = 2,     // a prediction lacks the output the part reads
    unexpectedOutputShape = 3, // an output of fewer dimensions or other sizes than the part reads
    unexpectedInputShape = 4,  // an array the part builds does not fit the model's declared input
    missingConditioningImage = 5,
    mismatchedControlNetOutputs = 6,
    tooFewDimensions = 7,
};

inline platform::Error modelPartError(ModelPartErrorCode code, std::string description)
{
    return platform::Error {kModelPartErrorDomain, static_cast<std::int64_t>(code), std::move(description), {}};
}
