/*
 * Makes one styled variant from a copy of the base result. The copy's canvas gets a background
 * object if it needs one, the subclass's hook styles the objects, and only then is the logo
 * measured, moved and the canvas sized around it. That order matters, because the new effects
 * decide how much room is needed. The colour helpers at the end find their objects through the
 * style hints of the result's filter groups, which is why a new background is also entered in such
 * a group.
 */
#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBackgroundObject.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResult.h"
#include "core/typography/MNObjectsContainerNameTypographySuggestionsGeneratorResultFilterGroup.h"
#include "core/typography/variants/MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManager.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

using BaseVariantGenerator = MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator;

namespace {
// The share of the logo's longer side left free on every side of a variant.
constexpr double kMarginFraction = 0.15;

// A value of the fitted canvas: narrowed to single precision, then rounded, halves away from 0.
double roundedInSinglePrecision(double value)
{
    return static_cast<double>(std::round(static_cast<float>(value)));
}

bool holdsBackgroundObject(const MNObjectsContainer& canvas)
{
    return std::any_of(canvas.objects().begin(), canvas.objects().end(),
                       [](const auto& object) { return std::dynamic_pointer_cast<MNBackgroundObject>(object) != nullptr; });
}
} // namespace

const platform::ClassInfo& BaseVariantGenerator::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<BaseVariantGenerator>(
            "MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator",
            MNObjectsContainerNameTypographySuggestionsGeneratorCommonUtilitiesBase::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNObjectsContainerNameTypographySuggestionsGeneratorFilterSuggestionsManagerBaseFilterSuggestionsGenerator)

void BaseVariantGenerator::teardown()
{
    m_filterSuggestionsManager.reset();
    m_objectsContainerDuringGenerate.reset();
    MNObjectsContainerNameTypographySuggestionsGeneratorCommonUtilitiesBase::teardown();
}

double BaseVariantGenerator::objectsContainerMarginsForLogoBoundsToAddToResultWithIdentifier(platform::Rect logoBounds,
                                                                                            const std::string&) const
{
    // A logo of 400 by 100 gives max(60, 15) = 60, the same margin for all four sides.
    return std::max(kMarginFraction * logoBounds.size.width, kMarginFraction * logoBounds.size.height);
}

BaseVariantGenerator::ResultPointer BaseVariantGenerator::generateResultWithIdentifierInBaseResult(const std::string& identifier,
                                                                                                  const ResultPointer& baseResult)
{
    auto variant = platform::copyAs<Result>(baseResult);
    const auto canvas = variant ? variant->resultObjectsContainer() : nullptr;
    if (!canvas) {
        // A copy without a canvas cannot be styled, so it is torn down here before it is dropped.
        if (variant)
            variant->teardown();
        return nullptr;
    }
    // Available to the subclass's hook through the getter, and released again at the end so the
    // generator does not keep the variant's canvas alive.
    m_objectsContainerDuringGenerate = canvas;
    // Paired with the end call below. A new early return between the two would have to close the
    // alteration as well.
    canvas->beginAlteringObjectStructure();

    // A canvas that already has a background keeps it, and no second one is stacked on top.
    if (shouldAutomaticallyAddBackgroundObjectAndFilterGroupForBackgroundObject() && !holdsBackgroundObject(*canvas)) {
        auto background = MNBackgroundObject::create(canvas);
        canvas->addNewlyCreatedObject(background);
        // Index 0 puts it beneath the logo; left where it was added, it could cover the other
        // objects.
        canvas->reorderObjectToIndex(background, 0);
        variant->filterGroupForObjectsWithStyleHints({background}, MNTypographyStyleHint::Background);
    }

    // Runs once the background is in place, so the hook can find and style it, and before the
    // measuring below.
    generateResultWithIdentifierAlteringObjectsInObjectsContainerInBaseResult(identifier, canvas, variant);

    // A: everything the logo draws, its effects included; F: the objects themselves. Effects
    // reach beyond F on the worse side by the overhang, which every side gets as room.
    canvas->invalidateRectOfAllObjectsCaches();
    const platform::Rect all = canvas->rectOfAllObjects();
    ObjectList counted;
    for (const auto& object : canvas->objects())
        if (object->includeInSizeToFitOfCanvas())
            counted.push_back(object);
    // With nothing to count, the logo is the empty rectangle at the origin, and the sums below
    // still work.
    const platform::Rect logo = counted.empty() ? platform::Rect() : rectOfObjects(counted);
    // Taken from the rectangle with effects and cut to a whole number: a longer side of 450 gives
    // 67.5, so 67.
    const double margin = std::trunc(objectsContainerMarginsForLogoBoundsToAddToResultWithIdentifier(all, identifier));
    // Say the logo spans x from 100 to 500 and its effects from 90 to 540. The overhang is max(40,
    // 10) = 40 and the margin 67, so dx is 40 + 67 - 100 = 7 and the canvas is 80 + 134 + 400 =
    // 614 wide. The logo then spans 107 to 507, with 107 free on either side: using the worse side
    // for both keeps it centred.
    const double overhangX = std::max(platform::rectMaxX(all) - platform::rectMaxX(logo), platform::rectMinX(logo) - platform::rectMinX(all));
    const double overhangY = std::max(platform::rectMaxY(all) - platform::rectMaxY(logo), platform::rectMinY(logo) - platform::rectMinY(all));

    const double dx = roundedInSinglePrecision(overhangX + margin - logo.origin.x);
    const double dy = roundedInSinglePrecision(overhangY + margin - logo.origin.y);
    // Goes through a copy of the list, so the loop holds even if moving an object touches the
    // canvas's own list.
    for (const auto& object : MNBaseObjectList(canvas->objects()))
        object->moveByDelta(dx, dy);
    // The objects already stand where they belong, so the size must change without shifting them
    // again.
    canvas->setSizeWithoutMovingObjects(platform::Size(roundedInSinglePrecision(2 * overhangX + 2 * margin + logo.size.width),
                                                       roundedInSinglePrecision(2 * overhangY + 2 * margin + logo.size.height)));

    canvas->endAlteringObjectStructure();
    m_objectsContainerDuringGenerate.reset();
    return variant;
}

BaseVariantGenerator::ObjectList BaseVariantGenerator::objectsOfStyleGroupsWithHint(const Result& result, std::uint32_t hint)
{
    // A missing list of groups and a missing list of objects both come out as an empty list, so
    // callers need only test for that.
    const auto groups = result.filterGroupsWithStyleHints(hint);
    if (!groups)
        return {};
    return Result::FilterGroup::allObjectsFromFilterGroups(*groups).value_or(ObjectList {});
}

void BaseVariantGenerator::addBackgroundFiltersAndEffectsInResultWithBackgroundColorAndKeyFrontColorOnDarkScheme(
    const Result& result, const platform::Color& backgroundColor, const std::optional<platform::Color>& keyFrontColor,
    bool darkScheme)
{
    const ObjectList backgrounds = objectsOfStyleGroupsWithHint(result, MNTypographyStyleHint::Background);
    // Called even without a background object: the draws are still taken, so the effects on the
    // logo below use the same part of the random sequence either way.
    addRandomFiltersToBackgroundObjectWithBackgroundColorAndKeyFrontColor(backgrounds.empty() ? nullptr : backgrounds.back(),
                                                                         backgroundColor, keyFrontColor);

    const auto& root = result.logoRootObject();
    const ObjectList logo = root ? ObjectList {root} : ObjectList {};
    const auto glowStep = [&] {
        if (randomModulo(3) == 0)
            addRandomGlowFilterToObjects(logo);
    };
    // With a root, an even draw gives a shadow. On a light scheme that is all; on a dark one a
    // glow may follow in one of three cases. An odd draw on a dark scheme may give a reflection
    // instead, again with the chance of a glow. Without a root this draw is skipped altogether,
    // which moves the later draws along.
    if (root && randomNumber() % 2 == 0) {
        addRandomShadowFilterToObjects(logo);
        if (darkScheme)
            glowStep();
    } else if (darkScheme) {
        if (randomNumber() % 2 == 0)
            addRandomReflectionFilterToObjects(logo);
        glowStep();
    }
}
