// The image descriptor's device kernels on one 2,048 x 2,048 BGRA8 picture (a disc with soft
// edges, so every alpha value occurs, over a faint gradient), in the same run:
// - each one-pass kernel (recolour and general clamp, source out, source atop, alpha multiply)
//   against memcpy of the same bytes into new memory, with all threads and with one thread;
// - the HDR glow overlay at radii of 10 pixels against the device's Gaussian at sigma 10;
// and, checked before any timing: every threaded result byte for byte equal to a one-thread run,
// and the HDR overlay within 1/255 of a double-precision evaluation of its contract on a 256 x 256
// crop. Each kernel call makes its output texture, as the operations do; the CPU column is the
// whole process's processor time, worker threads included.

#include "core/render/MNImageDescriptor.h"
#include "core/render/MNImageKernels.h"

#include "platform/graphics/Image.h"

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

namespace {

constexpr int kSide = 2048;
constexpr std::size_t kBytes = std::size_t(kSide) * kSide * 4;

const platform::Image& picture()
{
    static const platform::Image image = [] {
        std::vector<std::uint8_t> bytes(kBytes);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const double d = std::hypot(x - kSide / 2.0, y - kSide / 2.0) / (kSide / 2.0);
                const double disc = std::clamp((1.0 - d) * 3.0, 0.0, 1.0);
                const double a = std::max(disc, 0.1 * x / kSide);
                std::uint8_t* p = bytes.data() + (std::size_t(y) * kSide + x) * 4;
                p[0] = std::uint8_t(a * 255 * 0.5);
                p[1] = std::uint8_t(a * 255 * double(y) / kSide);
                p[2] = std::uint8_t(a * 255 * 0.9);
                p[3] = std::uint8_t(a * 255);
            }
        return platform::Image::createBGRAFromBytes(bytes.data(), kSide, kSide);
    }();
    return image;
}

// The picture as a device texture, made once; each call works on a copy sharing it.
const std::shared_ptr<MNImageDescriptor>& onDevice()
{
    static const std::shared_ptr<MNImageDescriptor> descriptor = [] {
        auto d = MNImageDescriptor::initWithCGImageRef(picture());
        d->convertToInternalMetalTextureWithMetalCommandBufferForTextureAndDrawingContextToSuspendWhenCreatingMetalImage(
            nullptr, nullptr);
        return d;
    }();
    return descriptor;
}

using Kernel = std::function<void(MNImageDescriptor&)>;

struct NamedKernel {
    const char* name;
    Kernel run;
};

const std::vector<NamedKernel>& onePassKernels()
{
    static const std::vector<NamedKernel> kernels = {
        {"recolour (clamp to one colour)",
         [](MNImageDescriptor& d) {
             d.useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                 0.2f, 0.5f, 0.9f, 0, 0.2f, 0.5f, 0.9f, 1, 0.8f, nullptr, nullptr);
         }},
        {"clamp within bounds",
         [](MNImageDescriptor& d) {
             d.useMetalToClampToMinRMinGMinBMinAAndMaxRMaxGMaxBMaxAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                 0.1f, 0.2f, 0, 0, 0.8f, 0.9f, 0.7f, 1, 1, nullptr, nullptr);
         }},
        {"source out",
         [](MNImageDescriptor& d) {
             d.useMetalSourceOutCompositeColorWithRAndGAndBAndAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                 1, 0.5f, 0, 1, 0.7f, nullptr, nullptr);
         }},
        {"source atop",
         [](MNImageDescriptor& d) {
             d.useMetalSourceAtopCompositeColorWithRAndGAndBAndAWithCommandBufferAndDrawingContextProvider(0.3f, 0.6f, 0.9f, 0.6f,
                                                                                                           nullptr, nullptr);
         }},
        {"multiply alpha",
         [](MNImageDescriptor& d) { d.useMetalToMultiplyAByWithCommandBufferAndDrawingContextProvider(0.5f, nullptr, nullptr); }},
    };
    return kernels;
}

constexpr float kHDRRadius = 10, kHDRFocus = 0.5f, kHDRBias = 1.5f, kHDRStrength = 1.5f;

void hdrOverlay(MNImageDescriptor& d)
{
    d.useMetalToCalculateHDRGlowBlurOverlayWithXRadiusAndYRadiusAndFocusAndBiasAndStrengthWithCommandBufferAndDrawingContextProvider(
        kHDRRadius, kHDRRadius, kHDRFocus, kHDRBias, kHDRStrength, nullptr, nullptr);
}

void gaussian(MNImageDescriptor& d)
{
    d.useMetalToBlurWithRadiusWithCommandBuffer(10, nullptr);
}

std::vector<std::uint8_t> bytesAfter(const Kernel& kernel)
{
    auto copy = std::static_pointer_cast<MNImageDescriptor>(onDevice()->copy());
    kernel(*copy);
    std::vector<std::uint8_t> bytes(kBytes);
    if (!copy->getBytesFromMetalTexture(bytes.data()))
        bytes.clear();
    return bytes;
}

void fail(const std::string& what)
{
    std::cerr << what << "\n";
    std::abort();
}

// Every kernel gives the same bytes on all threads as on one.
void checkThreadedResultsEqualOneThread()
{
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    std::vector<NamedKernel> all = onePassKernels();
    all.push_back({"HDR overlay", hdrOverlay});
    all.push_back({"Gaussian", gaussian});
    for (const auto& kernel : all) {
        const auto threaded = bytesAfter(kernel.run);
        std::vector<std::uint8_t> single;
        {
            tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
            single = bytesAfter(kernel.run);
        }
        if (threaded.empty() || threaded != single)
            fail(std::string(kernel.name) + ": threaded bytes differ from a one-thread run");
    }
    std::cerr << "every kernel: threaded results byte-equal to one thread\n";
}

// --- The HDR overlay's contract in double precision ------------------------------------------------

double round255(double v)
{
    return std::floor(std::clamp(v, 0.0, 255.0) + 0.5);
}

// Premultiplied 0 ... 255 values of the source picture; zero outside.
double sourceAt(int x, int y, int c)
{
    if (x < 0 || y < 0 || x >= kSide || y >= kSide)
        return 0;
    const platform::Image& image = picture();
    return image.data()[std::size_t(y) * image.bytesPerRow() + std::size_t(x) * 4 + c];
}

// The overlay of the kernels' contract over the crop [x0, x0 + n) x [y0, y0 + n), with the work
// textures rounded to bytes where the contract keeps them.
std::vector<std::array<double, 4>> referenceOverlay(int x0, int y0, int n)
{
    std::vector<double> w;
    {
        const double r = kHDRRadius;
        const int taps = int(std::min(2.0 * std::ceil(r), 1024.0));
        double sum = 0;
        for (int i = 0; i < taps; ++i) {
            w.push_back(std::exp(-double(i) * i / (2 * r * r)));
            sum += w.back();
        }
        const double divisor = 2 * sum - w[0];
        for (auto& v : w)
            v /= divisor;
    }
    const int reach = int(w.size()) - 1;
    // Focus over the crop grown by the reach in both directions.
    const int m = n + 2 * reach;
    std::vector<std::array<double, 4>> focus(std::size_t(m) * m);
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i) {
            const int x = x0 - reach + i, y = y0 - reach + j;
            const double a = sourceAt(x, y, 3);
            const double v = a > 0 ? std::max({sourceAt(x, y, 0), sourceAt(x, y, 1), sourceAt(x, y, 2)}) / a : 0;
            const double weight = (1 - kHDRFocus) + kHDRFocus * v * v;
            for (int c = 0; c < 4; ++c)
                focus[std::size_t(j) * m + i][c] = (x < 0 || y < 0 || x >= kSide || y >= kSide) ? 0 : round255(sourceAt(x, y, c) * weight);
        }
    // Along x (rounded to bytes), over the rows the vertical pass needs.
    std::vector<std::array<double, 4>> alongX(std::size_t(m) * n);
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 4; ++c) {
                double s = 0;
                for (int t = -reach; t <= reach; ++t)
                    s += w[std::size_t(std::abs(t))] * focus[std::size_t(j) * m + (i + reach + t)][c];
                const int y = y0 - reach + j;
                alongX[std::size_t(j) * n + i][c] = (y < 0 || y >= kSide) ? 0 : round255(s);
            }
    std::vector<std::array<double, 4>> out(std::size_t(n) * n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            double g[4];
            for (int c = 0; c < 4; ++c) {
                double s = 0;
                for (int t = -reach; t <= reach; ++t)
                    s += w[std::size_t(std::abs(t))] * alongX[std::size_t(j + reach + t) * n + i][c];
                g[c] = s;
            }
            const double glowAlpha = std::clamp(g[3] / 255.0, 0.0, 1.0);
            const double a = glowAlpha > 0 ? 1 - std::exp(-double(kHDRStrength) * glowAlpha) : 0;
            double colour[3] = {0, 0, 0};
            if (a > 0) {
                double top = 0;
                for (int c = 0; c < 3; ++c) {
                    colour[c] = std::clamp(g[c] / g[3], 0.0, 1.0) * kHDRBias;
                    top = std::max(top, colour[c]);
                }
                for (int c = 0; c < 3; ++c)
                    colour[c] = std::clamp(colour[c] + std::max(0.0, top - 1), 0.0, 1.0);
            }
            auto& o = out[std::size_t(j) * n + i];
            for (int c = 0; c < 3; ++c) {
                const double under = sourceAt(x0 + i, y0 + j, c) / 255.0;
                o[c] = (under * a + colour[c] * a * (1 - under)) * 255;
            }
            o[3] = a * 255;
        }
    return out;
}

void checkHDRAgainstDoublePrecision()
{
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    const auto result = bytesAfter(hdrOverlay);
    // A crop across the disc's soft edge, where every part of the overlay shows.
    const int x0 = 1700, y0 = 900, n = 256;
    const auto reference = referenceOverlay(x0, y0, n);
    double worst = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 4; ++c) {
                const double got = result[(std::size_t(y0 + j) * kSide + (x0 + i)) * 4 + c];
                worst = std::max(worst, std::abs(got - reference[std::size_t(j) * n + i][c]));
            }
    std::cerr << "HDR overlay against double precision on a 256 x 256 crop: largest difference " << worst / 255
              << " (" << worst << " of 255)\n";
    if (worst > 1.0)
        fail("the HDR overlay departs from its contract by more than 1/255");
}

void runKernel(benchmark::State& state, const Kernel& kernel)
{
    for (auto _ : state) {
        auto copy = std::static_pointer_cast<MNImageDescriptor>(onDevice()->copy());
        kernel(*copy);
        benchmark::DoNotOptimize(copy->metalTexture().get());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBytes));
}

void BM_OnePassKernel(benchmark::State& state)
{
    checkThreadedResultsEqualOneThread();
    const auto& kernel = onePassKernels()[std::size_t(state.range(0))];
    std::unique_ptr<tbb::global_control> one;
    if (state.range(1) == 1)
        one = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, 1);
    runKernel(state, kernel.run);
    state.SetLabel(std::string(kernel.name) + (state.range(1) == 1 ? ", one thread" : ", all threads"));
}
BENCHMARK(BM_OnePassKernel)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_CopyPictureBytes(benchmark::State& state)
{
    const std::uint8_t* source = picture().data();
    for (auto _ : state) {
        // Into new memory, as each kernel writes a new texture.
        std::unique_ptr<std::uint8_t[]> target(new std::uint8_t[kBytes]);
        std::memcpy(target.get(), source, kBytes);
        benchmark::DoNotOptimize(target.get());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kBytes));
    state.SetLabel("2,048 x 2,048, memcpy");
}
BENCHMARK(BM_CopyPictureBytes)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_HDRGlowOverlay(benchmark::State& state)
{
    checkThreadedResultsEqualOneThread();
    checkHDRAgainstDoublePrecision();
    std::unique_ptr<tbb::global_control> one;
    if (state.range(0) == 1)
        one = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, 1);
    runKernel(state, hdrOverlay);
    state.SetLabel(state.range(0) == 1 ? "radii 10, one thread" : "radii 10, all threads");
}
BENCHMARK(BM_HDRGlowOverlay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_DeviceGaussian(benchmark::State& state)
{
    checkThreadedResultsEqualOneThread();
    std::unique_ptr<tbb::global_control> one;
    if (state.range(0) == 1)
        one = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, 1);
    // In place: the copy's texture is shared with the picture, so the blur first takes its own
    // (as every in-place write on a shared texture does).
    runKernel(state, gaussian);
    state.SetLabel(state.range(0) == 1 ? "sigma 10, one thread" : "sigma 10, all threads");
}
BENCHMARK(BM_DeviceGaussian)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
