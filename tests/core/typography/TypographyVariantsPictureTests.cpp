// Pictures for a person to look at (under $MONDREL_TEST_PICTURES, or the test's temporary
// folder): the 98 styled variants of the first classic "Sun Rise" layout as one contact sheet, the
// offers for an E of "HelveticaNeue-Bold" by category, every character of the clipart letter map
// beside its cliparts, and "Aa" in each of the 35 decorative fonts.

#include "VariantsTestSupport.h"

#include "core/helpers/HVFontsHelper.h"
#include "core/helpers/HVTextDrawingHelper.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerReplaceWithClipartSubstitutionGenerator.h"
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerSpecialFontsSubstitutionGenerator.h"

#include <algorithm>

using namespace typographytest;

TEST(TypographyVariantsPictures, TheNinetyEightVariantsOfTheSunRiseLayout)
{
    auto classic = firstClassicSunRiseResult();
    ASSERT_TRUE(classic);
    auto manager = VariantsManager::createWithBaseResult(classic);
    auto variants = manager->resultsOfRunWithBaseResultAndRunSeed(classic, kTestRunSeed);
    ASSERT_EQ(variants.size(), 98u);
    std::vector<std::shared_ptr<MNObjectsContainer>> canvases;
    for (const auto& variant : variants)
        canvases.push_back(variant->resultObjectsContainer());
    const platform::Image sheet = contactSheetOfCanvases(canvases, 10, 0.25, 8);
    ASSERT_FALSE(sheet.isNull());
    picturetest::writeForALook(sheet, picturePath("typography-variants-sun-rise.png"));
    tearDown(variants);
    classic->teardown();
}

namespace {

using SpecialFonts = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerSpecialFontsSubstitutionGenerator;
using Clipart = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerReplaceWithClipartSubstitutionGenerator;

// A canvas of its own showing copies of the objects, bottom edges on one line, side by side,
// `padding` around them.
std::shared_ptr<MNObjectsContainer> canvasShowing(const std::vector<std::shared_ptr<MNBaseObject>>& objects, double padding = 12)
{
    auto canvas = MNObjectsContainer::create();
    canvas->beginAlteringObjectStructure();
    double x = padding, height = 0;
    for (const auto& object : objects) {
        auto copy = platform::copyAs<MNBaseObject>(object);
        if (!copy)
            continue;
        canvas->addObject(copy);
        const platform::Rect r = copy->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        copy->moveByDelta(x - r.origin.x, padding - r.origin.y);
        x += r.size.width + padding;
        height = std::max(height, r.size.height);
    }
    canvas->endAlteringObjectStructure();
    canvas->setSizeWithoutMovingObjects(platform::Size(std::ceil(x), std::ceil(height + 2 * padding)));
    return canvas;
}

std::shared_ptr<MNTextObject> textObject(const std::u16string& text, const platform::Font& font)
{
    auto object = MNTextObject::create(nullptr);
    object->textContainer()->beginChanges();
    object->textContainer()->setFont(font);
    object->textContainer()->setText(text);
    object->textContainer()->endChanges();
    return object;
}

platform::Font labelFont()
{
    return *HVFontsHelper::plattformFontWithNameSize("DejaVuSans", 14);
}

} // namespace

TEST(TypographyVariantsPictures, TheOffersForAnEInHelveticaNeueBold)
{
    auto result = classicResultOf(inputWith(u"East Side", u"ES", u"Design Studio"));
    auto manager = SubstitutionManager::createWithResult(result);
    auto letter = mappedLetterWithCharacter(result, u'E');
    ASSERT_TRUE(letter);
    auto information = result->additionalLetterInformationForInputComponentLetter(letter);
    ASSERT_TRUE(information && information->platformFont());
    EXPECT_EQ(information->platformFont()->name(), "HelveticaNeue-Bold");
    std::vector<std::string> keys;
    auto offers = manager->allSubstitutionLettersByCategoryForLetterSortedKeys(letter, &keys);
    // One row per category, its name first, then its items (eight to a row).
    std::vector<platform::Image> rows;
    for (const auto& key : keys) {
        const auto& letters = offers[key];
        for (std::size_t start = 0; start < letters.size(); start += 14) {
            std::vector<std::shared_ptr<MNBaseObject>> shown;
            if (start == 0)
                shown.push_back(textObject(HVTextDrawingHelper::utf16StringFromUTF8String(key), labelFont()));
            for (std::size_t i = start; i < std::min(letters.size(), start + 14); ++i)
                if (auto object = letters[i]->objectToUseAsSubstitutionWithAdditionalLetterInformation(information))
                    shown.push_back(object);
            rows.push_back(picturetest::renderCanvas(canvasShowing(shown), 0, 0.5));
        }
    }
    picturetest::writeForALook(picturetest::sheetOf(rows, picturetest::SheetLayout::Stacked, platform::Color::rgb(0.85, 0.85, 0.85, 1), 6),
                               picturePath("typography-substitution-offers-for-E.png"));
    result->teardown();
}

TEST(TypographyVariantsPictures, EveryMappedCharacterBesideItsCliparts)
{
    auto generator = std::make_shared<Clipart>();
    generator->parseLettersToClipartFileIfNecessary();
    const auto& map = *generator->characterStringToClipartsPathMap();
    std::vector<char16_t> characters;
    for (const auto& [character, paths] : map)
        characters.push_back(character);
    std::sort(characters.begin(), characters.end());
    const platform::Font font = *HVFontsHelper::plattformFontWithNameSize("HelveticaNeue-Bold", 90);
    std::vector<platform::Image> rows;
    for (char16_t character : characters) {
        auto input = inputWith(std::u16string(1, character));
        auto letter = input->nameComponent()->firstLetter();
        auto information = MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation::createWithLetterAndPlatformFont(letter, font);
        std::vector<std::shared_ptr<MNBaseObject>> shown = {textObject(std::u16string(1, character), font)};
        const auto count = generator->numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(letter, nullptr, information);
        EXPECT_EQ(count, std::int64_t(map.at(character).size()));
        for (std::int64_t i = 0; i < count; ++i) {
            auto substitute = generator->substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(letter, nullptr, i, information);
            ASSERT_TRUE(substitute) << int(character) << " " << i;
            shown.push_back(substitute->objectToUseAsSubstitutionWithAdditionalLetterInformation(information));
        }
        rows.push_back(picturetest::renderCanvas(canvasShowing(shown), 0, 0.4));
    }
    picturetest::writeForALook(picturetest::sheetOf(rows, picturetest::SheetLayout::Stacked, platform::Color::rgb(0.85, 0.85, 0.85, 1), 4),
                               picturePath("typography-substitution-clipart-letters.png"));
}

TEST(TypographyVariantsPictures, AaInEachDecorativeFont)
{
    std::vector<std::string_view> names;
    for (std::string_view name : SpecialFonts::possibleFontNames())
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    ASSERT_EQ(names.size(), 35u);
    auto generator = std::make_shared<SpecialFonts>();
    std::vector<platform::Image> row, rows;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto sample = textObject(u"Aa", generator->fontWithNameAndSize(names[i], 72));
        auto label = textObject(HVTextDrawingHelper::utf16StringFromUTF8String(std::string(names[i])), labelFont());
        auto canvas = canvasShowing({sample});
        // The name under the sample.
        auto labelled = MNObjectsContainer::create();
        const platform::Rect s = sample->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        const platform::Rect l = label->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        const double width = std::max({s.size.width, l.size.width, 200.0}) + 24;
        labelled->addObject(sample);
        labelled->addObject(label);
        sample->moveByDelta(12 - s.origin.x, l.size.height + 24 - s.origin.y);
        label->moveByDelta(12 - l.origin.x, 8 - l.origin.y);
        labelled->setSizeWithoutMovingObjects(platform::Size(std::ceil(width), std::ceil(s.size.height + l.size.height + 36)));
        row.push_back(picturetest::renderCanvas(labelled, 0, 0.6));
        if (row.size() == 7 || i + 1 == names.size()) {
            rows.push_back(picturetest::sheetOf(row, picturetest::SheetLayout::SideBySide, platform::Color::rgb(0.85, 0.85, 0.85, 1), 6));
            row.clear();
        }
    }
    picturetest::writeForALook(picturetest::sheetOf(rows, picturetest::SheetLayout::Stacked, platform::Color::rgb(0.85, 0.85, 0.85, 1), 6),
                               picturePath("typography-decorative-fonts.png"));
}
