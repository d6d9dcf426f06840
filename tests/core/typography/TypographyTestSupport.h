#pragma once

// What every typography test needs: inputs typed as strings, a recipe run over an input the way
// the suggestion run runs it, a check that a result is sound (finite canvas of positive size,
// nothing NaN, a "Logo" root with its style group, collapsed deep groups, style groups of
// objects on the canvas), the table of hostile inputs every recipe must survive, and contact
// sheets of results for a person to look at.

#include "core/helpers/HelperLog.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNDocument.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEndPointObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsBaseGenerator.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGenerator.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentObjectSubtitutionLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentSeparatorLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"
#include "core/typography/MNTypographyGeneratorClass.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/PictureTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace typographytest {

using Input = MNObjectsContainerNameTypographySuggestionsGeneratorInput;
using Component = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent;
using BaseLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter;
using TextLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter;
using SeparatorLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentSeparatorLetter;
using ObjectLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentObjectSubtitutionLetter;
using Result = MNObjectsContainerNameTypographySuggestionsGeneratorResult;
using ResultPointer = std::shared_ptr<Result>;
using ResultList = std::vector<ResultPointer>;
using Generator = MNObjectsContainerNameTypographySuggestionsGenerator;
using BaseGenerator = MNObjectsContainerNameTypographySuggestionsBaseGenerator;

// Collects what the model's logging entry point is told while it lives.
class LogLines {
public:
    LogLines()
    {
        m_previous = HelperLog::setSink([this](HelperLog::Channel, std::string_view, int, std::string_view message) {
            std::lock_guard guard(m_mutex);
            m_lines.emplace_back(message);
        });
    }
    ~LogLines() { HelperLog::setSink(m_previous); }
    bool contains(std::string_view line) const
    {
        std::lock_guard guard(m_mutex);
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }
    std::vector<std::string> lines() const
    {
        std::lock_guard guard(m_mutex);
        return m_lines;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    HelperLog::Sink m_previous;
};

// The run seed tests use unless they say otherwise.
inline constexpr std::uint32_t kTestRunSeed = 20240611;

// An input whose components hold the strings as typed (a space is a separator).
inline std::shared_ptr<Input> inputWith(std::u16string_view name, std::u16string_view initials = {},
                                        std::u16string_view tagline = {})
{
    auto input = Input::create();
    input->nameComponent()->forceSetCompleteString(name);
    input->initialsComponent()->forceSetCompleteString(initials);
    input->taglineComponent()->forceSetCompleteString(tagline);
    return input;
}

// "Sun Rise" / "SR" / "Design Studio", the input of the classic examples.
inline std::shared_ptr<Input> sunRiseInput()
{
    return inputWith(u"Sun Rise", u"SR", u"Design Studio");
}

// An object letter of the component standing for a filled rectangle of the size.
inline std::shared_ptr<ObjectLetter> objectLetter(const std::shared_ptr<Component>& component, platform::Size size = {40, 50})
{
    auto rect = std::make_shared<MNRectObject>();
    rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    rect->setMaskTransform(platform::AffineTransform(size.width, 0, 0, size.height, 0, 0));
    return ObjectLetter::createWithComponentAndSubstituteObject(component, rect);
}

// The results of one recipe for the input, made as a run makes them (the run's seeds and
// sorting orders), in index order. The recipe must be in the table and built.
inline ResultList resultsOfRecipe(std::string_view className, const std::shared_ptr<Input>& input,
                                  std::uint32_t runSeed = kTestRunSeed)
{
    ResultList results;
    const MNTypographyGeneratorClass* recipe = MNTypographyGeneratorClass::named(className);
    EXPECT_TRUE(recipe) << className << " is not in the recipe table or not built";
    if (!recipe)
        return results;
    auto run = Generator::createWithInput(input);
    auto working = run->workingInputForRun();
    const std::int64_t count = recipe->numberOfResultsToBeReturnedForInput(*working);
    for (std::int64_t index = 0; index < count; ++index)
        if (auto result = run->generateResultOfGeneratorClassAtIndexWithWorkingInputAndRunSeed(*recipe, index, working, runSeed))
            results.push_back(std::move(result));
    working->teardown();
    return results;
}

// The number of layouts the recipe offers for the input as the run would ask (trimmed input).
inline std::int64_t numberOfResultsOfRecipe(std::string_view className, const std::shared_ptr<Input>& input)
{
    const MNTypographyGeneratorClass* recipe = MNTypographyGeneratorClass::named(className);
    EXPECT_TRUE(recipe) << className;
    if (!recipe)
        return 0;
    auto working = Generator::createWithInput(input)->workingInputForRun();
    const std::int64_t count = recipe->numberOfResultsToBeReturnedForInput(*working);
    working->teardown();
    return count;
}

// The classes of the table that are built whose names are given, in table order.
inline std::vector<MNTypographyGeneratorClass> builtRecipesNamed(const std::vector<std::string_view>& names)
{
    std::vector<MNTypographyGeneratorClass> classes;
    for (const auto& generatorClass : BaseGenerator::allAvailableGeneratorClasses())
        if (std::find(names.begin(), names.end(), generatorClass.name()) != names.end())
            classes.push_back(generatorClass);
    return classes;
}

// The classic name-and-tagline layouts and the C emblem.
inline std::vector<MNTypographyGeneratorClass> classicRecipes()
{
    return builtRecipesNamed({"MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator1",
                              "MNObjectsContainerNameTypographyFirstLastLetterNameGenerator1",
                              "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator3",
                              "MNObjectsContainerNameTypographCLetterEffectGenerator1"});
}

// How many results every built recipe makes for the input, made one recipe after another.
inline std::size_t numberOfResultsOfEveryBuiltRecipe(const std::shared_ptr<Input>& input)
{
    std::size_t count = 0;
    for (const auto& generatorClass : BaseGenerator::allAvailableGeneratorClasses()) {
        ResultList results = resultsOfRecipe(generatorClass.name(), input);
        count += results.size();
        for (const auto& result : results)
            result->teardown();
    }
    return count;
}

// A whole run through the public entry: started here, delivered on the main queue while the
// main run loop turns.
struct RunOutcome {
    ResultList results;
    int handlerCalls = 0;
    bool handlerRanOnMainThread = true;
    const void* deliveredStorage = nullptr;
};

inline RunOutcome runAndWait(const std::shared_ptr<Generator>& run, std::uint32_t runSeed = kTestRunSeed, double timeout = 60)
{
    auto outcome = std::make_shared<RunOutcome>();
    run->generateWithRunSeedAndCompletionHandler(runSeed, [outcome](const ResultList& results) {
        ++outcome->handlerCalls;
        outcome->handlerRanOnMainThread = outcome->handlerRanOnMainThread && platform::isMainThread();
        outcome->results = results;
        outcome->deliveredStorage = results.data();
    });
    platform::RunLoop::main().runUntil([&] { return outcome->handlerCalls > 0; }, timeout);
    // A second call would come in the next passes.
    platform::RunLoop::main().runUntilIdle();
    return *outcome;
}

// The results' sorting orders, in list order.
inline std::vector<std::int64_t> ordersOf(const ResultList& results)
{
    std::vector<std::int64_t> orders;
    for (const auto& result : results)
        orders.push_back(result->sortingOrder());
    return orders;
}

// The objects of a class on the result's canvas, depth first.
template <class T> std::vector<std::shared_ptr<T>> objectsOfClass(const ResultPointer& result)
{
    std::vector<std::shared_ptr<T>> found;
    for (const auto& object : result->resultObjectsContainer()->allObjectsIncludingSubObjects())
        if (auto typed = std::dynamic_pointer_cast<T>(object))
            found.push_back(typed);
    return found;
}

inline void tearDown(ResultList& results)
{
    for (const auto& result : results)
        if (result)
            result->teardown();
    results.clear();
}

// --- Soundness ---------------------------------------------------------------------------------

inline bool finite(const platform::Rect& r)
{
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) && std::isfinite(r.size.height);
}

inline bool finite(const platform::AffineTransform& t)
{
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) && std::isfinite(t.tx) &&
           std::isfinite(t.ty);
}

inline void expectGroupsCollapsedBelowLevelTwo(const std::shared_ptr<MNGroupObject>& group, int level, const std::string& context)
{
    if (level > 2) {
        EXPECT_TRUE(group->isCollapsed()) << context << ": a group at level " << level << " is open";
    }
    for (const auto& object : group->subObjects())
        if (auto sub = std::dynamic_pointer_cast<MNGroupObject>(object))
            expectGroupsCollapsedBelowLevelTwo(sub, level + 1, context);
}

// A result a person can be shown: a finite canvas of positive size, every object finite, the
// "Logo" group as the one root with its whole-logo style group, and style groups that name
// objects of the canvas.
inline void expectSoundResult(const ResultPointer& result, const std::string& context)
{
    ASSERT_TRUE(result) << context;
    const auto& canvas = result->resultObjectsContainer();
    ASSERT_TRUE(canvas) << context;
    const platform::Size size = canvas->size();
    EXPECT_TRUE(std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0)
        << context << ": canvas " << size.width << " x " << size.height;
    ASSERT_EQ(canvas->objects().size(), 1u) << context;
    auto logo = std::dynamic_pointer_cast<MNGroupObject>(canvas->objects().front());
    ASSERT_TRUE(logo) << context;
    EXPECT_EQ(result->logoRootObject(), logo) << context;
    EXPECT_EQ(logo->userName().value_or(""), "Logo") << context;
    expectGroupsCollapsedBelowLevelTwo(logo, 1, context);
    const platform::Rect all = canvas->rectOfAllObjects();
    EXPECT_TRUE(finite(all) && all.size.width > 0 && all.size.height > 0) << context;
    for (const auto& object : canvas->allObjectsIncludingSubObjects()) {
        EXPECT_TRUE(finite(object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt))) << context << ": "
                                                                                                     << object->className();
        EXPECT_TRUE(finite(object->maskTransform())) << context << ": " << object->className();
        if (auto line = std::dynamic_pointer_cast<MNEndPointObject>(object)) {
            EXPECT_TRUE(std::isfinite(line->fromPoint().x) && std::isfinite(line->fromPoint().y) &&
                        std::isfinite(line->toPoint().x) && std::isfinite(line->toPoint().y))
                << context;
        }
    }
    bool hasWholeLogoGroup = false;
    for (const auto& group : result->filterGroups()) {
        if (group->styleHints() == MNTypographyStyleHint::WholeLogo && group->objects().size() == 1 &&
            group->objects().front() == logo)
            hasWholeLogoGroup = true;
        for (const auto& object : group->objects()) {
            EXPECT_EQ(canvas->objectWithUniqueIdentifier(object->uniqueIdentifier()), object)
                << context << ": a style group names an object that is not on the canvas";
        }
    }
    EXPECT_TRUE(hasWholeLogoGroup) << context;
}

// --- Hostile inputs ----------------------------------------------------------------------------

struct HostileInput {
    std::string name;
    std::shared_ptr<Input> input;
};

// What a person can type, at its worst: nothing, spaces only, one letter, 51 letters (the most
// a component takes), digits only, sharp s, a lone surrogate, letters of other scripts and
// punctuation, and an object letter at each place of a name (with a tagline and initials).
inline std::vector<HostileInput> hostileInputs()
{
    const std::u16string fiftyOne(51, u'W');
    const std::u16string fiftyOneMixed = u"The Quick Brown Fox Jumps Over The Lazy Dog Twice!!";
    std::vector<HostileInput> inputs = {
        {"empty", inputWith(u"", u"", u"")},
        {"spaces only", inputWith(u"   ", u" ", u"    ")},
        {"one letter", inputWith(u"C", u"C", u"C")},
        {"one letter and spaces", inputWith(u"  c  ", u"", u" x ")},
        {"51 letters", inputWith(fiftyOne, fiftyOne, fiftyOne)},
        {"51 mixed letters", inputWith(fiftyOneMixed, u"TQ", fiftyOneMixed)},
        {"only digits", inputWith(u"2024", u"42", u"123456789")},
        {"sharp s", inputWith(u"ßßß", u"ß", u"ßßßßßß")},
        {"lone surrogate", inputWith(u"\xD83D", u"\xDC00", u"a\xD800z and more")},
        {"other scripts", inputWith(u"Ωμέγα Δ", u"ΩΔ", u"東京 Café & Co.")},
        {"ampersand and digits", inputWith(u"C&3 Lab", u"&", u"A & B, 1-2-3 ...")},
    };
    const std::u16string base = u"Cosmo Lab";
    for (std::size_t place = 0; place < base.size(); ++place) {
        auto input = inputWith(base, u"CL", u"Design Studio");
        auto name = input->nameComponent();
        auto letters = name->letters();
        letters[place] = objectLetter(name);
        name->setLetters(letters);
        inputs.push_back({"object letter at " + std::to_string(place), input});
    }
    {
        auto input = inputWith(u"", u"", u"");
        for (const auto& component : {input->nameComponent(), input->initialsComponent(), input->taglineComponent()})
            for (int i = 0; i < 3; ++i)
                component->addLetter(objectLetter(component, {10.0 + 10 * i, 20}));
        inputs.push_back({"object letters only", input});
    }
    return inputs;
}

// Every result the recipe makes for every hostile input is sound, and nothing crashes.
inline void expectRecipeSurvivesHostileInputs(std::string_view className)
{
    for (const auto& hostile : hostileInputs()) {
        ResultList results = resultsOfRecipe(className, hostile.input);
        for (const auto& result : results)
            expectSoundResult(result, std::string(className) + " over " + hostile.name + " #" +
                                          std::to_string(result->resultIndexInGenerator()));
        tearDown(results);
        hostile.input->teardown();
    }
}

// --- Pictures ----------------------------------------------------------------------------------

// Where pictures for a person go: $MONDREL_TEST_PICTURES when set, else a folder of this test
// under the temporary folder. The path is printed.
inline std::string picturePath(const std::string& fileName)
{
    std::filesystem::path folder;
    if (const char* set = std::getenv("MONDREL_TEST_PICTURES"))
        folder = set;
    else
        folder = std::filesystem::path(testing::TempDir()) / "mondrel-typography-pictures";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / fileName).string();
    std::printf("picture: %s\n", path.c_str());
    return path;
}

// The canvases drawn at the scale, in rows of `columns`, `gap` pixels apart on light grey.
inline platform::Image contactSheetOfCanvases(const std::vector<std::shared_ptr<MNObjectsContainer>>& canvases, int columns,
                                              double scale = 0.5, int gap = 16)
{
    std::vector<platform::Image> row, rows;
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        row.push_back(picturetest::renderCanvas(canvases[i], 0, scale));
        if (int(row.size()) == columns || i + 1 == canvases.size()) {
            rows.push_back(picturetest::sheetOf(row, picturetest::SheetLayout::SideBySide,
                                                platform::Color::rgb(0.85, 0.85, 0.85, 1), gap));
            row.clear();
        }
    }
    return picturetest::sheetOf(rows, picturetest::SheetLayout::Stacked, platform::Color::rgb(0.85, 0.85, 0.85, 1), gap);
}

// The recipe's results for the input as they come (first rows) and as line-art previews (last
// rows), written as one sheet for a person to look at; the number of results drawn.
inline std::size_t writeContactSheetOfRecipe(std::string_view className, const std::shared_ptr<Input>& input,
                                             const std::string& fileName, int columns = 4, double scale = 0.5)
{
    ResultList results = resultsOfRecipe(className, input);
    std::vector<std::shared_ptr<MNObjectsContainer>> canvases;
    std::vector<std::shared_ptr<MNDocument>> previews;
    for (const auto& result : results) {
        canvases.push_back(result->resultObjectsContainer());
        previews.push_back(result->documentToUseForPreview());
    }
    const std::size_t drawn = results.size();
    for (const auto& preview : previews)
        canvases.push_back(preview->primaryObjectsContainer());
    // Whole rows for each half, so the previews start on a row of their own.
    const int perRow = std::max(1, std::min<int>(columns, int(std::max<std::size_t>(drawn, 1))));
    if (!canvases.empty()) {
        std::vector<platform::Image> halves;
        const std::vector<std::shared_ptr<MNObjectsContainer>> asTheyCome(canvases.begin(), canvases.begin() + std::ptrdiff_t(drawn));
        const std::vector<std::shared_ptr<MNObjectsContainer>> lineArt(canvases.begin() + std::ptrdiff_t(drawn), canvases.end());
        halves.push_back(contactSheetOfCanvases(asTheyCome, perRow, scale));
        halves.push_back(contactSheetOfCanvases(lineArt, perRow, scale));
        picturetest::writeForALook(
            picturetest::sheetOf(halves, picturetest::SheetLayout::Stacked, platform::Color::rgb(0.6, 0.6, 0.6, 1), 24),
            picturePath(fileName));
    }
    for (const auto& preview : previews)
        preview->teardown();
    tearDown(results);
    return drawn;
}

} // namespace typographytest
