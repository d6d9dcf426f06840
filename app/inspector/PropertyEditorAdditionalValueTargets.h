#pragma once

// Repeats one edit on the other selected objects. Each other object comes with its own
// description list (index-aligned); the entry of that list's own level with the edited key says
// where the object takes the value (its ValueTarget, its ValueTargetKeyForAdditionalValueTargets)
// and whether it takes the change instead (UsesDeltaValuesForAdditionalValueTargets: a number
// or a point added to its own value). Values go in through key-value coding, so each object's
// setters register undo and report the change. No Qt.

#include "platform/foundation/Value.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {
class Object;
}

class PropertyEditorAdditionalValueTargets {
public:
    using ObjectList = std::vector<std::shared_ptr<platform::Object>>;
    using DescriptionLists = std::vector<platform::ValueArray>;

    // key: the key the editor wrote; value: the new value; change: the difference the editor
    // passes, or nothing. keyPathSuffixWithoutOwnKeyPath: for entries that name no
    // ValueTargetKeyForAdditionalValueTargets, a suffix appended to the key (".colorString" for a
    // colour handle, which must never receive a string itself); empty to use the key as is.
    // Objects without a matching entry, or that do not know the key path, are left alone.
    // Answers how many objects were written.
    static int changeValueForKey(const ObjectList& objects, const DescriptionLists& lists, std::string_view key,
                                 const platform::Value& value, const std::optional<platform::Value>& change,
                                 std::string_view keyPathSuffixWithoutOwnKeyPath = {});
};
