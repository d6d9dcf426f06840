/*
 * Cuts the initials out of an ellipse, a rounded rectangle or a star and hangs the name and
 * tagline below it. The index picks a row of a style table that fixes fonts, initials size and
 * shape. The initials are measured first, since the shape is sized from them and both lower texts
 * are centred on them. The shape's bottom edge then sets the height of the name, and the name's
 * height that of the tagline.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyStenciledInitialsGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNStarObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using Recipe = MNObjectsContainerNameTypographyStenciledInitialsGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyStenciledInitialsGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyStenciledInitialsGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    // Initials alone are enough; the name and the tagline are tested during layout and left out
    // when they have no letters.
    return hasLetters(input.initialsComponent()) ? 8 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // Keeps the index inside the eight rows of kStyles; the count above, this bound and the table
    // have to change together.
    if (index < 0 || index > 7)
        return;
    enum Shape { Ellipse, Rectangle, Star };
    struct Style {
        const char* initialsFont;
        double initialsSize;
        const char* nameFont;
        const char* taglineFont;
        Shape shape;
    };
    static constexpr Style kStyles[8] = {
        {"Nilland-Bold", 150, "Nilland-Bold", "Nilland-Bold", Ellipse},
        {"Nilland-Bold", 150, "Nilland-Bold", "Nilland-Bold", Rectangle},
        {"Nilland-Bold", 150, "Nilland-Bold", "Nilland-Bold", Star},
        {"HelveticaNeue-Bold", 150, "HelveticaNeue-Bold", "HelveticaNeue", Ellipse},
        {"HelveticaNeue-Bold", 150, "HelveticaNeue-Bold", "HelveticaNeue", Rectangle},
        {"HelveticaNeue-Bold", 150, "HelveticaNeue-Bold", "HelveticaNeue", Star},
        {"LouisaCP", 130, "Cinzel-Regular", "Cinzel-Regular", Ellipse},
        {"LouisaCP", 200, "Cinzel-Regular", "Cinzel-Regular", Rectangle},
    };
    const Style& style = kStyles[index];
    auto initials = textOfInitials(kTypographyWholeComponent, fontWithNameAndSize(style.initialsFont, style.initialsSize), true, 0);
    if (!initials)
        return;
    const platform::Rect i = rectOfObject(initials);
    // The longer side decides, so wide and tall initials are treated alike: 200 by 100 gives an
    // ellipse of 260 or a star of 300 across.
    const double m = std::max(i.size.width, i.size.height);

    ObjectPointer shape;
    if (style.shape == Ellipse) {
        shape = newShapeObjectWithFrame<MNEllipseObject>(squareOfSideCentredOnRect(1.3 * m, i), 0);
    } else if (style.shape == Star) {
        auto star = newShapeObjectWithFrame<MNStarObject>(squareOfSideCentredOnRect(1.5 * m, i));
        if (star) {
            star->setInnerWidthFactor(0.8f);
            star->setNumberOfSides(15);
        }
        // With an odd number of points, 15, a half turn does not map the star onto itself, so this
        // changes how it looks.
        rotateObjectByDelta(star, 180);
        shape = star;
    } else {
        // Unlike the other two shapes, the plate follows the proportions of the initials.
        shape = newRectObjectWithFrame(rectGrownBy(i, 15), MNRectObject::EdgeModeRound);
    }
    auto stencil = groupFromObjects({initials, shape});
    setCombineModeOfObject(initials, 1);
    styleGroupForObject(stencil, MNTypographyStyleHint::MainText);

    const double shapeBottom = rectOfObject(shape).origin.y;
    // A negative height means that no name was placed, which the tagline's position depends on.
    double nameHeight = -1;
    if (hasLetters(nameComponent()))
        if (auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize(style.nameFont, 60), false, MNTypographyStyleHint::Tagline))
            nameHeight = moveObjectToPointWithAnchorPointOnObject(name, {platform::rectMidX(i), shapeBottom - 20}, {0.5, 1}).size.height;
    if (hasLetters(taglineComponent()))
        if (auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize(style.taglineFont, 36), false,
                                         MNTypographyStyleHint::Tagline)) {
            // The 29 is the name's gap of 20 plus 9 under it. With the shape's bottom at -60 and a
            // name 45 high, the name spans -80 to -125 and the tagline starts at -134, or at -139
            // for the last two styles. Without a name it takes the name's place at -80.
            double y = nameHeight < 0 ? shapeBottom - 20 : shapeBottom - 29 - nameHeight - (index >= 6 ? 5 : 0);
            moveObjectToPointWithAnchorPointOnObject(tagline, {platform::rectMidX(i), y}, {0.5, 1});
        }
}
