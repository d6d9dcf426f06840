#include "core/model/MNLogging.h"

#include "core/helpers/HelperLog.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"

#include <cstdio>

namespace {
std::string hexAddress(const void* address)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%x", unsigned(reinterpret_cast<std::uintptr_t>(address)));
    return buffer;
}
} // namespace

void MNLogging::logFromObjectTypeMessage(std::string_view origin, std::int64_t type, std::string_view message)
{
    HelperLog::logFromObject(origin, static_cast<int>(type), message);
}

void MNLogging::logFromObjectTypeMessage(const platform::Object* object, std::int64_t type, std::string_view message)
{
    if (!checkIfLoggingShouldBeActiveForObject(object))
        return;
    logFromObjectTypeMessage(std::string_view(logFromObjectStringForObject(object)), type, message);
}

bool MNLogging::checkIfLoggingShouldBeActiveForObject(const platform::Object* object)
{
    if (auto plane = dynamic_cast<const MNCompositorObjectRepresentationBasePlane*>(object))
        return checkIfLoggingShouldBeActiveForObject(plane->objectRepresentation().get());
    if (auto representation = dynamic_cast<const MNCompositorBaseObjectRepresentation*>(object))
        return checkIfLoggingShouldBeActiveForObject(representation->object().get());
    if (auto baseObject = dynamic_cast<const MNBaseObject*>(object)) {
        auto container = baseObject->objectsContainer();
        return container ? container->loggingEnabled() : true;
    }
    if (auto container = dynamic_cast<const MNObjectsContainer*>(object))
        return container->loggingEnabled();
    if (auto compositor = dynamic_cast<const MNCompositor*>(object))
        return compositor->loggingEnabled();
    return true;
}

std::string MNLogging::logFromObjectStringForObject(const platform::Object* object)
{
    if (!object)
        return "(null)";
    if (auto baseObject = dynamic_cast<const MNBaseObject*>(object))
        return "<OBJECT " + hexAddress(object) + " " + baseObject->displayName() + ">";
    if (auto representation = dynamic_cast<const MNCompositorBaseObjectRepresentation*>(object)) {
        const auto& shown = representation->object();
        return "<OBJECT REP " + hexAddress(object) + " " + (shown ? shown->displayName() : std::string("(null)")) + ">";
    }
    if (auto plane = dynamic_cast<const MNCompositorObjectRepresentationBasePlane*>(object)) {
        const auto& representation = plane->objectRepresentation();
        const auto& shown = representation ? representation->object() : nullptr;
        return "<PLANE " + plane->identifier() + " of " + (shown ? shown->description() : std::string("(null)")) + ">";
    }
    if (dynamic_cast<const MNCompositor*>(object))
        return "<Compositor>";
    if (dynamic_cast<const MNObjectsContainer*>(object))
        return "<Container>";
    return object->objectClass().name();
}
