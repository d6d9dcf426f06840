// Writes the eight image-enhancement models into a folder as TorchScript model folders with
// fixed, hand-set weights ("waifu_noise<d>x_scale<s>x.mlmodelc", d = 0 ... 3, s = 1 or 2).
//
// They are filters, not learned networks: seven valid 3 x 3 convolutions, each channel on its
// own, blend the identity with a binomial blur by a strength that grows with the noise level
// (level 0 stays close to the identity), so a tile of 142 (scale 1) or 156 (scale 2) pixels
// shrinks to 128 or 142. Scale 2 then doubles the tile with a fixed stride-2 transposed
// convolution (kernel 4, padding 1: bilinear weights), divided by the same convolution of ones
// so that the tile's border rows keep their brightness: 142 become 284.
//
// Usage: MondrelWriteEnhancementModels <folder>

#include "platform/ml/ScriptModelWriter.h"

#include <cstdio>
#include <string>

namespace {

using platform::ml::FloatShapedArray;

// The share of the blur in each of the seven passes, per noise level.
constexpr float kBlurShare[4] = {0.02f, 0.3f, 0.6f, 1.0f};
constexpr int kPasses = 7;

FloatShapedArray smoothingKernel(float share)
{
    const float binomial[3] = {0.25f, 0.5f, 0.25f};
    FloatShapedArray kernel({3, 1, 3, 3});
    for (int channel = 0; channel < 3; ++channel)
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                const float blur = binomial[y] * binomial[x];
                const float identity = (x == 1 && y == 1) ? 1.0f : 0.0f;
                kernel.data()[((channel * 3) + y) * 3 + x] = (1.0f - share) * identity + share * blur;
            }
    return kernel;
}

FloatShapedArray upsamplingKernel()
{
    const float bilinear[4] = {0.25f, 0.75f, 0.75f, 0.25f};
    FloatShapedArray kernel({3, 1, 4, 4});
    for (int channel = 0; channel < 3; ++channel)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                kernel.data()[((channel * 4) + y) * 4 + x] = bilinear[y] * bilinear[x];
    return kernel;
}

platform::ml::ScriptModel model(int noise, int scale)
{
    platform::ml::ScriptModel result;
    std::string source = "def forward(self, input):\n    x = input.unsqueeze(0)\n";
    for (int pass = 0; pass < kPasses; ++pass) {
        const std::string name = "w" + std::to_string(pass);
        result.parameters.emplace_back(name, smoothingKernel(kBlurShare[noise]));
        source += "    x = torch.conv2d(x, self." + name + ", None, [1, 1], [0, 0], [1, 1], 3)\n";
    }
    if (scale == 2) {
        result.parameters.emplace_back("up", upsamplingKernel());
        source += "    ones = torch.ones_like(x)\n"
                  "    x = torch.conv_transpose2d(x, self.up, None, [2, 2], [1, 1], [0, 0], 3, [1, 1])\n"
                  "    x = x / torch.conv_transpose2d(ones, self.up, None, [2, 2], [1, 1], [0, 0], 3, [1, 1])\n";
    }
    source += "    x = torch.clamp(x, 0.0, 1.0)\n"
              "    return {'conv7': x.squeeze(0).double()}\n";
    result.source = source;
    const std::int64_t side = scale == 1 ? 142 : 156;
    const std::int64_t resultSide = scale == 1 ? 128 : 284;
    platform::ml::FeatureDescription input;
    input.name = "input";
    input.elementType = platform::ml::ElementType::float32;
    input.shape = platform::ml::Shape({3, side, side});
    platform::ml::FeatureDescription output;
    output.name = "conv7";
    output.elementType = platform::ml::ElementType::float64;
    output.shape = platform::ml::Shape({3, resultSide, resultSide});
    result.description.inputs = {input};
    result.description.outputs = {output};
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (int scale = 1; scale <= 2; ++scale)
        for (int noise = 0; noise <= 3; ++noise) {
            const std::string name = "waifu_noise" + std::to_string(noise) + "x_scale" + std::to_string(scale) + "x";
            auto written = platform::ml::writeScriptModel(folder / (name + ".mlmodelc"), model(noise, scale));
            if (!written) {
                std::fprintf(stderr, "%s: %s\n", name.c_str(), written.error().description().c_str());
                return 1;
            }
            std::printf("%s\n", (folder / (name + ".mlmodelc")).c_str());
        }
    return 0;
}
