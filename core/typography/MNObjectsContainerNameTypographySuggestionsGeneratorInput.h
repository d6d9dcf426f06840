#pragma once

// What a person types for a logo: a company name, initials and a tagline, each a component of
// letters. The input control edits one on the main thread; the suggestion run works on a
// trimmed copy, and every recipe instance on a copy of its own.

#include "platform/foundation/Object.h"

#include <memory>

class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent;
class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter;

class MNObjectsContainerNameTypographySuggestionsGeneratorInput : public platform::Object {
public:
    using Component = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent;
    using ComponentPointer = std::shared_ptr<Component>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // A new input with three empty components bound to it.
    static std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInput> create();
    void init();
    // A new input whose components are copies of these, bound to it.
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

    const ComponentPointer& nameComponent() const { return m_nameComponent; }
    void setNameComponent(const ComponentPointer& component) { m_nameComponent = component; }
    const ComponentPointer& initialsComponent() const { return m_initialsComponent; }
    void setInitialsComponent(const ComponentPointer& component) { m_initialsComponent = component; }
    const ComponentPointer& taglineComponent() const { return m_taglineComponent; }
    void setTaglineComponent(const ComponentPointer& component) { m_taglineComponent = component; }

    // Asks the name, the initials and the tagline in turn to put the letter in the place of
    // the letter with its identifier; YES when one did.
    bool replaceLetterWithSameIdentifierWithLetterInInputComponents(
        const std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter>& letter);

private:
    ComponentPointer m_nameComponent;
    ComponentPointer m_initialsComponent;
    ComponentPointer m_taglineComponent;
};
