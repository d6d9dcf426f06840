#pragma once

// Brackets a change of one key: will on construction, did on destruction, so every exit path
// of a setter closes the announcement.
//     void Shape::setOpacity(float v) { platform::ChangeAnnouncement a(this, "opacity"); m_opacity = v; }

#include "platform/foundation/Object.h"

#include <string>
#include <string_view>

namespace platform {

class ChangeAnnouncement {
public:
    ChangeAnnouncement(Object* object, std::string_view key) : m_object(object), m_key(key)
    {
        if (m_object)
            m_object->willChangeValueForKey(m_key);
    }
    ~ChangeAnnouncement()
    {
        if (m_object)
            m_object->didChangeValueForKey(m_key);
    }
    ChangeAnnouncement(const ChangeAnnouncement&) = delete;
    ChangeAnnouncement& operator=(const ChangeAnnouncement&) = delete;

private:
    Object* m_object;
    std::string m_key; // owned: the caller's key may be a temporary
};

} // namespace platform
