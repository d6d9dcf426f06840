#pragma once

// What the styled-variant and letter-substitution tests share: a base result made by hand (a
// "Logo" group of rectangles, one per role asked for, with its style groups), the first classic
// layout of "Sun Rise", the filters of an object by class, and a variant made by one generator
// class for one identifier with a fixed seed.

#include "core/filters/MNStylePreset.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManager.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerInformation.h"
#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManager.h"
#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator.h"
#include "tests/core/typography/TypographyTestSupport.h"
#include "tests/support/CanonicalArchive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace typographytest {

using VariantsManager = MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManager;
using VariantGenerator = MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator;
using FilterGroup = MNObjectsContainerNameTypographySuggestionsGeneratorResultFilterGroup;
using SubstitutionManager = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManager;
using LetterPointer = std::shared_ptr<BaseLetter>;

inline constexpr const char* kClassicRecipe = "MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator1";

// The category names of the core table, as the substitution page shows them.
inline constexpr const char* kOriginalCategory = "Original";
inline constexpr const char* kLettersCategory = "Letters";
inline constexpr const char* kClipartCategory = "Clipart";
inline constexpr const char* kFiltersCategory = "Effects";
inline constexpr const char* kTransformedCategory = "Transformed";

// A filled rectangle on the canvas with the frame.
inline std::shared_ptr<MNRectObject> rectOnCanvas(const std::shared_ptr<MNObjectsContainer>& canvas, platform::Rect frame)
{
    auto rect = std::make_shared<MNRectObject>();
    rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    rect->setEdgeMode(MNRectObject::EdgeModeNone);
    rect->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x, frame.origin.y));
    canvas->addObject(rect);
    return rect;
}

// A result whose canvas holds a "Logo" group of one rectangle per role (side by side, 100 x 100
// each, or one of `logoSize` for no roles), the whole-logo style group and a group per role.
inline ResultPointer handmadeResult(const std::vector<std::uint32_t>& roles, platform::Size logoSize = {400, 100})
{
    auto result = Result::createWithSuggestionsGeneratorAndGenerator(nullptr, nullptr);
    auto canvas = MNObjectsContainer::create();
    canvas->setSizeWithoutMovingObjects(platform::Size(1000, 1000));
    canvas->beginAlteringObjectStructure();
    std::vector<std::shared_ptr<MNBaseObject>> members;
    if (roles.empty())
        members.push_back(rectOnCanvas(canvas, platform::Rect(50, 70, logoSize.width, logoSize.height)));
    for (std::size_t i = 0; i < roles.size(); ++i)
        members.push_back(rectOnCanvas(canvas, platform::Rect(50 + 120.0 * double(i), 70, 100, 100)));
    auto logo = std::make_shared<MNGroupObject>();
    logo->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    canvas->addObject(logo);
    for (const auto& member : members)
        canvas->moveObjectToGroup(member, logo);
    logo->setUserName(std::string("Logo"));
    canvas->endAlteringObjectStructure();
    result->setResultObjectsContainer(canvas);
    result->setLogoRootObject(logo);
    result->setResultInputForGenerator(Input::create());
    result->filterGroupForObjectsWithStyleHints({logo}, MNTypographyStyleHint::WholeLogo);
    for (std::size_t i = 0; i < roles.size(); ++i)
        result->filterGroupForObjectsWithStyleHints({members[i]}, roles[i]);
    return result;
}

// The first classic layout of "Sun Rise" / "SR" / "Design Studio": main text, tagline and a rule.
inline ResultPointer firstClassicSunRiseResult()
{
    ResultList results = resultsOfRecipe(kClassicRecipe, sunRiseInput());
    EXPECT_FALSE(results.empty());
    if (results.empty())
        return nullptr;
    ResultPointer first = results.front();
    for (std::size_t i = 1; i < results.size(); ++i)
        results[i]->teardown();
    return first;
}

// Classic layout `index` of the input (1: the name in "HelveticaNeue-Bold", offered for
// substitution).
inline ResultPointer classicResultOf(const std::shared_ptr<Input>& input, std::int64_t index = 1)
{
    ResultList results = resultsOfRecipe(kClassicRecipe, input);
    EXPECT_GT(std::int64_t(results.size()), index);
    ResultPointer picked;
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (std::int64_t(i) == index)
            picked = results[i];
        else
            results[i]->teardown();
    }
    return picked;
}

// The n-th letter of the result's letter map showing the character (0: the first).
inline LetterPointer mappedLetterWithCharacter(const ResultPointer& result, char16_t character, int n = 0)
{
    for (const auto& letter : result->allInputComponentLettersWithObjects()) {
        const TextLetter* text = letter->textLetterOrTextOriginal();
        if (text && letter->asTextLetter() && text->letter() == character && n-- == 0)
            return letter;
    }
    return nullptr;
}

// The letter of the result's input with the identifier.
inline LetterPointer inputLetterWithIdentifier(const ResultPointer& result, const std::string& identifier)
{
    const auto& input = result->resultInputForGenerator();
    for (const auto& component : {input->nameComponent(), input->initialsComponent(), input->taglineComponent()})
        for (const auto& letter : component->letters())
            if (letter->identifier() == identifier)
                return letter;
    return nullptr;
}

template <class T> std::vector<std::shared_ptr<T>> filtersOfClass(const std::shared_ptr<MNBaseObject>& object)
{
    std::vector<std::shared_ptr<T>> found;
    if (object && object->filterCollection())
        for (const auto& filter : object->filterCollection()->filters())
            if (auto typed = std::dynamic_pointer_cast<T>(filter))
                found.push_back(typed);
    return found;
}

inline std::vector<std::string> filterClassNamesOf(const std::shared_ptr<MNBaseObject>& object)
{
    std::vector<std::string> names;
    if (object && object->filterCollection())
        for (const auto& filter : object->filterCollection()->filters())
            names.push_back(filter->className());
    return names;
}

// A new generator of the class, seeded, for a manager of the base result.
template <class Generator>
std::shared_ptr<Generator> variantGenerator(const ResultPointer& base, std::uint32_t seed, std::shared_ptr<VariantsManager>* manager = nullptr)
{
    auto owner = VariantsManager::createWithBaseResult(base);
    auto generator = std::make_shared<Generator>();
    generator->initWithFilterSuggestionsManager(owner);
    generator->setRandomSeed(seed);
    if (manager)
        *manager = owner;
    return generator;
}

// One variant of the identifier made by a fresh generator of the class with the seed.
template <class Generator> ResultPointer variantOf(const ResultPointer& base, const std::string& identifier, std::uint32_t seed)
{
    auto generator = variantGenerator<Generator>(base, seed);
    auto variant = generator->generateResultWithIdentifierInBaseResult(identifier, base);
    generator->teardown();
    return variant;
}

// The background object of a variant (the bottom of its canvas).
inline std::shared_ptr<MNBaseObject> backgroundOf(const ResultPointer& variant)
{
    const auto& objects = variant->resultObjectsContainer()->objects();
    return objects.empty() ? nullptr : objects.front();
}

// A variant a person can be shown: a finite canvas of positive size whose bottom object is its
// one background, the "Logo" group above it, style groups that name objects of the canvas.
inline void expectSoundVariant(const ResultPointer& variant, const std::string& context = {})
{
    ASSERT_TRUE(variant) << context;
    const auto& canvas = variant->resultObjectsContainer();
    ASSERT_TRUE(canvas) << context;
    const platform::Size size = canvas->size();
    EXPECT_TRUE(std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0) << context;
    EXPECT_EQ(size.width, std::round(size.width)) << context;
    EXPECT_EQ(size.height, std::round(size.height)) << context;
    ASSERT_EQ(canvas->objects().size(), 2u) << context;
    EXPECT_EQ(canvas->objects().front()->className(), "MNBackgroundObject") << context;
    EXPECT_EQ(canvas->objects().back(), variant->logoRootObject()) << context;
    for (const auto& group : variant->filterGroups())
        for (const auto& object : group->objects())
            EXPECT_EQ(canvas->objectWithUniqueIdentifier(object->uniqueIdentifier()), object) << context;
}

} // namespace typographytest
