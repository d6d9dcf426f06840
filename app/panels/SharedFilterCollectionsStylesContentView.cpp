/*
 * Ties the inherited styles panel to one selected filter collection. That collection is the sole
 * entry handed out for editing and for observing; without one, both lists are empty. Selecting
 * another collection rebuilds the panel, and both that and a change of the object selection
 * announce the placeholder text again.
 */
#include "app/panels/SharedFilterCollectionsStylesContentView.h"

#include "core/model/MNFilterCollection.h"
#include "core/model/MNFilterCollectionsContainer.h"
#include "core/model/MNBaseObject.h"
#include "platform/foundation/Bundle.h"

namespace {

std::string appText(const char* key)
{
    const auto bundle = platform::Bundle::named("app");
    return bundle ? bundle->localizedStringForKey(key, "") : std::string(key);
}

} // namespace

void SharedFilterCollectionsStylesContentView::teardown()
{
    // Dropped before the base class tears down, so a query during that teardown finds no
    // collection.
    m_selectedFilterCollection.reset();
    StylesContentView::teardown();
}

void SharedFilterCollectionsStylesContentView::setSelectedFilterCollection(const std::shared_ptr<MNFilterCollection>& collection)
{
    // Compares pointers: setting the same collection again does not rebuild, even if its contents
    // have changed.
    if (collection == m_selectedFilterCollection)
        return;
    m_selectedFilterCollection = collection;
    rebuildAnimatedAndSpecialAnimateInsertsAndRemovesAndAlignAndUpdateSharedFilterCollectionMenu(true, false, true, true);
    didChangeValueForKey("placeholderString");
}

StylesContentView::EntryList SharedFilterCollectionsStylesContentView::objectsToUseForFilters() const
{
    if (!m_selectedFilterCollection)
        return {};
    return {m_selectedFilterCollection};
}

StylesContentView::EntryList SharedFilterCollectionsStylesContentView::objectsToObserveForFilters() const
{
    return objectsToUseForFilters();
}

std::shared_ptr<MNBaseObject> SharedFilterCollectionsStylesContentView::representativeObjectToUseForPropertyEditDictionaries() const
{
    if (!m_selectedFilterCollection)
        return nullptr;
    const MNBaseObjectList selected = selectedObjects();
    return m_selectedFilterCollection->representativeObjectWithSelectedObjectOnCanvas(
        MNFilterCollection::ObjectList(selected.begin(), selected.end()));
}

void SharedFilterCollectionsStylesContentView::selectedObjectsDidChange()
{
    StylesContentView::selectedObjectsDidChange();
    didChangeValueForKey("placeholderString");
}

std::optional<std::string> SharedFilterCollectionsStylesContentView::placeholderString() const
{
    if (m_selectedFilterCollection) {
        // A selected collection needs a hint only while it has no filters. With none selected, the
        // hint to choose one appears only if the container has shared collections to choose from.
        if (m_selectedFilterCollection->filters().empty())
            return appText("_SharedFilterCollectionsStylesContentView_AddSharedFiltersCollectionEmptyPlaceholder");
        return std::nullopt;
    }
    const auto& container = filterCollectionsContainer();
    if (container && !container->sharedFilterCollections().empty())
        return appText("_SharedFilterCollectionsStylesContentView_SelectSharedFilterCollectionPlaceholder");
    return std::nullopt;
}
