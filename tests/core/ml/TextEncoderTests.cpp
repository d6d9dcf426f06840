/*
 * Checks how TextEncoder and MultilingualTextEncoder turn a prompt into an array, using script
 * models and embeddings simple enough to predict each value. TextEncoder tokenizes, fits the ids
 * to the model's input length, runs the model and negates its last hidden state; the model here
 * echoes the ids, so the output shows which tokens went in. MultilingualTextEncoder takes vectors
 * from an embedding, lays them out in 256 rows and passes them through an adapter if it has one.
 * LetterEmbedding supplies those vectors and counts the calls made on it. The remaining tests
 * cover the errors and the script names.
 */
#include "core/ml/diffusion/ModelPartErrors.h"
#include "core/ml/diffusion/MultilingualTextEncoder.h"
#include "core/ml/diffusion/TextEncoder.h"
#include "support/ModelFolders.h"

#include <gtest/gtest.h>

using modeltest::array;
using modeltest::feature;
using platform::ml::FeatureType;
using platform::ml::FloatShapedArray;
using platform::ml::ScriptModel;

namespace {

BPETokenizer tokenizer()
{
    // The start and end markers get ids far from the words' 1 to 9, so they stand out in the
    // expected output.
    BPETokenizer::Vocabulary vocabulary {{"<|startoftext|>", 100}, {"<|endoftext|>", 101}};
    // Ids follow the order of the list: "a" as a word is 1, "cat" 2, "on" 3, "the" 4 and "mat" 5.
    std::int64_t id = 1;
    for (const char* token : {"a</w>", "cat</w>", "on</w>", "the</w>", "mat</w>", "c", "a", "t</w>", "ca"})
        vocabulary.emplace(token, id++);
    // The number is the merge's rank, lower first. For "cat", c and a join into "ca", which then
    // joins the closing t into the whole word, id 2.
    BPETokenizer::Merges merges {{{"c", "a"}, 0}, {{"ca", "t</w>"}, 1}, {{"m", "a"}, 2}, {{"ma", "t</w>"}, 3},
        {{"o", "n</w>"}, 4}, {{"t", "h"}, 5}, {{"th", "e</w>"}, 6}};
    return BPETokenizer(std::move(merges), std::move(vocabulary), "<|endoftext|>");
}

// Ids in, "last_hidden_state" [1, 8, 2] out: each id and its double; a pooled output besides.
ScriptModel textEncoderModel()
{
    // The pooled output is declared first, so an encoder that took the first output instead of
    // looking for the name would fail the tests.
    ScriptModel model;
    model.source = "def forward(self, input_ids):\n"
                   "    rows = input_ids.reshape(1, 8, 1)\n"
                   "    return {'pooled': input_ids.sum().reshape(1), 'last_hidden_state': torch.cat([rows, rows * 2.0], 2)}\n";
    model.description.inputs = {array("input_ids", {1, 8})};
    model.description.outputs = {array("pooled", {1}), array("last_hidden_state", {1, 8, 2})};
    return model;
}

class TextEncoders : public ::testing::Test {
protected:
    modeltest::ModelFolders m_folders;
};

TEST_F(TextEncoders, GiveTheNegatedLastHiddenState)
{
    TextEncoder encoder(tokenizer(), m_folders.write("TextEncoder.mlmodelc", textEncoderModel()), {});
    // Construction does not load the model; encode() below works without a call to
    // loadResources().
    EXPECT_FALSE(encoder.model()->loadedModel());
    ::testing::internal::CaptureStdout();
    auto embedding = encoder.encode("a cat");
    // A prompt that fits must not print the truncation message.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(embedding.ok()) << embedding.error().description();
    EXPECT_EQ(embedding->shape(), (platform::ml::Shape {1, 8, 2}));
    // Start, "a", "cat", end, then four pads. The pad token is the end token, so 101 fills the
    // rest.
    const std::vector<float> ids = {100, 1, 2, 101, 101, 101, 101, 101};
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(embedding->at({0, static_cast<std::int64_t>(k), 0}), -ids[k]);
        EXPECT_EQ(embedding->at({0, static_cast<std::int64_t>(k), 1}), -ids[k] * 2.0f);
    }
    // An empty prompt: start, end and pads.
    auto empty = encoder.encode("");
    ASSERT_TRUE(empty.ok());
    // The start marker stays in the first row even with no words after it.
    EXPECT_EQ(empty->at({0, 0, 0}), -100.0f);
    EXPECT_EQ(empty->at({0, 7, 0}), -101.0f);
}

TEST_F(TextEncoders, CutAnOverlongPromptToTheModelsInputAndSaySoOnce)
{
    TextEncoder encoder(tokenizer(), m_folders.write("TextEncoder.mlmodelc", textEncoderModel()), {});
    ::testing::internal::CaptureStdout();
    // Nine words and two markers make 11 ids for 8 places: 100, 4, 2, 3, 4, 5, 1, 2 are kept and
    // 1, 2, 101 are dropped.
    auto embedding = encoder.encode("the cat on the mat a cat a cat");
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(embedding.ok()) << embedding.error().description();
    // The kept text is rebuilt from the tokens, and each word's end becomes a space, hence the one
    // before the closing quote. Comparing the whole output also shows that the message is printed
    // once.
    EXPECT_EQ(printed, "Needed to truncate input 'the cat on the mat a cat a cat' to 'the cat on the mat a cat '\n");
    // Exactly the eight ids of the input, the end token cut off with the rest.
    EXPECT_EQ(embedding->count(), 16u);
    EXPECT_EQ(embedding->at({0, 7, 0}), -2.0f); // the second "cat"
}

TEST_F(TextEncoders, RefuseModelsWithoutTheInputOrOutputTheyRead)
{
    // The model runs properly but offers only the pooled output, which must not be taken in place
    // of the missing one.
    ScriptModel noOutput = textEncoderModel();
    noOutput.source = "def forward(self, input_ids):\n    return {'pooled': input_ids.sum().reshape(1)}\n";
    noOutput.description.outputs = {array("pooled", {1})};
    TextEncoder missing(tokenizer(), m_folders.write("a", noOutput), {});
    auto refused = missing.encode("cat");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, static_cast<std::int64_t>(ModelPartErrorCode::modelHasNoOutput));

    // "cat" needs just three ids, so it is the declared length of 100000 that gets refused, not
    // the prompt.
    ScriptModel huge = textEncoderModel();
    huge.source = "def forward(self, input_ids):\n    return {'last_hidden_state': input_ids.reshape(1, -1, 1)}\n";
    huge.description.inputs = {array("input_ids", {1, 100000})};
    huge.description.outputs = {array("last_hidden_state", {1, 100000, 1})};
    TextEncoder tooLong(tokenizer(), m_folders.write("b", huge), {});
    auto cut = tooLong.encode("cat");
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error().code, static_cast<std::int64_t>(ModelPartErrorCode::unexpectedInputShape));

    // A missing model does not stop construction; the failure shows in encode() and in
    // loadResources().
    TextEncoder absent(tokenizer(), m_folders.path("none.mlmodelc"), {});
    EXPECT_FALSE(absent.encode("cat").ok());
    EXPECT_FALSE(absent.loadResources().ok());
}

// An embedding with assets, for the paths this platform cannot reach otherwise: one vector of
// `dimension` values per letter of the text.
class LetterEmbedding : public platform::ml::ContextualEmbedding {
public:
    explicit LetterEmbedding(std::int64_t dimension, bool available = true) : m_dimension(dimension), m_available(available) {}
    platform::ml::WritingScript script() const override { return platform::ml::WritingScript::latin; }
    bool hasAvailableAssets() const override { return m_available; }
    void requestEmbeddingAssets() override { ++requests; }
    platform::Result<void> load() override
    {
        ++loads;
        return {};
    }
    void unload() override { ++unloads; }
    std::int64_t dimension() const override { return m_dimension; }
    // Every value of a vector is the character's code, so a row in the output tells which letter
    // it came from. It goes by char, so a letter of several bytes would give several vectors.
    platform::Result<std::vector<std::vector<double>>> tokenVectors(const std::string& text) override
    {
        std::vector<std::vector<double>> vectors;
        for (char c : text)
            vectors.push_back(std::vector<double>(static_cast<std::size_t>(m_dimension), static_cast<double>(c)));
        return vectors;
    }
    // Public so that the tests can read how often the encoder called each method.
    int requests = 0;
    int loads = 0;
    int unloads = 0;

private:
    std::int64_t m_dimension;
    bool m_available;
};

TEST_F(TextEncoders, TheMultilingualEncoderNeedsItsEmbeddingsAssets)
{
    // The adapter doubles its input, which tells projected values from raw ones. It declares
    // float64 input of 256 rows by 4, so the embedding used with it must have dimension 4.
    const auto adapter = m_folders.write("MultilingualTextEncoderProjection.mlmodelc", [] {
        ScriptModel model;
        model.source = "def forward(self, embeddings):\n    return {'projected': embeddings * 2.0}\n";
        model.description.inputs = {array("embeddings", {1, 256, 4}, platform::ml::ElementType::float64)};
        model.description.outputs = {array("projected", {1, 256, 4})};
        return model;
    }());
    // The platform's own embedding: no assets here, and nothing runs.
    MultilingualTextEncoder onThisSystem(adapter, {}, Script::latin);
    auto refused = onThisSystem.encode("bonjour");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), MultilingualTextEncoder::error(MultilingualTextEncoder::ErrorCode::missingEmbeddingResource));
    EXPECT_EQ(refused.error().localizedDescription,
        "Resources required for generating embeddings are missing. Make sure that your device is connected to the "
        "internet and try again.");
    // The missing assets are noticed before the adapter is touched, so it has not been loaded.
    EXPECT_EQ(onThisSystem.adapter()->loadCount(), 0);
    EXPECT_FALSE(onThisSystem.loadResources().ok());

    // With assets: the adapter's projection of the 256 rows.
    auto embedding = std::make_shared<LetterEmbedding>(4);
    MultilingualTextEncoder encoder(adapter, {}, Script::cyrillic, embedding);
    // The constructor asks for the assets, even though this embedding already reports them as
    // available.
    EXPECT_EQ(embedding->requests, 1);
    EXPECT_EQ(encoder.maximumEmbeddingSequenceLength(), 256);
    auto projected = encoder.encode("ab");
    ASSERT_TRUE(projected.ok()) << projected.error().description();
    EXPECT_EQ(projected->shape(), (platform::ml::Shape {1, 256, 4}));
    // 'a' is 97, so the doubled value is 194.
    EXPECT_EQ(projected->at({0, 0, 0}), 2.0f * 'a');
    EXPECT_EQ(projected->at({0, 1, 3}), 2.0f * 'b');
    // The text has two letters, so rows from 2 on are zero padding, and doubling keeps them zero.
    EXPECT_EQ(projected->at({0, 2, 0}), 0.0f);
    ASSERT_TRUE(encoder.loadResources().ok());
    encoder.unloadResources();
    // encode() and loadResources() together have led to one load, not two.
    EXPECT_EQ(embedding->loads, 1);
    EXPECT_EQ(embedding->unloads, 1);
}

TEST_F(TextEncoders, TheMultilingualEncoderKeepsTo256Rows)
{
    auto embedding = std::make_shared<LetterEmbedding>(3);
    // Without an adapter the rows are returned as they are, so the last dimension is the
    // embedding's own 3.
    MultilingualTextEncoder encoder(std::nullopt, {}, Script::latin, embedding);
    EXPECT_FALSE(encoder.adapter());
    auto few = encoder.encode("xyz");
    ASSERT_TRUE(few.ok());
    EXPECT_EQ(few->shape(), (platform::ml::Shape {1, 256, 3}));
    EXPECT_EQ(few->at({0, 2, 2}), static_cast<float>('z'));
    // Three letters fill rows 0 to 2; the rest must be zeros.
    for (std::int64_t k = 3; k < 256; ++k)
        ASSERT_EQ(few->at({0, k, 0}), 0.0f);
    // The multilingual output is not negated.
    EXPECT_GT(few->at({0, 0, 0}), 0.0f);
    // 300 tokens: the surplus is left out, nothing is written past the rows.
    auto many = encoder.encode(std::string(299, 'q') + "r");
    ASSERT_TRUE(many.ok());
    EXPECT_EQ(many->count(), 256u * 3u);
    // The first 256 tokens are the ones kept. Had the tail been kept instead, the closing "r"
    // would sit in this last row.
    EXPECT_EQ(many->at({0, 255, 0}), static_cast<float>('q'));
}

TEST_F(TextEncoders, TheMultilingualEncoderNamesWhatIsWrongWithItsAdapter)
{
    struct Case {
        const char* what;
        ScriptModel model;
        platform::Error expected;
    };
    // No inputs are declared, and forward() takes none to match.
    ScriptModel noInputs;
    noInputs.source = "def forward(self):\n    return {'projected': torch.zeros(1, 256, 2)}\n";
    noInputs.description.outputs = {array("projected", {1, 256, 2})};
    // The declared outputs stay empty, in line with the empty dictionary the script returns.
    ScriptModel noOutputs;
    noOutputs.source = "def forward(self, embeddings):\n    nothing: Dict[str, Tensor] = {}\n    return nothing\n";
    noOutputs.description.inputs = {array("embeddings", {1, 256, 2})};
    // Here an output exists under a proper name, but its type is a string, so the error has to
    // name both the expected and the actual type.
    ScriptModel stringOutput;
    stringOutput.source = "def forward(self, embeddings):\n    return ('projected',)\n";
    stringOutput.description.inputs = {array("embeddings", {1, 256, 2})};
    stringOutput.description.outputs = {feature("projected", FeatureType::string)};
    using Code = MultilingualTextEncoder::ErrorCode;
    const std::vector<Case> cases = {
        {"no inputs", noInputs, MultilingualTextEncoder::error(Code::missingAdapterInput)},
        {"no outputs", noOutputs, MultilingualTextEncoder::error(Code::missingAdapterOutput)},
        {"an output that is not a multi-array", stringOutput,
            MultilingualTextEncoder::error(Code::incompatibleAdapterOutputDataFormat, "MultiArray", "String")},
    };
    // Numbers the folders, so that each case writes its model to a path of its own.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Dimension 2 fits the 256 x 2 arrays the models declare, so a shape mismatch cannot be
        // the cause of the error.
        MultilingualTextEncoder encoder(m_folders.write("adapter" + std::to_string(n++), c.model), {}, Script::cjk,
            std::make_shared<LetterEmbedding>(2));
        auto result = encoder.encode("hi");
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), c.expected);
    }
    EXPECT_EQ(MultilingualTextEncoder::error(Code::incompatibleAdapterOutputDataFormat, "MultiArray", "String").localizedDescription,
        "The adapter model output expected to be MultiArray but is String.");
    // The input-format error is checked for its wording only; no case above provokes it.
    EXPECT_EQ(MultilingualTextEncoder::error(Code::incompatibleAdapterInputDataFormat, "MultiArray", "Double").localizedDescription,
        "The adapter model input expected to be MultiArray but is Double.");
    EXPECT_EQ(MultilingualTextEncoder::error(Code::missingAdapterInput).localizedDescription, "The adapter model is missing an input.");
}

TEST(Script, ReadsOnlyItsThreeRawValues)
{
    EXPECT_EQ(scriptFromRawValue("latin"), Script::latin);
    EXPECT_EQ(scriptFromRawValue("cyrillic"), Script::cyrillic);
    EXPECT_EQ(scriptFromRawValue("cjk"), Script::cjk);
    // Matching is case-sensitive, and unknown or empty text gives an empty result rather than a
    // default script.
    EXPECT_FALSE(scriptFromRawValue("CJK"));
    EXPECT_FALSE(scriptFromRawValue(""));
    // The platform has no single value for cjk here; it maps to simplified Chinese.
    EXPECT_EQ(platformScript(Script::cjk), platform::ml::WritingScript::simplifiedChinese);
    EXPECT_EQ(scriptRawValue(Script::cyrillic), "cyrillic");
}

} // namespace
