/*
 * Finds stretches of a repeated letter in the name and draws each as a small ornament, with the
 * rest of the name as plain text between them. The same scan serves the count and the generation,
 * so results are offered just for names that have a run. Generation cuts the name into pieces in
 * reading order, has a group made for each run, with the result index as arrangement, and sets the
 * pieces side by side. The tagline comes last, since it is fitted to the finished word.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyMultipleSameLettersEffectGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <vector>

using Recipe = MNObjectsContainerNameTypographyMultipleSameLettersEffectGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyMultipleSameLettersEffectGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyMultipleSameLettersEffectGenerator1)

namespace {

using Component = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent;

// The character of a text letter, or 0 for another kind of letter.
char16_t characterOf(const Component::LetterPointer& letter)
{
    const auto* text = letter ? letter->asTextLetter() : nullptr;
    return text ? text->letter() : 0;
}

// The runs of two or more adjacent text letters with the same character; letter 0 never starts
// one (it is nobody's predecessor), so a run begins at letter 1 or later.
std::vector<MNTypographyLetterRange> runsOfSameLetters(const Component& name)
{
    std::vector<MNTypographyLetterRange> runs;
    const auto& letters = name.letters();
    const std::int64_t n = std::int64_t(letters.size());
    std::int64_t i = 1;
    // "BALLOON" gives {2, 2} and {4, 2}. At the start of a name the first letter is left out:
    // "AAAB" gives {1, 2} and "AAB" nothing. Characters are compared as they are, so "Aa" is no
    // run.
    while (i < n) {
        const char16_t c = characterOf(letters[std::size_t(i)]);
        std::int64_t j = i + 1;
        // Letters that are not text all read as 0; without the test for 0 such neighbours would
        // count as equal.
        while (c != 0 && j < n && characterOf(letters[std::size_t(j)]) == c)
            ++j;
        if (j - i >= 2) {
            runs.push_back({i, j - i});
            // Going on behind the run keeps the runs apart and in ascending order, which the
            // cutting into pieces depends on.
            i = j;
        } else {
            ++i;
        }
    }
    return runs;
}

} // namespace

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    const auto& name = input.nameComponent();
    // A run begins at letter 1 or later and is at least 2 long, so a name needs 3 letters to have
    // one.
    return numberOfLetters(name) >= 3 && !runsOfSameLetters(*name).empty() ? 4 : 0;
}

// Makes each letter of the run as an object of its own and returns them as one group, or null for
// an unknown arrangement or when no letter could be made.
Recipe::ObjectPointer Recipe::multipleLettersWordObjectForCharactersInRangeWithFontAtIndexInObjectsContainerInResult(
    Range range, const platform::Font& font, std::int64_t arrangement, const std::shared_ptr<MNObjectsContainer>&, const ResultPointer&)
{
    if (arrangement < 0 || arrangement > 3)
        return nullptr;
    const std::int64_t m = range.length;
    ObjectList members;
    double x = 0, s = 0;
    for (std::int64_t i = 0; i < m; ++i) {
        auto letter = textOfName({range.location + i, 1}, font, false, MNTypographyStyleHint::Emphasis);
        if (!letter)
            continue;
        const platform::Rect r = rectOfObject(letter);
        if (arrangement == 0) {
            // A cascade, each letter a step further right and up, cut free of the ones behind.
            const double k = (double(i) - double(m - 1) / 2) / 2;
            // k is spread evenly around 0, for two letters -0.25 and 0.25. Letters 40 wide and 60
            // high standing on 0 then get their centres at -10 and 10 and their feet at -15 and
            // 15.
            moveObjectToPointWithAnchorPointOnObject(letter, {r.size.width * k, r.origin.y + k * (r.origin.y + r.size.height)}, {0.5, 0});
            members.push_back(letter);
            if (i + 1 < m)
                if (auto copy = outlineCopyOfObjectWithStrength(letter, 2))
                    members.push_back(copy);
        } else if (arrangement == 1) {
            // Every second letter mirrored, 1 apart.
            moveObjectToPointWithAnchorPointOnObject(letter, {x, r.origin.y}, {0, 0});
            if (i % 2 == 1)
                letter->mirrorHorizontal();
            x += r.size.width + 1;
            members.push_back(letter);
        } else if (arrangement == 2) {
            // Touching, overlapping by half a point.
            moveObjectToPointWithAnchorPointOnObject(letter, {x, r.origin.y}, {0, 0});
            x += r.size.width - 0.5;
            members.push_back(letter);
        } else {
            // A column 7 apart, centred on the height the letters were made at.
            const double column = double(m) * r.size.height + 7 * double(m - 1);
            // s lifts each letter above the one before. Two letters 60 high make a column of 127,
            // with feet at -33.5 and 33.5 and its middle at 30, where a single letter has its own.
            moveObjectToPointWithAnchorPointOnObject(letter, {0, r.origin.y + s + (r.size.height - column) / 2}, {0, 0});
            s += r.size.height + 7;
            members.push_back(letter);
        }
    }
    if (members.empty())
        return nullptr;
    auto group = groupFromObjects(members);
    // Letters and outline copies alternate in members, so the odd places hold the copies: with
    // three letters these are 1 and 3 of five.
    if (arrangement == 0)
        for (std::size_t i = 1; i < members.size(); i += 2)
            setCombineModeOfObject(members[i], 1);
    return group;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                             const ResultPointer& result)
{
    const platform::Font font = fontWithNameAndSize("Streetvertising-Bold", 90);
    const std::int64_t n = numberOfLetters(nameComponent());
    // The name cut into plain segments and runs, left to right.
    struct Piece {
        Range range;
        bool run;
    };
    std::vector<Piece> pieces;
    std::int64_t next = 0;
    // "BALLOON" becomes plain {0, 2}, run {2, 2}, run {4, 2} and plain {6, 1}; adjoining runs get
    // no empty segment between them.
    for (const Range& run : runsOfSameLetters(*nameComponent())) {
        if (run.location > next)
            pieces.push_back({{next, run.location - next}, false});
        pieces.push_back({run, true});
        next = run.end();
    }
    if (n > next)
        pieces.push_back({{next, n - next}, false});

    ObjectList laid;
    double x = 0;
    for (const Piece& piece : pieces) {
        ObjectPointer object =
            piece.run ? multipleLettersWordObjectForCharactersInRangeWithFontAtIndexInObjectsContainerInResult(piece.range, font, index,
                                                                                                              container, result)
                      : textOfName(piece.range, font, false, MNTypographyStyleHint::MainText);
        if (!object) {
            // A piece without an object still leaves a gap of 7 per letter, so its neighbours
            // don't close up.
            x += 7 * double(piece.range.length);
            continue;
        }
        const platform::Rect placed = moveObjectToPointWithAnchorPointOnObject(object, {x, rectOfObject(object).origin.y}, {0, 0});
        x += placed.size.width + 7;
        laid.push_back(object);
    }
    if (laid.empty())
        return;
    auto word = groupFromObjects(laid);
    const platform::Rect g = rectOfObject(word);
    if (!hasLetters(taglineComponent()))
        return;
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("Streetvertising-Light", 20), false,
                                 MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    // Shrinks but never enlarges: a tagline 300 wide under a word of 240 is scaled by 0.8, one of
    // 100 keeps its size.
    const double s = std::min(scaleFactorFromMeasureToTarget(rectOfObject(tagline).size.width, g.size.width), 1.0);
    scaleObject(tagline, s, s);
    moveObjectToPointWithAnchorPointOnObject(tagline, {g.origin.x + g.size.width, g.origin.y - 14}, {1, 1});
    auto all = groupFromObjects({word, tagline});
    moveObjectToLastPositionInGroup(tagline, all);
}
