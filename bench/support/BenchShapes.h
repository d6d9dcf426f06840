#pragma once

// A shape of kind T filling `rect` of a canvas, added to it: the objects the canvas benchmarks
// draw, drag and rebuild.

#include "core/model/MNObjectsContainer.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <optional>

namespace benchsupport {

template <class T>
std::shared_ptr<T> addShape(const std::shared_ptr<MNObjectsContainer>& canvas, const platform::Rect& rect)
{
    auto object = std::make_shared<T>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
    object->setMaskTransform(
        platform::transformConcat(platform::transformMakeScale(rect.size.width, rect.size.height),
                                  platform::transformMakeTranslation(rect.origin.x, rect.origin.y)));
    canvas->addObject(object);
    return object;
}

} // namespace benchsupport
