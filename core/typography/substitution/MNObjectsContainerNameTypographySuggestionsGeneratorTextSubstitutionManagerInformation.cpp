/*
 * Builds a record of a canvas rectangle, a letter and its component, and lets go of the two shared
 * pointers at teardown. The rectangle is registered as a property with its getter and setter; the
 * letter and the component are not registered here and are reached through the C++ accessors.
 */
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerInformation.h"

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"

using Information = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerInformation;

const platform::ClassInfo& Information::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Information>("MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerInformation",
                                            platform::Object::classInfo())
            .property("rectInCanvas", &Information::rectInCanvas, &Information::setRectInCanvas)
            .registerClass();
    return info;
}

std::shared_ptr<Information> Information::createWithRectAndLetterAndInputComponent(platform::Rect rectInCanvas,
                                                                                   const LetterPointer& letter,
                                                                                   const ComponentPointer& component)
{
    auto made = std::make_shared<Information>();
    made->m_rectInCanvas = rectInCanvas;
    made->m_letter = letter;
    made->m_inputComponent = component;
    return made;
}

void Information::teardown()
{
    // Gives up this record's share of both objects before the base class tears down; the rectangle
    // keeps its value.
    m_letter.reset();
    m_inputComponent.reset();
    platform::Object::teardown();
}
