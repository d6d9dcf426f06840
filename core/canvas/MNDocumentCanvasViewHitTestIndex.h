#pragma once

// Which of a canvas's objects may lie under a point, without a walk over all of them: a grid of
// buckets over the objects' hit-test rectangles, each bucket listing the places (in hit-test
// order) of the rectangles that overlap it. A query gives a superset of the places whose
// rectangle contains the point, ascending; the caller applies the exact test. Built from a
// snapshot and never changed after: an edit makes the owner build a new one.

#include "platform/graphics/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MNDocumentCanvasViewHitTestIndex {
public:
    MNDocumentCanvasViewHitTestIndex() = default;
    // One rectangle per place; an empty or non-finite one is in no bucket.
    explicit MNDocumentCanvasViewHitTestIndex(const std::vector<platform::Rect>& rects);

    // Places whose rectangle may contain the point, ascending, each once.
    std::vector<std::size_t> candidatesAtPoint(platform::Point point) const;
    std::size_t size() const { return m_size; }
    std::size_t bucketCount() const { return std::size_t(m_columns) * std::size_t(m_rows); }

    // Rectangles spanning more buckets than this share are kept in one list every query reads,
    // so one large background object costs one entry, not one per bucket.
    static constexpr double kLargeShareOfBuckets = 0.25;
    static constexpr int kMaximumBucketsPerSide = 256;

private:
    std::size_t m_size = 0;
    platform::Rect m_bounds;
    int m_columns = 0;
    int m_rows = 0;
    double m_cellWidth = 1;
    double m_cellHeight = 1;
    // Bucket b's places are m_places[m_starts[b] .. m_starts[b + 1]).
    std::vector<std::uint32_t> m_starts;
    std::vector<std::uint32_t> m_places;
    std::vector<std::uint32_t> m_large;
};
