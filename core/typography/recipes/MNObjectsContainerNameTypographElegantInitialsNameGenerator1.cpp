/*
 * Loads one of four frame documents, puts the initials where its placeholder rectangle was, and
 * hangs the name, a rule and the tagline underneath. Each step measures the result of the one
 * before: the placeholder sizes the initials, the remaining artwork sizes the name, and the framed
 * name positions the rule and tagline. The frame enters the container before it is checked, so the
 * early exits after loading have to remove it again.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographElegantInitialsNameGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>
#include <string>

using Recipe = MNObjectsContainerNameTypographElegantInitialsNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographElegantInitialsNameGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographElegantInitialsNameGenerator1)

namespace {

// The rectangle in every frame document that marks where the initials go.
constexpr const char* kPlaceholderUserName = "placeholderRectObject";

// Sizes that pass are used as divisors for the scale factors below, so zero must fail as well as
// NaN and infinity.
bool isUsableRect(const platform::Rect& r)
{
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) && std::isfinite(r.size.height) &&
           r.size.width > 0 && r.size.height > 0;
}

} // namespace

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.nameComponent()) && hasLetters(input.initialsComponent()) ? 4 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>& container,
                                                             const ResultPointer&)
{
    if (index < 0 || index > 3)
        return;
    auto frame = addGroupOfObjectsFromFileInTypographySuggestionFilesWithName("InitialsFrame" + std::to_string(index + 1) + ".mondrel");
    if (!frame)
        return;
    // A frame without a usable placeholder rectangle gives no layout: the canvas is left empty.
    auto placeholder = std::dynamic_pointer_cast<MNRectObject>(container->findFirstObjectWithUserName(kPlaceholderUserName));
    const platform::Rect p = placeholder ? rectOfObject(placeholder) : platform::Rect();
    if (!placeholder || !isUsableRect(p)) {
        log("No placeholder rectangle in the frame of InitialsFrame" + std::to_string(index + 1) + ".mondrel");
        removeObject(frame);
        return;
    }
    // Removed before the frame is measured, otherwise the placeholder would count towards the
    // artwork's bounds. Its own rectangle is already kept in p.
    removeObject(placeholder);
    // Nor does a frame that is nothing but its placeholder.
    const platform::Rect f = rectOfObject(frame);
    if (!isUsableRect(f)) {
        log("No artwork around the placeholder of InitialsFrame" + std::to_string(index + 1) + ".mondrel");
        removeObject(frame);
        return;
    }

    // The capitals apply to the name; the initials are set in the case in which their component
    // holds them.
    nameComponent()->convertToUppercase();
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("Prida01", 90), true, MNTypographyStyleHint::MainText);
    const platform::Rect n = rectOfObject(name);
    auto initials = textOfInitials(kTypographyWholeComponent, fontWithNameAndSize("Prida01Black", 90), true,
                                   MNTypographyStyleHint::MainText);
    const platform::Rect i = rectOfObject(initials);

    // The initials fill the placeholder: scaled by the smaller ratio, centred on it.
    if (initials && isUsableRect(i)) {
        // The smaller ratio keeps the initials inside on both axes. Initials of 100 by 160 in a
        // placeholder of 200 by 200 give 1.25 by height and 2 by width, so 1.25 is used.
        const double s = std::min(double(float(p.size.height / i.size.height)), double(float(p.size.width / i.size.width)));
        scaleObject(initials, s, s);
    }
    // Centring does not depend on the scaling above having taken place.
    if (initials)
        moveObjectToPointWithAnchorPointOnObject(initials, {platform::rectMidX(p), platform::rectMidY(p)}, {0.5, 0.5});

    // The name as wide as the frame, but no higher than three tenths of it, 8 below it.
    if (name && isUsableRect(n)) {
        // For a frame of 300 by 400 the height limit is 120. A name of 600 by 60 gets 0.5 and
        // fills the width; one of 100 by 80 would need 3 and become 240 high, so it gets 120 / 80
        // = 1.5 and is 150 wide.
        double u = f.size.width / n.size.width;
        if (u * n.size.height > double(0.3f) * f.size.height)
            u = double(0.3f) * f.size.height / n.size.height;
        if (std::isfinite(u) && u > 0)
            scaleObject(name, u, u);
    }
    // The anchor is the middle of the name's top edge, and y grows upwards, so subtracting 8
    // leaves that gap under the frame.
    if (name)
        moveObjectToPointWithAnchorPointOnObject(name, {platform::rectMidX(f), f.origin.y - 8}, {0.5, 1});
    styleGroupForObject(frame, MNTypographyStyleHint::Emphasis);
    auto framed = groupFromObjects({name, frame});

    if (!hasLetters(taglineComponent()) || !framed)
        return;
    // Measured after the name is in place, so the rule and the tagline clear the name as well as
    // the frame.
    const platform::Rect b = framed->approximateTransformedRectOfObjectWithFiltersAppliedWithAdditionalSuperTransform(std::nullopt);
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("Helvetica", 32), false,
                                 MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    // At most half the name's height, under a short rule 8 below the framed name.
    const double nameHeight = rectOfObject(name).size.height;
    const double s = std::min(scaleFactorFromMeasureToTarget(rectOfObject(tagline).size.height, nameHeight / 2), 1.0);
    scaleObject(tagline, s, s);
    const double t = rectOfObject(tagline).size.width;
    // The two offsets make the rule three eighths of the scaled tagline's width: 60 for a tagline
    // of 160.
    auto rule = newLineObjectFromPointToPoint({platform::rectMidX(b) - 0.1875 * t, b.origin.y - 8},
                                              {platform::rectMidX(b) + 0.1875 * t, b.origin.y - 8}, 1, 0);
    auto ruleGroup = groupFromObjects({rule});
    styleGroupForObject(ruleGroup, MNTypographyStyleHint::Emphasis);
    moveObjectToPointWithAnchorPointOnObject(tagline, {platform::rectMidX(b), rectOfObject(ruleGroup).origin.y - 8}, {0.5, 1});
    auto all = groupFromObjects({framed, tagline});
    moveObjectToLastPositionInGroup(tagline, all);
}
