#pragma once

// The scene layer drawn by Qt Quick 3D: a widget holding a 3-D view that mirrors a scene graph
// of platform/scene3d (nodes, meshes, materials, lights, camera, background, light probe) and
// keeps it in step as the graph changes and animations run. Stills are grabbed from the view's
// framebuffer at the requested size. Needs OpenGL (on a display; under Xvfb Mesa's llvmpipe).
// The Qt Quick 3D headers stay in the .cpp.

#include "platform/scene3d/SceneRenderer.h"

#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace platform::scene3d {

class QtSceneView : public SceneRenderer {
public:
    explicit QtSceneView(QWidget* parent = nullptr);
    ~QtSceneView() override;
    QtSceneView(const QtSceneView&) = delete;
    QtSceneView& operator=(const QtSceneView&) = delete;

    // The widget to place in a window (owned by this object unless given a parent).
    QWidget* widget() const;

    bool hasDevice() const override;
    std::shared_ptr<Scene> scene() const override;
    void setScene(std::shared_ptr<Scene> scene) override;
    std::shared_ptr<SceneNode> pointOfView() const override;
    void setPointOfView(std::shared_ptr<SceneNode> node) override;
    AntialiasingMode antialiasingMode() const override;
    void setAntialiasingMode(AntialiasingMode mode) override;
    Size frameSize() const override;
    double backingScaleFactor() const override;
    void prepareNode(const std::shared_ptr<SceneNode>& node, std::function<void()> completion) override;
    Image snapshot(Size pixelSize) override;
    void setFrameRenderedHandler(std::function<void()> handler) override;

    // Brings the view in step with the graph now (it also does so on its own before frames).
    void synchronize();
    // The camera's post effects now drawn, in order ("depthOfField", "bloom", "vignette"), and
    // the ambient occlusion's strength (0 is off).
    std::vector<std::string> activePostEffects() const;
    double ambientOcclusionStrength() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform::scene3d
