#pragma once

// What the doodle's tools do with settings someone stored in the user defaults (anyone can edit
// that file): the bytes become values under the tools' keys, every registered tool is created
// from them, its settings must come out finite and in their editors' ranges, and a short stroke
// of each over a small region must leave every point finite. Shared by the seed test and the
// fuzz target. Works in the process's own user defaults and forgets the keys afterwards.

#include "core/doodle/MNDoodleController.h"
#include "core/doodle/MNDoodleControllerBaseShapeTool.h"
#include "core/doodle/MNDoodleControllerPath.h"
#include "core/modelbase/MNDocumentCanvasViewEventInformation.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Path.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace doodleexercise {

inline const std::vector<std::string>& storedToolSettingKeys()
{
    static const std::vector<std::string> keys{"shape", "size", "strength", "aspectRatio", "rotation", "elasticity",
                                               "angleRigidity", "moveCompleteRunsIncludingHoles", "fillColor",
                                               "onlyAffectNearestPoints", "smoothness", "edgeRadius"};
    return keys;
}

// Each record: a tool byte, a key byte, a kind byte and the payload (8 bytes of a double or an
// integer, one of a bool, a length byte and the text).
inline std::vector<std::pair<std::string, platform::Value>> storedToolSettingsFromBytes(const std::uint8_t* data,
                                                                                         std::size_t size)
{
    std::vector<std::pair<std::string, platform::Value>> settings;
    const auto& order = MNDoodleControllerToolRegistry::toolOrder();
    const auto& keys = storedToolSettingKeys();
    std::size_t i = 0;
    while (i + 3 <= size && settings.size() < 64) {
        const std::string key = "DoodleTool_" + order[data[i] % order.size()] + "_" + keys[data[i + 1] % keys.size()];
        const int kind = data[i + 2] % 4;
        i += 3;
        if (kind == 0 || kind == 1) {
            if (i + 8 > size)
                break;
            if (kind == 0) {
                double d;
                std::memcpy(&d, data + i, 8);
                settings.emplace_back(key, platform::Value(d));
            } else {
                std::int64_t n;
                std::memcpy(&n, data + i, 8);
                settings.emplace_back(key, platform::Value(n));
            }
            i += 8;
        } else if (kind == 2) {
            if (i + 1 > size)
                break;
            settings.emplace_back(key, platform::Value(data[i] % 2 == 1));
            i += 1;
        } else {
            if (i + 1 > size)
                break;
            const std::size_t length = std::min<std::size_t>(data[i], size - i - 1);
            settings.emplace_back(key, platform::Value(std::string(reinterpret_cast<const char*>(data + i + 1), length)));
            i += 1 + length;
        }
    }
    return settings;
}

inline bool finitePoints(const MNDoodleControllerPath& path)
{
    for (const auto& run : path.runs())
        for (const auto& p : run->pointLocations())
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return false;
    return true;
}

// What went wrong, empty when nothing did: a setting out of its range or a point that is not
// finite after a stroke.
inline std::string problemWithStoredToolSettings(const std::uint8_t* data, std::size_t size)
{
    std::string problem;
    const auto settings = storedToolSettingsFromBytes(data, size);
    auto& defaults = platform::UserDefaults::standard();
    for (const auto& [key, value] : settings)
        defaults.setObjectForKey(value, key);
    auto controller = MNDoodleController::initWithObjectsContainerAndDocumentCanvasView(nullptr, nullptr);
    platform::MutablePath ring;
    for (int k = 0; k < 40; ++k) {
        const double t = 2 * M_PI * k / 40;
        const platform::Point p(50 * std::cos(t), 50 * std::sin(t));
        k == 0 ? ring.moveTo(p) : ring.lineTo(p);
    }
    ring.close();
    const auto information = MNDocumentCanvasViewEventInformation::neutral();
    for (const auto& tool : controller->tools()) {
        if (const auto shape = std::dynamic_pointer_cast<MNDoodleControllerBaseShapeTool>(tool)) {
            const bool inRange = shape->size() >= 1 && shape->size() <= shape->maximumSize() && std::isfinite(shape->strength())
                && shape->strength() <= 1 && std::isfinite(shape->aspectRatio()) && std::isfinite(shape->rotation());
            if (!inRange && problem.empty())
                problem = tool->identifier() + ": brush settings out of range";
        }
        for (const auto& description : tool->propertyEditDictionariesForToolSettings()) {
            const auto* editor = description.asDictionary();
            if (!editor || !editor->count("ValueTargetKey") || !editor->count("MinValue"))
                continue;
            const auto* key = editor->at("ValueTargetKey").asString();
            // A rotation is any angle; its editor shows one turn.
            if (!key || *key == "rotation")
                continue;
            const auto value = key ? tool->valueForKey(*key).toDouble() : std::nullopt;
            const auto lowest = editor->at("MinValue").toDouble(), highest = editor->at("MaxValue").toDouble();
            if (value && lowest && highest && !(*value >= *lowest - 1e-6 && *value <= *highest + 1e-6) && problem.empty())
                problem = tool->identifier() + ": " + *key + " = " + std::to_string(*value) + " outside its editor";
        }
        if (tool->identifier() == "Pen" || tool->identifier() == "Erase")
            continue;
        auto path = MNDoodleControllerPath::create();
        path->fillRunsFromFlattenedCGPathRefAndRebuildHierarchicalRuns(ring.path());
        controller->selectedLayer()->setStrokesPath(path);
        controller->setCurrentTool(tool);
        tool->toolMouseDownAtPoint({48, 0}, 0, 1, nullptr, nullptr, information);
        tool->toolMouseDraggedFromPointToPoint({48, 0}, {60, 5}, 0, nullptr, nullptr, information);
        tool->firePeriodicCallForTesting();
        tool->toolMouseUpAtPoint({60, 5}, 0, nullptr, nullptr, information);
        if (!finitePoints(*controller->selectedLayer()->strokesPath()) && problem.empty())
            problem = tool->identifier() + ": a point is not finite after a stroke";
    }
    controller->teardown();
    for (const auto& [key, value] : settings)
        defaults.removeObjectForKey(key);
    return problem;
}

// Traps on a problem; true when any value was stored.
inline bool exerciseStoredToolSettings(const std::uint8_t* data, std::size_t size)
{
    if (!problemWithStoredToolSettings(data, size).empty())
        __builtin_trap();
    return !storedToolSettingsFromBytes(data, size).empty();
}

} // namespace doodleexercise
