// The mean-shift segmentation (every stage: Lab conversion, filtering on the device, labelling,
// merges, write-back, conversion back) of a 1000 x 1000 photo at the vectorization's parameters
// for s = 1.25 (colour 11, spatial 9, minimum 312), on every core against one, and against a
// plain reference filter written here (the same rule as nested loops over the pixels and the
// whole square of the window, one thread, followed by the same labelling). Edge detection of the
// same photo on every core against one. Each pair is checked byte for byte before timing.
//
// The photo is the test picture of tests/fixtures/ml/enhance-photo.png (drawn by
// scripts/draw-enhance-test-photo.py), enlarged to 1000 x 1000; the benchmark runs from a build
// folder of the checkout, whose resources folder it finds.

#include "core/vectorize/MNEdgeDetectionController.h"
#include "core/vectorize/MNImageSegmentationGenerator.h"
#include "core/vectorize/MNMeanShiftImage.h"

#include "core/helpers/HVImageHelper.h"
#include "core/ml/enhance/ImageBytes.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/gpu/SegmentationKernels.h"
#include "platform/foundation/Bundle.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>

#include <cmath>
#include <thread>

namespace {

// Times the segmentation and the edge detection of one cached 1000 x 1000 photo, and refuses to
// time either until its variants agree. A segmentation run converts the photo to Lab, filters and
// labels it and converts it back; the plain filter enters the same path through a static hook on
// the generator, so only the filtering step differs. Every run goes through one wrapper that sets
// the thread limits around it. The agreement checks are cached in function statics, so their cost
// falls on the first benchmark that asks and stays outside the timed loops.
class BenchGenerator : public MNImageSegmentationGenerator {};

const std::vector<std::uint8_t>& photo()
{
    // Built on the first call, which the agreement checks make before any timed loop, so decoding
    // and resizing are not in the measured time.
    static const std::vector<std::uint8_t> bytes = [] {
        const platform::Image small = HVImageHelper::createImageRefFromFile(
            platform::Bundle::resourcesRoot() + "/../tests/fixtures/ml/enhance-photo.png");
        auto descriptor = MNImageDescriptor::initWithCGImageRef(small);
        descriptor->resizeImageUsingVImageToSize(platform::Size(1000, 1000));
        return enhance::bgraBytesOfImageDescriptor(*descriptor, 1000, 1000);
    }();
    return bytes;
}

// The same mode search as the kernel, written plainly: every pixel of the window's square is
// visited and its full distance computed.
void plainFilter(MNMeanShiftImage& image, std::int32_t radius, float bandwidth)
{
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    // The filter writes its result into pixelBytes as it goes, so it reads from this copy. Reading
    // the image itself would mix already filtered pixels into later windows and make the result
    // depend on the scan order.
    const std::vector<std::uint8_t> lab(image.pixelBytes, image.pixelBytes + std::size_t(width) * height * 4);
    // Distances stay squared, so the bandwidth is squared once: 11 gives 121.
    const float limit = bandwidth * bandwidth;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* start = lab.data() + (std::size_t(y) * width + x) * 4;
            // The lightness byte 0 to 255 is scaled to about 0 to 100, and a and b are stored with
            // an offset of 128. Alpha keeps its byte range.
            float px = float(x), py = float(y), cl = start[0] * 0.3921569f, ca = start[1] - 128.0f, cb = start[2] - 128.0f,
                  calpha = start[3];
            for (int step = 0; step < platform::gpu::kMeanShiftMaximumIterations; ++step) {
                // The window is centred on a whole pixel while px and py keep their fractions; a
                // position of 10.5 centres it on 11.
                const int cx = int(std::lround(px)), cy = int(std::lround(py));
                // The sums are whole numbers of raw positions and bytes, so they are exact and the
                // order of the visits cannot change them. Rounding only enters with the means.
                std::int64_t sx = 0, sy = 0, sl = 0, sa = 0, sb = 0, salpha = 0, count = 0;
                for (int dy = -radius; dy <= radius; ++dy)
                    for (int dx = -radius; dx <= radius; ++dx) {
                        // Cuts the square down to a disc. With radius 9 the offset (6, 6) gives 72
                        // and stays, while (7, 6) gives 85 and is left out.
                        if (dx * dx + dy * dy > radius * radius)
                            continue;
                        const int qx = cx + dx, qy = cy + dy;
                        // Pixels beyond the border are dropped, not mirrored, so count is smaller
                        // near an edge and the means are taken over fewer pixels.
                        if (qx < 0 || qy < 0 || qx >= width || qy >= height)
                            continue;
                        const std::uint8_t* q = lab.data() + (std::size_t(qy) * width + qx) * 4;
                        const float dl = q[0] * 0.3921569f - cl;
                        const float da = (q[1] - 128.0f) - ca;
                        const float db = (q[2] - 128.0f) - cb;
                        // Alpha weighs a third of the colour channels: an alpha difference of 33
                        // counts as 11, whose square 121 already reaches the limit for bandwidth
                        // 11.
                        const float dalpha = (q[3] - calpha) / 3.0f;
                        float distance = dl * dl;
                        // The grouping of this sum matters for equal bytes: adding the floats in
                        // another order can round differently and move a pixel across the limit.
                        distance += da * da + db * db + dalpha * dalpha;
                        if (distance >= limit)
                            continue;
                        sx += qx;
                        sy += qy;
                        sl += q[0];
                        sa += q[1];
                        sb += q[2];
                        salpha += q[3];
                        ++count;
                    }
                // No pixel was close enough in colour, so the last position and colour stand.
                // Leaving here also avoids the division by zero below.
                if (count == 0)
                    break;
                const float inverse = 1.0f / float(count);
                const float nx = float(sx) * inverse, ny = float(sy) * inverse, nl = float(sl) * inverse * 0.3921569f,
                            na = float(sa) * inverse - 128.0f, nb = float(sb) * inverse - 128.0f,
                            nalpha = float(salpha) * inverse;
                // Movement in position and in colour count together; the division by 9 is the
                // squared form of alpha's third.
                const float shift = (nx - px) * (nx - px) + (ny - py) * (ny - py) + (nl - cl) * (nl - cl)
                                    + (na - ca) * (na - ca) + (nb - cb) * (nb - cb) + (nalpha - calpha) * (nalpha - calpha) / 9.0f;
                // The new mean is taken over before the convergence test, so the final small step
                // is still part of the result.
                px = nx, py = ny, cl = nl, ca = na, cb = nb, calpha = nalpha;
                if (shift < platform::gpu::kMeanShiftConvergence)
                    break;
            }
            std::uint8_t* out = image.pixelBytes + (std::size_t(y) * width + x) * 4;
            // Undoes the scaling of the start values. Clamping comes before the cast because
            // converting a float outside the byte's range is undefined.
            out[0] = std::uint8_t(std::clamp(std::round(cl * 2.55f), 0.0f, 255.0f));
            out[1] = std::uint8_t(std::clamp(std::round(ca + 128.0f), 0.0f, 255.0f));
            out[2] = std::uint8_t(std::clamp(std::round(cb + 128.0f), 0.0f, 255.0f));
            // Alpha only steers the search; the pixel keeps its own alpha and not the mean.
            out[3] = start[3];
        }
}

std::vector<std::uint8_t> segment(bool plain)
{
    MNMeanShiftImage image(photo().data(), 1000, 1000);
    image.convertFromBGRtoLAB();
    if (plain)
        MNImageSegmentationGenerator::setFilterReplacementForTesting(plainFilter);
    BenchGenerator generator;
    generator.meanShiftSegmentImage(image, 9, 11.0f, 312, {});
    // The replacement is static and outlives this generator. Left in place, it would make later
    // runs with plain false use the reference filter too.
    MNImageSegmentationGenerator::setFilterReplacementForTesting({});
    image.convertFromLABtoBGR();
    return std::vector<std::uint8_t>(image.pixelBytes, image.pixelBytes + 1000 * 1000 * 4);
}

std::vector<std::uint8_t> edges()
{
    std::shared_ptr<MNImageDescriptor> mask;
    MNEdgeDetectionController::createEdgeRepresentationForMNImageDescriptor(
        MNImageDescriptor::initWithCGImageRef(platform::Image::createBGRAFromBytes(photo().data(), 1000, 1000)),
        [&](std::shared_ptr<MNImageDescriptor> result) { mask = result; });
    // The mask is read right after the call, so only a result delivered before it returns counts.
    // No mask gives an empty vector, which the agreement check rejects.
    return mask ? enhance::bgraBytesOfImageDescriptor(*mask, 1000, 1000) : std::vector<std::uint8_t> {};
}

std::size_t cores()
{
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1 here; a machine
    // with 96 threads is held to 64.
    return std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), 64);
}

template <class Run> std::vector<std::uint8_t> onThreads(std::size_t threads, const Run& run)
{
    // The limit lasts until this object is destroyed at the end of the function. TBB applies the
    // smallest of the limits alive, so an outer, lower one would win.
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    // The edge detector has a worker count of its own, set beside the TBB limit. It is static, so
    // it has to be set back by hand after the run.
    MNEdgeDetectionController::setMaximumWorkersForTesting(threads);
    auto result = run();
    MNEdgeDetectionController::setMaximumWorkersForTesting(0);
    return result;
}

bool segmentationsAgree()
{
    static const bool agree = [] {
        const auto one = onThreads(1, [] { return segment(false); });
        const auto all = onThreads(cores(), [] { return segment(false); });
        const auto plain = onThreads(1, [] { return segment(true); });
        // Comparing both others with the one-thread result is enough: it makes them equal to each
        // other as well.
        return !one.empty() && one == all && one == plain;
    }();
    return agree;
}

void runSegmentation(benchmark::State& state, std::size_t threads, bool plain)
{
    if (!segmentationsAgree()) {
        state.SkipWithError("one thread, every core and the plain reference do not give the same bytes");
        return;
    }
    for (auto _ : state) {
        auto bytes = onThreads(threads, [plain] { return segment(plain); });
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["threads"] = double(threads);
}

void BM_Segment1000x1000AtS125_OneThread(benchmark::State& state) { runSegmentation(state, 1, false); }
void BM_Segment1000x1000AtS125_AllThreads(benchmark::State& state) { runSegmentation(state, cores(), false); }
void BM_Segment1000x1000AtS125_PlainReferenceOneThread(benchmark::State& state) { runSegmentation(state, 1, true); }

// Wall time drives the report, and process CPU time adds up the work of all threads instead of the
// calling thread alone.
BENCHMARK(BM_Segment1000x1000AtS125_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(2);
BENCHMARK(BM_Segment1000x1000AtS125_AllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(2);
BENCHMARK(BM_Segment1000x1000AtS125_PlainReferenceOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(2);

void runEdges(benchmark::State& state, std::size_t threads)
{
    static const bool agree = [] {
        const auto one = onThreads(1, edges);
        // The run on every core only starts if the first one gave a mask.
        return !one.empty() && one == onThreads(cores(), edges);
    }();
    if (!agree) {
        state.SkipWithError("one thread and every core do not give the same mask");
        return;
    }
    for (auto _ : state) {
        auto bytes = onThreads(threads, edges);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["threads"] = double(threads);
}

void BM_EdgeDetection1000x1000_OneThread(benchmark::State& state) { runEdges(state, 1); }
void BM_EdgeDetection1000x1000_AllThreads(benchmark::State& state) { runEdges(state, cores()); }

BENCHMARK(BM_EdgeDetection1000x1000_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_EdgeDetection1000x1000_AllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);

} // namespace
