#pragma once

// Rows of touching tiles: a tile that does not fit the width starts a new row; a centred view
// shifts each row so that it sits in the middle of the bounds. Whole points throughout. No
// window system here, so the tile view and the tests share it.

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <vector>

class MLContentGenerationSheetStyleSelectionLayout {
public:
    // The height the tiles need at the width; with frames, where each tile goes (centred rows
    // use the bounds width).
    static std::int64_t layoutTiles(const std::vector<platform::Size>& tileSizes, std::int64_t width, bool centered,
                                    double boundsWidth, std::vector<platform::Rect>* frames);
};
