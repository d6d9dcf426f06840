#pragma once

// Brackets a change of one key: will on construction, did on destruction, so every exit path
// of a setter closes the announcement.
//     void Shape::setOpacity(float v) { platform::ChangeAnnouncement a(this, "opacity"); m_opacity = v; }

#include "platform/foundation/Object.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class ChangeAnnouncement {
public:
    ChangeAnnouncement(Object* object, std::string_view key) : m_object(object), m_ownedKey(key), m_key(m_ownedKey)
    {
        if (m_object)
            m_object->willChangeValueForKey(m_key);
    }
    // A key written in the code lasts as long as the program and is not copied: most keys are
    // too long to be kept without an allocation, and some announcements are made for every
    // object of a large canvas.
    template <std::size_t N>
    ChangeAnnouncement(Object* object, const char (&key)[N]) : m_object(object), m_key(key)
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
    std::string m_ownedKey; // the caller's key may be a temporary
    std::string_view m_key;
};

} // namespace platform
