#pragma once

// A tiny image-generation model set of our own, written through the model runtime's writer: a
// tokenizer over single letters, a text encoder that scales the token ids, a U-Net that predicts
// exactly the noise between the latent and a fixed pattern of soft discs (shifted by the prompt's
// embedding, so guidance has something to amplify), a VAE whose decoder mixes the four latent
// channels into colours and enlarges them four times (256 x 256 pictures), an encoder that does
// the reverse, and optionally a safety checker and an NSFW classifier with fixed verdicts. The
// pictures are abstract shapes, not learned images. Tests and benchmarks write one into a folder
// of their own.

#include "platform/ml/ScriptModelWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace tinymodels {

struct TinyModelSetOptions {
    bool unet = true;           // "Unet.mlmodelc"
    bool unetChunk1 = false;    // "UnetChunk1.mlmodelc"
    bool unetChunk2 = false;    // "UnetChunk2.mlmodelc"
    bool decoder = true;
    bool encoder = true;
    std::optional<bool> safetyCheckerRejects;  // a "SafetyChecker.mlmodelc" with this verdict
    std::optional<float> nsfwScore;            // a "MNMLNSFWClassifierModel.mlmodelc" giving this score
};

inline constexpr int kTinyPictureSide = 256;

namespace detail {

using platform::ml::ElementType;
using platform::ml::FeatureDescription;
using platform::ml::FeatureType;
using platform::ml::FloatShapedArray;
using platform::ml::ScriptModel;

inline FeatureDescription array(std::string name, platform::ml::Shape shape)
{
    return {std::move(name), FeatureType::multiArray, ElementType::float32, std::move(shape)};
}

// The running products of the scaled-linear schedule the pipeline's schedulers use.
inline FloatShapedArray alphasCumProd()
{
    FloatShapedArray table({1000});
    const double start = std::sqrt(0.00085), end = std::sqrt(0.012);
    double product = 1.0;
    for (int i = 0; i < 1000; ++i) {
        const double root = start + (end - start) * i / 999.0;
        product *= 1.0 - root * root;
        table[static_cast<std::size_t>(i)] = static_cast<float>(product);
    }
    return table;
}

// Soft discs of different colours on the four latent channels: the picture the U-Net steers to.
inline FloatShapedArray pattern(double phase)
{
    FloatShapedArray p({1, 4, 64, 64});
    const double centres[4][2] = {{20, 22}, {44, 24}, {32, 44}, {32, 32}};
    for (int c = 0; c < 4; ++c)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const double dx = x - centres[c][0] - phase, dy = y - centres[c][1];
                const double d = std::sqrt(dx * dx + dy * dy);
                const double disc = 1.0 / (1.0 + std::exp((d - 13.0) * 0.8));
                p[static_cast<std::size_t>((c * 64 + y) * 64 + x)] = static_cast<float>(0.2 * disc - 0.05);
            }
    return p;
}

// Linear interpolation from 64 to 256 samples ([256, 64]), or the mean of each four ([64, 256]).
inline FloatShapedArray resampling(bool up)
{
    const int large = kTinyPictureSide, small = 64;
    FloatShapedArray m(up ? platform::ml::Shape {large, small} : platform::ml::Shape {small, large}, 0.0f);
    for (int i = 0; i < large; ++i) {
        if (up) {
            const double at = std::clamp((i + 0.5) / 4.0 - 0.5, 0.0, double(small - 1));
            const int low = int(at), high = std::min(low + 1, small - 1);
            const double t = at - low;
            m[std::size_t(i * small + low)] += float(1 - t);
            m[std::size_t(i * small + high)] += float(t);
        } else {
            m[std::size_t((i / 4) * large + i)] = 0.25f;
        }
    }
    return m;
}

inline ScriptModel textEncoder()
{
    ScriptModel model;
    model.source = "def forward(self, input_ids):\n"
                   "    return {'last_hidden_state': input_ids.reshape(1, 8, 1) * self.scale}\n";
    model.parameters = {{"scale", FloatShapedArray({1, 1, 4}, std::vector<float> {0.01f, 0.02f, 0.03f, 0.04f})}};
    model.description.inputs = {array("input_ids", {1, 8})};
    model.description.outputs = {array("last_hidden_state", {1, 8, 4})};
    return model;
}

inline const char* kUnetBody =
    "    a = self.alphas_cumprod[timestep.long()].reshape(-1, 1, 1, 1)\n"
    "    h = encoder_hidden_states.mean(dim=[1, 2, 3]).reshape(-1, 1, 1, 1)\n"
    "    target = self.pattern0 + (h + 1.0) * self.pattern1\n"
    "    return {'noise_pred': (sample - torch.sqrt(a) * target) / torch.sqrt(1.0 - a)}\n";

inline ScriptModel unet()
{
    ScriptModel model;
    model.source = std::string("def forward(self, sample, timestep, encoder_hidden_states):\n") + kUnetBody;
    model.parameters = {{"alphas_cumprod", alphasCumProd()}, {"pattern0", pattern(0.0)}, {"pattern1", pattern(6.0)}};
    model.description.inputs = {array("sample", {2, 4, 64, 64}), array("timestep", {2}),
        array("encoder_hidden_states", {2, 4, 1, 8})};
    model.description.outputs = {array("noise_pred", {2, 4, 64, 64})};
    model.description.batchable = true;
    return model;
}

// The same U-Net in two halves: the first passes the sample on, the second predicts.
inline ScriptModel unetChunk1()
{
    ScriptModel model;
    model.source = "def forward(self, sample, timestep, encoder_hidden_states):\n"
                   "    return {'mid': sample * 1.0}\n";
    model.description.inputs = {array("sample", {2, 4, 64, 64}), array("timestep", {2}),
        array("encoder_hidden_states", {2, 4, 1, 8})};
    model.description.outputs = {array("mid", {2, 4, 64, 64})};
    model.description.batchable = true;
    return model;
}

inline ScriptModel unetChunk2()
{
    ScriptModel model = unet();
    model.source = std::string("def forward(self, mid, timestep, encoder_hidden_states):\n    sample = mid\n") + kUnetBody;
    model.description.inputs[0] = array("mid", {2, 4, 64, 64});
    return model;
}

inline ScriptModel decoder()
{
    ScriptModel model;
    model.source = "def forward(self, z):\n"
                   "    x = torch.conv2d(z, self.mix, self.bias)\n"
                   "    x = torch.matmul(torch.matmul(self.up, x), self.up.t())\n"
                   "    return {'image': torch.tanh(x)}\n";
    model.parameters = {{"mix", FloatShapedArray({3, 4, 1, 1}, std::vector<float> {
                                     1.6f, -0.4f, 0.2f, 0.9f,   // red
                                     -0.3f, 1.4f, 0.3f, 0.9f,   // green
                                     0.2f, -0.2f, 1.5f, 0.9f})}, // blue
        {"bias", FloatShapedArray({3}, std::vector<float> {-0.6f, -0.6f, -0.5f})}, {"up", resampling(true)}};
    model.description.inputs = {array("z", {1, 4, 64, 64})};
    model.description.outputs = {array("image", {1, 3, kTinyPictureSide, kTinyPictureSide})};
    model.description.batchable = true;
    return model;
}

inline ScriptModel encoder()
{
    ScriptModel model;
    model.source = "def forward(self, z):\n"
                   "    m = torch.conv2d(torch.matmul(torch.matmul(self.down, z), self.down.t()), self.unmix)\n"
                   "    return {'latent_dist': torch.cat([m, torch.full_like(m, -20.0)], 1)}\n";
    model.parameters = {{"unmix", FloatShapedArray({4, 3, 1, 1}, std::vector<float> {
                                       0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 0.2f, 0.2f, 0.2f})},
        {"down", resampling(false)}};
    model.description.inputs = {array("z", {1, 3, kTinyPictureSide, kTinyPictureSide})};
    model.description.outputs = {array("latent_dist", {1, 8, 64, 64})};
    return model;
}

inline ScriptModel safetyChecker(bool rejects)
{
    ScriptModel model;
    model.source = "def forward(self, clip_input, adjustment, images):\n"
                   "    return {'has_nsfw_concepts': self.verdict + clip_input.mean() * 0.0}\n";
    model.parameters = {{"verdict", FloatShapedArray({1}, std::vector<float> {rejects ? 1.0f : 0.0f})}};
    model.description.inputs = {array("clip_input", {1, 3, 4, 4}), array("adjustment", {1}),
        {"images", FeatureType::multiArray, ElementType::float16, {1, 512, 512, 3}}};
    model.description.outputs = {array("has_nsfw_concepts", {1})};
    return model;
}

inline ScriptModel nsfwClassifier(float score)
{
    ScriptModel model;
    model.source = "def forward(self, image):\n"
                   "    return {'classLabelProbs': torch.cat([1.0 - self.score, self.score]) + image.mean() * 0.0}\n";
    model.parameters = {{"score", FloatShapedArray({1}, std::vector<float> {score})}};
    model.description.inputs = {array("image", {1, 3, 4, 4})};
    model.description.outputs = {array("classLabelProbs", {2})};
    platform::ml::ImageDescription image;
    image.pixelWidth = 4;
    image.pixelHeight = 4;
    image.mean = {0, 0, 0};
    image.deviation = {1, 1, 1};
    image.labels = {"SFW", "NSFW"};
    model.description.image = image;
    return model;
}

// Every letter alone and at a word's end, and "fox" as one token.
inline void writeTokenizerFiles(const std::filesystem::path& folder)
{
    std::ofstream merges(folder / "merges.txt", std::ios::binary);
    merges << "#version: 0.2\nf o\nfo x</w>\n";
    std::ofstream vocabulary(folder / "vocab.json", std::ios::binary);
    vocabulary << "{";
    int id = 1;
    for (char c = 'a'; c <= 'z'; ++c, id += 2)
        vocabulary << "\"" << c << "\": " << id << ", \"" << c << "</w>\": " << id + 1 << ", ";
    vocabulary << "\"fo\": " << id << ", \"fox</w>\": " << id + 1 << ", \"<|startoftext|>\": " << id + 2
               << ", \"<|endoftext|>\": " << id + 3 << "}";
}

} // namespace detail

// Writes the set into `folder` (created); the first write error is the result.
inline platform::Result<void> writeTinyModelSet(const std::filesystem::path& folder, const TinyModelSetOptions& options = {})
{
    std::filesystem::create_directories(folder);
    detail::writeTokenizerFiles(folder);
    const std::pair<bool, std::pair<const char*, platform::ml::ScriptModel>> models[] {
        {true, {"TextEncoder.mlmodelc", detail::textEncoder()}},
        {options.unet, {"Unet.mlmodelc", detail::unet()}},
        {options.unetChunk1, {"UnetChunk1.mlmodelc", detail::unetChunk1()}},
        {options.unetChunk2, {"UnetChunk2.mlmodelc", detail::unetChunk2()}},
        {options.decoder, {"VAEDecoder.mlmodelc", detail::decoder()}},
        {options.encoder, {"VAEEncoder.mlmodelc", detail::encoder()}},
        {options.safetyCheckerRejects.has_value(),
            {"SafetyChecker.mlmodelc", detail::safetyChecker(options.safetyCheckerRejects.value_or(false))}},
        {options.nsfwScore.has_value(),
            {"MNMLNSFWClassifierModel.mlmodelc", detail::nsfwClassifier(options.nsfwScore.value_or(0.0f))}},
    };
    for (const auto& [wanted, named] : models) {
        if (!wanted)
            continue;
        if (auto written = platform::ml::writeScriptModel(folder / named.first, named.second); !written)
            return written;
    }
    return {};
}

} // namespace tinymodels
