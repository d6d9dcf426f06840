// One denoising step of a small U-Net of ours (batch 2: [2, 4, 64, 64] latents, [2, 77, 64]
// hidden states): convolutions in and out around an attention-like block of matrix products over
// the 4,096 positions, with a time-step embedding. Ours runs it through the runtime as the
// generation does (named shaped arrays in, converted to tensors, the prediction's tensors
// converted back to shaped arrays); the baseline calls the same module's forward on libtorch
// tensors made once. Both outputs are checked equal before timing. Figures at one thread and
// at the runtime's default thread count.

#include "platform/ml/Model.h"
#include "platform/ml/ScriptModelWriter.h"

#include <benchmark/benchmark.h>
#include <torch/script.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

using namespace platform::ml;

namespace {

FloatShapedArray pattern(const Shape& shape, float scale, float phase)
{
    FloatShapedArray array(shape);
    for (std::size_t i = 0; i < array.count(); ++i)
        array[i] = scale * std::sin(static_cast<float>(i) * 0.013f + phase);
    return array;
}

const char* kSource = R"(
def forward(self, sample, timestep, encoder_hidden_states):
    t = (timestep.reshape(-1, 1) * self.time_scale).sin()
    h = torch.conv2d(sample, self.conv_in, padding=1) + t.reshape(-1, 32, 1, 1)
    h = torch.relu(torch.conv2d(h, self.conv_mid, padding=1))
    b = h.shape[0]
    x = h.reshape(b, 32, 4096).transpose(1, 2)
    q = torch.matmul(x, self.to_q)
    k = torch.matmul(encoder_hidden_states, self.to_k)
    v = torch.matmul(encoder_hidden_states, self.to_v)
    attention = torch.softmax(torch.matmul(q, k.transpose(1, 2)) * 0.17677669529663687, 2)
    x = x + torch.matmul(attention, v)
    h = x.transpose(1, 2).reshape(b, 32, 64, 64)
    return {'noise_pred': torch.conv2d(h, self.conv_out, padding=1)}
)";

struct Fixture {
    std::filesystem::path folder;
    std::shared_ptr<Model> model;
    torch::jit::Module direct;
    FloatShapedArray sample = pattern({2, 4, 64, 64}, 1.0f, 0.0f);
    FloatShapedArray timestep = FloatShapedArray({2}, std::vector<float> {981.0f, 981.0f});
    FloatShapedArray hidden = pattern({2, 77, 64}, 0.5f, 1.0f);

    Fixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mondrel-unet-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        ScriptModel script;
        script.source = kSource;
        script.parameters = {{"time_scale", ::pattern({1, 32}, 0.01f, 0.3f)}, {"conv_in", ::pattern({32, 4, 3, 3}, 0.2f, 0.1f)},
            {"conv_mid", ::pattern({32, 32, 3, 3}, 0.05f, 0.2f)}, {"to_q", ::pattern({32, 32}, 0.1f, 0.4f)},
            {"to_k", ::pattern({64, 32}, 0.1f, 0.5f)}, {"to_v", ::pattern({64, 32}, 0.1f, 0.6f)},
            {"conv_out", ::pattern({4, 32, 3, 3}, 0.05f, 0.7f)}};
        script.description.inputs = {{"sample", FeatureType::multiArray, ElementType::float32, {2, 4, 64, 64}},
            {"timestep", FeatureType::multiArray, ElementType::float32, {2}},
            {"encoder_hidden_states", FeatureType::multiArray, ElementType::float32, {2, 77, 64}}};
        script.description.outputs = {{"noise_pred", FeatureType::multiArray, ElementType::float32, {2, 4, 64, 64}}};
        if (!writeScriptModel(folder / "Unet.mlmodelc", script).ok())
            std::exit(1);
        model = *Model::load(folder / "Unet.mlmodelc", {});
        direct = torch::jit::load((folder / "Unet.mlmodelc" / "model.pt").string());
        direct.eval();
    }
    ~Fixture() { std::filesystem::remove_all(folder); }

    FloatShapedArray ours() const
    {
        // The arrays the generation holds, handed over by name as the U-Net part does.
        FeatureProvider inputs {{"sample", sample}, {"timestep", timestep}, {"encoder_hidden_states", hidden}};
        auto result = model->prediction(inputs);
        return std::get<FloatShapedArray>(*result->featureValueForName("noise_pred"));
    }

    std::vector<torch::jit::IValue> tensors() const
    {
        const auto tensor = [](const FloatShapedArray& array) {
            return torch::from_blob(const_cast<float*>(array.data()), array.shape().toVector()).clone();
        };
        return {tensor(sample), tensor(timestep), tensor(hidden)};
    }

    at::Tensor baseline(const std::vector<torch::jit::IValue>& inputs)
    {
        torch::NoGradGuard noGradients;
        return direct.forward(inputs).toGenericDict().at("noise_pred").toTensor();
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

void checkEqual(int threads)
{
    setComputeThreadCount(threads);
    Fixture& f = fixture();
    const FloatShapedArray mine = f.ours();
    const at::Tensor theirs = f.baseline(f.tensors()).contiguous();
    if (std::memcmp(mine.data(), theirs.data_ptr<float>(), mine.count() * sizeof(float)) != 0) {
        std::fprintf(stderr, "U-Net step at %d threads: ours and the direct call differ\n", threads);
        std::exit(1);
    }
}

// The runtime's default, read before any benchmark sets another.
const int kDefaultThreads = computeThreadCount();

int allThreads()
{
    return kDefaultThreads;
}

void BM_UnetStep(benchmark::State& state)
{
    const int threads = state.range(0) ? state.range(0) : allThreads();
    checkEqual(threads);
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture().ours().data());
    state.counters["threads"] = threads;
}

void BM_UnetStep_DirectForward(benchmark::State& state)
{
    const int threads = state.range(0) ? state.range(0) : allThreads();
    checkEqual(threads);
    const auto inputs = fixture().tensors();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture().baseline(inputs).data_ptr());
    state.counters["threads"] = threads;
}

// 1 thread, and 0 for the runtime's default.
BENCHMARK(BM_UnetStep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnetStep_DirectForward)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
