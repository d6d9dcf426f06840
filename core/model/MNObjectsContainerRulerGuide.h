#pragma once

// Minimal form until the ruler guides work lands.
// A ruler guide of a canvas: an upright line x = position when isHorizontal is YES, else the
// line y = position.

#include "platform/foundation/Object.h"

#include <memory>

class MNObjectsContainer;

class MNObjectsContainerRulerGuide : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNObjectsContainerRulerGuide> create(double position, bool isHorizontal);

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    std::shared_ptr<platform::Object> copy() const override;

    double position() const { return m_position; }
    void setPosition(double position) { m_position = position; }
    bool isHorizontal() const { return m_isHorizontal; }
    void setIsHorizontal(bool yes) { m_isHorizontal = yes; }
    std::shared_ptr<MNObjectsContainer> objectsContainer() const { return m_objectsContainer.lock(); }
    void setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) { m_objectsContainer = container; }

private:
    double m_position = 0;
    bool m_isHorizontal = false;
    std::weak_ptr<MNObjectsContainer> m_objectsContainer;
};
