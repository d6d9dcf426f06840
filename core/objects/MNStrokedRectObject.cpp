#include "core/objects/MNStrokedRectObject.h"

#include "core/objects/MNPropertyDescriptionBuilder.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

const platform::ClassInfo& MNStrokedRectObject::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNStrokedRectObject>("MNStrokedRectObject", MNRectObject::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNStrokedRectObject)

void MNStrokedRectObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(
    const std::shared_ptr<MNObjectsContainer>& container, std::optional<std::string> uniqueIdentifier)
{
    MNRectObject::initWithObjectsContainerAndUniqueIdentifierIfAvailable(container, std::move(uniqueIdentifier));
    storePathMode(kPathModeStroke);
    storeStrokeLineWidth(12.0f);
}

std::string MNStrokedRectObject::displayName() const
{
    return MNPropertyDescriptionBuilder::localized("_StrokedRectDisplayName");
}
