#include "core/typography/recipes/MNObjectsContainerNameTypographyNameComponentsNameInEllipseGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using Recipe = MNObjectsContainerNameTypographyNameComponentsNameInEllipseGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyNameComponentsNameInEllipseGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyNameComponentsNameInEllipseGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.nameComponent()) ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    nameComponent()->convertToUppercase();
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("Stilu-BoldOblique", 90), true, 0);
    const platform::Rect t = rectOfObject(name);
    // Without width or height no ellipse passes through the corners.
    if (!(t.size.width > 0 && t.size.height > 0))
        return;
    // The ellipse through the four corners: the longer side stretched by 2 / sqrt(3), the
    // shorter doubled.
    const double root3 = std::sqrt(3.0);
    const double halfWidth = t.size.width > t.size.height ? t.size.width / root3 : t.size.width;
    const double halfHeight = t.size.width > t.size.height ? t.size.height : t.size.height / root3;
    auto ellipse = newShapeObjectWithFrame<MNEllipseObject>(
        {platform::rectMidX(t) - halfWidth, platform::rectMidY(t) - halfHeight, 2 * halfWidth, 2 * halfHeight}, 0);
    // Tilted by the angle whose sine is 0.4 h / w; a name narrower than 0.4 of its height has
    // no such angle and is turned a quarter turn (the sine limited to 1).
    const float sine = (0.2f * float(t.size.height)) / (0.5f * float(t.size.width));
    const double degrees = std::asin(std::min(1.0, double(sine))) * 180.0 / M_PI;
    rotateObjectByDelta(ellipse, index == 0 ? degrees : -degrees);
    auto group = groupFromObjects({name, ellipse});
    setCombineModeOfObject(name, 1);
    styleGroupForObject(group, MNTypographyStyleHint::MainText);
}
