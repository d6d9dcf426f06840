// New colours for a whole design: which suggestions a rebuild makes, how colours compare and
// merge, which shapes get fills of their own, how the options shape the random colours, how a
// fixed palette colour reaches every suggestion and survives a regeneration, and that applying a
// suggestion is one undo step that saves and reads back.

#include "tests/core/presets/PresetsTestSupport.h"

#include "core/helpers/ProcessRandom.h"
#include "core/model/MNGroupObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorConversions.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/presets/MNObjectsContainerColorDesignSuggestionGenerator.h"

#include <cmath>
#include <set>

namespace {

using presetstest::placeShape;
using platform::Color;
using platform::Rect;
using Generator = MNObjectsContainerColorDesignSuggestionGenerator;
using AdjustableColor = Generator::AdjustableColor;

// Counts full rebuilds apart from updates, so a test can tell new suggestions from existing ones
// that were recoloured.
class CountingDelegate : public MNObjectsContainerColorDesignSuggestionGeneratorDelegate {
public:
    void designSuggestionGeneratorDelegateDidRegenerateAllSuggestions(Generator&) override { ++rebuilds; }
    void designSuggestionGeneratorDelegateDidUpdateSuggestions(Generator&) override { ++updates; }
    int rebuilds = 0;
    int updates = 0;
};

std::shared_ptr<MNColor> freeColor(double r, double g, double b, double a = 1)
{
    auto color = MNColor::create(nullptr, true);
    color->setR(r);
    color->setG(g);
    color->setB(b);
    color->setA(a);
    return color;
}

// A palette entry around a colour of its own, for comparing colours without a design behind them.
std::shared_ptr<AdjustableColor> entry(double r, double g, double b)
{
    return AdjustableColor::create(freeColor(r, g, b));
}

// A shape placed without a colour still comes with a fill, so the filters are emptied afterwards
// to get a truly unfilled one.
std::shared_ptr<MNRectObject> unfilledRect(const std::shared_ptr<MNObjectsContainer>& canvas, const Rect& frame)
{
    auto rect = placeShape<MNRectObject>(canvas, frame);
    rect->filterCollection()->setFilters({});
    return rect;
}

// The colours of the first fill of each top-level object, as text.
std::vector<std::string> fillColorsOf(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    std::vector<std::string> colors;
    for (const auto& object : canvas->objects()) {
        // An object without a colour keeps a "-" in the list, so the index of a text stays the
        // index of its object.
        std::string text = "-";
        for (const auto& handle : object->collectAllUsedColorHandles())
            if (handle && handle->color()) {
                text = handle->color()->colorHash();
                break;
            }
        colors.push_back(text);
    }
    return colors;
}

// Gives the live colour object, where fillColorsOf gives text, for tests that need its identifier
// or components. Null when the object has no colour.
std::shared_ptr<MNColor> colorOfFirstHandle(const std::shared_ptr<MNBaseObject>& object)
{
    for (const auto& handle : object->collectAllUsedColorHandles())
        if (handle && handle->color())
            return handle->color();
    return nullptr;
}

class ColorDesignSuggestions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed seed makes the random suggestions the same in every run, so the checks that
        // depend on them cannot pass or fail by chance.
        ProcessRandom::seed(20240611);
        canvas->setSize({500, 250});
        // Three reds (the most used colour), a blue, a mid grey.
        for (int i = 0; i < 3; ++i)
            placeShape<MNRectObject>(canvas, Rect(10 + 60 * i, 10, 50, 50), Color::rgb(0.9, 0.1, 0.1));
        // Tests address the shapes by position: 0 to 2 are the reds, 3 is the blue, 4 the grey,
        // and a shape added by a test becomes 5.
        placeShape<MNRectObject>(canvas, Rect(10, 100, 50, 50), Color::rgb(0.1, 0.2, 0.8));
        placeShape<MNRectObject>(canvas, Rect(100, 100, 50, 50), Color::rgb(0.5, 0.5, 0.5));
    }
    void TearDown() override
    {
        // The generator is closed first, then the queued work runs while canvas, document and
        // delegate still exist.
        if (generator)
            generator->teardown();
        platform::RunLoop::main().runUntilIdle();
    }
    // Creates the generator but does not start it, so a test can set options before the first
    // suggestions are built. A second call replaces the first generator, which the test has to
    // tear down itself.
    std::shared_ptr<Generator> makeGenerator()
    {
        generator = Generator::create(viewed.document, canvas, delegate);
        return generator;
    }

    presetstest::ViewedDocument viewed{platform::Size(500, 250)};
    std::shared_ptr<MNObjectsContainer> canvas = viewed.canvas;
    std::shared_ptr<CountingDelegate> delegate = std::make_shared<CountingDelegate>();
    // Declared last and so destroyed first, before the delegate, canvas and document it was
    // created with.
    std::shared_ptr<Generator> generator;
};

TEST_F(ColorDesignSuggestions, WithoutRandomisationAPlainCopyAndTheOriginalAreMadeAndNothingIsDrawnAtRandom)
{
    makeGenerator();
    EXPECT_TRUE(generator->suggestions().empty()) << "nothing is built before start";
    // Hue is the only randomisation that is on from the start, so turning it off leaves none.
    generator->setRandomizeColorHue(false);
    // The two builds run from different seeds, 99 and 7; one random draw reaching a colour would
    // make the two lists differ.
    ProcessRandom::seed(99);
    generator->start();
    // No colour depends on a random number: another sequence gives the same suggestions.
    std::vector<std::vector<std::string>> first;
    for (const auto& suggestion : generator->suggestions())
        first.push_back(fillColorsOf(suggestion->objectsContainer()));
    ProcessRandom::seed(7);
    generator->regenerateNewSuggestions();
    std::vector<std::vector<std::string>> second;
    for (const auto& suggestion : generator->suggestions())
        second.push_back(fillColorsOf(suggestion->objectsContainer()));
    EXPECT_EQ(first, second);
    // start and the regeneration each report one rebuild.
    EXPECT_EQ(delegate->rebuilds, 2);

    ASSERT_EQ(generator->suggestions().size(), 2u);
    EXPECT_FALSE(generator->suggestions()[0]->label());
    // Without randomisation the original is the last of the two; with it, the original comes
    // first. Tests that pick a suggestion by index depend on this.
    EXPECT_EQ(generator->suggestions()[1]->label(), std::optional<std::string>("Original"));
    for (const auto& suggestion : generator->suggestions()) {
        EXPECT_NE(suggestion->objectsContainer(), canvas) << "each suggestion has a canvas of its own";
        EXPECT_EQ(fillColorsOf(suggestion->objectsContainer()), fillColorsOf(canvas));
        // Suggestions keep equal colours apart, so two palette entries that happen to get the same
        // colour can still be changed separately.
        EXPECT_FALSE(suggestion->objectsContainer()->colorsContainer()->mergeDuplicateColorsDuringCleanUp());
    }
    // The original shares the generator's palette; the plain copy's entries look nothing up.
    EXPECT_EQ(generator->suggestions()[1]->adjustableColors(), generator->adjustableColors());
    for (const auto& own : generator->suggestions()[0]->adjustableColors())
        EXPECT_FALSE(own->adjustedColor());
    // Most used first.
    ASSERT_EQ(generator->adjustableColors().size(), 3u);
    EXPECT_EQ(generator->adjustableColors()[0]->usageCount(), 3);
    EXPECT_EQ(generator->adjustableColors()[0]->originalColor()->colorHash(), "0.90;0.10;0.10;1.00");
}

TEST_F(ColorDesignSuggestions, WithRandomisationTheOriginalComesFirstThenTheNumberedSuggestions)
{
    makeGenerator();
    generator->setSuggestionsCount(10);
    generator->start();
    // The count covers the random suggestions only; the original is added to it, so 10 gives 11.
    ASSERT_EQ(generator->suggestions().size(), 11u);
    EXPECT_EQ(generator->suggestions()[0]->label(), std::optional<std::string>("Original"));
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(generator->suggestions()[std::size_t(i)]->label(), std::optional<std::string>(std::to_string(i)));
    EXPECT_EQ(fillColorsOf(generator->suggestions()[0]->objectsContainer()), fillColorsOf(canvas))
        << "the original keeps the design's colours";
    // A set drops suggestions that look alike. More than five different looks out of ten are asked
    // for, which leaves room for some to coincide.
    std::set<std::vector<std::string>> looks;
    for (std::size_t i = 1; i < 11; ++i) {
        const auto& suggestion = generator->suggestions()[i];
        looks.insert(fillColorsOf(suggestion->objectsContainer()));
        // The suggestion's canvas shows what its palette says.
        for (const auto& own : suggestion->adjustableColors()) {
            ASSERT_TRUE(own->adjustedColor());
            EXPECT_TRUE(own->shouldRandomizeAdjustedColor());
            // While an entry is free, what it shows equals the random colour stored for it; that
            // stored colour is what it returns to when a fixed colour is released.
            EXPECT_EQ(own->adjustedColor()->colorHash(), own->originalRandomizedColor()->colorHash());
        }
    }
    EXPECT_GT(looks.size(), 5u) << "the random suggestions differ";
    EXPECT_EQ(fillColorsOf(canvas)[0], "0.90;0.10;0.10;1.00") << "the live canvas is untouched";
}

TEST_F(ColorDesignSuggestions, ColourDifferencesFollowTheRulesForGreysBlackAndWhite)
{
    struct Case {
        std::shared_ptr<AdjustableColor> a, b;
        float expected;
        const char* what;
    };
    // Pure black or white against anything else gives 100, far above the values for other pairs,
    // so small thresholds leave them alone. Otherwise half the value difference counts: greys 0.3
    // and 0.6 give 0.15, and red at values 1 and 0.5 gives 0.25. Red and cyan lie half a turn
    // apart, the largest hue distance, which gives 1.
    const std::vector<Case> cases{
        {entry(1, 1, 1), entry(1, 1, 1), 0.0f, "two whites"},
        {entry(0.4, 0.4, 0.4), entry(0.4, 0.4, 0.4), 0.0f, "the same grey"},
        {entry(1, 1, 1), entry(0.9, 0.9, 0.9), 100.0f, "white and light grey"},
        {entry(0, 0, 0), entry(0.2, 0.6, 0.3), 100.0f, "black and a green"},
        {entry(0.5, 0.5, 0.5), entry(0, 0, 0), 100.0f, "a grey and black"},
        {entry(1, 0, 0), entry(0, 1, 1), 1.0f, "red and cyan"},
        {entry(0.3, 0.3, 0.3), entry(0.6, 0.6, 0.6), 0.15f, "greys 0.3 apart"},
        {entry(1, 0, 0), entry(0.5, 0, 0), 0.25f, "a red at half value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(Generator::differenceOfColorToColor(*c.a, *c.b), c.expected, 1e-6);
        // The result must not depend on the order of the pair, to the last bit, or merging could
        // turn on which colour comes first.
        EXPECT_EQ(Generator::differenceOfColorToColor(*c.a, *c.b), Generator::differenceOfColorToColor(*c.b, *c.a));
    }
}

TEST_F(ColorDesignSuggestions, SimilarColoursMergeUpToTheThresholdAndTheMergedEntryCarriesTheirUsage)
{
    auto palette = MNColorsContainer::create();
    for (double value : {0.3, 0.6, 0.8})
        palette->addColor(freeColor(value, value, value));
    auto merged =
        Generator::generateAdjustableColorsFromColorsContainerAndObjectsContainerAndCollapseSimilarColorsWithThresholdAndColorIdentifiersNotToCollapse(
            palette, nullptr, 0.2f, {});
    // 0.3 and 0.6 are 0.15 apart (merged); 0.3 and 0.8 0.25 apart (not), but 0.6 was taken
    // already, so 0.8 stays on its own.
    ASSERT_EQ(merged.size(), 2u);
    // Compared as a set, since entries with equal usage have no order that matters here.
    std::set<std::string> kept{merged[0]->originalColor()->colorHash(), merged[1]->originalColor()->colorHash()};
    EXPECT_EQ(kept, (std::set<std::string>{"0.30;0.30;0.30;1.00", "0.80;0.80;0.80;1.00"}));
    for (const auto& own : merged)
        if (own->originalColor()->r() == 0.3) {
            // The absorbed colour is kept inside the entry that took it, so it can later follow
            // that entry's changes.
            ASSERT_EQ(own->similarColors().size(), 1u);
            EXPECT_EQ(own->similarColors()[0]->originalColor()->colorHash(), "0.60;0.60;0.60;1.00");
        }

    auto apart = MNColorsContainer::create();
    apart->addColor(freeColor(0.3, 0.3, 0.3));
    apart->addColor(freeColor(0.8, 0.8, 0.8));
    EXPECT_EQ(
        Generator::generateAdjustableColorsFromColorsContainerAndObjectsContainerAndCollapseSimilarColorsWithThresholdAndColorIdentifiersNotToCollapse(
            apart, nullptr, 0.2f, {})
            .size(),
        2u);
    // A protected colour neither absorbs nor is absorbed.
    const std::string grey = palette->colors()[0]->permanentIdentifier();
    EXPECT_EQ(
        Generator::generateAdjustableColorsFromColorsContainerAndObjectsContainerAndCollapseSimilarColorsWithThresholdAndColorIdentifiersNotToCollapse(
            palette, nullptr, 1.0f, {grey})
            .size(),
        2u);

    // In a design, the merged entry counts the handles of both and follows with its partner.
    placeShape<MNRectObject>(canvas, Rect(200, 10, 50, 50), Color::rgb(0.55, 0.55, 0.55));
    makeGenerator();
    generator->setRandomizeColorHue(false);
    generator->start();
    // Looks the entry up by the permanent identifier of the colour on the canvas, here the 0.5
    // grey at position 4.
    auto greyEntry = Generator::findAdjustableColorForPermanentIdentifierInAdjustableColors(
        colorOfFirstHandle(canvas->objects()[4])->permanentIdentifier(), generator->adjustableColors());
    ASSERT_TRUE(greyEntry);
    // One handle from the 0.5 grey and one from the 0.55 grey, which differ by only 0.025 and so
    // were merged.
    EXPECT_EQ(greyEntry->usageCount(), 2);
    ASSERT_EQ(greyEntry->similarColors().size(), 1u);
    // Switched off before the colour is set, so that the entry counts as fixed and its colour is
    // the one suggestions take.
    greyEntry->setShouldRandomizeAdjustedColor(false);
    greyEntry->setAdjustedAndSimilarColorRAndGAndBAndA(0.7f, 0.7f, 0.7f, 1.0f);
    // Index 1 is the original here, because nothing is randomised, and it shares the generator's
    // palette. The grey goes from 0.5 to 0.7, and the same 0.2 takes its partner from 0.55 to
    // 0.75.
    const auto shown = fillColorsOf(generator->suggestions()[1]->objectsContainer());
    EXPECT_EQ(shown[4], "0.70;0.70;0.70;1.00");
    EXPECT_EQ(shown[5], "0.75;0.75;0.75;1.00") << "the similar grey keeps its distance";
}

TEST_F(ColorDesignSuggestions, AutomaticFillsFollowTheModeAndTheirColoursNeverMerge)
{
    // Mode 1: one filled object anywhere stops every fill.
    {
        auto design = MNObjectsContainer::create();
        placeShape<MNRectObject>(design, Rect(0, 0, 10, 10));
        unfilledRect(design, Rect(20, 0, 10, 10));
        // A generator without document or delegate is enough here, as the fills are added by a
        // direct call and no suggestion is applied.
        auto g = Generator::create(nullptr, design, nullptr);
        // Fills go into a copy, as they do for a suggestion, so that the design can be checked for
        // staying unchanged.
        auto base = platform::copyAs<MNObjectsContainer>(design);
        g->addMaskReplaceFiltersToObjectsContainerIfNeccessary(base);
        EXPECT_TRUE(g->uncollapseableColorPermanentIdentifiers().empty());
        EXPECT_FALSE(base->objects()[1]->hasMaskReplaceFilters());
    }
    // Mode 2: filled objects and everything in a filled group are skipped, a group gets one
    // fill for its members, a group with a filled member keeps its look, images never get one.
    {
        auto design = MNObjectsContainer::create();
        auto filled = placeShape<MNRectObject>(design, Rect(0, 0, 10, 10));
        auto loose = unfilledRect(design, Rect(20, 0, 10, 10));
        auto inFilledGroup = unfilledRect(design, Rect(40, 0, 10, 10));
        auto filledGroup = MNGroupObject::create(design);
        design->addObject(filledGroup);
        // Shapes are placed on the canvas first and then moved, so each must leave the canvas
        // before the group takes it.
        design->removeObject(inFilledGroup);
        filledGroup->addSubObject(inFilledGroup);
        auto groupFill = MNFillWithColorFilter::initForCopyOrDecoder();
        groupFill->setEnabled(true);
        // The fill sits on the group and not on its member, so the member must be skipped because
        // of what surrounds it.
        filledGroup->filterCollection()->setFilters({groupFill});
        auto plainGroup = MNGroupObject::create(design);
        design->addObject(plainGroup);
        MNBaseObjectList members{unfilledRect(design, Rect(60, 0, 10, 10)), unfilledRect(design, Rect(80, 0, 10, 10))};
        for (const auto& member : members) {
            design->removeObject(member);
            plainGroup->addSubObject(member);
        }
        auto mixedGroup = MNGroupObject::create(design);
        design->addObject(mixedGroup);
        // One filled and one unfilled member: a fill on the group would hide the first, so only
        // the second may get one.
        MNBaseObjectList mixed{placeShape<MNRectObject>(design, Rect(100, 0, 10, 10)), unfilledRect(design, Rect(120, 0, 10, 10))};
        for (const auto& member : mixed) {
            design->removeObject(member);
            mixedGroup->addSubObject(member);
        }
        auto image = std::make_shared<MNImageObject>();
        image->initWithObjectsContainerAndUniqueIdentifierIfAvailable(design, std::nullopt);
        design->addObject(image);

        auto g = Generator::create(nullptr, design, nullptr);
        g->setAutoFillMode(Generator::AutoFillAlways);
        auto base = platform::copyAs<MNObjectsContainer>(design);
        g->addMaskReplaceFiltersToObjectsContainerIfNeccessary(base);
        // Maps an object of the design to its counterpart in the copy, which works because copying
        // keeps the unique identifiers.
        auto same = [&](const std::shared_ptr<MNBaseObject>& object) { return base->objectWithUniqueIdentifier(object->uniqueIdentifier()); };
        EXPECT_TRUE(same(loose)->hasMaskReplaceFilters());
        EXPECT_FALSE(same(inFilledGroup)->hasMaskReplaceFilters());
        EXPECT_TRUE(same(plainGroup)->hasMaskReplaceFilters());
        for (const auto& member : members)
            EXPECT_FALSE(same(member)->hasMaskReplaceFilters()) << "the group's fill covers its members";
        EXPECT_FALSE(same(mixedGroup)->hasMaskReplaceFilters());
        EXPECT_TRUE(same(mixed[1])->hasMaskReplaceFilters());
        EXPECT_FALSE(same(image)->hasMaskReplaceFilters());
        // Still its own single fill: a second one added on top would make two.
        EXPECT_EQ(same(filled)->filterCollection()->filters().size(), 1u);
        // The three new fills are those of the loose shape, the plain group and the unfilled
        // member of the mixed group.
        EXPECT_EQ(g->uncollapseableColorPermanentIdentifiers().size(), 3u);
        EXPECT_FALSE(image->hasMaskReplaceFilters()) << "the design itself is never changed";
    }
    // Mode 1 on a design of unfilled shapes: every shape gets a fill, and even at threshold 1
    // the fills keep colours of their own.
    {
        auto design = MNObjectsContainer::create();
        for (int i = 0; i < 4; ++i)
            unfilledRect(design, Rect(20 * i, 0, 10, 10));
        auto g = Generator::create(nullptr, design, nullptr);
        // Fully saturated fills at full value differ by hue alone, by 1 at most, so at this
        // threshold they would all merge if their identifiers were not protected.
        g->setColorSimilarityThreshold(1.0f);
        g->setRandomizeColorHue(false);
        g->start();
        std::set<std::string> fillColours;
        for (const auto& object : g->suggestions()[1]->objectsContainer()->objects()) {
            EXPECT_TRUE(object->hasMaskReplaceFilters());
            const auto color = colorOfFirstHandle(object);
            ASSERT_TRUE(color);
            // Automatic fills are made at full saturation and value, so they can differ from one
            // another only in hue.
            EXPECT_EQ(color->s(), 1.0);
            EXPECT_EQ(color->v(), 1.0);
            fillColours.insert(color->permanentIdentifier());
        }
        // One palette entry per fill colour shows that none was absorbed. The identifiers are
        // compared and not the looks, as two fills could show similar hues.
        EXPECT_EQ(g->adjustableColors().size(), fillColours.size());
        EXPECT_EQ(g->uncollapseableColorPermanentIdentifiers().size(), 4u);
        // The fixture closes only its own generator, so one started locally is closed by hand.
        g->teardown();
    }
}

TEST_F(ColorDesignSuggestions, TheOptionsShapeTheRandomColours)
{
    // A grey design with hue randomisation off and saturation on stays grey.
    {
        auto design = MNObjectsContainer::create();
        for (double value : {0.2, 0.5, 0.8})
            placeShape<MNRectObject>(design, Rect(value * 100, 0, 10, 10), Color::rgb(value, value, value));
        auto g = Generator::create(nullptr, design, nullptr);
        // Keeps the greys apart: the nearest pairs, 0.3 apart in value, differ by 0.15.
        g->setColorSimilarityThreshold(0.0f);
        g->setRandomizeColorHue(false);
        g->setRandomizeColorSaturation(true);
        g->start();
        // One randomised option is enough to switch from two suggestions to the full set, ten by
        // default plus the original.
        ASSERT_EQ(g->suggestions().size(), 11u);
        for (const auto& suggestion : g->suggestions())
            for (const auto& own : suggestion->adjustableColors()) {
                const auto& c = own->adjustedColor();
                ASSERT_TRUE(c);
                // Equal components mean no saturation. A grey has no hue of its own, so giving it
                // saturation would bring in an arbitrary colour.
                EXPECT_EQ(c->r(), c->g());
                EXPECT_EQ(c->g(), c->b());
            }
        g->teardown();
    }
    // A hue family puts every colour in its band; an unknown mode keeps each colour's hue.
    struct Case {
        std::int32_t mode;
        // Bounds of the hue band on a scale from 0 to 1, the upper one excluded apart from the
        // rounding margin used below.
        float low, high;
    };
    for (const Case& c : {Case{Generator::BlueColors, 0.61f, 0.71f}, Case{Generator::SepiaColors, 0.05f, 0.15f}}) {
        makeGenerator();
        generator->setColorHueSuggestionMode(c.mode);
        generator->start();
        // Starts at 1 because the original at 0 keeps the design's hues, which need not lie in the
        // band.
        for (std::size_t i = 1; i < generator->suggestions().size(); ++i)
            for (const auto& own : generator->suggestions()[i]->adjustableColors())
                if (own->adjustedColor()->s() > 0) {
                    EXPECT_GE(own->adjustedColor()->h(), c.low - 1e-4);
                    EXPECT_LT(own->adjustedColor()->h(), c.high + 1e-4);
                }
        // Closed before the next makeGenerator call replaces the pointer.
        generator->teardown();
    }
    makeGenerator();
    generator->setColorHueSuggestionMode(7);
    generator->start();
    // Saturation and value are not randomised here, so once the hue is kept each suggestion looks
    // just like the design.
    for (std::size_t i = 1; i < generator->suggestions().size(); ++i)
        EXPECT_EQ(fillColorsOf(generator->suggestions()[i]->objectsContainer()), fillColorsOf(canvas));
}

TEST_F(ColorDesignSuggestions, SettingAnAdjustedColourToItsValueFiresNothingAndRecordsNoUndo)
{
    // The most used colour comes first, so this is the red of shapes 0 to 2.
    auto live = canvas->colorsContainer()->colorsSortedByUsage().front();
    auto own = AdjustableColor::create(live);
    // Binds the entry to the canvas's own colour, so later adjustments write into the document
    // itself and are recorded for undo.
    own->findAndSetAdjustedColorInObjectsContainer(canvas);
    ASSERT_EQ(own->adjustedColor(), live);
    int calls = 0;
    auto target = std::make_shared<int>(0);
    // Set after the binding, so that only later changes are counted. The target is held by a local
    // variable and lives through all the calls.
    own->setTargetForChangesAndActionForChanges(target, [&calls](const auto&) { ++calls; });
    // Queued work is finished before the stack is emptied, so that canUndo below speaks only of
    // the adjustments.
    platform::RunLoop::main().runUntilIdle();
    auto undo = viewed.document->undoManager();
    undo->removeAllActions();

    // Narrowing to float changes the number slightly: 0.9 becomes about 0.89999998. The comparison
    // must treat that as the same value, or setting a colour to itself would record an undo step.
    own->setAdjustedAndSimilarColorRAndGAndBAndA(float(live->r()), float(live->g()), float(live->b()), float(live->a()));
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(undo->canUndo());

    own->setAdjustedAndSimilarColorRAndGAndBAndA(0.0f, 0.0f, 0.5f, 1.0f);
    platform::RunLoop::main().runUntilIdle();
    // Three components changed in one call, yet the target is told once.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(undo->canUndo());
    EXPECT_EQ(fillColorsOf(canvas)[0], "0.00;0.00;0.50;1.00");
    own->setShouldRandomizeAdjustedColor(true);
    own->setShouldRandomizeAdjustedColor(true);
    EXPECT_EQ(calls, 2) << "a changed flag tells once";
    undo->undo();
    EXPECT_EQ(fillColorsOf(canvas)[0], "0.90;0.10;0.10;1.00");
}

TEST_F(ColorDesignSuggestions, AFixedColourReachesEverySuggestionAndSurvivesACountChangeButNoOtherOption)
{
    makeGenerator();
    generator->setSuggestionsCount(4);
    generator->start();
    auto red = generator->adjustableColors().front();
    // Suggestions have palettes of their own and a rebuild makes new entries, so the red is
    // followed by the identifier of its original colour and not by pointer.
    const std::string identifier = red->originalColor()->permanentIdentifier();
    const int updatesBefore = delegate->updates;
    // As the palette's tile does when the person picks dark blue.
    red->setShouldRandomizeAdjustedColor(false);
    red->setAdjustedAndSimilarColorRAndGAndBAndA(0.0f, 0.0f, 0.4f, 1.0f);
    EXPECT_GT(delegate->updates, updatesBefore);
    // True only if each suggestion has an entry for the red and both that entry and the first
    // shape on its canvas show the colour; a missing entry counts as a failure.
    auto everyRedIs = [&](const std::string& hash) {
        for (const auto& suggestion : generator->suggestions()) {
            auto own = suggestion->adjustableColorForOriginalColorPermanentIdentifier(identifier);
            if (!own || !own->adjustedColor())
                return false;
            if (own->adjustedColor()->colorHash() != hash || fillColorsOf(suggestion->objectsContainer())[0] != hash)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(everyRedIs("0.00;0.00;0.40;1.00"));

    generator->regenerateNewSuggestions();
    EXPECT_TRUE(everyRedIs("0.00;0.00;0.40;1.00")) << "regenerating keeps the fixed colour";
    generator->setSuggestionsCount(6);
    ASSERT_EQ(generator->suggestions().size(), 7u);
    EXPECT_TRUE(everyRedIs("0.00;0.00;0.40;1.00")) << "a new count keeps it";
    // Asked through the generator again, not through the red pointer taken before the rebuild, as
    // the palette may hold new entries by now. Red stays in front as the most used colour.
    EXPECT_FALSE(generator->adjustableColors().front()->shouldRandomizeAdjustedColor());

    // Set free again: every suggestion takes its own random colour, the original the design's.
    generator->adjustableColors().front()->setShouldRandomizeAdjustedColor(true);
    EXPECT_EQ(fillColorsOf(generator->suggestions()[0]->objectsContainer())[0], "0.90;0.10;0.10;1.00");
    for (const auto& suggestion : generator->suggestions()) {
        auto own = suggestion->adjustableColorForOriginalColorPermanentIdentifier(identifier);
        EXPECT_EQ(own->adjustedColor()->colorHash(), own->originalRandomizedColor()->colorHash());
    }

    // Fetches the front entry on each call for the same reason: options set in between rebuild the
    // palette.
    auto fixAgain = [&] {
        auto now = generator->adjustableColors().front();
        now->setShouldRandomizeAdjustedColor(false);
        now->setAdjustedAndSimilarColorRAndGAndBAndA(0.0f, 0.0f, 0.4f, 1.0f);
    };
    fixAgain();
    generator->setRandomizeColorValue(true);
    EXPECT_TRUE(generator->adjustableColors().front()->shouldRandomizeAdjustedColor()) << "another option releases it";
    EXPECT_FALSE(everyRedIs("0.00;0.00;0.40;1.00"));

    // A palette of another size carries nothing over.
    fixAgain();
    // Stopped first, so the rebuild checked is the one asked for explicitly with the keep flag
    // set, not one caused by the changed option.
    generator->stop();
    // High enough to merge even pairs rated 100, so the palette falls below its three entries and
    // no longer matches the old one.
    generator->setColorSimilarityThreshold(100.0f);
    generator->rebuildAllSuggestionsWithCountAndKeepAdjustedColors(generator->suggestionsCount(), true);
    EXPECT_LT(generator->adjustableColors().size(), 3u);
    for (const auto& own : generator->adjustableColors())
        EXPECT_TRUE(own->shouldRandomizeAdjustedColor());
}

TEST_F(ColorDesignSuggestions, ApplyingIsOneUndoStepAndTheDocumentSavesAndReadsBackEqual)
{
    makeGenerator();
    generator->start();
    platform::RunLoop::main().runUntilIdle();
    auto undo = viewed.document->undoManager();
    // Building the suggestions may leave steps behind; clearing them lets the undo below concern
    // only the applied suggestion.
    undo->removeAllActions();
    const auto before = fillColorsOf(canvas);
    // Index 2 is a random suggestion, as the original sits at 0. Its colours are read before
    // applying, so the comparison does not depend on what applying does to it.
    const auto chosen = generator->suggestions()[2];
    const auto wanted = fillColorsOf(chosen->objectsContainer());
    // Guards the undo check: a suggestion that looked like the design would pass without changing
    // anything.
    ASSERT_NE(wanted, before);

    generator->applySuggestionToOriginalObjectsContainer(chosen);
    platform::RunLoop::main().runUntilIdle();
    EXPECT_EQ(fillColorsOf(canvas), wanted);
    // Merging is off on the suggestions' canvases but must be on for the live one after applying,
    // so the setting may not be carried over.
    EXPECT_TRUE(canvas->colorsContainer()->mergeDuplicateColorsDuringCleanUp());
    undo->undo();
    EXPECT_EQ(fillColorsOf(canvas), before);
    EXPECT_FALSE(undo->canUndo()) << "one step";
    undo->redo();
    EXPECT_EQ(fillColorsOf(canvas), wanted);

    auto bytes = MNDocument::archiveDocument(viewed.document);
    ASSERT_TRUE(bytes);
    auto read = MNDocument::readDocumentWithData(*bytes);
    ASSERT_TRUE(read) << read.error().description();
    auto reopened = std::dynamic_pointer_cast<MNDocument>(*read);
    ASSERT_TRUE(reopened);
    // Compares against the colours read before applying, which covers both the applied state and
    // its trip through the archive.
    EXPECT_EQ(fillColorsOf(reopened->primaryObjectsContainer()), wanted);
    reopened->teardown();

    generator->applySuggestionToNewObjectsContainerInDocument(generator->suggestions()[3]);
    platform::RunLoop::main().runUntilIdle();
    ASSERT_EQ(viewed.document->objectsContainers().size(), 2u);
    // The new canvas is added after the existing one, which keeps place 0 and its own colours.
    auto added = viewed.document->objectsContainers()[1];
    EXPECT_EQ(fillColorsOf(added), fillColorsOf(generator->suggestions()[3]->objectsContainer()));
    EXPECT_FALSE(platform::rectIntersectsRect(platform::Rect(added->originOnCanvas(), added->size()),
                                              platform::Rect(canvas->originOnCanvas(), canvas->size())))
        << "placed where there is room";
    // Adding the canvas is one step as well: a single undo removes it and a single redo brings it
    // back.
    undo->undo();
    EXPECT_EQ(viewed.document->objectsContainers().size(), 1u);
    undo->redo();
    EXPECT_EQ(viewed.document->objectsContainers().size(), 2u);
}

TEST_F(ColorDesignSuggestions, OnlyDesignsWithAVisibleShapeCanBeRecoloured)
{
    EXPECT_TRUE(Generator::canGenerateSuggestionsForObjectsContainer(canvas));
    EXPECT_FALSE(Generator::canGenerateSuggestionsForObjectsContainer(nullptr));
    auto empty = MNObjectsContainer::create();
    EXPECT_FALSE(Generator::canGenerateSuggestionsForObjectsContainer(empty));
    auto groupsAndImages = MNObjectsContainer::create();
    // Groups and images do not count as shapes to recolour, so a design holding only these is
    // refused.
    groupsAndImages->addObject(MNGroupObject::create(groupsAndImages));
    auto image = std::make_shared<MNImageObject>();
    image->initWithObjectsContainerAndUniqueIdentifierIfAvailable(groupsAndImages, std::nullopt);
    groupsAndImages->addObject(image);
    EXPECT_FALSE(Generator::canGenerateSuggestionsForObjectsContainer(groupsAndImages));
    auto hidden = placeShape<MNRectObject>(groupsAndImages, Rect(0, 0, 10, 10));
    // The same rectangle is hidden and then shown, so its visibility alone decides between the two
    // results.
    hidden->setEnabled(false);
    EXPECT_FALSE(Generator::canGenerateSuggestionsForObjectsContainer(groupsAndImages));
    hidden->setEnabled(true);
    EXPECT_TRUE(Generator::canGenerateSuggestionsForObjectsContainer(groupsAndImages));
}

TEST_F(ColorDesignSuggestions, TheOptionEditorsNameTheGeneratorsOwnKeys)
{
    makeGenerator();
    const auto editors = generator->propertyEditDictionaries();
    ASSERT_EQ(editors.size(), 7u);
    // The order matters: editors are compared with this list by position, and the checks on
    // indexes 3 and 6 below mean the hue mode and the fill mode.
    const std::vector<std::string> keys{"suggestionsCount",         "colorSimilarityThreshold", "randomizeColorHue",
                                        "colorHueSuggestionMode",   "randomizeColorSaturation", "randomizeColorValue",
                                        "autoFillMode"};
    for (std::size_t i = 0; i < editors.size(); ++i) {
        const auto& description = *editors[i].asDictionary();
        const std::string key = description.at("ValueTargetKey").stringValue();
        EXPECT_EQ(key, keys[i]);
        // Editors reach the options by key text, which the compiler cannot check, so a renamed
        // property would otherwise go unnoticed until an editor is used.
        EXPECT_TRUE(generator->respondsToKey(key)) << key;
        EXPECT_FALSE(description.at("TextDescription").stringValue().empty());
    }
    EXPECT_EQ(editors[3].asDictionary()->at("PopUpMenuTags").asArray()->size(), 13u);
    EXPECT_EQ(editors[6].asDictionary()->at("PopUpMenuTags").asArray()->back().int32Value(), 2);
    // Sets the count the way an editor does, through a generic value and the key; the 64-bit 12
    // must arrive as the generator's own number.
    generator->setValueForKey(platform::Value(std::int64_t(12)), "suggestionsCount");
    EXPECT_EQ(generator->suggestionsCount(), 12);
}

} // namespace
