#pragma once

// Checks every object kind's property descriptions: each "ValueTargetKey" and
// "ValueEnabledKey", at any depth of nested group editors, must name a key that the object's
// key-value coding knows. Call it from the tests of every kind that describes its properties:
//
//   modeltest::expectEveryDescribedKeyResolves(*object);

#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/modelbase/MNTimelineAnimateableObject.h"
#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace modeltest {

// Every target and enabled key named in the descriptions, depth first.
inline void collectDescribedKeys(const platform::ValueArray& descriptions, std::vector<std::string>& keys,
                                 int depth = 0)
{
    if (depth > 32)
        return;
    for (const platform::Value& entry : descriptions) {
        const platform::ValueDictionary* description = entry.asDictionary();
        if (!description)
            continue;
        for (const char* key : {MNPropertyDescriptionKeys::kValueTargetKey, MNPropertyDescriptionKeys::kValueEnabledKey}) {
            auto it = description->find(key);
            if (it != description->end() && it->second.asString())
                keys.push_back(*it->second.asString());
        }
        auto nested = description->find(MNPropertyDescriptionKeys::kGroupValueDescriptionProperties);
        if (nested != description->end() && nested->second.asArray())
            collectDescribedKeys(*nested->second.asArray(), keys, depth + 1);
    }
}

// Answers the keys it checked, so a caller can also assert that the keys it expects are there.
inline std::vector<std::string> expectEveryDescribedKeyResolves(const MNTimelineAnimateableObject& object)
{
    std::vector<std::string> keys;
    collectDescribedKeys(object.propertyEditDictionaries(), keys);
    for (const auto& key : keys) {
        EXPECT_TRUE(object.respondsToKey(key)) << object.className() << " does not know the described key " << key;
        if (object.respondsToKey(key))
            object.valueForKey(key); // must not log an unknown key
    }
    return keys;
}

} // namespace modeltest
