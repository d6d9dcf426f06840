/*
 * Keeps snapshots of a list as a tree of fixed-length runs, so that a new snapshot copies the runs
 * marked as changed and shares what it can with the earlier one. Edits are first noted in
 * ChangedRuns; of() then tries to append new entries in place to the earlier last run, and builds
 * the tree from the root down, taking over earlier nodes whose range is unchanged. Because a
 * shared run can grow after a snapshot was taken, the snapshot's own size, not its runs, says
 * where its list ends.
 */
#include "core/model/MNRootListSnapshot.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {
std::size_t runsOf(std::size_t entries)
{
    // Rounds up, so a partly filled last run counts as one and an empty list has none.
    return (entries + MNRootListSnapshot::kRunLength - 1) / MNRootListSnapshot::kRunLength;
}
} // namespace

// --- Changed runs ---

void MNRootListSnapshot::ChangedRuns::markRun(std::size_t run)
{
    m_onlyAppended = false;
    listRun(run);
}

void MNRootListSnapshot::ChangedRuns::markAppendedTo(std::size_t run)
{
    // Leaves m_onlyAppended alone, unlike markRun; extendLastRun works in place just while that
    // flag holds.
    listRun(run);
}

void MNRootListSnapshot::ChangedRuns::listRun(std::size_t run)
{
    // Listed runs are unique and lie below m_from; from there on everything counts as changed
    // anyway. If two were the most that could be listed, marking 7 after 5 and 9 would start the
    // tail at 5 and empty the list.
    if (run >= m_from || std::find(m_listed.begin(), m_listed.end(), run) != m_listed.end())
        return;
    if (m_listed.size() < kListedAtMost) {
        m_listed.push_back(run);
        return;
    }
    // Many scattered edits without a snapshot between them: the tail from the earliest is
    // copied, as a plain comparison would have found it anyway.
    startTailAt(std::min(run, *std::min_element(m_listed.begin(), m_listed.end())));
}

void MNRootListSnapshot::ChangedRuns::markFrom(std::size_t run)
{
    m_onlyAppended = false;
    startTailAt(run);
}

void MNRootListSnapshot::ChangedRuns::startTailAt(std::size_t run)
{
    // The tail can grow downwards but not shrink until clear(). Listed runs it now covers are
    // dropped, which frees their places.
    m_from = std::min(m_from, run);
    std::erase_if(m_listed, [this](std::size_t listed) { return listed >= m_from; });
}

bool MNRootListSnapshot::ChangedRuns::anyIn(std::size_t first, std::size_t last) const
{
    if (first >= last)
        return false;
    // The range is half-open and not empty here, so ending past m_from means it reaches into the
    // tail.
    if (last > m_from)
        return true;
    return std::any_of(m_listed.begin(), m_listed.end(), [&](std::size_t run) { return run >= first && run < last; });
}

void MNRootListSnapshot::ChangedRuns::clear()
{
    // The largest value stands for "no tail", as no range ends beyond it.
    m_from = static_cast<std::size_t>(-1);
    m_listed.clear();
    m_onlyAppended = true;
}

// --- Weak ---

MNRootListSnapshot MNRootListSnapshot::Weak::lock() const
{
    MNRootListSnapshot snapshot;
    snapshot.m_root = m_root.lock();
    // A root that is gone gives an empty snapshot, not one with a size and no entries. A snapshot
    // of an empty list has no root either and comes back the same way.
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
    // The node width to the power of the level, done as a shift, which is why the width must be a
    // power of two. With a width of 32, level 2 would span 1 << 10 = 1024 runs.
    return std::size_t{1} << (std::countr_zero(kNodeWidth) * level);
}

std::size_t MNRootListSnapshot::heightFor(std::size_t runs)
{
    if (runs == 0)
        return 0;
    // Level 1 nodes hold the runs themselves, so even a single run needs height 1.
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
        // Picks the child whose span contains firstRun. With a width of 32 and height 2, run 70 is
        // under child 70 / 32 = 2.
        const std::size_t child = firstRun / runsBelow(l - 1) % kNodeWidth;
        if (child >= (*node)->children.size())
            return nullptr;
        node = &(*node)->children[child];
    }
    // Points into this snapshot's tree, or at its own m_root, so it must not outlive the snapshot.
    return node;
}

std::size_t MNRootListSnapshot::runsIn(std::size_t entries, std::size_t first, std::size_t last)
{
    const std::size_t runs = runsOf(entries);
    return runs > first ? std::min(runs, last) - first : 0;
}

std::size_t MNRootListSnapshot::extendLastRun(const MNBaseObjectList& list, const MNRootListSnapshot& earlier,
                                              const ChangedRuns& changed)
{
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    const std::size_t had = earlier.m_size % kRunLength;
    // Nothing is extended after any other edit, when the last run was full or missing, or when the
    // list has become shorter.
    if (!changed.onlyAppended() || had == 0 || list.size() < earlier.m_size)
        return none;
    const std::size_t run = earlier.m_size / kRunLength;
    const NodePointer* node = earlier.nodeAt(1, run - run % kNodeWidth);
    if (!node || run % kNodeWidth >= (*node)->runs.size())
        return none;
    // This run is shared with the earlier snapshot, which does not notice the growth because its
    // list() stops at its old size.
    RunEntries& entries = *(*node)->runs[run % kNodeWidth];
    // Entries past the earlier snapshot's would be another list's (one an undo went back from):
    // they are not this list's new entries.
    if (entries.entries.size() != had)
        return none;
    const std::size_t first = run * kRunLength + had;
    // Fills the run at most to its end; build makes the runs after it. With a run length of 100,
    // growing from 250 to 320 entries appends 250 to 299 here and leaves 20 for run 3.
    const std::size_t last = std::min((run + 1) * kRunLength, list.size());
    entries.entries.insert(entries.entries.end(), list.begin() + static_cast<std::ptrdiff_t>(first),
                           list.begin() + static_cast<std::ptrdiff_t>(last));
    return run;
}

MNRootListSnapshot::NodePointer MNRootListSnapshot::build(const MNBaseObjectList& list, std::size_t level, std::size_t firstRun,
                                                          const NodePointer* before, const Sharing& sharing)
{
    const std::size_t lastRun = std::min(firstRun + runsBelow(level), runsOf(list.size()));
    // A run changed unless it is the one the new entries were appended to in place.
    const auto changedIn = [&](std::size_t first, std::size_t last) {
        if (!sharing.changed.anyIn(first, last))
            return false;
        const std::size_t extended = sharing.extendedRun;
        if (extended < first || extended >= last)
            return true;
        // The extended run already holds the new entries, so its mark is ignored and just the runs
        // on either side of it are asked about.
        return sharing.changed.anyIn(first, extended) || sharing.changed.anyIn(extended + 1, last);
    };
    // Unchanged runs hold what the earlier ones held there; as many runs as before then means
    // the earlier node holds no run the list has lost, and lacks none it gained.
    const std::size_t earlierSize = sharing.earlier.m_size;
    if (before && runsIn(earlierSize, firstRun, firstRun + runsBelow(level)) == lastRun - firstRun &&
        !changedIn(firstRun, lastRun))
        return *before;
    auto node = std::make_shared<Node>();
    if (level == 1) {
        node->runs.reserve(lastRun - firstRun);
        for (std::size_t r = firstRun; r < lastRun; ++r) {
            Run run;
            // The position check matters for runs the list has gained: the earlier node has
            // nothing there to share, marked or not. Sharing copies the pointer, not the entries.
            if (before && !changedIn(r, r + 1) && r - firstRun < (*before)->runs.size()) {
                run = (*before)->runs[r - firstRun];
            } else {
                const std::size_t first = r * kRunLength;
                const std::size_t last = std::min(first + kRunLength, list.size());
                run = std::make_shared<RunEntries>(RunEntries{MNBaseObjectList(
                    list.begin() + static_cast<std::ptrdiff_t>(first), list.begin() + static_cast<std::ptrdiff_t>(last))});
            }
            node->runs.push_back(std::move(run));
        }
    } else {
        const std::size_t step = runsBelow(level - 1);
        node->children.reserve((lastRun - firstRun + step - 1) / step);
        for (std::size_t child = firstRun, c = 0; child < lastRun; child += step, ++c) {
            // Below a node of the earlier tree its children stand at the same places; without
            // one (the earlier tree was lower) the earlier root may still be further down.
            const NodePointer* beforeChild = before ? (c < (*before)->children.size() ? &(*before)->children[c] : nullptr)
                                                    : sharing.earlier.nodeAt(level - 1, child);
            // When the tree has grown from height 1 to 2, there is no earlier node at level 2, but
            // child 0 finds the earlier root at level 1 and can share its runs.
            node->children.push_back(build(list, level - 1, child, beforeChild, sharing));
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
    if (snapshot.m_height > 0) {
        // The run has to be extended before build starts, since build shares it as it then stands
        // and must know which mark to ignore.
        const Sharing sharing{earlier, changed, extendLastRun(list, earlier, changed)};
        snapshot.m_root = build(list, snapshot.m_height, 0, earlier.nodeAt(snapshot.m_height, 0), sharing);
    }
    return snapshot;
}

void MNRootListSnapshot::appendTo(const Node& node, MNBaseObjectList& out, std::size_t& left)
{
    for (const auto& run : node.runs) {
        // Cuts off entries appended to a shared run after this snapshot was taken; once left is 0,
        // nothing more is copied.
        const std::size_t take = std::min(left, run->entries.size());
        out.insert(out.end(), run->entries.begin(), run->entries.begin() + static_cast<std::ptrdiff_t>(take));
        left -= take;
    }
    for (const auto& child : node.children)
        appendTo(*child, out, left);
}

MNBaseObjectList MNRootListSnapshot::list() const
{
    MNBaseObjectList out;
    out.reserve(m_size);
    std::size_t left = m_size;
    if (m_root)
        appendTo(*m_root, out, left);
    return out;
}
