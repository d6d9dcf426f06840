#pragma once

// What the freeform gradient editor asks of the owner of the gradient it edits (the freeform
// gradient fill).

#include "platform/graphics/Geometry.h"

#include <memory>
#include <optional>

class MNBaseObject;
class MNFreeformGradient;
class MNFreeformGradientSingleObjectToolsModeAdaptor;
class MNObjectsContainer;

class MNFreeformGradientSingleObjectToolsModeAdaptorDelegate {
public:
    virtual ~MNFreeformGradientSingleObjectToolsModeAdaptorDelegate() = default;
    // Asked afresh every time.
    virtual std::shared_ptr<MNFreeformGradient> gradientForGradientAdaptor(const MNFreeformGradientSingleObjectToolsModeAdaptor&) const = 0;
    virtual std::shared_ptr<MNObjectsContainer>
    objectsContainerForGradientAdaptor(const MNFreeformGradientSingleObjectToolsModeAdaptor&) const = 0;
    // The rectangle relative points refer to, in canvas space (before the transform below).
    virtual platform::Rect freeformGradientAdaptorRectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const = 0;
    // Maps the rectangle's points onto the canvas; none answers the identity.
    virtual std::optional<platform::AffineTransform>
    freeformGradientAdaptorPointTransformForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>&) const
    {
        return std::nullopt;
    }
    // The object of the owner's style to edit for the canvas's selection; none outside a style.
    virtual std::shared_ptr<MNBaseObject>
    freeformGradientAdaptorAssociatedBaseObjectWithSelectedObjects(const std::vector<std::shared_ptr<MNBaseObject>>&) const
    {
        return nullptr;
    }
    // Whether the owner is still where the editor found it (a filter still in its style); none: yes.
    virtual std::optional<bool> isStillValidForFreeformGradientAdaptor() const { return std::nullopt; }
    virtual void freeformGradientAdaptorDidChangeIsInSingleObjectToolMode(bool) {}
};
