/*
 * Describes the base filter to the class registry and carries the enabled flag through copying and
 * archiving. The link to the holding collection is neither copied nor archived, so the collection
 * that takes the filter in has to set it.
 */
#include "core/filters/MNBaseFilter.h"

#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

const platform::ClassInfo& MNBaseFilter::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNBaseFilter>("MNBaseFilter", MNTimelineAnimateableObject::classInfo())
            .supportsSecureCoding()
            .property("enabled", &MNBaseFilter::enabled, &MNBaseFilter::setEnabled)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNBaseFilter)

std::shared_ptr<platform::Object> MNBaseFilter::copy() const
{
    // objectClass() is virtual, so the copy has the subclass's type and an override can extend it
    // with its own state.
    auto made = std::dynamic_pointer_cast<MNBaseFilter>(objectClass().create());
    if (made)
        made->m_enabled = m_enabled;
    return made;
}

void MNBaseFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNTimelineAnimateableObject::encodeWithCoder(coder);
    coder.encodeBool(m_enabled, "enabled");
}

void MNBaseFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNTimelineAnimateableObject::initWithCoder(coder);
    // An archive without the key leaves the filter enabled, the member's default.
    if (coder.containsValueForKey("enabled"))
        m_enabled = coder.decodeBool("enabled");
}
