/*
 * Sets a name in a heavy face and bends it with one path distorter filter, a wave for result 0 and
 * a pinch for the other. A long enough tagline is fitted below and grouped with the name first, so
 * that a single filter runs through both. The number of results depends on the name alone.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyDistortedNameTaglineGenerator1.h"

#include "core/filters/paths/MNPinchPathDistorterFilter.h"
#include "core/filters/paths/MNWavePathDistorterFilter.h"
#include "core/model/MNGroupObject.h"
#include "core/typography/recipes/MNTypographyRecipePathDistorters.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using Recipe = MNObjectsContainerNameTypographyDistortedNameTaglineGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyDistortedNameTaglineGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyDistortedNameTaglineGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return numberOfLetters(input.nameComponent()) >= 6 ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("Roboto-Black", 90), true, MNTypographyStyleHint::MainText);
    if (!name)
        return;
    // Measured before any filter is added, so the tagline's fit and the wave's length follow the
    // unbent name.
    const platform::Rect n = rectOfObject(name);
    // The filter goes to the name alone unless the group replaces it below. A tagline of 10
    // letters or fewer is not drawn at all.
    ObjectPointer target = name;
    // A long tagline, as wide as the name under it, is bent together with the name.
    if (numberOfLetters(taglineComponent()) >= 11) {
        auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("Roboto-Light", 36), false, MNTypographyStyleHint::Tagline);
        if (tagline) {
            // Equal widths mean that n.size.width also holds for the group when the wave's length
            // is set.
            scaleObjectFromMeasureToTarget(tagline, rectOfObject(tagline).size.width, n.size.width);
            moveObjectToPointWithAnchorPointOnObject(tagline, {platform::rectMidX(n), n.origin.y - 10}, {0.5, 1});
            target = groupFromObjects({name, tagline});
        }
    }
    if (index == 0) {
        if (auto wave = addPathDistorterFilterToObject<MNWavePathDistorterFilter>(target)) {
            wave->setStrength(20.0f);
            // The length grows with the name's width: 400 gives 1.0 and 800 gives 2.0.
            wave->setLength(float(0.0025 * n.size.width));
        }
    } else if (auto pinch = addPathDistorterFilterToObject<MNPinchPathDistorterFilter>(target)) {
        pinch->setStrength(0.35f);
    }
}
