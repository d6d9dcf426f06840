// Managed models, the U-Net (whole and in two chunks) and the ControlNet, on small TorchScript
// models these tests write.

#include "core/helpers/HelperLog.h"
#include "core/ml/diffusion/ControlNet.h"
#include "core/ml/diffusion/ModelPartErrors.h"
#include "core/ml/diffusion/Unet.h"
#include "support/ModelFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using modeltest::array;
using platform::ml::FloatShapedArray;
using platform::ml::ScriptModel;
using platform::ml::Shape;

namespace {

// The leading 2 is the pair of guidance halves in one batch; the whole latent holds 2 * 4 * 2 * 2
// = 32 values.
const Shape kLatent {2, 4, 2, 2};
// Holds 2 * 3 * 4 = 24 values, which is why the chunked model multiplies the mean by 24 to get the
// sum.
const Shape kHidden {2, 3, 4};

// Fills in storage order with start + step * i, so each element can be told from its neighbours. A
// step of 0 gives a constant array.
FloatShapedArray filled(const Shape& shape, float start, float step = 1.0f)
{
    FloatShapedArray a(shape);
    for (std::size_t i = 0; i < a.count(); ++i)
        a[i] = start + step * static_cast<float>(i);
    return a;
}

// sample, timestep and encoder_hidden_states in; one output.
ScriptModel unetModel(const std::string& body, std::vector<platform::ml::FeatureDescription> extraInputs = {},
                      std::string output = "noise_pred")
{
    // The body is a Python expression over the argument names. Extra inputs are added to the
    // argument list and to the description in the same order, so that the two agree. The body
    // "sample", for example, gives a function that returns {'noise_pred': sample}.
    ScriptModel model;
    std::string arguments = "self, sample, timestep, encoder_hidden_states";
    model.description.inputs = {array("sample", kLatent), array("timestep", {2}), array("encoder_hidden_states", kHidden)};
    for (const auto& input : extraInputs) {
        arguments += ", " + input.name;
        model.description.inputs.push_back(input);
    }
    model.source = "def forward(" + arguments + "):\n    return {'" + output + "': " + body + "}\n";
    model.description.outputs = {array(output, kLatent)};
    // Lets several latents be stacked into one call, so a body has to work for a larger first
    // dimension than the declared 2.
    model.description.batchable = true;
    return model;
}

// Records the lines the parts write to the system log.
class SystemLogLines {
public:
    // Installs a sink that holds this object's address and keeps the one it replaces. Only lines
    // for the system log channel are recorded.
    SystemLogLines()
    {
        m_previous = HelperLog::setSink([this](HelperLog::Channel channel, std::string_view, int, std::string_view message) {
            if (channel == HelperLog::Channel::SystemLog)
                m_lines.emplace_back(message);
        });
    }
    // Puts the earlier sink back before the lines are destroyed; otherwise later log calls would
    // write into a dead object.
    ~SystemLogLines() { HelperLog::setSink(m_previous); }
    const std::vector<std::string>& lines() const { return m_lines; }

private:
    HelperLog::Sink m_previous;
    std::vector<std::string> m_lines;
};

// Each test gets its own folder for the models it writes.
class ModelParts : public ::testing::Test {
protected:
    modeltest::ModelFolders m_folders;
};

// Follows one model through load, reuse, unload and prewarm. The load count tells a real read from
// the use of a model already in memory.
TEST_F(ModelParts, AManagedModelLoadsOnFirstUseAndAgainAfterUnloading)
{
    const auto url = m_folders.write("unet", unetModel("sample"));
    // Creating the managed model reads nothing; the first perform does.
    auto model = ManagedMLModel::create(url, {});
    EXPECT_FALSE(model->loadedModel());
    EXPECT_EQ(model->loadCount(), 0);
    // The return type is spelled out because perform works with a Result, while the lambda would
    // otherwise return a plain size.
    const auto inputCount = [](const platform::ml::Model& loaded) -> platform::Result<std::size_t> {
        return loaded.description().inputs.size();
    };
    EXPECT_EQ(*model->perform(inputCount), 3u);
    EXPECT_EQ(model->loadCount(), 1);
    EXPECT_EQ(*model->perform(inputCount), 3u);
    EXPECT_EQ(model->loadCount(), 1);
    model->unloadResources();
    EXPECT_FALSE(model->loadedModel());
    EXPECT_EQ(*model->perform(inputCount), 3u);
    EXPECT_EQ(model->loadCount(), 2);
    // A prewarm loads and lets go again.
    ASSERT_TRUE(model->prewarmResources().ok());
    EXPECT_EQ(model->loadCount(), 2); // it was loaded: nothing to read
    EXPECT_FALSE(model->loadedModel());
    ASSERT_TRUE(model->prewarmResources().ok());
    EXPECT_EQ(model->loadCount(), 3);

    // A wrong path is not noticed on creation. It comes back as an error from the first call that
    // needs the model, and nothing stays loaded.
    auto missing = ManagedMLModel::create(m_folders.path("nowhere.mlmodelc"), {});
    auto failed = missing->perform(inputCount);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().domain, platform::ml::kModelErrorDomain);
    EXPECT_FALSE(missing->loadedModel());
    EXPECT_FALSE(missing->prewarmResources().ok());
}

TEST_F(ModelParts, TheTimeStepGoesToBothGuidanceHalves)
{
    // The single time step is repeated, one value for each half of the batch.
    EXPECT_EQ(Unet::timeStepTensor(981), FloatShapedArray({2}, std::vector<float> {981.0f, 981.0f}));
    // The model sees the three named inputs as they were given.
    Unet unet = Unet::modelAt(m_folders.write("unet", unetModel("sample * 100.0 + timestep.reshape(-1, 1, 1, 1) + "
                                                                  "encoder_hidden_states.mean()")),
        {});
    const FloatShapedArray latent = filled(kLatent, 0.0f);
    const FloatShapedArray hidden = filled(kHidden, 0.0f, 0.0f);
    auto noise = unet.noiseEstimate({latent}, 981, hidden);
    ASSERT_TRUE(noise.ok()) << noise.error().description();
    ASSERT_EQ(noise->size(), 1u);
    for (std::size_t i = 0; i < latent.count(); ++i)
        EXPECT_EQ((*noise)[0][i], latent[i] * 100.0f + 981.0f);

    // A U-Net that wants residuals does not get them unless they are given.
    Unet controlled = Unet::modelAt(m_folders.write("controlled", unetModel("sample + down_0", {array("down_0", kLatent)})), {});
    auto refused = controlled.noiseEstimate({latent}, 981, hidden);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, static_cast<std::int64_t>(platform::ml::ModelErrorCode::inputMissing));
    auto withResiduals = controlled.noiseEstimate({latent}, 981, hidden, std::vector<ResidualDictionary> {{{"down_0", latent}}});
    ASSERT_TRUE(withResiduals.ok()) << withResiduals.error().description();
    // The residual is the latent itself, so the sum is twice the latent: 5 + 5 = 10.
    EXPECT_EQ((*withResiduals)[0][5], latent[5] * 2.0f);
}

TEST_F(ModelParts, TheSecondChunkRunsOnTheFirstChunksOutputsAndInputs)
{
    // Chunk 1 gives "mid" and also a "sample" of its own, which wins over the first inputs'. The
    // models take both latent batches at once (stacked), so they read the hidden states' mean.
    ScriptModel first = unetModel("sample * 2.0");
    // The two outputs are scaled differently, 2 and 10, so that the final sum shows which "sample"
    // the second chunk received.
    first.source = "def forward(self, sample, timestep, encoder_hidden_states):\n"
                   "    return {'mid': sample * 2.0, 'sample': sample * 10.0}\n";
    first.description.outputs = {array("mid", kLatent), array("sample", kLatent)};
    ScriptModel second;
    second.source = "def forward(self, mid, sample, timestep, encoder_hidden_states, down_0):\n"
                    "    return {'noise_pred': mid + sample + timestep.reshape(-1, 1, 1, 1) + encoder_hidden_states.mean() * 24.0 + down_0}\n";
    // Its inputs come from three places: "mid" and "sample" from the first chunk, the time step
    // and hidden states from the first inputs, and "down_0" from the residuals.
    second.description.inputs = {array("mid", kLatent), array("sample", kLatent), array("timestep", {2}),
        array("encoder_hidden_states", kHidden), array("down_0", kLatent)};
    second.description.outputs = {array("noise_pred", kLatent)};
    second.description.batchable = true;
    Unet unet = Unet::chunksAt({m_folders.write("chunk1", first), m_folders.write("chunk2", second)}, {});
    ASSERT_EQ(unet.models().size(), 2u);

    const std::vector<FloatShapedArray> latents = {filled(kLatent, 0.0f), filled(kLatent, 100.0f)};
    const FloatShapedArray hidden = filled(kHidden, 0.0f, 0.25f);
    // A different constant for each latent, so residuals given to the wrong latent would show up
    // as 0.5 in place of 7 or the reverse.
    const std::vector<ResidualDictionary> residuals = {{{"down_0", filled(kLatent, 0.5f, 0.0f)}}, {{"down_0", filled(kLatent, 7.0f, 0.0f)}}};
    // Has to exist before the estimate, as it records only what is logged during its lifetime.
    SystemLogLines log;
    auto noise = unet.noiseEstimate(latents, 41, hidden, residuals);
    ASSERT_TRUE(noise.ok()) << noise.error().description();
    ASSERT_EQ(noise->size(), 2u);
    // The model's mean times 24 equals this sum: 0.25 * (0 + 1 + ... + 23) = 69.
    float hiddenSum = 0;
    for (float value : hidden.scalars())
        hiddenSum += value;
    for (std::size_t j = 0; j < 2; ++j) {
        EXPECT_EQ((*noise)[j].shape(), kLatent);
        const float residual = j == 0 ? 0.5f : 7.0f;
        // The factor 12 is 2 from "mid" plus 10 from the first chunk's "sample"; the first inputs'
        // sample would give 3. For the second latent, element 3 is 103 * 12 + 41 + 69 + 7 = 1353.
        // The comparison allows for rounding in the mean.
        for (std::size_t i = 0; i < latents[j].count(); ++i)
            EXPECT_FLOAT_EQ((*noise)[j][i], latents[j][i] * 12.0f + 41.0f + hiddenSum + residual);
    }
    // Two latents, yet only one start and stop pair for each chunk, as the stacked batch goes
    // through in a single call.
    EXPECT_EQ(log.lines(), (std::vector<std::string> {"Start Prediction First Unet Model", "Stop Prediction First Unet Model",
                               "Start Prediction Other Unet Model", "Stop Prediction Other Unet Model"}));
}

TEST_F(ModelParts, OnlyAChunkedUnetPausesBetweenPrewarmedModels)
{
    std::vector<double> pauses;
    // Takes the place of the real wait: it notes the requested length and returns at once, so the
    // test does not have to sit through the pauses.
    const auto counting = [&](double seconds) { pauses.push_back(seconds); };
    const auto one = m_folders.write("one", unetModel("sample"));
    const auto two = m_folders.write("two", unetModel("sample"));

    Unet chunked = Unet::chunksAt({one, two}, {});
    chunked.setSleeper(counting);
    ASSERT_TRUE(chunked.prewarmResources().ok());
    // Two models give one pause: it comes between them, not after the last. Each model has been
    // loaded once and let go by then.
    EXPECT_EQ(pauses, std::vector<double> {5.0});
    for (const auto& model : chunked.models()) {
        EXPECT_EQ(model->loadCount(), 1);
        EXPECT_FALSE(model->loadedModel());
    }

    pauses.clear();
    Unet single = Unet::modelAt(one, {});
    single.setSleeper(counting);
    ASSERT_TRUE(single.prewarmResources().ok());
    ControlNet controlNet = ControlNet::modelAt({one, two}, {});
    ASSERT_TRUE(controlNet.prewarmResources().ok());
    EXPECT_TRUE(pauses.empty());

    // The second chunk does not load: the first was loaded and let go, and the pass ends.
    Unet broken = Unet::chunksAt({one, m_folders.path("missing.mlmodelc")}, {});
    broken.setSleeper(counting);
    auto failed = broken.prewarmResources();
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(broken.models()[0]->loadCount(), 1);
    EXPECT_FALSE(broken.models()[0]->loadedModel());
    // The pause follows the first model and comes before the second is tried, so it is recorded
    // even though the pass then fails.
    EXPECT_EQ(pauses, std::vector<double> {5.0});
    EXPECT_FALSE(broken.loadResources().ok());
}

// Reads shapes from the model's description, which means that asking for one loads the model and
// leaves it loaded.
TEST_F(ModelParts, TheShapeGettersReadTheFirstModelsDeclaredInputs)
{
    Unet unet = Unet::modelAt(m_folders.write("unet", unetModel("sample")), {});
    auto shape = unet.latentSampleShape();
    ASSERT_TRUE(shape.ok());
    EXPECT_EQ(*shape, kLatent);
    EXPECT_TRUE(unet.models()[0]->loadedModel());
    // This model declares no such input, so the getter answers with an error of the model parts'
    // own domain and not with an empty shape.
    auto timeIds = unet.latentTimeIdShape();
    ASSERT_FALSE(timeIds.ok());
    EXPECT_EQ(timeIds.error().domain, kModelPartErrorDomain);
    // A U-Net without any models answers with an error, both for shapes and for estimates.
    EXPECT_FALSE(Unet({}).latentSampleShape().ok());
    EXPECT_FALSE(Unet({}).noiseEstimate({}, 1, FloatShapedArray()).ok());
}

// Builds a ControlNet whose outputs scale with one factor, so two of them can be told apart in a
// sum. The conditioning image has 2 * 3 * 2 * 2 = 24 values, so its mean times 24 is its sum.
// "mid" depends only on the time step.
ScriptModel controlNetModel(float scale)
{
    ScriptModel model;
    model.source = "def forward(self, sample, timestep, encoder_hidden_states, controlnet_cond):\n"
                   "    return {'down_0': sample * " + std::to_string(scale) + " + controlnet_cond.mean() * 24.0, "
                   "'mid': timestep.reshape(-1, 1) * " + std::to_string(scale) + "}\n";
    model.description.inputs = {array("sample", kLatent), array("timestep", {2}), array("encoder_hidden_states", kHidden),
        array("controlnet_cond", {2, 3, 2, 2})};
    model.description.outputs = {array("down_0", kLatent), array("mid", {2, 1})};
    model.description.batchable = true;
    return model;
}

TEST_F(ModelParts, ControlNetsSumTheirOutputsElementByElement)
{
    const auto a = m_folders.write("a", controlNetModel(2.0f));
    const auto b = m_folders.write("b", controlNetModel(3.0f));
    const std::vector<FloatShapedArray> latents = {filled(kLatent, 1.0f), filled(kLatent, -4.0f)};
    const FloatShapedArray hidden = filled(kHidden, 0.0f);
    // All zeros, so the first model's "down_0" is just the latent times 2.
    const FloatShapedArray imageA = filled({2, 3, 2, 2}, 0.0f, 0.0f);
    const FloatShapedArray imageB = filled({2, 3, 2, 2}, 0.5f, 0.0f); // sums to 12

    ControlNet one = ControlNet::modelAt({a}, {});
    // Images are matched to models by position, one for each model.
    auto alone = one.controlResiduals(latents, 10, hidden, {imageA});
    ASSERT_TRUE(alone.ok()) << alone.error().description();
    ControlNet both = ControlNet::modelAt({a, b}, {});
    auto summed = both.controlResiduals(latents, 10, hidden, {imageA, imageB});
    ASSERT_TRUE(summed.ok()) << summed.error().description();
    ASSERT_EQ(summed->size(), 2u);
    for (std::size_t j = 0; j < 2; ++j) {
        const ResidualDictionary& residuals = (*summed)[j];
        ASSERT_EQ(residuals.size(), 2u);
        for (std::size_t i = 0; i < latents[j].count(); ++i) {
            EXPECT_EQ((*alone)[j].at("down_0")[i], latents[j][i] * 2.0f);
            // For a latent value of 1 this is 2 + (3 + 12) = 17. The 12 appears once, so the
            // second image reached only the second model.
            EXPECT_EQ(residuals.at("down_0")[i], latents[j][i] * 2.0f + (latents[j][i] * 3.0f + 12.0f));
        }
        // Time step 10 gives 10 * 2 + 10 * 3 = 50 in both halves.
        EXPECT_EQ(residuals.at("mid"), FloatShapedArray({2, 1}, std::vector<float> {50.0f, 50.0f}));
    }

    auto shapes = both.inputImageShapes();
    ASSERT_TRUE(shapes.ok());
    EXPECT_EQ(*shapes, (std::vector<Shape> {{2, 3, 2, 2}, {2, 3, 2, 2}}));
    // One image for two models is refused instead of being used for both.
    auto tooFew = both.controlResiduals(latents, 10, hidden, {imageA});
    ASSERT_FALSE(tooFew.ok());
    EXPECT_EQ(tooFew.error().code, static_cast<std::int64_t>(ModelPartErrorCode::missingConditioningImage));
    // No latents is not an error: the result is an empty list.
    auto none = both.controlResiduals({}, 10, hidden, {imageA, imageB});
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->empty());

    // A later model that gives an output the first did not give is refused, not summed.
    ScriptModel other = controlNetModel(1.0f);
    // Shares "mid" with the first model but gives "up_0" where that one gives "down_0", so the
    // names differ while the number of outputs is the same.
    other.source = "def forward(self, sample, timestep, encoder_hidden_states, controlnet_cond):\n"
                   "    return {'up_0': sample, 'mid': timestep.reshape(-1, 1)}\n";
    other.description.outputs = {array("up_0", kLatent), array("mid", {2, 1})};
    ControlNet mixed = ControlNet::modelAt({a, m_folders.write("other", other)}, {});
    auto refused = mixed.controlResiduals(latents, 10, hidden, {imageA, imageB});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, static_cast<std::int64_t>(ModelPartErrorCode::mismatchedControlNetOutputs));
}

} // namespace
