#pragma once

// A canvas for the fill tests: shapes, images and groups placed by canvas rect, a compositor of
// either family that renders them, and lookups of the planes a filter made.

#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNBaseFillFilter.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNBaseAffineTransformObject.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNImageObject.h"
#include "core/objects/MNRectObject.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "tests/support/PictureTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace filltest {

using namespace picturetest;

using Plane = MNCompositorObjectRepresentationBasePlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using Representation = MNCompositorBaseObjectRepresentation;

// Premultiplied B, G, R, A of the pixel at (x, y), y counted from the bottom row.
inline std::array<int, 4> bgraAt(const platform::Image& image, int x, int y)
{
    const platform::Image bgra = image.convertedToBGRA();
    const int row = bgra.height() - 1 - y;
    const std::uint8_t* p = bgra.data() + std::size_t(row) * bgra.bytesPerRow() + std::size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline bool near(const std::array<int, 4>& pixel, std::array<int, 4> expected, int tolerance = 2)
{
    for (int i = 0; i < 4; ++i)
        if (std::abs(pixel[i] - expected[i]) > tolerance)
            return false;
    return true;
}

// A picture of w x h pixels in one premultiplied colour (B, G, R, A bytes).
inline platform::Image solidImage(int width, int height, std::array<std::uint8_t, 4> bgra)
{
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 4)
        std::copy(bgra.begin(), bgra.end(), bytes.begin() + std::ptrdiff_t(i));
    return platform::Image::createBGRAFromBytes(bytes.data(), width, height);
}

struct Canvas {
    std::shared_ptr<MNObjectsContainer> container = MNObjectsContainer::create();
    std::shared_ptr<platform::UndoManager> undo = std::make_shared<platform::UndoManager>();

    explicit Canvas(platform::Size size = {200, 200})
    {
        undo->setGroupsByEvent(false);
        container->setUndoManager(undo);
        container->setSize(size);
    }
    ~Canvas()
    {
        undo->removeAllActions();
        container->teardown();
    }

    template <class T> std::shared_ptr<T> place(const platform::Rect& frame, bool add = true)
    {
        auto object = std::make_shared<T>();
        object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
        object->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x,
                                                           frame.origin.y));
        if (add)
            container->addObject(object);
        return object;
    }
    std::shared_ptr<MNImageObject> placeImage(const platform::Rect& frame, const platform::Image& image)
    {
        auto object = place<MNImageObject>(frame, false);
        object->setImageRef(image);
        object->setMaskTransform(platform::AffineTransform(frame.size.width, 0, 0, frame.size.height, frame.origin.x,
                                                           frame.origin.y));
        container->addObject(object);
        return object;
    }
    // Appends the filter to the object's style (enabled, as the user's filter would be).
    static void addFilter(const std::shared_ptr<MNBaseObject>& object, const std::shared_ptr<MNBaseFilter>& filter)
    {
        filter->setEnabled(true);
        auto filters = object->filterCollection()->filters();
        filters.push_back(filter);
        object->filterCollection()->setFilters(filters);
    }
    // A compositor that rebuilds on request only: 0 cairo contexts, 1 accelerated contexts.
    std::shared_ptr<MNCompositor> compositor(std::int32_t optimizationMode = 0, std::int32_t renderingMode = 0)
    {
        auto made = MNCompositor::create(container, nullptr, optimizationMode);
        made->setAutomaticallyRebuildForObjectsContainerChanges(false);
        if (renderingMode)
            made->setRenderingMode(renderingMode);
        return made;
    }
    // The canvas drawn by a new compositor of the family at the scale.
    platform::Image render(std::int32_t optimizationMode = 0, double scale = 1, std::int32_t renderingMode = 0)
    {
        auto made = compositor(optimizationMode, renderingMode);
        auto image = made->compositeImageFromObjectRepresentationsWithImageScale(scale);
        made->teardown();
        return image ? image->createCGImageRef().convertedToBGRA() : platform::Image();
    }
};

inline std::shared_ptr<Representation> representationOf(const MNCompositor& compositor,
                                                         const std::shared_ptr<MNBaseObject>& object)
{
    for (const auto& representation : compositor.objectRepresentations())
        if (representation->object() == object)
            return representation;
    return nullptr;
}

// The planes of the representation that the filter made.
inline std::vector<std::shared_ptr<Plane>> planesOfFilter(const Representation& representation, const platform::Object& filter)
{
    std::vector<std::shared_ptr<Plane>> made;
    for (const auto& plane : representation.planes())
        if (plane->responsibleCreator().get() == &filter)
            made.push_back(plane);
    return made;
}

} // namespace filltest
