/*
 * Replaces the "t" letters of the name with stems hanging from one long bar above it. The name is
 * laid out in full first, because its extent and the place of each "t" are read from that layout.
 * The result object links input letters to the drawn ones; it is used to find and hide them and
 * later to find the group that takes the bar. Indices 0 and 1 draw a low bar, 2 and 3 a tall one
 * with the tagline cut out of it.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographTSubstitutionGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNTextContainer.h"
#include "core/paths_text/MNTextContainerDelegateProtocol.h"
#include "core/paths_text/MNTextContainerLetter.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <optional>
#include <vector>

using Recipe = MNObjectsContainerNameTypographTSubstitutionGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographTSubstitutionGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographTSubstitutionGenerator1)

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    const auto& name = input.nameComponent();
    if (!name || name->lettersWithCharactersInSet(u"tT").empty())
        return 0;
    // The tall-bar layouts need a tagline to cut out, so without one the count stops before them.
    return hasLetters(input.taglineComponent()) ? 4 : 2;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer& result)
{
    if (index < 0 || index > 3 || !result)
        return;
    const bool regular = index == 0 || index == 2;
    const bool tallBar = index >= 2;
    const double halfStem = regular ? 4.5 : 6.75;
    const double barHeight = tallBar ? 30 : 12;
    // With a tall bar the text is made without a style hint, because the whole group is styled at
    // the end.
    auto name = textOfName(kTypographyWholeComponent, fontWithNameAndSize(regular ? "HelveticaNeue" : "HelveticaNeue-Bold", 90), true,
                           tallBar ? 0 : MNTypographyStyleHint::MainText);
    if (!name)
        return;
    // Measured while the "t" letters are still shown, so the bar covers the full name.
    const platform::Rect n = rectOfObject(name);

    // Every t is hidden and no longer offered for substitution; its stem hangs from the bar.
    struct Stem {
        platform::Point left, right;
    };
    std::vector<Stem> stems;
    bool firstIsT = false, lastIsT = false;
    for (const auto& letter : nameComponent()->lettersWithCharactersInSet(u"tT")) {
        // The drawn letter is looked up before the input letter is removed from the result, since
        // the lookup goes by that input letter.
        auto shown = std::dynamic_pointer_cast<MNTextContainerLetter>(result->objectForInputComponentLetter(letter));
        result->removeInputComponentLetter(letter);
        if (!shown)
            continue;
        shown->setEnabled(false);
        firstIsT = firstIsT || letter == nameComponent()->firstLetter();
        lastIsT = lastIsT || letter == nameComponent()->lastLetter();
        // Stays empty when the letter's container or its owner cannot be reached. The box is then
        // taken without an extra transform.
        std::optional<platform::AffineTransform> toCanvas;
        if (auto container = shown->textContainer())
            if (auto owner = std::dynamic_pointer_cast<MNBaseObject>(container->textContainerDelegate()))
                toCanvas = owner->maskTransform();
        const platform::Rect b = shown->transformedLetterBoundingBoxWithAdditionalTransform(toCanvas);
        // A stem runs down to the bottom of the letter's box, centred on it, and is 9 wide in the
        // regular weight and 13.5 in the bold.
        stems.push_back({{platform::rectMidX(b) - halfStem, b.origin.y}, {platform::rectMidX(b) + halfStem, b.origin.y}});
    }

    const double bottom = n.origin.y + n.size.height + 9, top = bottom + barHeight;
    double left = n.origin.x, right = n.origin.x + n.size.width;
    // The bar reaches 30 past an outer "t", in place of that letter's hidden crossbar. With the
    // first stem's left edge at 20 it starts at -10. The flags are set only for letters that also
    // got a stem, so the first and last stems are the right ones if the letters come in name
    // order.
    if (firstIsT && !stems.empty())
        left = stems.front().left.x - 30;
    if (lastIsT && !stems.empty())
        right = stems.back().right.x + 30;
    // One comb-shaped outline: the bar with a stem down to the foot of each hidden t.
    std::vector<PathPoint> outline = {
        {MNPathObjectPathElement::TypeStart, {right, bottom}},
        {MNPathObjectPathElement::TypeLine, {right, top}},
        {MNPathObjectPathElement::TypeLine, {left, top}},
        {MNPathObjectPathElement::TypeLine, {left, bottom}},
    };
    // Walks the underside from left to right, so the stems have to be in that order or the outline
    // would cross itself. A stem centred on 50 with its foot at 0, under a bar whose bottom is 80,
    // adds (45.5, 80), (45.5, 0), (54.5, 0) and (54.5, 80).
    for (const Stem& stem : stems) {
        outline.push_back({MNPathObjectPathElement::TypeLine, {stem.left.x, bottom}});
        outline.push_back({MNPathObjectPathElement::TypeLine, stem.left});
        outline.push_back({MNPathObjectPathElement::TypeLine, stem.right});
        outline.push_back({MNPathObjectPathElement::TypeLine, {stem.right.x, bottom}});
    }
    auto bar = newPathObjectWithElements(outline);
    // For the low bar this is the step that joins it to the name's group. The tall bar is grouped
    // again below.
    if (auto mainText = result->filterGroupsWithStyleHints(MNTypographyStyleHint::MainText); mainText && !mainText->empty() && bar)
        mainText->back()->addObject(bar);

    if (!tallBar)
        return;
    // The tagline cut out of the tall bar, centred on it.
    auto tagline = textOfTagline(kTypographyWholeComponent, fontWithNameAndSize("HelveticaNeue-Bold", 45), false, 0);
    if (tagline) {
        const platform::Rect t = rectOfObject(tagline);
        // The smaller factor wins, so the tagline fits both limits, and unlike a plain shrink it
        // may also grow. A tagline 400 by 36 over a bar 165 long gets min(150 / 400, 18 / 36) =
        // 0.375.
        const double s = std::min(scaleFactorFromMeasureToTarget(t.size.width, right - left - 15),
                                  scaleFactorFromMeasureToTarget(t.size.height, 18));
        scaleObject(tagline, s, s);
        // The centre at 24 above the name is the gap of 9 plus half the bar's height of 30.
        moveObjectToPointWithAnchorPointOnObject(tagline, {(left + right) / 2, n.origin.y + n.size.height + 24}, {0.5, 0.5});
    }
    auto group = groupFromObjects({name, bar, tagline});
    moveObjectToLastPositionInGroup(tagline, group);
    setCombineModeOfObject(tagline, 1);
    styleGroupForObject(group, MNTypographyStyleHint::MainText);
}
