#pragma once

// The tracing data of one vectorization: the flat-coloured picture labelled into 4-connected
// regions of one exact colour, every region's outer boundary and holes walked on the grid of
// pixel corners, and the boundaries cut into runs at the corners where three or four regions
// meet. A run is made once and shared by the regions on its two sides, so whatever later moves
// a run's corners (smoothing) moves the border of both regions alike and no gap opens.
//
// Pictures are 4 bytes per pixel (B, G, R, A, unpremultiplied), rows top first; (x, y) is the
// pixel in column x of row y. Corner (x, y) is the top-left corner of pixel (x, y); its grid slot
// is y * (w + 1) + x. Labels count from 1; -1 stands for the outside of the picture.
//
// Everything is flat arrays and explicit stacks: nothing recurses, so a picture of any shape
// cannot exhaust the stack, and a walk that does not close within the grid's number of edges is
// given up (the region then has no outline) instead of looping.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

struct Vector2 {
    double x = 0;
    double y = 0;
};

struct polygonPointInfoStruct {
    float x = 0, y = 0;            // position; starts on the grid, moved by smoothing
    std::int16_t gridX = 0, gridY = 0; // never changed
    std::array<std::int32_t, 4> cornerLabels {-1, -1, -1, -1}; // up-left, up-right, down-left, down-right
    std::uint8_t distinctLabelCount = 1; // above 2: a junction
    std::uint8_t used = 1;               // an anchor of the final outline
    // Bezier handle of this corner towards the neighbouring anchor of that slot.
    std::unique_ptr<std::map<std::int64_t, Vector2>> controlPoints;
    // The runs that begin or end here.
    std::unique_ptr<std::vector<std::int64_t>> runs;
};

struct polygonInfoStruct {
    std::int32_t seedX = 0, seedY = 0; // the region's first pixel in row-major order
    std::int32_t label = 0;
    float alpha = 0, red = 0, green = 0, blue = 0; // 0 ... 1
    std::uint32_t pixelValue = 0;                  // the exact B, G, R, A bytes
    std::int64_t pixelCount = 0;
    std::vector<std::int64_t> outerCorners; // grid slots in tracing order; empty when the walk failed
    std::vector<std::vector<std::int64_t>> holes;
    bool transparent = false;
    std::array<std::int32_t, 4> boundingBox {0, 0, 0, 0}; // smallest x, y, largest x, y of the outer corners
    std::set<std::int64_t> runIndices;
    // The multi-step gradient (image pixel coordinates, colours B, G, R, A 0 ... 255).
    bool hasGradient = false;
    Vector2 gradientStart, gradientEnd;
    std::vector<double> gradientStepPositions;
    std::vector<std::array<double, 4>> gradientStepColors;
    bool merged = false;
    std::vector<std::int32_t> outerNeighbours;
    std::vector<std::int32_t> innerNeighbours;
};

struct cornerPointRunStruct {
    std::vector<std::int64_t> corners; // grid slots, both ends included
    bool closed = false;               // a region's whole boundary, without a junction
    std::int32_t firstPolygon = 0;     // labels of the two regions; 0 for the outside
    std::int32_t secondPolygon = 0;
    std::int64_t usedCornerCount = 0;
};

// (neighbour label, neighbour pixel x, y at the first contact in row-major order); entries
// taken out have label -1.
struct MNVectorizationNeighbour {
    std::int32_t label = -1;
    std::int32_t x = 0, y = 0;
};
using MNVectorizationNeighboursMap = std::vector<std::vector<MNVectorizationNeighbour>>; // index label - 1

class MNVectorizationTracing {
public:
    MNVectorizationTracing(std::int32_t width, std::int32_t height) : w(width), h(height) {}

    std::int32_t w = 0, h = 0;
    std::vector<std::int32_t> labels;          // w x h
    std::vector<polygonInfoStruct> polygons;   // index label - 1
    std::vector<std::int32_t> gridSlots;       // (w + 1) x (h + 1): index into cornerRecords or -1
    std::vector<polygonPointInfoStruct> cornerRecords;
    std::vector<cornerPointRunStruct> runs;

    std::int64_t slot(std::int32_t x, std::int32_t y) const { return std::int64_t(y) * (w + 1) + x; }
    polygonPointInfoStruct& corner(std::int64_t slot) { return cornerRecords[std::size_t(gridSlots[std::size_t(slot)])]; }
    const polygonPointInfoStruct& corner(std::int64_t slot) const
    {
        return cornerRecords[std::size_t(gridSlots[std::size_t(slot)])];
    }
    polygonInfoStruct* polygon(std::int32_t label) { return label >= 1 && std::size_t(label) <= polygons.size() ? &polygons[std::size_t(label - 1)] : nullptr; }
    std::int32_t labelAt(std::int32_t x, std::int32_t y) const
    {
        return x < 0 || y < 0 || x >= w || y >= h ? -1 : labels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
    }

    // Labels the picture (4-connected, exact 32-bit colours) and records one region per label.
    void calculatePixelLabels(const std::uint8_t* bgra);
    // Per label the neighbours in the current label map.
    MNVectorizationNeighboursMap buildPolygonNeighboursMap() const;
    // Traces every region not merged: outer boundary with its bounding box, outer neighbours,
    // holes and inner neighbours. `stop` is asked between regions.
    template <class Stop, class Progress> void tracePolygons(const Stop& stop, const Progress& progress);
    void tracePolygon(polygonInfoStruct& polygon, MNVectorizationNeighboursMap& neighbours);
    // Cuts the outer boundaries (regions not merged, label order) into shared runs.
    void buildRunsForPolygon(polygonInfoStruct& polygon, std::vector<std::uint8_t>& seen);
    void buildRuns();

    // One closed boundary of `label` from the corner (x, y); false (and nothing stored) when a
    // step fails or the walk does not close.
    bool collectAllCornersForPolygonLabelAndRefPoint(std::int32_t label, std::int32_t startX, std::int32_t startY,
                                                     std::vector<std::int64_t>& corners, std::array<std::int32_t, 4>* bounds);
    bool findNextCorner(std::int32_t x, std::int32_t y, std::int32_t label, std::int32_t& nextX, std::int32_t& nextY,
                        std::int32_t previousX, std::int32_t previousY) const;
    bool testCornerToTheTop(std::int32_t x, std::int32_t y, std::int32_t label) const;
    bool testCornerToTheRight(std::int32_t x, std::int32_t y, std::int32_t label) const;
    bool testCornerToTheBottom(std::int32_t x, std::int32_t y, std::int32_t label) const;
    bool testCornerToTheLeft(std::int32_t x, std::int32_t y, std::int32_t label) const;
    void addPolygonLabelsToCorner(polygonPointInfoStruct& corner) const;
    // Takes every label around the corners out of the label's neighbour list and appends it to `removed`.
    void removeNeighboursFromNeighboursMapForPolygonCorners(std::int32_t label, MNVectorizationNeighboursMap& map,
                                                            const std::vector<std::int64_t>& corners,
                                                            std::vector<std::int32_t>& removed) const;

private:
    std::int32_t recordForSlot(std::int64_t slot, std::int32_t x, std::int32_t y);
};

template <class Stop, class Progress> void MNVectorizationTracing::tracePolygons(const Stop& stop, const Progress& progress)
{
    gridSlots.assign(std::size_t(w + 1) * std::size_t(h + 1), -1);
    auto neighbours = buildPolygonNeighboursMap();
    const std::size_t count = polygons.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 1000 == 0)
            progress(i, count);
        if (stop())
            return;
        if (!polygons[i].merged)
            tracePolygon(polygons[i], neighbours);
    }
}
