/*
 * Assembles property-editor rows as dictionaries: row() lays down the three entries common to the
 * editors here, and slider, checkBox, popUp and blendModeRow add their own and wrap the result in
 * a Value. The static blend-mode table feeds both the pop-up and blendModeToDraw, so what can be
 * chosen and what is drawn stay in step.
 */
#pragma once

// The editor rows the embedded-document fill and border share.

#include "core/filters/MNFilterParameterSupport.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"

#include "platform/foundation/Value.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace MNEmbeddedDocumentFilterRows {

// Extras of a slider row; a field left at its default adds no entry to the dictionary. Call sites
// use designated initializers, which must follow the order of declaration here.
struct Options {
    bool length = false;
    const char* enabledKey = nullptr;
    bool spacingToPrevious = false;
};

// The key is the name the filter registers its property under; textKey is looked up first, so the
// row carries the translated text.
inline platform::ValueDictionary row(const char* editor, const char* key, const char* textKey)
{
    namespace Keys = MNPropertyDescriptionKeys;
    return platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, editor},
        {Keys::kValueTargetKey, key},
        {Keys::kTextDescription, MNFilterParameterSupport::localized(textKey)},
    };
}

inline platform::Value slider(const char* key, const char* textKey, double minimum, double maximum, Options options = {})
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto made = row(MNPropertyEditorClassNames::kSliderValueEditor, key, textKey);
    made.emplace(Keys::kMinValue, platform::Value(minimum));
    made.emplace(Keys::kMaxValue, platform::Value(maximum));
    if (options.length)
        made.emplace(Keys::kUsageIdentifier, "Length");
    if (options.enabledKey)
        made.emplace(Keys::kValueEnabledKey, options.enabledKey);
    if (options.spacingToPrevious)
        made.emplace(Keys::kHasAdditionalSpacingToPrevious, true);
    return platform::Value(std::move(made));
}

inline platform::Value checkBox(const char* key, const char* textKey, bool spacingToPrevious = false)
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto made = row(MNPropertyEditorClassNames::kBoolValueEditor, key, textKey);
    if (spacingToPrevious)
        made.emplace(Keys::kHasAdditionalSpacingToPrevious, true);
    return platform::Value(std::move(made));
}

// A pop-up whose entries stand for 0, 1, 2 ...
inline platform::Value popUp(const char* key, const char* textKey, std::vector<const char*> titleKeys, bool animateable = true)
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto made = row(MNPropertyEditorClassNames::kPopUpValueEditor, key, textKey);
    platform::ValueArray titles;
    for (const char* title : titleKeys)
        titles.emplace_back(MNFilterParameterSupport::localized(title));
    made.emplace(Keys::kPopUpMenuTitles, platform::Value(std::move(titles)));
    if (!animateable)
        made.emplace(Keys::kIsAnimateable, false);
    return platform::Value(std::move(made));
}

// The blend modes the copies can be drawn with; "---" separates groups.
inline const std::vector<std::pair<const char*, std::int32_t>>& blendModes()
{
    // A tag of -1 marks a separator. The other tags are the stored blendMode numbers and are
    // independent of position: the entry at index 3 stands for 27. Entries can be reordered
    // freely, but changing a number changes what stored values mean.
    static const std::vector<std::pair<const char*, std::int32_t>> modes{
        {"_BlendMode_Normal", 0},    {"---", -1},  {"_BlendMode_Screen", 2},    {"_BlendMode_Add", 27},
        {"_BlendMode_Multiply", 1},  {"---", -1},  {"_BlendMode_Overlay", 3},   {"_BlendMode_SoftLight", 8},
        {"_BlendMode_HardLight", 9}, {"---", -1},  {"_BlendMode_Color", 14}};
    return modes;
}

// The mode a copy is drawn with: one the pop-up offers, anything else as normal.
inline std::int32_t blendModeToDraw(std::int32_t mode)
{
    // The tag >= 0 test keeps a stored -1 from matching a separator: 27 gives 27, while 5 and -1
    // both give 0.
    for (const auto& [title, tag] : blendModes())
        if (tag >= 0 && tag == mode)
            return mode;
    return 0;
}

inline platform::Value blendModeRow()
{
    namespace Keys = MNPropertyDescriptionKeys;
    auto made = row(MNPropertyEditorClassNames::kPopUpValueEditor, "blendMode", "_BlendMode");
    platform::ValueArray titles;
    platform::ValueArray tags;
    // Entry i of the titles belongs to entry i of the tags, so a separator takes a place in both
    // arrays.
    for (const auto& [title, tag] : blendModes()) {
        titles.emplace_back(tag < 0 ? std::string(title) : MNFilterParameterSupport::localized(title));
        tags.emplace_back(std::int64_t(tag));
    }
    made.emplace(Keys::kPopUpMenuTitles, platform::Value(std::move(titles)));
    made.emplace(Keys::kPopUpMenuTags, platform::Value(std::move(tags)));
    return platform::Value(std::move(made));
}

} // namespace MNEmbeddedDocumentFilterRows
