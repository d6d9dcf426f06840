// The edits of the mask model: regions of a segmentation, shapes, the brush, expanding and
// contracting, similar colours. Per-pixel passes spread rows over the pool; rows write disjoint
// bytes and share only the flag that records a change.

#include "core/vectorize/MNImageSegmentationMaskGenerator.h"

#include "core/helpers/HVGeometryHelper.h"
#include "core/vectorize/MNMeanShiftImage.h"

#include "platform/foundation/Dispatch.h"
#include "platform/graphics/AlphaBytesPainting.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace {

// Rows in groups, so that a pass over a large mask hands each worker a few thousand pixels at
// least.
template <class Row>
void forEachRowInParallel(int height, int width, Row row)
{
    if (height <= 0)
        return;
    // A mask 1000 wide and 100 high gets 16 rows per chunk and 7 chunks, the last with rows 96 to
    // 99; above 8192 pixels of width a chunk is a single row. Calls for different rows may overlap
    // in time, so row must not write shared data without an atomic.
    const int rowsPerChunk = std::max(1, 16384 / std::max(1, width));
    const std::size_t chunks = std::size_t((height + rowsPerChunk - 1) / rowsPerChunk);
    platform::Dispatch::apply(chunks, [&](std::size_t chunk) {
        const int first = int(chunk) * rowsPerChunk;
        const int last = std::min(height, first + rowsPerChunk);
        for (int y = first; y < last; ++y)
            row(y);
    });
}

} // namespace

const MNMeanShiftImage* MNImageSegmentationMaskGenerator::segmentationAtLevel(std::int64_t level) const
{
    // Levels index the generated images in order. On null the callers find no labels or leave the
    // mask alone.
    const auto& images = generatedMeanShiftImagePointerValues();
    if (level < 0 || level >= static_cast<std::int64_t>(images.size()))
        return nullptr;
    const MNMeanShiftImage* image = images[std::size_t(level)].get();
    // The wand reads labels at mask positions: only a segmentation of the mask's size will do.
    if (!image || image->width != std::uint64_t(m_width) || image->height != std::uint64_t(m_height)
        || image->labelIndexes.size() != pixelCount())
        return nullptr;
    return image;
}

// --- Regions

std::set<std::int64_t> MNImageSegmentationMaskGenerator::labelsAtImagePoints(const std::vector<platform::Point>& points,
                                                                             std::int64_t radius, std::int64_t level) const
{
    std::set<std::int64_t> labels;
    const MNMeanShiftImage* image = segmentationAtLevel(level);
    if (!image || radius <= 0)
        return labels;
    const double r = double(radius);
    for (const platform::Point& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        // The box is wider than the disc; the distance test decides. It measures to whole pixel
        // coordinates and is strict, so radius 1 at (10, 10) finds just pixel (10, 10). Starting
        // at 0 or above keeps the unsigned conversion valid, and a disc that overlaps the border
        // is clipped.
        const double firstX = std::trunc(p.x - r), firstY = std::trunc(p.y - r);
        for (double x = std::max(firstX, 0.0); x < p.x + r + 1 && x < m_width; ++x)
            for (double y = std::max(firstY, 0.0); y < p.y + r + 1 && y < m_height; ++y)
                if ((x - p.x) * (x - p.x) + (y - p.y) * (y - p.y) < r * r)
                    labels.insert(image->getLabelIndex(std::uint64_t(x), std::uint64_t(y)));
    }
    return labels;
}

void MNImageSegmentationMaskGenerator::manipulateLabelsWithIndexesInMask(const std::set<std::int64_t>& labels, bool remove,
                                                                         std::int64_t level)
{
    const MNMeanShiftImage* image = segmentationAtLevel(level);
    if (labels.empty() || !image)
        return;
    // A table indexed by label number: the pass looks each pixel's label up without a search.
    const std::int64_t highest = *labels.rbegin();
    // The set is ordered, so a negative last label means that none can match. Returning before the
    // start leaves no undo step behind.
    if (highest < 0)
        return;
    // Labels {2, 5} give six entries with 2 and 5 set; a pixel labelled 7 fails the range test in
    // the pass before the table is read.
    std::vector<std::uint8_t> member(std::size_t(highest) + 1, 0);
    for (const std::int64_t label : labels)
        if (label >= 0)
            member[std::size_t(label)] = 1;
    // Adding to the mask hides pixels (0), removing from it shows them again (255).
    const std::uint8_t target = remove ? 255 : 0;
    // Must come before the data pointer is taken, because the start may allocate the bytes.
    startManipulatingMaskBytes();
    std::atomic<bool> changed {false};
    std::uint8_t* bytes = m_currentMaskBytes.data();
    const std::int64_t* labelOf = image->labelIndexes.data();
    const int width = m_width;
    forEachRowInParallel(m_height, width, [&](int y) {
        bool rowChanged = false;
        const std::size_t start = std::size_t(y) * std::size_t(width);
        for (std::size_t i = start; i < start + std::size_t(width); ++i) {
            const std::int64_t label = labelOf[i];
            // Bytes that already hold the target do not count as changed, so repeating the same
            // labels closes without a rebuild.
            if (bytes[i] != target && label >= 0 && label <= highest && member[std::size_t(label)]) {
                bytes[i] = target;
                rowChanged = true;
            }
        }
        // Workers store nothing but true, and the pass has ended before the flag is read, so
        // relaxed order is enough. One store per row keeps them from contending for it at each
        // pixel.
        if (rowChanged)
            changed.store(true, std::memory_order_relaxed);
    });
    doneManipulatingMaskBytes(changed.load());
}

void MNImageSegmentationMaskGenerator::addLabelsWithIndexesToMask(const std::set<std::int64_t>& labels, std::int64_t level)
{
    manipulateLabelsWithIndexesInMask(labels, false, level);
}

void MNImageSegmentationMaskGenerator::removeLabelsWithIndexesFromMask(const std::set<std::int64_t>& labels, std::int64_t level)
{
    manipulateLabelsWithIndexesInMask(labels, true, level);
}

void MNImageSegmentationMaskGenerator::addLabelsAtPointsToMask(const std::vector<platform::Point>& points, std::int64_t radius,
                                                               std::int64_t level)
{
    // This change encloses the one in manipulateLabelsWithIndexesInMask, so both share one undo
    // copy, and its close rebuilds and reports even when no label was found.
    startManipulatingMaskBytes();
    addLabelsWithIndexesToMask(labelsAtImagePoints(points, radius, level), level);
    doneManipulatingMaskBytes(true);
}

void MNImageSegmentationMaskGenerator::removeLabelsAtPointsFromMask(const std::vector<platform::Point>& points,
                                                                    std::int64_t radius, std::int64_t level)
{
    startManipulatingMaskBytes();
    removeLabelsWithIndexesFromMask(labelsAtImagePoints(points, radius, level), level);
    doneManipulatingMaskBytes(true);
}

// --- Shapes and brush

void MNImageSegmentationMaskGenerator::createShapeWithPointsWithShapeTypeWithCombineMode(const std::vector<platform::Point>& points,
                                                                                         std::int32_t type, std::int32_t mode)
{
    platform::MutablePath path;
    if (type == Rectangle || type == Ellipse) {
        if (points.size() < 2)
            return;
        const platform::Rect rect = HVGeometryHelper::rectFromPointToPoint(points[0], points[1]);
        // The negated tests also turn away NaN sizes. Flat drags return before a change is opened
        // and so leave no undo step.
        if (!(rect.size.width > 0) || !(rect.size.height > 0))
            return;
        if (type == Rectangle)
            path.addRect(rect);
        else
            path.addEllipseInRect(rect);
    } else if (type == Polygon) {
        if (points.size() < 3)
            return;
        path.addLines(points.data(), points.size());
        path.close();
    } else {
        return;
    }
    createShapeWithPathWithCombineMode(path.path(), mode);
}

void MNImageSegmentationMaskGenerator::createShapeWithPathWithCombineMode(const platform::Path& path, std::int32_t mode)
{
    // Unknown modes are turned away before the start, which would otherwise need a matching done.
    if (mode != MakeInsideTransparent && mode != MakeOutsideTransparent && mode != MakeInsideOpaque)
        return;
    startManipulatingMaskBytes();
    std::uint8_t* bytes = m_currentMaskBytes.empty() ? nullptr : m_currentMaskBytes.data();
    if (mode == MakeOutsideTransparent)
        platform::fillOutsideOfPathInAlphaBytes(bytes, m_width, m_height, path, 0);
    else
        platform::fillPathInAlphaBytes(bytes, m_width, m_height, path, mode == MakeInsideOpaque ? 255 : 0);
    doneManipulatingMaskBytes(true);
}

std::vector<platform::Point> MNImageSegmentationMaskGenerator::brushCircleCentres(platform::Point target, platform::Point from,
                                                                                  std::int64_t radius)
{
    std::vector<platform::Point> centres;
    if (radius < 1 || !std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(from.x) || !std::isfinite(from.y))
        return centres;
    const float dx = float(target.x - from.x), dy = float(target.y - from.y);
    const float d = std::sqrt(dx * dx + dy * dy);
    // A stroke of length 20 with radius 10 gives 20 / 2 + 1 = 11 centres, 2 apart; a click without
    // movement gives one.
    const float count = std::ceil(d / (0.2f * float(radius)) + 1.0f);
    // A stroke across the largest image stays far below this; a wild one is cut short.
    const std::int64_t n = std::clamp<std::int64_t>(std::int64_t(count), 1, 1 << 20);
    // The steps use the limited n, so the last centre still falls on the start point, with wider
    // gaps if the limit applied. A single centre has no gap to divide by.
    const double stepX = n >= 2 ? (target.x - from.x) / double(n - 1) : 0;
    const double stepY = n >= 2 ? (target.y - from.y) / double(n - 1) : 0;
    centres.reserve(std::size_t(n));
    for (std::int64_t i = 0; i < n; ++i)
        centres.push_back(platform::Point(target.x - double(i) * stepX, target.y - double(i) * stepY));
    return centres;
}

void MNImageSegmentationMaskGenerator::brushWithTargetPointFromPointWithRadiusMakeTransparent(platform::Point target,
                                                                                              platform::Point from,
                                                                                              std::int64_t radius,
                                                                                              bool makeTransparent)
{
    const auto centres = brushCircleCentres(target, from, radius);
    if (centres.empty())
        return;
    // The circles share one path, so a dab costs one fill and one mask rebuild however many
    // centres it has. Centre (5, 5) with radius 3 gives a rect at (2, 2), 6 wide and 6 high.
    platform::MutablePath path;
    const double r = double(radius);
    for (const platform::Point& c : centres)
        path.addEllipseInRect(platform::Rect(c.x - r, c.y - r, 2 * r, 2 * r));
    createShapeWithPathWithCombineMode(path.path(), makeTransparent ? MakeInsideTransparent : MakeInsideOpaque);
}

// --- Expand and contract

void MNImageSegmentationMaskGenerator::expandOrContractMaskByPixels(std::int64_t pixels, bool expanding)
{
    // The value that spreads: masked pixels when expanding, visible ones when contracting. Per
    // step it moves to the four direct neighbours, so a lone pixel becomes 5, then 13 pixels in a
    // diamond. Grey bytes do not spread but are overwritten once they touch it. The image border
    // does not count as a neighbour, so contracting a fully masked image changes nothing.
    const std::uint8_t v = expanding ? 0 : 255;
    startManipulatingMaskBytes();
    if (!m_currentMaskBytes.empty() && pixels > 0) {
        const int width = m_width, height = m_height;
        // Each step reads the previous step's bytes and writes every byte of the next, so no
        // snapshot copy is needed between steps.
        std::vector<std::uint8_t> other(m_currentMaskBytes.size());
        std::vector<std::uint8_t>* source = &m_currentMaskBytes;
        std::vector<std::uint8_t>* target = &other;
        for (std::int64_t step = 0; step < pixels; ++step) {
            const std::uint8_t* in = source->data();
            std::uint8_t* out = target->data();
            // Rows run at the same time and read the rows above and below, so a step must not
            // write to the buffer it reads.
            forEachRowInParallel(height, width, [&](int y) {
                const std::size_t start = std::size_t(y) * std::size_t(width);
                const std::uint8_t* row = in + start;
                const std::uint8_t* above = y > 0 ? row - width : nullptr;
                const std::uint8_t* below = y + 1 < height ? row + width : nullptr;
                std::uint8_t* written = out + start;
                for (int x = 0; x < width; ++x) {
                    const std::uint8_t value = row[x];
                    const bool grows = value != v
                                       && ((x > 0 && row[x - 1] == v) || (x + 1 < width && row[x + 1] == v)
                                           || (above && above[x] == v) || (below && below[x] == v));
                    written[x] = grows ? v : value;
                }
            });
            std::swap(source, target);
        }
        // After an odd number of steps the result lies in other; after an even number the last
        // pointer swap has left it in m_currentMaskBytes.
        if (source != &m_currentMaskBytes)
            m_currentMaskBytes.swap(other);
    }
    doneManipulatingMaskBytes(true);
}

// --- Similar colours

void MNImageSegmentationMaskGenerator::selectSimilarColorsWithThreshold(double threshold)
{
    // Works in two passes: the first collects the reduced colours of pixels that are not fully
    // visible, the second masks out the pixels that have one of them. Colours are read from the
    // source pixels kept with level 0, four bytes each.
    const MNMeanShiftImage* image = segmentationAtLevel(0);
    if (!image || image->sourcePixelBytes.size() < pixelCount() * 4)
        return;
    // Threshold 0 leaves the factor at 1, so colours must match exactly; 0.25 gives 0.5, where
    // channel values 99 and 100 both reduce to 50; 1 reduces every colour to 0. The square root
    // makes small thresholds act more strongly.
    const float s = std::sqrt(static_cast<float>(std::clamp(threshold, 0.0, 1.0)));
    const float f = 1.0f - s;
    std::uint8_t reduced[256];
    for (int i = 0; i < 256; ++i)
        reduced[i] = static_cast<std::uint8_t>(std::lround(static_cast<float>(i) * f));
    // Each reduced colour (B', G', R') has one bit in a table of 2^24: the same keys as
    // B' + 1000 G' + 1,000,000 R', as every part is below 256.
    const std::uint8_t* colours = image->sourcePixelBytes.data();
    const auto keyOf = [&](std::size_t i) {
        const std::uint8_t* p = colours + 4 * i;
        // Reduced bytes 1, 2, 3 give key 1 + 512 + 196608 = 197121, which is bit 1 of word 3080.
        // The fourth byte is left out.
        return std::uint32_t(reduced[p[0]]) | (std::uint32_t(reduced[p[1]]) << 8) | (std::uint32_t(reduced[p[2]]) << 16);
    };
    startManipulatingMaskBytes();
    std::vector<std::atomic<std::uint64_t>> keys((std::size_t(1) << 24) / 64);
    std::uint8_t* bytes = m_currentMaskBytes.data();
    const int width = m_width;
    forEachRowInParallel(m_height, width, [&](int y) {
        const std::size_t start = std::size_t(y) * std::size_t(width);
        for (std::size_t i = start; i < start + std::size_t(width); ++i)
            if (bytes[i] != 255) {
                const std::uint32_t key = keyOf(i);
                const std::uint64_t bit = std::uint64_t(1) << (key & 63);
                auto& word = keys[key >> 6];
                // The plain load spares the costlier atomic write when the colour is already
                // present, as in large areas of one colour.
                if (!(word.load(std::memory_order_relaxed) & bit))
                    word.fetch_or(bit, std::memory_order_relaxed);
            }
    });
    // This needs a pass of its own, since a pixel may match a colour found in a later row. Partly
    // masked pixels have put their own colour in the table, so they go to 0 here as well.
    std::atomic<bool> changed {false};
    forEachRowInParallel(m_height, width, [&](int y) {
        bool rowChanged = false;
        const std::size_t start = std::size_t(y) * std::size_t(width);
        for (std::size_t i = start; i < start + std::size_t(width); ++i)
            if (bytes[i] != 0) {
                const std::uint32_t key = keyOf(i);
                if (keys[key >> 6].load(std::memory_order_relaxed) & (std::uint64_t(1) << (key & 63))) {
                    bytes[i] = 0;
                    rowChanged = true;
                }
            }
        if (rowChanged)
            changed.store(true, std::memory_order_relaxed);
    });
    // With a fully visible mask the table stays empty, nothing changes and no rebuild is asked
    // for.
    doneManipulatingMaskBytes(changed.load());
}
