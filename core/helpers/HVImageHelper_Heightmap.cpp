// Heightmaps: anti-aliased distance maps of a mask's coverage, their smoothing, surface normals,
// bevel profiles and the surface irregularities that modulate them.

#include "core/helpers/HVImageHelper.h"
#include "core/helpers/HVImageHelperHeightmap.h"

#include "platform/foundation/Dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Pixels of one work item while the coverage is filled.
constexpr std::size_t kCoverageChunk = 5000;
// 1 / 255 as the coverage is read: 255 x this is exactly 1 in single precision.
constexpr float kOneOver255 = 0.003921569f;
// A candidate's edge distance is never below -sqrt(2) / 2; a candidate whose centre distance
// lies this far beyond the current distance cannot be smaller and is not worked out.
constexpr float kCandidateSlack = 0.75f;

// One sweep pair of the distance transform over a map. Every candidate replaces the current
// distance only when strictly smaller, so a candidate pointing at the object pixel the pixel
// already points at (the same offset) gives the same value and is skipped unevaluated.
class DistanceSweeps {
public:
    // Keeps the pointers without owning them; all the arrays hold width x height entries and must
    // outlive the object. initialise() has to run before the first pass().
    DistanceSweeps(const float* coverage, int width, int height, std::int16_t* xOffsets, std::int16_t* yOffsets,
                   float* distance)
        : m_coverage(coverage), m_width(width), m_height(height), m_x(xOffsets), m_y(yOffsets), m_distance(distance)
    {
    }

    void initialise()
    {
        const std::size_t count = std::size_t(m_width) * std::size_t(m_height);
        std::memset(m_x, 0, count * sizeof(std::int16_t));
        std::memset(m_y, 0, count * sizeof(std::int16_t));
        for (std::size_t i = 0; i < count; ++i) {
            const float v = m_coverage[i];
            // Without coverage nothing is known yet, full coverage is distance 0, and a partly
            // covered pixel starts from its own edge: coverage 0.25 gives 0.25 and 0.75 gives
            // -0.25. The negated test also sends NaN to the first case.
            m_distance[i] = !(v > 0) ? kHeightmapNoDistance : v >= 1 ? 0.0f : float(0.5 - double(v));
        }
    }

    // One forward and one backward sweep; whether any distance changed.
    bool pass()
    {
        // Distances travel from neighbour to neighbour. The forward sweep carries them down, and
        // sideways both ways within each row; the backward sweep does the same upwards. The edge
        // columns are handled apart from the inner loop because they lack a left or right
        // neighbour. One pair of sweeps may not settle the map, which is why the caller repeats
        // until nothing changes.
        m_changed = false;
        const std::ptrdiff_t w = m_width;
        for (std::ptrdiff_t y = 1; y < m_height; ++y) {
            const std::ptrdiff_t row = y * w;
            const std::ptrdiff_t up = row - w;
            if (open(row)) {
                candidate(row, up, 0, 1);
                candidate(row, up + 1, -1, 1);
            }
            for (std::ptrdiff_t x = 1; x < w - 1; ++x) {
                const std::ptrdiff_t p = row + x;
                if (!open(p))
                    continue;
                candidate(p, p - 1, 1, 0);
                candidate(p, up + x - 1, 1, 1);
                candidate(p, up + x, 0, 1);
                candidate(p, up + x + 1, -1, 1);
            }
            if (const std::ptrdiff_t p = row + w - 1; open(p)) {
                candidate(p, p - 1, 1, 0);
                candidate(p, up + w - 2, 1, 1);
                candidate(p, up + w - 1, 0, 1);
            }
            // The loop above could pass distances only rightwards within the row, so this one
            // brings them back to the left.
            for (std::ptrdiff_t x = w - 2; x >= 0; --x)
                if (open(row + x))
                    candidate(row + x, row + x + 1, -1, 0);
        }
        // Starts at the last row but one, as the last row has nothing below it and got its
        // sideways candidates in the forward sweep.
        for (std::ptrdiff_t y = m_height - 2; y >= 0; --y) {
            const std::ptrdiff_t row = y * w;
            const std::ptrdiff_t down = row + w;
            if (const std::ptrdiff_t p = row + w - 1; open(p)) {
                candidate(p, down + w - 1, 0, -1);
                candidate(p, down + w - 2, 1, -1);
            }
            for (std::ptrdiff_t x = w - 2; x >= 1; --x) {
                const std::ptrdiff_t p = row + x;
                if (!open(p))
                    continue;
                candidate(p, p + 1, -1, 0);
                candidate(p, down + x + 1, -1, -1);
                candidate(p, down + x, 0, -1);
                candidate(p, down + x - 1, 1, -1);
            }
            if (open(row)) {
                candidate(row, row + 1, -1, 0);
                candidate(row, down + 1, -1, -1);
                candidate(row, down, 0, -1);
            }
            for (std::ptrdiff_t x = 1; x < w; ++x)
                if (open(row + x))
                    candidate(row + x, row + x - 1, 1, 0);
        }
        return m_changed;
    }

private:
    // A distance of 0 or less means a coverage of at least 0.5. Such pixels belong to the object
    // and keep their initial value.
    bool open(std::ptrdiff_t p) const { return m_distance[p] > 0; }

    // The candidate of pixel p from its neighbour n, (dx, dy) = p's position - n's position.
    void candidate(std::ptrdiff_t p, std::ptrdiff_t n, int dx, int dy)
    {
        // The offset leads from an object pixel to this one. Adding the step from n to p makes p
        // point at the very pixel n points at, so the coverage lookup below stays inside the map.
        const int ox = m_x[n] + dx;
        const int oy = m_y[n] + dy;
        if (ox == m_x[p] && oy == m_y[p])
            return;
        const float current = m_distance[p];
        const std::int64_t squared = std::int64_t(ox) * ox + std::int64_t(oy) * oy;
        // Comparing squares saves the square root for candidates that cannot win. With a current
        // distance of 3 the bound is 3.75, so offset (4, 0) is dropped: 16 is above 14.0625, and
        // its least possible value is 3.5. Squaring keeps the order because current is above 0 for
        // an open pixel.
        const float bound = current + kCandidateSlack;
        if (float(squared) >= bound * bound)
            return;
        // A neighbour that has found no object yet still has offset (0, 0) and points at itself,
        // where the coverage is 0, so it is turned away by the next test.
        const float a = std::min(m_coverage[p - std::ptrdiff_t(oy) * m_width - ox], 1.0f);
        // An object pixel without coverage offers no distance (1,000,000), never less than now.
        if (!(a > 0))
            return;
        const float d = std::sqrt(float(squared));
        double e;
        if (ox == 0 || oy == 0) {
            // Along an axis the edge crosses the object pixel squarely: offset (3, 0) gives 3.25
            // at coverage 0.25 and 2.5 at full coverage.
            e = 0.5 - double(a);
        } else {
            const float gx = float(std::abs(ox)) / d;
            const float gy = float(std::abs(oy)) / d;
            const double lo = std::min(gx, gy);
            const double hi = std::max(gx, gy);
            // On a slant the covered part of the pixel is a corner triangle up to area a1, a
            // trapezoid in between, and a whole pixel less a triangle above 1 - a1. Offset (3, 4)
            // has d = 5, lo = 0.6, hi = 0.8 and a1 = 0.375: coverage 0.25 gives about 5.21, 0.5
            // gives 5 and 1 gives 4.3. Neighbouring cases agree where they meet.
            const double a1 = 0.5 * lo / hi;
            if (a < a1)
                e = 0.5 * (lo + hi) - double(std::sqrt(float(2.0 * a * lo * hi)));
            else if (a <= 1.0 - a1)
                e = (0.5 - a) * hi;
            else
                e = -0.5 * (lo + hi) + double(std::sqrt(float(2.0 * lo * hi * (1.0 - a))));
        }
        const float value = float(double(d) + e);
        // Distances only ever go down, so the repeated passes come to an end. The offset must be
        // stored together with the distance, since neighbours build their candidates from it. It
        // fits 16 bits only because heightmapfunc limits the sides.
        if (value < current) {
            m_distance[p] = value;
            m_x[p] = std::int16_t(ox);
            m_y[p] = std::int16_t(oy);
            m_changed = true;
        }
    }

    const float* m_coverage;
    int m_width;
    int m_height;
    std::int16_t* m_x;
    std::int16_t* m_y;
    float* m_distance;
    bool m_changed = false;
};

// Reads the mask's alpha into a coverage map (work items of 5000 pixels) and runs the transform.
std::optional<HVImageHelper::Heightmap> heightmapOfMask(const platform::Image& mask, float* largestValue, bool inverted)
{
    if (mask.isNull())
        return std::nullopt;
    const int width = mask.width();
    const int height = mask.height();
    // Refused before the conversion, so an oversized mask costs no copy.
    if (width > HVImageHelper::kLargestHeightmapSide || height > HVImageHelper::kLargestHeightmapSide)
        return std::nullopt;
    const platform::Image pixels = mask.convertedToBGRA();
    if (pixels.isNull() || !pixels.data())
        return std::nullopt;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    HVImageHelper::Heightmap result(count, 0.0f);
    // The sweeps need two rows and two columns. A thinner mask still counts as a success, with all
    // heights 0.
    if (width < 2 || height < 2) {
        if (largestValue)
            *largestValue = 0;
        return result;
    }
    std::vector<float> coverage(count);
    const std::uint8_t* bytes = pixels.data();
    const std::size_t bytesPerRow = pixels.bytesPerRow();
    // The item count is rounded up: 12000 pixels make three items, the last covering 10000 to
    // 11999. Items can start in the middle of a row, so x and y are worked out from i.
    platform::Dispatch::apply((count + kCoverageChunk - 1) / kCoverageChunk, [&](std::size_t item) {
        const std::size_t end = std::min(count, (item + 1) * kCoverageChunk);
        for (std::size_t i = item * kCoverageChunk; i < end; ++i) {
            const std::size_t x = i % std::size_t(width);
            const std::size_t y = i / std::size_t(width);
            const float alpha = float(bytes[y * bytesPerRow + x * 4 + 3]) * kOneOver255;
            float v;
            // Inverted, the mask's shape is the object and heights grow outwards from it.
            // Otherwise the surroundings are the object and heights grow into the shape, with the
            // border pixels counted as surroundings. That gives even a fully opaque mask an edge
            // to measure from: in a 5 x 5 one the middle pixel gets 1.5. The inverted case has no
            // such border, so an empty mask keeps kHeightmapNoDistance throughout.
            if (inverted)
                v = alpha;
            else if (x == 0 || y == 0 || x == std::size_t(width) - 1 || y == std::size_t(height) - 1)
                v = 1.0f;
            else
                v = 1.0f - alpha;
            coverage[i] = std::clamp(v, 0.0f, 1.0f);
        }
    });
    std::vector<std::int16_t> xOffsets(count);
    std::vector<std::int16_t> yOffsets(count);
    heightmapfunc(coverage.data(), width, height, xOffsets.data(), yOffsets.data(), result.data());
    // Partly covered pixels can leave slightly negative heights in the result; code that uses the
    // map has to expect them.
    if (largestValue)
        *largestValue = *std::max_element(result.begin(), result.end());
    return result;
}

using Pattern = float (*)(float x, float y, float halfWidth, float halfHeight, float size);

// Returns 0 to 1 from two raised waves, one per axis, whose bumps therefore line up in a grid. One
// wave is about 31.4 x size pixels long. At the centre the factors are 1 and 0.5, which gives 0.5.
float rasterPattern(float x, float y, float halfWidth, float halfHeight, float size)
{
    return (0.5f + 0.5f * std::cos(0.2f * (y - halfHeight) / size)) * (0.5f + 0.5f * std::sin(0.2f * (x - halfWidth) / size));
}

// Both waves mix u and v, so the crests run at a slant instead of along the axes. The result stays
// within 0 to 1.
float wavesPattern(float x, float y, float halfWidth, float halfHeight, float size)
{
    const float u = 0.1f * (x - halfWidth) / size;
    const float v = 0.1f * (y - halfHeight) / size;
    return (0.5f + 0.5f * std::cos(2.5f * u + 1.9f * v)) * (0.5f + 0.5f * std::sin(1.8f * u + 2.3f * v));
}

// Three waves add up to between -3 and 3, and dividing by 6 and adding 0.5 brings each sum into 0
// to 1. At the centre both sums are about 0.67, so the product is about 0.44.
float bumpsPattern(float x, float y, float halfWidth, float halfHeight, float size)
{
    const float u = 0.1f * (x - halfWidth) / size;
    const float v = 0.1f * (y - halfHeight) / size;
    const double across = 3.1 * (double(v) + 2.1 * double(u));
    const float first = (std::sin(2.6f * v) + std::sin(1.25f * v) + std::cos(3.4f * (1.5f * v + u))) / 6.0f + 0.5f;
    const float second = (std::sin(2.4f * u) + std::sin(u) + std::cos(float(across))) / 6.0f + 0.5f;
    return first * second;
}

void addIrregularity(HVImageHelper::Heightmap& height, const platform::Image& mask, float strength, float size,
                     Pattern pattern)
{
    // The mask supplies just the dimensions here; its pixels are not read.
    if (mask.isNull())
        return;
    const int width = mask.width();
    const int rows = mask.height();
    // A pattern without size has no shape: the heights stay as they are.
    if (height.size() != std::size_t(width) * std::size_t(rows) || strength == 0 || !std::isfinite(strength) ||
        !(size > 0) || !std::isfinite(size))
        return;
    // The integer division puts the pattern's origin on a whole pixel: a width of 5 gives 2.
    const float halfWidth = float(width / 2);
    const float halfHeight = float(rows / 2);
    platform::Dispatch::apply(std::size_t(width), [&](std::size_t column) {
        for (int y = 0; y < rows; ++y) {
            // Heights of 0 or below, which lie outside the shape or on its rim, stay untouched.
            // Others shrink by up to strength: with strength 0.5 and a pattern value of 0.5 the
            // factor is 0.75 and a height of 8 becomes 6. A strength above 1 can turn the factor
            // negative.
            float& h = height[std::size_t(y) * std::size_t(width) + column];
            if (h > 0)
                h *= 1.0f - strength + strength * pattern(float(column), float(y), halfWidth, halfHeight, size);
        }
    });
}

} // namespace

// Fills the three arrays, which the caller provides with width x height entries each. Returns the
// number of passes including the last one, which found nothing to change, or 0 for unusable
// arguments, in which case nothing is written. Afterwards the offsets of a reached pixel tell
// which object pixel its distance was measured from.
int heightmapfunc(const float* coverage, int width, int height, std::int16_t* xOffsets, std::int16_t* yOffsets,
                  float* distance)
{
    if (width < 2 || height < 2 || width > HVImageHelper::kLargestHeightmapSide ||
        height > HVImageHelper::kLargestHeightmapSide || !coverage || !xOffsets || !yOffsets || !distance)
        return 0;
    DistanceSweeps sweeps(coverage, width, height, xOffsets, yOffsets, distance);
    sweeps.initialise();
    int passes = 1;
    while (sweeps.pass())
        ++passes;
    return passes;
}

// The factor is cut to a whole radius, so 0.9 means no smoothing and 1.9 a radius of 1. Weights
// are stored row by row and fall with distance: at radius 1 the centre has 1, the sides 2/3 and
// the corners 1/2. The heightmap is not copied and must outlive the smoother.
HeightmapSmoother::HeightmapSmoother(const float* heightmap, int width, int height, float smoothFactor)
    : m_heightmap(heightmap), m_width(std::max(width, 0)), m_height(std::max(height, 0))
{
    // Callers pass 0 ... 2; a wider window than the map adds nothing.
    m_radius = smoothFactor > 0 && m_width > 0 && m_height > 0
                   ? int(std::min(smoothFactor, float(std::max(m_width, m_height))))
                   : 0;
    for (int dy = -m_radius; dy <= m_radius; ++dy)
        for (int dx = -m_radius; dx <= m_radius; ++dx)
            m_weights.push_back(float(1.0 / (1.0 + std::abs(dx) / 2.0 + std::abs(dy) / 2.0)));
    // Added in double and in window order, just as smoothPixels adds its weights, so inner pixels
    // divide by the same total on either path.
    for (const float weight : m_weights)
        m_wholeWindowWeight += double(weight);
}

// Writes m_width values for one row and changes no member, so several rows can be smoothed at
// once. out must not overlap the heightmap, because other pixels still need the unsmoothed
// heights. A row outside the map leaves out as it was.
void HeightmapSmoother::smoothRow(int y, float* out) const
{
    if (!m_heightmap || !out || y < 0 || y >= m_height)
        return;
    const float* row = m_heightmap + std::size_t(y) * std::size_t(m_width);
    if (m_radius == 0) {
        std::copy(row, row + m_width, out);
        return;
    }
    const int r = m_radius;
    // Near the top or bottom the window is cut for the whole row, and in a map no wider than 2 r
    // no pixel has a whole window.
    if (y < r || y + r >= m_height || m_width <= 2 * r) {
        smoothPixels(y, 0, m_width, out);
        return;
    }
    smoothPixels(y, 0, r, out);
    smoothPixels(y, m_width - r, m_width, out);
    // Where the whole window lies inside the map the weights add up to the same total for every
    // pixel. Each pixel still adds its terms in the order smoothPixels does (row by row of the
    // window, left to right), only many pixels at a time.
    const int side = 2 * r + 1;
    const int x0 = r;
    const int x1 = m_width - r;
    for (int x = x0; x < x1; ++x)
        out[x] = 0;
    for (int dy = -r; dy <= r; ++dy) {
        const float* source = m_heightmap + std::size_t(y + dy) * std::size_t(m_width);
        // Points at the middle of the weight row, so dx can index it from -r to r.
        const float* weight = m_weights.data() + std::size_t(dy + r) * std::size_t(side) + r;
        for (int dx = -r; dx <= r; ++dx) {
            const float k = weight[dx];
            const float* shifted = source + dx;
            for (int x = x0; x < x1; ++x)
                out[x] += k * shifted[x];
        }
    }
    const float total = float(m_wholeWindowWeight);
    for (int x = x0; x < x1; ++x)
        out[x] = out[x] / total;
}

// Handles windows that stick out of the map by leaving the outside out and dividing by the weights
// really used. At radius 1 a corner pixel divides by 1 + 2/3 + 2/3 + 1/2, about 2.83, so a flat
// map stays flat up to its edges.
void HeightmapSmoother::smoothPixels(int y, int x0, int x1, float* out) const
{
    const int r = m_radius;
    const int side = 2 * r + 1;
    for (int x = x0; x < x1; ++x) {
        float sum = 0;
        double weightSum = 0;
        for (int dy = std::max(-r, -y); dy <= std::min(r, m_height - 1 - y); ++dy) {
            const float* source = m_heightmap + std::size_t(y + dy) * std::size_t(m_width);
            const float* weight = m_weights.data() + std::size_t(dy + r) * std::size_t(side) + r;
            for (int dx = std::max(-r, -x); dx <= std::min(r, m_width - 1 - x); ++dx) {
                sum += weight[dx] * source[x + dx];
                weightSum += double(weight[dx]);
            }
        }
        out[x] = sum / float(weightSum);
    }
}

// Smooths rows y0 to y1 - 1 plus one neighbour row on either side, as far as the map has them: 10
// and 20 give rows 9 to 20. The width and height must be the smoother's own, since smoothRow
// writes its full width and skips rows it does not have.
SmoothedBand::SmoothedBand(const HeightmapSmoother& smoother, int width, int height, int y0, int y1)
    : m_width(std::max(width, 0)), m_first(std::max(0, y0 - 1)), m_end(std::min(height, y1 + 1))
{
    // An empty band allocates nothing.
    if (m_end <= m_first || m_width == 0)
        return;
    // Not zeroed: every row is written before it is read.
    m_rows.reset(new float[std::size_t(m_end - m_first) * std::size_t(m_width)]);
    for (int y = m_first; y < m_end; ++y)
        smoother.smoothRow(y, m_rows.get() + std::size_t(y - m_first) * std::size_t(m_width));
}

std::vector<float> smoothedHeightmap(const float* heightmap, int width, int height, float smoothFactor)
{
    if (!heightmap || width < 1 || height < 1)
        return {};
    const std::size_t count = std::size_t(width) * std::size_t(height);
    const HeightmapSmoother smoother(heightmap, width, height, smoothFactor);
    // A separate buffer is needed because the window of one row reads the original heights of its
    // neighbours.
    std::vector<float> result(count);
    platform::Dispatch::apply(std::size_t(height), [&](std::size_t row) {
        smoother.smoothRow(int(row), result.data() + row * std::size_t(width));
    });
    return result;
}

// --- HVImageHelper -------------------------------------------------------------------------------

std::optional<HVImageHelper::Heightmap> HVImageHelper::heightmapFromMaskImageAndLargestValue(const platform::Image& mask,
                                                                                            float* largestValue)
{
    return heightmapOfMask(mask, largestValue, false);
}

std::optional<HVImageHelper::Heightmap>
HVImageHelper::invertedHeightmapFromMaskImageAndLargestValue(const platform::Image& mask, float* largestValue)
{
    return heightmapOfMask(mask, largestValue, true);
}

void HVImageHelper::addBumpsToHeightInMaskWithStrengthAndSize(Heightmap& height, const platform::Image& mask,
                                                              float strength, float size)
{
    addIrregularity(height, mask, strength, size, bumpsPattern);
}

void HVImageHelper::addWavesToHeightInMaskWithStrengthAndSize(Heightmap& height, const platform::Image& mask,
                                                              float strength, float size)
{
    addIrregularity(height, mask, strength, size, wavesPattern);
}

void HVImageHelper::addRasterToHeightInMaskWithStrengthAndSize(Heightmap& height, const platform::Image& mask,
                                                               float strength, float size)
{
    addIrregularity(height, mask, strength, size, rasterPattern);
}

platform::Image HVImageHelper::convertHeightmapToImageRefWithMaskAndLargestValueAndSmoothFactor(const Heightmap& height,
                                                                                               const platform::Image& mask,
                                                                                               float largestValue,
                                                                                               float smoothFactor)
{
    // The mask is asked for its size alone, which the heightmap must match with one height per
    // pixel.
    if (mask.isNull() || height.size() != std::size_t(mask.width()) * std::size_t(mask.height()))
        return platform::Image();
    const int width = mask.width();
    const int rows = mask.height();
    const std::vector<float> shown = smoothFactor > 0 ? smoothedHeightmap(height.data(), width, rows, smoothFactor) : height;
    // The largest height becomes 255 and the rest follow in proportion, cut to whole numbers: with
    // a largest value of 10 a height of 5 becomes 127. A largest value of 0 gives a black image
    // instead of a division by zero, and negative heights are clamped to black.
    const float scale = largestValue > 0 ? 255.0f / largestValue : 0.0f;
    std::vector<std::uint8_t> grey(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        grey[i] = std::uint8_t(std::clamp(shown[i] * scale, 0.0f, 255.0f));
    return platform::Image::createGrayFromBytes(grey.data(), width, rows);
}
