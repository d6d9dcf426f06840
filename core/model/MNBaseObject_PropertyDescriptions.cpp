// The editors every canvas object shows in the inspector: the general group and, for objects
// that can carry a brush, the brush group.

#include "core/model/MNBaseObject.h"

#include "core/model/MNLabel.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/Bundle.h"

#include <cstdint>

namespace {
using platform::Value;
using platform::ValueArray;
using platform::ValueDictionary;
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;

// Asks the core bundle on each call and keeps no result, so a description carries the text that
// was current when it was built.
std::string localized(const char* key)
{
    return platform::Bundle::named("core")->localizedStringForKey(key, "");
}

// Fills in the entries shared by the simple editors; callers write ranges, enabling keys or a
// usage into the returned dictionary afterwards. The text argument is a lookup key and is
// translated here, while the target key is stored unchanged, because
// displayNameInTimelineForPropertyKey compares it with property names.
ValueDictionary editor(const char* editorClass, const char* targetKey, const char* textKey)
{
    return ValueDictionary{{Keys::kPropertyEditorClassName, editorClass},
                           {Keys::kValueTargetKey, targetKey},
                           {Keys::kTextDescription, localized(textKey)}};
}

// Title key (or the separator title) and tag of each blend-mode entry, in menu order.
struct BlendModeEntry {
    // Translated only when the tag is not negative.
    const char* title;
    // A negative tag marks a separator; other values are passed on as the tag of the menu item.
    std::int64_t tag;
};
// Tags are independent of position: Add has 27 yet stands before Multiply with 1. To reorder the
// menu, move whole pairs and leave the numbers alone.
constexpr BlendModeEntry kBlendModeEntries[] = {
    {"_BlendMode_Normal", 0},   {Editors::kPopUpSeparatorTitle, -1}, {"_BlendMode_Screen", 2},
    {"_BlendMode_Add", 27},     {"_BlendMode_Multiply", 1},          {Editors::kPopUpSeparatorTitle, -1},
    {"_BlendMode_Overlay", 3},  {"_BlendMode_SoftLight", 8},         {"_BlendMode_HardLight", 9},
    {Editors::kPopUpSeparatorTitle, -1}, {"_BlendMode_Color", 14},
};

ValueDictionary blendModeEditor()
{
    ValueDictionary description = editor(Editors::kPopUpValueEditor, "blendMode", "_BlendMode");
    ValueArray titles;
    ValueArray tags;
    // Each entry, separators included, adds one element to both arrays, so equal indexes belong
    // together: index 1 is a separator with -1, index 2 is Screen with 2, index 3 is Add with 27.
    // Skipping separators in one array would shift every later tag.
    for (const auto& entry : kBlendModeEntries) {
        titles.emplace_back(entry.tag < 0 ? std::string(entry.title) : localized(entry.title));
        tags.emplace_back(entry.tag);
    }
    description[Keys::kPopUpMenuTitles] = Value(std::move(titles));
    description[Keys::kPopUpMenuTags] = Value(std::move(tags));
    // A sub-object that combines with the ones below it is never blended.
    description[Keys::kValueEnabledKey] = "doesNotHaveSpecialEnclosingGroupCombineMode";
    return description;
}

// Wraps finished editors in one group entry. The title is translated but the identifier is not, so
// code that looks for a group should use the identifier. A group has no target key of its own.
ValueDictionary group(const char* titleKey, const char* identifier, std::int64_t order, ValueArray editors)
{
    return ValueDictionary{{Keys::kPropertyEditorClassName, Editors::kGroupValueEditor},
                           {Keys::kTitle, localized(titleKey)},
                           {Keys::kGroupValueDescriptionProperties, Value(std::move(editors))},
                           {Keys::kIdentifier, identifier},
                           {Keys::kOrder, order}};
}
} // namespace

// Builds the list anew on each call, because the label editor depends on the current container and
// two parts depend on what the object supports.
platform::ValueArray MNBaseObject::customPropertyEditDictionaries() const
{
    ValueArray general;
    {
        ValueDictionary opacity = editor(Editors::kSliderValueEditor, "opacity", "_Opacity");
        opacity[Keys::kMinValue] = 0.0f;
        opacity[Keys::kMaxValue] = 1.0f;
        general.emplace_back(std::move(opacity));
    }
    if (classSupportsEffectScaling()) {
        ValueDictionary scaling = editor(Editors::kSliderValueEditor, "effectsScaling", "_EffectsScaling");
        scaling[Keys::kMinValue] = 0.1f;
        scaling[Keys::kMaxValue] = 3.0f;
        general.emplace_back(std::move(scaling));
    }
    {
        ValueDictionary name = editor(Editors::kStringValueEditor, "userName", "_LayerName");
        name[Keys::kIsAnimateable] = false;
        general.emplace_back(std::move(name));
    }
    // The label description is made for the container the object is in at this moment, so a stored
    // list can be out of date once the object moves to another canvas.
    general.emplace_back(MNLabel::assignLabelPropertyEditDictionaryForObjectsContainer(objectsContainer()));
    general.emplace_back(blendModeEditor());
    general.emplace_back(editor(Editors::kBoolValueEditor, "enabled", "_Enabled"));

    ValueArray list;
    // The editors are moved into the group here; anything meant for the general group has to be
    // appended before this line.
    list.emplace_back(group("_GeneralHeadline", "GeneralGroup", 1000, std::move(general)));

    if (supportsBrush()) {
        ValueArray brush;
        brush.emplace_back(editor(Editors::kBoolValueEditor, "brushEnabled", "_BrushEnabled"));
        // Carries only a placeholder type, with no editor class, target key or text, so code
        // walking the group must not expect those keys in every entry.
        brush.emplace_back(ValueDictionary{{Keys::kPlaceholderType, Editors::kEditBrushButtonPlaceholder}});
        ValueDictionary width = editor(Editors::kSliderValueEditor, "brushWidth", "_BrushWidth");
        width[Keys::kMinValue] = 0.1f;
        width[Keys::kMaxValue] = 50.0f;
        // Width, overlap and reverse are tied to this key; the brushEnabled switch above has no
        // enabling key.
        width[Keys::kValueEnabledKey] = "isInBrushMode";
        width[Keys::kUsageIdentifier] = "Length";
        brush.emplace_back(std::move(width));
        ValueDictionary overlap =
            editor(Editors::kBoolValueEditor, "dropCollidingSegmentsWhenApplyingBrush", "_PreventBrushOverlap");
        overlap[Keys::kValueEnabledKey] = "isInBrushMode";
        brush.emplace_back(std::move(overlap));
        ValueDictionary reverse = editor(Editors::kBoolValueEditor, "reverseBrush", "_ReverseBrush");
        reverse[Keys::kValueEnabledKey] = "isInBrushMode";
        brush.emplace_back(std::move(reverse));
        list.emplace_back(group("_BrushHeadline", "Brush", -1000, std::move(brush)));
    }
    return list;
}

platform::ValueArray MNBaseObject::propertyEditDictionaries() const
{
    return customPropertyEditDictionaries();
}

// Returns the text of the first entry whose target key equals the given one. Groups made by
// group() have no target key and are passed over, so an entry matches only when a list holds it
// outside a group.
std::string MNBaseObject::displayNameInTimelineForPropertyKey(std::string_view key) const
{
    // Only the top level is searched: kinds whose animated properties sit inside groups answer
    // this themselves.
    for (const Value& entry : propertyEditDictionaries()) {
        const ValueDictionary* description = entry.asDictionary();
        if (!description)
            continue;
        auto target = description->find(Keys::kValueTargetKey);
        // The string check has to come before the comparison, which dereferences the pointer;
        // entries with no target or a target of another type are skipped.
        if (target == description->end() || !target->second.asString() || *target->second.asString() != key)
            continue;
        auto text = description->find(Keys::kTextDescription);
        if (text != description->end() && text->second.asString())
            return *text->second.asString();
        // A matching entry without a text ends the search with an empty string, which callers can
        // tell from the message for an unknown key.
        return std::string();
    }
    return "Value key not found!";
}
