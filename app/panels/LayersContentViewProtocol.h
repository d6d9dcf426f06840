#pragma once

// What other parts of the window ask of the layers panel: whether an object's row is in view,
// and to bring it into view. The layers panel answers it; a window without one offers no
// reveal command.

#include <memory>

class MNBaseObject;

class LayersContentViewProtocol {
public:
    virtual ~LayersContentViewProtocol() = default;
    virtual bool isRowForObjectVisible(const std::shared_ptr<MNBaseObject>& object) const = 0;
    // Expands the enclosing groups and scrolls to the object's row.
    virtual void revealObject(const std::shared_ptr<MNBaseObject>& object) = 0;
};
