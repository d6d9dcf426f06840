#pragma once

// Pieces the blur filters share: their texts, their editor rows, how they read a stored number,
// the effects scaling of the object they render, and the named image filters of their steps.

#include "core/model/MNBaseObject.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Value.h"
#include "platform/imaging/Filter.h"

#include <cmath>
#include <string>
#include <string_view>

namespace MNBlurFilterSupport {

inline constexpr const char* kCategoryNameKey = "_Blur";

inline std::string localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

// A slider editor row; `length` marks a value in points (the inspector shows the unit).
inline platform::Value sliderRow(const char* key, float minimum, float maximum, std::string_view textKey,
                                 bool length = false)
{
    namespace Keys = MNPropertyDescriptionKeys;
    platform::ValueDictionary row{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kSliderValueEditor},
        {Keys::kValueTargetKey, key},
        {Keys::kMinValue, platform::Value(minimum)},
        {Keys::kMaxValue, platform::Value(maximum)},
        {Keys::kTextDescription, localized(textKey)},
    };
    if (length)
        row.emplace(Keys::kUsageIdentifier, "Length");
    return platform::Value(std::move(row));
}

inline platform::Value colorRow()
{
    namespace Keys = MNPropertyDescriptionKeys;
    return platform::Value(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kColorHandleValueEditor},
        {Keys::kValueTargetKey, "colorHandle"},
        {Keys::kTextDescription, localized("_Color")},
        {Keys::kHasAdditionalSpacingToPrevious, true},
    });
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

inline float effectsScalingOf(const MNBaseObject* object)
{
    return object ? object->effectsScaling() : 1.0f;
}

// The rectangle grown by `grow` on every side.
inline platform::Rect grownBy(const platform::Rect& rect, double grow)
{
    return platform::rectInset(rect, -grow, -grow);
}

// The motion blur of the image's filter-image form: length `radius` pixels, angle in degrees.
inline void motionBlurImage(MNImageDescriptor& image, double radius, float directionDegrees)
{
    auto motion = platform::imaging::Filter::filterWithName("CIMotionBlur");
    motion->setValueForKey(radius, "inputRadius");
    motion->setValueForKey(double(float(double(directionDegrees) * 0.017453292519943295)), "inputAngle");
    image.applyCIFilter(motion);
}

} // namespace MNBlurFilterSupport
