#pragma once

// The showroom's 37 products as one explicit table: each row is a model class (its identifier,
// display-name key, file in the pack's "Models" folder, size group, the materials that carry its
// body colour and, for two, a second colour) and its logo locations (which materials take the
// logo, through which material property and texture-coordinate channel, at which target size).
// The pack's authoring program writes the model files from the same table, so names agree.

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct MNShowroomModelLogoLocationRow {
    const char* identifier;
    const char* localizationKey;
    std::vector<std::string> materialNames;
    std::int32_t materialPropertyType;  // 0 diffuse, 1 ambient, 2 emission
    std::int64_t mappingChannel;
    platform::Size aspectRatio;
};

struct MNShowroomModelSecondColorRow {
    const char* property;       // the key-value name: "ripColor", "borderColor"
    const char* materialName;
    const char* labelKey;
    const char* saveStateKey;
};

struct MNShowroomModelRow {
    const char* className;      // "MNShowroomCupModel"
    const char* identifier;     // "ShowroomCupModel"
    const char* nameKey;
    const char* fileName;       // "Cup.gltf"
    int sizeGroup;              // MNShowroomModelRegistry::Sizes, 0 for scene-only models
    // The material the body colour is read from, none for models without one, and those it tints.
    const char* colorReadFrom;
    std::vector<std::string> colorAppliedTo;
    std::vector<MNShowroomModelLogoLocationRow> logoLocations;
    std::optional<MNShowroomModelSecondColorRow> secondColor;
    bool hasBodyColor() const { return colorReadFrom != nullptr; }
};

namespace MNShowroomModelCatalogue {

// Every row, in catalogue order.
const std::vector<MNShowroomModelRow>& rows();
const MNShowroomModelRow* rowWithIdentifier(const std::string& identifier);
// Puts every model class into MNShowroomModelRegistry (once; later calls do nothing).
void registerModelClasses();

} // namespace MNShowroomModelCatalogue
