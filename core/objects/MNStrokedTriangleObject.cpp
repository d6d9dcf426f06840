#include "core/objects/MNStrokedTriangleObject.h"

#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNStrokedTriangleObject::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNStrokedTriangleObject>("MNStrokedTriangleObject", MNTriangleObject::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNStrokedTriangleObject)

void MNStrokedTriangleObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
    const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> uniqueIdentifier)
{
    MNTriangleObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::move(uniqueIdentifier));
    storePathMode(kPathModeStroke);
}

std::string MNStrokedTriangleObject::displayName() const
{
    return MNPropertyDescriptionBuilder::localized("_StrokedTriangleDisplayName");
}
