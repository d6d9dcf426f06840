/*
 * Flood-fills equal colours into labelled regions, walks each region's border from pixel corner to
 * pixel corner, and turns the outer borders into runs that neighbouring regions share. Labelling
 * comes first, since the walks compare labels; tracing then fills the grid slots and corner
 * records that run building reads. A corner has one record however many regions pass it, which is
 * what ties neighbouring outlines together. Regions refer to corners by grid slot and to runs by
 * position in the run list, so neither numbering may change once it is in use.
 */
#include "core/vectorize/MNVectorizationTracing.h"

#include <algorithm>
#include <cstring>

void MNVectorizationTracing::calculatePixelLabels(const std::uint8_t* bgra)
{
    const std::size_t count = std::size_t(w) * std::size_t(h);
    labels.assign(count, 0);
    polygons.clear();
    polygons.reserve(100);
    // The label a pixel was last pushed for, so a pixel of another colour rejected by one region
    // is still pushed (and labelled) by its own.
    std::vector<std::int32_t> pushedFor(count, 0);
    std::vector<std::int32_t> stack;
    stack.reserve(100);
    auto value = [&](std::size_t index) {
        std::uint32_t v;
        std::memcpy(&v, bgra + index * 4, 4);
        return v;
    };
    // The scan is row by row, so a seed is the leftmost pixel in its region's top row. No pixel of
    // the region lies above it or to its left, which puts its top-left corner on the outer border,
    // where tracing starts.
    for (std::int32_t sy = 0; sy < h; ++sy)
        for (std::int32_t sx = 0; sx < w; ++sx) {
            const std::size_t seed = std::size_t(sy) * std::size_t(w) + std::size_t(sx);
            if (labels[seed] != 0)
                continue;
            if (polygons.size() == polygons.capacity())
                polygons.reserve(polygons.size() + 500);
            const auto label = std::int32_t(polygons.size() + 1);
            const std::uint32_t colour = value(seed);
            std::int64_t pixels = 0;
            stack.clear();
            stack.push_back(std::int32_t(seed));
            pushedFor[seed] = label;
            while (!stack.empty()) {
                const auto index = std::size_t(stack.back());
                stack.pop_back();
                // Neighbours are pushed without comparing colours, so the test happens here. A
                // pixel of another colour is dropped unlabelled and later seeds or joins its own
                // region.
                if (labels[index] != 0 || value(index) != colour)
                    continue;
                labels[index] = label;
                ++pixels;
                const std::int32_t x = std::int32_t(index % std::size_t(w)), y = std::int32_t(index / std::size_t(w));
                auto push = [&](std::int32_t nx, std::int32_t ny) {
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                        return;
                    const std::size_t n = std::size_t(ny) * std::size_t(w) + std::size_t(nx);
                    if (pushedFor[n] == label || labels[n] != 0)
                        return;
                    pushedFor[n] = label;
                    if (stack.size() == stack.capacity())
                        stack.reserve(stack.size() + 100);
                    stack.push_back(std::int32_t(n));
                };
                push(x, y - 1);
                push(x, y + 1);
                push(x - 1, y);
                push(x + 1, y);
            }
            polygonInfoStruct polygon;
            polygon.seedX = sx;
            polygon.seedY = sy;
            polygon.label = label;
            polygon.pixelValue = colour;
            polygon.pixelCount = pixels;
            const std::uint8_t* bytes = bgra + seed * 4;
            polygon.alpha = float(bytes[3]) / 255.0f;
            polygon.red = float(bytes[2]) / 255.0f;
            polygon.green = float(bytes[1]) / 255.0f;
            polygon.blue = float(bytes[0]) / 255.0f;
            polygon.transparent = bytes[3] == 0;
            polygons.push_back(std::move(polygon));
        }
}

// Lists for each region the labels that share a pixel edge with it, leaving out the outside of the
// picture. The stored position is the neighbour's pixel, not the region's own; tracePolygon uses
// it as the start corner of a hole.
MNVectorizationNeighboursMap MNVectorizationTracing::buildPolygonNeighboursMap() const
{
    MNVectorizationNeighboursMap map(polygons.size());
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            const std::int32_t label = labels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            if (label < 1 || std::size_t(label) > map.size())
                continue;
            auto& list = map[std::size_t(label - 1)];
            const std::int32_t around[4][2] = {{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}};
            for (const auto& p : around) {
                const std::int32_t other = labelAt(p[0], p[1]);
                if (other < 1 || other == label)
                    continue;
                // Just the first contact is kept, so later contacts with the same neighbour do not
                // move the start corner.
                if (std::none_of(list.begin(), list.end(), [&](const MNVectorizationNeighbour& n) { return n.label == other; })) {
                    if (list.size() == list.capacity())
                        list.reserve(list.size() + 3);
                    list.push_back({other, p[0], p[1]});
                }
            }
        }
    return map;
}

// The grid edge from (x, y) to (x + 1, y) lies between pixels (x, y - 1) and (x, y). It is border
// when exactly one of them has the label. Outside pixels read as -1, so the picture's own rim
// counts as border too. The three tests below do the same for the other directions.
bool MNVectorizationTracing::testCornerToTheRight(std::int32_t x, std::int32_t y, std::int32_t label) const
{
    return x < w && ((labelAt(x, y - 1) == label) != (labelAt(x, y) == label));
}

bool MNVectorizationTracing::testCornerToTheLeft(std::int32_t x, std::int32_t y, std::int32_t label) const
{
    return x > 0 && ((labelAt(x - 1, y - 1) == label) != (labelAt(x - 1, y) == label));
}

bool MNVectorizationTracing::testCornerToTheTop(std::int32_t x, std::int32_t y, std::int32_t label) const
{
    return y > 0 && ((labelAt(x - 1, y - 1) == label) != (labelAt(x, y - 1) == label));
}

bool MNVectorizationTracing::testCornerToTheBottom(std::int32_t x, std::int32_t y, std::int32_t label) const
{
    return y < h && ((labelAt(x - 1, y) == label) != (labelAt(x, y) == label));
}

// Picks the border edge that continues the walk, judging the direction of travel from the previous
// corner. Passing the current corner as the previous one marks the first step, which is treated as
// moving right. Fails when the previous corner is not a direct grid neighbour or no border edge
// leads on.
bool MNVectorizationTracing::findNextCorner(std::int32_t x, std::int32_t y, std::int32_t label, std::int32_t& nextX,
                                            std::int32_t& nextY, std::int32_t previousX, std::int32_t previousY) const
{
    enum { Right, Left, Down, Up } incoming;
    const bool firstStep = previousX == x && previousY == y;
    if (firstStep || (previousX == x - 1 && previousY == y))
        incoming = Right;
    else if (previousX == x + 1 && previousY == y)
        incoming = Left;
    else if (previousX == x && previousY == y - 1)
        incoming = Down;
    else if (previousX == x && previousY == y + 1)
        incoming = Up;
    else
        return false;
    auto go = [&](int dx, int dy) {
        nextX = x + dx;
        nextY = y + dy;
        return true;
    };
    // On the picture's rim at least two of the four pixels are outside, so two label pixels cannot
    // meet diagonally there and the plain tests below suffice.
    if (!firstStep && x > 0 && x < w && y > 0 && y < h) {
        // Where two pixels of the label touch only at this corner, keep walking round the one the
        // incoming edge borders: diagonal pixels are never joined.
        const bool ul = labelAt(x - 1, y - 1) == label, ur = labelAt(x, y - 1) == label;
        const bool ll = labelAt(x - 1, y) == label, lr = labelAt(x, y) == label;
        // With label pixels at down-left and up-right, first is true; a walk coming from the left
        // turns down and so stays with the down-left pixel. The flags also hold where just one
        // pixel has the label, and there the same turn follows the sole other border edge.
        const bool first = !ul && !lr, second = !ur && !ll;
        switch (incoming) {
        case Right:
            if (first)
                return go(0, 1);
            if (second)
                return go(0, -1);
            break;
        case Left:
            if (first)
                return go(0, -1);
            if (second)
                return go(0, 1);
            break;
        case Down:
            if (first)
                return go(1, 0);
            if (second)
                return go(-1, 0);
            break;
        case Up:
            if (first)
                return go(-1, 0);
            if (second)
                return go(1, 0);
            break;
        }
    }
    const bool right = testCornerToTheRight(x, y, label), left = testCornerToTheLeft(x, y, label);
    const bool up = testCornerToTheTop(x, y, label), down = testCornerToTheBottom(x, y, label);
    // Each case leaves out the edge just walked, so the walk cannot turn back on itself. Apart
    // from diagonal contacts, two border edges meet at a border corner, so the order of the tests
    // matters just for the first step, which prefers going right.
    switch (incoming) {
    case Right:
        if (right)
            return go(1, 0);
        if (up)
            return go(0, -1);
        if (down)
            return go(0, 1);
        break;
    case Left:
        if (left)
            return go(-1, 0);
        if (up)
            return go(0, -1);
        if (down)
            return go(0, 1);
        break;
    case Down:
        if (left)
            return go(-1, 0);
        if (right)
            return go(1, 0);
        if (down)
            return go(0, 1);
        break;
    case Up:
        if (left)
            return go(-1, 0);
        if (right)
            return go(1, 0);
        if (up)
            return go(0, -1);
        break;
    }
    return false;
}

void MNVectorizationTracing::addPolygonLabelsToCorner(polygonPointInfoStruct& corner) const
{
    const std::int32_t x = corner.gridX, y = corner.gridY;
    // The labels are stored when the record is made and do not follow later changes to the label
    // map.
    corner.cornerLabels = {labelAt(x - 1, y - 1), labelAt(x, y - 1), labelAt(x - 1, y), labelAt(x, y)};
    std::uint8_t distinct = 0;
    // A label is counted where it first appears among the four, and the outside counts as a label
    // of its own. On the top rim between regions 3 and 5 the values are -1, -1, 3, 5, which makes
    // three and so a junction; a corner of the picture has two.
    for (int i = 0; i < 4; ++i)
        if (std::find(corner.cornerLabels.begin(), corner.cornerLabels.begin() + i, corner.cornerLabels[std::size_t(i)])
            == corner.cornerLabels.begin() + i)
            ++distinct;
    corner.distinctLabelCount = distinct;
}

// Makes the record on the first visit and returns the existing one afterwards. It returns an index
// because adding a record can move the whole array and leave references dangling.
std::int32_t MNVectorizationTracing::recordForSlot(std::int64_t slot, std::int32_t x, std::int32_t y)
{
    std::int32_t& index = gridSlots[std::size_t(slot)];
    if (index < 0) {
        index = std::int32_t(cornerRecords.size());
        polygonPointInfoStruct record;
        record.x = float(x);
        record.y = float(y);
        record.gridX = std::int16_t(x);
        record.gridY = std::int16_t(y);
        addPolygonLabelsToCorner(record);
        cornerRecords.push_back(std::move(record));
    }
    return index;
}

// Walks until the start corner comes round again and lists the start once, without repeating it at
// the end. Records are made after the walk has closed, so a failed walk leaves the list empty and
// adds no records.
bool MNVectorizationTracing::collectAllCornersForPolygonLabelAndRefPoint(std::int32_t label, std::int32_t startX, std::int32_t startY,
                                                                        std::vector<std::int64_t>& corners,
                                                                        std::array<std::int32_t, 4>* bounds)
{
    corners.clear();
    // Covers a call made before tracePolygons has set up the grid; a grid of the right size is
    // kept, with the records it points to.
    if (gridSlots.size() != std::size_t(w + 1) * std::size_t(h + 1))
        gridSlots.assign(std::size_t(w + 1) * std::size_t(h + 1), -1);
    std::vector<std::int64_t> walked;
    walked.reserve(100);
    walked.push_back(slot(startX, startY));
    std::int32_t x = startX, y = startY, px = startX, py = startY;
    std::int32_t minX = startX, minY = startY, maxX = startX, maxY = startY;
    bool anyAfterStart = false;
    // A closed walk crosses every edge of the grid at most once.
    const std::int64_t limit = 2 * std::int64_t(w + 1) * std::int64_t(h + 1) + 4;
    for (std::int64_t steps = 0;; ++steps) {
        std::int32_t nx, ny;
        if (steps > limit || !findNextCorner(x, y, label, nx, ny, px, py))
            return false;
        px = x;
        py = y;
        x = nx;
        y = ny;
        if (x == startX && y == startY)
            break;
        walked.push_back(slot(x, y));
        // The box restarts at the first corner after the start. An outer walk from a seed loses
        // nothing by this, as its first step keeps the start's row and its last comes up the
        // start's column. Pixel (3, 2) alone visits (4, 2), (4, 3) and (3, 3), giving 3, 2, 4, 3;
        // the upper limits lie one past the last pixel.
        if (!anyAfterStart) {
            minX = maxX = x;
            minY = maxY = y;
            anyAfterStart = true;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    for (std::size_t i = 0; i < walked.size(); ++i) {
        const std::int64_t s = walked[i];
        // Undoes the slot formula: the remainder by w + 1 is the column and the quotient the row.
        recordForSlot(s, std::int32_t(s % (w + 1)), std::int32_t(s / (w + 1)));
    }
    corners = std::move(walked);
    if (bounds)
        *bounds = {minX, minY, maxX, maxY};
    return true;
}

void MNVectorizationTracing::removeNeighboursFromNeighboursMapForPolygonCorners(std::int32_t label, MNVectorizationNeighboursMap& map,
                                                                               const std::vector<std::int64_t>& corners,
                                                                               std::vector<std::int32_t>& removed) const
{
    if (label < 1 || std::size_t(label) > map.size())
        return;
    auto& list = map[std::size_t(label - 1)];
    for (const std::int64_t s : corners)
        for (const std::int32_t around : corner(s).cornerLabels) {
            if (around < 1 || around == label)
                continue;
            for (auto& entry : list)
                if (entry.label == around) {
                    // Marked instead of erased, so tracePolygon can go on indexing the list. The
                    // mark also keeps a label met at many corners from being reported more than
                    // once.
                    entry.label = -1;
                    removed.push_back(around);
                }
        }
}

// The outer border must be walked first: it strikes out the neighbours it touches, and those left
// over are taken to lie in holes. If that walk fails, the region keeps no outline, and its holes
// are not tried.
void MNVectorizationTracing::tracePolygon(polygonInfoStruct& polygon, MNVectorizationNeighboursMap& neighbours)
{
    if (!collectAllCornersForPolygonLabelAndRefPoint(polygon.label, polygon.seedX, polygon.seedY, polygon.outerCorners,
                                                     &polygon.boundingBox))
        return;
    removeNeighboursFromNeighboursMapForPolygonCorners(polygon.label, neighbours, polygon.outerCorners, polygon.outerNeighbours);
    auto& list = neighbours[std::size_t(polygon.label - 1)];
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].label < 0)
            continue;
        std::vector<std::int64_t> hole;
        const MNVectorizationNeighbour entry = list[i];
        // Struck out before the walk, so the removal below does not report this neighbour and it
        // is added separately. If regions 4 and 5 both border one hole, the walk begun for 4
        // strikes out 5 as well, and the hole is stored once.
        list[i].label = -1;
        if (!collectAllCornersForPolygonLabelAndRefPoint(polygon.label, entry.x, entry.y, hole, nullptr))
            continue;
        removeNeighboursFromNeighboursMapForPolygonCorners(polygon.label, neighbours, hole, polygon.innerNeighbours);
        if (std::find(polygon.innerNeighbours.begin(), polygon.innerNeighbours.end(), entry.label) == polygon.innerNeighbours.end())
            polygon.innerNeighbours.push_back(entry.label);
        polygon.holes.push_back(std::move(hole));
    }
}

// Turns one outer border into runs, skipping those already made from the other side. It starts at
// the first junction, if there is one, so that no run is split where the corner list happens to
// begin.
void MNVectorizationTracing::buildRunsForPolygon(polygonInfoStruct& polygon, std::vector<std::uint8_t>& seen)
{
    const auto& outer = polygon.outerCorners;
    const std::size_t count = outer.size();
    if (count == 0)
        return;
    std::size_t start = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (corner(outer[i]).distinctLabelCount > 2) {
            start = i;
            break;
        }
    std::vector<std::int64_t> run;
    std::int32_t pairFirst = 0, pairSecond = 0;
    bool hasPair = false;
    auto record = [&] {
        if (run.size() < 3)
            return;
        // The inner corners alone show whether a run exists already. The ends are left out,
        // because a junction is shared by several runs.
        for (std::size_t i = 1; i + 1 < run.size(); ++i)
            if (seen[std::size_t(run[i])])
                return;
        cornerPointRunStruct made;
        made.corners = run;
        made.closed = run.size() == count;
        made.firstPolygon = hasPair && pairFirst >= 1 ? pairFirst : 0;
        made.secondPolygon = hasPair && pairSecond >= 1 ? pairSecond : 0;
        for (std::size_t i = 1; i + 1 < run.size(); ++i)
            seen[std::size_t(run[i])] = 1;
        const auto index = std::int64_t(runs.size());
        // The parameter hides the method of the same name, hence the explicit this. Label 0, the
        // outside, yields null and gets no entry.
        if (auto* first = this->polygon(made.firstPolygon))
            first->runIndices.insert(index);
        if (auto* second = this->polygon(made.secondPolygon))
            second->runIndices.insert(index);
        for (const std::int64_t end : {run.front(), run.back()}) {
            auto& ends = corner(end).runs;
            if (!ends)
                ends = std::make_unique<std::vector<std::int64_t>>();
            // A run whose two ends are the same corner is listed there once.
            if (std::find(ends->begin(), ends->end(), index) == ends->end())
                ends->push_back(index);
        }
        runs.push_back(std::move(made));
    };
    for (std::size_t k = 0; k < count; ++k) {
        const std::int64_t s = outer[(start + k) % count];
        const auto& c = corner(s);
        if (c.distinctLabelCount == 2) {
            // The pair follows the order of the corner's four pixels, not the side of travel. On
            // the picture's top rim above region 7 it is -1 and 7, recorded as 0 and 7.
            pairFirst = c.cornerLabels[0];
            for (int j = 1; j < 4; ++j)
                if (c.cornerLabels[std::size_t(j)] != pairFirst) {
                    pairSecond = c.cornerLabels[std::size_t(j)];
                    break;
                }
            hasPair = true;
        }
        if (c.distinctLabelCount > 2) {
            if (run.size() < 2) {
                run.push_back(s);
                continue;
            }
            run.push_back(s);
            record();
            // The junction ends one run and begins the next, so it is in both. The pair is
            // forgotten, since the next run may border another region.
            run.assign(1, s);
            hasPair = false;
            continue;
        }
        run.push_back(s);
    }
    // The corner list does not repeat its start, so a last run that began further on needs the
    // first junction added as its end. A run that already holds the whole border is left as it is.
    if (run.size() != count)
        run.push_back(outer[start]);
    record();
}

void MNVectorizationTracing::buildRuns()
{
    runs.clear();
    // One set of marks serves all regions; whichever region comes first in label order makes a
    // shared run, and its neighbour then finds it marked. The size comes from the grid, so tracing
    // has to be done before.
    std::vector<std::uint8_t> seen(gridSlots.size(), 0);
    for (auto& polygon : polygons)
        if (!polygon.merged)
            buildRunsForPolygon(polygon, seen);
}
