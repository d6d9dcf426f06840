// The colour wheel's image: a 200-point wheel at scale 2 (400 x 400 pixels) through the wheel's
// row-parallel builder on one, four and all threads, against a plain one-thread loop over every
// pixel that follows the same recipe (the disc's hue and saturation at each pixel, the value,
// the fade of the outermost two points, premultiplied bytes). Before timing, the two must give
// the same bytes. Wall time and the whole process's CPU time are reported.

#include "app/color/ColorPickerColorChooserColorWheelView.h"
#include "core/paint/MNColorConversions.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <numbers>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr double kPoints = 200;
constexpr float kScale = 2;
constexpr float kValue = 0.85f;

[[noreturn]] void disagree(const std::string& what)
{
    std::cerr << "the pair does not agree: " << what << "\n";
    std::abort();
}

std::uint8_t limited(double value)
{
    if (!(value > 0.0))
        return 0;
    return value >= 255.0 ? 255 : std::uint8_t(value);
}

// The plain loop: pixel by pixel, row from the bottom, one thread.
std::vector<std::uint8_t> plainWheel(double w, double scale, double v)
{
    const int N = int(w * scale);
    const int half = N / 2;
    std::vector<std::uint8_t> bytes(std::size_t(N) * N * 4, 0);
    for (int i = 0; i < N; ++i)
        for (int k = 0; k < N; ++k) {
            const double nx = double(k - half) / half, ny = double(i - half) / half;
            const double d = std::sqrt(nx * nx + ny * ny);
            const double s = std::min(d, 1.0);
            double hue = 1.0;
            if (d != 0.0) {
                hue = std::acos(std::clamp(nx / d, -1.0, 1.0)) / (2.0 * std::numbers::pi);
                if (ny < 0)
                    hue = 1.0 - hue;
            }
            if (s >= 1.0)
                continue;
            double r = 0, g = 0, b = 0;
            convertHSVtoRGB(hue, s, v, &r, &g, &b);
            const double alpha = s <= 1.0 - 2.0 / w ? 255.0 : (255.0 - 255.0 * s) * w / 2.0;
            std::uint8_t* p = bytes.data() + (std::size_t(N - 1 - i) * N + k) * 4;
            p[0] = limited(b * alpha);
            p[1] = limited(g * alpha);
            p[2] = limited(r * alpha);
            p[3] = limited(alpha);
        }
    return bytes;
}

void checkWheelsAgree()
{
    const platform::Image ours = ColorPickerColorChooserColorWheelView::colorWheelImageForSizeWithVAndContentsScaleFactor(
        platform::Size(kPoints, kPoints), kValue, kScale);
    const std::vector<std::uint8_t> plain = plainWheel(kPoints, kScale, kValue);
    if (ours.isNull() || ours.width() != 400 || ours.height() != 400 || ours.bytesPerRow() != 1600)
        disagree("a 400 x 400 image");
    if (std::memcmp(ours.data(), plain.data(), plain.size()) != 0)
        disagree("the builder and the plain loop give the same bytes");
    std::size_t opaque = 0;
    for (std::size_t i = 3; i < plain.size(); i += 4)
        opaque += plain[i] == 255;
    std::cerr << "wheels agree: " << plain.size() << " bytes equal, " << opaque << " opaque pixels\n";
}

// Arg: the threads the builder may use (0: all).
void BM_ColorWheelImageRowParallel(benchmark::State& state)
{
    static bool checked = false;
    if (!checked) {
        checkWheelsAgree();
        checked = true;
    }
    const int threads = int(state.range(0));
    std::optional<tbb::global_control> limit;
    if (threads > 0)
        limit.emplace(tbb::global_control::max_allowed_parallelism, std::size_t(threads));
    for (auto _ : state) {
        auto image = ColorPickerColorChooserColorWheelView::colorWheelImageForSizeWithVAndContentsScaleFactor(
            platform::Size(kPoints, kPoints), kValue, kScale);
        benchmark::DoNotOptimize(image);
    }
    state.counters["threads"] = threads > 0 ? double(threads) : double(std::thread::hardware_concurrency());
    state.SetLabel("200-point wheel at scale 2, rows on the worker pool");
}
BENCHMARK(BM_ColorWheelImageRowParallel)->Arg(1)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_ColorWheelImagePlainLoop(benchmark::State& state)
{
    for (auto _ : state) {
        auto bytes = plainWheel(kPoints, kScale, kValue);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["threads"] = 1;
    state.SetLabel("the same wheel, a plain one-thread loop over every pixel");
}
BENCHMARK(BM_ColorWheelImagePlainLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
