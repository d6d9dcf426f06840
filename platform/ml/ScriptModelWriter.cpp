/*
 * Creates the folder, has the torch runtime write model.pt, then writes metadata.json last, so a
 * failed module write leaves the metadata untouched. Every failure returns at once under the same
 * error code, and what was written before it stays on disk.
 */
#include "platform/ml/ScriptModelWriter.h"

#include "platform/ml/TorchBridge.h"

#include <fstream>

namespace platform::ml {

platform::Result<void> writeScriptModel(const std::filesystem::path& folder, const ScriptModel& model)
{
    const auto failure = [&](const std::string& what) {
        return modelError(ModelErrorCode::modelFileUnreadable, "The model " + folder.string() + " cannot be written: " + what);
    };
    // With an error_code the call reports failure instead of throwing; a folder that already
    // exists is not an error.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        return failure(error.message());
    std::vector<torchbridge::Parameter> parameters;
    for (const auto& [name, parameter] : model.parameters) {
        torchbridge::Parameter entry {name, {}};
        std::visit(
            [&](const auto& array) {
                using Array = std::decay_t<decltype(array)>;
                // Borrowed, not copied: the view points into the arrays of `model`, which must
                // stay unchanged until writeModule returns.
                entry.tensor.data = array.data();
                entry.tensor.sizes = array.shape().toVector();
                if constexpr (std::is_same_v<Array, DoubleShapedArray>)
                    entry.tensor.kind = torchbridge::ScalarKind::float64;
                else if constexpr (std::is_same_v<Array, HalfShapedArray>)
                    entry.tensor.kind = torchbridge::ScalarKind::float16;
                else
                    entry.tensor.kind = torchbridge::ScalarKind::float32;
            },
            parameter);
        parameters.push_back(std::move(entry));
    }
    std::string reason;
    const torchbridge::Bridge* runtime = torchbridge::bridge(reason);
    if (!runtime || !runtime->writeModule((folder / "model.pt").string(), model.source, parameters, reason))
        return failure(reason);
    std::ofstream metadata(folder / "metadata.json", std::ios::binary | std::ios::trunc);
    metadata << model.description.toJSON();
    // Closing flushes the buffer, so testing the stream afterwards catches a failed open, write or
    // flush in one place.
    metadata.close();
    if (!metadata)
        return failure("metadata.json");
    return {};
}

} // namespace platform::ml
