/*
 * Answers what kind of value a FeatureValue holds, converts multi-arrays between element types,
 * and stores named features for a model. The helpers look at the alternative the variant holds
 * now, so a non-array gives null, an empty optional or itself instead of an error. FeatureProvider
 * keeps its features in one vector searched from the front, which preserves the order they were
 * set in. Both set and the lookups rest on that search, so a name occurs once as long as features
 * are added through set.
 */
#include "platform/ml/FeatureValue.h"

namespace platform::ml {

std::string_view featureTypeName(FeatureType type)
{
    switch (type) {
    case FeatureType::int64: return "Int64";
    case FeatureType::double_: return "Double";
    case FeatureType::string: return "String";
    case FeatureType::multiArray: return "MultiArray";
    case FeatureType::invalid: break;
    }
    return "Invalid";
}

std::string_view elementTypeName(ElementType type)
{
    switch (type) {
    case ElementType::float16: return "f16";
    case ElementType::float64: return "f64";
    case ElementType::float32: break;
    }
    return "f32";
}

FeatureType featureType(const FeatureValue& value)
{
    // The cases follow the order of alternatives in FeatureValue: 0, 1 and 2 are the integer,
    // double and string, and 3 to 5 are the arrays. An alternative inserted before the arrays
    // would shift these numbers without a compile error.
    switch (value.index()) {
    case 0: return FeatureType::int64;
    case 1: return FeatureType::double_;
    case 2: return FeatureType::string;
    default: return FeatureType::multiArray;
    }
}

bool isMultiArray(const FeatureValue& value)
{
    return featureType(value) == FeatureType::multiArray;
}

// The pointer leads into the value itself, so it lasts only while that value lives and keeps the
// same array.
const Shape* multiArrayShape(const FeatureValue& value)
{
    if (const auto* a = std::get_if<FloatShapedArray>(&value))
        return &a->shape();
    if (const auto* a = std::get_if<HalfShapedArray>(&value))
        return &a->shape();
    if (const auto* a = std::get_if<DoubleShapedArray>(&value))
        return &a->shape();
    return nullptr;
}

std::optional<ElementType> multiArrayElementType(const FeatureValue& value)
{
    if (std::holds_alternative<FloatShapedArray>(value))
        return ElementType::float32;
    if (std::holds_alternative<HalfShapedArray>(value))
        return ElementType::float16;
    if (std::holds_alternative<DoubleShapedArray>(value))
        return ElementType::float64;
    return std::nullopt;
}

std::optional<FloatShapedArray> floatMultiArray(const FeatureValue& value)
{
    if (const auto* a = std::get_if<FloatShapedArray>(&value))
        return *a;
    if (const auto* a = std::get_if<HalfShapedArray>(&value))
        return a->converted<float>();
    // Going from 64 to 32 bits narrows, so scalars can lose precision here.
    if (const auto* a = std::get_if<DoubleShapedArray>(&value))
        return a->converted<float>();
    return std::nullopt;
}

std::optional<DoubleShapedArray> doubleMultiArray(const FeatureValue& value)
{
    if (const auto* a = std::get_if<DoubleShapedArray>(&value))
        return *a;
    if (const auto* a = std::get_if<FloatShapedArray>(&value))
        return a->converted<double>();
    if (const auto* a = std::get_if<HalfShapedArray>(&value))
        return a->converted<double>();
    return std::nullopt;
}

FeatureValue convertedMultiArray(const FeatureValue& value, ElementType type)
{
    const auto current = multiArrayElementType(value);
    // A value that is no multi-array comes back unchanged, so callers that need an array check for
    // one first.
    if (!current || *current == type)
        return value;
    return std::visit(
        [type](const auto& array) -> FeatureValue {
            using Array = std::decay_t<decltype(array)>;
            // The visitor is compiled for all six alternatives, and only the arrays have
            // converted, so the test must be made at compile time.
            if constexpr (std::is_same_v<Array, FloatShapedArray> || std::is_same_v<Array, HalfShapedArray>
                          || std::is_same_v<Array, DoubleShapedArray>) {
                switch (type) {
                case ElementType::float16: return array.template converted<Float16>();
                case ElementType::float32: return array.template converted<float>();
                case ElementType::float64: return array.template converted<double>();
                }
            }
            return array;
        },
        value);
}

FeatureProvider::FeatureProvider(std::initializer_list<std::pair<std::string, FeatureValue>> features)
{
    // Going through set makes a repeated name replace the earlier value: a=1, b=2, a=3 ends as
    // a=3, b=2.
    for (const auto& [name, value] : features)
        set(name, value);
}

void FeatureProvider::set(std::string name, FeatureValue value)
{
    if (FeatureValue* existing = featureValueForName(name)) {
        *existing = std::move(value);
        return;
    }
    // Appending may move the vector's storage, so pointers from featureValueForName do not survive
    // adding a new name; replacing a value leaves them valid.
    m_features.emplace_back(std::move(name), std::move(value));
}

const FeatureValue* FeatureProvider::featureValueForName(std::string_view name) const
{
    for (const auto& [featureName, value] : m_features)
        if (featureName == name)
            return &value;
    return nullptr;
}

FeatureValue* FeatureProvider::featureValueForName(std::string_view name)
{
    for (auto& [featureName, value] : m_features)
        if (featureName == name)
            return &value;
    return nullptr;
}

std::vector<std::string> FeatureProvider::featureNames() const
{
    std::vector<std::string> names;
    names.reserve(m_features.size());
    for (const auto& feature : m_features)
        names.push_back(feature.first);
    return names;
}

} // namespace platform::ml
