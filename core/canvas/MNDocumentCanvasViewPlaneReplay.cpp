/*
 * Keeps the draws a plane added to a render pass and appends them to a later pass when the whole
 * key compares equal. replayOrBegin either replays them, or returns false with a Recording that
 * may mark where the plane's draws will start; after drawing the plane, the caller hands that
 * Recording to finish, which copies the draws from the mark on. The switch and the byte limit are
 * process-wide atomics, while the kept key and draws belong to one object and have no lock here.
 */
#include "core/canvas/MNDocumentCanvasViewPlaneReplay.h"

#include "core/canvas/MNDocumentCanvasViewPlaneRaster.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/render/MNBaseMetalDrawingContext.h"
#include "core/render/MNBaseMetalDrawingContextRenderPass.h"

#include "platform/gpu/RecordedDraws.h"
#include "platform/gpu/RenderCommandEncoder.h"

#include <atomic>

namespace {

std::atomic<bool> g_enabled{true};
std::atomic<std::size_t> g_maximumKeptBytes{MNDocumentCanvasViewPlaneReplay::kDefaultMaximumKeptBytes};

} // namespace

MNDocumentCanvasViewPlaneReplay::MNDocumentCanvasViewPlaneReplay() = default;
MNDocumentCanvasViewPlaneReplay::~MNDocumentCanvasViewPlaneReplay() = default;

bool MNDocumentCanvasViewPlaneReplay::enabled()
{
    return g_enabled.load(std::memory_order_relaxed);
}

void MNDocumentCanvasViewPlaneReplay::setEnabled(bool enabled)
{
    g_enabled.store(enabled, std::memory_order_relaxed);
}

std::size_t MNDocumentCanvasViewPlaneReplay::maximumKeptBytes()
{
    return g_maximumKeptBytes.load(std::memory_order_relaxed);
}

void MNDocumentCanvasViewPlaneReplay::setMaximumKeptBytes(std::size_t bytes)
{
    // Lowering the limit frees nothing already kept; it is read in finish, before new draws are
    // copied.
    g_maximumKeptBytes.store(bytes, std::memory_order_relaxed);
}

void MNDocumentCanvasViewPlaneReplay::drop()
{
    m_draws.reset();
    m_key.reset();
}

bool MNDocumentCanvasViewPlaneReplay::replayOrBegin(const MNCompositorObjectRepresentationBasePlane& plane,
                                                    MNBaseDrawingContext& context, Recording& recording)
{
    // Reset first, so that an early return leaves a Recording without a key, which finish ignores.
    recording = Recording{};
    // Switching replays off releases a plane's draws at its next call here, not at once.
    if (!enabled() || context.type() != MNBaseDrawingContext::kTypeAccelerated) {
        drop();
        return false;
    }
    auto* metal = dynamic_cast<MNBaseMetalDrawingContext*>(&context);
    auto* pass = metal ? metal->currentRenderPass() : nullptr;
    const auto compositor = plane.compositor();
    // A clip's mask is made for the frame it is drawn in; draws bound to it cannot be kept.
    if (!pass || !pass->metalRenderEncoder() || !compositor ||
        (metal->clipCommandsStack() && !metal->clipCommandsStack()->empty())) {
        drop();
        return false;
    }
    // Fields are compared exactly, so even a tiny change of the transform means drawing anew.
    Key key;
    key.contentGeneration = plane.contentGeneration();
    key.width = plane.rect().size.width;
    key.height = plane.rect().size.height;
    key.opacity = plane.opacity();
    key.drawingScale = plane.effectiveDrawingScale();
    key.blendMode = plane.blendMode();
    key.renderingMode = compositor->renderingMode();
    // With rasters on, a plane may be drawn as a copied image instead of from its paths, so
    // flipping that switch must not match older draws.
    key.rastersKept = MNDocumentCanvasViewPlaneRaster::enabled();
    key.transform = context.transform();
    key.passTransform = pass->additionalTransformForRenderPass();
    key.contentsScale = context.contentsScale();
    key.contextWidth = context.width();
    key.contextHeight = context.height();
    key.scissorField = metal->scissorRectForDrawCalls();
    key.passSubRect = metal->subRectOfCurrentRenderPassOrFullRect();
    key.smoothsEdges = metal->smoothsEdgesByCoverage();
    key.flatness = metal->flatnessForPathTriangulation();
    key.sampleCount = metal->sampleCount();
    key.passSampleCount = pass->effectiveSampleCount();
    key.pixelFormat = static_cast<std::uint64_t>(metal->pixelFormatToUse());
    key.passDepth = metal->renderPassStack().size();

    const auto& encoder = pass->metalRenderEncoder();
    // replay comes last because it acts on the encoder. If it refuses, the kept draws are dropped
    // and the plane may be recorded again.
    if (m_draws && m_key && *m_key == key && encoder->replay(m_draws)) {
        ++m_replays;
        return true;
    }

    drop();
    // A partial frame's passes each cover another rectangle, which its draws are laid out in, so
    // the next frame's passes rarely match: copying their draws only cost the frame.
    const platform::Rect whole(0, 0, static_cast<double>(key.contextWidth), static_cast<double>(key.contextHeight));
    // In an 800 by 600 context, a pass covering 400 by 600 leaves the Recording empty, so finish
    // keeps nothing.
    if (!(key.passSubRect == whole))
        return false;
    recording.key = key;
    recording.encoder = encoder;
    recording.pass = pass;
    // With 40 draws already in the encoder and 3 added by the plane, copying from 40 takes just
    // those 3.
    recording.firstDraw = encoder->drawCount();
    recording.before = encoder->drawState();
    return false;
}

void MNDocumentCanvasViewPlaneReplay::finish(MNBaseDrawingContext& context, Recording& recording)
{
    if (!recording.key || !recording.encoder)
        return;
    // The key is set only after replayOrBegin's dynamic_cast succeeded, so this cast holds as long
    // as the caller passes the same context.
    auto* metal = static_cast<MNBaseMetalDrawingContext*>(&context);
    // Anything but draws into the same open encoder (the held encoder ends when its pass is
    // suspended, for another pass or other work on the command buffer) is not kept.
    const bool onlyDraws = metal->currentRenderPass() == recording.pass &&
                           recording.pass->metalRenderEncoder() == recording.encoder && !recording.encoder->isEnded() &&
                           metal->renderPassStack().size() == recording.key->passDepth;
    // The total is tested before the copy, so the last run kept can carry it past the limit.
    if (onlyDraws && platform::gpu::RecordedDraws::bytesHeldByAllRuns() < maximumKeptBytes()) {
        m_draws = recording.encoder->copyDrawsSince(recording.firstDraw, recording.before);
        if (m_draws)
            m_key = recording.key;
    }
    recording = Recording{};
}
