#pragma once

// Per-letter substitution for one chosen layout: where every substitutable letter is drawn on
// its canvas (for the picking overlay), the substitutes offered for a letter grouped by
// category (the original, stencilled letters, clipart, path filters, transformed letters,
// decorative fonts and look-alike characters), and the layout made again with the substitute
// the person picks. Observers watch "result": the manager announces every replacement itself.
//
// Main thread: regeneration lays out one result synchronously.

#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter;
class MNObjectsContainerNameTypographySuggestionsGeneratorResult;
class MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerInformation;

class MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManager : public platform::Object {
public:
    using ResultPointer = std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorResult>;
    using LetterPointer = std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter>;
    using LetterList = std::vector<LetterPointer>;
    using InformationPointer = std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerInformation>;
    // Localised category name -> its substitutes.
    using LettersByCategory = std::map<std::string, LetterList>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManager>
    createWithResult(const ResultPointer& result);
    void initWithResult(const ResultPointer& result) { m_result = result; }
    void teardown() override;

    const ResultPointer& result() const { return m_result; }
    // Announced under "result".
    void setResult(const ResultPointer& result);

    // Whether the result maps at least one input letter to an object (its recipe offered its
    // letters for substitution).
    static bool canUseTextSubstitutionInResult(const ResultPointer& result);
    // The substitution generator classes in their fixed order.
    static const std::vector<const platform::ClassInfo*>& allAvailableGeneratorClasses();

    // One entry per object of the result's letter map, in map order.
    std::vector<InformationPointer> generateAllInputVisualizationInformations() const;
    // Where the object is drawn on the canvas: a text object's letter by its four mapped corners,
    // any other canvas object by its rectangle; the zero rectangle (and a log line) otherwise.
    platform::Rect rectOfObjectOnCanvas(const std::shared_ptr<platform::Object>& object) const;

    // The substitutes for the letter, derived from the letter first typed at its place, each
    // carrying that letter's identifier; the categories in display order through sortedKeys.
    LettersByCategory allSubstitutionLettersByCategoryForLetterSortedKeys(const LetterPointer& letter,
                                                                          std::vector<std::string>* sortedKeys) const;
    // Puts the substitute in place of the input letter with its identifier and makes the layout
    // again (the result becomes none when the recipe makes nothing of the new input). NO, and
    // nothing changes, when no letter of the input has that identifier.
    bool substituteLetterWithSameIdentifierInInputWithLetter(const LetterPointer& substitute);

private:
    ResultPointer m_result;
};
