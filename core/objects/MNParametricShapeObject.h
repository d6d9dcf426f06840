#pragma once

// The base of the shapes whose settings are all listed in their parameter list
// (MNShapeParameters): creating, copying, archiving and taking over the settings of a recently
// inserted shape of the same kind walk that list, so a shape only lists its parameters, builds
// its outline and describes its inspector rows. A shape with a step of its own overrides the
// operation and calls this one.
//
// `Shape` names the shape itself; it makes this class a friend so that its private list is
// reachable here. The class registers no class of its own: archives and key-value coding see the
// shape directly under the configurable-shape base.

#include "core/objects/MNBaseConfigureablePathBasedRectObject.h"
#include "core/objects/MNShapeParameters.h"

#include <memory>
#include <optional>
#include <string>

template <class Shape>
class MNParametricShapeObject : public MNBaseConfigureablePathBasedRectObject {
public:
    // The base's creation, then every parameter's value at creation.
    void initWithObjectsContainerAndUniqueIdentifierIfAvailable(const std::shared_ptr<MNObjectsContainer>& container,
                                                                std::optional<std::string> uniqueIdentifier) override
    {
        MNBaseConfigureablePathBasedRectObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
            container, std::move(uniqueIdentifier));
        Shape::parameters().reset(shape());
    }

    // The base's copy, then the parameters through the setters.
    std::shared_ptr<platform::Object> copy() const override
    {
        auto made = std::dynamic_pointer_cast<Shape>(MNBaseConfigureablePathBasedRectObject::copy());
        if (!made)
            return nullptr;
        made->beginCopyWithZone();
        Shape::parameters().copy(shape(), *made);
        made->endCopyWithZone();
        return made;
    }

    // The parameters' keys, then the base's.
    void encodeWithCoder(platform::KeyedArchiver& coder) const override
    {
        Shape::parameters().encode(shape(), coder);
        MNBaseConfigureablePathBasedRectObject::encodeWithCoder(coder);
    }

    // Every key is read (an absent one gives 0 or NO); counts are clamped, numbers that are not
    // finite read as 0.
    void initWithCoder(platform::KeyedUnarchiver& coder) override
    {
        MNBaseConfigureablePathBasedRectObject::initWithCoder(coder);
        Shape::parameters().decode(shape(), coder);
    }

    // After the base, only from a shape of the same kind: its parameters through the setters.
    void copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(const std::shared_ptr<MNBaseObject>& other) override
    {
        MNBaseConfigureablePathBasedRectObject::copySuiteablePropertiesAfterAddFromRecentlyInsertedOtherObject(other);
        auto same = std::dynamic_pointer_cast<Shape>(other);
        if (!same)
            return;
        Shape::parameters().copy(*same, shape());
    }

private:
    Shape& shape() { return static_cast<Shape&>(*this); }
    const Shape& shape() const { return static_cast<const Shape&>(*this); }
};
