#pragma once

// Storage shared by Path and MutablePath (internal to the graphics library).

#include "platform/graphics/Path.h"

#include <vector>

namespace platform {

struct PathData {
    std::vector<PathElement> elements;
    // Builder state, kept with the elements so a snapshot answers current-point queries.
    Point current;
    Point subpathStart;
    bool hasCurrent = false;
};

} // namespace platform
