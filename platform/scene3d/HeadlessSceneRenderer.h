#pragma once

// A renderer without a display for tests of the logic: it keeps what it is told, prepares nodes
// on the next turn of the main queue, draws "frames" when asked and answers stills of the
// requested size filled with the scene's background colour.

#include "platform/scene3d/SceneRenderer.h"

namespace platform::scene3d {

class HeadlessSceneRenderer : public SceneRenderer {
public:
    bool hasDevice() const override { return m_hasDevice; }
    void setHasDevice(bool has) { m_hasDevice = has; }
    std::shared_ptr<Scene> scene() const override { return m_scene; }
    void setScene(std::shared_ptr<Scene> scene) override { m_scene = std::move(scene); }
    std::shared_ptr<SceneNode> pointOfView() const override { return m_pointOfView; }
    void setPointOfView(std::shared_ptr<SceneNode> node) override { m_pointOfView = std::move(node); }
    AntialiasingMode antialiasingMode() const override { return m_antialiasing; }
    void setAntialiasingMode(AntialiasingMode mode) override { m_antialiasing = mode; }

    Size frameSize() const override { return m_frameSize; }
    void setFrameSize(Size size) { m_frameSize = size; }
    double backingScaleFactor() const override { return m_scale; }
    void setBackingScaleFactor(double scale) { m_scale = scale; }

    void prepareNode(const std::shared_ptr<SceneNode>& node, std::function<void()> completion) override;
    Image snapshot(Size pixelSize) override;
    void setFrameRenderedHandler(std::function<void()> handler) override { m_frameHandler = std::move(handler); }

    // Draws one frame: the frame handler runs.
    void renderFrame();
    int snapshotCount() const { return m_snapshots; }
    Size lastSnapshotSize() const { return m_lastSnapshotSize; }

private:
    bool m_hasDevice = true;
    std::shared_ptr<Scene> m_scene;
    std::shared_ptr<SceneNode> m_pointOfView;
    AntialiasingMode m_antialiasing = AntialiasingMode::Multisampling4X;
    Size m_frameSize{400, 300};
    double m_scale = 1.0;
    std::function<void()> m_frameHandler;
    int m_snapshots = 0;
    Size m_lastSnapshotSize;
};

} // namespace platform::scene3d
