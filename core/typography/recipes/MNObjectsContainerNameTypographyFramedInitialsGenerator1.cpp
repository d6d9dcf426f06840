/*
 * Frames the initials in one of four ways and hangs the name and tagline below. The frame is sized
 * from the measured initials, and its lower edge, taken once the frame is complete, sets the
 * height of the text beneath. Name and tagline are both optional and are centred on the initials.
 * The tagline moves up into the name's place when no name was set.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyFramedInitialsGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNLineObject.h"
#include "core/objects/MNRectObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using Recipe = MNObjectsContainerNameTypographyFramedInitialsGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyFramedInitialsGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyFramedInitialsGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return hasLetters(input.initialsComponent()) ? 4 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    if (index < 0 || index > 3)
        return;
    nameComponent()->convertToUppercase();
    auto initials = textOfInitials(kTypographyWholeComponent, fontWithNameAndSize("GillSans-Light", 200), false, 0);
    if (!initials)
        return;
    const platform::Rect i = rectOfObject(initials);
    const double cx = platform::rectMidX(i);
    // Half the initials' diagonal.
    const double e = std::sqrt(i.size.height * i.size.height / 4 + (i.size.width / 2) * (i.size.width / 2));
    // Squares are sized by the longer side and circles by the diagonal. Initials 240 by 180 give e
    // = 150 and circles of 370 and 480, but squares of 310 and 420; either way the inner frame
    // keeps 35 clear.
    const double side = std::max(i.size.width, i.size.height);
    constexpr float kStroke = 6;
    auto strokedEllipse = [&](double diameter) {
        auto ellipse = newShapeObjectWithFrame<MNEllipseObject>(squareOfSideCentredOnRect(diameter, i), MNEllipseObject::kPathModeStroke);
        if (ellipse)
            ellipse->setStrokeLineWidth(kStroke);
        return ellipse;
    };
    auto strokedSquare = [&](double length) {
        auto square = newRectObjectWithFrame(squareOfSideCentredOnRect(length, i), MNRectObject::EdgeModeNone, MNRectObject::kPathModeStroke);
        if (square)
            square->setStrokeLineWidth(kStroke);
        return square;
    };

    // Every branch fills this, and the code after the branches relies on it to find the frame's
    // lower edge.
    std::shared_ptr<MNGroupObject> frame;
    if (index == 0) {
        frame = groupFromObjects({strokedEllipse(70 + 2 * e), strokedEllipse(180 + 2 * e)});
    } else if (index == 1 || index == 2) {
        frame = groupFromObjects({strokedSquare(70 + side), strokedSquare(180 + side)});
        if (index == 2)
            rotateObjectByDelta(frame, 45);
    } else {
        // A ring over three lines, the lines stopping at a disc inside the ring, and the ring
        // open where a bar crosses it.
        const double d = 70 + 2 * e;
        auto ring = strokedEllipse(d);
        // The disc has the ring's diameter, so the lines end where the ring runs.
        auto disc = newShapeObjectWithFrame<MNEllipseObject>(squareOfSideCentredOnRect(d, i), 0);
        if (disc)
            disc->setStrokeLineWidth(kStroke);
        const platform::Rect f = rectOfObject(ring);
        const double midY = platform::rectMidY(f), right = f.origin.x + f.size.width;
        auto below = newLineObjectFromPointToPoint({f.origin.x - 90, midY - 50}, {right + 90, midY - 50}, kStroke, 0);
        auto middle = newLineObjectFromPointToPoint({f.origin.x - 180, midY}, {right + 180, midY}, kStroke, 0);
        auto above = newLineObjectFromPointToPoint({f.origin.x - 90, midY + 50}, {right + 90, midY + 50}, kStroke, 0);
        // The bar is 80 wide and as high as the ring, so it opens the ring at the top and at the
        // bottom.
        auto bar = newRectObjectWithFrame({platform::rectMidX(f) - 40, f.origin.y, 80, f.size.height}, MNRectObject::EdgeModeNone);
        if (bar)
            bar->setStrokeLineWidth(kStroke);
        // The order matters: the bar stands before the ring it cuts, and the disc stands after the
        // ring but before the lines, so it takes away the lines and not the ring.
        frame = groupFromObjects({bar, ring, disc, below, middle, above});
        setCombineModeOfObject(bar, 1);
        setCombineModeOfObject(disc, 1);
    }
    // Read after any turn, because a square standing on its corner reaches lower than one lying
    // flat.
    const double a = rectOfObject(frame).origin.y;
    styleGroupForObject(groupFromObjects({initials, frame}), MNTypographyStyleHint::MainText);

    // Stays empty unless a name is set, so n may be used only when named is true.
    platform::Rect n;
    bool named = false;
    if (hasLetters(nameComponent()))
        if (auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize("GillSans-Light", 200), false,
                                   MNTypographyStyleHint::Tagline)) {
            // The spacing comes before the move because it changes the width that the centring
            // depends on.
            setKerningOfObject(name, 70);
            n = moveObjectToPointWithAnchorPointOnObject(name, {cx, a - 90}, {0.5, 1});
            named = true;
        }
    if (!hasLetters(taglineComponent()))
        return;
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("GillSans-Light", 100), false,
                                 MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    // Under a name the tagline starts 90 below the name's lower edge. With a = -150 and a name 140
    // high, the name spans -240 to -380 and the tagline's top is at -470.
    const platform::Rect t = moveObjectToPointWithAnchorPointOnObject(tagline, {cx, named ? a - 180 - n.size.height : a - 90}, {0.5, 1});
    // A short tagline under a name gets a line on either side, running out to the name's edges.
    if (named && t.size.width < n.size.width - 280) {
        // The limit of 280 leaves more than 140 on each side, so after the gap of 70 each line is
        // longer than 70. A name 1000 wide over a tagline of 600 gives lines of 130.
        const double y = platform::rectMidY(t);
        newLineObjectFromPointToPoint({n.origin.x, y}, {t.origin.x - 70, y}, kStroke, 0);
        newLineObjectFromPointToPoint({t.origin.x + t.size.width + 70, y}, {n.origin.x + n.size.width, y}, kStroke, 0);
    }
}
