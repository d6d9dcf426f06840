#include "core/paths_text/MNPathObject.h"

#include "core/helpers/MNPathDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNPathObject::classInfo()
{
    // Not for secure coding: documents never hold this form.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNPathObject>("MNPathObject", MNBaseObject::classInfo()).registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNPathObject)

std::shared_ptr<MNPathObject> MNPathObject::create(const std::shared_ptr<MNObjectsContainer>& container)
{
    auto object = std::make_shared<MNPathObject>();
    object->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
    return object;
}

void MNPathObject::setPathMode(std::int32_t mode)
{
    if (mode == m_pathMode)
        return;
    m_pathMode = mode;
    markContentAsDirty();
}

void MNPathObject::convertFromPath(const platform::Path& path)
{
    m_path = path;
    markContentAsDirty();
    markGeometryAsDirty();
}

platform::Rect MNPathObject::untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform&) const
{
    return m_path.isEmpty() ? platform::Rect() : m_path.pathBoundingBox();
}

std::shared_ptr<MNPathDescriptor>
MNPathObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size maskSize,
                                                                              const OptionalTransform&) const
{
    const platform::Rect bounds = untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    if (!(bounds.size.width > 0) || !(bounds.size.height > 0))
        return nullptr;
    // Local coordinates to the mask pixels of the requested size.
    const platform::AffineTransform toMask = platform::transformConcat(
        platform::transformMakeTranslation(-bounds.origin.x, -bounds.origin.y),
        platform::transformMakeScale(maskSize.width / bounds.size.width, maskSize.height / bounds.size.height));
    auto descriptor = MNPathDescriptor::create(m_path);
    descriptor->transformPathWithAffineTransform(toMask);
    return descriptor;
}

std::shared_ptr<platform::Object> MNPathObject::copy() const
{
    auto made = std::static_pointer_cast<MNPathObject>(MNBaseObject::copy());
    if (made) {
        made->m_path = m_path;
        made->m_pathMode = m_pathMode;
    }
    return made;
}
