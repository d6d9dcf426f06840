// The arithmetic of a generation run without the networks: 20 DPM-Solver steps and 50 PNDM steps
// on one [1, 4, 64, 64] latent, and the initial noise of that shape from each random source.
//
// Each is set against a plain loop of ours doing the same arithmetic on raw float arrays (no
// shaped-array type, no scheduler object: coefficients from the same tables, the updates in one
// pass per step) or, for the noise, the same draws from the bare generator (std::mt19937, whose
// seeding and words are MT19937's, or Philox blocks) with the same transform. Before timing, each
// pair checks that both sides give the same bits. Everything runs on one thread; the schedulers'
// steps are not parallelised (16,384 scalars a step).
//
// The allocator: a run keeps every step's denoised estimate (3.2 MB for 50 PNDM steps) and frees
// it at its end. With glibc's default trim threshold that memory sometimes goes back to the
// system and the next run faults it in again page by page, and whether it does depends on what
// else lies on the heap (the same binary measured ours at 1.2 ms and at 3.3 ms, the difference
// all page faults). Both sides are therefore measured with trimming off, set once below for the
// whole program.

#include "core/ml/diffusion/DPMSolverMultistepScheduler.h"
#include "core/ml/diffusion/NumPyRandomSource.h"
#include "core/ml/diffusion/NvRandomSource.h"
#include "core/ml/diffusion/PNDMScheduler.h"
#include "core/ml/diffusion/TorchRandomSource.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

const bool kHeapKeptBetweenRuns = mallopt(M_TRIM_THRESHOLD, 256 << 20) == 1;

constexpr std::size_t kCount = 1 * 4 * 64 * 64;
const platform::ml::Shape kShape {1, 4, 64, 64};

std::vector<float> startLatent()
{
    std::vector<float> latent(kCount);
    for (std::size_t i = 0; i < kCount; ++i)
        latent[i] = std::sin(static_cast<float>(i) * 0.37f);
    return latent;
}

// The stand-in noise prediction both sides use, into a buffer the caller owns.
void predict(const float* latent, std::int64_t timeStep, float* noise)
{
    const float t = static_cast<float>(timeStep) * 0.001f;
    for (std::size_t i = 0; i < kCount; ++i)
        noise[i] = 0.9f * latent[i] * t;
}

// A raw float buffer whose scalars are written before they are read (not zeroed, like ours).
using Floats = std::unique_ptr<float[]>;
Floats floats() { return Floats(new float[kCount]); }
std::vector<float> toVector(const Floats& buffer) { return std::vector<float>(buffer.get(), buffer.get() + kCount); }

void check(bool same, const char* what)
{
    if (!same) {
        std::fprintf(stderr, "%s: ours and the baseline differ\n", what);
        std::exit(1);
    }
}

// --- DPM-Solver -----------------------------------------------------------------------------

// The last latent and the denoised estimates the scheduler keeps, oldest first.
struct Run {
    std::vector<float> latent;
    std::vector<std::vector<float>> estimates;
    friend bool operator==(const Run&, const Run&) = default;
};

// Every step of the scheduler from the start latent: the last latent.
FloatShapedArray runSteps(Scheduler& scheduler)
{
    FloatShapedArray latent(kShape, startLatent());
    FloatShapedArray noise(kShape);
    for (std::int64_t t : scheduler.timeSteps()) {
        predict(latent.data(), t, noise.data());
        latent = scheduler.step(noise, t, latent);
    }
    return latent;
}

Run ourRun(Scheduler& scheduler)
{
    Run run {runSteps(scheduler).scalarVector(), {}};
    for (const FloatShapedArray& estimate : scheduler.modelOutputs())
        run.estimates.push_back(estimate.scalarVector());
    return run;
}

void dpmOurs(std::int64_t steps)
{
    auto scheduler = *DPMSolverMultistepScheduler::create(steps);
    benchmark::DoNotOptimize(runSteps(*scheduler).data());
}

// What a baseline run leaves: the last latent and the estimates kept, as raw buffers.
struct RawRun {
    Floats latent;
    std::vector<Floats> estimates;
    Run run() const
    {
        Run run {toVector(latent), {}};
        for (const Floats& estimate : estimates)
            run.estimates.push_back(toVector(estimate));
        return run;
    }
};

RawRun dpmBaseline(const DPMSolverMultistepScheduler& tables)
{
    const auto& steps = tables.timeSteps();
    const auto& alpha = tables.alpha_t();
    const auto& sigma = tables.sigma_t();
    const auto& lambda = tables.lambda_t();
    Floats latent = floats(), next = floats(), noise = floats(), newest = floats(), older = floats();
    const std::vector<float> start = startLatent();
    std::memcpy(latent.get(), start.data(), kCount * sizeof(float));
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const std::int64_t S = steps[k];
        const std::int64_t T = k + 1 == steps.size() ? 0 : steps[k + 1];
        predict(latent.get(), S, noise.get());
        std::swap(newest, older);
        const float a = alpha[S], s = sigma[S];
        for (std::size_t i = 0; i < kCount; ++i)
            newest[i] = (latent[i] - s * noise[i]) / a;
        const double h = double(lambda[T]) - double(lambda[S]);
        const float w0 = float(double(sigma[T]) / double(sigma[S]));
        const float w1 = float(-double(alpha[T]) * (std::exp(-h) - 1.0));
        if (k == 0) {
            for (std::size_t i = 0; i < kCount; ++i)
                next[i] = (0.0f + w0 * latent[i]) + w1 * newest[i];
        } else {
            const double r0 = (double(lambda[S]) - double(lambda[steps[k - 1]])) / h;
            const float d0 = float(1.0 / r0), d1 = float(-1.0 / r0);
            const float w2 = float(-0.5 * double(alpha[T]) * (std::exp(-h) - 1.0));
            for (std::size_t i = 0; i < kCount; ++i) {
                const float d = (0.0f + d0 * newest[i]) + d1 * older[i];
                next[i] = ((0.0f + w0 * latent[i]) + w1 * newest[i]) + w2 * d;
            }
        }
        std::swap(latent, next);
    }
    RawRun run {std::move(latent), {}};
    run.estimates.push_back(std::move(older));
    run.estimates.push_back(std::move(newest));
    return run;
}

void BM_DPMSolver20Steps(benchmark::State& state)
{
    for (auto _ : state)
        dpmOurs(20);
    state.counters["threads"] = 1;
}

void BM_DPMSolver20Steps_PlainLoop(benchmark::State& state)
{
    const auto tables = *DPMSolverMultistepScheduler::create(20);
    auto scheduler = *DPMSolverMultistepScheduler::create(20);
    check(ourRun(*scheduler) == dpmBaseline(*tables).run(), "DPM-Solver, 20 steps");
    for (auto _ : state)
        benchmark::DoNotOptimize(dpmBaseline(*tables));
    state.counters["threads"] = 1;
}

BENCHMARK(BM_DPMSolver20Steps)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_DPMSolver20Steps_PlainLoop)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// --- PNDM -----------------------------------------------------------------------------------

void pndmOurs(std::int64_t steps)
{
    auto scheduler = *PNDMScheduler::create(steps);
    benchmark::DoNotOptimize(runSteps(*scheduler).data());
}

// Keeps every step's denoised estimate, as the scheduler does.
RawRun pndmBaseline(const PNDMScheduler& tables)
{
    const auto& steps = tables.timeSteps();
    const auto& product = tables.alphasCumProd();
    const auto& alpha = tables.alpha_t();
    const auto& sigma = tables.sigma_t();
    const std::int64_t increment = tables.trainStepCount() / tables.inferenceStepCount();
    Floats latent = floats(), first = floats(), e = floats(), noise = floats();
    const std::vector<float> start = startLatent();
    std::memcpy(latent.get(), start.data(), kCount * sizeof(float));
    std::vector<Floats> estimates;
    // The last four predictions in a ring: ring[(n - k) % 4] is the k-th newest.
    Floats ring[4] = {floats(), floats(), floats(), floats()};
    std::size_t stored = 0;
    for (std::size_t counter = 0; counter < steps.size(); ++counter) {
        std::int64_t t = steps[counter];
        predict(latent.get(), t, noise.get());
        std::int64_t previous = t - increment;
        const float* x = latent.get();
        if (counter == 1) {
            previous = t;
            t += increment;
            const float* e1 = ring[(stored - 1) % 4].get();
            for (std::size_t i = 0; i < kCount; ++i)
                e[i] = (0.0f + 0.5f * noise[i]) + 0.5f * e1[i];
            x = first.get();
        } else {
            std::memcpy(ring[stored % 4].get(), noise.get(), kCount * sizeof(float));
            ++stored;
            const float* n1 = ring[(stored - 1) % 4].get();
            const float* n2 = ring[(stored + 2) % 4].get();
            const float* n3 = ring[(stored + 1) % 4].get();
            const float* n4 = ring[stored % 4].get();
            if (stored == 1) {
                std::memcpy(e.get(), noise.get(), kCount * sizeof(float));
                std::memcpy(first.get(), latent.get(), kCount * sizeof(float));
            } else if (stored == 2) {
                const float a = float(3.0 / 2.0), b = float(-1.0 / 2.0);
                for (std::size_t i = 0; i < kCount; ++i)
                    e[i] = (0.0f + a * n1[i]) + b * n2[i];
            } else if (stored == 3) {
                const float a = float(23.0 / 12.0), b = float(-16.0 / 12.0), c = float(5.0 / 12.0);
                for (std::size_t i = 0; i < kCount; ++i)
                    e[i] = ((0.0f + a * n1[i]) + b * n2[i]) + c * n3[i];
            } else {
                const float a = float(55.0 / 24.0), b = float(-59.0 / 24.0), c = float(37.0 / 24.0), d = float(-9.0 / 24.0);
                for (std::size_t i = 0; i < kCount; ++i)
                    e[i] = (((0.0f + a * n1[i]) + b * n2[i]) + c * n3[i]) + d * n4[i];
            }
        }
        const float sa = alpha[t], ss = sigma[t];
        float* denoised = estimates.emplace_back(floats()).get();
        for (std::size_t i = 0; i < kCount; ++i)
            denoised[i] = (x[i] - ss * e[i]) / sa;
        const float a = product[t], aPrev = product[previous < 0 ? 0 : previous];
        const float sampleCoefficient = std::sqrt(aPrev / a);
        const float predictionCoefficient
            = -(aPrev - a) / (a * std::sqrt(1.0f - aPrev) + std::sqrt((1.0f - a) * a * aPrev));
        Floats next = floats();
        for (std::size_t i = 0; i < kCount; ++i)
            next[i] = (0.0f + sampleCoefficient * x[i]) + predictionCoefficient * e[i];
        latent = std::move(next);
    }
    return RawRun {std::move(latent), std::move(estimates)};
}

void BM_PNDM50Steps(benchmark::State& state)
{
    for (auto _ : state)
        pndmOurs(50);
    state.counters["threads"] = 1;
}

void BM_PNDM50Steps_PlainLoop(benchmark::State& state)
{
    const auto tables = *PNDMScheduler::create(50);
    auto scheduler = *PNDMScheduler::create(50);
    check(ourRun(*scheduler) == pndmBaseline(*tables).run(), "PNDM, 50 steps");
    for (auto _ : state)
        benchmark::DoNotOptimize(pndmBaseline(*tables));
    state.counters["threads"] = 1;
}

BENCHMARK(BM_PNDM50Steps)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_PNDM50Steps_PlainLoop)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// --- Noise ------------------------------------------------------------------------------------

constexpr std::uint32_t kSeed = 2024;

// The seed, mean and deviation as the baselines see them: values of the run, not constants the
// compiler could fold into the loops (ours receives them as arguments too).
struct Draw {
    std::uint32_t seed;
    double mean;
    double stdev;
};
Draw drawParameters()
{
    volatile std::uint32_t seed = kSeed;
    volatile double mean = 0.0;
    volatile double stdev = 1.0;
    return {seed, mean, stdev};
}

template <class Source>
DoubleShapedArray noiseOurs()
{
    const Draw p = drawParameters();
    Source source(p.seed);
    return *source.gaussianArray(kShape, p.mean, p.stdev);
}

using Doubles = std::unique_ptr<double[]>;
Doubles doubles() { return Doubles(new double[kCount]); }

Doubles numpyBaseline()
{
    const Draw p = drawParameters();
    std::mt19937 engine(p.seed);
    Doubles values = doubles();
    const auto uniform = [&] {
        const std::uint32_t a = engine() >> 5, b = engine() >> 6;
        return (a * 67108864.0 + b) / 9007199254740992.0;
    };
    for (std::size_t i = 0; i < kCount; i += 2) {
        double x1, x2, r2;
        do {
            x1 = 2.0 * uniform() - 1.0;
            x2 = 2.0 * uniform() - 1.0;
            r2 = x1 * x1 + x2 * x2;
        } while (r2 >= 1.0 || r2 == 0.0);
        const double f = std::sqrt(-2.0 * std::log(r2) / r2);
        values[i] = f * x2 * p.stdev + p.mean;
        values[i + 1] = f * x1 * p.stdev + p.mean;
    }
    return values;
}

Doubles torchBaseline()
{
    const Draw p = drawParameters();
    std::mt19937 engine(p.seed);
    Doubles values = doubles();
    for (std::size_t i = 0; i < kCount; ++i)
        values[i] = static_cast<float>(engine() & 0xFFFFFFu) * (1.0f / 16777216.0f);
    for (std::size_t k = 0; k < kCount; k += 16)
        for (std::size_t j = 0; j < 8; ++j) {
            const double radius = std::sqrt(-2.0 * std::log(1.0 - values[k + j]));
            const double theta = 6.283185307179586 * values[k + 8 + j];
            values[k + j] = radius * std::cos(theta) * p.stdev + p.mean;
            values[k + 8 + j] = radius * std::sin(theta) * p.stdev + p.mean;
        }
    return values;
}

Doubles nvBaseline()
{
    const Draw p = drawParameters();
    const std::uint64_t seed = p.seed;
    volatile std::uint32_t offset = 0;
    const std::uint32_t callOffset = offset;
    Doubles values = doubles();
    for (std::uint32_t i = 0; i < kCount; ++i) {
        std::uint32_t c0 = callOffset, c1 = 0, c2 = i, c3 = 0;
        std::uint32_t k0 = static_cast<std::uint32_t>(seed), k1 = static_cast<std::uint32_t>(seed >> 32);
        for (int round = 0; round < 10; ++round) {
            const std::uint64_t p0 = std::uint64_t(0xD2511F53u) * c0;
            const std::uint64_t p1 = std::uint64_t(0xCD9E8D57u) * c2;
            const std::uint32_t n0 = std::uint32_t(p1 >> 32) ^ c1 ^ k0;
            const std::uint32_t n2 = std::uint32_t(p0 >> 32) ^ c3 ^ k1;
            c0 = n0, c1 = std::uint32_t(p1), c2 = n2, c3 = std::uint32_t(p0);
            if (round < 9)
                k0 += 0x9E3779B9u, k1 += 0xBB67AE85u;
        }
        const double u = c0 * 0x1p-32 + 0x1p-33;
        const double theta = c1 * (6.283185307179586 * 0x1p-32) + 3.141592653589793 * 0x1p-32;
        values[i] = std::sqrt(-2.0 * std::log(u)) * p.stdev * std::sin(theta) + p.mean;
    }
    return values;
}

template <class Source>
void runNoise(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(noiseOurs<Source>());
    state.counters["threads"] = 1;
}

template <class Source>
void runNoiseBaseline(benchmark::State& state, Doubles (*baseline)())
{
    const Doubles reference = baseline();
    check(noiseOurs<Source>().scalarVector() == std::vector<double>(reference.get(), reference.get() + kCount), "noise");
    for (auto _ : state)
        benchmark::DoNotOptimize(baseline());
    state.counters["threads"] = 1;
}

void BM_NumPyNoise(benchmark::State& state) { runNoise<NumPyRandomSource>(state); }
void BM_NumPyNoise_BareGenerator(benchmark::State& state) { runNoiseBaseline<NumPyRandomSource>(state, numpyBaseline); }
void BM_TorchNoise(benchmark::State& state) { runNoise<TorchRandomSource>(state); }
void BM_TorchNoise_BareGenerator(benchmark::State& state) { runNoiseBaseline<TorchRandomSource>(state, torchBaseline); }
void BM_NvNoise(benchmark::State& state) { runNoise<NvRandomSource>(state); }
void BM_NvNoise_BareGenerator(benchmark::State& state) { runNoiseBaseline<NvRandomSource>(state, nvBaseline); }

BENCHMARK(BM_NumPyNoise)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_NumPyNoise_BareGenerator)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_TorchNoise)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_TorchNoise_BareGenerator)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_NvNoise)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_NvNoise_BareGenerator)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
