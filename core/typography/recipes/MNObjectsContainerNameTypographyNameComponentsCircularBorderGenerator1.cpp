/*
 * Builds the name as text and then a ring from two ellipses, the inner one cut out of the outer.
 * The two are turned by different angles, so the ring varies in thickness. Its geometry is worked
 * out at a fixed design size and only then fitted to the measured name, which is why the text
 * comes first. The result index changes just the tilt.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyNameComponentsCircularBorderGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

using Recipe = MNObjectsContainerNameTypographyNameComponentsCircularBorderGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyNameComponentsCircularBorderGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyNameComponentsCircularBorderGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.nameComponent()) ? 2 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("AppleSDGothicNeo-UltraLight", 90), true,
                           MNTypographyStyleHint::MainText);
    const platform::Rect t = rectOfObject(name);
    // A name without width or height gets no ring: it could not be scaled to it.
    if (!(t.size.width > 0 && t.size.height > 0))
        return;
    // The ring is drawn for a name in the design rectangle (0, 0, 612, 78): the inner ellipse
    // passes through its corners (half-axes 612 / sqrt(3) and 78), the outer one 10 larger.
    constexpr double kDesignWidth = 612, kDesignHeight = 78;
    // The centre of this frame is (306, 39), the middle of the design rectangle.
    const platform::Rect innerFrame(-47.33836474405098, -39, 706.676729488102, 156);
    auto inner = newShapeObjectWithFrame<MNEllipseObject>(innerFrame, 0);
    auto outer = newShapeObjectWithFrame<MNEllipseObject>(rectGrownBy(innerFrame, 10), 0);
    const double a = index == 0 ? -2 : 2;
    rotateObjectByDelta(inner, a);
    auto ring = groupFromObjects({inner, outer});
    setCombineModeOfObject(inner, 1);
    // This turn adds to the one the inner ellipse already has. For index 0 the inner ends at -2 +
    // 3 = 1 degree and the outer at 3; for index 1 they end at 2 - 5 = -3 and -5. The 2 degrees
    // between them make the uneven band.
    rotateObjectByDelta(ring, -1 - 2 * a);
    // Width and height scale separately: a name 306 by 78 gives 0.5 and 1, so the band's thickness
    // and tilt are squeezed as well.
    scaleObject(ring, t.size.width / kDesignWidth, t.size.height / kDesignHeight);
    moveObjectToPointWithAnchorPointOnObject(ring, {platform::rectMidX(t), platform::rectMidY(t)}, {0.5, 0.5});
    styleGroupForObject(ring, MNTypographyStyleHint::Emphasis);
}
