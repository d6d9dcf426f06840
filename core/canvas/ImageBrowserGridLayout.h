#pragma once

// Where an image browser puts its thumbnails and group headers: rows of equal cells under the
// headers, centred in the width, in the browser's top-down coordinates. Thumbnails start a
// spacing below the top unless a header leads; a header after a part-filled row starts below
// that row, after a full row at the next row's top; an empty group keeps one header height and
// spacing free. Qt-free, so the numbers are testable without a window.

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

class ImageBrowserGridLayout
{
public:
    enum class EntryKind { Thumbnail, Header, Other };
    struct Entry {
        EntryKind kind = EntryKind::Thumbnail;
        double headerHeight = 24; // headers only
    };
    struct Result {
        // One frame per entry; the null rectangle for entries of another kind.
        std::vector<platform::Rect> frames;
        // The top of the row after the last placed entry.
        double y = 0;
        std::int64_t columns = 1;
        double leftOffset = 0;
        // What the content needs: spacing + y + cell height.
        double contentHeight = 0;
    };

    static constexpr double kVisibleOutsetX = 50;
    static constexpr double kVisibleOutsetY = 200;

    ImageBrowserGridLayout(platform::Size cellSize, std::int64_t cellSpacing) : m_cellSize(cellSize), m_spacing(cellSpacing) {}

    // The index of the last column at a width; never below 0, so a width too narrow for one
    // cell still lays out one column.
    std::int64_t lastColumnIndexForWidth(double width) const;
    Result layoutForWidth(double width, const std::vector<Entry>& entries) const;
    // The size the grid needs to show everything at a whole-number width.
    platform::Size requiredSizeForWidth(std::int64_t width, const std::vector<Entry>& entries) const;
    // Wider cells (same aspect ratio) whose columns fill the width; none when the width does not
    // hold a whole cell and its spacing, or nothing would change.
    std::optional<platform::Size> enlargedCellSizeForWidth(double width) const;

    // A cell size a browser accepts: finite, positive, at most 10,000 points each way.
    static bool isAcceptableCellSize(platform::Size size);
    // The visible rectangle grown by 50 points sideways and 200 up and down.
    static platform::Rect visibleRectWithOutset(const platform::Rect& visible);
    // A thumbnail frame's name badge: 4 points in from the sides, 20 high, ending 2 above the
    // bottom; whole points.
    static platform::Rect normalRectForNameBadge(const platform::Rect& itemFrame);

private:
    platform::Size m_cellSize;
    std::int64_t m_spacing;
};
