#pragma once

// A ruler guide of a canvas: the upright line x = position when isHorizontal is YES (dragged
// out of the left or right ruler), else the line y = position. Moves are undoable through the
// canvas's undo manager and reported to the canvas's delegates at once; a guide without a
// canvas changes silently.

#include "platform/foundation/Object.h"

#include <memory>

class MNObjectsContainer;

class MNObjectsContainerRulerGuide : public platform::Object {
public:
    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    static std::shared_ptr<MNObjectsContainerRulerGuide> create(double position = 0, bool isHorizontal = false);

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    void initWithCoder(platform::KeyedUnarchiver& coder) override;
    // Position and orientation; the canvas is set by whoever adds the copy.
    std::shared_ptr<platform::Object> copy() const override;

    double position() const { return m_position; }
    void setPosition(double position);
    bool isHorizontal() const { return m_isHorizontal; }
    void setIsHorizontal(bool yes);
    std::shared_ptr<MNObjectsContainer> objectsContainer() const { return m_objectsContainer.lock(); }
    void setObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container) { m_objectsContainer = container; }

private:
    double m_position = 0;
    bool m_isHorizontal = false;
    std::weak_ptr<MNObjectsContainer> m_objectsContainer; // back reference
};
