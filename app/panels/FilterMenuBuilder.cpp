#include "app/panels/FilterMenuBuilder.h"

#include "core/filters/MNBaseFilter.h"
#include "core/filters/MNFilterCollection.h"
#include "core/model/MNBaseObject.h"

QMenu* FilterMenuBuilder::filterMenuForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
    const MNBaseObjectList&, ItemAction, double, const std::optional<std::string>&)
{
    return nullptr;
}

QMenu* FilterMenuBuilder::sharedFilterCollectionMenuForObjectsWithTargetAndActionAndImagesContentScaleAndColorSpace(
    const MNBaseObjectList&, ItemAction, double, const std::optional<std::string>&)
{
    return nullptr;
}

void FilterMenuBuilder::applyFilterWithClassOrFilterToObjectsWithDidAddDelegateAndModalSheetWindow(
    const MNFilterClass& filterClass, const std::shared_ptr<MNBaseFilter>& filter, const MNBaseObjectList& objects,
    DidAddAction didAdd, QWidget*)
{
    const MNFilterClass chosen = filter ? MNFilterClass::ofFilter(*filter) : filterClass;
    if (!chosen)
        return;
    FilterList added;
    MNBaseObjectList receivers;
    for (const auto& object : objects) {
        if (!object || !object->filterCollection() || !chosen->isValidForObject(*object))
            continue;
        if (filter) {
            auto copy = platform::copyAs<MNBaseFilter>(std::static_pointer_cast<platform::Object>(filter));
            if (!copy)
                continue;
            object->filterCollection()->addFilterAndReorderFilterToDefaultPlacementForObject(copy, true, object);
            added.push_back(copy);
        } else {
            auto made = chosen.newFilter();
            if (!made)
                continue;
            object->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(made, object);
            added.push_back(made);
        }
        receivers.push_back(object);
    }
    if (didAdd && !added.empty())
        didAdd(added, receivers);
}
