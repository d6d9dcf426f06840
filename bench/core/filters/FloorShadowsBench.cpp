// The floor shadows against plain baselines in the same run:
// - the reflection's pixel passes (1,024 rows mirrored, faded and tinted, then rippled) over a
//   2,048 x 1,024 source, against one-thread loops of the same formulas; the bytes must be equal;
// - the flat shadow's path work on 1,000 five-pointed stars (walking each outline, sweeping the
//   edges that face the direction, subtracting the star) against the subtraction of the same swept
//   quadrilaterals alone; the shadows must have the same bounds;
// - the perspective shadow's content pass on a 500 x 500 point square at scale 2 against the drop
//   shadow's on the same square; both must make an image.
// Wall time and the whole process's CPU time are reported with the number of hardware threads.

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/filters/shadows/MNFlatShadowFilter.h"
#include "core/filters/shadows/MNPerspectiveShadowFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/HVImageHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/helpers/MNPathDescriptorStructuredIterator.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"

#include "platform/graphics/Path.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <numbers>
#include <thread>

namespace {

// --- Reflection rows ------------------------------------------------------------------------------

constexpr int kWidth = 2048;
constexpr int kHeight = 1024;
// In baseline() kStrength is the largest sideways shift in pixels. The phase grows by kFrequency *
// 0.1 = 0.07 radians a row, so one wave spans about 90 rows. kOffset is a fraction of the height:
// 0.3 * 1,024 starts the wave 307.2 rows in.
constexpr float kStrength = 6, kFrequency = 0.7f, kOffset = 0.3f;

// Built once and read by both sides, so the check's first call pays for it and the timed loops do
// not. Colours are premultiplied in the order blue, green, red, alpha: each is alpha times a
// factor of at most 1, so none exceeds its alpha.
const std::vector<std::uint8_t>& sourcePixels()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> b(std::size_t(kWidth) * kHeight * 4);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                std::uint8_t* p = b.data() + (std::size_t(y) * kWidth + x) * 4;
                // Alpha steps by 7 from one pixel to the next, which gives the ripple's blending
                // between neighbours something to change. At x = 100, y = 10 it is 730 % 256 =
                // 218, with red 109, green 22 and blue 109.
                const std::uint8_t a = std::uint8_t((x * 7 + y * 3) % 256);
                p[3] = a;
                p[2] = std::uint8_t(a * ((x % 200) / 199.0));
                p[1] = std::uint8_t(a * ((y % 100) / 99.0));
                p[0] = std::uint8_t(a / 2);
            }
        return b;
    }();
    return bytes;
}

// Opacity runs from 0.75 to 0 over the whole height. These opacities and the tint are written out
// again in baseline(), so a change here needs the same change there or checkReflectionAgrees()
// aborts.
platform::Image ours()
{
    return HVImageHelper::
        reflectionImageForImageInContextWithBytesWithContextSizeAndReflectionHeightAndStartOpacityAndEndOpacityAndOpacityStartDistanceAndPlatformTintColorAndWaveDistorsionStrengthAndWaveDistorsionFrequencyAndWaveDistorsionOffset(
            nullptr, sourcePixels().data(), platform::Size(kWidth, kHeight), kHeight, 0.75f, 0.f, 0,
            platform::Color::rgb(1, 0.8, 0.6, 1), kStrength, kFrequency, kOffset);
}

// The same formulas as plain loops on one thread.
std::vector<std::uint8_t> baseline()
{
    // Two passes in a fixed order: mirror, fade and tint into bytes, then ripple those bytes in
    // place. Values are cut to whole bytes between the passes, so merging them would give other
    // results.
    const auto& in = sourcePixels();
    const int n = kHeight;
    std::vector<std::uint8_t> out(std::size_t(kWidth) * n * 4, 0);
    const float tr = 1, tg = 0.8f, tb = 0.6f;
    for (int i = 0; i < n; ++i) {
        // d stops at 1,023/1,024 and never reaches 1. Row 512 has d = 0.5 and opacity 0.375, so an
        // alpha of 200 becomes 75.
        const double d = double(i) / double(n);
        const float o = float(0.75f + (0.f - 0.75f) * d);
        // Row 0 reads the last source row, 1,023, and row 1,023 reads row 0.
        const std::uint8_t* src = in.data() + std::size_t(kHeight - 1 - i) * kWidth * 4;
        std::uint8_t* dst = out.data() + std::size_t(i) * kWidth * 4;
        for (int x = 0; x < kWidth; ++x) {
            // The casts truncate and do not round, and the products are in float. Byte equality
            // with the filter's picture rests on both. Alpha takes the opacity but not the tint.
            dst[x * 4 + 0] = std::uint8_t(float(src[x * 4 + 0]) * o * tb);
            dst[x * 4 + 1] = std::uint8_t(float(src[x * 4 + 1]) * o * tg);
            dst[x * 4 + 2] = std::uint8_t(float(src[x * 4 + 2]) * o * tr);
            dst[x * 4 + 3] = std::uint8_t(float(src[x * 4 + 3]) * o);
        }
    }
    // The ripple reads from this copy of the row, since it would otherwise read pixels it had
    // already overwritten. The row is cleared first, so a pixel whose source falls outside it
    // stays transparent.
    std::vector<std::uint8_t> copy(std::size_t(kWidth) * 4);
    for (int a = 0; a < n; ++a) {
        std::uint8_t* row = out.data() + std::size_t(a) * kWidth * 4;
        std::memcpy(copy.data(), row, copy.size());
        std::memset(row, 0, copy.size());
        // One shift serves a whole row. For row 0 the phase is 307.2 * 0.07 = 21.504, whose sine
        // is about 0.468, so the shift is about 2.81 pixels. Pixel 0 then blends pixels 2 and 3
        // with weights 0.19 and 0.81, and pixels 2,046 and 2,047 find no source.
        const double shift = double(kStrength) * std::sin(double((kOffset * float(n) + float(a)) * kFrequency * 0.1f));
        for (int x = 0; x < kWidth; ++x) {
            const float xs = float(double(x) + shift);
            if (!(xs >= 0 && xs < float(kWidth)))
                continue;
            const int f = int(std::floor(xs));
            if (f + 1 < kWidth) {
                const float t = xs - float(f);
                for (int k = 0; k < 4; ++k)
                    row[x * 4 + k] = std::uint8_t(float(copy[f * 4 + k]) * (1 - t) + float(copy[(f + 1) * 4 + k]) * t);
            } else {
                // A position between 2,047 and 2,048 has no right neighbour to blend with, so the
                // last pixel is taken as it is. In row 0 this happens at x = 2,045.
                std::memcpy(row + x * 4, copy.data() + f * 4, 4);
            }
        }
    }
    return out;
}

void checkReflectionAgrees()
{
    // The static initialiser runs the comparison once per process, however often the benchmark
    // function is entered. A difference aborts the program, so no timing is reported for unequal
    // work.
    static const bool checked = [] {
        const platform::Image image = ours();
        const auto plain = baseline();
        bool same = image.width() == kWidth && image.height() == kHeight;
        // Rows are compared one at a time because the image has its own bytesPerRow, which need
        // not equal the baseline's tightly packed 8,192 bytes.
        for (int y = 0; same && y < kHeight; ++y)
            same = std::memcmp(image.data() + std::size_t(y) * image.bytesPerRow(), plain.data() + std::size_t(y) * kWidth * 4,
                               std::size_t(kWidth) * 4) == 0;
        if (!same) {
            std::cerr << "the reflection and its baseline differ\n";
            std::abort();
        }
        return true;
    }();
    (void)checked;
}

void BM_ReflectionRowsAndRipple(benchmark::State& state)
{
    checkReflectionAgrees();
    for (auto _ : state) {
        if (state.range(0) == 0)
            benchmark::DoNotOptimize(ours());
        else
            benchmark::DoNotOptimize(baseline());
    }
    state.SetLabel(state.range(0) == 0 ? "ours, all threads" : "baseline, one thread");
    // This is the machine's thread count, reported alike for both rows; it is not the number of
    // threads a row used.
    state.counters["threads"] = double(std::thread::hardware_concurrency());
}
// CPU time is taken for the whole process because work done on other threads would not show in the
// main thread's own time.
BENCHMARK(BM_ReflectionRowsAndRipple)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- Flat shadow paths ----------------------------------------------------------------------------

constexpr int kStars = 1000;
constexpr double kLength = 60, kAngle = 135;

// outlines[i] and quads[i] belong to the same star. The quadrilaterals are swept here, ahead of
// timing, so that the baseline row pays for the subtraction alone.
struct Stars {
    std::vector<std::shared_ptr<MNPathDescriptor>> outlines;
    std::vector<std::shared_ptr<MNPathDescriptor>> quads;
    Stars()
    {
        for (int s = 0; s < kStars; ++s) {
            platform::MutablePath star;
            // Forty stars to a row, 50 apart with an outer radius of 20, so they do not touch.
            // Star 41 is centred on (90, 90).
            const double cx = 40 + (s % 40) * 50, cy = 40 + (s / 40) * 50;
            for (int k = 0; k < 10; ++k) {
                // Ten vertices, 36 degrees apart, alternate between radius 20 and 8. The first
                // lies at 90 degrees, at (cx, cy + 20).
                const double r = k % 2 ? 8 : 20;
                const double a = std::numbers::pi / 2 + k * std::numbers::pi / 5;
                const platform::Point p(cx + r * std::cos(a), cy + r * std::sin(a));
                k ? star.lineTo(p) : star.moveTo(p);
            }
            star.close();
            auto outline = MNPathDescriptor::create(star.path());
            outlines.push_back(outline);
            // The same quadrilaterals the filter sweeps.
            const platform::Point d = MNFlatShadowFilter::directionForAngle(kAngle);
            platform::MutablePath swept;
            auto iterator = MNPathDescriptorStructuredIterator::create(outline);
            // Only a line callback is set, since the star has no curves. It fills swept by
            // reference, so swept is complete only after iterate() returns.
            iterator->setLineToPoint([&](platform::Point c, platform::Point b, platform::Point, std::int64_t, std::int64_t,
                                         double, double, const MNPathDescriptorStructuredIterator::RunPointer&) {
                const double facing =
                    HVGeometryHelper::angleDifferenceOfRayFromPoint1ToPoint2AndPoint3(c, b, {b.x + d.x, b.y + d.y});
                // An angle of exactly 0 is kept and one of exactly 180 is dropped. This choice of
                // edges has to match the filter's, or the bounds compared in stars() may differ.
                if (!(facing >= 0 && facing < 180))
                    return;
                // Each quadrilateral reaches from one step of d behind the edge to kLength - 1 =
                // 59 steps ahead, 60 steps in all.
                swept.moveTo({c.x - d.x, c.y - d.y});
                swept.lineTo({b.x - d.x, b.y - d.y});
                swept.lineTo({b.x + (kLength - 1) * d.x, b.y + (kLength - 1) * d.y});
                swept.lineTo({c.x + (kLength - 1) * d.x, c.y + (kLength - 1) * d.y});
                swept.close();
            });
            iterator->iterate();
            quads.push_back(MNPathDescriptor::create(swept.path()));
        }
    }
};

const Stars& stars()
{
    // Made and checked once, then shared by both rows. The check compares the bounds exactly but
    // not the path elements, and a missing path on either side also aborts.
    static const Stars made = [] {
        Stars s;
        for (int i = 0; i < kStars; ++i) {
            const auto a = MNFlatShadowFilter::shadowPathDescriptorForPathDescriptorWithLengthAndAngle(s.outlines[i], kLength, kAngle);
            const auto b = s.quads[i]->pathDescriptorBySubstractingPathDescriptor(s.outlines[i]);
            if (!a || !b || a->boundsOfPath() != b->boundsOfPath()) {
                std::cerr << "the flat shadow and the bare subtraction differ at star " << i << "\n";
                std::abort();
            }
        }
        return s;
    }();
    return made;
}

void BM_FlatShadowPathsOnStars(benchmark::State& state)
{
    // Fetched before the loop so that building and checking the stars stays untimed. One iteration
    // covers all 1,000 stars.
    const Stars& s = stars();
    for (auto _ : state) {
        for (int i = 0; i < kStars; ++i) {
            if (state.range(0) == 0)
                benchmark::DoNotOptimize(
                    MNFlatShadowFilter::shadowPathDescriptorForPathDescriptorWithLengthAndAngle(s.outlines[i], kLength, kAngle));
            else
                benchmark::DoNotOptimize(s.quads[i]->pathDescriptorBySubstractingPathDescriptor(s.outlines[i]));
        }
    }
    state.SetLabel(state.range(0) == 0 ? "flat shadow" : "subtraction alone");
    state.counters["threads"] = double(std::thread::hardware_concurrency());
}
BENCHMARK(BM_FlatShadowPathsOnStars)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// --- Perspective against drop shadow --------------------------------------------------------------

struct Square {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<MNRectObject> shape = std::make_shared<MNRectObject>();
    std::shared_ptr<MNBaseFilter> filter;
    std::shared_ptr<MNCompositor> compositor;
    explicit Square(bool perspective)
    {
        canvas->setSize(platform::Size(700, 700));
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        // The square spans 100 to 600 on both axes, which leaves 100 points of the 700-point
        // canvas on every side for the shadow.
        shape->setMaskTransform(platform::AffineTransform(500, 0, 0, 500, 100, 100));
        canvas->addObject(shape);
        if (perspective) {
            auto shadow = MNBaseFilter::createNewFilter<MNPerspectiveShadowFilter>();
            shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(shadow, shape);
            // The radius is set after the filter is added, because adding assigns default values.
            // Both branches use 3 to keep the pair comparable.
            shadow->setRadius(3);
            filter = shadow;
        } else {
            auto shadow = MNBaseFilter::createNewFilter<MNShadowFilter>();
            shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(shadow, shape);
            shadow->setRadius(3);
            filter = shadow;
        }
        compositor = MNCompositor::create(canvas, nullptr, 1);
        // With automatic rebuilding off, rendering happens at the explicit calls, so a timed
        // iteration holds one rebuild.
        compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
        compositor->setContentsScale(2);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        // Stays false when the filter has no bitmap plane at all, so a shadow that draws nothing
        // aborts here and is not timed as a fast one.
        bool imaged = false;
        for (const auto& representation : compositor->objectRepresentations())
            for (const auto& plane : representation->planes())
                if (plane->responsibleCreator().get() == filter.get())
                    if (auto bitmap = std::dynamic_pointer_cast<MNCompositorObjectRepresentationBitmapPlane>(plane))
                        imaged = bitmap->imageDescriptor() != nullptr;
        if (!imaged) {
            std::cerr << "no shadow image for the " << (perspective ? "perspective" : "drop") << " shadow\n";
            std::abort();
        }
    }
    ~Square()
    {
        // The compositor goes first because it was created over the canvas.
        compositor->teardown();
        canvas->teardown();
    }
};

void BM_ContentPassOfASquareAtScale2(benchmark::State& state)
{
    Square square(state.range(0) == 0);
    for (auto _ : state) {
        // The content has to be marked dirty in every iteration; otherwise the rebuild could keep
        // the images it already has. The first render was done in the constructor and is not
        // timed.
        square.shape->markContentAsDirty();
        square.compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    }
    state.SetLabel(state.range(0) == 0 ? "perspective shadow" : "drop shadow");
    state.counters["threads"] = double(std::thread::hardware_concurrency());
}
BENCHMARK(BM_ContentPassOfASquareAtScale2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
