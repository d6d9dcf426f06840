// The layer archive (the doodle's only file format) and the owner check of layer drags. Layer
// files are outside input: the reader allows only the doodle's own classes, bounds the counts
// and leaves the layers as they were when anything is wrong.

#include "core/doodle/MNDoodleController.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {

platform::Error layerFileError(std::int64_t code, std::string description)
{
    return platform::Error{MNDoodleController::kErrorDomain, code, std::move(description), {}};
}

} // namespace

std::optional<platform::ValueData> MNDoodleController::dataForLayers() const
{
    platform::ValueArray layers;
    for (const auto& layer : m_layers)
        layers.push_back(platform::Value(std::static_pointer_cast<platform::Object>(layer)));
    auto data = platform::KeyedArchiver::archivedData(platform::Value(std::move(layers)), true);
    if (!data)
        return std::nullopt;
    return data.value();
}

platform::Result<MNDoodleControllerLayerList> MNDoodleController::layersFromData(const platform::ValueData& data)
{
    static const platform::KeyedUnarchiver::ClassList allowed{"NSArray", "MNDoodleControllerLayer", "MNDoodleControllerPath",
                                                              "MNDoodleControllerPathRun",
                                                              "MNDoodleControllerPathRunPoint"};
    auto root = platform::KeyedUnarchiver::unarchivedObject(data, allowed);
    if (!root)
        return layerFileError(1, "The doodle layers could not be read: " + root.error().localizedDescription);
    const platform::ValueArray* array = root.value().asArray();
    if (!array)
        return layerFileError(2, "The file holds no doodle layers.");
    MNDoodleControllerLayerList layers;
    std::size_t runs = 0, points = 0;
    for (const platform::Value& element : *array) {
        auto layer = element.objectAs<MNDoodleControllerLayer>();
        if (!layer)
            return layerFileError(2, "The file holds something other than doodle layers.");
        layers.push_back(layer);
        if (layers.size() > kMaximumLayersInFile)
            return layerFileError(3, "The file holds more doodle layers than can be opened.");
        if (const auto& path = layer->strokesPath()) {
            runs += path->runs().size();
            for (const auto& run : path->runs())
                points += run->points().size();
        }
        if (runs > kMaximumRunsInFile || points > kMaximumPointsInFile)
            return layerFileError(3, "The doodle layers in the file are too large to be opened.");
    }
    if (layers.empty())
        return layerFileError(2, "The file holds no doodle layers.");
    // Holes and the hierarchy are not trusted from the file: they are computed from the points.
    for (const auto& layer : layers) {
        layer->strokesPath()->pathPointsHaveBeenChanged();
        layer->setIsDirtyAndNeedsRebuild(true);
    }
    return layers;
}

platform::Result<void> MNDoodleController::restoreLayersAndRecalculateLiveUpdatesWithData(const platform::ValueData& data)
{
    auto layers = layersFromData(data);
    if (!layers)
        return layers.error();
    // Indices come from the position in the list, whatever the file says.
    setLayers(layers.value());
    rebuildAllLayersSynchronouslyIfNecessary();
    return {};
}

bool MNDoodleController::isOwnDragToken(const platform::Value& token) const
{
    const auto* number = token.asInt64();
    return number && *number == m_dragToken;
}
