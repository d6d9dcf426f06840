#include "core/render/MNImageDescriptor.h"

#include "core/helpers/HVContextHelper.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNImageDescriptor::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNImageDescriptor>("MNImageDescriptor", MNBaseDescriptor::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNImageDescriptor)

std::shared_ptr<MNImageDescriptor>
MNImageDescriptor::initByCreatingCGContextWithWidthAndHeightAndBytesWithColorSpaceAndFlipped(
    std::int64_t width, std::int64_t height, void* bytes, std::optional<platform::ColorSpace> space,
    bool flipped)
{
    auto descriptor = std::make_shared<MNImageDescriptor>();
    descriptor->m_context = HVContextHelper::beginCGContextWithSizeAndBytesWithColorSpaceAndFlipped(
        platform::Size(static_cast<double>(width), static_cast<double>(height)), bytes, space, flipped);
    return descriptor;
}

std::shared_ptr<MNImageDescriptor> MNImageDescriptor::initWithCGImageRef(const platform::Image& image)
{
    auto descriptor = std::make_shared<MNImageDescriptor>();
    if (image.isNull())
        return descriptor;
    descriptor->m_context = HVContextHelper::beginCGContextWithSize(image.size());
    if (descriptor->m_context) {
        descriptor->m_context->setBlendMode(platform::BlendMode::Copy);
        descriptor->m_context->drawImage(platform::Rect(0, 0, image.width(), image.height()), image);
        descriptor->m_context->setBlendMode(platform::BlendMode::Normal);
    }
    return descriptor;
}

platform::Size MNImageDescriptor::size() const
{
    if (!m_context)
        return platform::Size(0, 0);
    return platform::Size(m_context->width(), m_context->height());
}

platform::GraphicsContext* MNImageDescriptor::beginAccessingCGContext()
{
    m_accessing = true;
    return m_context.get();
}

void MNImageDescriptor::endAccessingCGContext()
{
    m_accessing = false;
    renewContentMagicNumber();
}

platform::Image MNImageDescriptor::createCGImageRef() const
{
    if (!m_context)
        return platform::Image();
    return m_context->makeImageCopy();
}

void MNImageDescriptor::teardown()
{
    m_context.reset();
    m_accessing = false;
    MNBaseDescriptor::teardown();
}
