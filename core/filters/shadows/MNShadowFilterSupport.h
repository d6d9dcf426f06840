#pragma once

// Pieces the shadow and glow filters share: their texts, their editor rows and how they read a
// stored number.

#include "core/model/MNBaseObject.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/Value.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace MNShadowFilterSupport {

// A blur radius held to the editor's largest (the slider holds every value a person sets within
// it; only a damaged or crafted file holds more, and blurring over it took minutes per frame); an
// endless one stays endless, so the filter leaves no plane as before.
inline float radiusWithinReach(float radius, float maximum)
{
    return std::isfinite(radius) ? std::min(radius, maximum) : radius;
}

inline std::string localized(std::string_view key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string();
}

struct RowOptions {
    bool length = false;                 // a value in points (the inspector shows the unit)
    std::optional<std::int64_t> order = std::nullopt; // rows sort by it, highest first
    bool spacingBefore = false;          // a gap to the row above
    const char* usage = nullptr;         // another usage than "Length" (e.g. "Angle")
    const char* enabledKey = nullptr;    // a property that enables the row
};

inline platform::ValueDictionary baseRow(const char* editor, const char* key, std::string_view textKey,
                                         const RowOptions& options)
{
    namespace Keys = MNPropertyDescriptionKeys;
    platform::ValueDictionary row{
        {Keys::kPropertyEditorClassName, editor},
        {Keys::kValueTargetKey, key},
        {Keys::kTextDescription, localized(textKey)},
    };
    if (options.usage)
        row.emplace(Keys::kUsageIdentifier, options.usage);
    else if (options.length)
        row.emplace(Keys::kUsageIdentifier, "Length");
    if (options.enabledKey)
        row.emplace(Keys::kValueEnabledKey, options.enabledKey);
    if (options.order)
        row.emplace(Keys::kOrder, platform::Value(*options.order));
    if (options.spacingBefore)
        row.emplace(Keys::kHasAdditionalSpacingToPrevious, true);
    return row;
}

inline platform::Value sliderRow(const char* key, float minimum, float maximum, std::string_view textKey,
                                 const RowOptions& options = {})
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto row = baseRow(MNPropertyEditorClassNames::kSliderValueEditor, key, textKey, options);
    row.emplace(Keys::kMinValue, platform::Value(minimum));
    row.emplace(Keys::kMaxValue, platform::Value(maximum));
    return platform::Value(std::move(row));
}

// The blend-mode pop-up with its entries as (title key, stored mode).
inline platform::Value blendModeRow(std::initializer_list<std::pair<const char*, std::int64_t>> entries)
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto row = baseRow(MNPropertyEditorClassNames::kPopUpValueEditor, "blendMode", "_BlendMode", {});
    platform::ValueArray titles;
    platform::ValueArray tags;
    for (const auto& [title, tag] : entries) {
        titles.emplace_back(localized(title));
        tags.emplace_back(tag);
    }
    row.emplace(Keys::kPopUpMenuTitles, platform::Value(std::move(titles)));
    row.emplace(Keys::kPopUpMenuTags, platform::Value(std::move(tags)));
    return platform::Value(std::move(row));
}

inline platform::Value colorRow(std::optional<std::int64_t> order)
{
    RowOptions options;
    options.order = order;
    return platform::Value(
        baseRow(MNPropertyEditorClassNames::kColorHandleValueEditor, "colorHandle", "_Color", options));
}

// A stored number: a missing key reads 0, and so does one that is not a number.
inline float decodedFloat(platform::KeyedUnarchiver& coder, std::string_view key)
{
    const float value = coder.decodeFloat(key);
    return value == value ? value : 0.f;
}

inline double decodedDouble(platform::KeyedUnarchiver& coder, std::string_view key)
{
    const double value = coder.decodeDouble(key);
    return value == value ? value : 0.0;
}

// Equal values are no change; a value that is not a number never is one either.
inline bool unchanged(double old, double value)
{
    return !(value < old) && !(value > old);
}

inline float effectsScalingOf(const MNBaseObject* object)
{
    const float s = object ? object->effectsScaling() : 1.0f;
    return std::isfinite(s) ? s : 1.0f;
}

} // namespace MNShadowFilterSupport
