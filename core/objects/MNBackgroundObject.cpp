/*
 * Supplies a mask rectangle the size of the container and a matching rectangular path, keeping no
 * geometry of its own. The rectangle is worked out from the container at each call, so a change of
 * the container's size needs no more here than a dirty mark and the base class's own handling. The
 * preset category test lives in one static function, to which the instance method forwards.
 */
#include "core/objects/MNBackgroundObject.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNBackgroundObject::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBackgroundObject>("MNBackgroundObject", MNBaseObject::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBackgroundObject)

std::shared_ptr<MNBackgroundObject> MNBackgroundObject::create(const std::shared_ptr<MNObjectsContainer>& container)
{
    auto background = std::make_shared<MNBackgroundObject>();
    background->initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::nullopt);
    return background;
}

platform::Rect MNBackgroundObject::untransformedMaskRectWithAdditionalSuperTransform(const OptionalTransform&) const
{
    // Without a container the rectangle gets a default-constructed size.
    auto container = objectsContainer();
    const platform::Size size = container ? container->size() : platform::Size();
    return platform::Rect(0, 0, size.width, size.height);
}

std::shared_ptr<MNPathDescriptor>
MNBackgroundObject::untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(platform::Size size,
                                                                                      const OptionalTransform&) const
{
    // Uses the size passed in, not the container's, so the path fits the mask the caller asks for.
    return MNPathDescriptor::create(platform::Path::fromRect(platform::Rect(0, 0, size.width, size.height)));
}

void MNBackgroundObject::objectsContainerChangedSize(const std::shared_ptr<MNObjectsContainer>& container)
{
    // The rectangle has no stored copy to update, but what was drawn from the old size is out of
    // date.
    markContentAsDirty();
    MNBaseObject::objectsContainerChangedSize(container);
}

platform::ValueArray MNBackgroundObject::customPropertyEditDictionaries() const
{
    return MNBaseObject::customPropertyEditDictionaries();
}

std::string MNBackgroundObject::displayName() const
{
    return MNPropertyDescriptionBuilder::localized("_BackgroundDisplayName");
}

bool MNBackgroundObject::classIsCompatibleToFilterPresetCategory(std::string_view category)
{
    // A case-sensitive prefix test: "Background Soft" passes, "Soft Background" does not.
    return category.starts_with("Background") || category.starts_with("My Presets");
}

bool MNBackgroundObject::isCompatibleToFilterPresetCategory(std::string_view category) const
{
    return classIsCompatibleToFilterPresetCategory(category);
}
