// How the letters of a component group: the runs a layout lays out one after another, the
// words between spaces and the pieces between case changes.

#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"

using Component = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent;

// Walks the range once and appends letters to the last run until something closes it. The letters
// a, b, space, object, c give [a b space], [object], [c] without the flag; "ab c" with the flag
// gives [ab], [space], [c].
std::vector<Component::LetterList> Component::twoDimensionalLetterRunsFromRangeExtraRunForSpace(MNTypographyLetterRange range,
                                                                                                 bool extraRunForSpace) const
{
    std::vector<LetterList> runs;
    const auto count = static_cast<std::int64_t>(m_letters.size());
    std::int64_t end = range.end();
    // An end of 0 stands for the whole list, which is how (0, 0) comes to mean everything.
    if (end == 0)
        end = count;
    // A range reaching past the list (or starting before it) lays out the part that is there.
    end = std::min(end, count);
    // On a list of five letters, location 3 with length 10 is cut to letters 3 and 4, and location
    // -2 with length 4 to letters 0 and 1. If nothing remains, the result has no runs.
    const std::int64_t begin = std::max<std::int64_t>(range.location, 0);
    if (begin >= end)
        return runs;

    // The open run is always the last of `runs`.
    bool runIsOpen = false;
    for (std::int64_t i = begin; i < end; ++i) {
        const LetterPointer& letter = m_letters[std::size_t(i)];
        const bool textOrSeparator = letter->asTextLetter() || letter->isSeparatorLetter();
        if (!textOrSeparator) {
            // Closing the run here makes the next text letter start a new one instead of joining
            // the object.
            runs.push_back({letter});
            runIsOpen = false;
            continue;
        }
        // Applies only while a run is open: a separator at the very start or straight after an
        // object opens a run like text does, so " ab" stays one run.
        if (extraRunForSpace && runIsOpen && letter->isSeparatorLetter()) {
            runs.push_back({letter});
            // The fresh run becomes the open one, so the flag stays true and following letters
            // land after the space instead of in its run.
            runs.emplace_back();
            continue;
        }
        if (!runIsOpen) {
            runs.emplace_back();
            runIsOpen = true;
        }
        runs.back().push_back(letter);
    }
    return runs;
}

// Takes "ab  cd" to (0, 2) and (4, 2): the first space closes a range, and the second only moves
// the start on.
Component::RangeList Component::rangesOfLettersSeparatedWithSpaces() const
{
    RangeList ranges;
    std::int64_t start = 0;
    const auto count = static_cast<std::int64_t>(m_letters.size());
    for (std::int64_t i = 0; i < count; ++i) {
        if (!m_letters[std::size_t(i)]->isSeparatorLetter())
            continue;
        // Skips the empty range that a leading or repeated separator would give.
        if (i > start)
            ranges.push_back({start, i - start});
        start = i + 1;
    }
    // The last word has no separator after it and is added here; a trailing separator leaves start
    // equal to count and adds nothing.
    if (count > start)
        ranges.push_back({start, count - start});
    return ranges;
}

// Cuts in one pass by comparing each letter's case with the one before. With both case flags
// "abCd" gives (0, 2), (2, 1), (3, 1); with only lower to upper it gives (0, 2), (2, 2).
Component::RangeList Component::rangesOfLettersSeparatedBySpacesAndByLowercaseFollowedByUppercaseAndUppercaseFollowedByLowercase(
    bool bySpaces, bool byLowercaseFollowedByUppercase, bool byUppercaseFollowedByLowercase) const
{
    using TextLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter;
    RangeList ranges;
    std::int64_t d = 0;
    // -1 means no character to compare with, as at the start of the list.
    std::int32_t previous = -1;
    const auto count = static_cast<std::int64_t>(m_letters.size());
    for (std::int64_t i = 0; i < count; ++i) {
        const LetterPointer& letter = m_letters[std::size_t(i)];
        std::int32_t t = -1;
        // A replaced letter counts with its original's case, so swapping a glyph for an object
        // does not move the cuts. This test comes before the separator test, so a separator that
        // replaced a text letter counts as that text.
        if (const auto* text = letter->textLetterOrTextOriginal()) {
            t = text->type();
        } else if (bySpaces && letter->isSeparatorLetter()) {
            if (i > d)
                ranges.push_back({d, i - d});
            // The separator itself belongs to no range; without the flag it stays inside the
            // current one.
            d = i + 1;
        }
        if (t != -1 && previous != -1) {
            const bool lowerThenUpper = byLowercaseFollowedByUppercase && previous == TextLetter::kTypeLowercase &&
                                        t == TextLetter::kTypeUppercase;
            const bool upperThenLower = byUppercaseFollowedByLowercase && previous == TextLetter::kTypeUppercase &&
                                        t == TextLetter::kTypeLowercase;
            if ((lowerThenUpper || upperThenLower) && i > d) {
                ranges.push_back({d, i - d});
                // The letter that changes case opens the next range, so nothing is lost between
                // the two.
                d = i;
            } else if (lowerThenUpper || upperThenLower) {
                d = i;
            }
        }
        // Assigned even when the letter has no character, so "a B" is not a case change across the
        // space. Digits break the pair too: in "a1B" neither step goes directly from lower to
        // upper.
        previous = t;
    }
    if (count > d)
        ranges.push_back({d, count - d});
    return ranges;
}
