#include "core/objects/MNStrokedEllipseObject.h"

#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNStrokedEllipseObject::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNStrokedEllipseObject>("MNStrokedEllipseObject", MNEllipseObject::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNStrokedEllipseObject)

void MNStrokedEllipseObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
    const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> uniqueIdentifier)
{
    MNEllipseObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::move(uniqueIdentifier));
    storePathMode(kPathModeStroke);
}

std::string MNStrokedEllipseObject::displayName() const
{
    return MNPropertyDescriptionBuilder::localized("_StrokedEllipseDisplayName");
}
