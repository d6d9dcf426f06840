/*
 * Pins down the value semantics of a pipeline configuration and the file names of a model folder.
 * A configuration starts from defaults, derives its mode from the starting image and the strength,
 * and compares and hashes over its fields. Images take part by identity and numbers by
 * floating-point equality, and equal configurations must hash alike. The folder test needs no
 * files, because the locations are plain paths built from the folder.
 */
#include "core/ml/diffusion/PipelineConfiguration.h"
#include "core/ml/diffusion/StableDiffusionPipeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Every call makes a new object with the same 2 x 2 pixels, 16 zero bytes. Tests that need equal
// configurations must therefore share one result instead of calling this twice.
SharedImage smallImage()
{
    const std::uint8_t pixels[16] = {};
    return std::make_shared<const platform::Image>(platform::Image::createBGRAFromBytes(pixels, 2, 2));
}

TEST(PipelineConfiguration, StartsWithTheDefaultsOfAPrompt)
{
    const PipelineConfiguration configuration("a red fox");
    EXPECT_EQ(configuration.prompt, "a red fox");
    EXPECT_EQ(configuration.negativePrompt, "");
    EXPECT_FALSE(configuration.startingImage);
    // At this strength a starting image alone does not switch the mode, as the next test shows.
    EXPECT_EQ(configuration.strength, 1.0f);
    EXPECT_EQ(configuration.refinerStart, 0.8f);
    EXPECT_EQ(configuration.imageCount, 1);
    EXPECT_EQ(configuration.stepCount, 50);
    EXPECT_EQ(configuration.seed, 0u);
    EXPECT_EQ(configuration.guidanceScale, 7.5f);
    EXPECT_TRUE(configuration.controlNetInputs.empty());
    EXPECT_FALSE(configuration.disableSafety);
    EXPECT_FALSE(configuration.useDenoisedIntermediates);
    EXPECT_EQ(configuration.schedulerType, StableDiffusionScheduler::pndmScheduler);
    EXPECT_EQ(configuration.schedulerTimestepSpacing, TimeStepSpacing::linspace);
    EXPECT_EQ(configuration.rngType, StableDiffusionRNG::numpyRNG);
    // Comparing exactly is fine here, because both sides are the same literal rounded to float.
    EXPECT_EQ(configuration.encoderScaleFactor, 0.18215f);
    EXPECT_EQ(configuration.decoderScaleFactor, 0.18215f);
    EXPECT_EQ(configuration.originalSize, 1024.0f);
    EXPECT_EQ(configuration.cropsCoordsTopLeft, 0.0f);
    EXPECT_EQ(configuration.targetSize, 1024.0f);
    EXPECT_EQ(configuration.aestheticScore, 6.0f);
    EXPECT_EQ(configuration.negativeAestheticScore, 2.5f);
}

TEST(PipelineConfiguration, IsImageToImageOnlyWithAStartingImageAndAStrengthBelowOne)
{
    PipelineConfiguration configuration("a red fox");
    EXPECT_EQ(configuration.mode(), PipelineMode::textToImage);
    configuration.startingImage = smallImage();
    // The image is set but the strength is still 1, so nothing of the image would be kept.
    EXPECT_EQ(configuration.mode(), PipelineMode::textToImage);
    configuration.strength = 0.75f;
    EXPECT_EQ(configuration.mode(), PipelineMode::imageToImage);
    // Strengths above one count like one; the condition is strictly below one.
    configuration.strength = 1.5f;
    EXPECT_EQ(configuration.mode(), PipelineMode::textToImage);
    // The other half of the condition: a strength below one means nothing without an image.
    configuration.startingImage.reset();
    configuration.strength = 0.75f;
    EXPECT_EQ(configuration.mode(), PipelineMode::textToImage);
}

TEST(PipelineConfiguration, EveryFieldTakesPartInEqualityAndHash)
{
    const PipelineConfiguration base("a red fox");
    const SharedImage image = smallImage();
    // One change per field, each to a value other than the default. A field added to the
    // configuration needs an entry here, since nothing in the test would notice that it is absent.
    // The image is captured once and shared because applying a change twice has to give equal
    // configurations.
    const std::vector<std::function<void(PipelineConfiguration&)>> changes = {
        [](auto& c) { c.prompt = "a blue fox"; },
        [](auto& c) { c.negativePrompt = "blurry"; },
        [&](auto& c) { c.startingImage = image; },
        [](auto& c) { c.strength = 0.5f; },
        [](auto& c) { c.refinerStart = 0.7f; },
        [](auto& c) { c.imageCount = 2; },
        [](auto& c) { c.stepCount = 20; },
        [](auto& c) { c.seed = 7; },
        [](auto& c) { c.guidanceScale = 10.0f; },
        [&](auto& c) { c.controlNetInputs = {image}; },
        [](auto& c) { c.disableSafety = true; },
        [](auto& c) { c.useDenoisedIntermediates = true; },
        [](auto& c) { c.schedulerType = StableDiffusionScheduler::dpmSolverMultistepScheduler; },
        [](auto& c) { c.schedulerTimestepSpacing = TimeStepSpacing::karras; },
        [](auto& c) { c.rngType = StableDiffusionRNG::torchRNG; },
        [](auto& c) { c.encoderScaleFactor = 0.13025f; },
        [](auto& c) { c.decoderScaleFactor = 0.13025f; },
        [](auto& c) { c.originalSize = 512.0f; },
        [](auto& c) { c.cropsCoordsTopLeft = 1.0f; },
        [](auto& c) { c.targetSize = 512.0f; },
        [](auto& c) { c.aestheticScore = 5.0f; },
        [](auto& c) { c.negativeAestheticScore = 2.0f; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        PipelineConfiguration changed = base;
        changes[i](changed);
        EXPECT_NE(changed, base);
        // Unequal values may share a hash in general, but a field left out of the hash would
        // always collide here, and that is what this catches.
        EXPECT_NE(changed.hashValue(), base.hashValue());
        // The same change on a fresh copy yields a separate but equal object, which shows that
        // comparison and hash depend on the values and not on the object.
        PipelineConfiguration again = base;
        changes[i](again);
        EXPECT_EQ(again, changed);
        // Unordered containers look up through std::hash, so it too has to agree for equal
        // configurations.
        EXPECT_EQ(std::hash<PipelineConfiguration>()(again), std::hash<PipelineConfiguration>()(changed));
    }
}

TEST(PipelineConfiguration, ComparesImagesByIdentity)
{
    PipelineConfiguration a("logo");
    PipelineConfiguration b("logo");
    a.startingImage = smallImage();
    b.startingImage = smallImage(); // the same pixels, another image
    EXPECT_NE(a, b);
    b.startingImage = a.startingImage;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hashValue(), b.hashValue());

    // The images inside the list are compared by identity as well, not just the length of the
    // list.
    a.controlNetInputs = {smallImage()};
    b.controlNetInputs = {smallImage()};
    EXPECT_NE(a, b);
    b.controlNetInputs = a.controlNetInputs;
    EXPECT_EQ(a, b);
}

TEST(PipelineConfiguration, FollowsFloatingPointEquality)
{
    PipelineConfiguration a("logo");
    PipelineConfiguration b("logo");
    a.guidanceScale = 0.0f;
    // The two zeros compare equal but differ in their sign bit, so a hash over the raw bits would
    // break the rule that equal values hash alike.
    b.guidanceScale = -0.0f;
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hashValue(), b.hashValue());
    // NaN is unequal even to itself, so a configuration that holds one does not equal itself or
    // its copy. Comparing raw memory would get this wrong.
    a.guidanceScale = std::nanf("");
    b.guidanceScale = a.guidanceScale;
    EXPECT_NE(a, b);
    EXPECT_NE(a, a);
}

TEST(ResourceURLs, NamesAllFourteenLocationsOfAFolderThatNeedNotExist)
{
    const std::filesystem::path folder = "/nonexistent/ML Models/model-set";
    const StableDiffusionPipeline::ResourceURLs urls(folder);
    // The order of this table counts: the list from all() and the names array are both checked
    // against it by index.
    const std::vector<std::pair<std::filesystem::path, const char*>> expected = {
        {urls.textEncoderURL, "TextEncoder.mlmodelc"},
        {urls.unetURL, "Unet.mlmodelc"},
        {urls.unetChunk1URL, "UnetChunk1.mlmodelc"},
        {urls.unetChunk2URL, "UnetChunk2.mlmodelc"},
        {urls.decoderURL, "VAEDecoder.mlmodelc"},
        {urls.encoderURL, "VAEEncoder.mlmodelc"},
        {urls.safetyCheckerURL, "SafetyChecker.mlmodelc"},
        {urls.vocabURL, "vocab.json"},
        {urls.mergesURL, "merges.txt"},
        {urls.controlNetDirURL, "controlnet"},
        {urls.controlledUnetURL, "ControlledUnet.mlmodelc"},
        {urls.controlledUnetChunk1URL, "ControlledUnetChunk1.mlmodelc"},
        {urls.controlledUnetChunk2URL, "ControlledUnetChunk2.mlmodelc"},
        {urls.multilingualTextEncoderProjectionURL, "MultilingualTextEncoderProjection.mlmodelc"},
    };
    const auto all = urls.all();
    // Has to stop the test on a mismatch, because the loop indexes all by the length of the
    // expected table.
    ASSERT_EQ(all.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i].first, folder / expected[i].second);
        EXPECT_EQ(all[i], expected[i].first);
        EXPECT_EQ(StableDiffusionPipeline::ResourceURLs::names[i], expected[i].second);
    }
    // Building the locations must not create the folder either.
    EXPECT_FALSE(std::filesystem::exists(folder));
}

} // namespace
