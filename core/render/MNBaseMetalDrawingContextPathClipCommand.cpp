/*
 * Holds a path for a clip and derives its outer rect on request from the path's bounds and the
 * captured transform.
 */
#include "core/render/MNBaseMetalDrawingContextPathClipCommand.h"

#include "core/helpers/MNPathDescriptor.h"

MNBaseMetalDrawingContextPathClipCommand::MNBaseMetalDrawingContextPathClipCommand(
    MNBaseMetalDrawingContext* context, const platform::AffineTransform& transform,
    std::shared_ptr<MNPathDescriptor> path)
    : MNBaseMetalDrawingContextBaseClipCommand(context, transform), m_path(std::move(path))
{
}

MNBaseMetalDrawingContextPathClipCommand::~MNBaseMetalDrawingContextPathClipCommand()
{
    MNBaseMetalDrawingContextPathClipCommand::teardown();
}

void MNBaseMetalDrawingContextPathClipCommand::teardown()
{
    m_path.reset();
    MNBaseMetalDrawingContextBaseClipCommand::teardown();
}

platform::Rect MNBaseMetalDrawingContextPathClipCommand::transformedApproximateOuterRect() const
{
    // After teardown there is no path, and the answer is the null rect, distinct from the zero
    // rect by which the base says that a command does not limit drawing.
    if (!m_path)
        return platform::Rect::null();
    const platform::Rect bounds = m_path->boundsOfPath();
    // Null bounds are returned as they are, never put through the transform.
    if (bounds.isNull())
        return platform::Rect::null();
    return platform::rectApplyTransform(bounds, transformAtTimeOfClipCommandCapture());
}
