#pragma once

// What the SVG importer keeps between reading an element and giving objects their style: the
// definitions of a "defs" element (gradients, solid colours, reusable objects) and the fill and
// stroke an element, its groups or the root asked for.

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MNBaseObject;

struct MNSVGGradientStop {
    std::optional<double> offset;
    std::optional<platform::Color> color;
};

struct MNSVGDefinition {
    enum class Type { LinearGradient, RadialGradient, SolidColor, Object };
    Type type = Type::Object;
    std::string identifier;
    // The id of the definition this one completes itself from ("#" removed); may be empty.
    std::optional<std::string> reference;
    // "x1" ... "y2" of a linear gradient, "cx" ... "r" of a radial one: only those written.
    std::map<std::string, double> coordinates;
    std::optional<std::string> gradientUnits;
    std::optional<platform::AffineTransform> gradientTransform;
    std::optional<std::vector<MNSVGGradientStop>> stops;
    std::optional<platform::Color> color;  // solid colours
    std::shared_ptr<MNBaseObject> object;  // reusable objects

    bool isGradient() const { return type == Type::LinearGradient || type == Type::RadialGradient; }
};

// A fill or a stroke: "none", a definition, or a colour whose alpha is the opacity.
struct MNSVGPaintDescription {
    bool none = false;
    std::shared_ptr<MNSVGDefinition> definition;
    std::optional<platform::Color> color;
    // Strokes only.
    double strokeWidth = 1.0;
    std::optional<std::vector<double>> strokeDasharray;

    bool paints() const { return !none && (definition || color); }
};
