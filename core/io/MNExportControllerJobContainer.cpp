#include "core/io/MNExportControllerJobContainer.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiveFormat.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

const platform::ClassInfo& MNExportControllerJobContainer::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNExportControllerJobContainer>("MNExportControllerJobContainer", platform::Object::classInfo())
            .supportsSecureCoding()
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNExportControllerJobContainer)

std::shared_ptr<MNExportControllerJobContainer> MNExportControllerJobContainer::create()
{
    return std::make_shared<MNExportControllerJobContainer>();
}

void MNExportControllerJobContainer::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    coder.encodeObject(platform::Value(m_jobs), "jobs");
}

void MNExportControllerJobContainer::initWithCoder(platform::KeyedUnarchiver& coder)
{
    namespace C = platform::ArchiveClass;
    const platform::Value jobs = coder.decodeObjectOfClasses(
        {C::Array, C::Dictionary, C::String, C::Number, C::Data, C::Date, C::Null, C::GeometryValue}, "jobs");
    if (const platform::ValueArray* list = jobs.asArray())
        m_jobs = *list;
}

std::shared_ptr<platform::Object> MNExportControllerJobContainer::copy() const
{
    auto copy = create();
    copy->m_jobs = m_jobs;
    return copy;
}

void MNExportControllerJobContainer::teardown()
{
    m_jobs.clear();
    platform::Object::teardown();
}
