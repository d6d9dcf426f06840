// The option editors of the colour-design suggestions, in the inspector's description format.

#include "core/presets/MNObjectsContainerColorDesignSuggestionGenerator.h"

#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/Bundle.h"

namespace {

using Generator = MNObjectsContainerColorDesignSuggestionGenerator;
using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;

// Both the editor captions and the menu titles get their lookup keys by putting this in front of a
// suffix, so "AutoFill" is looked up as
// "_MNObjectsContainerColorDesignSuggestionGenerator_AutoFill".
constexpr const char* kPrefix = "_MNObjectsContainerColorDesignSuggestionGenerator_";

std::string coreText(const std::string& key)
{
    const auto bundle = platform::Bundle::named("core");
    // With no "core" bundle the key itself becomes the text, so an editor still gets a caption.
    return bundle ? bundle->localizedStringForKey(key, "") : key;
}

// Fills in the three entries that every description here starts from: the editor's class, the key
// it edits and its caption. Callers add what their kind needs, such as slider bounds or menu
// entries.
ValueDictionary editor(const char* editorClass, const char* targetKey, const char* textSuffix)
{
    return ValueDictionary{{Keys::kPropertyEditorClassName, editorClass},
                           {Keys::kValueTargetKey, targetKey},
                           {Keys::kTextDescription, coreText(std::string(kPrefix) + textSuffix)}};
}

// Titles and tags are parallel arrays: the title at index i belongs to the tag at index i. Filling
// both in one loop keeps their lengths and order equal, which the pairing depends on.
ValueDictionary popUp(const char* targetKey, const char* textSuffix, const std::vector<Generator::OptionItem>& items)
{
    ValueDictionary description = editor(Editors::kPopUpValueEditor, targetKey, textSuffix);
    ValueArray titles;
    ValueArray tags;
    for (const auto& item : items) {
        // The items hold text keys, not texts. Looking them up here, on each call, keeps localised
        // text out of the static item lists.
        titles.emplace_back(coreText(item.titleKey));
        tags.emplace_back(item.tag);
    }
    description[Keys::kPopUpMenuTitles] = Value(std::move(titles));
    description[Keys::kPopUpMenuTags] = Value(std::move(tags));
    return description;
}

} // namespace

const std::vector<Generator::OptionItem>& Generator::colorHueSuggestionModeItems()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<OptionItem> items = [] {
        const std::vector<std::pair<std::int32_t, const char*>> table{
            {ColorWheelAdjustedColors, "ColorWheelAdjustedColors"},
            {CompletelyRandomColors, "CompletelyRandomColors"},
            {SepiaColors, "SepiaColors"},
            {CyanColors, "CyanColors"},
            {BlueColors, "BlueColors"},
            {GreenColors, "GreenColors"},
            {YellowColors, "YellowColors"},
            {RedColors, "RedColors"},
            {MagentaColors, "MagentaColors"},
            {BlueAndYellowColors, "BlueAndYellowColors"},
            {CyanAndGreenColors, "CyanAndGreenColors"},
            {MagentaAndYellowColors, "MagentaAndYellowColors"},
            {RedAndCyanColors, "RedAndCyanColors"},
        };
        std::vector<OptionItem> made;
        // The row order becomes the menu order, while the tag comes from the enumerator. Moving a
        // row therefore moves the menu entry without changing the number it stands for.
        // CyanColors, for example, gets a key ending in "ColorHueSuggestionMode_CyanColors".
        for (const auto& [tag, suffix] : table)
            made.push_back(OptionItem{tag, std::string(kPrefix) + "ColorHueSuggestionMode_" + suffix});
        return made;
    }();
    return items;
}

const std::vector<Generator::OptionItem>& Generator::autoFillModeItems()
{
    static const std::vector<OptionItem> items{
        {AutoFillNever, std::string(kPrefix) + "AutoFillMode_Never"},
        {AutoFillOnlyWhenNoObjectIsFilled, std::string(kPrefix) + "AutoFillMode_OnlyWhenNoObjectIsFilled"},
        {AutoFillAlways, std::string(kPrefix) + "AutoFillMode_Always"},
    };
    return items;
}

// Builds a new list on each call, in the order the editors are appended. The second argument of
// each helper is the key to edit and the third only picks the caption, so the two may differ, as
// with "autoFillMode" and "AutoFill".
platform::ValueArray Generator::propertyEditDictionaries() const
{
    ValueArray list;
    ValueDictionary count = editor(Editors::kSliderValueEditor, "suggestionsCount", "SuggestionsCount");
    count[Keys::kMinValue] = std::int64_t(1);
    count[Keys::kMaxValue] = std::int64_t(30);
    count[Keys::kContinuous] = false;
    list.emplace_back(std::move(count));

    ValueDictionary threshold = editor(Editors::kSliderValueEditor, "colorSimilarityThreshold", "ColorSimilarityThreshold");
    threshold[Keys::kMinValue] = std::int64_t(0);
    threshold[Keys::kMaxValue] = std::int64_t(1);
    threshold[Keys::kContinuous] = false;
    list.emplace_back(std::move(threshold));

    ValueDictionary hue = editor(Editors::kBoolValueEditor, "randomizeColorHue", "RandomizeColorHue");
    // The spacing flag starts a new group. The hue menu below goes without it and so stays with
    // this check box, just as the value check box stays with the saturation one.
    hue[Keys::kHasAdditionalSpacingToPrevious] = true;
    list.emplace_back(std::move(hue));

    list.emplace_back(popUp("colorHueSuggestionMode", "ColorHueSuggestionMode", colorHueSuggestionModeItems()));

    ValueDictionary saturation = editor(Editors::kBoolValueEditor, "randomizeColorSaturation", "RandomizeColorSaturation");
    saturation[Keys::kHasAdditionalSpacingToPrevious] = true;
    list.emplace_back(std::move(saturation));

    list.emplace_back(editor(Editors::kBoolValueEditor, "randomizeColorValue", "RandomizeColorValue"));

    ValueDictionary autoFill = popUp("autoFillMode", "AutoFill", autoFillModeItems());
    autoFill[Keys::kHasAdditionalSpacingToPrevious] = true;
    list.emplace_back(std::move(autoFill));
    return list;
}
