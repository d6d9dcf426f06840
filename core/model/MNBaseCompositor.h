#pragma once

// What the floors below the compositor (objects, filters, paths and texts) ask of it. The
// compositor stands above them: they see one only through this, and the services that need no
// compositor at hand (a picture or an outline of a lone object) are registered by the compositor
// when the library loads.

#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class MNBaseDrawingContext;
class MNBaseFilter;
class MNBaseObject;
class MNDocumentCanvasViewServices;
class MNImageDescriptor;
class MNObjectsContainer;
class MNPathDescriptor;
class MNPathObject;

class MNBaseCompositor {
public:
    virtual ~MNBaseCompositor() = default;

    // A context width x height pixels at scale 1 from the compositor's provider, with its
    // sampling and anti-aliasing; type 1 accelerated, 0 the cairo family. Null when none can be
    // made. For an object that draws a picture of its own (a lens flare's streaks).
    virtual std::shared_ptr<MNBaseDrawingContext>
    newDrawingContextForObjectPictureWithWidthAndHeightAndContextType(std::int64_t width, std::int64_t height,
                                                                      std::int32_t contextType) = 0;
    static void beginDrawingToDrawingContext(const std::shared_ptr<MNBaseDrawingContext>& context);
    // Ends the drawing, tears the context down and returns its picture (null for a context that
    // draws into no image descriptor).
    static std::shared_ptr<MNImageDescriptor>
    endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(const std::shared_ptr<MNBaseDrawingContext>& context);

    // The path planes the filter made for the object as a new path object, post-processed by the
    // filter and added to the compositor's canvas (selected, placed as new objects are); null
    // and nothing added when there are none.
    virtual std::shared_ptr<MNPathObject>
    addPathObjectConvertedFromFilterOfObjectInDocumentCanvasView(const std::shared_ptr<MNBaseFilter>& filter,
                                                                 const std::shared_ptr<MNBaseObject>& object,
                                                                 const MNDocumentCanvasViewServices* view) = 0;

    class LoneObjectServices {
    public:
        virtual ~LoneObjectServices() = default;
        // The object drawn alone (as thumbnails are), fitted into maximumSize.
        virtual std::shared_ptr<MNImageDescriptor>
        imageFromObjectWithMaximumSizeAndContentsScaleAndIncludeBackgroundColorAndUseAppearanceBasedFallbackColorWithColorSpace(
            const std::shared_ptr<MNBaseObject>& object, platform::Size maximumSize, double contentsScale,
            bool includeBackgroundColor, bool appearanceBasedFallbackColor,
            const std::optional<std::string>& colorSpace) const = 0;
        // The outline of the visible planes of the given types the object makes as the only
        // object of its container, flattened as the compositor flattens; null when it makes none.
        virtual std::shared_ptr<MNPathDescriptor>
        outlineOfObjectDrawnAloneInObjectsContainerWithPlaneTypeFlags(const std::shared_ptr<MNBaseObject>& object,
                                                                     const std::shared_ptr<MNObjectsContainer>& container,
                                                                     std::uint32_t planeTypeFlags) const = 0;
    };
    // Null until the compositor's floor has loaded.
    static const LoneObjectServices* loneObjectServices();
    static void setLoneObjectServices(const LoneObjectServices* services);
};
