#pragma once

// One part of a typography input (the name, the initials or the tagline): its letters in
// reading order. Observers watch "letters": the component announces every change of the list
// made through the list operations below itself (the conversions, trimming and replacing by
// identifier are not announced).
//
// Sources: ..._InputComponent.cpp (the list), ..._InputComponent_Compositions.cpp (runs, word and
// case ranges).

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter.h"
#include "core/typography/MNTypographyLetterRange.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MNObjectsContainerNameTypographySuggestionsGeneratorInput;

class MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent : public platform::Object {
public:
    using Input = MNObjectsContainerNameTypographySuggestionsGeneratorInput;
    using BaseLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentBaseLetter;
    using LetterPointer = std::shared_ptr<BaseLetter>;
    using LetterList = std::vector<LetterPointer>;
    using RangeList = std::vector<MNTypographyLetterRange>;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent>
    createWithInput(const std::shared_ptr<Input>& input);
    void initWithInput(const std::shared_ptr<Input>& input);
    // A component bound to no input whose letters are copies of these, each bound to it.
    std::shared_ptr<platform::Object> copy() const override;
    // Tears down every letter and drops the list and the input.
    void teardown() override;

    std::shared_ptr<Input> input() const { return m_input.lock(); }
    void setInput(const std::shared_ptr<Input>& input) { m_input = input; }

    // --- The list (each announces "letters")
    const LetterList& letters() const { return m_letters; }
    std::int64_t numberOfLetters() const { return static_cast<std::int64_t>(m_letters.size()); }
    void setLetters(const LetterList& letters);
    void addLetter(const LetterPointer& letter);
    // An index past the end appends.
    void addLetterAtIndex(const LetterPointer& letter, std::int64_t index);
    // Every occurrence of that letter object.
    void removeLetter(const LetterPointer& letter);
    // The part of the range that lies in the list.
    void removeLettersInRange(MNTypographyLetterRange range);
    void removeAllLetters();
    // Clears the list, then adds a separator for every space (32) and a text letter for every
    // other UTF-16 unit of the string, one announcement per letter.
    void forceSetCompleteString(std::u16string_view string);

    // The first letter with the new letter's identifier takes the new letter in its place; the
    // new letter's original becomes the found letter's original, or the found letter itself.
    // Not announced. NO when no letter has that identifier.
    bool replaceLetterWithSameIdentifierWithLetter(const LetterPointer& letter);
    // Drops separators from the start, then from the end. Not announced.
    void trimWhitespaces();
    // Every letter converts itself. Not announced.
    void convertToUppercase();
    void convertToLowercase();

    // --- Questions
    bool hasAnyLetters() const { return !m_letters.empty(); }
    LetterPointer firstLetter() const { return m_letters.empty() ? nullptr : m_letters.front(); }
    LetterPointer lastLetter() const { return m_letters.empty() ? nullptr : m_letters.back(); }
    // The letters, in order, whose character is one of `characters`; a letter of another kind
    // counts with the character of its original when that is a text letter.
    LetterList lettersWithCharactersInSet(std::u16string_view characters) const;
    // Each text letter's character, one space per separator, nothing for other letters; the
    // part of the range that lies in the list.
    std::u16string stringOfTextLetterCharactersInRange(MNTypographyLetterRange range) const;
    std::u16string completeStringOfTextLetterCharacters() const;

    // --- Compositions (..._Compositions.cpp)
    // The runs a layout makes of the range ((0, 0): the whole list): consecutive text and
    // separator letters form one run, an object letter a run of its own; with the flag, a
    // separator met inside a run becomes a run of its own too.
    std::vector<LetterList> twoDimensionalLetterRunsFromRangeExtraRunForSpace(MNTypographyLetterRange range,
                                                                              bool extraRunForSpace) const;
    // The ranges of letters between separators, without empty ones.
    RangeList rangesOfLettersSeparatedWithSpaces() const;
    // The list cut at separators (with the first flag) and before a case change from lower to
    // upper or from upper to lower (with the other two).
    RangeList rangesOfLettersSeparatedBySpacesAndByLowercaseFollowedByUppercaseAndUppercaseFollowedByLowercase(
        bool bySpaces, bool byLowercaseFollowedByUppercase, bool byUppercaseFollowedByLowercase) const;

private:
    // The part of a range that lies in the list, as [begin, end).
    std::pair<std::size_t, std::size_t> clampedRange(MNTypographyLetterRange range) const;

    std::weak_ptr<Input> m_input;
    LetterList m_letters;
};
