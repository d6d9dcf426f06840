#pragma once

// The values a model takes and gives: multi-arrays of 16-, 32- or 64-bit floats, or a single
// integer, double or string. A feature provider is a set of them by name, in the order they were
// set (a model's results come in the order its description lists the outputs).

#include "platform/ml/ShapedArray.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform::ml {

// What a feature is; the names are the textual forms errors print.
enum class FeatureType : std::int32_t {
    invalid,
    int64,
    double_,
    string,
    multiArray,
};
std::string_view featureTypeName(FeatureType type); // "Invalid", "Int64", "Double", "String", "MultiArray"

// The scalar type of a multi-array.
enum class ElementType : std::int32_t {
    float16,
    float32,
    float64,
};
std::string_view elementTypeName(ElementType type); // "f16", "f32", "f64"

using FeatureValue = std::variant<std::int64_t, double, std::string, HalfShapedArray, FloatShapedArray, DoubleShapedArray>;

FeatureType featureType(const FeatureValue& value);
bool isMultiArray(const FeatureValue& value);
// The multi-array's shape and element type; none for other features.
const Shape* multiArrayShape(const FeatureValue& value);
std::optional<ElementType> multiArrayElementType(const FeatureValue& value);
// The multi-array as 32-bit floats (converted from 16 or 64 bits); none for other features.
std::optional<FloatShapedArray> floatMultiArray(const FeatureValue& value);
std::optional<DoubleShapedArray> doubleMultiArray(const FeatureValue& value);
// The same scalars as another element type (a multi-array is returned as it is in its own type).
FeatureValue convertedMultiArray(const FeatureValue& value, ElementType type);

class FeatureProvider {
public:
    FeatureProvider() = default;
    FeatureProvider(std::initializer_list<std::pair<std::string, FeatureValue>> features);

    // Sets or replaces a feature (a replaced one keeps its place).
    void set(std::string name, FeatureValue value);
    const FeatureValue* featureValueForName(std::string_view name) const;
    FeatureValue* featureValueForName(std::string_view name);
    bool contains(std::string_view name) const { return featureValueForName(name) != nullptr; }
    // Names in the order they were first set.
    std::vector<std::string> featureNames() const;
    std::size_t count() const { return m_features.size(); }
    const std::vector<std::pair<std::string, FeatureValue>>& features() const { return m_features; }
    std::vector<std::pair<std::string, FeatureValue>>& features() { return m_features; }

private:
    std::vector<std::pair<std::string, FeatureValue>> m_features;
};

} // namespace platform::ml
