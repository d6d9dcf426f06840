/*
 * Stands in for a drawing backend: stills are one flat colour, and callbacks run without any
 * rendering behind them.
 */
#include "platform/scene3d/HeadlessSceneRenderer.h"

#include "platform/foundation/DispatchQueue.h"

#include <vector>

namespace platform::scene3d {

void HeadlessSceneRenderer::prepareNode(const std::shared_ptr<SceneNode>&, std::function<void()> completion)
{
    // Queued even though there is nothing to prepare, so the completion is posted rather than run
    // inside this call.
    if (completion)
        DispatchQueue::main().async(std::move(completion));
}

Image HeadlessSceneRenderer::snapshot(Size pixelSize)
{
    // A refused still returns an empty image and leaves the count and last size untouched.
    if (!m_hasDevice || !m_scene)
        return Image();
    ++m_snapshots;
    m_lastSnapshotSize = pixelSize;
    const int width = std::max(1, int(pixelSize.width));
    const int height = std::max(1, int(pixelSize.height));
    const Color color = m_scene->background().color.value_or(Color::white());
    const auto byte = [](double v) { return std::uint8_t(std::clamp(v, 0.0, 1.0) * 255 + 0.5); };
    const double a = color.alpha();
    // Blue comes first and colours are multiplied by alpha: opaque-red components at alpha 0.5
    // give 0, 0, 128, 128.
    const std::uint8_t pixel[4] = {byte(color.blue() * a), byte(color.green() * a), byte(color.red() * a), byte(a)};
    std::vector<std::uint8_t> bytes(std::size_t(width) * height * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 4)
        std::copy(pixel, pixel + 4, bytes.begin() + std::ptrdiff_t(i));
    return Image::createBGRAFromBytes(bytes.data(), width, height);
}

void HeadlessSceneRenderer::renderFrame()
{
    if (m_frameHandler)
        m_frameHandler();
}

} // namespace platform::scene3d
