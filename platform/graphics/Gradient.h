#pragma once

// Colour gradients: colours at locations 0...1, drawn by GraphicsContext.

#include "platform/graphics/Color.h"

#include <optional>
#include <vector>

namespace platform {

// Options of gradient drawing: paint the first colour before the start and the last colour after
// the end.
enum GradientDrawingOptions : unsigned {
    GradientDrawsBeforeStartLocation = 1,
    GradientDrawsAfterEndLocation = 2,
};

struct GradientStop {
    double location = 0;
    Color color;
};

class Gradient {
public:
    Gradient() = default;

    // Colours at the given locations; empty locations spread the colours evenly (i / (n - 1)).
    // Nothing when the counts differ or there is no colour.
    static std::optional<Gradient> create(const std::vector<Color>& colors, const std::vector<double>& locations = {});

    // Stops in location order (a stable sort keeps equal locations in the given order).
    const std::vector<GradientStop>& stops() const { return stops_; }
    bool isEmpty() const { return stops_.empty(); }

private:
    std::vector<GradientStop> stops_;
};

} // namespace platform
