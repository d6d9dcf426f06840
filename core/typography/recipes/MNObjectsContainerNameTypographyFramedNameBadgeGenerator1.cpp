/*
 * Cuts a name, with its tagline if there is one, out of a filled oval. The lettering is laid out
 * first and its joint rectangle sizes the oval. Two cuts are nested: the inner line cuts the oval,
 * and the lettering then cuts the result.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyFramedNameBadgeGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyFramedNameBadgeGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyFramedNameBadgeGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyFramedNameBadgeGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return numberOfLetters(input.nameComponent()) >= 6 ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // The index changes only the two fonts; the layout is the same for both results.
    const bool script = index == 0;
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize(script ? "Tangerine-Bold" : "LouisaCP", 90), true, 0);
    const platform::Rect n = rectOfObject(name);
    ObjectList lettering {name};
    if (hasLetters(taglineComponent())) {
        auto tagline = textOfTagline(kTypographyWholeComponent,
                                     fontWithNameAndSize(script ? "HelveticaNeue-Bold" : "HelveticaNeue", 20), false, 0);
        if (tagline) {
            moveObjectToPointWithAnchorPointOnObject(tagline, {platform::rectMidX(n), n.origin.y - 10}, {0.5, 1});
            lettering.push_back(tagline);
        }
    }
    if (!name)
        return;
    // With no tagline this is the name object itself and not a group of one.
    auto text = groupFromObjectsOrObjectIfOnlyOneObject(lettering);
    const platform::Rect g = rectOfObject(text);

    // The badge: a filled oval around the lettering with a thin line cut into it 5 inside its
    // edge, and the lettering cut out of it.
    const platform::Rect outerFrame = rectGrownBy(g, 0.2 * g.size.width, 0.5 * g.size.height);
    // Lettering 300 by 80 gets an oval of 420 by 160. The half axes are 0.7 of the lettering's
    // width and its full height, so the corners of its rectangle fall inside the oval at any size:
    // 0.51 + 0.25 is below 1.
    auto outer = newShapeObjectWithFrame<MNEllipseObject>(outerFrame, 0);
    auto inner = newShapeObjectWithFrame<MNEllipseObject>(rectGrownBy(outerFrame, -5), MNEllipseObject::kPathModeStroke);
    if (inner)
        inner->setStrokeLineWidth(5);
    auto badge = groupFromObjects({inner, outer});
    setCombineModeOfObject(inner, 1);
    // The text goes in front of the finished badge as a separate level, so that it cuts the oval
    // with its line already taken out.
    auto cut = groupFromObjects({text, badge});
    setCombineModeOfObject(text, 1);
    styleGroupForObject(cut, MNTypographyStyleHint::Artwork);
}
