/*
 * Common base of the letter kinds: it gives each letter its identity and supplies the copying and
 * teardown that the kinds extend. Initialising binds a letter to a component and draws an
 * identifier. Copying goes through two virtual steps, making an empty letter of the same class and
 * then filling it, so a kind overrides those steps and leaves copy() alone.
 */
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter.h"

#include "core/model/MNBaseObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/Identifiers.h"

using BaseLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter;

const platform::ClassInfo& BaseLetter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<BaseLetter>("MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter",
                                           platform::Object::classInfo())
            .property("identifier", [](const BaseLetter& l) { return l.identifier(); })
            .property("originalLetterIfLetterHasBeenReplaced", &BaseLetter::originalLetterIfLetterHasBeenReplaced,
                      &BaseLetter::setOriginalLetterIfLetterHasBeenReplaced)
            .property("letterToRestoreIfExchangedByGenerator", &BaseLetter::letterToRestoreIfExchangedByGenerator,
                      &BaseLetter::setLetterToRestoreIfExchangedByGenerator)
            .registerClass();
    return info;
}

void BaseLetter::initWithComponent(const std::shared_ptr<Component>& component)
{
    // The component is held weakly because components own their letters through shared pointers; a
    // strong link back would keep both alive.
    m_component = component;
    // Each call draws a fresh identifier, so initialising a letter again gives it a new identity
    // and lookups by the old one miss it.
    m_identifier = platform::Identifiers::globallyUniqueString();
}

BaseLetter::LetterPointer BaseLetter::newLetterOfSameClass() const
{
    return std::make_shared<BaseLetter>();
}

void BaseLetter::copyFieldsToLetter(BaseLetter& made) const
{
    made.m_identifier = m_identifier;
    // These two pointers are shared with the source, so a change made inside the original letter
    // shows through the copy as well.
    made.m_originalLetterIfLetterHasBeenReplaced = m_originalLetterIfLetterHasBeenReplaced;
    made.m_letterToRestoreIfExchangedByGenerator = m_letterToRestoreIfExchangedByGenerator;
}

std::shared_ptr<platform::Object> BaseLetter::copy() const
{
    // Made as initWithComponent would make it with no component, without drawing an
    // identifier that the copy replaces at once.
    LetterPointer made = newLetterOfSameClass();
    // The copy's component stays empty here; whoever takes the copy into a component has to set
    // it.
    copyFieldsToLetter(*made);
    return made;
}

void BaseLetter::teardown()
{
    m_originalLetterIfLetterHasBeenReplaced.reset();
    m_letterToRestoreIfExchangedByGenerator.reset();
    m_identifier.clear();
    m_component.reset();
    platform::Object::teardown();
}

std::shared_ptr<MNBaseObject>
BaseLetter::objectToUseAsSubstitutionWithAdditionalLetterInformation(const std::shared_ptr<AdditionalLetterInformation>&) const
{
    return nullptr;
}

const MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter* BaseLetter::textLetterOrTextOriginal() const
{
    if (const auto* text = asTextLetter())
        return text;
    // Looks one step back only: an object letter that replaced the text letter "A" yields that
    // "A", but the original of an original is not followed.
    return m_originalLetterIfLetterHasBeenReplaced ? m_originalLetterIfLetterHasBeenReplaced->asTextLetter() : nullptr;
}
