#include "core/model/MNRootObjectList.h"

#include <algorithm>
#include <utility>

MNBaseObjectList& MNRootObjectList::list()
{
    settle();
    return m_entries;
}

const MNBaseObjectList& MNRootObjectList::list() const
{
    settle();
    return m_entries;
}

std::size_t MNRootObjectList::findUnmarked(const MNBaseObject* object) const
{
    const std::size_t none = m_entries.size();
    if (m_markedPrefix < m_entries.size() && m_entries[m_markedPrefix].get() == object)
        return m_markedPrefix;
    // A few objects found out of order are searched for as erasing them would: removing one
    // object from a large canvas builds no table.
    if (m_placesUnusable || ++m_searchesOutOfOrder <= kSearchesBeforeTable) {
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
                return findUnmarked(object);
            }
        }
    }
    auto found = m_places.find(object);
    return found == m_places.end() ? none : found->second;
}

void MNRootObjectList::mark(std::size_t position)
{
    if (m_marked.empty())
        m_marked.assign(m_entries.size(), false);
    m_marked[position] = true;
    ++m_markedCount;
    if (m_placesBuilt && !m_placesUnusable)
        m_places.erase(m_entries[position].get());
    while (m_markedPrefix < m_entries.size() && m_marked[m_markedPrefix])
        ++m_markedPrefix;
}

bool MNRootObjectList::markRemoved(const MNBaseObject* object)
{
    const std::size_t position = findUnmarked(object);
    if (position == m_entries.size())
        return false;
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
