/*
 * Builds, compares and copies the geometry record that a gradient fill hands to its planes.
 * create() fills the four values together, copy() goes through it and isEqual() compares the same
 * four, so a new value has to be added to all of them and to the property list.
 */
#include "core/filters/fills/MNFillWithGradientFilterContextInfo.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNFillWithGradientFilterContextInfo::classInfo()
{
    // Registered once, on the first call; the accessors are bound by name, so a renamed property
    // is a different one to code that looks it up by its name.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFillWithGradientFilterContextInfo>("MNFillWithGradientFilterContextInfo",
                                                                    platform::Object::classInfo())
            .property("rectOfAllPlanes", &MNFillWithGradientFilterContextInfo::rectOfAllPlanes,
                      &MNFillWithGradientFilterContextInfo::setRectOfAllPlanes)
            .property("objectMaskRect", &MNFillWithGradientFilterContextInfo::objectMaskRect,
                      &MNFillWithGradientFilterContextInfo::setObjectMaskRect)
            .property("localUntransformedMaskRect", &MNFillWithGradientFilterContextInfo::localUntransformedMaskRect,
                      &MNFillWithGradientFilterContextInfo::setLocalUntransformedMaskRect)
            .property("objectMaskTransform", &MNFillWithGradientFilterContextInfo::objectMaskTransform,
                      &MNFillWithGradientFilterContextInfo::setObjectMaskTransform)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFillWithGradientFilterContextInfo)

std::shared_ptr<MNFillWithGradientFilterContextInfo>
MNFillWithGradientFilterContextInfo::create(const platform::Rect& rectOfAllPlanes, const platform::Rect& objectMaskRect,
                                            const platform::Rect& localUntransformedMaskRect,
                                            const platform::AffineTransform& objectMaskTransform)
{
    // The values are stored as given. A zero mask rect is kept on purpose: the bitmap paint takes
    // it as the sign to use the plane's own rect.
    auto info = std::make_shared<MNFillWithGradientFilterContextInfo>();
    info->m_rectOfAllPlanes = rectOfAllPlanes;
    info->m_objectMaskRect = objectMaskRect;
    info->m_localUntransformedMaskRect = localUntransformedMaskRect;
    info->m_objectMaskTransform = objectMaskTransform;
    return info;
}

bool MNFillWithGradientFilterContextInfo::isEqual(const platform::Object& other) const
{
    // The pointer cast gives null for an object of another class, which makes the records unequal
    // instead of throwing.
    const auto* record = dynamic_cast<const MNFillWithGradientFilterContextInfo*>(&other);
    return record && record->m_rectOfAllPlanes == m_rectOfAllPlanes && record->m_objectMaskRect == m_objectMaskRect &&
           record->m_localUntransformedMaskRect == m_localUntransformedMaskRect &&
           record->m_objectMaskTransform == m_objectMaskTransform;
}

std::shared_ptr<platform::Object> MNFillWithGradientFilterContextInfo::copy() const
{
    // The copy shares nothing with its source, so a paint may change the mask rect on it without
    // touching the pass's record.
    return create(m_rectOfAllPlanes, m_objectMaskRect, m_localUntransformedMaskRect, m_objectMaskTransform);
}
