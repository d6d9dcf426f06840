#include "core/objects/MNPropertyDescriptionBuilder.h"

#include "platform/foundation/Bundle.h"

namespace MNPropertyDescriptionBuilder {

namespace Keys = MNPropertyDescriptionKeys;

std::string localized(const char* key)
{
    auto bundle = platform::Bundle::named("core");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

platform::ValueDictionary editor(const char* editorClass, const char* targetKey, const char* textKey)
{
    return platform::ValueDictionary{{Keys::kPropertyEditorClassName, editorClass},
                                     {Keys::kValueTargetKey, targetKey},
                                     {Keys::kTextDescription, localized(textKey)}};
}

platform::ValueDictionary slider(const char* targetKey, const char* textKey, double minValue, double maxValue)
{
    platform::ValueDictionary row = editor(MNPropertyEditorClassNames::kSliderValueEditor, targetKey, textKey);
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

} // namespace MNPropertyDescriptionBuilder
