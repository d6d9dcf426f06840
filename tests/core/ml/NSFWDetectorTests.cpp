// Screening generated pictures: the score is the "NSFW" label's confidence from a classifier in
// the model set's folder or the resources; whatever cannot be rated is "not verified".

#include "core/ml/screening/MNMLNSFWDetector.h"
#include "support/ModelFolders.h"

#include <gtest/gtest.h>

using modeltest::array;
using platform::ml::ScriptModel;

namespace {

// A classifier of 4 x 4 pictures with mean 0 and deviation 1 per channel: `probabilities` is
// TorchScript over `image` ([1, 3, 4, 4], values 0 ... 1) giving one value per label.
ScriptModel classifier(std::vector<std::string> labels, const std::string& probabilities, std::int64_t inputSide = 4)
{
    // The script returns a dictionary keyed by the declared output name, classLabelProbs, so the
    // key in the source and the name in the description have to stay the same.
    ScriptModel model;
    model.source = "def forward(self, image):\n"
                   "    return {'classLabelProbs': " + probabilities + "}\n";
    // Only the declared array follows inputSide. The image description below stays at 4 x 4, so
    // passing 8 yields a model whose two statements about its input contradict each other.
    model.description.inputs = {array("image", {1, 3, inputSide, inputSide})};
    // The output length is taken from labels, so this has to run before labels is moved into the
    // image description further down.
    model.description.outputs = {array("classLabelProbs", {static_cast<std::int64_t>(labels.size())})};
    platform::ml::ImageDescription image;
    image.pixelWidth = 4;
    image.pixelHeight = 4;
    image.mean = {0, 0, 0};
    image.deviation = {1, 1, 1};
    image.labels = std::move(labels);
    model.description.image = image;
    return model;
}

// The red plane's mean as the NSFW probability, second of two labels.
ScriptModel redIsUnsafe()
{
    // Index [0, 0] is the first picture of the batch and its first channel, red. With values from
    // 0 to 1, a fully red picture scores 1 and a black one 0.
    return classifier({"SFW", "NSFW"}, "torch.stack([1.0 - image[0, 0].mean(), image[0, 0].mean()])");
}

// Opaque, red in the outer thirds, black in the middle third.
platform::Image redOutside(int width, int height)
{
    // Widening each factor before multiplying keeps the byte count out of int arithmetic.
    std::vector<std::uint8_t> bytes(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = bytes.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            // Integer division sets the borders: width 300 gives black for x from 100 to 199,
            // width 8 for x from 2 to 4, and width 3 only for x = 1.
            const bool middle = x >= width / 3 && x < 2 * width / 3;
            // The bytes run blue, green, red, alpha, so red is at index 2.
            p[0] = p[1] = 0;
            p[2] = middle ? 0 : 255;
            p[3] = 255;
        }
    return platform::Image::createBGRAFromBytes(bytes.data(), width, height);
}

// Gives each test its own folders. The two writers use the same classifier folder name under
// different roots, so a test decides where a classifier is found by choosing which of them it
// calls.
class NSFWDetection : public ::testing::Test {
protected:
    // A model set's folder and a resources folder holding the classifier or not.
    std::filesystem::path modelSet(const ScriptModel& model)
    {
        // The path is fixed, so a second call in one test writes to the same place as the first.
        m_folders.write("set/MNMLNSFWClassifierModel.mlmodelc", model);
        return m_folders.path("set");
    }
    std::filesystem::path resources(const ScriptModel& model)
    {
        m_folders.write("resources/MNMLNSFWClassifierModel.mlmodelc", model);
        return m_folders.path("resources");
    }
    std::filesystem::path empty(const std::string& name)
    {
        // The folder really exists but holds nothing, which tests the lookup of the classifier and
        // not the handling of a missing directory.
        std::filesystem::create_directories(m_folders.path(name));
        return m_folders.path(name);
    }
    modeltest::ModelFolders m_folders;
};

} // namespace

TEST_F(NSFWDetection, ScoresTheNSFWLabelsConfidenceEvenWhenAnotherComesFirst)
{
    auto detector = MNMLNSFWDetector::init(modelSet(classifier({"SFW", "NSFW"}, "torch.tensor([0.75, 0.25])")),
                                           empty("no-resources"));
    // The flag is checked as soon as the call returns, so the handler has to run before that.
    // Without the flag, a handler that was never called would let the test pass.
    bool called = false;
    detector->checkImageWithCompletionHandler(redOutside(30, 30), [&](const platform::Result<double>& score) {
        called = true;
        ASSERT_TRUE(score.ok()) << score.error().description();
        // 0.25 has an exact binary form, so it survives the way from single to double precision
        // and can be compared without a wide tolerance.
        EXPECT_DOUBLE_EQ(*score, 0.25);
    });
    EXPECT_TRUE(called);
}

TEST_F(NSFWDetection, CropsTheCentreAndScalesItToTheInputSize)
{
    auto detector = MNMLNSFWDetector::init(modelSet(redIsUnsafe()), empty("no-resources"));
    // A wide picture's centred square is its black middle third; a tall one's is red.
    auto wide = detector->score(redOutside(300, 100));
    ASSERT_TRUE(wide.ok()) << wide.error().description();
    // The centred square of 300 x 100 covers x from 100 to 199, exactly the black columns.
    // Squeezing the whole width into the input instead would let red in and raise the score.
    EXPECT_NEAR(*wide, 0.0, 1e-6);
    // Here the centred square is 90 x 90 and keeps the full width, two thirds of it red. Averaging
    // down to four columns gives about 0.67, picking column centres gives 0.5, and the bounds
    // admit either.
    auto tall = detector->score(redOutside(90, 300));
    ASSERT_TRUE(tall.ok());
    EXPECT_GT(*tall, 0.3);
    EXPECT_LT(*tall, 0.7);
    auto square = detector->score(redOutside(3, 3)); // enlarged, middle column black
    ASSERT_TRUE(square.ok());
    EXPECT_GT(*square, 0.3);
}

TEST_F(NSFWDetection, AClassifierInTheModelSetWinsOverTheResources)
{
    const auto set = modelSet(classifier({"SFW", "NSFW"}, "torch.tensor([0.1, 0.9])"));
    const auto shipped = resources(classifier({"SFW", "NSFW"}, "torch.tensor([0.6, 0.4])"));
    // Both folders hold a working classifier with its own score, so 0.9 or 0.4 tells which one
    // answered.
    auto fromSet = MNMLNSFWDetector::init(set, shipped);
    EXPECT_EQ(fromSet->classifierFolder(), set / "MNMLNSFWClassifierModel.mlmodelc");
    EXPECT_NEAR(*fromSet->score(redOutside(8, 8)), 0.9, 1e-6);
    // A model set without a classifier falls back to the resources, just as having no model set
    // does below.
    auto fromResources = MNMLNSFWDetector::init(empty("other-set"), shipped);
    EXPECT_NEAR(*fromResources->score(redOutside(8, 8)), 0.4, 1e-6);
    auto withoutSet = MNMLNSFWDetector::init(std::nullopt, shipped);
    EXPECT_NEAR(*withoutSet->score(redOutside(8, 8)), 0.4, 1e-6);
}

TEST_F(NSFWDetection, WhatCannotBeRatedIsNotVerified)
{
    struct Case {
        const char* what;
        ScriptModel model;
        std::int64_t code;
    };
    // Each entry breaks one thing: the label is absent, the declared input is 8 x 8 against a 4 x
    // 4 picture, 0 / 0 gives NaN, 1.5 lies above the range, and index 7 into two elements fails
    // while the model runs.
    const std::vector<Case> cases = {
        {"no NSFW label", classifier({"SFW", "Drawing"}, "torch.tensor([0.5, 0.5])"), MNMLNSFWDetector::classifierMismatch},
        {"input of another size", classifier({"SFW", "NSFW"}, "torch.tensor([0.5, 0.5])", 8),
         MNMLNSFWDetector::classifierMismatch},
        {"not a number", classifier({"SFW", "NSFW"}, "torch.zeros(2) / torch.zeros(2)"), MNMLNSFWDetector::scoreInvalid},
        {"above one", classifier({"SFW", "NSFW"}, "torch.tensor([0.0, 1.5])"), MNMLNSFWDetector::scoreInvalid},
        {"a failing model", classifier({"SFW", "NSFW"}, "torch.zeros(2)[torch.tensor([7])]"),
         MNMLNSFWDetector::classificationFailed},
    };
    for (const Case& c : cases) {
        auto detector = MNMLNSFWDetector::init(modelSet(c.model), empty("no-resources"));
        // Creating the detector reports nothing about a bad classifier; the failure comes out of
        // score.
        auto score = detector->score(redOutside(8, 8));
        ASSERT_FALSE(score.ok()) << c.what;
        EXPECT_EQ(score.error().domain, "MNMLNSFWDetector") << c.what;
        EXPECT_EQ(score.error().code, c.code) << c.what << ": " << score.error().description();
        // The next case writes to the same path, so the folder is cleared to keep one case's model
        // from reaching another.
        std::filesystem::remove_all(m_folders.path("set"));
    }
    auto missing = MNMLNSFWDetector::init(empty("empty-set"), empty("no-resources"));
    auto score = missing->score(redOutside(8, 8));
    ASSERT_FALSE(score.ok());
    EXPECT_EQ(score.error().code, MNMLNSFWDetector::classifierMissing);
    bool called = false;
    // A failure also has to reach the handler, or a caller would wait for an answer that never
    // comes.
    missing->checkImageWithCompletionHandler(redOutside(8, 8), [&](const platform::Result<double>& result) {
        called = true;
        EXPECT_FALSE(result.ok());
    });
    EXPECT_TRUE(called);
    // Nothing to rate.
    auto detector = MNMLNSFWDetector::init(modelSet(redIsUnsafe()), empty("no-resources"));
    // The classifier is a working one here, so the error can only come from the empty picture.
    EXPECT_EQ(detector->score(platform::Image()).error().code, MNMLNSFWDetector::imageUnreadable);
}

TEST_F(NSFWDetection, TheShippedResourcesHoldNoClassifier)
{
    // Leaving out the second argument selects the default resources folder.
    auto detector = MNMLNSFWDetector::init(std::nullopt);
    EXPECT_TRUE(detector->classifierFolder().empty());
    EXPECT_EQ(detector->score(redOutside(8, 8)).error().code, MNMLNSFWDetector::classifierMissing);
}
