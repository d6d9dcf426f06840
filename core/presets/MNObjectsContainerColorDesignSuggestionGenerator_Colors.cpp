// The colour arithmetic of the colour-design suggestions: how different two colours look, the
// palette with similar colours merged, the fills added to unfilled shapes, and the random
// colours of the randomised suggestions.

#include "core/presets/MNObjectsContainerColorDesignSuggestionGenerator.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/ProcessRandom.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNLenseFlareObject.h"
#include "core/objects/MNPDFObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorConversions.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>

namespace {

using Generator = MNObjectsContainerColorDesignSuggestionGenerator;
using AdjustableColor = Generator::AdjustableColor;
using AdjustableColorList = Generator::AdjustableColorList;

struct HSV {
    float h = 0, s = 0, v = 0;
};

HSV hsvOf(const MNColor& color)
{
    // The conversion works in double and the result is narrowed to float, so the exact comparisons
    // in differenceOfColorToColor ignore differences too small for a float.
    double h = 0, s = 0, v = 0;
    convertRGBtoHSV(color.r(), color.g(), color.b(), &h, &s, &v);
    return HSV{float(h), float(s), float(v)};
}

// A coin: odd picks the first of the two choices.
bool coinPicksFirst()
{
    return (ProcessRandom::next() % 2) == 1;
}

float smallHueStep()
{
    // A non-negative draw gives a step from 0 to 0.0999, so a mode's hues spread over just under a
    // tenth of the wheel; a draw of 450 gives 0.045.
    return float(double(ProcessRandom::next() % 1000) * 0.0001);
}

// A shape that shows its own picture or a fill of its own.
bool isFilled(const MNBaseObject& object)
{
    return object.hasMaskReplaceFilters() || dynamic_cast<const MNImageObject*>(&object) ||
           dynamic_cast<const MNPDFObject*>(&object) || dynamic_cast<const MNLenseFlareObject*>(&object);
}

bool isCovered(const std::shared_ptr<MNBaseObject>& object)
{
    if (isFilled(*object))
        return true;
    // A fill on an enclosing group, however far up, counts for the object as well. The object
    // itself must not be null.
    for (auto group = object->enclosingGroupObject(); group; group = group->enclosingGroupObject())
        if (isFilled(*group))
            return true;
    return false;
}

} // namespace

// --- Colour difference --------------------------------------------------------------------------

float Generator::differenceOfColorToColor(const AdjustableColor& a, const AdjustableColor& b)
{
    // For components in 0 ... 1 the formula at the end stays at or below 1.5, so 100 keeps a pair
    // apart under any threshold on that scale.
    if (!a.originalColor() || !b.originalColor())
        return 100.0f;
    const HSV first = hsvOf(*a.originalColor());
    const HSV second = hsvOf(*b.originalColor());
    // This has to come before the black and white tests: two blacks or two whites are equal and
    // may merge, while the tests below would put them 100 apart.
    if (first.v == second.v && first.s == 0.0f && second.s == 0.0f)
        return 0.0f;
    // Black, and pure white in the next test, are kept apart from every differing colour, so a
    // very dark or very pale tint is not merged into them.
    if (first.v == 0.0f || second.v == 0.0f)
        return 100.0f;
    if ((first.v == 1.0f && first.s == 0.0f) || (second.v == 1.0f && second.s == 0.0f))
        return 100.0f;
    // The shorter way round the wheel counts: hues 0.95 and 0.05 differ by 0.9 directly, but by
    // 0.1 across the origin.
    float dh = std::fabs(first.h - second.h);
    if (dh > 0.5f)
        dh = 1.0f - dh;
    // Both saturations weigh the hue term, so hue hardly matters between near-greys. Saturations
    // 0.8 and 0.6, values 0.9 and 0.7 and a hue distance of 0.1 give 0.1 + 0.1 + 0.096 = 0.296.
    return 0.5f * std::fabs(first.s - second.s) + 0.5f * std::fabs(first.v - second.v) + 2.0f * first.s * second.s * dh;
}

// --- Palettes -----------------------------------------------------------------------------------

AdjustableColorList Generator::generateAdjustableColorsFromColorsContainerAndObjectsContainer(
    const std::shared_ptr<MNColorsContainer>& colorsContainer, const std::shared_ptr<MNObjectsContainer>&)
{
    AdjustableColorList palette;
    if (!colorsContainer)
        return palette;
    // The order matters to the collapsing variant below, where an earlier entry gets the first
    // chance to absorb the others.
    for (const auto& color : colorsContainer->colorsSortedByUsage())
        if (color)
            palette.push_back(AdjustableColor::create(color));
    return palette;
}

AdjustableColorList
Generator::generateAdjustableColorsFromColorsContainerAndObjectsContainerAndCollapseSimilarColorsWithThresholdAndColorIdentifiersNotToCollapse(
    const std::shared_ptr<MNColorsContainer>& colorsContainer, const std::shared_ptr<MNObjectsContainer>& container,
    float threshold, const std::vector<std::string>& identifiersNotToCollapse)
{
    const AdjustableColorList list = generateAdjustableColorsFromColorsContainerAndObjectsContainer(colorsContainer, container);
    const std::set<std::string> protectedIdentifiers(identifiersNotToCollapse.begin(), identifiersNotToCollapse.end());
    auto isProtected = [&](const std::shared_ptr<AdjustableColor>& entry) {
        return protectedIdentifiers.count(entry->originalColor()->permanentIdentifier()) != 0;
    };
    std::vector<bool> absorbed(list.size(), false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A protected entry neither absorbs nor is absorbed; one already absorbed must not collect
        // colours, as it drops out of the result.
        if (absorbed[i] || isProtected(list[i]))
            continue;
        for (std::size_t j = 0; j < list.size(); ++j) {
            if (j == i || absorbed[j] || isProtected(list[j]))
                continue;
            // The comparison is with entry i itself, so merging does not chain. With a threshold
            // of 0.2, A to B 0.15, B to C 0.15 and A to C 0.3, B joins A and C stays separate. A
            // difference equal to the threshold still merges.
            if (!(differenceOfColorToColor(*list[i], *list[j]) > threshold)) {
                list[i]->addSimilarColor(list[j]);
                absorbed[j] = true;
            }
        }
    }
    AdjustableColorList result;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!absorbed[i])
            result.push_back(list[i]);
    // Merging changes the totals, so the usage order has to be made anew: with uses 5, 4 and 3 and
    // the third merged into the second, the second leads with 7. Ties keep their earlier order.
    std::stable_sort(result.begin(), result.end(),
                     [](const auto& x, const auto& y) { return x->usageCount() > y->usageCount(); });
    return result;
}

std::shared_ptr<AdjustableColor> Generator::findAdjustableColorForPermanentIdentifierInAdjustableColors(
    const std::string& identifier, const AdjustableColorList& colors)
{
    // The search covers the top level of the list; a colour merged into another entry's similar
    // colours is not found here.
    for (const auto& color : colors)
        if (color && color->originalColor() && color->originalColor()->permanentIdentifier() == identifier)
            return color;
    return nullptr;
}

AdjustableColorList Generator::generateAdjustableColors() const
{
    return m_originalObjectsContainer
               ? generateAdjustableColorsFromColorsContainerAndObjectsContainer(m_originalObjectsContainer->colorsContainer(),
                                                                                m_originalObjectsContainer)
               : AdjustableColorList{};
}

AdjustableColorList Generator::generateAdjustableColorsByCollapsingSimilarColorsWithThreshold(float threshold) const
{
    // The protected identifiers come from the last
    // addMaskReplaceFiltersToObjectsContainerIfNeccessary call, so that has to run first if the
    // automatic fills are to stay separate.
    return m_originalObjectsContainer
               ? generateAdjustableColorsFromColorsContainerAndObjectsContainerAndCollapseSimilarColorsWithThresholdAndColorIdentifiersNotToCollapse(
                     m_originalObjectsContainer->colorsContainer(), m_originalObjectsContainer, threshold,
                     m_uncollapseableColorPermanentIdentifiers)
               : AdjustableColorList{};
}

// --- Automatic fills ----------------------------------------------------------------------------

void Generator::addMaskReplaceFiltersToObjectsContainerIfNeccessary(const std::shared_ptr<MNObjectsContainer>& container)
{
    // Cleared ahead of the early returns, so identifiers from a previous run do not survive when
    // no fills are added.
    m_uncollapseableColorPermanentIdentifiers.clear();
    if (!container || m_autoFillMode == AutoFillNever)
        return;
    // Any other stored mode acts as "always"; the sheet clamps what it reads into 0 ... 2.
    const bool onlyWhenNoneIsFilled = m_autoFillMode == AutoFillOnlyWhenNoObjectIsFilled;
    MNBaseObjectList candidates;
    for (const auto& object : container->allObjectsIncludingSubObjects()) {
        if (!object)
            continue;
        if (isCovered(object)) {
            // This loop just collects, so leaving here at the first covered object means that no
            // shape has been given a fill yet.
            if (onlyWhenNoneIsFilled)
                return;
            continue;
        }
        if (!dynamic_cast<const MNImageObject*>(object.get()))
            candidates.push_back(object);
    }
    // A group with a filled member keeps its own look; any other group gets one fill for all of
    // its members.
    std::unordered_set<const MNBaseObject*> dropped;
    // Dropping such a group does not drop its unfilled members. If one group holds a filled A and
    // an empty B, and another holds empty C and D, then B and the second group get fills, and C
    // and D do not.
    for (const auto& candidate : candidates) {
        auto group = std::dynamic_pointer_cast<MNGroupObject>(candidate);
        if (!group)
            continue;
        const auto members = MNObjectsContainer::recursivelyCollectAllObjectsIncludingSubObjectsFromGroupObject(group);
        if (std::any_of(members.begin(), members.end(), [](const auto& member) { return member && isFilled(*member); })) {
            dropped.insert(candidate.get());
            continue;
        }
    }
    for (const auto& candidate : candidates) {
        auto group = std::dynamic_pointer_cast<MNGroupObject>(candidate);
        // A group already dropped as a member of an outer group can be skipped: the outer group's
        // recursive list contains its members too.
        if (!group || dropped.count(candidate.get()))
            continue;
        // Leaving out the candidate itself keeps a group from being dropped by its own list,
        // should that list contain it.
        for (const auto& member : MNObjectsContainer::recursivelyCollectAllObjectsIncludingSubObjectsFromGroupObject(group))
            if (member && member != candidate)
                dropped.insert(member.get());
    }
    for (const auto& candidate : candidates) {
        if (dropped.count(candidate.get()) || !candidate->filterCollection())
            continue;
        auto fill = std::make_shared<MNFillWithColorFilter>();
        fill->initForCopyOrDecoder(false);
        // Hues come in steps of 0.01, so a draw of 37 gives 0.37; full saturation and value make
        // the fill a vivid colour rather than a grey.
        const float hue = float(double(ProcessRandom::next() % 100) * 0.01);
        double r = 0, g = 0, b = 0;
        convertHSVtoRGB(hue, 1.0, 1.0, &r, &g, &b);
        fill->setColor(platform::Color::rgb(r, g, b, 1.0));
        candidate->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, candidate);
        // Read after the filter has been added, so the identifier belongs to the colour the fill
        // ended up with. Recording it keeps two fills of close random hues from being collapsed
        // into one entry.
        if (const auto& handle = fill->colorHandle(); handle && handle->color())
            m_uncollapseableColorPermanentIdentifiers.push_back(handle->color()->permanentIdentifier());
    }
}

// --- Random colours -----------------------------------------------------------------------------

float Generator::hueForMode(float ownHue, float baseHue, std::int64_t strong) const
{
    // strong is the number of clearly coloured entries already placed in this suggestion. Results
    // may lie outside 0 ... 1; the caller wraps them.
    switch (m_colorHueSuggestionMode) {
    case ColorWheelAdjustedColors:
        if (strong == 0)
            return baseHue;
        // Strong colours one and two after the base land a third of the wheel to either side, the
        // next two a sixth. The coin is tossed anew for each, so both of a pair can fall on the
        // same side.
        if (strong <= 2)
            return coinPicksFirst() ? baseHue - kWheelThird : baseHue + kWheelThird;
        if (strong <= 4)
            return coinPicksFirst() ? baseHue - kWheelSixth : baseHue + kWheelSixth;
        return float(randomFraction());
    case CompletelyRandomColors:
        return float(randomFraction());
    case SepiaColors:
        return 0.05f + smallHueStep();
    case CyanColors:
        return 0.45f + smallHueStep();
    case BlueColors:
        return 0.61f + smallHueStep();
    case GreenColors:
        return 0.27f + smallHueStep();
    case YellowColors:
        return 0.11f + smallHueStep();
    case RedColors:
        // The range straddles the origin of the wheel: a step of 0.02 gives -0.03, which the
        // caller wraps to 0.97.
        return -0.05f + smallHueStep();
    case MagentaColors:
        return 0.77f + smallHueStep();
    case BlueAndYellowColors: {
        // The coin has a statement of its own because the operands of + have no fixed order of
        // evaluation; this way it is drawn before the step.
        const float base = coinPicksFirst() ? 0.61f : 0.11f;
        return base + smallHueStep();
    }
    case CyanAndGreenColors: {
        const float base = coinPicksFirst() ? 0.45f : 0.27f;
        return base + smallHueStep();
    }
    case MagentaAndYellowColors: {
        const float base = coinPicksFirst() ? 0.77f : 0.11f;
        return base + smallHueStep();
    }
    case RedAndCyanColors: {
        const float base = coinPicksFirst() ? -0.05f : 0.45f;
        return base + smallHueStep();
    }
    default:
        return ownHue;
    }
}

void Generator::generateRandomColorsForSuggestions(const SuggestionList& suggestions)
{
    std::vector<float> usedHues;
    for (const auto& entry : m_adjustableColors) {
        if (!entry || !entry->originalColor())
            continue;
        const HSV c = hsvOf(*entry->originalColor());
        // Black and greys have no telling hue, so the first palette entry with a real one is taken
        // as the hue in use, and the search stops there.
        if (c.v > 0.0f && c.s > 0.0f) {
            usedHues.push_back(c.h);
            break;
        }
    }
    for (const auto& suggestion : suggestions) {
        const auto& canvas = suggestion->objectsContainer();
        if (canvas)
            canvas->beginAlteringObjectStructure();
        float base = 0.0f;
        if (m_colorHueSuggestionMode == ColorWheelAdjustedColors) {
            // Far enough from the hues taken so far; the demand shrinks with every attempt, so
            // the search ends (and a cap keeps it bounded whatever happens).
            for (int attempt = 0;; ++attempt) {
                base = float(randomFraction());
                // With no hue taken yet the first draw is accepted as it is.
                if (usedHues.empty() || attempt >= 100000)
                    break;
                float nearest = 1.0f;
                for (float used : usedHues) {
                    float d = std::fabs(used - base);
                    if (d > 0.5f)
                        d = 1.0f - d;
                    nearest = std::min(nearest, d);
                }
                // The demanded distance is 0.1 at attempt 0 and has halved to 0.05 by attempt 20.
                if (nearest > 0.1f / (1.0f + 0.05f * float(attempt)))
                    break;
            }
            // The list outlives this round, so later suggestions keep away from this base as well.
            usedHues.push_back(base);
        }
        std::int64_t strong = 0;
        for (const auto& entry : suggestion->adjustableColors()) {
            if (!entry || !entry->originalColor())
                continue;
            const auto& original = entry->originalColor();
            HSV c = hsvOf(*original);
            const float alpha = float(original->a());
            const bool grey = original->r() == original->g() && original->g() == original->b();
            // A grey keeps its saturation unless the hue is drawn too; otherwise it would be
            // tinted with whatever hue the conversion reports for grey.
            if (m_randomizeColorSaturation && (m_randomizeColorHue || !grey))
                c.s = float(randomFraction());
            if (m_randomizeColorValue)
                c.v = float(randomFraction());
            if (m_randomizeColorHue) {
                // Saturation and value are settled before this point because the count below tests
                // their final values. The count passed in leaves this colour out, so the first
                // strong one gets the base hue.
                c.h = hueForMode(c.h, base, strong);
                while (c.h < 0.0f)
                    c.h += 1.0f;
                while (c.h > 1.0f)
                    c.h -= 1.0f;
                // A pale or dark colour takes no place on the wheel: with a saturation of 0.05 it
                // gets its hue, but the next colour is still offered the same position.
                if (c.s > 0.1f && c.v > 0.1f)
                    ++strong;
            }
            double r = 0, g = 0, b = 0;
            convertHSVtoRGB(c.h, c.s, c.v, &r, &g, &b);
            // A new object per entry is needed because setOriginalRandomizedColor compares
            // pointers and would take an altered old one for no change.
            auto randomized = MNColor::create(nullptr, true);
            randomized->setR(r);
            randomized->setG(g);
            randomized->setB(b);
            randomized->setA(alpha);
            // Stored before the adjusted colour changes, so an action set off by that change
            // already sees the matching randomised colour.
            entry->setOriginalRandomizedColor(randomized);
            entry->setAdjustedAndSimilarColorRAndGAndBAndA(float(r), float(g), float(b), alpha);
            // This tells the change target just when the flag was off before, and by then both
            // colours are in place.
            entry->setShouldRandomizeAdjustedColor(true);
        }
        if (canvas)
            canvas->endAlteringObjectStructure();
    }
}
