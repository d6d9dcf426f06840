#pragma once

// The objects at the top of a canvas, in order. Removing many of them one at a time, as
// deleting a whole canvas does, used to erase each from the list at once, moving every object
// behind it: a canvas of 100,000 ungrouped shapes took seconds to delete. Here a batch marks
// what leaves and the list closes the gaps in one pass when next read, so whoever reads it in
// between (a hook told of one removal, say) sees exactly the list the one-at-a-time erasing
// left, and a batch that nobody reads costs one pass.
//
// Adding loose objects one edit each searched the whole list for the object and had the undo
// step compare the whole list with the step before: an addition cost in proportion to what the
// canvas held. The list's own writers now note which runs of it they touch, for the next undo
// snapshot to copy only those, and keep a count of each object listed, so asking whether an
// object is listed is one look-up.

#include "core/modelbase/MNObjectCollections.h"
#include "core/modelbase/MNObjectSet.h"
#include "core/model/MNRootListSnapshot.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class MNRootObjectList {
public:
    // The list as it stands, marked removals applied.
    const MNBaseObjectList& list() const;
    // The list itself, for a writer the list cannot follow: the next snapshot copies the whole
    // list and the counts are taken again when next asked for. Do not keep the reference past
    // the next call on this list.
    MNBaseObjectList& list();

    // Whether the list holds `object`, without searching it. The first question after the whole
    // list was replaced counts the list, so, unlike reading it, this is no call for readers on
    // other threads.
    bool contains(const MNBaseObject* object) const;

    void push_back(std::shared_ptr<MNBaseObject> object);
    void insert(std::size_t position, std::shared_ptr<MNBaseObject> object);
    // Erases the first occurrence of `object`, answering whether there was one.
    bool erase(const MNBaseObject* object);
    void eraseIf(const std::function<bool(const std::shared_ptr<MNBaseObject>&)>& leaves);
    void assign(MNBaseObjectList entries);
    void clear() { assign({}); }
    // Leaves the list empty, handing its entries over.
    MNBaseObjectList take();

    // Takes `object` out of the list as erasing its first occurrence would, answering whether
    // the list held it. No other entry moves until the list is next read or settled.
    bool markRemoved(const MNBaseObject* object);
    // Applies the marked removals. The entries taken out are let go of after the list is whole
    // again, so whatever their release sets off reads a sound list.
    void settle() const;

    // The list as it stands, for an undo step: shares with the snapshot taken before (while a
    // step still holds it) every run the writers have not touched since.
    MNRootListSnapshot snapshot();

private:
    std::size_t findUnmarked(const MNBaseObject* object) const;
    void mark(std::size_t position);
    void touchFrom(std::size_t position) const;
    void count(const std::shared_ptr<MNBaseObject>& object) const;
    void uncount(const MNBaseObject* object) const;
    void forgetCounts() const;

    mutable MNBaseObjectList m_entries;
    // Which entries are marked, sized on the first mark of a batch.
    mutable std::vector<bool> m_marked;
    mutable std::size_t m_markedCount = 0;
    // The entries before this one are all marked: a batch leaving in list order finds each
    // object right here.
    mutable std::size_t m_markedPrefix = 0;
    // The first marked entry: closing the gaps moves every entry from there on.
    mutable std::size_t m_firstMarked = static_cast<std::size_t>(-1);
    // Each unmarked entry's place, built once a batch has searched for several objects beyond
    // the prefix; unusable when the list holds an object twice, which the plain search handles.
    static constexpr std::size_t kSearchesBeforeTable = 8;
    mutable std::size_t m_searchesOutOfOrder = 0;
    mutable std::unordered_map<const MNBaseObject*, std::size_t> m_places;
    mutable bool m_placesBuilt = false;
    mutable bool m_placesUnusable = false;

    // The objects listed (marked entries no longer count), and how many more times than once
    // an object is listed, where it is: taken on the first question and kept by every writer
    // from then on, dropped when the whole list is replaced. A flat set, where a node per
    // object cost a cache miss or two per question on a large canvas.
    mutable MNObjectSet m_listed;
    mutable std::unordered_map<const MNBaseObject*, std::uint32_t> m_listedAgain;
    mutable bool m_countsKept = false;

    // Runs changed since the last snapshot, and that snapshot, held weakly so that the list
    // keeps no object alive that no undo step holds.
    mutable MNRootListSnapshot::ChangedRuns m_changedRuns;
    MNRootListSnapshot::Weak m_lastSnapshot;
};
