#include "core/model/MNRootListSnapshot.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {
std::size_t runsOf(std::size_t entries)
{
    return (entries + MNRootListSnapshot::kRunLength - 1) / MNRootListSnapshot::kRunLength;
}
} // namespace

// --- Changed runs ---

void MNRootListSnapshot::ChangedRuns::markRun(std::size_t run)
{
    if (run >= m_from || std::find(m_listed.begin(), m_listed.end(), run) != m_listed.end())
        return;
    if (m_listed.size() < kListedAtMost) {
        m_listed.push_back(run);
        return;
    }
    // Many scattered edits without a snapshot between them: the tail from the earliest is
    // copied, as a plain comparison would have found it anyway.
    markFrom(std::min(run, *std::min_element(m_listed.begin(), m_listed.end())));
}

void MNRootListSnapshot::ChangedRuns::markFrom(std::size_t run)
{
    m_from = std::min(m_from, run);
    std::erase_if(m_listed, [this](std::size_t listed) { return listed >= m_from; });
}

bool MNRootListSnapshot::ChangedRuns::anyIn(std::size_t first, std::size_t last) const
{
    if (first >= last)
        return false;
    if (last > m_from)
        return true;
    return std::any_of(m_listed.begin(), m_listed.end(), [&](std::size_t run) { return run >= first && run < last; });
}

void MNRootListSnapshot::ChangedRuns::clear()
{
    m_from = static_cast<std::size_t>(-1);
    m_listed.clear();
}

// --- Weak ---

MNRootListSnapshot MNRootListSnapshot::Weak::lock() const
{
    MNRootListSnapshot snapshot;
    snapshot.m_root = m_root.lock();
    if (!snapshot.m_root)
        return {};
    snapshot.m_size = m_size;
    snapshot.m_height = heightFor(runsOf(m_size));
    return snapshot;
}

// --- Tree ---

std::size_t MNRootListSnapshot::runsBelow(std::size_t level)
{
    static_assert(std::has_single_bit(kNodeWidth));
    return std::size_t{1} << (std::countr_zero(kNodeWidth) * level);
}

std::size_t MNRootListSnapshot::heightFor(std::size_t runs)
{
    if (runs == 0)
        return 0;
    std::size_t height = 1;
    while (runsBelow(height) < runs)
        ++height;
    return height;
}

const MNRootListSnapshot::NodePointer* MNRootListSnapshot::nodeAt(std::size_t level, std::size_t firstRun) const
{
    if (!m_root || level > m_height || firstRun >= runsBelow(m_height))
        return nullptr;
    const NodePointer* node = &m_root;
    for (std::size_t l = m_height; l > level; --l) {
        const std::size_t child = firstRun / runsBelow(l - 1) % kNodeWidth;
        if (child >= (*node)->children.size())
            return nullptr;
        node = &(*node)->children[child];
    }
    return node;
}

MNRootListSnapshot::NodePointer MNRootListSnapshot::build(const MNBaseObjectList& list, std::size_t level, std::size_t firstRun,
                                                          const NodePointer* before, const MNRootListSnapshot& earlier,
                                                          const ChangedRuns& changed)
{
    const std::size_t lastRun = std::min(firstRun + runsBelow(level), runsOf(list.size()));
    const std::size_t entries = std::min(lastRun * kRunLength, list.size()) - firstRun * kRunLength;
    // Unchanged runs hold what the earlier ones held there; the same count of entries then
    // means the earlier node holds no run the list has lost.
    if (before && (*before)->entries == entries && !changed.anyIn(firstRun, lastRun))
        return *before;
    auto node = std::make_shared<Node>();
    node->entries = entries;
    if (level == 1) {
        node->runs.reserve(lastRun - firstRun);
        for (std::size_t r = firstRun; r < lastRun; ++r) {
            const std::size_t first = r * kRunLength;
            const std::size_t last = std::min(first + kRunLength, list.size());
            Run run;
            if (before && !changed.anyIn(r, r + 1) && r - firstRun < (*before)->runs.size())
                run = (*before)->runs[r - firstRun];
            else
                run = std::make_shared<const MNBaseObjectList>(list.begin() + static_cast<std::ptrdiff_t>(first),
                                                               list.begin() + static_cast<std::ptrdiff_t>(last));
            node->runs.push_back(std::move(run));
        }
    } else {
        const std::size_t step = runsBelow(level - 1);
        node->children.reserve((lastRun - firstRun + step - 1) / step);
        for (std::size_t child = firstRun, c = 0; child < lastRun; child += step, ++c) {
            // Below a node of the earlier tree its children stand at the same places; without
            // one (the earlier tree was lower) the earlier root may still be further down.
            const NodePointer* beforeChild = before ? (c < (*before)->children.size() ? &(*before)->children[c] : nullptr)
                                                    : earlier.nodeAt(level - 1, child);
            node->children.push_back(build(list, level - 1, child, beforeChild, earlier, changed));
        }
    }
    return node;
}

// --- Snapshots ---

MNRootListSnapshot MNRootListSnapshot::of(const MNBaseObjectList& list, const MNRootListSnapshot& earlier, const ChangedRuns& changed)
{
    MNRootListSnapshot snapshot;
    snapshot.m_size = list.size();
    snapshot.m_height = heightFor(runsOf(list.size()));
    if (snapshot.m_height > 0)
        snapshot.m_root = build(list, snapshot.m_height, 0, earlier.nodeAt(snapshot.m_height, 0), earlier, changed);
    return snapshot;
}

void MNRootListSnapshot::appendTo(const Node& node, MNBaseObjectList& out)
{
    for (const auto& run : node.runs)
        out.insert(out.end(), run->begin(), run->end());
    for (const auto& child : node.children)
        appendTo(*child, out);
}

MNBaseObjectList MNRootListSnapshot::list() const
{
    MNBaseObjectList out;
    out.reserve(m_size);
    if (m_root)
        appendTo(*m_root, out);
    return out;
}
