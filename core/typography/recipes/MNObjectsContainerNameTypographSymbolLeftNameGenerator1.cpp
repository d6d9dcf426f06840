/*
 * Sets the name in capitals, builds one of six symbols to its left and optionally adds a rule and
 * a tagline below. The symbols are sized from the name's measured height, so the name has to be
 * made first. Each case leaves its finished group in the same variable, and the shared code after
 * the switch joins it to the name. The tagline and rule are then centred under that joined group.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographSymbolLeftNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNShineObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using Recipe = MNObjectsContainerNameTypographSymbolLeftNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographSymbolLeftNameGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographSymbolLeftNameGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    // Counts letters over the whole name, not per word.
    return numberOfLetters(input.nameComponent()) >= 3 ? 6 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    nameComponent()->convertToUppercase();
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("Arial-BoldMT", 90), true, MNTypographyStyleHint::MainText);
    if (!name)
        return;
    const platform::Rect n = rectOfObject(name);
    const double x = n.origin.x, y = n.origin.y, h = n.size.height;
    // The width of the clear ring around the front shapes, 8 for a name 100 high.
    const double ring = double(0.08f) * h;
    auto square = [&](platform::Rect frame) {
        return newRectObjectWithFrame(frame, MNRectObject::EdgeModeNone, MNRectObject::kPathModeFill);
    };
    auto circle = [&](platform::Rect frame) { return newShapeObjectWithFrame<MNEllipseObject>(frame, 0); };

    std::shared_ptr<MNGroupObject> symbol;
    switch (index) {
    // The large square ends 0.4 h before the name. The small one touches it at a single corner:
    // its right edge is at x - 1.4 h and its bottom at y + h.
    case 0: {
        // A square with a small one at its top-left corner.
        symbol = groupFromObjects({square({x - 1.4 * h, y, h, h}), square({x - 1.8 * h, y + h, 0.4 * h, 0.4 * h})});
        styleGroupForObject(symbol, MNTypographyStyleHint::Emphasis);
        break;
    }
    case 1:
    case 2: {
        // Three overlapping shapes, the two in front cut free of the ones behind by a ring.
        ObjectPointer s1, s2, s3, s4, s5;
        if (index == 1) {
            const platform::Rect f1(x - 2 * h, y, h, h);
            const double cx = platform::rectMidX(f1), cy = platform::rectMidY(f1);
            // With h = 100 and x = y = 0, the first square spans -200 to -100 across. This one
            // spans -210 to -150 and -10 to 50 up, so it sticks out at the lower left. The largest
            // spans -190 to -50 and 10 to 150, so it sticks out at the upper right.
            const platform::Rect f3(cx - 0.6 * h, cy - 0.6 * h, 0.6 * h, 0.6 * h);
            s1 = square(f1);
            s2 = square(rectGrownBy(f1, ring));
            s3 = square(f3);
            s4 = square(rectGrownBy(f3, ring));
            s5 = square({cx - 0.4 * h, cy - 0.4 * h, 1.4 * h, 1.4 * h});
        } else {
            // These circles are laid out around the origin without regard to the name; the move
            // after the grouping brings them into place.
            const platform::Rect f1(0, 0, h, h), f3(0.6 * h, 0.8 * h, 0.6 * h, 0.6 * h);
            s1 = circle(f1);
            s2 = circle(rectGrownBy(f1, ring));
            s3 = circle(f3);
            s4 = circle(rectGrownBy(f3, ring));
            s5 = circle({-0.4 * h, 0.3 * h, 1.4 * h, 1.4 * h});
        }
        // The list runs from front to back. The grown shape s4 cuts s1 and s5 but not s3, and s2
        // cuts s5 but not s1. Another order would cut the wrong shapes.
        symbol = groupFromObjects({s3, s4, s1, s2, s5});
        setCombineModeOfObject(s4, 1);
        setCombineModeOfObject(s2, 1);
        styleGroupForObject(s1, MNTypographyStyleHint::MainText);
        styleGroupForObject(s3, MNTypographyStyleHint::Emphasis);
        styleGroupForObject(s5, MNTypographyStyleHint::Emphasis);
        if (index == 2 && symbol)
            moveObjectToPointWithAnchorPointOnObject(symbol, {x - 8, y + h / 2}, {1, 0.5});
        break;
    }
    case 3: {
        // Three squares of a grid and one tumbling out of it.
        const double s = 0.48 * h;
        // The free cell would start at x - 8 - 0.48 h and y - 0.52 h. This square sits 0.04 h
        // further right and lower, and is then turned by 10.
        auto tumbling = square({x - 8 - 0.44 * h, y - 0.56 * h, s, s});
        rotateObjectByDelta(tumbling, 10);
        symbol = groupFromObjects({square({x - 8 - s, y + 0.52 * h, s, s}), square({x - 8 - s, y, s, s}), tumbling,
                                   square({x - 8 - h, y - 0.52 * h, s, s})});
        styleGroupForObject(symbol, MNTypographyStyleHint::Emphasis);
        // Styled after the symbol as a whole, which sets this square apart from the other three.
        styleGroupForObject(tumbling, MNTypographyStyleHint::MainText);
        break;
    }
    case 4: {
        // A grid of four squares turned on its corner.
        const double s = 0.48 * h;
        auto a = square({x - 8 - s, y + 0.52 * h, s, s}), b = square({x - 8 - s, y, s, s});
        auto c = square({x - 8 - h, y + 0.52 * h, s, s}), d = square({x - 8 - h, y, s, s});
        symbol = groupFromObjects({a, b, c, d});
        styleGroupForObjects({a, b, c}, MNTypographyStyleHint::Emphasis);
        styleGroupForObject(d, MNTypographyStyleHint::MainText);
        rotateObjectByDelta(symbol, 45);
        // Turning the square grid makes it about 1.41 h wide, so it is placed after the turn, with
        // its right end 8 before the name and its middle at the name's middle.
        if (symbol)
            moveObjectToPointWithAnchorPointOnObject(symbol, {x - 8, y + h / 2}, {1, 0.5});
        break;
    }
    case 5: {
        // A square with a sunburst cut into it, the burst's centre low and left of the square's.
        const platform::Rect q(x - 8 - 1.5 * h, y - 0.25 * h, 1.5 * h, 1.5 * h);
        auto box = square(q);
        auto shine = newObjectOfClass<MNShineObject>();
        if (shine) {
            shine->setRays(24);
            shine->setRayToEmptyRatio(0.5);
            // The frame is three times the square's size. Its centre lies at -1.25 + 1.5 = 0.25 of
            // the square's width and -1.4 + 1.5 = 0.1 of its height, and the frame reaches past
            // the square on all four sides.
            setFrameOfAffineTransformRectObject({q.origin.x - q.size.width - 0.25 * q.size.width, q.origin.y - q.size.height - 0.4 * q.size.height,
                                                 3 * q.size.width, 3 * q.size.height},
                                                shine);
        }
        // The sunburst comes before the square in the list, so that it cuts the square behind it.
        symbol = groupFromObjects({shine, box});
        setCombineModeOfObject(shine, 1);
        styleGroupForObject(symbol, MNTypographyStyleHint::Emphasis);
        break;
    }
    default:
        return;
    }

    auto logo = groupFromObjects({name, symbol});
    if (!logo || !hasLetters(taglineComponent()))
        return;
    // Measured over symbol and name together, so the tagline is centred under both and not under
    // the name alone.
    const platform::Rect q = logo->approximateTransformedRectOfObjectWithFiltersAppliedWithAdditionalSuperTransform(std::nullopt);
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("Tangerine", 32), false, MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    const double factor = scaleFactorFromMeasureToTarget(rectOfObject(tagline).size.width, q.size.width);
    if (factor < 1)
        scaleObject(tagline, factor, factor);
    // Taken after the scaling, since the rule's length follows the tagline's final width: 200 wide
    // gives a rule of 150.
    const platform::Rect t = rectOfObject(tagline);
    // A short rule, three quarters of the tagline wide, 21 under the symbol and name.
    const double ruleY = q.origin.y - 21;
    auto rule = newLineObjectFromPointToPoint({platform::rectMidX(q) - 0.375 * t.size.width, ruleY},
                                              {platform::rectMidX(q) + 0.375 * t.size.width, ruleY}, 0.5f, 0);
    auto ruleGroup = groupFromObjects({rule});
    styleGroupForObject(ruleGroup, MNTypographyStyleHint::Emphasis);
    // The tagline's top is placed 16 below the lower edge of the rule as drawn.
    moveObjectToPointWithAnchorPointOnObject(tagline, {platform::rectMidX(q), rectOfObject(ruleGroup).origin.y - 16}, {0.5, 1});
    auto whole = groupFromObjects({logo, tagline});
    moveObjectToLastPositionInGroup(tagline, whole);
}
