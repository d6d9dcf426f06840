#pragma once

// Minimal form until the labels work lands.
// A label that objects of a canvas may carry: identifier, title and colour.

#include "core/model/MNChangeManagerAwareObject.h"

#include "platform/graphics/Color.h"

#include <memory>
#include <string>
#include <vector>

class MNBaseObject;

class MNLabel : public MNChangeManagerAwareObject {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNLabel> create(const std::string& title, const platform::Color& color);

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // An independent label with the same identifier, title and colour.
    std::shared_ptr<platform::Object> copy() const override;
    std::shared_ptr<MNObjectsChangeManager> changeManager() const override { return nullptr; }

    const std::string& uniqueIdentifier() const { return m_uniqueIdentifier; }
    void setUniqueIdentifier(const std::string& identifier) { m_uniqueIdentifier = identifier; }
    const std::string& title() const { return m_title; }
    void setTitle(const std::string& title) { m_title = title; }
    const platform::Color& platformColor() const { return m_platformColor; }
    void setPlatformColor(const platform::Color& color) { m_platformColor = color; }

    // Assignment to objects (MNLabel_Assignment.cpp): undoable, tells the object through
    // labelHasBeenAssignedByLabelObject.
    void assignLabelToObject(const std::shared_ptr<MNBaseObject>& object);
    void removeLabelFromObject(const std::shared_ptr<MNBaseObject>& object);
    // The live objects carrying this label, in assignment order.
    std::vector<std::shared_ptr<MNBaseObject>> labeledObjects() const;

private:
    void restoreLabeledObjects(const std::vector<std::weak_ptr<MNBaseObject>>& objects);

    std::vector<std::weak_ptr<MNBaseObject>> m_labeledObjects;
    std::string m_uniqueIdentifier;
    std::string m_title;
    platform::Color m_platformColor = platform::Color::rgb(0.5, 0.5, 0.5, 1);
};
