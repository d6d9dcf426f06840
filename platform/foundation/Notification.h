#pragma once

// One posted notification: its name, the object it is about (the sender) and a dictionary
// of extra information.

#include "platform/foundation/Value.h"

#include <memory>
#include <string>

namespace platform {

class Object;

struct Notification {
    std::string name;
    std::shared_ptr<Object> object;
    ValueDictionary userInfo;
};

} // namespace platform
