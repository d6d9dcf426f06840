/*
 * Gives the gradient-painted filters their shared stateless helpers: dictionaries that describe
 * inspector rows, number and point cleaning, placement of relative points, plane selection,
 * gradient comparison and the reading of saved points. An older direction takes two calls in a
 * fixed order. While decoding, decodeRelativePointsOrOlderDirection leaves a finite angle with the
 * tools mode adaptor under the owner. After loading, pointsFromOlderDirection asks the adaptor for
 * it under the same owner and passes the mask rect needed to turn it into points.
 */
#include "core/filters/fills/MNGradientEffectSupport.h"

#include "core/filters/MNFilterParameterSupport.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterCollection.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"

#include "platform/foundation/KeyedUnarchiver.h"

#include <algorithm>
#include <cmath>

namespace Keys = MNPropertyDescriptionKeys;
using MNFilterParameterSupport::localized;

// --- Inspector rows ------------------------------------------------------------------------------

platform::Value MNGradientEffectSupport::sliderRow(const char* key, float minimum, float maximum, std::string_view textKey,
                                                   bool length, bool spacingBefore)
{
    // The key is a property name: the extrusion passes "angle", which its classInfo registers
    // under the same spelling.
    platform::ValueDictionary row{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kSliderValueEditor},
        {Keys::kValueTargetKey, key},
        {Keys::kMinValue, platform::Value(minimum)},
        {Keys::kMaxValue, platform::Value(maximum)},
        {Keys::kTextDescription, localized(textKey)},
    };
    // Optional entries are added only when asked for, so a plain row lacks the key instead of
    // holding false.
    if (length)
        row.emplace(Keys::kUsageIdentifier, "Length");
    if (spacingBefore)
        row.emplace(Keys::kHasAdditionalSpacingToPrevious, true);
    return platform::Value(std::move(row));
}

platform::Value MNGradientEffectSupport::popUpRow(const char* key, std::string_view textKey,
                                                  std::initializer_list<std::pair<const char*, std::int64_t>> entries)
{
    platform::ValueArray titles;
    platform::ValueArray tags;
    // Title and tag are appended together, so one index finds both. The tag is the stored value,
    // not the index: in the glow's blend modes index 2 carries tag 27, while tag 2 belongs to
    // index 1.
    for (const auto& [title, tag] : entries) {
        titles.emplace_back(localized(title));
        tags.emplace_back(tag);
    }
    return platform::Value(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kPopUpValueEditor},
        {Keys::kValueTargetKey, key},
        {Keys::kTextDescription, localized(textKey)},
        {Keys::kPopUpMenuTitles, platform::Value(std::move(titles))},
        {Keys::kPopUpMenuTags, platform::Value(std::move(tags))},
    });
}

platform::Value MNGradientEffectSupport::pointRow(const char* key, std::string_view textKey)
{
    return platform::Value(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kPointValueEditor},
        {Keys::kValueTargetKey, key},
        {Keys::kTextDescription, localized(textKey)},
    });
}

platform::Value MNGradientEffectSupport::colorHandleRow(const char* key, std::string_view textKey, bool spacingBefore)
{
    platform::ValueDictionary row{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kColorHandleValueEditor},
        {Keys::kValueTargetKey, key},
        {Keys::kTextDescription, localized(textKey)},
    };
    if (spacingBefore)
        row.emplace(Keys::kHasAdditionalSpacingToPrevious, true);
    return platform::Value(std::move(row));
}

platform::Value MNGradientEffectSupport::toolsModeButtonRow(const std::shared_ptr<platform::Object>& adaptor,
                                                            std::string_view titleKey, bool spacingBefore)
{
    // No property key here: the row carries the adaptor object itself, which stands for the editor
    // to enter.
    platform::ValueDictionary row{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kEnterSingleObjectsToolsModeValueEditor},
        {Keys::kObjectForToolsMode, platform::Value(adaptor)},
        {Keys::kTitle, localized(titleKey)},
    };
    if (spacingBefore)
        row.emplace(Keys::kHasAdditionalSpacingToPrevious, true);
    return platform::Value(std::move(row));
}

// --- Numbers -------------------------------------------------------------------------------------

float MNGradientEffectSupport::clamped(float value, float minimum, float maximum, float absent)
{
    // Only NaN differs from itself. It has to be caught before std::clamp, whose comparisons would
    // all fail and let it through. Infinities need no such test, since they end at a bound. With 0
    // and 360 as limits, 400 gives 360 and NaN gives `absent`. The minimum must not exceed the
    // maximum.
    if (value != value)
        return absent;
    return std::clamp(value, minimum, maximum);
}

double MNGradientEffectSupport::clamped(double value, double minimum, double maximum, double absent)
{
    if (value != value)
        return absent;
    return std::clamp(value, minimum, maximum);
}

float MNGradientEffectSupport::decodedFloat(platform::KeyedUnarchiver& coder, std::string_view key, float minimum,
                                            float maximum, float absent)
{
    // A missing key is answered before any clamping, so `absent` comes back as given, even when it
    // lies outside the range.
    if (!coder.containsValueForKey(key))
        return absent;
    return clamped(coder.decodeFloat(key), minimum, maximum, absent);
}

platform::Point MNGradientEffectSupport::finitePoint(platform::Point point)
{
    // Each coordinate is judged alone: (infinity, 0.5) becomes (0, 0.5). Finite values are not
    // limited to 0 ... 1, so a point may lie outside its rect.
    return platform::Point(std::isfinite(point.x) ? point.x : 0, std::isfinite(point.y) ? point.y : 0);
}

bool MNGradientEffectSupport::samePoint(platform::Point a, platform::Point b)
{
    // A point that is not a number is never stored: it counts as no change.
    if (a.x != a.x || a.y != a.y || b.x != b.x || b.y != b.y)
        return true;
    // The comparison is exact, without tolerance, so even the smallest move counts as a change.
    return a.x == b.x && a.y == b.y;
}

// --- Geometry ------------------------------------------------------------------------------------

platform::Point MNGradientEffectSupport::placed(platform::Point relative, const platform::Rect& rect)
{
    // Relative (0.5, 1) in a rect at (10, 20) of size 200 by 100 lands on (110, 120). Values
    // outside 0 ... 1 land outside the rect.
    return platform::Point(rect.origin.x + relative.x * rect.size.width, rect.origin.y + relative.y * rect.size.height);
}

float MNGradientEffectSupport::effectsScalingOf(const MNBaseObject* object)
{
    const float s = object ? object->effectsScaling() : 1.0f;
    // The result is above zero and finite in every case, so callers may divide by it.
    return std::isfinite(s) && s > 0 ? s : 1.0f;
}

bool MNGradientEffectSupport::isFinite(const platform::Rect& rect)
{
    return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
           std::isfinite(rect.size.height);
}

bool MNGradientEffectSupport::hasArea(const platform::Rect& rect)
{
    // Finiteness is tested as well because an infinite width would pass the test against zero.
    return isFinite(rect) && rect.size.width > 0 && rect.size.height > 0;
}

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>>
MNGradientEffectSupport::sourcePlanesForFilter(const MNCompositorBaseObjectRepresentation& representation,
                                               std::uint32_t typeMask, const platform::Object* filter)
{
    auto planes = representation.allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
        typeMask, true, true);
    // Creators are compared by address. A null plane fails the test and stays in the list, so
    // callers must still check entries. Only this local list shrinks; the representation keeps its
    // planes.
    std::erase_if(planes, [filter](const auto& plane) { return plane && plane->responsibleCreator().get() == filter; });
    return planes;
}

// --- Gradients -----------------------------------------------------------------------------------

bool MNGradientEffectSupport::drawAlike(const MNGradient* a, const MNGradient* b)
{
    // Two missing gradients are alike, while one missing and one present differ.
    if (!a || !b)
        return a == b;
    const auto& first = a->gradientSteps();
    const auto& second = b->gradientSteps();
    // Passing both end iterators makes lists of different length unequal without a separate size
    // check.
    return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                      [](const std::shared_ptr<MNGradientStep>& x, const std::shared_ptr<MNGradientStep>& y) {
                          if (!x || !y)
                              return x == y;
                          if (x->position() != y->position())
                              return false;
                          // A step without a handle and one whose handle has no colour both read
                          // as null here, so they match each other but no coloured step.
                          const auto cx = x->colorHandle() ? x->colorHandle()->color() : nullptr;
                          const auto cy = y->colorHandle() ? y->colorHandle()->color() : nullptr;
                          if (!cx || !cy)
                              return cx == cy;
                          // Component values decide, not the identity of the handles, so a
                          // gradient and its deep copy are alike until one is edited.
                          return cx->r() == cy->r() && cx->g() == cy->g() && cx->b() == cy->b() && cx->a() == cy->a();
                      });
}

void MNGradientEffectSupport::decodeRelativePointsOrOlderDirection(platform::KeyedUnarchiver& coder,
                                                                   const MNGradientSingleObjectToolsModeAdaptorDelegate* owner,
                                                                   platform::Point& start, platform::Point& end)
{
    // NAN stands for a missing key, so one test covers both an absent direction and a damaged one.
    // A stored 0 is finite and counts as a direction.
    const float angle = coder.containsValueForKey("direction") ? coder.decodeFloat("direction") : NAN;
    if (std::isfinite(angle)) {
        // A direction wins over stored points: the return skips reading them and leaves `start`
        // and `end` as the caller set them.
        MNGradientSingleObjectToolsModeAdaptor::prepareForPostponedDecodeWithDirectionAndObjectForGradient(angle, owner);
        return;
    }
    start = finitePoint(coder.decodePoint("gradientRelativeStartPoint"));
    end = finitePoint(coder.decodePoint("gradientRelativeEndPoint"));
}

bool MNGradientEffectSupport::pointsFromOlderDirection(const MNBaseFilter& filter,
                                                       const MNGradientSingleObjectToolsModeAdaptorDelegate* owner,
                                                       platform::Point& start, platform::Point& end)
{
    platform::Rect mask(0, 0, 0, 0);
    // Without a collection the zero rect goes into the conversion; the user check applies only to
    // a filter that belongs to one.
    if (const auto collection = filter.filterCollection()) {
        const auto users = collection->usedInObjects();
        if (users.size() != 1 || !users.front()) {
            // The kept direction is dropped, not left waiting.
            platform::Point unused;
            // The conversion is called just to use up the kept angle. Its points go into a
            // throwaway variable, so the caller's points stay untouched when this returns false.
            MNGradientSingleObjectToolsModeAdaptor::
                convertDirectionAfterDecodeForObjectAndMaskRectForLinearGradientToInitialStartPointAndEndPoint(
                    owner, mask, unused, unused);
            return false;
        }
        mask = users.front()->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
    }
    // The adaptor's answer is passed on, so a filter for which no direction was kept can leave its
    // decoded points alone.
    return MNGradientSingleObjectToolsModeAdaptor::
        convertDirectionAfterDecodeForObjectAndMaskRectForLinearGradientToInitialStartPointAndEndPoint(owner, mask, start,
                                                                                                        end);
}
