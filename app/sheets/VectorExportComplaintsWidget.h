#pragma once

// Minimal form until the export sheets land: the floating list of a canvas's objects that
// cannot be exported as pure vectors. The check itself belongs to the export work; until it
// exists the list says that no check is available, and choosing an object is wired through.

#include "core/canvas/qt/BaseFloatingWidget.h"

#include <functional>
#include <memory>

class MNBaseObject;
class MNObjectsContainer;

class VectorExportComplaintsWidget : public BaseFloatingWidget {
public:
    using RevealAction = std::function<void(const std::shared_ptr<MNBaseObject>&)>;

    void initWithObjectsContainerAndActionToRevealObject(const std::shared_ptr<MNObjectsContainer>& container,
                                                         RevealAction reveal);
    const std::shared_ptr<MNObjectsContainer>& objectsContainer() const { return m_objectsContainer; }
    // What choosing an object in the list does.
    void revealObject(const std::shared_ptr<MNBaseObject>& object) const;

protected:
    QWidget* createContentView(QWidget* parent) override;

private:
    std::shared_ptr<MNObjectsContainer> m_objectsContainer;
    RevealAction m_reveal;
};
