#include "core/paint/MNColorsContainer.h"

#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/UndoManager.h"

const platform::ClassInfo& MNColorsContainer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNColorsContainer>("MNColorsContainer", platform::Object::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNColorsContainer)

std::shared_ptr<MNColorsContainer> MNColorsContainer::create()
{
    return std::make_shared<MNColorsContainer>();
}

void MNColorsContainer::encodeWithCoder(platform::KeyedArchiver&) const {}

void MNColorsContainer::initWithCoder(platform::KeyedUnarchiver&) {}

std::shared_ptr<platform::Object> MNColorsContainer::copy() const
{
    return create();
}

void MNColorsContainer::teardown()
{
    m_undoManager.reset();
    platform::Object::teardown();
}

void MNColorsContainer::resumeCleaningUpColorsAndCleanUpIfSuspendCountIsZero(bool cleanUpIfZero)
{
    if (m_suspendCleaningUpColorsCounter > 0)
        --m_suspendCleaningUpColorsCounter;
    if (m_suspendCleaningUpColorsCounter == 0 && cleanUpIfZero)
        cleanUp();
}
