/*
 * Keeps one process-wide map from class name to sheet factory and makes sheets by looking the name
 * up in it.
 */
#include "app/panels/SheetFactoryRegistry.h"

#include "core/canvas/qt/HVBaseSheet.h"

#include <map>

namespace {

std::map<std::string, SheetFactoryRegistry::Factory, std::less<>>& registry()
{
    // Built on first use, so a registration during static initialisation elsewhere finds the map
    // ready.
    static std::map<std::string, SheetFactoryRegistry::Factory, std::less<>> factories;
    return factories;
}

} // namespace

void SheetFactoryRegistry::registerSheetClass(const std::string& className, Factory factory)
{
    registry()[className] = std::move(factory);
}

void SheetFactoryRegistry::unregisterSheetClass(const std::string& className)
{
    registry().erase(className);
}

bool SheetFactoryRegistry::isSheetClassRegistered(const std::string& className)
{
    const auto found = registry().find(className);
    // An empty std::function counts as unregistered, here and in makeSheetOfClass; calling one
    // would throw std::bad_function_call.
    return found != registry().end() && found->second;
}

std::shared_ptr<HVBaseSheet> SheetFactoryRegistry::makeSheetOfClass(const std::string& className,
                                                                   const SheetRequest& request)
{
    const auto found = registry().find(className);
    if (found == registry().end() || !found->second)
        return nullptr;
    return found->second(request);
}
