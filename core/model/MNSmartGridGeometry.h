#pragma once

// Geometry as every smart grid hands it out: the grid as represented object, priority 1, the
// grid's colour and no part in distance snapping. A grid colour read as absent from an old
// document draws in the geometries' own grey rather than not at all.

#include "core/model/MNBaseSmartGrid.h"
#include "core/model/MNCircleSnappingGeometry.h"
#include "core/model/MNLineSnappingGeometry.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Value.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace MNSmartGridGeometry {

inline std::shared_ptr<MNLineSnappingGeometry> line(const MNBaseSmartGrid& grid, std::string identifier,
                                                    platform::Point start, platform::Point end,
                                                    const std::optional<platform::Color>& color)
{
    auto geometry = MNBaseSnappingGeometry::createWithRepresentedObject<MNLineSnappingGeometry>(
        std::const_pointer_cast<platform::Object>(grid.shared_from_this()), std::move(identifier));
    geometry->setStartAndEndPoint(start, end);
    if (color)
        geometry->setColor(*color);
    geometry->setSupportsDistanceBasedSnapping(false);
    return geometry;
}

inline std::shared_ptr<MNCircleSnappingGeometry> circle(const MNBaseSmartGrid& grid, std::string identifier,
                                                        platform::Point center, float radius,
                                                        const std::optional<platform::Color>& color)
{
    auto geometry = MNBaseSnappingGeometry::createWithRepresentedObject<MNCircleSnappingGeometry>(
        std::const_pointer_cast<platform::Object>(grid.shared_from_this()), std::move(identifier));
    geometry->setCenter(center);
    geometry->setRadius(radius);
    if (color)
        geometry->setColor(*color);
    geometry->setSupportsDistanceBasedSnapping(false);
    return geometry;
}

// A decoded number that is not finite reads as 0.
inline double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// The default grid colour.
inline platform::Color defaultColor()
{
    return platform::Color::rgb(double(0.5f), double(0.5f), double(0.5f), double(0.5f));
}

inline std::string localized(const char* key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key, "");
}

// A slider description; the range is boxed as 32-bit floats.
inline platform::Value slider(const char* valueKey, float minimum, float maximum, const char* textKey,
                              const char* usage = nullptr)
{
    namespace Keys = MNPropertyDescriptionKeys;
    platform::ValueDictionary description{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kSliderValueEditor},
        {Keys::kValueTargetKey, valueKey},
        {Keys::kMinValue, platform::Value(minimum)},
        {Keys::kMaxValue, platform::Value(maximum)},
        {Keys::kTextDescription, localized(textKey)}};
    if (usage)
        description[Keys::kUsageIdentifier] = usage;
    return platform::Value(std::move(description));
}

inline platform::Value colorEditor(const char* valueKey, const char* textKey)
{
    namespace Keys = MNPropertyDescriptionKeys;
    return platform::Value(platform::ValueDictionary{{Keys::kPropertyEditorClassName, "ColorValueEditor"},
                                                     {Keys::kValueTargetKey, valueKey},
                                                     {Keys::kTextDescription, localized(textKey)}});
}

// Colour properties for key-value coding: a colour or null.
inline platform::Value boxedColor(const std::optional<platform::Color>& color)
{
    return color ? platform::Value(*color) : platform::Value();
}
inline std::optional<platform::Color> unboxedColor(const platform::Value& value)
{
    if (const platform::Color* color = value.asColor())
        return *color;
    return std::nullopt;
}
// A colour property's getter and setter for the class builder, through the grid's accessors.
template <class Grid>
auto colorGetter(const std::optional<platform::Color>& (Grid::*getter)() const)
{
    return [getter](const Grid& grid) { return boxedColor((grid.*getter)()); };
}
template <class Grid>
auto colorSetter(void (Grid::*setter)(const std::optional<platform::Color>&))
{
    return [setter](Grid& grid, const platform::Value& value) { (grid.*setter)(unboxedColor(value)); };
}

// The centre lines and the diagonals, in this order: the circle grids lay their circles over them.
inline void appendCenterLines(const MNBaseSmartGrid& grid, platform::Size size,
                              const std::optional<platform::Color>& color,
                              MNBaseSmartGrid::GeometryList& geometry)
{
    const double w = size.width, h = size.height;
    geometry.push_back(line(grid, "Line1", {0, h / 2}, {w, h / 2}, color));
    geometry.push_back(line(grid, "Line2", {w / 2, 0}, {w / 2, h}, color));
    geometry.push_back(line(grid, "Line3", {0, 0}, {w, h}, color));
    geometry.push_back(line(grid, "Line4", {w, 0}, {0, h}, color));
}

// A circle's size is relative to the smaller half-side, so it stays inside the canvas.
inline float circleRadius(platform::Size size, float relativeSize)
{
    const float halfWidth = static_cast<float>(size.width / 2);
    const float halfHeight = static_cast<float>(size.height / 2);
    return relativeSize * std::min(halfWidth, halfHeight);
}

inline float clampedRelativeSize(float size)
{
    return std::isfinite(size) ? size : 0.0f;
}

} // namespace MNSmartGridGeometry
