/*
 * Builds the dictionaries that describe inspector rows and groups. editor() makes the basic row,
 * which slider() and positionPointRow() extend with further keys, and group() wraps finished rows
 * under a localised title. appendRowsToGroup() works afterwards on a finished list and finds its
 * group by the identifier that group() stored. The functions keep no state, and texts are looked
 * up on each call.
 */
#include "core/objects/MNPropertyDescriptionBuilder.h"

#include "platform/foundation/Bundle.h"

namespace MNPropertyDescriptionBuilder {

namespace Keys = MNPropertyDescriptionKeys;

std::string localized(const char* key)
{
    auto bundle = platform::Bundle::named("core");
    // Without the core bundle the key itself is returned, so a row still has some text.
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

// Only textKey is translated; targetKey is stored unchanged because it names the property the row
// edits.
platform::ValueDictionary editor(const char* editorClass, const char* targetKey, const char* textKey)
{
    return platform::ValueDictionary{{Keys::kPropertyEditorClassName, editorClass},
                                     {Keys::kValueTargetKey, targetKey},
                                     {Keys::kTextDescription, localized(textKey)}};
}

platform::ValueDictionary slider(const char* targetKey, const char* textKey, double minValue, double maxValue)
{
    platform::ValueDictionary row = editor(MNPropertyEditorClassNames::kSliderValueEditor, targetKey, textKey);
    // The limits are stored as doubles even for a whole-number property: 3 to 30 branches become
    // 3.0 and 30.0.
    row[Keys::kMinValue] = minValue;
    row[Keys::kMaxValue] = maxValue;
    return row;
}

platform::ValueDictionary group(const char* titleKey, const char* identifier, std::int64_t order,
                                platform::ValueArray rows)
{
    return platform::ValueDictionary{{Keys::kPropertyEditorClassName, MNPropertyEditorClassNames::kGroupValueEditor},
                                     {Keys::kTitle, localized(titleKey)},
                                     {Keys::kIdentifier, identifier},
                                     {Keys::kOrder, order},
                                     {Keys::kGroupValueDescriptionProperties, platform::Value(std::move(rows))}};
}

platform::ValueArray localizedTitles(std::initializer_list<const char*> keys)
{
    platform::ValueArray titles;
    for (const char* key : keys)
        titles.emplace_back(localized(key));
    return titles;
}

void appendRowsToGroup(platform::ValueArray& list, const char* identifier, platform::ValueArray rows)
{
    // The first group with the identifier takes the rows and ends the search. Entries that are not
    // dictionaries, or whose identifier is missing or not a string, are passed over.
    for (platform::Value& entry : list) {
        const platform::ValueDictionary* found = entry.asDictionary();
        if (!found)
            continue;
        auto named = found->find(Keys::kIdentifier);
        if (named == found->end() || !named->second.asString() || *named->second.asString() != identifier)
            continue;
        // The entry gives read access only, so its dictionary is copied, changed and put back.
        platform::ValueDictionary changed = *found;
        platform::ValueArray existing;
        // A group without a row array starts from an empty one, so the new rows become its first.
        if (auto it = changed.find(Keys::kGroupValueDescriptionProperties); it != changed.end() && it->second.asArray())
            existing = *it->second.asArray();
        for (platform::Value& row : rows)
            existing.push_back(std::move(row));
        changed[Keys::kGroupValueDescriptionProperties] = platform::Value(std::move(existing));
        // This replaces the dictionary that found points into, so found must not be used after it.
        entry = platform::Value(std::move(changed));
        return;
    }
}

platform::ValueDictionary positionPointRow(const char* targetKey, const char* textKey)
{
    platform::ValueDictionary row = editor(MNPropertyEditorClassNames::kPointValueEditor, targetKey, textKey);
    row[Keys::kUsesDeltaValuesForAdditionalValueTargets] = true;
    row[Keys::kUsageIdentifier] = "Position";
    return row;
}

} // namespace MNPropertyDescriptionBuilder
