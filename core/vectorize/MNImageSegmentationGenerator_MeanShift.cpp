// The mean-shift segmentation of one Lab image: filtering on the device in 512 x 512 tiles, region
// growing, merging of small regions, merging of similar neighbours, colour unification, and the
// write-back of every region's colour and record.

#include "core/vectorize/MNImageSegmentationGenerator.h"

#include "core/helpers/HelperLog.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/vectorize/MNMeanShiftImage.h"

#include "platform/gpu/BlitCommandEncoder.h"
#include "platform/gpu/Buffer.h"
#include "platform/gpu/CommandBuffer.h"
#include "platform/gpu/CommandQueue.h"
#include "platform/gpu/ComputeCommandEncoder.h"
#include "platform/gpu/ComputePipelineState.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Library.h"
#include "platform/gpu/SegmentationKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// Tile edge in pixels. Cancellation is read between tiles, so this also bounds how much device
// work is finished after a cancel.
constexpr std::uint64_t kTileSide = 512;

// The holder is a static shared by the whole process, so a function set here applies to every
// generator, not to a single instance.
std::function<bool(const char*)>& commandBufferFailure()
{
    static std::function<bool(const char*)> failure;
    return failure;
}

MNImageSegmentationGenerator::FilterReplacement& filterReplacement()
{
    static MNImageSegmentationGenerator::FilterReplacement filter;
    return filter;
}

bool commandBufferFailed(platform::gpu::CommandBuffer& buffer, const char* stage)
{
    // The test hook is asked first and can force a failure; if it is empty or answers false, the
    // buffer's real status decides.
    if (commandBufferFailure() && commandBufferFailure()(stage))
        return true;
    return buffer.status() == platform::gpu::CommandBufferStatus::Error;
}

void log(const std::string& message)
{
    HelperLog::logFromObject("MNImageSegmentationGenerator", 0, message);
}

void registerKernelsOnce()
{
    // Several generators may segment on different workers at once; the once flag lets one of them
    // register while the others wait. It has to happen before the kernel is looked up by name.
    static std::once_flag once;
    std::call_once(once, [] { platform::gpu::registerSegmentationKernels(platform::gpu::Library::defaultLibrary()); });
}

// Mean colour of a region on the Lab scale that labScaleOfBytes delivers, not in stored bytes.
// Doubles keep the averages of large regions accurate.
struct Colour {
    double v[4] = {0, 0, 0, 0};
};

float distanceOf(const Colour& p, const Colour& q)
{
    // The comparison takes floats, so the double means are narrowed here first.
    const float a[4] = {static_cast<float>(p.v[0]), static_cast<float>(p.v[1]), static_cast<float>(p.v[2]),
                        static_cast<float>(p.v[3])};
    const float b[4] = {static_cast<float>(q.v[0]), static_cast<float>(q.v[1]), static_cast<float>(q.v[2]),
                        static_cast<float>(q.v[3])};
    return meanshift::colorDistance(a, b);
}

// The working tables of one segmentation.
class Regions {
public:
    // Tables are indexed by label and sized for the worst case in which every pixel is its own
    // region, so they do not grow during the segmentation. For a live label the count equals the
    // length of its member list, and those pixels carry the label in the image. A label that was
    // merged away has count 0 and an empty list, and labels are not renumbered.
    Regions(MNMeanShiftImage& image) : m_image(image), m_width(image.width), m_height(image.height)
    {
        const std::size_t pixels = static_cast<std::size_t>(m_width * m_height);
        colours.resize(pixels);
        counts.assign(pixels, 0);
        members.resize(pixels);
    }

    // Packs y into the upper and x into the lower 16 bits: x = 3, y = 2 gives 131075, from which
    // xOf and yOf return 3 and 2. The side cap of 16384 keeps both parts in range.
    static std::uint32_t pack(std::uint64_t x, std::uint64_t y) { return static_cast<std::uint32_t>(y * 65536 + x); }
    static std::uint64_t xOf(std::uint32_t p) { return p & 0xFFFF; }
    static std::uint64_t yOf(std::uint32_t p) { return p >> 16; }

    // Moves all pixels of one region into another, which keeps its label and takes the mean
    // weighted by pixel counts. The two labels must differ, since the source is emptied at the
    // end; neighbours() ensures this by leaving out the label itself.
    void merge(std::int64_t from, std::int64_t into, bool singlePrecision)
    {
        auto& fromList = members[static_cast<std::size_t>(from)];
        auto& intoList = members[static_cast<std::size_t>(into)];
        for (std::uint32_t p : fromList)
            m_image.setLabelIndex(xOf(p), yOf(p), into);
        // Both counts are read before they are changed below, as they are the weights. One pixel
        // of value 10 merged into three of value 50 gives w = 0.25 and a new mean of 40.
        const double cf = static_cast<double>(counts[static_cast<std::size_t>(from)]);
        const double ci = static_cast<double>(counts[static_cast<std::size_t>(into)]);
        Colour& target = colours[static_cast<std::size_t>(into)];
        const Colour& source = colours[static_cast<std::size_t>(from)];
        // Small-region merging averages in float and similar-colour merging in double. The
        // rounding differs slightly, which can tip a later comparison that lies close to a
        // threshold.
        if (singlePrecision) {
            const float w = static_cast<float>(cf) / static_cast<float>(cf + ci);
            for (int c = 0; c < 4; ++c)
                target.v[c] = static_cast<float>(target.v[c]) * (1.0f - w) + static_cast<float>(source.v[c]) * w;
        } else {
            const double w = cf / (cf + ci);
            for (int c = 0; c < 4; ++c)
                target.v[c] = target.v[c] * (1.0 - w) + source.v[c] * w;
        }
        intoList.insert(intoList.end(), fromList.begin(), fromList.end());
        // Swapping with an empty vector gives the memory back, whereas clear() would keep the
        // capacity. With many merges those leftovers would add up.
        std::vector<std::uint32_t>().swap(fromList);
        counts[static_cast<std::size_t>(into)] += counts[static_cast<std::size_t>(from)];
        counts[static_cast<std::size_t>(from)] = 0;
        colours[static_cast<std::size_t>(from)] = Colour {};
        --live;
    }

    // Collects the distinct labels that touch the region along an edge, in the order they are met.
    // That order matters, because nearest() keeps the first of equally distant candidates. Each
    // pixel must already have a label, since the results are used as table indexes. The list is
    // empty when the region fills the whole picture.
    std::vector<std::int64_t> neighbours(std::int64_t label) const
    {
        std::vector<std::int64_t> found;
        auto look = [&](std::int64_t x, std::int64_t y) {
            if (x < 0 || y < 0 || x >= static_cast<std::int64_t>(m_width) || y >= static_cast<std::int64_t>(m_height))
                return;
            const std::int64_t other = m_image.getLabelIndex(static_cast<std::uint64_t>(x), static_cast<std::uint64_t>(y));
            if (other != label && std::find(found.begin(), found.end(), other) == found.end())
                found.push_back(other);
        };
        for (std::uint32_t p : members[static_cast<std::size_t>(label)]) {
            const auto x = static_cast<std::int64_t>(xOf(p));
            const auto y = static_cast<std::int64_t>(yOf(p));
            look(x - 1, y);
            look(x, y - 1);
            look(x, y + 1);
            look(x + 1, y);
        }
        return found;
    }

    // The nearest of the labels by colour (the first on equal distances) and its distance.
    std::pair<std::int64_t, float> nearest(std::int64_t label, const std::vector<std::int64_t>& candidates) const
    {
        // Stays -1 for an empty candidate list, which is not a usable index; both callers check
        // for that beforehand.
        std::int64_t best = -1;
        float bestDistance = 0;
        for (std::int64_t other : candidates) {
            const float d = distanceOf(colours[static_cast<std::size_t>(label)], colours[static_cast<std::size_t>(other)]);
            if (best < 0 || d < bestDistance) {
                best = other;
                bestDistance = d;
            }
        }
        return {best, bestDistance};
    }

    std::vector<Colour> colours;
    // Pixels per label; 0 means that the label is unused or was merged away, and the later stages
    // use this to skip it.
    std::vector<std::int64_t> counts;
    std::vector<std::vector<std::uint32_t>> members;
    // Number of labels handed out. Merging does not lower it, so it remains the upper bound for
    // loops over the tables, while live counts the regions still holding pixels.
    std::int64_t created = 0;
    std::int64_t live = 0;

private:
    MNMeanShiftImage& m_image;
    std::uint64_t m_width;
    std::uint64_t m_height;
};

} // namespace

void MNImageSegmentationGenerator::setFilterReplacementForTesting(FilterReplacement filter)
{
    filterReplacement() = std::move(filter);
}

void MNImageSegmentationGenerator::setCommandBufferFailureForTesting(std::function<bool(const char*)> failure)
{
    commandBufferFailure() = std::move(failure);
}

// Works in place: the pixel bytes take the region colours, the label plane receives an index per
// pixel, and a record is added per region. The label indexes must be negative on entry, because 0
// or more counts as already assigned. A cancel can leave filtered pixels and labels without
// records, so the image is complete only if the run was not cancelled.
void MNImageSegmentationGenerator::meanShiftSegmentImage(MNMeanShiftImage& image, std::int32_t spatialBandwidth,
                                                         float colorBandwidth,
                                                         std::int64_t minimumNumberOfPixelsPerSegmentationLabel,
                                                         const std::function<void(double)>& progress)
{
    const std::uint64_t width = image.width;
    const std::uint64_t height = image.height;
    // The sides are tested before the product, so width * height cannot overflow.
    if (width == 0 || height == 0 || !image.pixelBytes || width > kMaximumSide || height > kMaximumSide
        || width * height > kMaximumPixelCount)
        return;
    auto report = [&](double value) {
        if (progress)
            progress(value);
    };
    const std::int64_t pixelCount = static_cast<std::int64_t>(width * height);
    spatialBandwidth = std::clamp(spatialBandwidth, 1, 64);
    // NaN needs its own test because std::clamp would hand it through unchanged, and every later
    // comparison with it would be false.
    colorBandwidth = std::isnan(colorBandwidth) ? 0.5f : std::clamp(colorBandwidth, 0.5f, 200.0f);
    // Capped at the pixel count, so that a single region covering the whole picture does not count
    // as too small.
    const std::int64_t minimum = std::clamp<std::int64_t>(minimumNumberOfPixelsPerSegmentationLabel, 0, pixelCount);

    // Stage 1: filtering on the device, one command buffer per tile.
    registerKernelsOnce();
    auto device = MNDrawingContextProvider::metalDevice();
    auto queue = MNDrawingContextProvider::sharedMetalCommandQueue();
    auto function = MNDrawingContextProvider::lockedGetMetalFunctionWithNameFromLibrary("meanshift");
    std::shared_ptr<platform::gpu::Buffer> input, output;
    // Without a device, queue or kernel the buffers stay null, filtering is skipped and the
    // regions are grown from the unfiltered pixels.
    if (device && queue && function) {
        // The input wraps the image's own memory, so that memory has to stay in place until the
        // last tile is done. Results gather in a second buffer, and the image keeps its old pixels
        // until the final copy.
        input = device->newBufferWithBytesNoCopy(image.pixelBytes, static_cast<std::size_t>(image.pixelBytesLength), {});
        output = device->newBufferWithLength(static_cast<std::size_t>(image.pixelBytesLength),
                                             platform::gpu::StorageMode::Managed);
    }
    if (filterReplacement()) {
        filterReplacement()(image, spatialBandwidth, colorBandwidth);
        report(0.5);
    } else if (input && output) {
        // The CPU wrote the pixels, and the device has to be told before it reads them from a
        // managed buffer.
        input->didModifyRange(0, static_cast<std::size_t>(image.pixelBytesLength));
        const platform::gpu::GridSize threads {static_cast<std::uint32_t>(std::min<std::uint64_t>(width, 16)),
                                               static_cast<std::uint32_t>(std::min<std::uint64_t>(height, 16)), 1};
        // Rounds up so that a partial tile at the edge is counted: a width of 1000 gives (1000 +
        // 511) / 512 = 2 columns.
        const std::uint64_t columns = (width + kTileSide - 1) / kTileSide;
        const std::uint64_t rows = (height + kTileSide - 1) / kTileSide;
        const double tiles = static_cast<double>(columns * rows);
        std::uint64_t k = 0;
        const std::int32_t w = static_cast<std::int32_t>(width), h = static_cast<std::int32_t>(height);
        for (std::uint64_t x0 = 0; x0 < width && !isCanceled(); x0 += kTileSide)
            for (std::uint64_t y0 = 0; y0 < height && !isCanceled(); y0 += kTileSide) {
                auto commandBuffer = queue->commandBuffer();
                auto encoder = commandBuffer->computeCommandEncoder();
                auto pipeline = device->newComputePipelineState(function);
                encoder->setComputePipelineState(pipeline);
                encoder->setBuffer(input, 0, platform::gpu::kMeanShiftInput);
                encoder->setBuffer(output, 0, platform::gpu::kMeanShiftOutput);
                const std::int32_t tileX = static_cast<std::int32_t>(x0), tileY = static_cast<std::int32_t>(y0);
                // The kernel receives the size of the whole image as well as the origin of the
                // tile, as the dispatch grid itself starts at 0 for every tile.
                encoder->setBytes(&w, sizeof w, platform::gpu::kMeanShiftWidth);
                encoder->setBytes(&h, sizeof h, platform::gpu::kMeanShiftHeight);
                encoder->setBytes(&spatialBandwidth, sizeof spatialBandwidth, platform::gpu::kMeanShiftSpatialBandwidth);
                encoder->setBytes(&colorBandwidth, sizeof colorBandwidth, platform::gpu::kMeanShiftColorBandwidth);
                encoder->setBytes(&tileX, sizeof tileX, platform::gpu::kMeanShiftTileX);
                encoder->setBytes(&tileY, sizeof tileY, platform::gpu::kMeanShiftTileY);
                // Edge tiles are cut to what is left. At a width of 1000 the second column is 488
                // wide and needs (488 + 15) / 16 = 31 groups, which span 496 columns and so reach
                // past the edge.
                const std::uint64_t tw = std::min(kTileSide, width - x0);
                const std::uint64_t th = std::min(kTileSide, height - y0);
                encoder->dispatchThreadgroups(
                    platform::gpu::GridSize {static_cast<std::uint32_t>((tw + threads.width - 1) / threads.width),
                                             static_cast<std::uint32_t>((th + threads.height - 1) / threads.height), 1},
                    threads);
                encoder->endEncoding();
                commandBuffer->commit();
                // Waiting here runs the tiles one after another, which is what makes the progress
                // value and the cancel check between them meaningful.
                commandBuffer->waitUntilCompleted();
                if (commandBufferFailed(*commandBuffer, "calc"))
                    log("Mean Shift Calc " + std::string("command buffer failed on tile ") + std::to_string(x0) + ", "
                        + std::to_string(y0));
                ++k;
                report(static_cast<double>(k) * 0.5 / tiles);
            }
        if (!isCanceled()) {
            auto commandBuffer = queue->commandBuffer();
            auto blit = commandBuffer->blitCommandEncoder();
            // The output has managed storage, so what the device wrote must be synchronised before
            // the CPU reads contents(). If that fails, the image keeps its unfiltered pixels and
            // the later stages work on those.
            blit->synchronizeResource(output);
            blit->endEncoding();
            commandBuffer->commit();
            commandBuffer->waitUntilCompleted();
            if (commandBufferFailed(*commandBuffer, "blit"))
                log("Mean Shift Blit command buffer failed");
            else
                std::memcpy(image.pixelBytes, output->contents(), static_cast<std::size_t>(width * height * 4));
            report(0.5);
        }
    }
    if (isCanceled())
        return;

    // Stage 2: region growing from each unlabelled pixel, against the seed's colour.
    Regions regions(image);
    // Squared once here so that the growing loop can compare squared distances and needs no square
    // root per pixel.
    const float squaredBandwidth = colorBandwidth * colorBandwidth;
    std::vector<std::uint32_t> stack;
    for (std::uint64_t y = 0; y < height; ++y) {
        if (isCanceled())
            return;
        for (std::uint64_t x = 0; x < width; ++x) {
            // Already taken by a region that started earlier. The scan runs row by row, so labels
            // are numbered by the position of their first pixel.
            if (image.getLabelIndex(x, y) >= 0)
                continue;
            const std::int64_t label = regions.created++;
            ++regions.live;
            float seed[4];
            meanshift::labScaleOfBytes(image.getPixelPointer(x, y), seed);
            image.setLabelIndex(x, y, label);
            // The sum starts with the seed's colour while the count starts at 0; the seed is added
            // to the count after the loop, before the division.
            double sum[4] = {seed[0], seed[1], seed[2], seed[3]};
            auto& list = regions.members[static_cast<std::size_t>(label)];
            list.push_back(Regions::pack(x, y));
            std::int64_t count = 0;
            // An explicit stack replaces recursion, whose depth could reach the number of pixels
            // in a large flat area.
            stack.assign(1, Regions::pack(x, y));
            while (!stack.empty()) {
                const std::uint32_t p = stack.back();
                stack.pop_back();
                const auto px = static_cast<std::int64_t>(Regions::xOf(p));
                const auto py = static_cast<std::int64_t>(Regions::yOf(p));
                // Only edge neighbours are followed, so areas that touch at a corner remain
                // separate regions.
                const std::int64_t around[4][2] = {{px, py - 1}, {px - 1, py}, {px + 1, py}, {px, py + 1}};
                for (const auto& n : around) {
                    if (n[0] < 0 || n[1] < 0 || n[0] >= static_cast<std::int64_t>(width) || n[1] >= static_cast<std::int64_t>(height))
                        continue;
                    const auto nx = static_cast<std::uint64_t>(n[0]);
                    const auto ny = static_cast<std::uint64_t>(n[1]);
                    if (image.getLabelIndex(nx, ny) >= 0)
                        continue;
                    float colour[4];
                    meanshift::labScaleOfBytes(image.getPixelPointer(nx, ny), colour);
                    // Comparing with the seed and not with a running mean stops a region from
                    // creeping along a gradient: with a bandwidth of 10, each pixel lies less than
                    // 10 from the seed. A pixel refused here stays unlabelled and can join a later
                    // region or start one.
                    if (!(meanshift::squaredColorDistance(colour, seed) < squaredBandwidth))
                        continue;
                    // The label is set when the pixel is pushed, not when it is popped, so a pixel
                    // reachable from several sides is stacked and counted once.
                    image.setLabelIndex(nx, ny, label);
                    list.push_back(Regions::pack(nx, ny));
                    stack.push_back(Regions::pack(nx, ny));
                    ++count;
                    for (int c = 0; c < 4; ++c)
                        sum[c] += colour[c];
                }
            }
            ++count; // the seed
            regions.counts[static_cast<std::size_t>(label)] = count;
            for (int c = 0; c < 4; ++c)
                regions.colours[static_cast<std::size_t>(label)].v[c] = sum[c] / static_cast<double>(count);
        }
    }
    report(0.5);

    // Stage 3: regions below the minimum go into their nearest neighbour, however different.
    if (minimum > 0 && !isCanceled() && regions.created > 1) {
        // Each round takes the smallest size still below the minimum and merges the regions that
        // have it, then measures again. With a minimum of 200 and sizes 5, 5, 80 and 1000, the two
        // of 5 go first, and 80 is judged later by what it has become. Every completed round
        // removes at least one region, so the loop ends.
        while (!isCanceled()) {
            std::int64_t smallest = -1;
            for (std::int64_t l = 0; l < regions.created; ++l) {
                const std::int64_t c = regions.counts[static_cast<std::size_t>(l)];
                if (c > 0 && c < minimum && (smallest < 0 || c < smallest))
                    smallest = c;
            }
            if (smallest < 0)
                break;
            std::vector<std::int64_t> candidates;
            for (std::int64_t l = 0; l < regions.created; ++l) {
                const std::int64_t c = regions.counts[static_cast<std::size_t>(l)];
                if (c > 0 && c <= smallest)
                    candidates.push_back(l);
            }
            bool stuck = false;
            // A candidate that has gained pixels from another one in this round is still merged
            // when its turn comes, even if it now exceeds the smallest size.
            for (std::int64_t candidate : candidates) {
                if (regions.counts[static_cast<std::size_t>(candidate)] == 0)
                    continue; // merged into by an earlier candidate of this pass
                const auto around = regions.neighbours(candidate);
                // A region without neighbours is the whole picture and has nowhere to go; without
                // the flag the outer loop would pick it again forever.
                if (around.empty()) {
                    stuck = true;
                    break;
                }
                regions.merge(candidate, regions.nearest(candidate, around).first, true);
            }
            if (stuck || regions.live <= 1)
                break;
        }
    }
    const std::int64_t liveAfterSmall = regions.live;
    report(0.8);

    // Stage 4: neighbours closer than 0.9 x the bandwidth, three passes.
    for (int pass = 0; pass < 3; ++pass) {
        if (isCanceled() || regions.created < 1)
            break;
        // The labels are listed once per pass, and each is merged at most once in it. Merging
        // shifts the mean of the receiving region, so a later pass can find pairs that were too
        // far apart before.
        std::vector<std::int64_t> alive;
        for (std::int64_t l = 0; l < regions.created; ++l)
            if (regions.counts[static_cast<std::size_t>(l)] > 0)
                alive.push_back(l);
        for (std::int64_t label : alive) {
            if (isCanceled())
                break;
            if (regions.members[static_cast<std::size_t>(label)].empty())
                continue;
            const auto around = regions.neighbours(label);
            if (around.empty())
                continue;
            const auto [nearest, distance] = regions.nearest(label, around);
            // With a bandwidth of 10 the limit is 9. The current region goes into its nearest
            // neighbour whichever of the two is larger, and the neighbour's label survives.
            if (distance < 0.9f * colorBandwidth)
                regions.merge(label, nearest, false);
        }
    }
    const std::int64_t liveAfterSimilar = regions.live;
    report(0.95);

    // Stage 5: regions of nearly one colour anywhere in the picture share it.
    if (!isCanceled()) {
        // Marks regions whose colour has been settled, so that a region belongs to at most one
        // group and its colour is not replaced a second time.
        std::vector<bool> visited(static_cast<std::size_t>(regions.created), false);
        const float near = 0.33333334f * colorBandwidth;
        for (std::int64_t m = 0; m < regions.created; ++m) {
            if (regions.counts[static_cast<std::size_t>(m)] <= 0 || visited[static_cast<std::size_t>(m)])
                continue;
            std::vector<std::int64_t> group {m};
            // Members are compared with region m, not with each other, and need not touch it. With
            // a bandwidth of 9 the limit is about 3, so two members on opposite sides of m may lie
            // farther apart than that.
            for (std::int64_t other = 0; other < regions.created; ++other)
                if (other != m && !visited[static_cast<std::size_t>(other)] && regions.counts[static_cast<std::size_t>(other)] > 0
                    && distanceOf(regions.colours[static_cast<std::size_t>(m)], regions.colours[static_cast<std::size_t>(other)]) < near)
                    group.push_back(other);
            if (group.size() < 2)
                continue;
            std::sort(group.begin(), group.end());
            std::int64_t representative = group.front();
            // The region with the most pixels gives the colour. The strict comparison over rising
            // labels lets the lowest one win a tie: for sizes 300, 900 and 900 it is the second.
            for (std::int64_t member : group)
                if (regions.counts[static_cast<std::size_t>(member)] > regions.counts[static_cast<std::size_t>(representative)])
                    representative = member;
            const Colour colour = regions.colours[static_cast<std::size_t>(representative)];
            for (std::int64_t member : group) {
                visited[static_cast<std::size_t>(member)] = true;
                // Only the colour is shared; labels, counts and pixel lists stay separate, so the
                // group still yields one record per region.
                regions.colours[static_cast<std::size_t>(member)] = colour;
            }
        }
        report(1.0);
    }

    // Stage 6: every pixel takes its region's colour; a record per region.
    if (isCanceled())
        return;
    auto byte = [](double value) {
        // Rounds to the nearest integer and then limits to 0 ... 255, because converting an
        // out-of-range float to a byte is undefined.
        return static_cast<std::uint8_t>(std::clamp(std::round(static_cast<float>(value)), 0.0f, 255.0f));
    };
    std::int64_t owning = 0;
    for (std::uint64_t y = 0; y < height; ++y)
        for (std::uint64_t x = 0; x < width; ++x) {
            const std::int64_t label = image.getLabelIndex(x, y);
            if (label < 0)
                continue;
            const Colour& c = regions.colours[static_cast<std::size_t>(label)];
            std::uint8_t* p = image.getPixelPointer(x, y);
            // Takes the means back to the stored byte form, in which lightness is scaled by 2.55
            // and the two colour axes are offset by 128: lightness 40 becomes 102, and an axis
            // value of -20 becomes 108. The fourth channel is stored unscaled.
            p[0] = byte(static_cast<float>(c.v[0]) * 2.55f);
            p[1] = byte(static_cast<float>(c.v[1]) + 128.0f);
            p[2] = byte(static_cast<float>(c.v[2]) + 128.0f);
            p[3] = byte(c.v[3]);
            // The first pixel met with a label creates its record, so records are added in scan
            // order and merged-away labels get none. Label values can therefore have gaps and must
            // not be taken as positions in a dense list.
            if (!image.labelAtIndex(label)) {
                auto record = std::make_unique<MNMeanShiftImageLabel>(label);
                // Copied from the bytes just written, so that record and pixels agree exactly,
                // rounding included.
                std::memcpy(record->color, p, 4);
                record->pixelCount = regions.counts[static_cast<std::size_t>(label)];
                image.addLabel(std::move(record));
                ++owning;
            }
        }
    char summary[256];
    // The buffer size bounds the text, and the casts to long long match %lld on platforms where
    // std::int64_t is a plain long.
    std::snprintf(summary, sizeof summary,
                  "LABELS: %lld HR: %f (labels after very similar color merge count: %lld labels after small merge "
                  "count: %lld, original total %lld)",
                  static_cast<long long>(owning), static_cast<double>(colorBandwidth), static_cast<long long>(liveAfterSimilar),
                  static_cast<long long>(liveAfterSmall), static_cast<long long>(regions.created));
    log(summary);
}
