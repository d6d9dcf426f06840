// The check before a vector export: which objects and filters will end up as pixels in PDF,
// EPS and SVG. It reads the canvas's objects and styles only; nothing is rendered.

#include "core/compositor/MNCompositor.h"

#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"

#include "platform/foundation/Bundle.h"

#include <fmt/format.h>

#include <map>

namespace {

// Without a core bundle the key itself comes back, so a complaint still has a text. The keys used
// below hold no placeholders, so object and filter names are then left out of it.
std::string localizedCore(const char* key)
{
    if (auto bundle = platform::Bundle::named("core"))
        return bundle->localizedStringForKey(key, "");
    return key;
}

// The format's "%@" placeholders (or "%1$@", "%2$@", ... for translations that reorder them)
// filled with the arguments in order.
std::string formatted(std::string format, const std::vector<std::string>& arguments)
{
    // Numbered placeholders count from one and go first, since the loop below knows only the plain
    // form. "%2$@: %1$@" with "Blur" and "Star" becomes "Star: Blur".
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string positional = fmt::format("%{}$@", i + 1);
        if (auto at = format.find(positional); at != std::string::npos)
            format.replace(at, positional.size(), arguments[i]);
    }
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // At the last character compare sees just the one that is left, so it never reads past the
        // end. Placeholders beyond the arguments stay as text: "%@ on %@" with only "Blur" gives
        // "Blur on %@".
        if (format.compare(i, 2, "%@") == 0 && next < arguments.size()) {
            out += arguments[next++];
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}

// "Star (Logo)": the kind of object, and the name the user gave it when there is one.
std::string nameOfObject(const MNBaseObject& object)
{
    std::string name = object.displayName();
    // An unset name and an empty one are treated alike, so no empty brackets appear.
    if (const auto& user = object.userName(); user && !user->empty())
        name += " (" + *user + ")";
    return name;
}

std::vector<std::shared_ptr<MNBaseFilter>> bitmapOnlyFiltersOfObject(const std::shared_ptr<MNBaseObject>& object)
{
    std::vector<std::shared_ptr<MNBaseFilter>> found;
    const auto collection = object ? object->filterCollection() : nullptr;
    if (!collection)
        return found;
    // A collection can only come from a non-null object, so dereferencing it here is sound.
    // Disabled filters are skipped before the bitmap question is asked.
    for (const auto& filter : collection->filters())
        if (filter && filter->enabled() &&
            filter->canOnlyResultInBitmapPlaneOrSimilarPlaneWithFiltersToIgnoreInObjectChecksForObject({}, *object))
            found.push_back(filter);
    return found;
}

} // namespace

// Collects complaints in three passes, and the result keeps their order: objects without a path
// form, filters set on visible objects, then filters on the sub-objects of visible groups. An
// object can appear in several passes, because each pass tests something different. No container
// gives an empty array.
platform::ValueArray MNCompositor::generateComplaintsForVectorExportAndReturnObjectsAndReasonDescriptions() const
{
    platform::ValueArray complaints;
    if (!m_objectsContainer)
        return complaints;
    const MNBaseObjectList objects = m_objectsContainer->allObjectsIncludingSubObjects();

    for (const auto& object : objects) {
        // Hidden objects are passed over, and an object that can supply a path needs no complaint
        // of its own. Its filters are still checked in the next pass.
        if (!object || !object->visible() || object->supportsPathDescriptor())
            continue;
        complaints.emplace_back(platform::ValueDictionary{
            {"message", formatted(localizedCore("MNObjectsContainer_VectorComplain_ObjectDoesNotWorkWithVectors"),
                                  {nameOfObject(*object)})},
            {"object", platform::Value(object)},
            {"objectToSelect", platform::Value(object)}});
    }

    for (const auto& object : objects) {
        if (!object || !object->visible())
            continue;
        for (const auto& filter : bitmapOnlyFiltersOfObject(object))
            complaints.emplace_back(platform::ValueDictionary{
                {"message", formatted(localizedCore("MNObjectsContainer_VectorComplain_FilterDoesNotWorkWithVectors"),
                                      {filter->displayName(), nameOfObject(*object)})},
                {"object", platform::Value(object)},
                {"objectToSelect", platform::Value(object)},
                {"filter", platform::Value(filter)}});
    }

    for (const auto& object : objects) {
        const auto group = std::dynamic_pointer_cast<MNGroupObject>(object);
        if (!group || !group->visible())
            continue;
        // Each filter is paired with the sub-object that carries it, because the two part ways in
        // the complaint: the message and "object" name the group, while "objectToSelect" leads to
        // the sub-object.
        std::vector<std::pair<std::shared_ptr<MNBaseFilter>, std::shared_ptr<MNBaseObject>>> carried;
        for (const auto& sub : group->collectAllSubObjectsRecursively())
            for (const auto& filter : bitmapOnlyFiltersOfObject(sub))
                carried.emplace_back(filter, sub);
        for (const auto& [filter, sub] : carried)
            complaints.emplace_back(platform::ValueDictionary{
                {"message", formatted(localizedCore("MNObjectsContainer_VectorComplain_FilterOnGroupSubObjectFound"),
                                      {filter->displayName(), nameOfObject(*group)})},
                {"object", platform::Value(object)},
                {"objectToSelect", platform::Value(sub)},
                {"filter", platform::Value(filter)}});
    }
    return complaints;
}
