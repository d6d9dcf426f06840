/*
 * Letter kind for a gap between words, carrying nothing but a width multiplier on top of the base
 * letter. Initialising sets the multiplier to one space, and copying carries over whatever value
 * it has since been given.
 */
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentSeparatorLetter.h"

#include "platform/foundation/ClassBuilder.h"

using SeparatorLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentSeparatorLetter;

const platform::ClassInfo& SeparatorLetter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<SeparatorLetter>("MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentSeparatorLetter",
                                                MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter::classInfo())
            .property("widthFactor", &SeparatorLetter::widthFactor, &SeparatorLetter::setWidthFactor)
            .registerClass();
    return info;
}

std::shared_ptr<SeparatorLetter> SeparatorLetter::createWithComponent(const std::shared_ptr<Component>& component)
{
    auto made = std::make_shared<SeparatorLetter>();
    // Must follow make_shared: the identifier exists only after this call, and until then the
    // letter belongs to no component.
    made->initWithComponent(component);
    return made;
}

void SeparatorLetter::initWithComponent(const std::shared_ptr<Component>& component)
{
    MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter::initWithComponent(component);
    // Initialising an existing letter again also undoes an earlier setWidthFactor().
    m_widthFactor = 1.0;
}

SeparatorLetter::LetterPointer SeparatorLetter::newLetterOfSameClass() const
{
    return std::make_shared<SeparatorLetter>();
}

void SeparatorLetter::copyFieldsToLetter(MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter& made) const
{
    // The base part comes first and brings the identifier, which lets the copied gap be matched
    // with its source.
    MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter::copyFieldsToLetter(made);
    // Valid because copy() passes in the letter that newLetterOfSameClass() made.
    static_cast<SeparatorLetter&>(made).m_widthFactor = m_widthFactor;
}
