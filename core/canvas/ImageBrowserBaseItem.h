#pragma once

// One entry of an image browser: a thumbnail or a group header. Clients make the items, keep
// them, and find them again by their identifier, represented object or user info. The browser
// tells items apart by identity (the same item object listed twice is one entry), and keeps a
// view per item object, so an item that stays in the list keeps its view, image and badge.

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

#include <optional>
#include <string>

class ImageBrowserBaseItem : public platform::Object
{
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // The client's key for itemWithIdentifier; none by default.
    const std::optional<std::string>& identifier() const { return m_identifier; }
    void setIdentifier(std::optional<std::string> identifier) { m_identifier = std::move(identifier); }
    // Any client value; an object value is found again by identity, others by equality.
    const platform::Value& representedObject() const { return m_representedObject; }
    void setRepresentedObject(platform::Value object) { m_representedObject = std::move(object); }
    const platform::Value& userInfo() const { return m_userInfo; }
    void setUserInfo(platform::Value userInfo) { m_userInfo = std::move(userInfo); }

    // Whether the value is "the very object" of the item's field: the same object for object
    // values, an equal value for plain values (they have no identity of their own).
    static bool isSameValue(const platform::Value& a, const platform::Value& b);

private:
    std::optional<std::string> m_identifier;
    platform::Value m_representedObject;
    platform::Value m_userInfo;
};
