#pragma once

// How a named filter is described: its parameters (key, kind, default) and the function that
// builds its output recipe. The family files (Filters_*.cpp) add their definitions.

#include "platform/imaging/FilterValue.h"
#include "platform/imaging/Recipes.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::imaging {

enum class ValueKind { Number, Vector, Color, Image, Transform };

struct FilterParameter {
    std::string key;
    ValueKind kind;
    FilterValue defaultValue; // monostate for images: a required input
    bool optional = false;    // an image that may stay unset
};

// Typed reads of a filter's values (set by then, of the right kind).
class FilterInputs {
public:
    explicit FilterInputs(const std::map<std::string, FilterValue>& values) : values_(values) {}
    double number(const std::string& key) const;
    FilterVector vector(const std::string& key) const;
    Point point(const std::string& key) const { return vector(key).point(); }
    Color color(const std::string& key) const;
    // Premultiplied generic RGB components of a colour value.
    Rgba premultipliedColor(const std::string& key) const;
    FilterImage image(const std::string& key) const; // the null image when unset
    AffineTransform transform(const std::string& key) const;

private:
    const std::map<std::string, FilterValue>& values_;
};

struct FilterDefinition {
    std::string name;
    std::vector<FilterParameter> parameters;
    std::function<FilterImage(const FilterInputs&)> build;
};

using FilterDefinitions = std::vector<FilterDefinition>;

void addCompositingFilters(FilterDefinitions& definitions);
void addColorFilters(FilterDefinitions& definitions);
void addGeometryFilters(FilterDefinitions& definitions);
void addBlurFilters(FilterDefinitions& definitions);
void addStylizeFilters(FilterDefinitions& definitions);
void addTransitionFilters(FilterDefinitions& definitions);

// Parameter shorthands.
inline FilterParameter imageParameter(const std::string& key, bool optional = false)
{
    return FilterParameter{key, ValueKind::Image, std::monostate{}, optional};
}
inline FilterParameter numberParameter(const std::string& key, double value)
{
    return FilterParameter{key, ValueKind::Number, value};
}
inline FilterParameter vectorParameter(const std::string& key, FilterVector value)
{
    return FilterParameter{key, ValueKind::Vector, std::move(value)};
}
inline FilterParameter colorParameter(const std::string& key, const Color& value)
{
    return FilterParameter{key, ValueKind::Color, value};
}
inline FilterParameter transformParameter(const std::string& key, const AffineTransform& value)
{
    return FilterParameter{key, ValueKind::Transform, value};
}

} // namespace platform::imaging
