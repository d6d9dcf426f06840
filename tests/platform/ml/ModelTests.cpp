/*
 * Checks how model metadata is parsed, how model folders are loaded and what predictions return,
 * by running real TorchScript code. Most tests build a ScriptModel in memory, write it out as a
 * folder with metadata.json and model.pt, load that folder and compare the prediction with numbers
 * worked out by hand or with an expected error code. The metadata tests need no model and go
 * straight through the JSON reader and writer. The fixture holds the folders for the length of a
 * test, so a path it returns has to be used within that test. The last test does its predicting in
 * a child process, because its subject is the exit of the process.
 */
#include "platform/ml/Model.h"
#include "platform/ml/ScriptModelWriter.h"
#include "platform/ml/TorchBridge.h"
#include "support/ModelFolders.h"
#include "support/SourceTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <chrono>

using namespace platform::ml;

namespace {

// GoogleTest constructs a new fixture object for each test, so m_folders is not shared between
// tests. Inside one test a second model needs a name of its own, which is why the table-driven
// tests append a counter.
class ModelFolder : public ::testing::Test {
protected:
    std::filesystem::path folder(const std::string& name) const { return m_folders.path(name); }
    std::filesystem::path write(const std::string& name, const ScriptModel& model) { return m_folders.write(name, model); }
    static void writeFile(const std::filesystem::path& path, const std::string& text) { modeltest::ModelFolders::writeFile(path, text); }

    // A load that must succeed. ASSERT macros need a function returning void, so a failure is
    // recorded with EXPECT and comes back as null; the caller has to stop on null before using the
    // pointer. Tests that expect a refusal call Model::load directly, since this helper would mark
    // them failed.
    std::shared_ptr<Model> load(const std::filesystem::path& path)
    {
        auto model = Model::load(path, {});
        EXPECT_TRUE(model.ok()) << model.error().description();
        return model.ok() ? *model : nullptr;
    }

    modeltest::ModelFolders m_folders;
};

using modeltest::array;
using modeltest::feature;

// Element i is start + i / 2, so ramp({1, 2, 3}, 10) holds 10, 10.5, 11, 11.5, 12, 12.5. Halves of
// this size are exact in a float, which lets the tests compare results with EXPECT_EQ instead of a
// tolerance.
FloatShapedArray ramp(Shape shape, float start = 0.0f)
{
    FloatShapedArray a(shape);
    for (std::size_t i = 0; i < a.count(); ++i)
        a[i] = start + static_cast<float>(i) * 0.5f;
    return a;
}

// y = x * scale + the batch size the model saw, as a dictionary.
ScriptModel scaleModel(bool batchable)
{
    ScriptModel model;
    // Adding x.size(0) makes batching visible in the result: an element of 2 gives 2 * 3 + 1 = 7
    // when run alone, and 2 * 3 + 3 = 9 in a stack of three.
    model.source = "def forward(self, x):\n    return {'y': x * self.scale + float(x.size(0))}\n";
    // The name must match self.scale in the source. A single element broadcasts over x whatever
    // the batch size, so the same parameter serves the stacked and the single run.
    model.parameters.emplace_back("scale", FloatShapedArray({1}, std::vector<float> {3.0f}));
    model.description.inputs = {array("x", {1, 2, 3})};
    model.description.outputs = {array("y", {1, 2, 3})};
    model.description.batchable = batchable;
    return model;
}

// Checks the domain as well as handing back the code, because equal numbers from another domain
// would mean a different error. EXPECT lets the code still be returned and compared after a wrong
// domain.
std::int64_t errorCode(const platform::Error& error)
{
    EXPECT_EQ(error.domain, kModelErrorDomain);
    return error.code;
}

TEST(ModelDescription, ReadsBackWhatItWrites)
{
    ModelDescription description;
    description.inputs = {array("sample", {2, 4, 64, 64}), array("images", {1, 512, 512, 3}, ElementType::float16),
        feature("count", FeatureType::int64)};
    description.outputs = {array("conv7", {1, 3, 8, 8}, ElementType::float64),
        feature("classLabel", FeatureType::string)};
    // Decimals such as 0.485 have no exact binary form, so the equality below holds only if the
    // JSON carries enough digits to restore the same values.
    description.image = ImageDescription {224, 224, "BGR", {0.485, 0.456, 0.406}, {0.229, 0.224, 0.225}, {"SFW", "NSFW"}};
    auto read = ModelDescription::fromJSON(description.toJSON());
    ASSERT_TRUE(read.ok()) << read.error().description();
    EXPECT_EQ(*read, description);
    EXPECT_EQ(read->input("images")->elementType, ElementType::float16);
    EXPECT_EQ(read->output("classLabel")->type, FeatureType::string);
    // Looking up an undeclared name gives null, not an error, so callers have to test the pointer.
    EXPECT_EQ(read->input("nothing"), nullptr);
}

TEST(ModelDescription, RefusesMetadataThatIsNotSound)
{
    const std::string ok = R"({"name": "x", "elementType": "f32", "shape": [1, 2]})";
    // Puts one input fragment into an otherwise sound document, so a refusal can be put down to
    // that fragment. The output is also called x; an input and an output may share a name, as
    // count does in the element type test.
    const auto with = [&](const std::string& input) { return R"({"inputs": [)" + input + R"(], "outputs": [)" + ok + "]}"; };
    // The size cases fail in different ways. 65536 x 65536 is 2^32, over the limit but easily held
    // in 64 bits. 4294967296 x 4294967296 x 16 is 2^68, which wraps to 0 in 64-bit arithmetic, so
    // a limit tested only after multiplying would let it through. 18446744073709551615 is 2^64 -
    // 1, which does not fit a signed 64-bit size. The last case is well-formed JSON whose padding
    // alone is 2^20 bytes, so only its length can be the objection.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{inputs"},
        {"not an object", "[1, 2]"},
        {"no outputs", R"({"inputs": []})"},
        {"inputs not a list", R"({"inputs": {}, "outputs": []})"},
        {"an input without a name", with(R"({"elementType": "f32", "shape": [1]})")},
        {"an empty name", with(R"({"name": "", "elementType": "f32", "shape": [1]})")},
        {"a name too long", with(R"({"name": ")" + std::string(300, 'a') + R"(", "elementType": "f32", "shape": [1]})")},
        {"a name twice", with(ok + ", " + ok)},
        {"an unknown element type", with(R"({"name": "x", "elementType": "i8", "shape": [1]})")},
        {"an unknown feature type", with(R"({"name": "x", "type": "Image"})")},
        {"no shape", with(R"({"name": "x", "elementType": "f32"})")},
        {"an empty shape", with(R"({"name": "x", "elementType": "f32", "shape": []})")},
        {"nine dimensions", with(R"({"name": "x", "elementType": "f32", "shape": [1,1,1,1,1,1,1,1,1]})")},
        {"a negative size", with(R"({"name": "x", "elementType": "f32", "shape": [1, -4]})")},
        {"a fractional size", with(R"({"name": "x", "elementType": "f32", "shape": [1.5]})")},
        {"more than 2^31 elements", with(R"({"name": "x", "elementType": "f32", "shape": [65536, 65536]})")},
        {"a product past 64 bits", with(R"({"name": "x", "elementType": "f32", "shape": [4294967296, 4294967296, 16]})")},
        {"a size past 64 bits", with(R"({"name": "x", "elementType": "f32", "shape": [18446744073709551615]})")},
        {"batchable with a string", R"({"batchable": true, "inputs": [)" + ok + R"(], "outputs": [{"name": "s", "type": "String"}]})"},
        {"batchable not a boolean", R"({"batchable": 1, "inputs": [], "outputs": []})"},
        {"an image without labels", R"({"inputs": [], "outputs": [], "image": {"pixelWidth": 2, "pixelHeight": 2,
            "channelOrder": "RGB", "mean": [0, 0, 0], "deviation": [1, 1, 1]}})"},
        {"an image of another channel order", R"({"inputs": [], "outputs": [], "image": {"pixelWidth": 2, "pixelHeight": 2,
            "channelOrder": "ARGB", "mean": [0, 0, 0], "deviation": [1, 1, 1], "labels": []}})"},
        {"a zero deviation", R"({"inputs": [], "outputs": [], "image": {"pixelWidth": 2, "pixelHeight": 2,
            "channelOrder": "RGB", "mean": [0, 0, 0], "deviation": [1, 0, 1], "labels": []}})"},
        {"more than a mebibyte", R"({"inputs": [], "outputs": [], "pad": ")" + std::string(1 << 20, ' ') + R"("})"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        auto read = ModelDescription::fromJSON(text);
        // ASSERT ends the test at the first case wrongly accepted, because the next line reads
        // error(), which has a meaning only for a failed result.
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().domain, kModelErrorDomain);
    }
    // The counterpart to the table: the same wrapper with a sound input is accepted. Without it, a
    // mistake in the wrapper would make the cases built with it pass for the wrong reason.
    EXPECT_TRUE(ModelDescription::fromJSON(with(R"({"name": "n", "type": "Int64"})")).ok());
}

TEST(ModelDescription, ReadsTheFuzzersSeeds)
{
    const auto folder = std::filesystem::path(MONDREL_FIXTURES_DIR) / "ml" / "seeds" / "metadata";
    int read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator are needed; without them the line could
        // be parsed as the declaration of a function.
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        auto description = ModelDescription::fromJSON(text);
        ASSERT_TRUE(description.ok()) << description.error().description();
        // Compares the parsed descriptions and not the text, so a seed may differ from the
        // writer's output in spacing or key order.
        EXPECT_EQ(*ModelDescription::fromJSON(description->toJSON()), *description);
        ++read;
    }
    // An empty folder would skip the loop and pass, so the number read is checked too. Adding or
    // removing a seed means changing this number.
    EXPECT_EQ(read, 4);
}

TEST_F(ModelFolder, PredictsFromNamedArraysToNamedArrays)
{
    auto model = load(write("scale", scaleModel(false)));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->description().inputs[0].name, "x");
    auto result = model->prediction({{"x", ramp({1, 2, 3})}});
    ASSERT_TRUE(result.ok()) << result.error().description();
    ASSERT_EQ(result->featureNames(), std::vector<std::string> {"y"});
    const auto y = floatMultiArray(*result->featureValueForName("y"));
    ASSERT_TRUE(y);
    EXPECT_EQ(y->shape(), (Shape {1, 2, 3}));
    // The batch size seen is 1, hence the + 1: the last element is 2.5 * 3 + 1 = 8.5.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ((*y)[i], static_cast<float>(i) * 0.5f * 3.0f + 1.0f);
}

TEST_F(ModelFolder, RunsAConvolutionAndAMatrixProduct)
{
    ScriptModel model;
    // Padding of 1 keeps the 2 x 2 picture, so features is {1, 2, 2, 2} and flat holds one row of
    // four pixels for each channel. Multiplying by a column of ones then sums each channel, giving
    // {1, 2, 1}.
    model.source = R"(
def forward(self, image, rows):
    features = torch.conv2d(image, self.kernel, padding=1)
    flat = features.reshape(1, 2, 4)
    return (torch.matmul(flat, rows), features.sum())
)";
    FloatShapedArray kernel({2, 1, 3, 3});
    for (std::size_t i = 0; i < kernel.count(); ++i)
        kernel[i] = i < 9 ? (i == 4 ? 1.0f : 0.0f) : 0.5f; // the identity, then a box of halves
    model.parameters.emplace_back("kernel", kernel);
    model.description.inputs = {array("image", {1, 1, 2, 2}), array("rows", {1, 4, 1})};
    model.description.outputs = {array("product", {1, 2, 1}), array("total", {1})};
    // The sum comes back as a 0-dimensional tensor: the metadata cannot describe it, and the
    // prediction says so rather than guessing.
    auto loaded = load(write("conv", model));
    ASSERT_TRUE(loaded);
    const FloatShapedArray image({1, 1, 2, 2}, std::vector<float> {1, 2, 3, 4});
    const FloatShapedArray rows({1, 4, 1}, std::vector<float> {1, 1, 1, 1});
    auto result = loaded->prediction({{"image", image}, {"rows", rows}});
    ASSERT_FALSE(result.ok());
    // The mismatch is the sum's shape, {} against the declared {1}. Holding one element is not
    // enough; the number of dimensions has to agree as well.
    EXPECT_EQ(errorCode(result.error()), static_cast<std::int64_t>(ModelErrorCode::outputMismatch));

    // The same model with the sum reshaped to one dimension, which now agrees with the metadata.
    // It goes into a folder of its own while the first model is still loaded.
    model.source = R"(
def forward(self, image, rows):
    features = torch.conv2d(image, self.kernel, padding=1)
    flat = features.reshape(1, 2, 4)
    return (torch.matmul(flat, rows), features.sum().reshape(1))
)";
    loaded = load(write("conv2", model));
    result = loaded->prediction({{"image", image}, {"rows", rows}});
    ASSERT_TRUE(result.ok()) << result.error().description();
    const auto product = floatMultiArray(*result->featureValueForName("product"));
    // The identity keeps 1 + 2 + 3 + 4; the box of halves sees all four pixels from each one.
    EXPECT_EQ((*product)[0], 10.0f);
    // Each 3 x 3 window covers the whole 2 x 2 picture, so every output pixel is 0.5 * 10 = 5, and
    // the four of them add up to 20.
    EXPECT_EQ((*product)[1], 20.0f);
    EXPECT_EQ((*floatMultiArray(*result->featureValueForName("total")))[0], 30.0f);
}

TEST_F(ModelFolder, ConvertsElementTypesToWhatTheMetadataDeclares)
{
    ScriptModel model;
    // TorchScript takes a parameter without an annotation to be a tensor, so count needs its int.
    // The returned tuple has no names: its values are matched to the declared outputs by position,
    // so the two orders must be kept the same.
    model.source = R"(
def forward(self, half, count: int):
    return (half.double() * 2.0, 'n' + str(count), count + 1)
)";
    model.description.inputs = {array("half", {2, 2}, ElementType::float16),
        feature("count", FeatureType::int64)};
    model.description.outputs = {array("wide", {2, 2}, ElementType::float64),
        feature("label", FeatureType::string),
        feature("count", FeatureType::int64)};
    auto loaded = load(write("types", model));
    ASSERT_TRUE(loaded);
    // Floats in: converted to half precision for the model.
    auto result = loaded->prediction({{"half", FloatShapedArray({2, 2}, std::vector<float> {1.0f, 0.1f, -2.0f, 65504.0f})},
        {"count", std::int64_t(41)}});
    ASSERT_TRUE(result.ok()) << result.error().description();
    // get_if matches the exact type held, so this also fails if the values are right but come back
    // as floats.
    const auto* wide = std::get_if<DoubleShapedArray>(result->featureValueForName("wide"));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ((*wide)[0], 2.0);
    // 0.1 is rounded to half precision on the way in, to about 0.09998, so the result is twice
    // that and not 0.2. The expected value goes through Float16 to take the same rounding.
    EXPECT_EQ((*wide)[1], 2.0 * static_cast<double>(static_cast<float>(Float16(0.1f))));
    // 65504 is the largest finite half. Its double, 131008, would be infinite in half precision,
    // so a finite answer shows that the product was computed and returned in a wider type.
    EXPECT_EQ((*wide)[3], 131008.0);
    EXPECT_EQ(std::get<std::string>(*result->featureValueForName("label")), "n41");
    EXPECT_EQ(std::get<std::int64_t>(*result->featureValueForName("count")), 42);
    // Names come back in the order the metadata declares them, not sorted.
    EXPECT_EQ(result->featureNames(), (std::vector<std::string> {"wide", "label", "count"}));
}

TEST_F(ModelFolder, NamesWhatIsWrongWithThePredictionsInputsAndOutputs)
{
    auto model = load(write("scale", scaleModel(false)));
    ASSERT_TRUE(model);
    struct Case {
        const char* what;
        FeatureProvider inputs;
        ModelErrorCode code;
    };
    // {1, 3, 2} and {6} both hold six elements like the declared {1, 2, 3}, so these cases show
    // that the shape itself is compared and not the element count. An input under an undeclared
    // name is reported as the declared one missing.
    const std::vector<Case> cases = {
        {"no input", {}, ModelErrorCode::inputMissing},
        {"another name", {{"z", ramp({1, 2, 3})}}, ModelErrorCode::inputMissing},
        {"another shape", {{"x", ramp({1, 3, 2})}}, ModelErrorCode::inputMismatch},
        {"fewer dimensions", {{"x", ramp({6})}}, ModelErrorCode::inputMismatch},
        {"not an array", {{"x", 2.5}}, ModelErrorCode::inputMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto result = model->prediction(c.inputs);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(errorCode(result.error()), static_cast<std::int64_t>(c.code));
    }

    struct OutputCase {
        const char* what;
        const char* source;
        std::vector<FeatureDescription> outputs;
        ModelErrorCode code;
    };
    const auto y = array("y", {1, 2, 3});
    const auto z = array("z", {1, 2, 3});
    // Each source is valid TorchScript and takes the expected x, so the trouble appears only once
    // the model has run. In the last case matmul is given two {1, 2, 3} arrays, whose inner sizes
    // 3 and 2 do not match, so the runtime raises an error during the prediction.
    const std::vector<OutputCase> outputs = {
        {"an output missing from the dictionary", "def forward(self, x):\n    return {'other': x}\n", {y},
            ModelErrorCode::outputMissing},
        {"a tuple too short", "def forward(self, x):\n    return (x,)\n", {y, z}, ModelErrorCode::outputMissing},
        {"one tensor for two outputs", "def forward(self, x):\n    return x\n", {y, z}, ModelErrorCode::outputMissing},
        {"another shape", "def forward(self, x):\n    return {'y': x.reshape(6)}\n", {y}, ModelErrorCode::outputMismatch},
        {"a string for a tensor", "def forward(self, x):\n    return ('text', x)\n", {y, z}, ModelErrorCode::outputMismatch},
        {"a tensor for a string", "def forward(self, x):\n    return (x, x)\n", {y, feature("s", FeatureType::string)},
            ModelErrorCode::outputMismatch},
        {"an error in the model's code", "def forward(self, x):\n    return {'y': torch.matmul(x, x)}\n", {y},
            ModelErrorCode::predictionFailed},
    };
    int n = 0;
    for (const OutputCase& c : outputs) {
        SCOPED_TRACE(c.what);
        ScriptModel broken = scaleModel(false);
        broken.source = c.source;
        broken.description.outputs = c.outputs;
        auto loaded = load(write("broken" + std::to_string(n++), broken));
        // Loading has to succeed here: a disagreement over outputs is found at prediction, whereas
        // one over inputs is refused at load, as the folder test below shows.
        ASSERT_TRUE(loaded);
        auto result = loaded->prediction({{"x", ramp({1, 2, 3})}});
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(errorCode(result.error()), static_cast<std::int64_t>(c.code)) << result.error().description();
    }
}

TEST_F(ModelFolder, RefusesFoldersItCannotLoadWithoutCrashing)
{
    struct Case {
        const char* what;
        // Fills the folder at the given path. The lambdas capture good by reference, so it must be
        // declared before the table and outlive it. An ASSERT inside a lambda leaves only that
        // lambda; the loop still goes on to load the folder.
        std::function<void(const std::filesystem::path&)> make;
        ModelErrorCode code;
    };
    const ScriptModel good = scaleModel(false);
    const std::vector<Case> cases = {
        {"an empty folder", [](const auto& path) { std::filesystem::create_directories(path); },
            ModelErrorCode::metadataUnreadable},
        {"no model file",
            [&](const auto& path) { writeFile(path / "metadata.json", good.description.toJSON()); },
            ModelErrorCode::modelFileUnreadable},
        {"a model file of garbage",
            [&](const auto& path) {
                writeFile(path / "metadata.json", good.description.toJSON());
                // TorchScript files are zip archives and these are a zip's opening bytes, so the
                // file starts plausibly and has to be refused further into the reading.
                writeFile(path / "model.pt", "PK\x03\x04 this is not a TorchScript archive");
            },
            ModelErrorCode::modelFileUnreadable},
        {"a truncated model file",
            [&](const auto& path) {
                ASSERT_TRUE(writeScriptModel(path, good).ok());
                // A zip keeps its directory at the end, so the first half of a sound archive has a
                // valid start but no index of its contents.
                std::filesystem::resize_file(path / "model.pt", std::filesystem::file_size(path / "model.pt") / 2);
            },
            ModelErrorCode::modelFileUnreadable},
        {"malformed metadata before a garbage model file",
            [&](const auto& path) {
                // The input has a name but no shape, and the model file is bad too. The expected
                // code is the metadata's, which fixes the order of the checks: the metadata is
                // judged before the model file.
                writeFile(path / "metadata.json", R"({"inputs": [{"name": "x"}], "outputs": []})");
                writeFile(path / "model.pt", "garbage");
            },
            ModelErrorCode::metadataMalformed},
        {"metadata naming other inputs",
            [&](const auto& path) {
                // The script's parameter is still x, so metadata and script are each sound but
                // disagree about the name.
                ScriptModel other = good;
                other.description.inputs = {array("sample", {1, 2, 3})};
                ASSERT_TRUE(writeScriptModel(path, other).ok());
            },
            ModelErrorCode::modelMismatch},
        {"metadata naming more inputs",
            [&](const auto& path) {
                // Here the first input agrees and the second has no parameter in forward, so
                // comparing only the names the two have in common would not catch it.
                ScriptModel other = good;
                other.description.inputs.push_back(array("timestep", {2}));
                ASSERT_TRUE(writeScriptModel(path, other).ok());
            },
            ModelErrorCode::modelMismatch},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = folder("refused" + std::to_string(n++));
        c.make(path);
        auto model = Model::load(path, {});
        ASSERT_FALSE(model.ok());
        EXPECT_EQ(errorCode(model.error()), static_cast<std::int64_t>(c.code)) << model.error().description();
    }
}

TEST_F(ModelFolder, StacksABatchOnlyForABatchableModel)
{
    // Three inputs starting at 0, 10 and 20. Their ranges do not overlap, so results returned in
    // the wrong order would not match.
    const std::vector<FeatureProvider> batch = {{{"x", ramp({1, 2, 3})}}, {{"x", ramp({1, 2, 3}, 10.0f)}},
        {{"x", ramp({1, 2, 3}, 20.0f)}}};
    for (bool batchable : {false, true}) {
        SCOPED_TRACE(batchable);
        auto model = load(write(batchable ? "stacked" : "looped", scaleModel(batchable)));
        ASSERT_TRUE(model);
        auto results = model->predictions(batch);
        ASSERT_TRUE(results.ok()) << results.error().description();
        ASSERT_EQ(results->size(), 3u);
        // The model adds the batch size it saw: 3 when stacked, 1 when run one by one.
        const float seen = batchable ? 3.0f : 1.0f;
        for (std::size_t j = 0; j < 3; ++j) {
            // For the second input's first element, 10, the stacked run gives 10 * 3 + 3 = 33 and
            // the loop gives 10 * 3 + 1 = 31. Each result must also come back in the input's own
            // shape, with the stacked dimension split up again.
            const auto y = floatMultiArray(*(*results)[j].featureValueForName("y"));
            const auto x = std::get<FloatShapedArray>(*batch[j].featureValueForName("x"));
            for (std::size_t i = 0; i < 6; ++i)
                EXPECT_EQ((*y)[i], x[i] * 3.0f + seen);
        }
        // An empty batch succeeds with no results in both modes, so callers need no special case
        // for it.
        auto empty = model->predictions({});
        ASSERT_TRUE(empty.ok());
        EXPECT_TRUE(empty->empty());
    }
}

TEST_F(ModelFolder, AModelThatWritesIntoItsInputLeavesTheCallersArrayAlone)
{
    ScriptModel model = scaleModel(false);
    // mul_ writes in place. If the tensor shared the caller's memory, this would zero the caller's
    // array.
    model.source = "def forward(self, x):\n    x.mul_(0.0)\n    return {'y': x}\n";
    auto loaded = load(write("inplace", model));
    // Starting at 1 keeps zero out of the ramp, so zeroing would change every element and could
    // not go unnoticed.
    const FloatShapedArray input = ramp({1, 2, 3}, 1.0f);
    FeatureProvider inputs {{"x", input}};
    ASSERT_TRUE(loaded->prediction(inputs).ok());
    EXPECT_EQ(std::get<FloatShapedArray>(*inputs.featureValueForName("x")), input);
}

TEST(ComputeThreads, AreSetForTheWholeRuntime)
{
    // The count belongs to the whole process, so it is put back for the tests that run later. The
    // checks are EXPECT, not ASSERT, so that a failure still reaches the line that restores it.
    const int before = computeThreadCount();
    setComputeThreadCount(2);
    EXPECT_EQ(computeThreadCount(), 2);
    setComputeThreadCount(before);
    EXPECT_EQ(computeThreadCount(), before);
}

} // namespace

// A person quitting while a picture is enhanced: the process's exit runs the runtime's static
// destructors, which once pulled its operators out from under the prediction still running on a
// worker. The application's end waits for the running prediction and refuses the next one.
TEST_F(ModelFolder, QuittingWhileAWorkerPredictsWaitsForItAndRefusesTheNext)
{
    ScriptModel model;
    // Four channels in and four out, with padding of 1, keep the shape at {1, 4, 192, 192}, so the
    // convolution can feed itself eight times. The repetition makes a single prediction long
    // enough to be caught under way.
    model.source = R"(
def forward(self, image):
    features = image
    for _ in range(8):
        features = torch.conv2d(features, self.kernel, padding=1)
    return {'y': features}
)";
    FloatShapedArray kernel({4, 4, 3, 3});
    // Weights cycle from 0 to 0.06, and the 36 that feed one output channel add up to between 1.05
    // and 1.08, so the values stay finite through the eight passes.
    for (std::size_t i = 0; i < kernel.count(); ++i)
        kernel[i] = 0.01f * static_cast<float>(i % 7);
    model.parameters.emplace_back("kernel", kernel);
    model.description.inputs = {array("image", {1, 4, 192, 192})};
    model.description.outputs = {array("y", {1, 4, 192, 192})};
    const auto path = write("busy", model);
    // In this style the child runs the test program afresh up to the statement below instead of
    // continuing from a bare fork, which would copy only the calling thread and leave the
    // runtime's worker threads behind.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's exit code says what happened: 3 if the model did not load, 4 if a prediction was
    // still accepted after the wait, 0 if it was refused and the normal exit completed. A crash in
    // the static destructors ends the child some other way and fails the test too. _Exit skips
    // those destructors, so codes 3 and 4 come through unchanged.
    EXPECT_EXIT(
        {
            auto loaded = Model::load(path, {});
            if (!loaded.ok())
                std::_Exit(3);
            // Held to the end on purpose: the worker may still hold it while exit runs.
            auto* held = new std::shared_ptr<Model>(*loaded);
            std::thread([held] {
                // The worker is detached, so nothing joins it. It copies the pointer held, whose
                // target is never deleted, and therefore stays valid whatever the main thread
                // does. The loop is far longer than the 30 ms pause, and it ends at the first
                // prediction that is refused.
                const FloatShapedArray image = ramp({1, 4, 192, 192});
                for (int i = 0; i < 100000; ++i)
                    if (!(*held)->prediction({{"image", image}}).ok())
                        return;
            }).detach();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            torchbridge::waitForRuntimeUsesToEnd();
            if ((*held)->prediction({{"image", ramp({1, 4, 192, 192})}}).ok())
                std::_Exit(4);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
