/*
 * Redirects the inherited drawing context into the bitmap of a descriptor it is given.
 * Initialising sizes the context from that descriptor and keeps it; beginning opens access to its
 * bitmap and installs the resulting context, and ending closes access and returns the descriptor.
 * The m_accessing flag pairs each opening with one closing, including when teardown comes first.
 */
#include "core/render/MNPreexistingImageDescriptorCoreGraphicsDrawingContext.h"

#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNPreexistingImageDescriptorCoreGraphicsDrawingContext::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNPreexistingImageDescriptorCoreGraphicsDrawingContext>(
            "MNPreexistingImageDescriptorCoreGraphicsDrawingContext",
            MNBaseCoreGraphicsDrawingContext::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPreexistingImageDescriptorCoreGraphicsDrawingContext)

void MNPreexistingImageDescriptorCoreGraphicsDrawingContext::
    initWithContextProviderAndPreexistingImageDescriptorAndContentsScale(
        std::shared_ptr<MNDrawingContextProvider> provider, std::shared_ptr<MNImageDescriptor> descriptor,
        double contentsScale)
{
    const platform::Size size = descriptor ? descriptor->size() : platform::Size(0, 0);
    // Drops the fraction: 99.7 becomes 99. Sides below 1, negative ones and NaN all give 0.
    const auto whole = [](double side) {
        return side >= 1 ? static_cast<std::int64_t>(side) : std::int64_t(0);
    };
    initWithContextProviderAndWidthAndHeightAndContentsScale(std::move(provider), whole(size.width),
                                                             whole(size.height), contentsScale);
    m_descriptor = std::move(descriptor);
}

void MNPreexistingImageDescriptorCoreGraphicsDrawingContext::beginDrawingToImageDescriptor()
{
    // A repeated begin must not open access a second time, as the end closes it just once.
    if (!m_descriptor || m_accessing)
        return;
    setCoreGraphicsContext(m_descriptor->beginAccessingCGContext());
    m_accessing = true;
}

std::shared_ptr<MNImageDescriptor>
MNPreexistingImageDescriptorCoreGraphicsDrawingContext::endDrawingToImageDescriptor()
{
    if (m_descriptor && m_accessing)
        m_descriptor->endAccessingCGContext();
    // The context belongs to the access that has just ended, so it is dropped here too. The
    // descriptor is returned even if drawing never began.
    m_accessing = false;
    setCoreGraphicsContext(nullptr);
    return m_descriptor;
}

void MNPreexistingImageDescriptorCoreGraphicsDrawingContext::teardown()
{
    if (m_descriptor && m_accessing)
        m_descriptor->endAccessingCGContext();
    m_accessing = false;
    setCoreGraphicsContext(nullptr);
    m_descriptor.reset();
    MNBaseCoreGraphicsDrawingContext::teardown();
}
