/*
 * Makes the name twice in the same place, once light and once bold, and hides the opposite half of
 * each with a mask, so that one word seems to change weight at a line. The order matters: the
 * light letters are shifted to match the bold ones, then the light text is set on the bold text's
 * corner, and only then are the masks and the line drawn from the resulting box. Each mask is
 * grouped with the text it cuts.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyMirroredBoldLightNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNLineObject.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/paths_text/MNTextObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyMirroredBoldLightNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyMirroredBoldLightNameGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyMirroredBoldLightNameGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.nameComponent()) ? 3 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    if (index < 0 || index > 2)
        return;
    // Both texts are made with style 0; the styles go to the finished groups at the end.
    auto light = textOfName(kTypographyWholeComponent, fontWithNameAndSize("HelveticaNeue-Light", 90), false, 0);
    auto bold = textOfName(kTypographyWholeComponent, fontWithNameAndSize("HelveticaNeue-Bold", 90), false, 0);
    // Letters of two text objects are aligned; pieces with substitute letters are left as made.
    if (!std::dynamic_pointer_cast<MNTextObject>(light) || !std::dynamic_pointer_cast<MNTextObject>(bold))
        return;
    const platform::Rect b = rectOfObject(bold);

    // Each light letter ends where its bold letter ends.
    const auto lightLetters = textLettersOfObject(light);
    const auto boldLetters = textLettersOfObject(bold);
    // A bold letter ending at 120 and a light one ending at 110 give an offset of 10. The empty
    // box stands in where no bold letter has the same index, which keeps the read within
    // boldLetters.
    for (std::size_t i = 0; i < lightLetters.size(); ++i) {
        const platform::Rect boldBox = i < boldLetters.size() ? boldLetters[i]->transformedLetterBoundingBox() : platform::Rect();
        const platform::Rect lightBox = lightLetters[i]->transformedLetterBoundingBox();
        lightLetters[i]->setOffset({(boldBox.origin.x + boldBox.size.width) - (lightBox.origin.x + lightBox.size.width), 0});
    }
    moveObjectToPointWithAnchorPointOnObject(light, {b.origin.x, b.origin.y}, {0, 0});
    const platform::Rect placed = rectOfObject(light);
    // 70 wider on both sides than the light name, so the line overshoots the word: a name 300 wide
    // gets a line spanning 440.
    const platform::Rect e(placed.origin.x - 70, placed.origin.y, placed.size.width + 140, placed.size.height);
    const double left = e.origin.x, right = e.origin.x + e.size.width, top = e.origin.y + e.size.height;

    // The dividing line: level, rising or falling.
    const double middle = e.origin.y + e.size.height / 2;
    // For a bold height of 100 and a middle of 50, result 1 runs from 10 at the left to 90 at the
    // right, result 2 from 90 to 10.
    const double rise = index == 0 ? 0 : index == 1 ? 0.4 * b.size.height : -0.4 * b.size.height;
    const double yl = middle - rise, yr = middle + rise;
    // The light cut keeps what lies below the line, the bold cut what lies above, 13 apart.
    auto aboveMask = newPathObjectWithElements({{MNPathObjectPathElement::TypeStartClosedByLine, {left, top}},
                                                {MNPathObjectPathElement::TypeLine, {right, top}},
                                                {MNPathObjectPathElement::TypeLine, {right, yr - 6.5}},
                                                {MNPathObjectPathElement::TypeLine, {left, yl - 6.5}}});
    // Each mask reaches 6.5 past the line into the other half. With a level line at 50 this one
    // hides the bold text up to 56.5, while aboveMask hides the light text down to 43.5.
    auto belowMask = newPathObjectWithElements({{MNPathObjectPathElement::TypeStartClosedByLine, {left, e.origin.y}},
                                                {MNPathObjectPathElement::TypeLine, {right, e.origin.y}},
                                                {MNPathObjectPathElement::TypeLine, {right, yr + 6.5}},
                                                {MNPathObjectPathElement::TypeLine, {left, yl + 6.5}}});
    auto lightCut = groupFromObjects({aboveMask, light});
    auto boldCut = groupFromObjects({belowMask, bold});
    setCombineModeOfObject(aboveMask, 1);
    setCombineModeOfObject(belowMask, 1);
    auto line = newLineObjectFromPointToPoint({left, yl}, {right, yr}, 2.0f, 1);
    styleGroupForObject(boldCut, MNTypographyStyleHint::MainText);
    styleGroupForObject(lightCut, MNTypographyStyleHint::Tagline);
    styleGroupForObject(line, MNTypographyStyleHint::TextArtwork);
}
