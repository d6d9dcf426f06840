#pragma once

// What the programs that draw the shipped resource documents share: shapes placed on a frame
// (turned about its centre), members moved into a new group, and the drawn canvases rendered for
// a person to look at.

#include "core/compositor/MNCompositor.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <memory>
#include <optional>

namespace resourcedrawing {

using Canvas = std::shared_ptr<MNObjectsContainer>;

inline constexpr double kPi = 3.14159265358979323846;

// The unit square onto `frame`, turned by `degrees` about the frame's centre.
inline platform::AffineTransform frameTransform(const platform::Rect& frame, double degrees = 0)
{
    auto t = platform::transformMakeScale(frame.size.width, frame.size.height);
    t = platform::transformConcat(t, platform::transformMakeTranslation(-frame.size.width / 2, -frame.size.height / 2));
    t = platform::transformConcat(t, platform::transformMakeRotation(degrees * kPi / 180));
    return platform::transformConcat(
        t, platform::transformMakeTranslation(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2));
}

// A new shape of the class in the canvas, on the frame.
template <class T> std::shared_ptr<T> shape(const Canvas& canvas, const platform::Rect& frame, double degrees = 0)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setMaskTransform(frameTransform(frame, degrees));
    canvas->addObject(object);
    return object;
}

// The members taken out of the canvas's top level into a new group there; the first member
// ends at the bottom.
inline std::shared_ptr<MNGroupObject> groupOf(const Canvas& canvas, const MNBaseObjectList& members)
{
    auto group = MNGroupObject::create(canvas);
    for (const auto& member : members)
        canvas->removeObject(member);
    group->setSubObjects(members);
    canvas->addObject(group);
    return group;
}

// The whole canvas drawn by a fresh compositor at the scale; a null image when nothing drew.
inline platform::Image renderedCanvas(const Canvas& canvas, double scale)
{
    auto compositor = MNCompositor::create(canvas, nullptr, 0);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    compositor->setContentsScale(scale);
    auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(scale);
    compositor->teardown();
    return image ? image->createCGImageRef() : platform::Image();
}

} // namespace resourcedrawing
