/*
 * Runs SafetyChecker and SampleTimer on inputs whose results can be worked out by hand. For the
 * checker, classifier() builds a script model around a Python condition, ModelFolders writes it to
 * a path and picture() supplies the image; a true condition must come back as isSafe() giving
 * false. Since the script sees the tensor the checker prepared, its condition doubles as the
 * assertion on pixel values. For the timer, TestClock takes the place of real time so that samples
 * are exact, and the archive tests pass a timer through its keyed form and back.
 */
#include "core/ml/diffusion/SafetyChecker.h"
#include "core/ml/diffusion/SampleTimer.h"
#include "platform/foundation/KeyedArchiver.h"
#include "support/ModelFolders.h"

#include <gtest/gtest.h>

#include <cmath>

using modeltest::array;
using platform::ml::FloatShapedArray;
using platform::ml::ScriptModel;

namespace {

// The classifier's inputs and a verdict made of them. The "images" input must be all zeros: a
// checker that passed anything else is flagged unsafe.
ScriptModel classifier(const std::string& verdict, std::int64_t side = 4)
{
    // The verdict is pasted into the script as a Python expression, so it can read clip_input
    // directly. The brackets around it keep its own operators from binding with the images test.
    ScriptModel model;
    model.source = "def forward(self, clip_input, adjustment, images):\n"
                   "    unsafe = (" + verdict + ") or bool(images.abs().sum() > 0.0)\n"
                   "    return {'has_nsfw_concepts': torch.tensor([1.0 if unsafe else 0.0])}\n";
    model.description.inputs = {array("clip_input", {1, 3, side, side}), array("adjustment", {1}),
        array("images", {1, 512, 512, 3}, platform::ml::ElementType::float16)};
    model.description.outputs = {array("has_nsfw_concepts", {1})};
    return model;
}

// Straight-alpha RGBA, every pixel alike but the top-left one.
platform::Image picture(int side, std::array<std::uint8_t, 4> corner, std::array<std::uint8_t, 4> rest)
{
    // Four bytes a pixel and no row padding: a 4 x 4 picture takes 64 bytes, and the row length
    // passed below is 16.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(side * side * 4));
    for (int i = 0; i < side * side; ++i)
        std::copy_n((i == 0 ? corner : rest).begin(), 4, bytes.begin() + i * 4);
    platform::ImageFormat format {8, 32, platform::AlphaInfo::Last, platform::ByteOrder::Default, platform::ColorSpace::GenericRGB};
    return platform::Image::createByCopyingBytes(bytes.data(), side, side, static_cast<std::size_t>(side) * 4, format);
}

class SafetyChecks : public ::testing::Test {
protected:
    modeltest::ModelFolders m_folders;
};

TEST_F(SafetyChecks, FollowTheClassifiersFirstFlag)
{
    // Both conditions ignore the picture, so the results can differ only through the flag: 1.0
    // must give false and 0.0 true.
    SafetyChecker unsafe(m_folders.write("unsafe", classifier("True")), {});
    SafetyChecker safe(m_folders.write("safe", classifier("False")), {});
    const platform::Image image = picture(4, {0, 0, 0, 255}, {0, 0, 0, 255});
    auto flagged = unsafe.isSafe(image);
    ASSERT_TRUE(flagged.ok()) << flagged.error().description();
    EXPECT_FALSE(*flagged);
    auto passed = safe.isSafe(image);
    ASSERT_TRUE(passed.ok()) << passed.error().description();
    EXPECT_TRUE(*passed);
    // Twice the same: the unused input is zero-filled, never left as it happened to be.
    EXPECT_TRUE(*safe.isSafe(image));
}

TEST_F(SafetyChecks, NormaliseTheRedrawnImageWithTheTopRowFirst)
{
    // Red at the top left: (1 - 0.485) / 0.229 = 2.25 in the red plane; black gives -2.12.
    SafetyChecker checker(m_folders.write("red", classifier("bool(clip_input[0, 0, 0, 0] > 2.2) and bool(clip_input[0, 0, 3, 3] < -2.0)")), {});
    // The condition pins two opposite corners. With the rows upside down or mirrored, the red
    // pixel would leave [0, 0] and the flag would stay 0.
    EXPECT_FALSE(*checker.isSafe(picture(4, {255, 0, 0, 255}, {0, 0, 0, 255})));
    // Colours swapped: the corner reads -2.12, the condition is false and the picture passes.
    EXPECT_TRUE(*checker.isSafe(picture(4, {0, 0, 0, 255}, {255, 0, 0, 255})));
    // A larger image is scaled down to the input: all red stays red.
    SafetyChecker allRed(m_folders.write("allred", classifier("bool(clip_input[0, 0].min() > 2.2)")), {});
    EXPECT_FALSE(*allRed.isSafe(picture(16, {255, 0, 0, 255}, {255, 0, 0, 255})));
}

TEST_F(SafetyChecks, RedrawAnImageEvenWhenItHasTheInputSize)
{
    // Half-transparent white, already 4 x 4: the classifier sees it over black (128), not the
    // straight 255 the image holds.
    SafetyChecker checker(m_folders.write("grey", classifier("bool(clip_input[0, 0, 1, 1] > 2.0)")), {});
    // Over black the red value is (128 / 255 - 0.485) / 0.229 = 0.07, below 2.0; a straight 255
    // would give 2.25 and be flagged.
    EXPECT_TRUE(*checker.isSafe(picture(4, {255, 255, 255, 128}, {255, 255, 255, 128})));
    // One 8-bit level is worth 1 / 255 / 0.229 = 0.017 here, so the tolerance of 0.05 lets
    // rounding move the value by two levels but not by three.
    SafetyChecker seesGrey(m_folders.write("seesgrey",
        classifier("bool(abs(float(clip_input[0, 0, 1, 1]) - (128.0 / 255.0 - 0.485) / 0.229) < 0.05)")), {});
    EXPECT_FALSE(*seesGrey.isSafe(picture(4, {255, 255, 255, 128}, {255, 255, 255, 128})));
}

TEST_F(SafetyChecks, NameAClassifierWithoutItsInputOrVerdict)
{
    // Script and declared outputs change together, so the model agrees with itself and lacks only
    // the name the checker looks for.
    ScriptModel noVerdict = classifier("False");
    noVerdict.source = "def forward(self, clip_input, adjustment, images):\n    return {'other': adjustment}\n";
    noVerdict.description.outputs = {array("other", {1})};
    SafetyChecker missing(m_folders.write("noverdict", noVerdict), {});
    auto refused = missing.isSafe(picture(4, {0, 0, 0, 255}, {0, 0, 0, 255}));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), SafetyChecker::error(SafetyChecker::SafetyCheckError::unexpectedModelOutput));

    ScriptModel flat = classifier("False");
    // The input keeps its name but loses the batch dimension, which must be reported as an input
    // failure.
    flat.source = "def forward(self, clip_input, adjustment, images):\n    return {'has_nsfw_concepts': adjustment}\n";
    flat.description.inputs[0] = array("clip_input", {3, 4, 4});
    SafetyChecker threeDimensions(m_folders.write("flat", flat), {});
    auto noInput = threeDimensions.isSafe(picture(4, {0, 0, 0, 255}, {0, 0, 0, 255}));
    ASSERT_FALSE(noInput.ok());
    EXPECT_EQ(noInput.error(), SafetyChecker::error(SafetyChecker::SafetyCheckError::modelInputFailure));

    // Nothing was written at this path. Construction still goes through, and the load error comes
    // out of isSafe() with the model error domain.
    SafetyChecker absent(m_folders.path("none.mlmodelc"), {});
    auto notLoaded = absent.isSafe(picture(4, {0, 0, 0, 255}, {0, 0, 0, 255}));
    ASSERT_FALSE(notLoaded.ok());
    EXPECT_EQ(notLoaded.error().domain, platform::ml::kModelErrorDomain);
}

// A clock the test moves.
struct TestClock {
    double now = 100.0;
    SampleTimer::Clock clock()
    {
        // The function holds a pointer to this object, so the clock must stay in place and outlive
        // the timers that use it; the tests declare it first.
        return [this] { return now; };
    }
};

TEST(SampleTimer, GathersSamplesAndTheirStatistics)
{
    TestClock time;
    auto timer = SampleTimer::create(time.clock());
    // Stopping a timer that was not started returns 0 and records nothing. Without samples the
    // mean is NaN, which EXPECT_EQ cannot match, while the median is 0.
    EXPECT_EQ(timer->stop(), 0.0);
    EXPECT_EQ(timer->count(), 0);
    EXPECT_TRUE(std::isnan(timer->mean()));
    EXPECT_EQ(timer->median(), 0.0);
    // Whole seconds added to 100.0 are exact in a double, so the elapsed times need no tolerance.
    for (double seconds : {1.0, 2.0, 3.0}) {
        timer->start();
        time.now += seconds;
        EXPECT_EQ(timer->stop(), seconds);
    }
    EXPECT_EQ(timer->count(), 3);
    EXPECT_EQ(timer->mean(), 2.0);
    // The squares add up to 14 and the mean is 2: the expected value is 14 / 2 - 2 * 2 = 3, with
    // the count less one as divisor.
    EXPECT_EQ(timer->variance(), 3.0);
    EXPECT_EQ(timer->stdev(), std::sqrt(3.0));
    EXPECT_EQ(timer->median(), 2.0);
    timer->start();
    time.now += 4.0;
    timer->stop();
    // Four samples have no middle one, so the median is the average of 2 and 3.
    EXPECT_EQ(timer->median(), 2.5);
    EXPECT_EQ(timer->allSamples(), (std::vector<double> {1, 2, 3, 4}));

    // A second stop measures from the same start again.
    auto twice = SampleTimer::create(time.clock());
    twice->start();
    time.now += 1.0;
    twice->stop();
    time.now += 1.0;
    twice->stop();
    EXPECT_EQ(twice->allSamples(), (std::vector<double> {1.0, 2.0}));
    EXPECT_EQ(twice->variance(), 5.0 - 2.25);

    auto one = SampleTimer::create(time.clock());
    one->start();
    one->stop();
    // The count less one is 0 for a single sample; the result must still be 0 and not NaN.
    EXPECT_EQ(one->variance(), 0.0);
    EXPECT_EQ(one->stdev(), 0.0);
}

TEST(SampleTimer, ReadsBackFromAKeyedArchive)
{
    TestClock time;
    auto timer = SampleTimer::create(time.clock());
    auto bytes = timer->archivedData();
    ASSERT_TRUE(bytes.ok());
    auto fresh = SampleTimer::fromArchive(*bytes);
    ASSERT_TRUE(fresh.ok()) << fresh.error().description();
    // A timer that was not started comes back with an empty start time, which is distinct from a
    // start at 0.
    EXPECT_FALSE((*fresh)->startTime());
    EXPECT_EQ((*fresh)->count(), 0);

    timer->start();
    time.now += 1.5;
    timer->stop();
    auto read = SampleTimer::fromArchive(*timer->archivedData());
    ASSERT_TRUE(read.ok()) << read.error().description();
    // stop() leaves the start time in place, so the archive carries the clock reading at start(),
    // 100, and not the 101.5 at the stop.
    EXPECT_EQ((*read)->startTime(), 100.0);
    EXPECT_EQ((*read)->allSamples(), std::vector<double> {1.5});
    EXPECT_EQ((*read)->count(), 1);
    EXPECT_EQ((*read)->mean(), 1.5);
}

// A timer that writes only what a case gives it, under the timer's own class name.
class PartialTimer : public SampleTimer {
public:
    // Has to be set before archiving, as calling an empty std::function throws.
    std::function<void(platform::KeyedArchiver&)> write;
    void encodeWithCoder(platform::KeyedArchiver& coder) const override { write(coder); }
};

TEST(SampleTimer, RefusesAnArchiveWithoutItsKeys)
{
    struct Case {
        const char* what;
        std::function<void(platform::KeyedArchiver&)> write;
    };
    // Each case spoils one thing: a key left out, a value of the wrong type, or a proper array
    // holding an element of the wrong type.
    const std::vector<Case> cases = {
        {"no samples", [](auto& coder) {
             coder.encodeDouble(1, "sum");
             coder.encodeDouble(1, "sumOfSquares");
             coder.encodeInt64(1, "count");
         }},
        {"a sum of text", [](auto& coder) {
             coder.encodeString("one", "sum");
             coder.encodeDouble(1, "sumOfSquares");
             coder.encodeInt64(1, "count");
             coder.encodeObject(platform::Value(platform::ValueArray {platform::Value(1.0)}), "samples");
         }},
        {"samples of text", [](auto& coder) {
             coder.encodeDouble(1, "sum");
             coder.encodeDouble(1, "sumOfSquares");
             coder.encodeInt64(1, "count");
             coder.encodeObject(platform::Value(platform::ValueArray {platform::Value("1")}), "samples");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto partial = std::make_shared<PartialTimer>();
        partial->write = c.write;
        auto bytes = platform::KeyedArchiver::archivedData(platform::Value(std::shared_ptr<platform::Object>(partial)));
        // Writing has to succeed first, so that the refusal below can only come from reading.
        ASSERT_TRUE(bytes.ok()) << bytes.error().description();
        EXPECT_FALSE(SampleTimer::fromArchive(*bytes).ok());
    }
}

} // namespace
