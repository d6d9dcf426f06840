#pragma once

// The lower half of the shared styles panel: a styles panel whose rows, add-filter bar and filter
// picker work on the selected shared style itself rather than on the selected objects. Its
// editors are built for a representative user of the style (the first selected object using it,
// else its first user). It has no shared-style bar of its own.

#include "app/panels/StylesContentView.h"

class SharedFilterCollectionsStylesContentView : public StylesContentView {
public:
    static constexpr const char* kClassName = "SharedFilterCollectionsStylesContentView";

    using StylesContentView::StylesContentView;
    void teardown() override;

    const std::shared_ptr<MNFilterCollection>& selectedFilterCollection() const { return m_selectedFilterCollection; }
    // Rebuilds when the style changed.
    void setSelectedFilterCollection(const std::shared_ptr<MNFilterCollection>& collection);

    bool shouldRebuildWhenSelectedObjectsChanged() const override { return true; }
    EntryList objectsToUseForFilters() const override;
    EntryList objectsToObserveForFilters() const override;
    std::shared_ptr<MNBaseObject> representativeObjectToUseForPropertyEditDictionaries() const override;
    void selectedObjectsDidChange() override;
    std::optional<std::string> placeholderString() const override;
    bool hasSharedFilterCollectionSelection() const override { return false; }

private:
    std::shared_ptr<MNFilterCollection> m_selectedFilterCollection;
};
