#pragma once

// Small builders for the property descriptions of the object kinds in this directory: one
// editor row, a slider row with its range, and a titled group of rows. Texts are looked up in
// the core "Localizable" table when the description is made.

#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <string>

namespace MNPropertyDescriptionBuilder {

// The text of a key of the core "Localizable" table (empty default).
std::string localized(const char* key);

// {PropertyEditorClassName, ValueTargetKey, TextDescription (localised)}.
platform::ValueDictionary editor(const char* editorClass, const char* targetKey, const char* textKey);

// A "SliderValueEditor" row with MinValue and MaxValue.
platform::ValueDictionary slider(const char* targetKey, const char* textKey, double minValue, double maxValue);

// A "GroupValueEditor" with a localised title, an identifier, its rows and an order.
platform::ValueDictionary group(const char* titleKey, const char* identifier, std::int64_t order,
                                platform::ValueArray rows);

// Localised texts of the keys, in order.
platform::ValueArray localizedTitles(std::initializer_list<const char*> keys);

// Appends rows to the properties of the group with `identifier` in `list` (nothing when absent).
void appendRowsToGroup(platform::ValueArray& list, const char* identifier, platform::ValueArray rows);

// A "PointValueEditor" row for a canvas position edited by deltas.
platform::ValueDictionary positionPointRow(const char* targetKey, const char* textKey);

} // namespace MNPropertyDescriptionBuilder
