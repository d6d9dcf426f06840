#pragma once

// The owner of a gradient edited on the canvas (a fill, a border, a shadow ...), as the
// gradient editor sees it. The owner keeps the gradient's geometry as relative values under keys
// it names; the editor reads and writes them by key-value coding on the owner, so the owner's
// own setters (with undo and change reporting) store them. Only the first two operations are
// required; the others answer "not implemented" (nullopt or none) by default.

#include "core/modelbase/MNObjectCollections.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MNBaseObject;
class MNGradient;
class MNGradientSingleObjectToolsModeAdaptor;
class MNObjectsContainer;

class MNGradientSingleObjectToolsModeAdaptorDelegate {
public:
    virtual ~MNGradientSingleObjectToolsModeAdaptorDelegate() = default;

    virtual std::shared_ptr<MNGradient> gradientForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor& adaptor) const = 0;
    // The canvas whose space the handles are in.
    virtual std::shared_ptr<MNObjectsContainer>
    objectsContainerForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor& adaptor) const = 0;

    // Radial (true) or linear (false); without an answer the editor shows no handles.
    virtual std::optional<bool> isGradientForGradientAdaptorRadial(const MNGradientSingleObjectToolsModeAdaptor&) const
    {
        return std::nullopt;
    }
    // The gradient rectangle on the canvas (or in the object's local space when a transform
    // follows), for the canvas object whose style holds the owner.
    virtual std::optional<platform::Rect>
    gradientAdaptorRectForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>&) const
    {
        return std::nullopt;
    }
    // Maps rectangle points onto the canvas; none: the identity.
    virtual std::optional<platform::AffineTransform>
    gradientAdaptorPointTransformForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>&) const
    {
        return std::nullopt;
    }
    // Keys of the relative start and end point (point values), of the relative centre (point)
    // and of the relative radius (number).
    virtual std::optional<std::string> startPointKeyForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const
    {
        return std::nullopt;
    }
    virtual std::optional<std::string> endPointKeyForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const
    {
        return std::nullopt;
    }
    virtual std::optional<std::string> centerPointKeyForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const
    {
        return std::nullopt;
    }
    virtual std::optional<std::string> radiusKeyForGradientAdaptor(const MNGradientSingleObjectToolsModeAdaptor&) const
    {
        return std::nullopt;
    }

    // Owners that sit in a style answer these two for the editor: the canvas object to edit
    // for the canvas's selection (none: the editor edits without an object), and whether the
    // owner is still part of its style (none: always).
    virtual std::shared_ptr<MNBaseObject>
    associatedBaseObjectForGradientAdaptorWithSelectedObjects(const MNBaseObjectList&) const
    {
        return nullptr;
    }
    virtual std::optional<bool> isStillValidForGradientAdaptor() const { return std::nullopt; }
    // Told when the editor starts and stops editing the owner's gradient on a canvas.
    virtual void gradientAdaptorDidChangeIsInSingleObjectToolMode(bool) {}
    // A number that names the owner while it lives (the key under which a direction read from an
    // older document waits for its conversion); the owner's address unless it has a serial.
    virtual std::uint64_t gradientAdaptorIdentityNumber() const
    {
        return std::uint64_t(reinterpret_cast<std::uintptr_t>(this));
    }
};
