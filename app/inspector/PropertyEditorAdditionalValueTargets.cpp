/*
 * Applies an edit to further objects, pairing each with the description list at the same index.
 * For each pair it finds the matching entry, settles the receiver and the key path, checks that
 * the path is known, and then writes either the new value or the receiver's own value plus the
 * change. An object that fails a step is skipped without stopping the rest.
 */
#include "app/inspector/PropertyEditorAdditionalValueTargets.h"

#include "app/inspector/PropertyDescription.h"
#include "core/helpers/HelperLog.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "platform/foundation/Object.h"

#include <algorithm>
#include <string>

namespace Keys = MNPropertyDescriptionKeys;
using platform::Value;

int PropertyEditorAdditionalValueTargets::changeValueForKey(const ObjectList& objects, const DescriptionLists& lists,
                                                            std::string_view key, const Value& value,
                                                            const std::optional<Value>& change,
                                                            std::string_view keyPathSuffixWithoutOwnKeyPath)
{
    int written = 0;
    // The shorter of the two lists sets the limit, so objects without a description list are not
    // touched.
    const std::size_t count = std::min(objects.size(), lists.size());
    for (std::size_t i = 0; i < count; ++i) {
        const platform::ValueDictionary* entry = PropertyDescription::firstEntryWithValueTargetKey(lists[i], key);
        if (!entry)
            continue;
        // The entry's own target comes first; the selected object itself is the fallback.
        std::shared_ptr<platform::Object> receiver = PropertyDescription::valueTarget(*entry);
        if (!receiver)
            receiver = objects[i];
        if (!receiver)
            continue;
        std::string keyPath;
        // An own key path replaces the key entirely and gets no suffix. Otherwise key "color" with
        // suffix ".colorString" gives "color.colorString".
        if (auto own = PropertyDescription::string(*entry, Keys::kValueTargetKeyForAdditionalValueTargets))
            keyPath = *own;
        else
            keyPath = std::string(key) + std::string(keyPathSuffixWithoutOwnKeyPath);
        // Tested before any read or write through the path, since selected objects may be of
        // different kinds.
        if (!PropertyDescription::objectKnowsKeyPath(receiver.get(), keyPath)) {
            HelperLog::systemLog("The other selected object " + receiver->description() + " has no key path \"" +
                                 keyPath + "\"; it is left alone");
            continue;
        }
        Value newValue = value;
        // Without a change, even an entry that uses delta values takes the new value as it is.
        if (change && PropertyDescription::boolean(*entry, Keys::kUsesDeltaValuesForAdditionalValueTargets)) {
            const Value current = receiver->valueForKeyPath(keyPath);
            if (change->isNumber() && current.isNumber()) {
                // A receiver at 10 with a change of 2.5 gets 12.5, whatever the new value is. The
                // sum is made in double and then narrowed to float.
                newValue = Value(static_cast<float>(current.doubleValue() + change->doubleValue()));
            } else if (current.asPoint() && change->asPoint()) {
                newValue = Value(platform::Point(current.asPoint()->x + change->asPoint()->x,
                                                 current.asPoint()->y + change->asPoint()->y));
            } else if (current.asSize() && change->asPoint()) {
                // A scale is kept as a size and changes as a point does.
                newValue = Value(platform::Size(current.asSize()->width + change->asPoint()->x,
                                                current.asSize()->height + change->asPoint()->y));
            } else {
                // When the kinds do not fit together the object keeps its value; writing the
                // absolute value would break the relative edit.
                continue;
            }
        }
        // Only writes that report success are counted.
        if (receiver->setValueForKeyPath(newValue, keyPath))
            ++written;
    }
    return written;
}
