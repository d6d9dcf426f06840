/*
 * Shrinks the name's letters step by step towards the right, then sets a tagline under the right
 * end with a line filling the space to its left. The letters are changed in place through their
 * scale and offset, so the name is measured twice: before, for the height that the offsets use,
 * and after, for the edges that the tagline and the line follow. If there is no tagline object,
 * the method ends with the shrunken name alone.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyShrinkingNameTaglineGenerator1.h"

#include "core/objects/MNLineObject.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyShrinkingNameTaglineGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyShrinkingNameTaglineGenerator1",
                                       MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyShrinkingNameTaglineGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return numberOfLetters(input.nameComponent()) > 5 && numberOfLetters(input.taglineComponent()) > 8 ? 1 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t, const std::shared_ptr<MNObjectsContainer>&, const ResultPointer&)
{
    nameComponent()->convertToUppercase();
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("HelveticaNeue-Bold", 90), false, MNTypographyStyleHint::MainText);
    if (!name)
        return;
    const platform::Rect n = rectOfObject(name);
    // The letters shrink from the first to the last (the last to a quarter), stay adjacent and
    // sit on the baseline.
    if (std::dynamic_pointer_cast<MNTextObject>(name)) {
        const auto letters = textLettersOfObject(name);
        const double count = double(letters.size());
        double acc = 0;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            // The box is read before this letter is scaled, since the sums below need its full
            // width.
            const platform::Rect b = letters[i]->transformedLetterBoundingBox();
            // t is the share of size lost. Six letters lose 0.125, 0.25 and so on up to 0.75, so
            // even the first one is drawn at 0.875. With no letters the loop does not run and
            // nothing is divided by zero.
            const double t = 0.75 * double(i + 1) / count;
            letters[i]->setScalingX(float(1 - t));
            letters[i]->setScalingY(float(1 - t));
            // A letter scaled about its centre gives up half its lost width on each side. The
            // first half is added before the offset is set and the second after it, so a letter
            // moves by its own left half plus all earlier losses. With six letters 60 wide, the
            // first moves left by 3.75 and the second by 15, which closes the gap exactly.
            acc += t * b.size.width / 2;
            // The same shrinking lifts the bottom edge by half the lost height, and the negative y
            // takes it back down: at a height of 80 the last letter drops by 30.
            letters[i]->setOffset({-acc, -t * n.size.height / 2});
            acc += t * b.size.width / 2;
        }
    }
    const platform::Rect placed = rectOfObject(name);
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("HelveticaNeue", 20), false, MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    const double width = rectOfObject(tagline).size.width;
    // A tagline within 60 percent of the name's width keeps its size.
    if (width > 0.6 * placed.size.width)
        scaleObjectFromMeasureToTarget(tagline, width, 0.6 * placed.size.width);
    const platform::Rect t = moveObjectToPointWithAnchorPointOnObject(tagline, {placed.origin.x + placed.size.width, placed.origin.y - 10}, {1, 1});
    const double y = t.origin.y + t.size.height / 2;
    // The 60 percent limit guarantees room for this line: under a name 400 wide the tagline takes
    // at most 240, leaving a line of at least 150 after the gap of 10.
    auto line = newLineObjectFromPointToPoint({placed.origin.x, y}, {t.origin.x - 10, y}, 3.0f, 1);
    styleGroupForObject(ObjectPointer(line), MNTypographyStyleHint::TextArtwork);
}
