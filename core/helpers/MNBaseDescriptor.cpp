#include "core/helpers/MNBaseDescriptor.h"

#include "core/helpers/ProcessRandom.h"

#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"

const platform::ClassInfo& MNBaseDescriptor::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseDescriptor>("MNBaseDescriptor", platform::Object::classInfo())
            .property("contentMagicNumber", &MNBaseDescriptor::contentMagicNumber)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseDescriptor)

MNBaseDescriptor::MNBaseDescriptor()
{
    renewContentMagicNumber();
}

void MNBaseDescriptor::renewContentMagicNumber()
{
    setContentMagicNumber(ProcessRandom::newMagicNumber(contentMagicNumber()));
}

void MNBaseDescriptor::teardown()
{
    m_isTeardowned.store(true, std::memory_order_release);
    platform::Object::teardown();
}
