// The noise patterns: the noise keeps its size in canvas units at any zoom, bands repeat the
// colour ramp, octaves count whole, colour 1 is where the noise is strongest, the gradient kind
// maps the dark end to the gradient's start and owns its gradient with undo; numbers a document
// carries are held within their ranges, and nothing touches the process-wide generator.

#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"
#include "core/paint/MNPerlinNoiseGeneratedPattern.h"
#include "core/paint/editor/MNGradientPerlinNoiseGeneratedPattern.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "tests/core/paint/GeneratedPatternTestSupport.h"

#include "platform/foundation/ClassBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using platform::Color;
using platform::Image;
using namespace patterntest;

namespace {

// Grey noise: white where the noise is strongest, black where it is weakest.
std::shared_ptr<MNPerlinNoiseGeneratedPattern> greyNoise()
{
    auto noise = MNBaseGeneratedPattern::create<MNPerlinNoiseGeneratedPattern>();
    noise->color1Handle()->color()->setRAndGAndBAndA(1, 1, 1, 1);
    noise->color2Handle()->color()->setRAndGAndBAndA(0, 0, 0, 1);
    return noise;
}

// Reads the green byte alone, which is enough while both colours are grey and the channels are
// equal.
int grey(const Image& image, int x, int y) { return pixelAt(image, x, y)[1]; }

// Writes a colour handle where the gradient belongs.
class ColourUnderGradientKey : public MNGradientPerlinNoiseGeneratedPattern {
public:
    // The function-local static registers the class once, on the first call. Objects of this type
    // report it through objectClass().
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<ColourUnderGradientKey>("ColourUnderGradientKeyForTests",
                                                           MNGradientPerlinNoiseGeneratedPattern::classInfo())
                .supportsSecureCoding()
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        // Calls the encoder of MNBaseGeneratedPattern and not that of the direct base class, so
        // the gradient kind's own encoding is passed over and the key "gradient" is written here,
        // with the wrong type of object.
        MNBaseGeneratedPattern::encodeWithCoder(coder);
        auto handle = MNColorHandle::createWithColor(nullptr, nullptr, Color::rgb(1, 0, 0, 1));
        coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(handle)), "gradient");
    }
};

} // namespace

TEST(NoisePattern, AtTwiceTheZoomTheSameShapesAreTwiceAsLarge)
{
    auto noise = greyNoise();
    const Image once = render(*noise, 60, 50, 1);
    const Image twice = render(*noise, 120, 100, 2);
    int largest = 0;
    // In the larger picture a 2 x 2 block stands for one pixel of the smaller one. One pixel of
    // that block is compared: (3, 6) with (6, 13). The allowance of 2 grey levels is for rounding.
    for (int y = 0; y < 50; y += 3)
        for (int x = 0; x < 60; x += 3)
            largest = std::max(largest, std::abs(grey(once, x, y) - grey(twice, 2 * x, 2 * y + 1)));
    EXPECT_LE(largest, 2);
    noise->teardown();
}

TEST(NoisePattern, BandsRepeatTheRampOctavesCountWholeAndColourOneIsWhereTheNoiseIsStrongest)
{
    auto noise = greyNoise();
    noise->setFrequency(40);
    const Image one = render(*noise, 80, 80, 1);
    noise->setBands(3);
    const Image three = render(*noise, 80, 80, 1);
    int checked = 0;
    for (int y = 0; y < 80; y += 2)
        for (int x = 0; x < 80; x += 2) {
            const float e = grey(one, x, y) / 255.0f;
            // The expected ramp for three bands, computed from the one-band picture. A strength of
            // 0.5 gives 1.5, and 1.5 - (2 - 1) = 0.5. Full strength gives 3, and 3 - (3 - 1) = 1,
            // so the top of a band stays at 1 and does not fall to 0.
            float e3 = 3 * e;
            if (e3 > 1)
                e3 -= std::ceil(e3) - 1;
            // One grey level in the first picture moves e3 by 3 / 255, about 0.012. Near a whole
            // number that can turn an expected 0.01 into 1, so samples within 0.03 of a wrap are
            // left out.
            if (std::fabs(e3 - std::round(e3)) < 0.03f)
                continue; // at a wrap the rounding of the first picture can land on either side
            EXPECT_NEAR(grey(three, x, y) / 255.0f, e3, 0.02f) << x << ", " << y;
            ++checked;
        }
    // The loops visit 40 x 40 = 1600 samples. This makes sure that the skipping above did not
    // leave the comparison with too few of them.
    EXPECT_GT(checked, 1000);

    noise->setBands(1);
    noise->setOctaves(4);
    const Image four = render(*noise, 80, 80, 1);
    // 4.9 must draw the same as 4, so the fraction is dropped and not rounded. The change at 5
    // then shows that the setting does have an effect.
    noise->setOctaves(4.9f);
    EXPECT_TRUE(samePixels(render(*noise, 80, 80, 1), four));
    noise->setOctaves(5);
    EXPECT_FALSE(samePixels(render(*noise, 80, 80, 1), four));

    // Red for the strongest noise, blue for the weakest: the red follows the grey picture.
    noise->color1Handle()->color()->setRAndGAndBAndA(1, 0, 0, 1);
    noise->color2Handle()->color()->setRAndGAndBAndA(0, 0, 1, 1);
    noise->setOctaves(4);
    const Image coloured = render(*noise, 80, 80, 1);
    for (int y = 0; y < 80; y += 7)
        for (int x = 0; x < 80; x += 7) {
            // The bytes come blue first, so index 2 is red and index 0 is blue. The two colours
            // mix linearly: where the grey picture has 200, red is about 200 and blue about 55.
            EXPECT_NEAR(pixelAt(coloured, x, y)[2], grey(four, x, y), 2);
            EXPECT_NEAR(pixelAt(coloured, x, y)[0], 255 - grey(four, x, y), 2);
        }
    EXPECT_TRUE(noise->isOpaque());
    // Lowering the alpha of one of the two colours is enough to make the whole pattern count as
    // not opaque.
    noise->color2Handle()->color()->setRAndGAndBAndA(0, 0, 1, 0.5);
    EXPECT_FALSE(noise->isOpaque());
    noise->teardown();
}

TEST(NoisePattern, AFrequencyOrZoomOfZeroDrawsNothingAndTheProcessWideGeneratorIsLeftAlone)
{
    auto noise = greyNoise();
    // NaN needs a case of its own: every ordered comparison with it is false, so a test such as
    // frequency <= 0 would let it through.
    for (float frequency : {0.0f, -3.0f, NAN}) {
        noise->setFrequency(frequency);
        EXPECT_EQ(pixelAt(render(*noise, 20, 20, 1), 10, 10)[3], 0) << frequency;
    }
    // A usable frequency is put back first, so that an empty picture below can come only from the
    // zoom.
    noise->setFrequency(10);
    for (float zoom : {0.0f, NAN, INFINITY})
        EXPECT_EQ(pixelAt(render(*noise, 20, 20, zoom), 10, 10)[3], 0) << zoom;
    // The same seed gives the same sequence, so the first number after reseeding must match. Had
    // the drawing called std::rand or std::srand in between, the sequence would have moved on or
    // restarted from another seed.
    std::srand(1234);
    const int first = std::rand();
    std::srand(1234);
    render(*noise, 40, 40, 1);
    EXPECT_EQ(std::rand(), first);
    noise->teardown();
}

TEST(NoisePattern, NumbersADocumentCarriesAreHeldWithinTheEditorsRangesWhenRead)
{
    auto noise = greyNoise();
    struct Case {
        std::string key;
        float written, read;
    };
    // Each pair is a number written and the number expected after reading. Both ends of a range
    // are tried: 100 octaves read back as 10 and 0 octaves as 1, while a frequency of 0 reads as
    // 0.1.
    for (const Case& c : {Case{"octaves", 100, 10}, Case{"octaves", 0, 1}, Case{"bands", 0, 1}, Case{"bands", 1e9f, 10},
                         Case{"frequency", 1e9f, 250}, Case{"frequency", 0, 0.1f}}) {
        // The same pattern serves all the cases, so a key keeps what an earlier case left in it.
        // Only the key of the current case is compared.
        ASSERT_TRUE(noise->setValueForKey(platform::Value(c.written), c.key));
        auto read = roundTrip(noise);
        ASSERT_TRUE(read);
        // The comparison is exact because a number out of range must become the limit itself, and
        // both sides are floats.
        EXPECT_EQ(read->valueForKey(c.key).floatValue(), c.read) << c.key << " " << c.written;
        read->teardown();
    }
    noise->teardown();
}

// --- Through a gradient ----------------------------------------------------------------------------

TEST(GradientNoisePattern, StartsWithBlackRedWhiteAndMapsTheStrongestNoiseToTheGradientsStart)
{
    auto noise = MNBaseGeneratedPattern::create<MNGradientPerlinNoiseGeneratedPattern>();
    EXPECT_EQ(noise->octaves(), 4);
    EXPECT_EQ(noise->frequency(), 5);
    ASSERT_TRUE(noise->gradient());
    const auto steps = noise->gradient()->orderedGradientSteps();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1]->position(), 0.5f);
    // The colour is converted to generic RGB first, so that the components can be read as red,
    // green and blue. Green tells the red middle step (0) from the white last step (1).
    const Color middle = steps[1]->colorHandle()->platformColor().toGenericRGB();
    EXPECT_EQ(middle.components[0], 1);
    EXPECT_EQ(middle.components[1], 0);
    EXPECT_EQ(steps[2]->colorHandle()->platformColor().toGenericRGB().components[1], 1);
    EXPECT_TRUE(noise->isOpaque());

    // A red-to-blue gradient: where grey noise is white (strongest), red; where black, blue.
    auto gradient = MNGradient::createWithStartAndEnd(1, 0, 0, 1, 0, 0, 1, 1);
    noise->setGradient(gradient);
    auto reference = greyNoise();
    // Frequency and octaves shape the noise, so the grey reference must use the same numbers as
    // the gradient pattern, the 5 and 4 checked above. Otherwise the two pictures could not be
    // compared pixel by pixel.
    reference->setFrequency(5);
    reference->setOctaves(4);
    const Image greys = render(*reference, 70, 70, 1);
    const Image mapped = render(*noise, 70, 70, 1);
    for (int y = 0; y < 70; y += 5)
        for (int x = 0; x < 70; x += 5) {
            // Strongest noise, grey 255, lands on the gradient's start and gives red 255 and blue
            // 0. Grey 0 gives the reverse.
            EXPECT_NEAR(pixelAt(mapped, x, y)[2], grey(greys, x, y), 3) << x << ", " << y;
            EXPECT_NEAR(pixelAt(mapped, x, y)[0], 255 - grey(greys, x, y), 3) << x << ", " << y;
        }

    // A gradient of one step, or none, draws nothing and is not opaque.
    gradient->removeGradientStep(gradient->gradientSteps().back());
    // The step was removed through the local pointer. The pattern holds that same gradient object,
    // so its next drawing sees the change without another setGradient.
    EXPECT_EQ(pixelAt(render(*noise, 20, 20, 1), 10, 10)[3], 0);
    noise->setGradient(nullptr);
    EXPECT_FALSE(noise->isOpaque());
    EXPECT_EQ(pixelAt(render(*noise, 20, 20, 1), 10, 10)[3], 0);
    reference->teardown();
    noise->teardown();
}

TEST(GradientNoisePattern, UndoingANewGradientBringsBackTheOldOneWithItsOwnerAndDelegateLink)
{
    auto noise = MNBaseGeneratedPattern::create<MNGradientPerlinNoiseGeneratedPattern>();
    auto host = std::make_shared<Host>();
    // The host counts the changes and holds the undo manager, so it has to be in place before the
    // edit that is to be undone.
    noise->setDelegate(host);
    const auto original = noise->gradient();
    const auto replacement = MNGradient::createWithStartAndEnd(0, 1, 0, 1, 0, 0, 0, 1);
    noise->setGradient(replacement);
    EXPECT_EQ(host->changes, 1);
    // The gradient points back to the pattern that owns it. Undo must restore this link as well as
    // the pointer to the gradient, or later edits to its steps would not reach the pattern.
    EXPECT_EQ(replacement->superObjectForChangeManager().get(), noise.get());
    ASSERT_TRUE(host->undo->undo());
    EXPECT_EQ(noise->gradient(), original);
    EXPECT_EQ(original->superObjectForChangeManager().get(), noise.get());
    ASSERT_TRUE(host->undo->redo());
    EXPECT_EQ(noise->gradient(), replacement);
    ASSERT_TRUE(host->undo->undo());
    // The restored gradient reaches the pattern again; the one it replaced no longer does.
    int before = host->changes;
    original->orderedGradientSteps().back()->setPosition(0.9f);
    EXPECT_GT(host->changes, before);
    // The count is taken again because the edit to the original gradient has just raised it. A
    // link left on the replaced gradient would report changes for something the pattern no longer
    // shows.
    before = host->changes;
    replacement->orderedGradientSteps().back()->setPosition(0.8f);
    EXPECT_EQ(host->changes, before);
    // Sets a gradient that undo had detached, so the checks below run on one that was attached a
    // second time.
    noise->setGradient(replacement);

    // The timeline reaches the gradient; the editor row opens the gradient editor on it.
    const auto subObjects = noise->animateableSubObjects();
    EXPECT_NE(std::find(subObjects.begin(), subObjects.end(), replacement), subObjects.end());
    namespace Keys = MNPropertyDescriptionKeys;
    const auto rows = noise->propertyEditDictionaries();
    ASSERT_EQ(rows.size(), 4u);
    std::vector<std::string> keys;
    // Only the first three rows are read for a target key. The fourth is the button and is looked
    // at separately below. The order of the rows is part of what is compared.
    for (std::size_t i = 0; i < 3; ++i)
        keys.push_back(*rows[i].asDictionary()->at(Keys::kValueTargetKey).asString());
    EXPECT_EQ(keys, (std::vector<std::string>{"frequency", "octaves", "bands"}));
    const auto& button = *rows[3].asDictionary();
    EXPECT_EQ(*button.at(Keys::kTitle).asString(), "Edit Gradient");
    EXPECT_TRUE(button.at(Keys::kObjectForToolsMode).asObject());
    EXPECT_EQ(noise->gradientForGradientAdaptor(
                  *button.at(Keys::kObjectForToolsMode).objectAs<MNGradientSingleObjectToolsModeAdaptor>()),
              replacement);
    // The recorded steps are dropped before teardown, so none is left that could act on the
    // pattern afterwards.
    host->undo->removeAllActions();
    noise->teardown();
}

TEST(GradientNoisePattern, ReadsBackCopiesEqualAndWhatIsNoGradientReadsNone)
{
    auto noise = MNBaseGeneratedPattern::create<MNGradientPerlinNoiseGeneratedPattern>();
    // Bands and the middle colour are changed before the picture is taken, so that the comparison
    // covers edited values and not just those a new pattern starts with.
    noise->setBands(2);
    noise->gradient()->orderedGradientSteps()[1]->colorHandle()->color()->setRAndGAndBAndA(0, 0.5, 1, 1);
    const Image expected = render(*noise, 50, 40, 1.5f);
    // An archive round trip and a direct copy have to meet the same conditions, so both go through
    // one loop.
    for (const auto& other : {roundTrip(noise), platform::copyAs<MNGradientPerlinNoiseGeneratedPattern>(noise)}) {
        ASSERT_TRUE(other);
        EXPECT_EQ(other->bands(), 2);
        ASSERT_TRUE(other->gradient());
        // Each pattern needs a gradient of its own: the link back to the owner names one pattern,
        // so a shared gradient could not belong to both.
        EXPECT_NE(other->gradient(), noise->gradient());
        EXPECT_EQ(other->gradient()->superObjectForChangeManager().get(), other.get());
        EXPECT_TRUE(samePixels(render(*other, 50, 40, 1.5f), expected));
        other->teardown();
    }
    // A colour handle stored under "gradient" (a damaged file): no gradient, nothing drawn.
    auto damaged = MNBaseGeneratedPattern::create<ColourUnderGradientKey>();
    // The cast changes only the static type. encodeWithCoder is virtual, so the override that
    // writes the colour handle still runs.
    auto read = roundTrip(std::static_pointer_cast<MNGradientPerlinNoiseGeneratedPattern>(damaged));
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->gradient());
    EXPECT_FALSE(read->isOpaque());
    EXPECT_EQ(pixelAt(render(*read, 20, 20, 1), 10, 10)[3], 0);
    read->teardown();
    damaged->teardown();
    noise->teardown();
}

TEST(NoiseSetters, EveryNumberOfBothKindsUndoesAndRedoes)
{
    const std::vector<std::shared_ptr<MNBaseGeneratedPattern>> kinds = {
        MNBaseGeneratedPattern::create<MNPerlinNoiseGeneratedPattern>(),
        MNBaseGeneratedPattern::create<MNGradientPerlinNoiseGeneratedPattern>()};
    for (const auto& pattern : kinds)
        for (const auto& [key, value] : std::vector<std::pair<std::string, float>>{{"octaves", 7}, {"frequency", 33}, {"bands", 2.5f}}) {
            // A new host for each number starts with a count of zero and an empty undo stack, so
            // exactly one change and one undo step can be expected.
            auto host = std::make_shared<Host>();
            pattern->setDelegate(host);
            const float before = pattern->valueForKey(key).floatValue();
            ASSERT_TRUE(pattern->setValueForKey(platform::Value(value), key));
            EXPECT_EQ(host->changes, 1) << key;
            ASSERT_TRUE(host->undo->undo()) << key;
            EXPECT_EQ(pattern->valueForKey(key).floatValue(), before) << key;
            ASSERT_TRUE(host->undo->redo()) << key;
            // Bands are set to 2.5 and must come back as 2.5, so the setter keeps fractions.
            EXPECT_EQ(pattern->valueForKey(key).floatValue(), value) << key;
            host->undo->removeAllActions();
            // Detaches the host before it goes out of scope at the end of this round. The pattern
            // itself is used again for the next key.
            pattern->setDelegate(nullptr);
        }
    for (const auto& pattern : kinds)
        pattern->teardown();
}
