/*
 * Builds a plate from the stretched name, a box and a ring, bends it with one of six path filters
 * and fits a tagline under the bent outline. The order is fixed by the measurements: the name's
 * rect sizes the box, the placed box sizes the ring, and the tagline waits until the filters are
 * on. Indexes 0 and 1 bend the lettered box and the ring as two groups, the others bend a single
 * group. Both ways end in one shape group, which the styling and the tagline then share. Without a
 * tagline of at least six letters the shape is the whole result.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyNameDistortTaglineGenerator1.h"

#include "core/filters/paths/MNBarrelPathDistorterFilter.h"
#include "core/filters/paths/MNBridgePathDistorterFilter.h"
#include "core/filters/paths/MNCirclePathDistorterFilter.h"
#include "core/filters/paths/MNDiamondPathDistorterFilter.h"
#include "core/filters/paths/MNRoofPathDistorterFilter.h"
#include "core/filters/paths/MNSideBarrelPathDistorterFilter.h"
#include "core/model/MNGroupObject.h"
#include "core/objects/MNBaseAffineTransformObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/recipes/MNTypographyRecipePathDistorters.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using Recipe = MNObjectsContainerNameTypographyNameDistortTaglineGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyNameDistortTaglineGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyNameDistortTaglineGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    // Shorter names get no results at all, and the generating method does not repeat this test.
    return numberOfLetters(input.nameComponent()) >= 3 ? 6 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    nameComponent()->convertToUppercase();
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("Avenir-Heavy", 90), true, 0);
    if (!name)
        return;
    // The stretch comes before the measurement, so n holds the doubled height and the box is
    // proportioned to the tall letters.
    scaleObject(name, 1, 2);
    const platform::Rect n = rectOfObject(name);

    // A box a little wider and lower than the name, and a ring around it of two larger copies.
    auto box = newRectObjectWithFrame({0, 0, double(1.05f) * n.size.width, double(0.95f) * n.size.height}, MNRectObject::EdgeModeNone,
                                      MNRectObject::kPathModeFill);
    // A name measuring 400 by 200 gets a box of 420 by 190. Centred on the name, it leaves the
    // letters 5 beyond its top and bottom edges. The rect kept here is the one after the move,
    // because the ring is grown from it.
    const platform::Rect b = moveObjectToPointWithAnchorPointOnObject(box, {platform::rectMidX(n), platform::rectMidY(n)}, {0.5, 0.5});
    auto copyOfBoxWithFrame = [&](double grownBy) {
        auto copy = std::dynamic_pointer_cast<MNBaseAffineTransformObject>(copyOfObject(box));
        // The result is null when the copy is not an affine transform object, in which case no
        // frame is set.
        if (copy)
            setFrameOfAffineTransformRectObject(rectGrownBy(b, grownBy), copy);
        return copy;
    };
    // Both growths come from the box's height, so a wide name does not thicken the ring at its
    // ends. A box 190 high gives 19 for the outer copy and 9.5 for the inner one, which is cut
    // from the outer below.
    auto outer = copyOfBoxWithFrame(double(0.1f) * b.size.height);
    auto inner = copyOfBoxWithFrame(double(0.05f) * b.size.height);

    std::shared_ptr<MNGroupObject> shape;
    // The cutting object stands directly before the one it is cut from in each list: name before
    // box, inner before outer. The combined list in the other branch keeps the same order.
    if (index == 0 || index == 1) {
        // The name cut from the box, and the ring, bent apart.
        auto cutBox = groupFromObjects({name, box});
        setCombineModeOfObject(name, 1);
        auto ring = groupFromObjects({inner, outer});
        setCombineModeOfObject(inner, 1);
        // Each group receives its own filter with equal settings, since a single filter on a
        // common group would bend the box and the ring together.
        for (const ObjectPointer& part : {ObjectPointer(cutBox), ObjectPointer(ring)}) {
            if (index == 0) {
                if (auto diamond = addPathDistorterFilterToObject<MNDiamondPathDistorterFilter>(part)) {
                    diamond->setHorizontalStrength(1.0f);
                    diamond->setVerticalStrength(0.5f);
                }
            } else if (auto barrel = addPathDistorterFilterToObject<MNBarrelPathDistorterFilter>(part)) {
                barrel->setStrength(2.0f);
                barrel->setDirection(1);
            }
        }
        shape = groupFromObjects({cutBox, ring});
    } else {
        // Name, box and ring bent as one.
        auto all = groupFromObjects({name, box, inner, outer});
        setCombineModeOfObject(name, 1);
        setCombineModeOfObject(inner, 1);
        if (index == 2) {
            if (auto bridge = addPathDistorterFilterToObject<MNBridgePathDistorterFilter>(all))
                bridge->setStrength(1.0f);
        } else if (index == 3) {
            if (auto circle = addPathDistorterFilterToObject<MNCirclePathDistorterFilter>(all)) {
                circle->setAngle(60.0f);
                // The filter draws with its width within the slider's range and a document keeps
                // only that much: a wider name is given the most it can hold, so that the layout
                // reads back as it was made.
                float width = float(n.size.width);
                // The limits are read from the filter's own parameter list instead of being
                // repeated here. If they were 10 and 400, a name 650 wide would be given 400 and
                // one 300 wide would keep 300. Without a parameter of that key the name's width is
                // passed on unchanged.
                for (const auto& parameter : circle->parameters())
                    if (std::string_view(parameter.key) == "width")
                        width = std::clamp(width, float(parameter.minimum), float(parameter.maximum));
                circle->setWidth(width);
            }
        } else if (index == 4) {
            // The remaining indexes end here: 4 takes the roof, and 5, or any index not matched
            // above, takes the side barrel.
            if (auto roof = addPathDistorterFilterToObject<MNRoofPathDistorterFilter>(all)) {
                roof->setStrength(0.6f);
                roof->setSide(1);
            }
        } else if (auto sideBarrel = addPathDistorterFilterToObject<MNSideBarrelPathDistorterFilter>(all)) {
            sideBarrel->setStrength(1.0f);
            sideBarrel->setSide(0);
        }
        // Wrapping the single group puts the filtered object inside shape, as in the first branch,
        // so the code below treats both alike.
        shape = groupFromObjects({all});
    }
    styleGroupForObject(shape, MNTypographyStyleHint::MainText);

    if (!shape || numberOfLetters(taglineComponent()) < 6)
        return;
    // As wide as the bent shape, measured with its filters.
    const platform::Rect q = shape->approximateTransformedRectOfObjectWithFiltersAppliedWithAdditionalSuperTransform(std::nullopt);
    // The tagline is built after q is taken and stays outside shape, so the filters do not bend
    // it.
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("Comfortaa-Light", 32), false, MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    // Unlike a cap, this works both ways: a tagline 300 wide under a shape 450 wide grows by half,
    // and one 900 wide is halved. The anchor {1, 1} then puts its top right corner 16 below the
    // shape's right end.
    scaleObjectFromMeasureToTarget(tagline, rectOfObject(tagline).size.width, q.size.width);
    moveObjectToPointWithAnchorPointOnObject(tagline, {q.origin.x + q.size.width, q.origin.y - 16}, {1, 1});
    auto whole = groupFromObjects({shape, tagline});
    moveObjectToLastPositionInGroup(tagline, whole);
}
