/*
 * Filters messages by the object they concern and passes them to HelperLog with a short text
 * naming that object. Messages with a textual origin skip the filter.
 */
#include "core/model/MNLogging.h"

#include "core/helpers/HelperLog.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNLoggingSubject.h"
#include "core/model/MNObjectsContainer.h"

#include <cstdio>

std::string MNLogging::addressText(const void* address)
{
    char buffer[32];
    // The address is narrowed to unsigned: where that has 32 bits, 0x100003a40 prints as "3a40".
    std::snprintf(buffer, sizeof buffer, "%x", unsigned(reinterpret_cast<std::uintptr_t>(address)));
    return buffer;
}

void MNLogging::logFromObjectTypeMessage(std::string_view origin, std::int64_t type, std::string_view message)
{
    HelperLog::logFromObject(origin, static_cast<int>(type), message);
}

void MNLogging::logFromObjectTypeMessage(const platform::Object* object, std::int64_t type, std::string_view message)
{
    // Asked first, so that no description is built for a message that is dropped.
    if (!checkIfLoggingShouldBeActiveForObject(object))
        return;
    logFromObjectTypeMessage(std::string_view(logFromObjectStringForObject(object)), type, message);
}

// A logging subject decides for itself before the other types are tried. Null fails every cast and
// so ends at true, as does an object outside a container.
bool MNLogging::checkIfLoggingShouldBeActiveForObject(const platform::Object* object)
{
    if (auto subject = dynamic_cast<const MNLoggingSubject*>(object))
        return subject->loggingShouldBeActive();
    if (auto baseObject = dynamic_cast<const MNBaseObject*>(object)) {
        auto container = baseObject->objectsContainer();
        return container ? container->loggingEnabled() : true;
    }
    if (auto container = dynamic_cast<const MNObjectsContainer*>(object))
        return container->loggingEnabled();
    return true;
}

std::string MNLogging::logFromObjectStringForObject(const platform::Object* object)
{
    // Must come first, as the last line dereferences the object.
    if (!object)
        return "(null)";
    if (auto baseObject = dynamic_cast<const MNBaseObject*>(object))
        return "<OBJECT " + addressText(object) + " " + baseObject->displayName() + ">";
    if (auto subject = dynamic_cast<const MNLoggingSubject*>(object))
        return subject->logDescription();
    if (dynamic_cast<const MNObjectsContainer*>(object))
        return "<Container>";
    return object->objectClass().name();
}
