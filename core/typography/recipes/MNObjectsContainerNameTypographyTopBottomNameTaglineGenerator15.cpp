/*
 * Lays the letters of the name out one by one, turns each by an angle that grows evenly with its
 * position, and hangs a tagline under the right end. It works in two passes, because the angle
 * depends on the distance between the first and last letter centres, known only once all letters
 * are placed. The lowest bit of the index sets the direction of the fan and the higher values its
 * width.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator15.h"

#include "core/model/MNGroupObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>

using Recipe = MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator15;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator15",
                                       MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographyTopBottomNameTaglineGenerator15)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return numberOfLetters(input.nameComponent()) >= 3 ? 4 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    const platform::Font letterFont = fontWithNameAndSize("BanglaMN", 60);
    ObjectList letters;
    // x is the left edge of the next letter; c0 and cL are the centres of the first and last
    // letters placed.
    double x = 0, c0 = 0, cL = 0;
    const std::int64_t count = numberOfLetters(nameComponent());
    for (std::int64_t i = 0; i < count; ++i) {
        auto letter = textOfName({i, 1}, letterFont, true, MNTypographyStyleHint::MainText);
        // A position that yields no object still moves x on by 8, which leaves a wider gap there.
        if (!letter) {
            x += 8;
            continue;
        }
        const platform::Rect r = rectOfObject(letter);
        // Only x changes, since the letter's own y is passed back; letters keep their heights
        // relative to each other.
        moveObjectToPointWithAnchorPointOnObject(letter, {x, r.origin.y}, {0, 0});
        if (letters.empty())
            c0 = x + r.size.width / 2;
        cL = x + r.size.width / 2;
        x += r.size.width + 8;
        letters.push_back(letter);
    }
    if (letters.empty())
        return;
    // The fan: from -k/2 to +k/2 across the name. With a single letter there is no span (S = 0):
    // that letter stays upright.
    const double s = cL - c0;
    // Indexes 0 and 1 spread over 20 degrees in total, 2 and 3 over 45.
    const double k = index <= 1 ? 20 : 45;
    if (s > 0) {
        for (const auto& letter : letters) {
            const platform::Rect r = rectOfObject(letter);
            // This is the letter's centre, less c0 and half the span, times k / s. With c0 = 20, s
            // = 200 and k = 20, centres at 20, 70 and 220 give -10, -5 and 10. Even indexes turn
            // by the opposite sign.
            const double a = (r.origin.x - c0 + (r.size.width - s) / 2) * k / s;
            rotateObjectByDelta(letter, index % 2 == 1 ? a : -a);
        }
    }
    auto fan = groupFromObjects(letters);
    if (!fan || !hasLetters(taglineComponent()))
        return;
    // Measured after the turns, as turned letters change the outline the tagline is fitted to.
    const platform::Rect g = rectOfObject(fan);
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("BanglaMN", 18), false, MNTypographyStyleHint::Tagline);
    if (!tagline)
        return;
    const double s2 = std::min(1.0, scaleFactorFromMeasureToTarget(rectOfObject(tagline).size.width, g.size.width));
    scaleObject(tagline, s2, s2);
    // Right-aligned: the upper right corner of the tagline goes 16 below the fan's lower right
    // corner.
    moveObjectToPointWithAnchorPointOnObject(tagline, {g.origin.x + g.size.width, g.origin.y - 16}, {1, 1});
    auto whole = groupFromObjects({fan, tagline});
    moveObjectToLastPositionInGroup(tagline, whole);
}
