/*
 * Cuts a text letter out of a circle or a square. The letter is made as a text object and
 * measured, a shape is sized from its longer side and placed around it, and both go into a group
 * in which the letter subtracts itself. The group is wrapped in an object letter whose baseline
 * shift accounts for how far the shape reaches below the letter. The steps depend on their order,
 * since the first measurement is used after the letter has been moved.
 */
#include "core/typography/substitution/MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerStenciledLetterSubstitutionGenerator.h"

#include "core/model/MNGroupObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paths_text/MNTextObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentObjectSubtitutionLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using Stenciled = MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerStenciledLetterSubstitutionGenerator;
using ObjectLetter = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentObjectSubtitutionLetter;

namespace {
// Has to agree with the choice of shapes below: 0 and 1 are circles, 2 is the rounded square, 3
// the plain one. A higher index let through would come out as another plain square.
constexpr std::int64_t kNumberOfStencils = 4;
// How much larger than the letter's longer side the circle and the squares are.
constexpr double kCircleFactor = 1.45;
constexpr double kSquareFactor = 1.25;
// Taken from the letter's height, not from the side of the square.
constexpr double kRoundedCornerShare = 0.2;
constexpr double kMarginShare = 0.05;
// The subtract mode of a group member: it cuts itself out of the members below it.
constexpr std::int32_t kCombineModeSubtract = 1;
} // namespace

const platform::ClassInfo& Stenciled::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Stenciled>(
            "MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerStenciledLetterSubstitutionGenerator",
            MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerBaseSubstitutionGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographySuggestionsGeneratorTextSubstitutionManagerStenciledLetterSubstitutionGenerator)

std::optional<std::string> Stenciled::generatorCategoryKey() const
{
    return std::string("_TypographySuggestions_SubstitutionGenerator_LettersCategory");
}

std::int64_t Stenciled::numberOfSubstitutionsForLetterInResultWithAdditionalLetterInformation(const LetterPointer& letter,
                                                                                            const ResultPointer&,
                                                                                            const InformationPointer&)
{
    // Needs no font in the information, unlike the decorative fonts, which count zero without one.
    return textLetterOf(letter) ? kNumberOfStencils : 0;
}

Stenciled::LetterPointer Stenciled::substitutionLetterForLetterInResultAtIndexWithAdditionalLetterInformation(
    const LetterPointer& letter, const ResultPointer&, std::int64_t index, const InformationPointer& information)
{
    const TextLetter* text = textLetterOf(letter);
    if (!text || index < 0 || index >= kNumberOfStencils)
        return nullptr;
    auto glyph = newTextObjectWithStringAndFont(text->letterString(), fontOfInformation(information));
    if (!glyph)
        return nullptr;
    // Read before the letter is moved, as is the rectangle below, so that their difference holds
    // for the baseline shift.
    const double anchorY = glyph->anchorPointToAlignWithOtherTextObjects().y;
    const platform::Rect r = rectOfObject(glyph);
    const double w = r.size.width, h = r.size.height;
    const double e = std::max(w, h);
    // A letter without ink (a space, a character no font draws) has nothing to cut out.
    if (!(e > 0))
        return nullptr;

    // Stays null if the object for the chosen shape cannot be made; the check after the branches
    // covers circles and squares alike.
    std::shared_ptr<MNBaseAffineTransformObject> shape;
    double factor = kSquareFactor;
    if (index <= 1) {
        shape = newObjectOfClass<MNEllipseObject>();
        factor = kCircleFactor;
    } else if (auto square = newObjectOfClass<MNRectObject>()) {
        // A letter 100 high gets a corner radius of 20 at index 2 and sharp corners at index 3.
        const double radius = index == 2 ? kRoundedCornerShare * h : 0.0;
        square->setEdgeRadius_rightBottom(radius);
        square->setEdgeRadius_leftBottom(radius);
        square->setEdgeRadius_rightTop(radius);
        square->setEdgeRadius_leftTop(radius);
        shape = square;
    }
    if (!shape)
        return nullptr;

    // A circle or square around the letter, the letter in the middle of it.
    const double grow = e * 0.5 * (factor - 1);
    // For a letter 60 wide and 100 high, e is 100: a square has side 125 and starts 12.5 left of
    // and below the letter's rectangle, a circle has diameter 145 and starts 22.5 out.
    shape->setScale(platform::Size(factor * e, factor * e));
    shape->setPosition(platform::Point(r.origin.x - grow, r.origin.y - grow));
    // Moves the narrower letter to the middle of the width e: (100 - 60) / 2 = 20.
    glyph->setPosition(platform::Point((e - w) * 0.5, 0));
    if (index == 1) {
        // The circle pushed to the letter's right edge, its bottom on the letter's bottom.
        const platform::Rect moved = rectOfObject(glyph);
        // The letter is measured again because it has just been moved. Anchor (1, 0) is the right
        // bottom corner of the circle's bounds, which lands on the same corner of the letter.
        moveObjectToPointWithAnchorPointOnObject(shape, platform::Point(platform::rectMaxX(moved), moved.origin.y), platform::Point(1, 0));
        // Shape and letter now share their bottom, so the term with factor - 1 in the baseline
        // shift must vanish.
        factor = 1.0;
    }

    // The shape comes first and so lies below the letter, which the subtract mode relies on.
    auto group = groupFromObjectsOrObjectIfOnlyOneObject({shape, glyph});
    if (!group)
        return nullptr;
    glyph->setEnclosingGroupObjectCombineMode(kCombineModeSubtract);

    auto substitute = ObjectLetter::createWithComponentAndSubstituteObject(letter->component(), group);
    // With the letter's bottom 2 below its anchor and e = 100, a square gives -2 - 12.5 = -14.5,
    // and the circle of index 1 gives -2.
    substitute->setYBaselineTranslation((r.origin.y - anchorY) - e * 0.5 * (factor - 1));
    // Uses the shape's own width rather than factor * e, as factor was reset for index 1. A square
    // of side 125 gets 6.25.
    const double margin = kMarginShare * shape->scale().width;
    substitute->setLeftMargin(margin);
    substitute->setRightMargin(margin);
    return substitute;
}
