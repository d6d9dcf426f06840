#pragma once

// What the showroom asks of the view that draws a scene: show a scene from a camera node,
// prepare a node before it is attached, tell when a frame was drawn, and take a still at a size
// in device pixels. The Qt Quick 3D view (platform/qt/scene3d) draws for real; the headless
// renderer below stands in for it in tests of the logic.

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/scene3d/Scene.h"

#include <functional>
#include <memory>

namespace platform::scene3d {

enum class AntialiasingMode { None, Multisampling2X, Multisampling4X };

class SceneRenderer {
public:
    virtual ~SceneRenderer() = default;

    // False when there is nothing to draw with (no graphics device).
    virtual bool hasDevice() const = 0;
    virtual std::shared_ptr<Scene> scene() const = 0;
    virtual void setScene(std::shared_ptr<Scene> scene) = 0;
    virtual std::shared_ptr<SceneNode> pointOfView() const = 0;
    virtual void setPointOfView(std::shared_ptr<SceneNode> node) = 0;
    virtual AntialiasingMode antialiasingMode() const = 0;
    virtual void setAntialiasingMode(AntialiasingMode mode) = 0;

    // Size of the view in points and the display's device pixels per point.
    virtual Size frameSize() const = 0;
    virtual double backingScaleFactor() const = 0;

    // Makes the node ready to draw (uploads its meshes and textures); `completion` runs later on
    // the main queue.
    virtual void prepareNode(const std::shared_ptr<SceneNode>& node, std::function<void()> completion) = 0;
    // Draws the scene from the point of view into a picture of that many pixels. A null image
    // when there is no device or no scene.
    virtual Image snapshot(Size pixelSize) = 0;
    // Called after every frame the view draws.
    virtual void setFrameRenderedHandler(std::function<void()> handler) = 0;
};

} // namespace platform::scene3d
