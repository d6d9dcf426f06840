#pragma once

// One letter of a typography input component: a typed character, a space or a canvas object
// standing for a letter. Every letter carries a globally unique identifier that its copies
// keep, so the same letter is found again in any copy of the input (the suggestion run hands
// every recipe a copy of its own, and per-letter substitution replaces letters by identifier).

#include "platform/foundation/Object.h"

#include <memory>
#include <string>

class MNBaseObject;
class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent;
class MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation;
class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter;

class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter : public platform::Object {
public:
    using Component = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent;
    using LetterPointer = std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter>;
    using AdditionalLetterInformation = MNObjectsContainerNameTypographySuggestionsGeneratorResultAdditionalLetterInformation;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Records the component (none for a letter being copied) and a new unique identifier.
    virtual void initWithComponent(const std::shared_ptr<Component>& component);
    // A letter of the same class bound to no component, with this letter's identifier, original
    // and letter to restore (the same letter objects, not copies).
    std::shared_ptr<platform::Object> copy() const override;
    void teardown() override;

    // The canvas object that shows the letter in a layout; none for the base (and for text
    // letters without a font to lay them out in, see the text letter).
    virtual std::shared_ptr<MNBaseObject>
    objectToUseAsSubstitutionWithAdditionalLetterInformation(const std::shared_ptr<AdditionalLetterInformation>& information) const;
    virtual void convertToUppercase() {}
    virtual void convertToLowercase() {}

    // The text letter this is, or null (cheaper than a dynamic cast in the letter walks).
    virtual const MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter* asTextLetter() const
    {
        return nullptr;
    }
    virtual bool isSeparatorLetter() const { return false; }
    virtual bool isObjectSubstitutionLetter() const { return false; }

    std::shared_ptr<Component> component() const { return m_component.lock(); }
    void setComponent(const std::shared_ptr<Component>& component) { m_component = component; }
    const std::string& identifier() const { return m_identifier; }
    // For a letter made to stand in for another (a substitution takes the identifier of the
    // letter it replaces, so that replacing by identifier finds its place).
    void setIdentifier(std::string identifier) { m_identifier = std::move(identifier); }
    const LetterPointer& originalLetterIfLetterHasBeenReplaced() const { return m_originalLetterIfLetterHasBeenReplaced; }
    void setOriginalLetterIfLetterHasBeenReplaced(const LetterPointer& letter) { m_originalLetterIfLetterHasBeenReplaced = letter; }
    const LetterPointer& letterToRestoreIfExchangedByGenerator() const { return m_letterToRestoreIfExchangedByGenerator; }
    void setLetterToRestoreIfExchangedByGenerator(const LetterPointer& letter) { m_letterToRestoreIfExchangedByGenerator = letter; }

    // The text letter that gives this letter its character: itself, or for another kind of
    // letter its original when that is a text letter; null otherwise.
    const MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter* textLetterOrTextOriginal() const;

protected:
    // A new, uninitialised letter of the same class, for copy().
    virtual LetterPointer newLetterOfSameClass() const;
    // Copies the fields of this class (and, in overrides, of the subclass) into a new letter.
    virtual void copyFieldsToLetter(MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter& made) const;

private:
    std::weak_ptr<Component> m_component;
    std::string m_identifier;
    LetterPointer m_originalLetterIfLetterHasBeenReplaced;
    LetterPointer m_letterToRestoreIfExchangedByGenerator;
};
