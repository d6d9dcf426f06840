/*
 * Holds three components and keeps each one it makes or copies pointing back at its input. New
 * inputs come from create(), since init() needs an owning shared pointer to hand to the
 * components. Copying rebinds the copied components to the new input, and teardown empties the
 * slots, after which the getters return null.
 */
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"

using Input = MNObjectsContainerNameTypographySuggestionsGeneratorInput;

const platform::ClassInfo& Input::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Input>("MNObjectsContainerNameTypographySuggestionsGeneratorInput", platform::Object::classInfo())
            .property("nameComponent", &Input::nameComponent, &Input::setNameComponent)
            .property("initialsComponent", &Input::initialsComponent, &Input::setInitialsComponent)
            .property("taglineComponent", &Input::taglineComponent, &Input::setTaglineComponent)
            .registerClass();
    return info;
}

std::shared_ptr<Input> Input::create()
{
    // Made first and initialised second: shared_from_this() in init() works only once a shared
    // pointer owns the object, so this cannot move into the constructor.
    auto made = std::make_shared<Input>();
    made->init();
    return made;
}

void Input::init()
{
    auto self = std::static_pointer_cast<Input>(shared_from_this());
    m_nameComponent = Component::createWithInput(self);
    m_initialsComponent = Component::createWithInput(self);
    m_taglineComponent = Component::createWithInput(self);
}

std::shared_ptr<platform::Object> Input::copy() const
{
    // init() is not called, as its empty components would be replaced at once. A null component
    // becomes an empty one, so the copy has all three.
    auto made = std::make_shared<Input>();
    auto copied = [&](const ComponentPointer& component) {
        auto copy = component ? platform::copyAs<Component>(component) : Component::createWithInput(made);
        // Component::copy() leaves the input unset, so without this a copied component would
        // belong to no input.
        copy->setInput(made);
        return copy;
    };
    made->m_nameComponent = copied(m_nameComponent);
    made->m_initialsComponent = copied(m_initialsComponent);
    made->m_taglineComponent = copied(m_taglineComponent);
    return made;
}

void Input::teardown()
{
    for (ComponentPointer* component : {&m_nameComponent, &m_initialsComponent, &m_taglineComponent}) {
        // The slot is emptied before the component is torn down, so code reached from that
        // teardown finds null here.
        ComponentPointer taken = std::move(*component);
        component->reset();
        if (taken)
            taken->teardown();
    }
    platform::Object::teardown();
}

bool Input::replaceLetterWithSameIdentifierWithLetterInInputComponents(
    const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter>& letter)
{
    // Stops at the first component that takes the letter; later ones are not asked. Null slots are
    // skipped.
    for (const ComponentPointer* component : {&m_nameComponent, &m_initialsComponent, &m_taglineComponent})
        if (*component && (*component)->replaceLetterWithSameIdentifierWithLetter(letter))
            return true;
    return false;
}
