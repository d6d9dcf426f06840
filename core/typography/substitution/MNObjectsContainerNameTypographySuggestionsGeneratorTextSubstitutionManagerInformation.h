/*
 * Plain holder of three values that can be replaced at will. The setters store what they get
 * without checking it, so a null letter or component is possible, as it is on a record made
 * without the factory. The factory fills all three at once, and teardown clears the two pointers.
 */
#pragma once

// One entry of the letter-picking overlay: where a letter of the result's input is drawn on the
// result's canvas, the letter, and the component it belongs to.

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

#include <memory>

// Forward declarations are enough because this header holds both types through shared_ptr and
// never looks inside them.
class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent;
class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter;

class MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerInformation : public platform::Object {
public:
    using LetterPointer = std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter>;
    using ComponentPointer = std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerInformation>
    createWithRectAndLetterAndInputComponent(platform::Rect rectInCanvas, const LetterPointer& letter, const ComponentPointer& component);
    void teardown() override;

    platform::Rect rectInCanvas() const { return m_rectInCanvas; }
    void setRectInCanvas(platform::Rect rect) { m_rectInCanvas = rect; }
    // Returns a reference to the member, so a caller that keeps the reference sees a later
    // setLetter or teardown. Copy the pointer to keep the letter alive.
    const LetterPointer& letter() const { return m_letter; }
    void setLetter(const LetterPointer& letter) { m_letter = letter; }
    const ComponentPointer& inputComponent() const { return m_inputComponent; }
    void setInputComponent(const ComponentPointer& component) { m_inputComponent = component; }

private:
    platform::Rect m_rectInCanvas;
    LetterPointer m_letter;
    ComponentPointer m_inputComponent;
};
