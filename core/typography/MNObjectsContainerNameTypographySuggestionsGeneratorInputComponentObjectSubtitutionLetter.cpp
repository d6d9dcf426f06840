/*
 * Letter kind that shows a ready-made canvas object instead of a typed character. The factory
 * binds the letter and attaches the object, layouts get that same object back, and copying a
 * letter duplicates the object so that two letters do not share one. The three distances are plain
 * numbers that travel with the copy.
 */
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentObjectSubtitutionLetter.h"

#include "core/model/MNBaseObject.h"
#include "platform/foundation/ClassBuilder.h"

using ObjectLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentObjectSubtitutionLetter;

const platform::ClassInfo& ObjectLetter::classInfo()
{
    // The function-local static registers the class once, on the first call. The substitute object
    // is not among the registered properties, only the three distances are.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<ObjectLetter>(
            "MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentObjectSubtitutionLetter",
            MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter::classInfo())
            .property("leftMargin", &ObjectLetter::leftMargin, &ObjectLetter::setLeftMargin)
            .property("rightMargin", &ObjectLetter::rightMargin, &ObjectLetter::setRightMargin)
            .property("yBaselineTranslation", &ObjectLetter::yBaselineTranslation, &ObjectLetter::setYBaselineTranslation)
            .registerClass();
    return info;
}

std::shared_ptr<ObjectLetter> ObjectLetter::createWithComponentAndSubstituteObject(const std::shared_ptr<Component>& component,
                                                                                    const std::shared_ptr<MNBaseObject>& object)
{
    auto made = std::make_shared<ObjectLetter>();
    made->initWithComponent(component);
    made->m_substituteObject = object;
    return made;
}

void ObjectLetter::teardown()
{
    // The letter's own reference goes first, then the base drops the links and identifier it
    // holds.
    m_substituteObject.reset();
    MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter::teardown();
}

std::shared_ptr<MNBaseObject>
ObjectLetter::objectToUseAsSubstitutionWithAdditionalLetterInformation(const std::shared_ptr<AdditionalLetterInformation>&) const
{
    // Hands out the shared pointer without copying, so moving or restyling the result would alter
    // this letter too.
    return m_substituteObject;
}

ObjectLetter::LetterPointer ObjectLetter::newLetterOfSameClass() const
{
    return std::make_shared<ObjectLetter>();
}

void ObjectLetter::copyFieldsToLetter(MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter& made) const
{
    MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter::copyFieldsToLetter(made);
    // The cast relies on newLetterOfSameClass() having made an ObjectLetter; a subclass must
    // override that method as well as this one.
    auto& letter = static_cast<ObjectLetter&>(made);
    // Unlike the original and restore letters, which the base shares, the object is duplicated, so
    // each copy of the input can change its own.
    letter.m_substituteObject = platform::copyAs<MNBaseObject>(m_substituteObject);
    letter.m_leftMargin = m_leftMargin;
    letter.m_rightMargin = m_rightMargin;
    letter.m_yBaselineTranslation = m_yBaselineTranslation;
}
