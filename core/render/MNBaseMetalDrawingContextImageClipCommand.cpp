/*
 * Keeps an image and its rect for a clip, and tears the image down together with the cached mask
 * of the base.
 */
#include "core/render/MNBaseMetalDrawingContextImageClipCommand.h"

#include "core/render/MNImageDescriptor.h"

MNBaseMetalDrawingContextImageClipCommand::MNBaseMetalDrawingContextImageClipCommand(
    MNBaseMetalDrawingContext* context, const platform::AffineTransform& transform,
    std::shared_ptr<MNImageDescriptor> image, const platform::Rect& rect)
    : MNBaseMetalDrawingContextBaseClipCommand(context, transform), m_image(std::move(image)), m_rect(rect)
{
}

MNBaseMetalDrawingContextImageClipCommand::~MNBaseMetalDrawingContextImageClipCommand()
{
    MNBaseMetalDrawingContextImageClipCommand::teardown();
}

void MNBaseMetalDrawingContextImageClipCommand::teardown()
{
    if (m_image) {
        // This ends the descriptor itself, not just this reference to it, so the image must not be
        // needed elsewhere afterwards.
        m_image->teardown();
        m_image.reset();
    }
    MNBaseMetalDrawingContextBaseClipCommand::teardown();
}

platform::Rect MNBaseMetalDrawingContextImageClipCommand::transformedApproximateOuterRect() const
{
    // The rect stays in caller coordinates and is mapped on each call: under a captured scale of
    // 2, a width of 20 becomes 40.
    return platform::rectApplyTransform(m_rect, transformAtTimeOfClipCommandCapture());
}
