/*
 * Drawing goes into a bitmap that this object owns, while the base class draws through a plain
 * pointer to it. A begin call allocates the bitmap and hands over the pointer; the end call takes
 * the pointer back, turns the bitmap into an image and wraps that in a descriptor. The pointer is
 * cleared before the bitmap goes in both the end and the teardown path, so the base class is not
 * left with a dangling context.
 */
#include "core/render/MNImageDescriptorCoreGraphicsDrawingContext.h"

#include "core/helpers/HVContextHelper.h"
#include "core/helpers/HVImageHelper.h"
#include "core/helpers/HelperLog.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/graphics/GraphicsContext.h"

#include <string>

const platform::ClassInfo& MNImageDescriptorCoreGraphicsDrawingContext::classInfo()
{
    // The static runs once, on the first call, and asks for the base class's info first, so the
    // parent is known before this class registers.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNImageDescriptorCoreGraphicsDrawingContext>(
            "MNImageDescriptorCoreGraphicsDrawingContext", MNBaseCoreGraphicsDrawingContext::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNImageDescriptorCoreGraphicsDrawingContext)

MNImageDescriptorCoreGraphicsDrawingContext::MNImageDescriptorCoreGraphicsDrawingContext() = default;

MNImageDescriptorCoreGraphicsDrawingContext::~MNImageDescriptorCoreGraphicsDrawingContext() = default;

void MNImageDescriptorCoreGraphicsDrawingContext::beginDrawingToImageDescriptor()
{
    // A second begin without an end discards the unfinished drawing.
    teardownContext();
    const std::int64_t w = width();
    const std::int64_t h = height();
    const double maximum =
        MNDrawingContextProvider::maximumDrawingContextSizeForType(kTypeCoreGraphics).width;
    // The order matters: a size such as 0 x 50 skips this refusal and its log line, and the
    // product is computed only once both sides are positive and within the maximum.
    if (w >= 1 && h >= 1 &&
        (static_cast<double>(w) > maximum || static_cast<double>(h) > maximum ||
         static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) > HVImageHelper::kMaximumPixels)) {
        // Callers size their contexts by the maximum; a bigger request is a fault of theirs,
        // and allocating it whole could take the machine's memory.
        HelperLog::systemLog("Drawing context of " + std::to_string(w) + " x " + std::to_string(h) +
                             " pixels refused: larger than a drawing may take");
        // No bitmap is held here, so a following end returns null.
        return;
    }
    // Zero-filled, the system layout, generic RGB, not flipped, not made current.
    m_bitmap =
        HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlippedAndSetPlatformContextWithAlpha(
            platform::Size(static_cast<double>(w), static_cast<double>(h)), nullptr, std::nullopt, false,
            false, true);
    setCoreGraphicsContext(m_bitmap.get());
}

std::shared_ptr<MNImageDescriptor> MNImageDescriptorCoreGraphicsDrawingContext::endDrawingToImageDescriptor()
{
    setCoreGraphicsContext(nullptr);
    if (!m_bitmap)
        return nullptr;
    const platform::Image image =
        HVContextHelper::releaseCGContextAndCreateImageAndResetPlatformContextAndReleaseContextBytes(
            std::move(m_bitmap), true, false, true);
    // Leaves the member empty whether or not the helper took the pointer, so a second end returns
    // null.
    m_bitmap.reset();
    if (image.isNull())
        return nullptr;
    return MNImageDescriptor::initWithCGImageRef(image);
}

void MNImageDescriptorCoreGraphicsDrawingContext::teardownContext()
{
    setCoreGraphicsContext(nullptr);
    // The first flag is false here, unlike in the end call: no image is made.
    if (m_bitmap)
        HVContextHelper::releaseCGContextAndCreateImageAndResetPlatformContextAndReleaseContextBytes(
            std::move(m_bitmap), false, false, true);
    m_bitmap.reset();
}

void MNImageDescriptorCoreGraphicsDrawingContext::teardown()
{
    // The bitmap goes first, while the base class is still intact.
    teardownContext();
    MNBaseCoreGraphicsDrawingContext::teardown();
}

std::uint8_t* MNImageDescriptorCoreGraphicsDrawingContext::coreGraphicsContextBytes() const
{
    return m_bitmap ? m_bitmap->data() : nullptr;
}
