// Lit reliefs:
// - a 1,024 x 1,024 sphere map of four lights, all threads against one (the same bytes first),
//   and a second request at the same rotation (the cache) against a fresh render;
// - the material application and the bevel painter on the heightmap of a 2,048 x 2,048 soft
//   star, all threads and one thread, against a plain one-thread loop of the same per-pixel
//   formula written here (after the same smoothing); each must give the painter's bytes. Both
//   paint into cleared pixels made as the filters make them, so both pay the same for them;
// - 100 shapes with an inner bevel and a shaded-material fill moved together with a kept
//   compositor (only their geometry changes), and the full rebuild of those shapes by a new
//   compositor.
// The CPU column of the whole-process timings counts every worker thread.

#include "core/compositor/MNCompositor.h"
#include "core/filters/fills/MNInnerBevelFilter.h"
#include "core/filters/fills/MNReliefSupport.h"
#include "core/filters/fills/MNShadedMaterial.h"
#include "core/filters/fills/MNShadedMaterialFilter.h"
#include "core/helpers/HVImageHelper.h"
#include "core/helpers/HVImageHelperHeightmap.h"
#include "core/helpers/HVNormalValue.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNColorHandle.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The workers a parallel loop started now may use (the limit of a global control included).
double threadsNow()
{
    // The arena's own concurrency need not reflect a limit set through a global control, so the
    // smaller of the two is taken: a 16-slot arena under a limit of 1 reports 1. The value holds
    // only for the moment of the call, so the benchmarks read it while their limit is still alive.
    return double(std::min<std::size_t>(std::size_t(tbb::this_task_arena::max_concurrency()),
                                        tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism)));
}

// --- Sphere maps -------------------------------------------------------------------------------------

const std::shared_ptr<MNShadedMaterial>& fourLights()
{
    // Built on first use and kept for the process, so the sphere benchmarks share one material and
    // with it one cached map.
    static const std::shared_ptr<MNShadedMaterial> material = [] {
        auto made = MNShadedMaterial::create();
        made->setBackgroundColor(platform::Color::rgb(0.2, 0.12, 0.05, 1));
        // Each row is a normal (x, y, z) followed by red, green and blue; alpha is fixed at 1
        // below.
        const float lights[4][6] = {{-0.6f, -0.5f, 0.6f, 1, 0.85f, 0.4f},
                                    {0.6f, 0.5f, 0.5f, 0.9f, 0.5f, 0.1f},
                                    {0.1f, -0.8f, 0.4f, 1, 1, 1},
                                    {-0.7f, 0.6f, 0.3f, 0.3f, 0.5f, 1}};
        for (const auto& l : lights) {
            auto light = MNShadedMaterialLight::create(made);
            light->setNormal(HVNormalValue::create(l[0], l[1], l[2]));
            light->colorHandle()->setNewOrEqualColorWithRAndGAndBAndA(l[3], l[4], l[5], 1);
            light->setFocus(0.8f);
            light->setTransmittance(0.2f);
            light->setClamp(0.1f);
            made->addLight(light);
        }
        return made;
    }();
    return material;
}

platform::Image renderMap()
{
    // Works from the render values, not from the material, so each call renders anew. Size and
    // rotation 20 must match those of the cached request, whose bytes are compared with this
    // picture.
    return MNShadedMaterial::renderSphereMapWithRenderValuesWithWidthAndHeightWithRotation(*fourLights()->renderValues(),
                                                                                          1024, 1024, 20);
}

void checkMapBytes()
{
    // The library may call a benchmark function several times while it settles the iteration
    // count, and several benchmarks ask for this check; the flag keeps it to one run per process.
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    Bytes one;
    {
        // The limit ends with this block. The render after it must be outside, or both pictures
        // would come from one thread and the comparison would prove nothing.
        tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
        one = renderMap().copyBytes();
    }
    // Vector comparison covers the length as well as each byte. A mismatch ends the whole process,
    // so no timing is reported for a wrong picture.
    if (renderMap().copyBytes() != one) {
        std::cerr << "the sphere map differs between one thread and many\n";
        std::abort();
    }
}

void BM_SphereMapAllThreads(benchmark::State& state)
{
    checkMapBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(renderMap().data());
    state.SetLabel("1,024 x 1,024, four lights, all threads");
    state.counters["threads"] = threadsNow();
}
// Real time drives the iteration count, while CPU time is summed over the process: eight threads
// busy for 10 ms show about 10 ms of time and 80 ms of CPU.
BENCHMARK(BM_SphereMapAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_SphereMapOneThread(benchmark::State& state)
{
    // Must come before the limit below. With the limit already in force the check's "many threads"
    // render would also run on one thread.
    checkMapBytes();
    // Lives until the function returns, so it covers the loop and also the thread count read at
    // the end, which is therefore 1.
    tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderMap().data());
    state.SetLabel("1,024 x 1,024, four lights, one thread");
    state.counters["threads"] = threadsNow();
}
BENCHMARK(BM_SphereMapOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_SphereMapCachedRequest(benchmark::State& state)
{
    const auto& material = fourLights();
    // This untimed request makes sure the map is in the cache, so the loop measures hits alone,
    // even when no other benchmark ran before.
    const platform::Image first = material->sphereMapWithSuggestedSizeWithRotation({1024, 1024}, 20);
    if (first.copyBytes() != renderMap().copyBytes()) {
        std::cerr << "the cached map is not the rendered map\n";
        std::abort();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(material->sphereMapWithSuggestedSizeWithRotation({1024, 1024}, 20).data());
    state.SetLabel("a second request at the same rotation, from the cache");
    state.counters["threads"] = threadsNow();
}
BENCHMARK(BM_SphereMapCachedRequest)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_SphereMapFreshRequest(benchmark::State& state)
{
    const auto& material = fourLights();
    for (auto _ : state) {
        // The drop is inside the timed loop, so its cost is part of the figure. Without it, every
        // iteration after the first would be a cache hit.
        material->dropCachedSphereMap();
        benchmark::DoNotOptimize(material->sphereMapWithSuggestedSizeWithRotation({1024, 1024}, 20).data());
    }
    state.SetLabel("a request after the cache was dropped, all threads");
    state.counters["threads"] = threadsNow();
}
// Uses the same unit as the cached request so the two rows can be read side by side.
BENCHMARK(BM_SphereMapFreshRequest)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

// --- Material application and bevel painter ------------------------------------------------------------

constexpr int kSide = 2048;

// The painters' destination: cleared pixels as the filters allocate them.
using Pixels = std::shared_ptr<std::uint8_t>;

Pixels clearPixels()
{
    return MNReliefSupport::newClearPixels(kSide, kSide);
}

bool samePixels(const Pixels& a, const Pixels& b)
{
    // A null buffer counts as a difference, so two failed allocations never pass as equal. The
    // comparison takes rows to be tightly packed: 2,048 x 2,048 x 4 = 16,777,216 bytes.
    return a && b && std::memcmp(a.get(), b.get(), std::size_t(kSide) * kSide * 4) == 0;
}

// The input shared by painters and plain loops: a BGRA mask of which only alpha is used, one
// height per mask pixel, the largest of those heights, and the sphere map to sample.
struct Relief {
    platform::Image mask;
    HVImageHelper::Heightmap heights;
    float largest = 0;
    platform::Image sphere;
};

const Relief& relief()
{
    // Made once; the first caller pays for it. The painters' check runs ahead of the timed loops,
    // so this work stays out of the figures.
    static const Relief made = [] {
        Bytes bytes(std::size_t(kSide) * kSide * 4, 0);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const double cx = x + 0.5 - kSide / 2.0, cy = y + 0.5 - kSide / 2.0;
                // The outline's radius swings seven times around the centre, between 0.17 and 0.43
                // of the side, about 348 to 881 pixels. It stays inside the 1,024 pixels from
                // centre to border, so the star is not cut off.
                const double edge = kSide * (0.3 + 0.13 * std::cos(7 * std::atan2(cy, cx)));
                // Only alpha is written. It ramps over one pixel across the outline: a pixel
                // centre 0.25 inside gives 0.75, stored as 191, one 0.5 or more outside gives 0.
                bytes[(std::size_t(y) * kSide + x) * 4 + 3] = std::uint8_t(std::clamp(edge - std::hypot(cx, cy) + 0.5, 0.0, 1.0) * 255);
            }
        Relief r;
        r.mask = platform::Image::createBGRAFromBytes(bytes.data(), kSide, kSide);
        // The same call fills in the largest height, from which the material's radius is derived.
        r.heights = *HVImageHelper::heightmapFromMaskImageAndLargestValue(r.mask, &r.largest);
        r.sphere = MNShadedMaterial::renderSphereMapWithRenderValuesWithWidthAndHeightWithRotation(
            *fourLights()->renderValues(), 1024, 1024, 0);
        return r;
    }();
    return made;
}

// Relative to the largest height, so the radius follows the relief if the side or the star
// changes.
constexpr float kRadiusFraction = 0.7f;
// The lowest factor a normal is scaled by, so high ground keeps a tenth of its slope.
constexpr float kRounding = 0.1f;
// The weight of the pixel's position against its normal when the map is sampled: 35% position, 65%
// normal.
constexpr float kDistribution = 0.35f;

// The constants, the smooth factor 1.0 and the rectangle given here are repeated in the plain
// loop's arithmetic. Change one side alone and the byte comparison aborts the run.
Pixels applyMaterial()
{
    const Relief& r = relief();
    Pixels bytes = clearPixels();
    HVImageHelper::
        applyShadedMaterialInContextWithBytesAndHeightmapWithLargestHeightmapValueAndMaskAndUseAlphaValueFromMaskAndShadedImageAndBevelTypeAndRadiusAndSmoothFactorAndFurtherRoundingFactorAndDistributionFactorAndDistributionRect(
            nullptr, bytes.get(), r.heights, r.largest, r.mask, true, r.sphere, 0, kRadiusFraction * r.largest, 1.0f,
            kRounding, kDistribution, platform::Rect(0, 0, kSide, kSide));
    return bytes;
}

// The application's per-pixel formula as a plain loop, row by row on one thread.
Pixels plainMaterialLoop()
{
    const Relief& r = relief();
    Pixels bytes = clearPixels();
    // The factor must equal the smooth factor handed to the painter. Smoothing is part of the
    // timed work on both sides.
    const std::vector<float> smoothed = smoothedHeightmap(r.heights.data(), kSide, kSide, 1.0f);
    const float radius = kRadiusFraction * r.largest;
    const int sw = r.sphere.width(), sh = r.sphere.height();
    const std::uint8_t* sphere = r.sphere.data();
    const std::uint8_t* mask = r.mask.data();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const std::size_t i = std::size_t(y) * kSide + x;
            // Multiplies by a rounded 1/255, as a float. Results are compared byte for byte, so
            // even a division by 255 here could tip a truncated value.
            const float a = float(mask[i * 4 + 3]) * 0.003921569f;
            // Uncovered pixels are skipped and keep their cleared bytes.
            if (!(a > 0))
                continue;
            const float c = r.heights[i];
            float nx = 0, ny = 0;
            const HeightmapNormal n = heightmapSurfaceNormal(r.heights.data(), smoothed.data(), kSide, kSide, x, y);
            // The slope fades as the height nears the radius: height 0 gives 1, half the radius
            // gives 0.5, and from 0.9 of the radius upwards the floor of 0.1 applies, also where
            // the quotient turns negative.
            const float k = std::max(kRounding, (radius - c) / radius);
            nx = std::clamp(n.x * k, -1.0f, 1.0f);
            ny = std::clamp(n.y * k, -1.0f, 1.0f);
            // Maps the pixel to -1..1 around the centre: x = 0 gives -1, x = 1,024 gives 0. The
            // vertical value is flipped, so the top row gives 1.
            float dx = (float(x) - kSide * 0.5f) / (kSide * 0.5f);
            float dy = (float(kSide - y) - kSide * 0.5f) / (kSide * 0.5f);
            const float q = dx * dx + dy * dy;
            // Pulls positions near or beyond the unit circle back to it, since the map shows a
            // sphere. The corner (-1, 1) has q = 2 and a pull of about 0.698, giving length 0.99.
            // At q = 0.95 the pull is 1, so there is no jump.
            if (q >= 0.95f) {
                const float pull = 1.0f / std::sqrt(q + 0.05f);
                dx *= pull, dy *= pull;
            }
            // The halves are integer divisions. For a width of 1,024 they are 511 and 512, so -1,
            // 0 and 1 land on columns 1, 512 and 1,023.
            const int normalColumn = int(nx * float((sw - 1) / 2) + float(sw / 2));
            const int normalRow = int(ny * float((sh - 1) / 2) + float(sh / 2));
            // Blends the position's column with the normal's: a flat pixel in the middle gets
            // about 179.2 + 332.8 = 512. The clamp keeps the index inside the map.
            const int column = std::clamp(int(float(sw) * kDistribution * (0.5f * dx + 0.5f) + float(normalColumn) * (1 - kDistribution)), 0, sw - 1);
            // The position's share is turned over, so the top of the picture samples from row 0;
            // the normal's share is used as it stands.
            const int row = std::clamp(int((float(sh) - (0.5f * dy + 0.5f) * float(sh)) * kDistribution + float(normalRow) * (1 - kDistribution)), 0, sh - 1);
            const std::uint8_t* p = sphere + std::size_t(row) * r.sphere.bytesPerRow() + std::size_t(column) * 4;
            std::uint8_t* d = bytes.get() + i * 4;
            // Source-over with the sample weakened by the mask. For an opaque sample and mask
            // alpha 128, a channel of 200 becomes 100. Each pixel is written once onto cleared
            // bytes, so the old value adds nothing here.
            const float rest = 1.0f - float(p[3]) / 255.0f * a;
            for (int ch = 0; ch < 4; ++ch)
                d[ch] = std::uint8_t(std::min(255.0f, float(p[ch]) * a + float(d[ch]) * rest));
        }
    return bytes;
}

// In the heightmap's own units, unlike the material's radius, which is a fraction of the largest
// height.
constexpr float kBevelRadius = 60;

Pixels applyBevel()
{
    const Relief& r = relief();
    Pixels bytes = clearPixels();
    // The angles 225 and 20, both colours, the radius and the smooth factor recur in the plain
    // loop and must stay equal there.
    HVImageHelper::
        applyBevelInContextWithBytesAndHeightmapWithLargestHeightmapValueAndMaskAndRadiusAndLightAngleAndZAngleAndBevelTypeAndLightColorAndShadowColorAndSmoothFactorAndIsInnerBevel(
            nullptr, bytes.get(), r.heights, r.largest, r.mask, kBevelRadius, 225, 20, 0, platform::Color::rgb(1, 0.9, 0.6, 1),
            platform::Color::rgb(0.1, 0, 0.2, 0.8), 1.0f, true);
    return bytes;
}

// The bevel painter's per-pixel formula as a plain loop, row by row on one thread.
Pixels plainBevelLoop()
{
    const Relief& r = relief();
    Pixels bytes = clearPixels();
    const std::vector<float> smoothed = smoothedHeightmap(r.heights.data(), kSide, kSide, 1.0f);
    // Taken from the helper itself, so the comparison covers the shading per pixel, not an
    // independent derivation of this direction.
    const auto l = HVImageHelper::bevelLightDirectionForLightAngleAndZAngle(225, 20);
    // Red, green and blue on a 0..255 scale, then alpha on 0..1, because alpha enters the strength
    // below while the colours are blended as bytes.
    const float light[4] = {255.0f, 0.9f * 255.0f, 0.6f * 255.0f, 1.0f};
    const float shadow[4] = {0.1f * 255.0f, 0, 0.2f * 255.0f, 0.8f};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const std::size_t i = std::size_t(y) * kSide + x;
            const float a = float(r.mask.data()[i * 4 + 3]) * 0.003921569f;
            if (!(a > 0))
                continue;
            const float c = r.heights[i];
            float nx = 0, ny = 0, nz = 1;
            // Above the radius the surface counts as flat, with normal (0, 0, 1), and no surface
            // normal is computed. Such pixels are still lit, by the light's z component alone.
            if (!(c > kBevelRadius)) {
                const HeightmapNormal n = heightmapSurfaceNormal(r.heights.data(), smoothed.data(), kSide, kSide, x, y);
                // Blends the normal towards (0, 0, 1) with height: at height 15, s is 45 / 60 =
                // 0.75 and nz is 0.75 n.z + 0.25. The result is not brought back to unit length.
                const float s = std::max((kBevelRadius - c) / kBevelRadius, 0.0f);
                nx = n.x * s, ny = n.y * s, nz = n.z * s + (1 - s);
            }
            const float d = nx * l[0] + ny * l[1] + nz * l[2];
            // The sign of the dot product selects the colour and its size the strength. With d =
            // -0.5 under full coverage, the shadow's strength is 0.5 x 0.8 = 0.4, which gives a
            // cleared pixel alpha 102.
            const float* paint = d >= 0 ? light : shadow;
            const float k = std::min(d >= 0 ? d : -d, 1.0f) * paint[3] * a;
            if (!(k > 0))
                continue;
            std::uint8_t* p = bytes.get() + i * 4;
            // The pixel is BGRA and the colour arrays are RGB, hence index 2 first and index 0
            // last.
            p[0] = std::uint8_t(std::min(255.0f, paint[2] * k + float(p[0]) * (1 - k)));
            p[1] = std::uint8_t(std::min(255.0f, paint[1] * k + float(p[1]) * (1 - k)));
            p[2] = std::uint8_t(std::min(255.0f, paint[0] * k + float(p[2]) * (1 - k)));
            p[3] = std::uint8_t(std::min(255.0f, 255.0f * k + float(p[3]) * (1 - k)));
        }
    return bytes;
}

// Takes the one-thread painter as reference and holds the many-thread painter and the plain loop
// against it, for material and bevel. A change to a painter's formula needs the same change in its
// plain loop, down to the float operations, or the run aborts.
void checkPainters()
{
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    Pixels material, bevel;
    {
        // Confined to this block so that the painter calls in the comparisons below run with all
        // threads.
        tbb::global_control single(tbb::global_control::max_allowed_parallelism, 1);
        material = applyMaterial();
        bevel = applyBevel();
    }
    if (!samePixels(applyMaterial(), material) || !samePixels(plainMaterialLoop(), material)) {
        std::cerr << "the material application differs from one thread or from the plain loop\n";
        std::abort();
    }
    if (!samePixels(applyBevel(), bevel) || !samePixels(plainBevelLoop(), bevel)) {
        std::cerr << "the bevel painter differs from one thread or from the plain loop\n";
        std::abort();
    }
}

template <Pixels (*Work)()>
void paint(benchmark::State& state, int threads, const char* label)
{
    // Has to precede the limit, since it compares against a many-thread run. It also builds the
    // relief before timing starts.
    checkPainters();
    // Stays empty for 0 threads, which leaves the default parallelism. Otherwise it lives to the
    // end of the function, so the reported thread count reflects it.
    std::optional<tbb::global_control> limit;
    if (threads > 0)
        limit.emplace(tbb::global_control::max_allowed_parallelism, threads);
    // Each iteration allocates its pixels, fills them and frees them when the temporary goes, so
    // allocation and release are timed for painters and loops alike.
    for (auto _ : state)
        benchmark::DoNotOptimize(Work().get());
    state.SetLabel(label);
    state.counters["threads"] = threadsNow();
}

void BM_MaterialApplicationAllThreads(benchmark::State& s) { paint<applyMaterial>(s, 0, "2,048 x 2,048 star, all threads"); }
void BM_MaterialApplicationOneThread(benchmark::State& s) { paint<applyMaterial>(s, 1, "2,048 x 2,048 star, one thread"); }
// The limit of 1 also binds any parallel work inside the smoothing helper, keeping this a true
// one-thread baseline.
void BM_MaterialPlainLoopOneThread(benchmark::State& s) { paint<plainMaterialLoop>(s, 1, "the formula as a plain loop"); }
void BM_BevelPainterAllThreads(benchmark::State& s) { paint<applyBevel>(s, 0, "2,048 x 2,048 star, all threads"); }
void BM_BevelPainterOneThread(benchmark::State& s) { paint<applyBevel>(s, 1, "2,048 x 2,048 star, one thread"); }
void BM_BevelPlainLoopOneThread(benchmark::State& s) { paint<plainBevelLoop>(s, 1, "the formula as a plain loop"); }
// The share of the figures above that is the destination alone.
void BM_ClearPixelsAllThreads(benchmark::State& s) { paint<clearPixels>(s, 0, "2,048 x 2,048 cleared pixels, all threads"); }
void BM_ClearPixelsOneThread(benchmark::State& s) { paint<clearPixels>(s, 1, "2,048 x 2,048 cleared pixels, one thread"); }
BENCHMARK(BM_ClearPixelsAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_ClearPixelsOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_MaterialApplicationAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_MaterialApplicationOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_MaterialPlainLoopOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_BevelPainterAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_BevelPainterOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_BevelPlainLoopOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- A hundred bevelled, shaded shapes ---------------------------------------------------------------

struct Shapes {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::vector<std::shared_ptr<MNRectObject>> shapes;

    // Lays the shapes out on a 10 x 10 grid with a pitch of 110: shape 37 sits in column 7, row 3,
    // at offset (770, 330). Each shape gets its own two filters, so none is shared.
    Shapes()
    {
        canvas->setSize(platform::Size(1200, 1200));
        for (int i = 0; i < 100; ++i) {
            auto shape = std::make_shared<MNRectObject>();
            shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            shape->setMaskTransform(platform::AffineTransform(90, 0, 0, 60, 110.0 * (i % 10), 110.0 * (i / 10)));
            canvas->addObject(shape);
            // The casts give both elements one type, which the braced list needs. The collection
            // chooses where each filter goes, so this order is not necessarily the final one.
            for (auto filter : {std::static_pointer_cast<MNBaseFilter>(MNBaseFilter::createNewFilter<MNShadedMaterialFilter>()),
                                std::static_pointer_cast<MNBaseFilter>(MNBaseFilter::createNewFilter<MNInnerBevelFilter>())})
                shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(filter, shape);
            shapes.push_back(shape);
        }
    }
};

Shapes& shapes()
{
    // Both benchmarks below work on this one canvas, so positions changed by the first carry over
    // to the second.
    static Shapes made;
    return made;
}

std::shared_ptr<MNCompositor> newCompositor()
{
    auto compositor = MNCompositor::create(shapes().canvas, nullptr, 0);
    // Rebuilds are left to the explicit synchronous calls, so the moves themselves do not set off
    // work outside the measured step.
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    return compositor;
}

void BM_MoveHundredReliefShapes(benchmark::State& state)
{
    auto compositor = newCompositor();
    // The first, full build is done before the loop, so the iterations measure updates of a
    // compositor that already holds the shapes.
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    double dx = 1;
    for (auto _ : state) {
        // All hundred shapes move before the single rebuild that follows, so one iteration is one
        // update for the whole group.
        for (const auto& shape : shapes().shapes)
            shape->moveByDelta(dx, 0);
        // Alternating +1 and -1 makes every iteration a real change without the shapes wandering
        // off the canvas.
        dx = -dx;
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    }
    // Outside the loop here, whereas the full-rebuild benchmark tears down inside it.
    compositor->teardown();
    state.SetLabel("kept compositor, 100 shapes with a bevel and a shaded fill moved together");
    state.counters["threads"] = threadsNow();
}
BENCHMARK(BM_MoveHundredReliefShapes)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_RebuildHundredReliefShapes(benchmark::State& state)
{
    for (auto _ : state) {
        // Creation, first build and teardown all fall within the timing. The shapes stay put, so
        // only the compositor is new each time.
        auto compositor = newCompositor();
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        compositor->teardown();
    }
    state.SetLabel("new compositor, 100 shapes with a bevel and a shaded fill, full rebuild");
    state.counters["threads"] = threadsNow();
}
BENCHMARK(BM_RebuildHundredReliefShapes)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
