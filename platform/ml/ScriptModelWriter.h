#pragma once

// Writes a model folder from TorchScript source of our own: the module's parameters, the text
// of its methods (at least a forward taking the described inputs) and the description that
// becomes metadata.json. The test models, the benchmarks' networks and the models the scripts
// ship are made this way; nothing is downloaded.

#include "platform/foundation/Error.h"
#include "platform/ml/ModelDescription.h"
#include "platform/ml/ShapedArray.h"

#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform::ml {

struct ScriptModel {
    using Parameter = std::variant<FloatShapedArray, DoubleShapedArray, HalfShapedArray>;

    // Methods in TorchScript, e.g. "def forward(self, x):\n    return {'y': x * self.scale}\n".
    std::string source;
    std::vector<std::pair<std::string, Parameter>> parameters;
    ModelDescription description;
};

// Creates `folder` (and its parents) and writes model.pt and metadata.json into it.
platform::Result<void> writeScriptModel(const std::filesystem::path& folder, const ScriptModel& model);

} // namespace platform::ml
