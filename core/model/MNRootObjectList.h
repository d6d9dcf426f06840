#pragma once

// The objects at the top of a canvas, in order. Removing many of them one at a time, as
// deleting a whole canvas does, used to erase each from the list at once, moving every object
// behind it: a canvas of 100,000 ungrouped shapes took seconds to delete. Here a batch marks
// what leaves and the list closes the gaps in one pass when next read, so whoever reads it in
// between (a hook told of one removal, say) sees exactly the list the one-at-a-time erasing
// left, and a batch that nobody reads costs one pass.

#include "core/model/MNObjectCollections.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

class MNRootObjectList {
public:
    // The list as it stands, marked removals applied. Writers use it too: what they change is
    // the list itself.
    MNBaseObjectList& list();
    const MNBaseObjectList& list() const;

    // Takes `object` out of the list as erasing its first occurrence would, answering whether
    // the list held it. No other entry moves until the list is next read or settled.
    bool markRemoved(const MNBaseObject* object);
    // Applies the marked removals. The entries taken out are let go of after the list is whole
    // again, so whatever their release sets off reads a sound list.
    void settle() const;

private:
    std::size_t findUnmarked(const MNBaseObject* object) const;
    void mark(std::size_t position);

    mutable MNBaseObjectList m_entries;
    // Which entries are marked, sized on the first mark of a batch.
    mutable std::vector<bool> m_marked;
    mutable std::size_t m_markedCount = 0;
    // The entries before this one are all marked: a batch leaving in list order finds each
    // object right here.
    mutable std::size_t m_markedPrefix = 0;
    // Each unmarked entry's place, built once a batch has searched for several objects beyond
    // the prefix; unusable when the list holds an object twice, which the plain search handles.
    static constexpr std::size_t kSearchesBeforeTable = 8;
    mutable std::size_t m_searchesOutOfOrder = 0;
    mutable std::unordered_map<const MNBaseObject*, std::size_t> m_places;
    mutable bool m_placesBuilt = false;
    mutable bool m_placesUnusable = false;
};
