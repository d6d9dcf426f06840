/*
 * Computes the frames of a flowing grid from a cell size, a spacing and a width.
 * lastColumnIndexForWidth fixes the column count, layoutForWidth places the entries with it in a
 * single walk, and requiredSizeForWidth turns the same walk into a total size.
 * enlargedCellSizeForWidth stands apart from the walk: it only proposes a size, which takes effect
 * once a layout is built with it.
 */
#include "core/canvas/ImageBrowserGridLayout.h"

#include <algorithm>
#include <cmath>

namespace {

double floorf32(double v)
{
    return double(std::floor(float(v)));
}

double roundf32(double v)
{
    return double(std::round(float(v)));
}

} // namespace

std::int64_t ImageBrowserGridLayout::lastColumnIndexForWidth(double width) const
{
    const double s = double(m_spacing);
    const double step = m_cellSize.width + s;
    // Written as a negated test so that a NaN step is turned away too.
    if (!(step > 0) || !std::isfinite(width))
        return 0;
    // With cells 100 wide, spacing 10 and width 450, (450 - 10) / 110 is 4, so the last index is
    // 3.
    const double m = std::trunc(floorf32((width - s) / step) - 1);
    return std::max<std::int64_t>(0, std::int64_t(std::clamp(m, -1.0, 1e9)));
}

ImageBrowserGridLayout::Result ImageBrowserGridLayout::layoutForWidth(double width, const std::vector<Entry>& entries) const
{
    Result result;
    const double s = double(m_spacing);
    const double cw = m_cellSize.width;
    const double ch = m_cellSize.height;
    const std::int64_t m = lastColumnIndexForWidth(width);
    result.columns = m + 1;
    // Half of what the columns leave over: 450 + 5 - 4 * 110 is 15, which gives 7.5, and a
    // thumbnail in the first column is floored to x = 7.
    result.leftOffset = 0.5 * std::trunc(width + std::trunc(s / 2) - double(result.columns) * (cw + s));
    double y = (entries.empty() || entries.front().kind == EntryKind::Header) ? 0 : s;
    std::int64_t c = 0;
    std::int64_t t = 0;
    result.frames.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        switch (entry.kind) {
        case EntryKind::Thumbnail: {
            result.frames.push_back(
                platform::Rect(floorf32(result.leftOffset + double(c) * (cw + s)), y, roundf32(cw), roundf32(ch)));
            const std::int64_t old = c;
            ++c;
            ++t;
            // A full row wraps only when another entry follows, so y stays at the last row's top
            // and contentHeight counts that row once.
            if (old >= m && i + 1 < entries.size()) {
                y = std::trunc(y + s + ch);
                c = 0;
            }
            break;
        }
        case EntryKind::Header: {
            const double h = entry.headerHeight;
            double top;
            // t counts the thumbnails since the last header. With height 24 and spacing 10, a
            // leading header at 0 leaves y at 34, and a second header straight after it goes to 34
            // + 24 + 10 = 68.
            if (t == 0)
                top = y > s ? y + h + s : y;
            else
                top = c > 0 ? std::trunc(y + s + ch) : y;
            result.frames.push_back(platform::Rect(0, top, width, h));
            y = top + h + s;
            t = 0;
            c = 0;
            break;
        }
        case EntryKind::Other:
            // The null frame keeps frames in step with entries by index; the row and column do not
            // move.
            result.frames.push_back(platform::Rect::null());
            break;
        }
    }
    result.y = y;
    result.contentHeight = s + y + ch;
    return result;
}

platform::Size ImageBrowserGridLayout::requiredSizeForWidth(std::int64_t width, const std::vector<Entry>& entries) const
{
    const Result walk = layoutForWidth(double(width), entries);
    const double s = double(m_spacing);
    return platform::Size(2 * s + double(walk.columns) * (m_cellSize.width + s), walk.y + m_cellSize.height + s);
}

std::optional<platform::Size> ImageBrowserGridLayout::enlargedCellSizeForWidth(double width) const
{
    const double s = double(m_spacing);
    const double cw = m_cellSize.width;
    const double a = width - s;
    if (!(a > cw))
        return std::nullopt;
    const double n = std::trunc(std::floor(a / (cw + s)));
    // Between one cell and one cell plus its spacing no whole column fits: keep the size.
    if (!(n >= 1))
        return std::nullopt;
    // At width 490, a is 480 and n is 4, so the rest of 40 makes each cell 110 wide and the height
    // grows by the same 1.1.
    const double rest = std::trunc(a - n * (cw + s));
    const double newWidth = cw + floorf32(rest / n);
    const double newHeight = m_cellSize.height * newWidth / cw;
    if (newWidth == cw || !isAcceptableCellSize(platform::Size(newWidth, newHeight)))
        return std::nullopt;
    return platform::Size(newWidth, newHeight);
}

bool ImageBrowserGridLayout::isAcceptableCellSize(platform::Size size)
{
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0 &&
           size.width <= 10000 && size.height <= 10000;
}

platform::Rect ImageBrowserGridLayout::visibleRectWithOutset(const platform::Rect& visible)
{
    return platform::Rect(visible.origin.x - kVisibleOutsetX, visible.origin.y - kVisibleOutsetY,
                          visible.size.width + 2 * kVisibleOutsetX, visible.size.height + 2 * kVisibleOutsetY);
}

platform::Rect ImageBrowserGridLayout::normalRectForNameBadge(const platform::Rect& f)
{
    return platform::Rect(std::round(f.origin.x + 4), std::round(f.origin.y + f.size.height - 22),
                          std::round(f.size.width - 8), 20);
}
