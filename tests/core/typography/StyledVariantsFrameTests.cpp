// The styled-variant framework: the background every variant gets, the margin and the room for
// effects around the logo, the filter utilities and their random effects, and the run over the
// generator table on one worker with delivery on the main queue.

#include "VariantsTestSupport.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/fills/MNFillWithRadialGradientFilter.h"
#include "core/filters/shadows/MNBottomShadowFilter.h"
#include "core/filters/shadows/MNInvertedPerspectiveShadowFilter.h"
#include "core/filters/shadows/MNPerspectiveShadowFilter.h"
#include "core/filters/shadows/MNShadowFilter.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"
#include "platform/foundation/KeyedArchiver.h"

#include <algorithm>
#include <set>

using namespace typographytest;

namespace {

// A variant generator whose only style is a shadow of the logo: radius 0, straight down by 12.
class ShadowBelowGenerator : public VariantGenerator {
public:
    // Uses neither the identifier nor the container it is handed; the logo is reached through the
    // result.
    void generateResultWithIdentifierAlteringObjectsInObjectsContainerInBaseResult(const std::string&,
                                                                                   const std::shared_ptr<MNObjectsContainer>&,
                                                                                   const ResultPointer& result) override
    {
        // Radius 0 means no blur, so the shadow's edge is sharp and the overhang is exactly the
        // offset of 12, which lets the test expect whole numbers.
        addShadowFilterToObjectsWithRadiusAndXOffsetAndYOffsetAndOpacity({result->logoRootObject()}, 0, 0, 12, 1);
    }
};

// Searches nested objects too, so a background tucked inside a group would be counted as well and
// break the expectation of exactly one.
std::vector<std::shared_ptr<MNBackgroundObject>> backgroundObjectsOf(const ResultPointer& variant)
{
    std::vector<std::shared_ptr<MNBackgroundObject>> found;
    for (const auto& object : variant->resultObjectsContainer()->allObjectsIncludingSubObjects())
        if (auto background = std::dynamic_pointer_cast<MNBackgroundObject>(object))
            found.push_back(background);
    return found;
}

// The logo's place on the canvas without the room its effects take, which is why a shadow does not
// enlarge this rectangle.
platform::Rect logoRectOf(const ResultPointer& result)
{
    return result->logoRootObject()->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
}

} // namespace

TEST(StyledVariantsFrame, ABaseWithoutBackgroundGetsExactlyOneAtTheBottomInItsOwnStyleGroupPerVariant)
{
    // No roles are asked for, and the plain generator adds no style, so what differs from the base
    // comes from the framework itself.
    auto base = handmadeResult({});
    auto first = variantOf<VariantGenerator>(base, "Plain", 1);
    auto second = variantOf<VariantGenerator>(base, "Plain", 2);
    ASSERT_TRUE(first && second);
    for (const auto& variant : {first, second}) {
        const auto backgrounds = backgroundObjectsOf(variant);
        ASSERT_EQ(backgrounds.size(), 1u);
        // The first object of the canvas is the lowest, so a background at any other place would
        // cover something.
        EXPECT_EQ(variant->resultObjectsContainer()->objects().front(), backgrounds.front()) << "the background is at the bottom";
        const auto groups = variant->filterGroupsWithStyleHints(MNTypographyStyleHint::Background);
        // An absent group comes back as an empty value and not as an empty list, so it is checked
        // before the size is read.
        ASSERT_TRUE(groups);
        ASSERT_EQ(groups->size(), 1u);
        // Compared for equality, not for a shared bit: the group must carry the background role
        // alone, or styling by another role would reach the background too.
        EXPECT_EQ(groups->front()->styleHints(), MNTypographyStyleHint::Background);
        EXPECT_EQ(groups->front()->objects(), std::vector<std::shared_ptr<MNBaseObject>>({backgrounds.front()}));
    }
    // Each variant works on a copy of its own; the base has no background and never gets one.
    EXPECT_NE(backgroundObjectsOf(first).front(), backgroundObjectsOf(second).front());
    // Checked after two variants were made, since a background added to the base would show up by
    // now and be inherited by later variants.
    EXPECT_TRUE(backgroundObjectsOf(base).empty());
    EXPECT_FALSE(base->filterGroupsWithStyleHints(MNTypographyStyleHint::Background));

    // A variant of a variant keeps the one it has.
    auto third = variantOf<VariantGenerator>(first, "Plain", 3);
    // The base here is itself a variant with a background. Adding one without looking would give
    // two.
    EXPECT_EQ(backgroundObjectsOf(third).size(), 1u);
    for (const auto& result : {base, first, second, third})
        result->teardown();
}

TEST(StyledVariantsFrame, TheLogoGetsFifteenPercentOfItsLongerSideAroundItAndSitsOnWholeUnits)
{
    // A = F = 400 x 100: m = trunc(60.0) = 60 on every side.
    auto base = handmadeResult({}, {400, 100});
    auto variant = variantOf<VariantGenerator>(base, "Plain", 1);
    ASSERT_TRUE(variant);
    // The margin of 60 goes on both sides: 400 + 2 x 60 = 520 wide and 100 + 2 x 60 = 220 high.
    // The short side gets the margin of the long one.
    EXPECT_EQ(variant->resultObjectsContainer()->size(), platform::Size(520, 220));
    EXPECT_EQ(logoRectOf(variant), platform::Rect(60, 60, 400, 100));
    // The background covers the new canvas.
    EXPECT_EQ(backgroundOf(variant)->transformedMaskRectWithAdditionalTransformToApply(std::nullopt), platform::Rect(0, 0, 520, 220));

    // 333.3 x 101: m = trunc(49.995) = 49; the canvas rounds to whole units.
    auto odd = handmadeResult({}, {333.3, 101});
    auto oddVariant = variantOf<VariantGenerator>(odd, "Plain", 1);
    // The width is round(333.3 + 98) = round(431.3) = 431, and the height 101 + 98 = 199 is whole
    // already.
    EXPECT_EQ(oddVariant->resultObjectsContainer()->size(), platform::Size(std::round(333.3 + 98), 199));
    // Plain centring on the rounded canvas would put the logo at (431 - 333.3) / 2 = 48.85, but it
    // has to sit on the whole unit 49. Its size stays fractional, so just the origin is compared.
    EXPECT_EQ(logoRectOf(oddVariant).origin, platform::Point(49, 49));
    for (const auto& result : {base, variant, odd, oddVariant})
        result->teardown();
}

// The shadow reaches out on one side, yet the canvas grows on both, which keeps the logo in the
// middle.
TEST(StyledVariantsFrame, AnEffectReachingBeyondTheLogoGetsThatRoomOnEverySide)
{
    auto base = handmadeResult({}, {400, 100});
    auto variant = variantOf<ShadowBelowGenerator>(base, "Shadow", 1);
    ASSERT_TRUE(variant);
    // A reaches 12 below F: oy = 12, ox = 0; m = trunc(0.15 x 400) = 60 as before.
    EXPECT_EQ(variant->resultObjectsContainer()->size(), platform::Size(520, 220 + 24));
    // y grows upwards, so "below" is the smaller y. The logo starts at 60 of margin + 12 of
    // overhang = 72 and ends at 172, which leaves 244 - 172 = 72 above it.
    EXPECT_EQ(logoRectOf(variant), platform::Rect(60, 72, 400, 100));
    const platform::Rect all = variant->resultObjectsContainer()->rectOfAllObjects();
    // The shadow's lower edge lies at 72 - 12 = 60, exactly the margin. The background is not part
    // of this rectangle, or it would start at 0.
    EXPECT_DOUBLE_EQ(all.origin.y, 60);
    EXPECT_DOUBLE_EQ(platform::rectMaxY(all), 172);
    base->teardown();
    variant->teardown();
}

// Draws 10000 random shadows and checks each against the range of its kind. The large number makes
// the ends of the ranges and all kinds likely to come up.
TEST(StyledVariantsFrame, RandomShadowsStayInTheirRangesAndEveryKindComesUp)
{
    auto base = handmadeResult({});
    // One generator with a fixed seed serves all draws, so the sequence moves on from shadow to
    // shadow and a failure can be repeated.
    auto generator = variantGenerator<VariantGenerator>(base, 77);
    std::set<std::string> kinds;
    for (int i = 0; i < 10000; ++i) {
        // A new rectangle for each draw, so that exactly one filter is expected on it and filters
        // do not pile up over the loop.
        auto rect = std::make_shared<MNRectObject>();
        rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
        generator->addRandomShadowFilterToObjects({rect});
        ASSERT_EQ(rect->filterCollection()->filters().size(), 1u);
        const auto& filter = rect->filterCollection()->filters().front();
        kinds.insert(filter->className());
        if (auto shadow = std::dynamic_pointer_cast<MNShadowFilter>(filter)) {
            ASSERT_LE(shadow->radius(), 3.0f);
            ASSERT_GE(shadow->radius(), 0.0f);
            // For this kind just the blur is random; the offset is fixed at 6 in both directions.
            EXPECT_EQ(shadow->xOffset(), 6.0f);
            EXPECT_EQ(shadow->yOffset(), 6.0f);
        } else if (auto perspective = std::dynamic_pointer_cast<MNPerspectiveShadowFilter>(filter)) {
            ASSERT_GE(perspective->radius(), 2.0f);
            ASSERT_LE(perspective->radius(), 4.0f);
            ASSERT_GE(perspective->xOffset(), -50.0f);
            // This range is not symmetric: it ends at 49 on the right against -50 on the left,
            // while the inverted kind below runs evenly from -30 to 30.
            ASSERT_LE(perspective->xOffset(), 49.0f);
        } else if (auto inverted = std::dynamic_pointer_cast<MNInvertedPerspectiveShadowFilter>(filter)) {
            ASSERT_GE(inverted->radius(), 2.0f);
            ASSERT_LE(inverted->radius(), 4.0f);
            ASSERT_GE(inverted->xOffset(), -30.0f);
            ASSERT_LE(inverted->xOffset(), 30.0f);
        } else if (auto bottom = std::dynamic_pointer_cast<MNBottomShadowFilter>(filter)) {
            ASSERT_GE(bottom->xBlurRadius(), 2.0);
            ASSERT_LE(bottom->xBlurRadius(), 4.0);
            // The vertical blur is tied to the horizontal one and not drawn by itself: 3 across
            // gives 1.5 down.
            EXPECT_DOUBLE_EQ(bottom->yBlurRadius(), bottom->xBlurRadius() / 2);
            EXPECT_DOUBLE_EQ(bottom->heightFactor(), 0.15);
        } else {
            // A kind that none of the branches knows has no range to be checked against, so it
            // fails at once.
            FAIL() << filter->className();
        }
    }
    // Each of the four branches above must have been taken; a kind that is never drawn would leave
    // its ranges untested.
    EXPECT_EQ(kinds.size(), 4u);
    generator->teardown();
    base->teardown();
}

// Adds three gradients to one rectangle, two linear and one radial, with and without positions,
// and reads the steps back from the filters.
TEST(StyledVariantsFrame, GradientStepsSitEvenlyWithoutPositionsAndAtTheGivenOnesOtherwise)
{
    auto base = handmadeResult({});
    auto generator = variantGenerator<VariantGenerator>(base, 5);
    auto canvas = MNObjectsContainer::create();
    auto rect = rectOnCanvas(canvas, platform::Rect(0, 0, 10, 10));
    const platform::Color red = platform::Color::rgb(1, 0, 0, 1), blue = platform::Color::rgb(0, 0, 1, 1),
                          green = platform::Color::rgb(0, 1, 0, 1);
    generator->addFillWithGradientFilterToObjectsWithPlatformColorsAndAngle({rect}, {red, blue}, 90);
    generator->addFillWithGradientFilterToObjectsWithPlatformColorsAndPositionsAndAngle({rect}, {red, green, blue},
                                                                                          std::vector<double> {0.1, 0.25, 0.9}, -90);
    generator->addFillWithRadialGradientFilterToObjectsWithPlatformColorsAndPositionsAndCenterRelativePointAndEndCenterRelativeOffsetAndRelativeRadius(
        {rect}, {red, green, blue}, std::nullopt, {0, 0}, {0, 0}, 1.0);
    // Filters keep the order in which they were added, so linear[0] is the gradient without
    // positions and linear[1] the one with its own.
    const auto linear = filtersOfClass<MNFillWithGradientFilter>(rect);
    const auto radial = filtersOfClass<MNFillWithRadialGradientFilter>(rect);
    ASSERT_EQ(linear.size(), 2u);
    ASSERT_EQ(radial.size(), 1u);
    struct Expected {
        std::shared_ptr<MNGradient> gradient;
        // Without given positions, step i of n sits at i / (n - 1): two colours give 0 and 1,
        // three give 0, 0.5 and 1. Given positions come back unchanged.
        std::vector<float> positions;
        std::vector<platform::Color> colors;
    };
    const Expected cases[] = {
        {linear[0]->gradient(), {0.0f, 1.0f}, {red, blue}},
        {linear[1]->gradient(), {0.1f, 0.25f, 0.9f}, {red, green, blue}},
        {radial[0]->gradient(), {0.0f, 0.5f, 1.0f}, {red, green, blue}},
    };
    for (const auto& c : cases) {
        const auto& steps = c.gradient->gradientSteps();
        // The sizes must agree before both lists are read with the same index.
        ASSERT_EQ(steps.size(), c.positions.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_FLOAT_EQ(steps[i]->position(), c.positions[i]);
            const auto color = steps[i]->colorHandle()->color()->platformColor();
            EXPECT_NEAR(color.red(), c.colors[i].red(), 1e-6);
            EXPECT_NEAR(color.green(), c.colors[i].green(), 1e-6);
            EXPECT_NEAR(color.blue(), c.colors[i].blue(), 1e-6);
        }
    }
    // The direction comes back from the gradient's two points, on 0 ... 360.
    EXPECT_NEAR(linear[0]->direction(), 90, 1e-3);
    // This gradient was added with -90 and comes back as -90 + 360 = 270, the same direction
    // expressed in the filter's range.
    EXPECT_NEAR(linear[1]->direction(), 270, 1e-3);
    EXPECT_DOUBLE_EQ(radial[0]->relativeRadius(), 1.0);
    // Every filter is enabled as the user would get it; nothing for an empty list.
    for (const auto& filter : rect->filterCollection()->filters())
        EXPECT_TRUE(filter->enabled());
    // An empty list of objects must be accepted and do nothing; the rectangle keeps its three
    // gradients and gets no colour fill.
    generator->addFillWithColorFilterToObjectsWithPlatformColor({}, red);
    EXPECT_EQ(rect->filterCollection()->filters().size(), 3u);
    generator->teardown();
    base->teardown();
}

// The order matters beyond this list: a run delivers its variants in blocks by generator, and the
// test that saves chosen variants picks them by index.
TEST(StyledVariantsFrame, TheGeneratorTableListsTheThreeKindsInOrder)
{
    std::vector<std::string> names;
    for (const auto* generatorClass : VariantsManager::allAvailableGeneratorClasses())
        names.push_back(generatorClass->name());
    EXPECT_EQ(names, (std::vector<std::string> {
                         "MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerFlatColorsFilterSuggestionsGenerator",
                         "MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerGradientsFilterSuggestionsGenerator",
                         "MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerPresetCombinationFilterSuggestionsGenerator",
                     }));
}

TEST(StyledVariantsFrame, ARunDeliversOnceOnTheMainQueueAndLeavesTheBaseResultAsItWas)
{
    auto base = firstClassicSunRiseResult();
    ASSERT_TRUE(base);
    // The whole canvas as archived bytes, so that a change to any archived property of the base
    // would show in the comparison after the run.
    const auto before = platform::KeyedArchiver::archivedData(platform::Value(base->resultObjectsContainer()));
    ASSERT_TRUE(before);
    const std::size_t groupsBefore = base->filterGroups().size();

    auto manager = VariantsManager::createWithBaseResult(base);
    int calls = 0;
    bool onMain = false;
    VariantsManager::ResultList delivered;
    // The handler captures locals by reference, so the test has to stay in this scope until the
    // delivery has come.
    manager->generateWithRunSeedAndCompletionHandler(kTestRunSeed, [&](const VariantsManager::ResultList& results) {
        ++calls;
        onMain = platform::isMainThread();
        delivered = results;
    });
    // The delivery is queued for this very thread, so the run loop has to be turned while waiting;
    // simply blocking would never let it through. The wait is bounded by a time limit.
    platform::RunLoop::main().runUntil([&] { return calls > 0; }, 120);
    // The first wait ends at the first call. Draining the queue afterwards gives a second,
    // unwanted delivery the chance to arrive and be counted.
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(delivered.size(), 98u);

    // The worker read the base and styled copies only.
    const auto after = platform::KeyedArchiver::archivedData(platform::Value(base->resultObjectsContainer()));
    ASSERT_TRUE(after);
    EXPECT_EQ(*before, *after);
    EXPECT_EQ(base->filterGroups().size(), groupsBefore);
    for (const auto& variant : delivered) {
        // Each variant needs a canvas of its own, as styling a shared one would change the base.
        EXPECT_NE(variant->resultObjectsContainer(), base->resultObjectsContainer());
        expectSoundVariant(variant);
    }

    // The same seed gives the same variants, one after another on this thread.
    auto again = manager->resultsOfRunWithBaseResultAndRunSeed(base, kTestRunSeed);
    // The lists are compared index by index, so the run has to repeat its order as well as its
    // styles.
    ASSERT_EQ(again.size(), delivered.size());
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(canonicalarchive::canonicalArchiveOf(again[i]->resultObjectsContainer()),
                  canonicalarchive::canonicalArchiveOf(delivered[i]->resultObjectsContainer()))
            << i;
    // The variants go first, then the manager that made them, and the base they were made from
    // last.
    tearDown(delivered);
    tearDown(again);
    manager->teardown();
    base->teardown();
}

// Having nothing to do must still be reported: the handler is called once with an empty list, so a
// caller waiting for it is not left hanging.
TEST(StyledVariantsFrame, AManagerWithoutBaseResultDeliversNothing)
{
    auto manager = VariantsManager::createWithBaseResult(nullptr);
    int calls = 0;
    // Starts at 1 so that the 0 expected below can come from the handler alone.
    std::size_t count = 1;
    manager->generateWithCompletionHandler([&](const VariantsManager::ResultList& results) {
        ++calls;
        count = results.size();
    });
    platform::RunLoop::main().runUntil([&] { return calls > 0; }, 30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(count, 0u);
}

// Runs the layout generator on each hostile input and then styles the first layout it yields,
// checking the variants one by one.
TEST(StyledVariantsFrame, EveryVariantOfAHostileInputsLayoutIsSound)
{
    for (const auto& hostile : hostileInputs()) {
        auto run = Generator::createWithInput(hostile.input);
        auto working = run->workingInputForRun();
        ResultList results = run->resultsOfRunWithWorkingInputAndRunSeed(working, kTestRunSeed);
        // An input may yield no layout at all; then there is nothing to style, and just the
        // teardown remains.
        if (!results.empty()) {
            auto manager = VariantsManager::createWithBaseResult(results.front());
            auto variants = manager->resultsOfRunWithBaseResultAndRunSeed(results.front(), kTestRunSeed);
            // 26 + 28 + 16 = 70 is what the bare logo gets. The roles found in a layout can raise
            // the number, so this is a lower bound and not an exact count.
            EXPECT_GE(variants.size(), 26u + 28u + 16u) << hostile.name;
            for (const auto& variant : variants)
                expectSoundVariant(variant, hostile.name);
            // Variants are torn down before the layouts they were made from, and the input goes
            // last.
            tearDown(variants);
        }
        tearDown(results);
        working->teardown();
        hostile.input->teardown();
    }
}
