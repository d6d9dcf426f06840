/*
 * Sets the name letter by letter in a row, then distorts each letter by its distance from the
 * row's middle. Each letter has an outline copy at the same index of a second list, and both go
 * through the same changes so that the cut keeps following the letter's shape. Finally the pairs
 * are stacked with the middle on top, and each copy cuts into the letters lying below it.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographCoverflowNameGenerator1.h"

#include "core/filters/paths/MNPinchPathDistorterFilter.h"
#include "core/model/MNGroupObject.h"
#include "core/typography/recipes/MNTypographyRecipePathDistorters.h"

#include <deque>
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using Recipe = MNObjectsContainerNameTypographCoverflowNameGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographCoverflowNameGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographCoverflowNameGenerator1)

namespace {
struct Parameters {
    double gap;
    float pinch;
    double stretch;
};
constexpr Parameters kParameters[] = {{40, 0.3f, 1.5}, {4, 0.2f, 1}, {4, 0.2f, 2}};
} // namespace

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    return numberOfLetters(input.nameComponent()) >= 6 ? 6 : 0;
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // Keeps index / 2 within the three rows of the table.
    if (index < 0 || index > 5)
        return;
    // Each row of parameters serves two results, the even one as typed and the odd one in
    // capitals.
    if (index % 2 == 1)
        nameComponent()->convertToUppercase();
    const Parameters& p = kParameters[index / 2];
    const platform::Font font = fontWithNameAndSize("Arial-BoldMT", 80);

    ObjectList letters, copies;
    double x = 0;
    for (std::int64_t i = 0; i < numberOfLetters(nameComponent()); ++i) {
        auto letter = textOfName({i, 1}, font, true, MNTypographyStyleHint::MainText);
        if (!letter) {
            // A letter that gives no object, such as a space, only leaves a gap of 20. It gets no
            // entry in either list, so the two stay in step.
            x += 20;
            continue;
        }
        const platform::Rect r = rectOfObject(letter);
        // Subtracting the letter's own left offset puts its visible edge exactly one gap after x.
        // With a gap of 4 and a width of 50, x grows by 54.
        moveObjectByDelta(letter, {x + p.gap - r.origin.x, 0});
        letters.push_back(letter);
        copies.push_back(outlineCopyOfObjectWithStrength(letter, 2.0f));
        x += p.gap + r.size.width;
    }
    if (letters.empty())
        return;

    // Each letter's place on the carousel, t from -1 (first) to +1 (last). With one letter, or
    // all centred alike, there is no span to measure by and every letter stays as it is.
    const double cF = platform::rectMidX(rectOfObject(letters.front()));
    const double cL = platform::rectMidX(rectOfObject(letters.back()));
    const double c = (cF + cL) / 2, d = cL - cF;
    if (d > 0 && std::isfinite(d)) {
        for (std::size_t i = 0; i < letters.size(); ++i) {
            // t is taken before this letter is changed and then used for its copy as well.
            // Measuring again for the copy would give it another place and shape.
            const double t = (platform::rectMidX(rectOfObject(letters[i])) - c) * 2 / d;
            const double t2 = t * t;
            for (const ObjectPointer& object : {letters[i], copies[i]}) {
                if (!object)
                    continue;
                // The shift grows with the square of t and points to the middle. With d = 400 the
                // last letter moves 40 to the left, one at t = 0.5 only 10, and the first 40 to
                // the right.
                moveObjectByDelta(object, {-double(0.1f) * d * t * std::abs(t), 0});
                if (auto pinch = addPathDistorterFilterToObject<MNPinchPathDistorterFilter>(object)) {
                    pinch->setStrength(float(t2 * double(p.pinch)));
                    pinch->setSide(t > 0 ? 3 : 2);
                }
                // At t = 0 both factors are 1, so a letter in the exact middle keeps its size.
                scaleObject(object, 1 - double(p.pinch) * p.stretch * t2, 1 + p.stretch * t2);
            }
        }
    }

    // The middle letters on top: take the last and the first remaining letter in turn, each
    // going to the front with its copy right after it.
    std::deque<std::size_t> remaining;
    for (std::size_t i = 0; i < letters.size(); ++i)
        remaining.push_back(i);
    std::deque<ObjectPointer> order;
    bool takeLast = true;
    // Five letters are taken as 4, 0, 3, 1, 2, which gives the order 2, 1, 3, 0, 4 from front to
    // back.
    while (!remaining.empty()) {
        const std::size_t i = takeLast ? remaining.back() : remaining.front();
        if (takeLast)
            remaining.pop_back();
        else
            remaining.pop_front();
        takeLast = !takeLast;
        // The copy is pushed first so that its letter lands in front of it and is not cut by it.
        if (copies[i])
            order.push_front(copies[i]);
        order.push_front(letters[i]);
    }
    groupFromObjects(ObjectList(order.begin(), order.end()));
    for (const ObjectPointer& copy : copies)
        setCombineModeOfObject(copy, 1);
    // The last letter lies at the bottom: its copy would have nothing to cut.
    removeObject(copies.back());
}
