#pragma once

// The holder of an image pattern edited on the canvas (the pattern fill), as the pattern editor
// sees it. The first three operations are required. A holder that places its pattern answers
// `supportsPatternGeometry` with true and the four geometry operations (anchor point and the
// two stretch lengths, in canvas units); the others get no handles.

#include "core/modelbase/MNObjectCollections.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <optional>

class MNBaseObject;
class MNObjectsContainer;
class MNPattern;
class MNPatternSingleObjectToolsModeAdaptor;

class MNPatternSingleObjectToolsModeAdaptorDelegate {
public:
    using Adaptor = MNPatternSingleObjectToolsModeAdaptor;
    using EditedObject = std::shared_ptr<MNBaseObject>;

    virtual ~MNPatternSingleObjectToolsModeAdaptorDelegate() = default;

    virtual std::shared_ptr<MNPattern> currentlySelectedPatternForAdaptor(const Adaptor& adaptor) const = 0;
    virtual void assignNewPatternFromAdaptor(const std::shared_ptr<MNPattern>& pattern, const Adaptor& adaptor) = 0;
    virtual std::shared_ptr<MNObjectsContainer> objectsContainerForPatternAdaptor(const Adaptor& adaptor) const = 0;

    virtual bool supportsPatternGeometry() const { return false; }
    virtual platform::Point canvasAnchorPointForPatternForAdaptorForAssociatedBaseObject(const Adaptor&, const EditedObject&) const
    {
        return platform::Point(0, 0);
    }
    virtual void setNewPatternAnchorPointForAdaptorForAssociatedBaseObject(platform::Point, const Adaptor&, const EditedObject&) {}
    virtual double xPatternStretchLengthForAdaptorForAssociatedBaseObject(const Adaptor&, const EditedObject&) const { return 0; }
    virtual void setXPatternStretchLengthForAdaptorForAssociatedBaseObject(double, const Adaptor&, const EditedObject&) {}
    virtual double yPatternStretchLengthForAdaptorForAssociatedBaseObject(const Adaptor&, const EditedObject&) const { return 0; }
    virtual void setYPatternStretchLengthForAdaptorForAssociatedBaseObject(double, const Adaptor&, const EditedObject&) {}

    // Holders that sit in a style: the canvas object to edit for the canvas's selection (none:
    // no handles), and whether the holder is still part of its style (none: always).
    virtual EditedObject associatedBaseObjectForPatternAdaptorWithSelectedObjects(const MNBaseObjectList&) const { return nullptr; }
    virtual std::optional<bool> isStillValidForPatternAdaptor() const { return std::nullopt; }
};
