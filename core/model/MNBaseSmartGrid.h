#pragma once

// Minimal form until the smart grids work lands.
// The base of the guide layouts attached to a canvas; it tells the canvas when a setting
// changes so that the views redraw it.

#include "platform/foundation/Object.h"

#include <memory>
#include <string>

class MNObjectsContainer;

class MNBaseSmartGrid : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNBaseSmartGrid> create();

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // Same class, same settings, no canvas.
    std::shared_ptr<platform::Object> copy() const override;

    bool floatsAboveObjects() const { return m_floatsAboveObjects; }
    void setFloatsAboveObjects(bool yes);
    std::shared_ptr<MNObjectsContainer> objectsContainer() const { return m_objectsContainer.lock(); }
    void setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) { m_objectsContainer = container; }

    static std::string title() { return "NO TITLE SET"; }

private:
    std::weak_ptr<MNObjectsContainer> m_objectsContainer;
    bool m_floatsAboveObjects = false;
};
