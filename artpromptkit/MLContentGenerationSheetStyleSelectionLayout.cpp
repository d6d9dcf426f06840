/*
 * Places tiles left to right in rows and returns the total height, optionally recording a frame
 * for each tile. Each row is laid out from x = 0 and shifted by centerRow() once it is complete.
 */
#include "artpromptkit/MLContentGenerationSheetStyleSelectionLayout.h"

#include <algorithm>
#include <cmath>

namespace {

void centerRow(const std::vector<std::size_t>& row, bool centered, double boundsWidth, std::vector<platform::Rect>* frames)
{
    if (!centered || !frames || row.empty())
        return;
    // The right edge of the row is its width. Three 82-point tiles in bounds of 300 give 246, so
    // each moves by 150 - 123 = 27.
    double m = 0;
    for (std::size_t index : row) {
        const auto& frame = (*frames)[index];
        m = std::max(m, std::trunc(frame.origin.x + frame.size.width));
    }
    const double offset = std::trunc(boundsWidth * 0.5 - std::floor(m / 2));
    for (std::size_t index : row)
        (*frames)[index].origin.x += offset;
}

} // namespace

std::int64_t MLContentGenerationSheetStyleSelectionLayout::layoutTiles(const std::vector<platform::Size>& tileSizes, std::int64_t width,
                                                                       bool centered, double boundsWidth, std::vector<platform::Rect>* frames)
{
    // Null frames means the caller only wants the height.
    if (frames)
        frames->assign(tileSizes.size(), platform::Rect());
    double x = 0, y = 0;
    std::vector<std::size_t> row;
    double rowHeight = 0;
    for (std::size_t i = 0; i < tileSizes.size(); ++i) {
        const platform::Size tile = tileSizes[i];
        // The test for an empty row lets a tile wider than the whole width still take a row of its
        // own.
        if (x + tile.width > double(width) && !row.empty()) {
            centerRow(row, centered, boundsWidth, frames);
            y = std::trunc(y + tile.height);
            row.clear();
            x = 0;
        }
        if (frames)
            (*frames)[i] = platform::Rect {x, y, tile.width, tile.height};
        row.push_back(i);
        rowHeight = tile.height;
        x = std::trunc(x + tile.width);
    }
    if (row.empty())
        return 0;
    centerRow(row, centered, boundsWidth, frames);
    // Seven tiles of 82 by 110 at width 246 fill rows of 3, 3 and 1: 220 + 110 = 330.
    return std::int64_t(std::trunc(y + rowHeight));
}
