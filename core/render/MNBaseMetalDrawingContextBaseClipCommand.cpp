/*
 * Holds the captured transform and one replaceable mask for a clip entry, tearing down the old
 * mask when another takes its place.
 */
#include "core/render/MNBaseMetalDrawingContextBaseClipCommand.h"

#include "core/render/MNImageDescriptor.h"

MNBaseMetalDrawingContextBaseClipCommand::MNBaseMetalDrawingContextBaseClipCommand(
    MNBaseMetalDrawingContext* context, const platform::AffineTransform& transform)
    : m_drawingContext(context), m_transform(transform)
{
}

MNBaseMetalDrawingContextBaseClipCommand::~MNBaseMetalDrawingContextBaseClipCommand()
{
    MNBaseMetalDrawingContextBaseClipCommand::teardown();
}

void MNBaseMetalDrawingContextBaseClipCommand::teardown()
{
    if (m_cachedMask) {
        m_cachedMask->teardown();
        m_cachedMask.reset();
    }
    m_drawingContext = nullptr;
}

void MNBaseMetalDrawingContextBaseClipCommand::setCachedClipImageDescriptorOfStack(
    std::shared_ptr<MNImageDescriptor> mask, const platform::Rect& rect)
{
    // Setting the same mask again must not tear it down, since it stays cached. The valid flag is
    // not touched here; it has its own setter.
    if (m_cachedMask && m_cachedMask != mask)
        m_cachedMask->teardown();
    m_cachedMask = std::move(mask);
    m_cachedMaskRect = rect;
}
