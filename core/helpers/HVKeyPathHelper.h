#pragma once

// Complex key paths: key-value coding paths whose components may pick one element out of a
// collection, as the configurable presets address the values they customise:
//
//   "document.allObjectsFromObjectsContainersIncludingSubObjects[userName=Text].textContainer.text"
//   "filterCollection.filters[**className=MNFillWithColorFilter].colorHandle"
//
// Every "." separates components (also inside brackets). A component key[sub] reads key and
// then picks: from a dictionary the entry named sub (even when sub holds "="); from an array
// with name=value the first element whose name equals value ("**className" is the element's
// class name; other "**" names never match; two "=" match nothing); otherwise the element at
// the integer index sub. Anything missing -- a key, an element, an index out of range -- gives
// null, never a crash.

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <string_view>

class HVKeyPathHelper {
public:
    static platform::Value valueForComplexKeyPath(const platform::Object& receiver, std::string_view keyPath);
    static platform::Value valueForComplexKeyPath(const platform::Value& receiver, std::string_view keyPath);
    // Sets the value with plain key-value coding for the last component (an ordinary key) on the
    // object the other components reach. Answers whether it was stored.
    static bool setValueForComplexKeyPath(platform::Object& receiver, const platform::Value& value,
                                          std::string_view keyPath);
};
