/*
 * Runs the image encoder and decoder on tiny script models whose output can be worked out by hand.
 * Each test writes a model into the fixture's folders and builds an Encoder or Decoder on its
 * path. The encoder turns an image into a mean and a log-variance per latent value, draws from the
 * random source it is given and scales the draw; the decoder divides by the scale, runs its model
 * and makes images. A recording random source answers with the mean, so the latents and the order
 * of the draws are known exactly.
 */
#include "core/ml/diffusion/Decoder.h"
#include "core/ml/diffusion/Encoder.h"
#include "core/ml/diffusion/NumPyRandomSource.h"
#include "support/ModelFolders.h"

#include <gtest/gtest.h>

#include <cmath>

using modeltest::array;
using platform::ml::FloatShapedArray;
using platform::ml::ScriptModel;

namespace {

// Answers every normal draw with its mean and keeps what it was asked.
class RecordingRandomSource : public RandomSource {
public:
    platform::Result<double> gaussianSample(double mean, double stdev) override
    {
        draws.emplace_back(mean, stdev);
        return mean;
    }
    // Filled with the mean but not recorded: draws holds only the single samples, which is what
    // the tests count.
    platform::Result<DoubleShapedArray> gaussianArray(std::span<const std::int64_t> shape, double mean, double) override
    {
        return *DoubleShapedArray::make(shape, mean);
    }
    std::vector<std::pair<double, double>> draws;
};

// A [1, 3, side, side] image in, [1, 8, side / 8, side / 8] out: the mean of channel c is
// 1000 c + the pixel's row-major index, the log-variance a parameter, the image itself ignored.
ScriptModel encoderModel(std::int64_t side, const FloatShapedArray& logVariance)
{
    // The latent side is an eighth of the image's: 512 gives 64, and 8 gives a single value per
    // channel, which the small tests use.
    const std::int64_t latentSide = side / 8;
    FloatShapedArray mean({1, 4, latentSide, latentSide});
    for (std::int64_t c = 0; c < 4; ++c)
        for (std::int64_t i = 0; i < latentSide * latentSide; ++i)
            mean[static_cast<std::size_t>(c * latentSide * latentSide + i)] = static_cast<float>(1000 * c + i);
    ScriptModel model;
    // The first four output channels are the means and the last four the log-variances, so
    // logVariance must have the same shape as mean. The term with z uses the input but adds zero
    // for a finite image.
    model.source = "def forward(self, z):\n    return {'latent_dist': torch.cat([self.mean, self.log_variance], 1) + z.mean() * 0.0}\n";
    model.parameters = {{"mean", mean}, {"log_variance", logVariance}};
    model.description.inputs = {array("z", {1, 3, side, side})};
    model.description.outputs = {array("latent_dist", {1, 8, latentSide, latentSide})};
    return model;
}

platform::Image grayImage(int side, std::uint8_t level)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(side * side * 4), level);
    // The fourth byte of each BGRA pixel is alpha, so the picture is opaque whatever the level.
    for (std::size_t i = 3; i < bytes.size(); i += 4)
        bytes[i] = 255;
    return platform::Image::createBGRAFromBytes(bytes.data(), side, side);
}

class VAE : public ::testing::Test {
protected:
    modeltest::ModelFolders m_folders;
};

TEST_F(VAE, TheEncoderSamplesTheLatentDistributionChannelByChannel)
{
    Encoder encoder(m_folders.write("VAEEncoder.mlmodelc", encoderModel(512, FloatShapedArray({1, 4, 64, 64}, 0.0f))), {});
    RecordingRandomSource random;
    auto latent = encoder.encode(grayImage(512, 128), 0.5f, random);
    ASSERT_TRUE(latent.ok()) << latent.error().description();
    EXPECT_EQ(latent->shape(), (platform::ml::Shape {1, 4, 64, 64}));
    // One draw for each latent value: 4 x 64 x 64.
    ASSERT_EQ(random.draws.size(), 16384u);
    EXPECT_EQ(random.draws[0].first, 0.0);       // channel 0, row 0, column 0
    EXPECT_EQ(random.draws[1].first, 1.0);       // channel 0, row 0, column 1
    EXPECT_EQ(random.draws[64].first, 64.0);     // channel 0, row 1, column 0
    EXPECT_EQ(random.draws[4096].first, 1000.0); // the 4097th draw: channel 1, row 0, column 0
    EXPECT_EQ(random.draws[4096].second, 1.0);   // exp(0.5 x 0)
    // The draw times the scale factor.
    EXPECT_EQ((*latent)[4096], 500.0f);
    // The last value lies in channel 3 at pixel 4095, so its mean is 7095 and the latent 3547.5,
    // which a float holds exactly.
    EXPECT_EQ((*latent)[16383], (3000.0f + 4095.0f) * 0.5f);
}

TEST_F(VAE, TheLogVarianceIsClampedBeforeItBecomesADeviation)
{
    // One value per channel, so draw i belongs to channel i. The limits are -30 and 20: 40 becomes
    // 20 and then exp(10), -50 becomes -30 and then exp(-15), while 2 and -30 pass unchanged.
    FloatShapedArray logVariance({1, 4, 1, 1}, std::vector<float> {40.0f, -50.0f, 2.0f, -30.0f});
    Encoder encoder(m_folders.write("VAEEncoder.mlmodelc", encoderModel(8, logVariance)), {});
    RecordingRandomSource random;
    ASSERT_TRUE(encoder.encode(grayImage(8, 0), 1.0f, random).ok());
    ASSERT_EQ(random.draws.size(), 4u);
    // The exponential is taken in float and only then widened; a double exponential would differ
    // in the last digits and fail the exact comparison.
    EXPECT_EQ(random.draws[0].second, static_cast<double>(std::exp(10.0f)));
    EXPECT_EQ(random.draws[1].second, static_cast<double>(std::exp(-15.0f)));
    EXPECT_EQ(random.draws[2].second, static_cast<double>(std::exp(1.0f)));
    EXPECT_EQ(random.draws[3].second, static_cast<double>(std::exp(-15.0f)));
}

TEST_F(VAE, TheEncoderContinuesTheRunsRandomStream)
{
    Encoder encoder(m_folders.write("VAEEncoder.mlmodelc", encoderModel(8, FloatShapedArray({1, 4, 1, 1}, 0.0f))), {});
    // Both sources start from the same seed and are moved on by one sample, so the encoder has to
    // go on from the second one. Reseeding, or an extra draw inside encode, would shift the values
    // compared below.
    NumPyRandomSource random(7);
    NumPyRandomSource reference(7);
    (void)random.gaussianSample(0.0, 1.0);
    (void)reference.gaussianSample(0.0, 1.0);
    auto latent = encoder.encode(grayImage(8, 0), 1.0f, random);
    ASSERT_TRUE(latent.ok());
    // With one pixel per channel the mean of latent i is 1000 i. The sample is drawn in double and
    // narrowed to float, as the scale factor is 1.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ((*latent)[i], static_cast<float>(*reference.gaussianSample(1000.0 * static_cast<double>(i), 1.0)));
}

TEST_F(VAE, AStartingImageOfAnotherSizeFailsBeforeAnyDraw)
{
    Encoder encoder(m_folders.write("VAEEncoder.mlmodelc", encoderModel(512, FloatShapedArray({1, 4, 64, 64}, 0.0f))), {});
    RecordingRandomSource random;
    // The model wants 512 x 512. A refusal that had already drawn would move the random stream on
    // for whatever uses it next.
    auto refused = encoder.encode(grayImage(256, 0), 0.18215f, random);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), Encoder::error(Encoder::Error::sampleInputShapeNotCorrect));
    EXPECT_EQ(refused.error().localizedDescription, "sampleInputShapeNotCorrect");
    EXPECT_TRUE(random.draws.empty());
    EXPECT_EQ(Encoder::fromRawValue("sampleInputShapeNotCorrect"), Encoder::Error::sampleInputShapeNotCorrect);
    // Raw values are matched with their case, so a capital S finds nothing.
    EXPECT_FALSE(Encoder::fromRawValue("SampleInputShapeNotCorrect"));

    // An output that is not the 8 channels of a latent distribution is named, not read past.
    ScriptModel four = encoderModel(8, FloatShapedArray({1, 4, 1, 1}, 0.0f));
    four.source = "def forward(self, z):\n    return {'latent_dist': self.mean + z.mean() * 0.0}\n";
    four.description.outputs = {array("latent_dist", {1, 4, 1, 1})};
    Encoder narrow(m_folders.write("narrow", four), {});
    EXPECT_FALSE(narrow.encode(grayImage(8, 0), 1.0f, random).ok());
    // The same recorder served both refusals, so neither of them drew.
    EXPECT_TRUE(random.draws.empty());
}

// [1, 4, 4, 4] latents in, [1, 3, 4, 4] images out: the first three channels, times 2, minus 1.
ScriptModel decoderModel()
{
    ScriptModel model;
    model.source = "def forward(self, z):\n    return {'image': z[:, 0:3, :, :] * 2.0 - 1.0}\n";
    model.description.inputs = {array("z", {1, 4, 4, 4})};
    model.description.outputs = {array("image", {1, 3, 4, 4})};
    model.description.batchable = true;
    return model;
}

TEST_F(VAE, TheDecoderDividesByTheScaleFactorAndMakesOneImagePerLatent)
{
    Decoder decoder(m_folders.write("VAEDecoder.mlmodelc", decoderModel()), {});
    const float scale = 0.18215f;
    // 0.18215 / 0.18215 is 1, and the model makes 1 x 2 - 1 = 1 of it, the top of the image range.
    FloatShapedArray ones({1, 4, 4, 4}, scale); // the model sees ones: white
    FloatShapedArray halves({1, 4, 4, 4}, scale * 0.5f); // a half: 0 after the model, mid-grey
    auto images = decoder.decode({ones, halves}, scale);
    ASSERT_TRUE(images.ok()) << images.error().description();
    ASSERT_EQ(images->size(), 2u);
    const platform::Image white = (*images)[0].convertedToBGRA();
    const platform::Image grey = (*images)[1].convertedToBGRA();
    EXPECT_EQ(white.width(), 4);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(white.data()[i * 4 + 0], 255);
        EXPECT_EQ(white.data()[i * 4 + 2], 255);
        // The image range from -1 to 1 is spread over 0 to 255, so the model's 0 lands at 127.5
        // and is stored as 128.
        EXPECT_EQ(grey.data()[i * 4 + 1], 128);
    }
}

TEST_F(VAE, DecodingNothingStillLoadsTheModel)
{
    Decoder decoder(m_folders.write("VAEDecoder.mlmodelc", decoderModel()), {});
    auto images = decoder.decode({}, 0.18215f);
    ASSERT_TRUE(images.ok());
    EXPECT_TRUE(images->empty());
    // The load happens even though there is no latent to run, so a bad model path shows up as a
    // failure in the last check as well.
    EXPECT_EQ(decoder.model()->loadCount(), 1);
    Decoder missing(m_folders.path("none.mlmodelc"), {});
    EXPECT_FALSE(missing.decode({}, 1.0f).ok());
}

} // namespace
