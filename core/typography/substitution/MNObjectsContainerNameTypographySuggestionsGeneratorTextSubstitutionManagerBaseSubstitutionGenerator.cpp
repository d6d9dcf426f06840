/*
 * Gives the letter-substitution generators their common helpers: the category text for a key, the
 * view of a letter as a text letter, the font it was shown in, and new text objects. The letter
 * and font helpers accept null and pass absence on as null or an empty optional, so a generator
 * can test the outcome instead of each input.
 */
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator.h"

#include "core/paths_text/MNTextObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using BaseSubstitutionGenerator = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator;

const platform::ClassInfo& BaseSubstitutionGenerator::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<BaseSubstitutionGenerator>(
            "MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator",
            MNObjectsContainerNameTypographySuggestionsGeneratorCommonUtilitiesBase::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator)

std::string BaseSubstitutionGenerator::localizedGeneratorCategory() const
{
    // A virtual call, so the key comes from the concrete generator. Without a key the category is
    // the empty string.
    const auto key = generatorCategoryKey();
    if (!key)
        return std::string();
    // An untranslated key shows itself.
    auto bundle = platform::Bundle::named("core");
    // If the bundle cannot be found, the key itself serves as the category, which still keeps
    // differently keyed generators apart.
    return bundle ? bundle->localizedStringForKey(*key, "") : *key;
}

const BaseSubstitutionGenerator::TextLetter* BaseSubstitutionGenerator::textLetterOf(const LetterPointer& letter)
{
    // The pointer is borrowed from the letter and does not keep it alive, so use it only while the
    // letter is held.
    return letter ? letter->asTextLetter() : nullptr;
}

std::optional<platform::Font> BaseSubstitutionGenerator::fontOfInformation(const InformationPointer& information)
{
    // Empty both when there is no information and when the information has no font; callers cannot
    // tell the two apart.
    return information ? information->platformFont() : std::nullopt;
}

std::shared_ptr<MNTextObject> BaseSubstitutionGenerator::newTextObjectWithStringAndFont(const std::u16string& string,
                                                                                       const std::optional<platform::Font>& font)
{
    // Laid out once, in its own text and font: offers make dozens of these per letter.
    auto text = MNTextObject::createWithTextAndFont(objectsContainerToUseForCommonUtilities(), string, font);
    addObjectToObjectContainerAndSetStandards(text);
    return text;
}
