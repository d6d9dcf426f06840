#pragma once

// Pieces the filters with numeric parameters share: their texts, their editor rows, how they
// read a stored number, and the effects scaling of the object they render.

#include "core/model/MNBaseObject.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Geometry.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace MNFilterParameterSupport {

inline std::string localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

// A slider editor row labelled with `text` as given; `length` marks a value in points (the
// inspector shows the unit).
inline platform::Value sliderRowWithText(const char* key, float minimum, float maximum, std::string text,
                                         bool length = false)
{
    namespace Keys = MNPropertyDescriptionKeys;
    platform::ValueDictionary row{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kSliderValueEditor},
        {Keys::kValueTargetKey, key},
        {Keys::kMinValue, platform::Value(minimum)},
        {Keys::kMaxValue, platform::Value(maximum)},
        {Keys::kTextDescription, std::move(text)},
    };
    if (length)
        row.emplace(Keys::kUsageIdentifier, "Length");
    return platform::Value(std::move(row));
}

// A slider editor row labelled with the localised text of `textKey`.
inline platform::Value sliderRow(const char* key, float minimum, float maximum, std::string_view textKey,
                                 bool length = false)
{
    return sliderRowWithText(key, minimum, maximum, localized(textKey), length);
}

inline platform::Value colorRow(bool spacingToPrevious = true)
{
    namespace Keys = MNPropertyDescriptionKeys;
    platform::ValueDictionary row{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kColorHandleValueEditor},
        {Keys::kValueTargetKey, "colorHandle"},
        {Keys::kTextDescription, localized("_Color")},
    };
    if (spacingToPrevious)
        row.emplace(Keys::kHasAdditionalSpacingToPrevious, true);
    return platform::Value(std::move(row));
}

// A stored number: a missing key reads 0, and so does one that is not a number.
inline float decodedFloat(platform::KeyedUnarchiver& coder, std::string_view key)
{
    const float value = coder.decodeFloat(key);
    return value == value ? value : 0.f;
}

// Equal, counting two values that are not numbers as equal.
inline bool sameFloat(float a, float b)
{
    return a == b || (a != a && b != b);
}

// A value that is not a number counts as 0 when rendering.
inline float finiteOrZero(float value)
{
    return value == value ? value : 0.f;
}

// A blur length as a render uses it: the editor's slider holds every value a person sets within
// `maximum`, so only a damaged or crafted file holds more, and its filter would otherwise ask every
// pass for a picture as large as the size limits allow, blurred over as many pixels (minutes per
// frame). An endless value, one that is not a number, or one below 0 blurs nothing.
inline float boundedBlurReach(float value, float maximum)
{
    return std::isfinite(value) && value > 0.f ? std::min(value, maximum) : 0.f;
}

// A number held to its editor's range, as a decoded file and a render use it: the slider holds
// every value a person sets within the range, so only a damaged or crafted file holds more, and
// such a number drove a render for minutes into gigabytes. Endless values take the nearer end;
// one that is not a number reads as 0 would, held to the range.
inline float numberWithinEditorRange(float value, float minimum, float maximum)
{
    return std::clamp(value == value ? value : 0.f, minimum, maximum);
}

inline float effectsScalingOf(const MNBaseObject* object)
{
    return object ? object->effectsScaling() : 1.0f;
}

// The rectangle grown by `grow` on every side.
inline platform::Rect grownBy(const platform::Rect& rect, double grow)
{
    return platform::rectInset(rect, -grow, -grow);
}

} // namespace MNFilterParameterSupport
