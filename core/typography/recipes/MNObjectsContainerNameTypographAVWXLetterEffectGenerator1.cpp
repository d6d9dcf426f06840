/*
 * Replaces one inner A, V, W or X of the name with a large drawn letter and sets the text before
 * and after it around that shape. The same letter search serves the count and the generation, so a
 * result index is simply a place in the list of letters found. Each outline is built around x = 0
 * with its baseline at y = 0, then moved into the gap between the two text parts. A widened copy
 * of the outline finally cuts the neighbours back.
 */
#include "core/typography/recipes/MNObjectsContainerNameTypographAVWXLetterEffectGenerator1.h"

#include "core/model/MNGroupObject.h"
#include "core/paths_text/MNPathObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInput.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorInputComponentTextLetter.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <cmath>
#include <initializer_list>
#include <string_view>
#include <vector>

using Recipe = MNObjectsContainerNameTypographAVWXLetterEffectGenerator1;

const platform::ClassInfo& Recipe::classInfo()
{
    // The first call registers the class and later calls return the same record. Asking for the
    // base's record as an argument makes sure the parent is there before the child is registered.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<Recipe>("MNObjectsContainerNameTypographAVWXLetterEffectGenerator1", MNObjectsContainerNameTypographySuggestionsBaseGenerator::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographAVWXLetterEffectGenerator1)

namespace {

using Component = MNObjectsContainerNameTypographySuggestionsGeneratorInputComponent;

// The positions of the text letters A, V, W and X (either case) that are neither first nor last.
std::vector<std::int64_t> innerAVWXLetters(const Component& name)
{
    std::vector<std::int64_t> found;
    const auto& letters = name.letters();
    // Starting at 1 and stopping before the last letter guarantees text on both sides of a match.
    // The signed comparison also makes names of 0 to 2 letters fall straight through.
    for (std::int64_t i = 1; i + 1 < std::int64_t(letters.size()); ++i) {
        const auto* text = letters[std::size_t(i)]->asTextLetter();
        if (text && std::u16string_view(u"AaVvWwXx").find(text->letter()) != std::u16string_view::npos)
            found.push_back(i);
    }
    return found;
}

// What the four outlines share: the stroke's horizontal width a = w / cos s and the slope's
// tangent, both from single-precision trigonometry, and half the stroke q.
struct Strokes {
    // For a stroke 12 wide at a slope of about 0.267, a is about 12.44, t about 0.273 and q about
    // 6.22. The outlines divide by t, so the slope must not be 0.
    double a, t, q;
    Strokes(double strokeWidth, double slope)
    {
        a = strokeWidth / double(std::cos(float(slope)));
        t = double(std::tan(float(slope)));
        q = a / 2;
    }
};

} // namespace

std::int64_t Recipe::numberOfResultsToBeReturnedForInput(const Input& input) const
{
    const auto& name = input.nameComponent();
    // WAVE gives 2: A at position 1 and V at position 2, while the W is first and does not count.
    // The name is dereferenced only after the length test has passed.
    return numberOfLetters(name) >= 3 ? std::int64_t(innerAVWXLetters(*name).size()) : 0;
}

namespace {
std::vector<MNObjectsContainerNameTypographySuggestionsBaseGenerator::PathPoint> closedOutline(
    std::initializer_list<platform::Point> points)
{
    std::vector<MNObjectsContainerNameTypographySuggestionsBaseGenerator::PathPoint> elements;
    // The first point opens the outline and marks it as closed by a line, so the callers don't
    // repeat it at the end.
    for (const platform::Point& p : points)
        elements.push_back({elements.empty() ? MNPathObjectPathElement::TypeStartClosedByLine : MNPathObjectPathElement::TypeLine, p});
    return elements;
}
} // namespace

// Two legs without a crossbar meet in a flat top from -q to q at height h. The right leg ends on
// the baseline and the left one runs on down to -o. Their inner edges meet q / t below the top:
// with h = 60 and the strokes above, at about 37.2.
std::shared_ptr<MNPathObject> Recipe::aPathObjectWithStrokeWidthHeightSlopeOffset(double w, double h, double s, double o)
{
    const Strokes k(w, s);
    const double a = k.a, t = k.t, q = k.q;
    return newPathObjectWithElements(closedOutline({
        {(h - q / t) * t + a, 0},
        {q, h},
        {-q, h},
        {-q - (h + o) * t, -o},
        {-q - (h + o) * t + a, -o},
        {0, h - q / t},
        {(h - q / t) * t, 0},
    }));
}

// The A turned upside down: the flat foot lies on the baseline, the right arm runs on up to h + o
// and the left one stops at h. The inner edges meet at height q / t.
std::shared_ptr<MNPathObject> Recipe::vPathObjectWithStrokeWidthHeightSlopeOffset(double w, double h, double s, double o)
{
    const Strokes k(w, s);
    const double a = k.a, t = k.t, q = k.q;
    return newPathObjectWithElements(closedOutline({
        {q, 0},
        {(h + o) * t + q, h + o},
        {(h + o) * t + q - a, h + o},
        {0, q / t},
        {(q / t - h) * t, h},
        {(q / t - h) * t - a, h},
        {-q, 0},
    }));
}

// Two V shapes share the middle peak, which is flat from -q to q at height h. k is the inner
// corner of each foot, so the feet span k to k + a and -k - a to -k. Only the far right arm runs
// on to h + o.
std::shared_ptr<MNPathObject> Recipe::wPathObjectWithStrokeWidthHeightSlopeOffset(double w, double h, double s, double o)
{
    const Strokes strokes(w, s);
    const double a = strokes.a, t = strokes.t, q = strokes.q;
    const double k = (h - q / t) * t;
    return newPathObjectWithElements(closedOutline({
        {0, h - q / t},
        {k, 0},
        {k + a, 0},
        {k + a + (h + o) * t, h + o},
        {k + (h + o) * t, h + o},
        {k + q, q / t},
        {q, h},
        {-q, h},
        {-k - q, q / t},
        {-k - t * h, h},
        {-k - a - t * h, h},
        {-k - a, 0},
        {-k, 0},
    }));
}

// The strokes cross at half height g, where the body is exactly a wide. The rising stroke runs on
// at both ends, from -o up to h + o, while the falling one stays between 0 and h. The upper and
// lower notches lie q / t from the crossing.
std::shared_ptr<MNPathObject> Recipe::xPathObjectWithStrokeWidthHeightSlopeOffset(double w, double h, double s, double o)
{
    const Strokes strokes(w, s);
    const double a = strokes.a, t = strokes.t, q = strokes.q;
    const double g = h / 2;
    const double k = (g - q / t) * t;
    return newPathObjectWithElements(closedOutline({
        {k + a, 0},
        {q, g},
        {q + (g + o) * t, h + o},
        {q + (g + o) * t - a, h + o},
        {0, q / t + g},
        {-k, h},
        {-k - a, h},
        {-q, g},
        {-q - (g + o) * t, -o},
        {-q - (g + o) * t + a, -o},
        {0, g - q / t},
        {k, 0},
    }));
}

void Recipe::generateResultAtIndexInObjectsContainerInResult(std::int64_t index, const std::shared_ptr<MNObjectsContainer>&,
                                                             const ResultPointer&)
{
    // This has to come before the letter is read: the switch below knows capitals only, and a
    // small v would end up drawn as an X. The search accepts both cases, so the index still
    // matches the count.
    nameComponent()->convertToUppercase();
    const std::vector<std::int64_t> inner = innerAVWXLetters(*nameComponent());
    if (index < 0 || index >= std::int64_t(inner.size()))
        return;
    const std::int64_t j = inner[std::size_t(index)];
    const std::int64_t n = numberOfLetters(nameComponent());
    const char16_t character = nameComponent()->letters()[std::size_t(j)]->asTextLetter()->letter();
    const platform::Font font = fontWithNameAndSize("Streetvertising-Light", 90);

    // An inner position leaves at least one letter on each side, so neither range is empty or the
    // (0, 0) that means the whole component.
    auto before = textOfName({0, j}, font, false, MNTypographyStyleHint::MainText);
    auto after = textOfName({j + 1, n - j - 1}, font, false, MNTypographyStyleHint::MainText);
    const platform::Rect b = rectOfObject(before);
    // The top edge measured from the baseline, not the full height, so descenders in the first
    // part don't enlarge the drawn letter.
    const double h = b.origin.y + b.size.height;
    // No letter can be drawn for a name part without height.
    if (!before || !(h > 0))
        return;

    // The drawn letter: strokes 12 wide, as high as the name, running on by half its height.
    const bool x = character == u'X';
    const double slope = x ? 0.5333333611488342 : 0.2666666805744171;
    const double spacing = x ? 0.5 : double(0.6f);
    std::shared_ptr<MNPathObject> letter;
    switch (character) {
    case u'A': letter = aPathObjectWithStrokeWidthHeightSlopeOffset(12, h, slope, h / 2); break;
    case u'V': letter = vPathObjectWithStrokeWidthHeightSlopeOffset(12, h, slope, h / 2); break;
    case u'W': letter = wPathObjectWithStrokeWidthHeightSlopeOffset(12, h, slope, h / 2); break;
    default: letter = xPathObjectWithStrokeWidthHeightSlopeOffset(12, h, slope, h / 2); break;
    }
    if (!letter)
        return;
    styleGroupForObject(letter, MNTypographyStyleHint::Emphasis);
    const platform::Rect m = rectOfObject(letter);
    // Only part of the letter's width counts as advance, so it reaches over its neighbours. At 80
    // wide, an A, V or W has its axis 24 past the first part and the rest starts at 48; for an X
    // these are 20 and 40.
    moveObjectByDelta(letter, {b.size.width + spacing * m.size.width / 2, 0});
    if (after)
        moveObjectToPointWithAnchorPointOnObject(after, {b.size.width + spacing * m.size.width, rectOfObject(after).origin.y}, {0, 0});

    // The neighbours are cut back around the large letter.
    auto gap = outlineCopyOfObjectWithStrength(letter, 4);
    // Earlier objects lie on top, so the gap is above both text parts but below the letter and
    // cuts only the text.
    groupFromObjects({letter, gap, before, after});
    setCombineModeOfObject(gap, 1);
}
