/*
 * Letter kind for one typed character, kept as a single UTF-16 unit with its own placement values.
 * It classifies itself by case, which the splitting into ranges relies on, changes case in place,
 * and builds a text object for layouts on request. Nothing built is kept: each request makes a new
 * object from the current unit, rotation and scaling.
 */
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"

#include "core/helpers/HVFontsHelper.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/text/CaseMapping.h"

using TextLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter;

const platform::ClassInfo& TextLetter::classInfo()
{
    // The character passes through the property table as a 32-bit integer, and the setter keeps
    // the low 16 bits: 65601 (65536 + 65) is stored as 65, "A". The type has no setter since it is
    // computed from the character.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<TextLetter>("MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter",
                                           MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter::classInfo())
            .property("letter", [](const TextLetter& l) { return std::int32_t(l.letter()); },
                      [](TextLetter& l, std::int32_t v) { l.setLetter(char16_t(v)); })
            .property("offset", &TextLetter::offset, &TextLetter::setOffset)
            .property("rotation", &TextLetter::rotation, &TextLetter::setRotation)
            .property("scalingX", &TextLetter::scalingX, &TextLetter::setScalingX)
            .property("scalingY", &TextLetter::scalingY, &TextLetter::setScalingY)
            .property("type", &TextLetter::type)
            .registerClass();
    return info;
}

std::shared_ptr<TextLetter> TextLetter::createWithComponentAndLetter(const std::shared_ptr<Component>& component, char16_t letter)
{
    auto made = std::make_shared<TextLetter>();
    made->initWithComponent(component);
    made->m_letter = letter;
    return made;
}

void TextLetter::initWithComponent(const std::shared_ptr<Component>& component)
{
    MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter::initWithComponent(component);
    // Only the scaling is reset; a character, rotation or offset set before a second
    // initialisation stays.
    m_scalingX = 1.0f;
    m_scalingY = 1.0f;
}

TextLetter::LetterPointer TextLetter::newLetterOfSameClass() const
{
    return std::make_shared<TextLetter>();
}

void TextLetter::copyFieldsToLetter(MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter& made) const
{
    MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter::copyFieldsToLetter(made);
    auto& letter = static_cast<TextLetter&>(made);
    // The case type needs no copying because it is derived from this unit.
    letter.m_letter = m_letter;
    letter.m_rotation = m_rotation;
    letter.m_scalingX = m_scalingX;
    letter.m_scalingY = m_scalingY;
    letter.m_offset = m_offset;
}

std::int32_t TextLetter::type() const
{
    if (platform::isUppercaseLetterUnit(m_letter))
        return kTypeUppercase;
    if (platform::isLowercaseLetterUnit(m_letter))
        return kTypeLowercase;
    return kTypeOther;
}

platform::Rect TextLetter::boundsOfLetterInPlatformFont(const platform::Font& font) const
{
    return HVFontsHelper::getBoundsOfUnicharInPlatformFont(m_letter, font);
}

std::shared_ptr<MNBaseObject>
TextLetter::objectToUseAsSubstitutionWithAdditionalLetterInformation(const std::shared_ptr<AdditionalLetterInformation>& information) const
{
    // Without information the font is left unset, and the choice falls to the text object.
    auto text = MNTextObject::createWithTextAndFont(nullptr, letterString(),
                                                    information ? information->platformFont() : std::nullopt);
    const auto& container = text->textContainer();
    if (!container)
        return text;
    // The adjustments belong to one glyph, so they are applied only when the container holds
    // exactly one letter; with none or several the text is returned as made.
    if (container->letters().size() == 1) {
        const auto shown = container->letters().front();
        // Rotation is added to what the shown letter already has, so 10 and 5 give 15, while
        // scaling replaces the existing values. The offset is not applied here, so a layout has to
        // read it from this letter.
        shown->setRotation(shown->rotation() + m_rotation);
        shown->setScalingX(m_scalingX);
        shown->setScalingY(m_scalingY);
    }
    return text;
}

// Changes only the character; identifier, rotation, scaling and offset stay. The change can lose
// information: "ß" becomes "S", and converting back to lower case then gives "s".
void TextLetter::convertToUppercase()
{
    // The letter string is always one unit long; its case form may be longer ("ß" gives "SS").
    const std::u16string converted = platform::uppercaseString(letterString());
    // An empty result leaves the character as it was. Taking one unit keeps the number of letters
    // fixed, so ranges computed earlier still fit the list.
    if (!converted.empty())
        m_letter = converted.front();
}

void TextLetter::convertToLowercase()
{
    const std::u16string converted = platform::lowercaseString(letterString());
    if (!converted.empty())
        m_letter = converted.front();
}
