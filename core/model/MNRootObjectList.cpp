/*
 * Keeps the ordered list and, beside it, the marks, place table, object counts and changed runs
 * that spare searches and copies. Writers and readers of the entries first call settle(), which
 * closes the gaps left by markRemoved(), so positions and sizes refer to a list without marked
 * entries. Writers then record the touched runs before changing anything, and snapshot() consumes
 * that record. Counts are optional state: they exist only after contains() has built them, and
 * replacing the list drops them.
 */
#include "core/model/MNRootObjectList.h"

#include <algorithm>
#include <utility>

MNBaseObjectList& MNRootObjectList::list()
{
    // Settling comes first, as it would otherwise mark and uncount against a list the caller has
    // already changed. Writes through the returned reference go unseen, hence every run is marked
    // and the counts are dropped.
    settle();
    m_changedRuns.markAll();
    forgetCounts();
    return m_entries;
}

const MNBaseObjectList& MNRootObjectList::list() const
{
    settle();
    return m_entries;
}

// --- Membership ---

namespace {
// A key the set finds its member by, without counting the object in.
std::shared_ptr<MNBaseObject> keyOf(const MNBaseObject* object)
{
    // The aliasing constructor with an empty owner stores the pointer without a control block, so
    // destroying the key never releases the object.
    return std::shared_ptr<MNBaseObject>(std::shared_ptr<MNBaseObject>(), const_cast<MNBaseObject*>(object));
}
} // namespace

bool MNRootObjectList::contains(const MNBaseObject* object) const
{
    // With counts kept there is no need to settle: markRemoved() has already uncounted what it
    // marked.
    if (!m_countsKept) {
        settle();
        forgetCounts();
        m_listed.reserve(m_entries.size());
        // Set before the loop, because count() does nothing while this is false.
        m_countsKept = true;
        for (const auto& entry : m_entries)
            count(entry);
    }
    return m_listed.contains(keyOf(object));
}

void MNRootObjectList::count(const std::shared_ptr<MNBaseObject>& object) const
{
    // The set takes the first listing and the map the extra ones: an object listed three times is
    // in the set once and has 2 in the map.
    if (m_countsKept && !m_listed.insert(object).second)
        ++m_listedAgain[object.get()];
}

void MNRootObjectList::uncount(const MNBaseObject* object) const
{
    if (!m_countsKept)
        return;
    // Extra listings are used up first, so the object leaves the set only with its last one.
    if (!m_listedAgain.empty()) {
        auto again = m_listedAgain.find(object);
        if (again != m_listedAgain.end()) {
            if (--again->second == 0)
                m_listedAgain.erase(again);
            return;
        }
    }
    m_listed.erase(keyOf(object));
}

void MNRootObjectList::forgetCounts() const
{
    m_countsKept = false;
    m_listed.clear();
    m_listedAgain.clear();
}

// --- Writers ---

void MNRootObjectList::touchFrom(std::size_t position) const
{
    m_changedRuns.markFrom(position / MNRootListSnapshot::kRunLength);
}

void MNRootObjectList::push_back(std::shared_ptr<MNBaseObject> object)
{
    settle();
    // The run is the one the new entry lands in: with 63 entries that is run 0, with 64 it is run
    // 1.
    m_changedRuns.markAppendedTo(m_entries.size() / MNRootListSnapshot::kRunLength);
    // Counted before the move below empties `object`.
    count(object);
    m_entries.push_back(std::move(object));
}

void MNRootObjectList::insert(std::size_t position, std::shared_ptr<MNBaseObject> object)
{
    settle();
    position = std::min(position, m_entries.size());
    touchFrom(position);
    count(object);
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(position), std::move(object));
}

bool MNRootObjectList::erase(const MNBaseObject* object)
{
    settle();
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [object](const auto& entry) { return entry.get() == object; });
    if (it == m_entries.end())
        return false;
    touchFrom(static_cast<std::size_t>(it - m_entries.begin()));
    uncount(object);
    // Let go of once the list is whole again.
    const auto leaving = std::move(*it);
    m_entries.erase(it);
    return true;
}

void MNRootObjectList::eraseIf(const std::function<bool(const std::shared_ptr<MNBaseObject>&)>& leaves)
{
    settle();
    MNBaseObjectList leaving;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (leaves(m_entries[i])) {
            // Only the first entry to leave marks runs, since everything behind it shifts.
            if (leaving.empty())
                touchFrom(i);
            uncount(m_entries[i].get());
            leaving.push_back(std::move(m_entries[i]));
        } else if (kept++ != i) {
            // With A, B, C, D and B leaving, C moves to 1 and D to 2, and kept ends at 3.
            m_entries[kept - 1] = std::move(m_entries[i]);
        }
    }
    m_entries.resize(kept);
}

void MNRootObjectList::assign(MNBaseObjectList entries)
{
    settle();
    m_changedRuns.markAll();
    forgetCounts();
    MNBaseObjectList leaving;
    // The old entries are released on return, when m_entries already holds the new ones.
    leaving.swap(m_entries);
    m_entries = std::move(entries);
}

MNBaseObjectList MNRootObjectList::take()
{
    MNBaseObjectList out;
    settle();
    m_changedRuns.markAll();
    forgetCounts();
    out.swap(m_entries);
    return out;
}

MNRootListSnapshot MNRootObjectList::snapshot()
{
    settle();
    auto snapshot = MNRootListSnapshot::of(m_entries, m_lastSnapshot.lock(), m_changedRuns);
    // Cleared only after the build has used it; from here on, changes are relative to the new
    // snapshot.
    m_changedRuns.clear();
    m_lastSnapshot = MNRootListSnapshot::Weak(snapshot);
    return snapshot;
}

// --- Marked removals ---

std::size_t MNRootObjectList::findUnmarked(const MNBaseObject* object) const
{
    const std::size_t none = m_entries.size();
    // The entry at the prefix is the first unmarked one, so a match here is also the first
    // occurrence.
    if (m_markedPrefix < m_entries.size() && m_entries[m_markedPrefix].get() == object)
        return m_markedPrefix;
    // A few objects found out of order are searched for as erasing them would: removing one
    // object from a large canvas builds no table.
    if (m_placesUnusable || ++m_searchesOutOfOrder <= kSearchesBeforeTable) {
        // Reached for the first eight searches of a batch, or for all later ones once a duplicate
        // was found.
        for (std::size_t i = m_markedPrefix; i < m_entries.size(); ++i)
            if ((m_marked.empty() || !m_marked[i]) && m_entries[i].get() == object)
                return i;
        return none;
    }
    if (!m_placesBuilt) {
        m_placesBuilt = true;
        m_places.clear();
        m_places.reserve(m_entries.size() - m_markedCount);
        for (std::size_t i = m_markedPrefix; i < m_entries.size(); ++i) {
            if (!m_marked.empty() && m_marked[i])
                continue;
            if (!m_places.emplace(m_entries[i].get(), i).second) {
                m_placesUnusable = true;
                // The flag just set sends this call into the plain search, so it recurses once.
                return findUnmarked(object);
            }
        }
    }
    auto found = m_places.find(object);
    return found == m_places.end() ? none : found->second;
}

void MNRootObjectList::mark(std::size_t position)
{
    // The size stays right for the whole batch because the writers settle before they add or erase
    // entries.
    if (m_marked.empty())
        m_marked.assign(m_entries.size(), false);
    m_marked[position] = true;
    ++m_markedCount;
    m_firstMarked = std::min(m_firstMarked, position);
    if (m_placesBuilt && !m_placesUnusable)
        m_places.erase(m_entries[position].get());
    // Marking 2, 1, then 0 leaves the prefix at 0 until the last mark, which takes it to 3.
    while (m_markedPrefix < m_entries.size() && m_marked[m_markedPrefix])
        ++m_markedPrefix;
}

bool MNRootObjectList::markRemoved(const MNBaseObject* object)
{
    const std::size_t position = findUnmarked(object);
    if (position == m_entries.size())
        return false;
    uncount(object);
    mark(position);
    return true;
}

void MNRootObjectList::settle() const
{
    // Readers on other threads may call this at the same time while no batch is under way: it
    // then only reads.
    if (m_markedCount == 0 && m_searchesOutOfOrder == 0 && !m_placesBuilt && !m_placesUnusable)
        return;
    // Whoever reads the list next may change it, so what the searches learnt is dropped too.
    m_searchesOutOfOrder = 0;
    if (m_placesBuilt) {
        m_places.clear();
        m_placesBuilt = false;
    }
    m_placesUnusable = false;
    if (m_markedCount == 0)
        return;
    // Must precede the reset of m_firstMarked, which supplies the position.
    touchFrom(m_firstMarked);
    m_firstMarked = static_cast<std::size_t>(-1);
    MNBaseObjectList leaving;
    leaving.reserve(m_markedCount);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_marked[i])
            leaving.push_back(std::move(m_entries[i]));
        else if (kept++ != i)
            m_entries[kept - 1] = std::move(m_entries[i]);
    }
    m_entries.resize(kept);
    m_marked.clear();
    m_markedCount = 0;
    m_markedPrefix = 0;
    // `leaving` lets go of the removed entries here, with the list whole again.
}
