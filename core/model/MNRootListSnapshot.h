#pragma once

// The top-level list of a canvas as an undo step keeps it. Every edit of that list registers a
// step holding the list as it was, and a plain copy per step made adding loose objects one at a
// time cost time and memory in proportion to the list: 10,000 of them took a second and 800 MB.
// A snapshot holds the list in fixed runs, and the runs in a tree of small nodes, shared with
// the snapshot before it wherever the list did not change there. Comparing every run with the
// earlier snapshot's still cost a pass over the list per step; told which runs its writers
// touched since then (ChangedRuns), a snapshot copies only those runs and the nodes above them,
// so an addition at the end costs the same whatever the list holds.

#include "core/modelbase/MNObjectCollections.h"

#include <cstddef>
#include <memory>
#include <vector>

struct MNRootListSnapshotNode;

class MNRootListSnapshot {
public:
    static constexpr std::size_t kRunLength = 64;
    // Children per node of the tree above the runs.
    static constexpr std::size_t kNodeWidth = 16;
    // Entries are only ever appended to a run, never changed: each snapshot holding it reads as
    // many of them as it had.
    struct RunEntries {
        MNBaseObjectList entries;
    };
    using Run = std::shared_ptr<RunEntries>;

    // The runs of a list that may differ from what the snapshot taken of it before holds there
    // (as the list stood then). Runs from `from` on are all counted as changed; a few more are
    // listed one by one, and once too many are, the earliest of them starts the changed tail.
    class ChangedRuns {
    public:
        void markRun(std::size_t run);
        // An entry added at the end of the list, in `run`: the entries before it are unchanged.
        void markAppendedTo(std::size_t run);
        void markFrom(std::size_t run);
        void markAll() { markFrom(0); }
        // Whether any run of [first, last) may have changed.
        bool anyIn(std::size_t first, std::size_t last) const;
        // Whether every change since the earlier snapshot added entries at the end.
        bool onlyAppended() const { return m_onlyAppended; }
        void clear();

    private:
        void listRun(std::size_t run);
        void startTailAt(std::size_t run);

        static constexpr std::size_t kListedAtMost = 32;
        std::size_t m_from = static_cast<std::size_t>(-1);
        std::vector<std::size_t> m_listed;
        bool m_onlyAppended = true;
    };

    // A snapshot held without keeping its runs, or their objects, alive.
    class Weak {
    public:
        Weak() = default;
        explicit Weak(const MNRootListSnapshot& snapshot) : m_root(snapshot.m_root), m_size(snapshot.m_size) {}
        // The snapshot while some step still holds it; an empty one once none does.
        MNRootListSnapshot lock() const;

    private:
        std::weak_ptr<const MNRootListSnapshotNode> m_root;
        std::size_t m_size = 0;
    };

    MNRootListSnapshot() = default;
    // The list as it stands, sharing with `earlier` every run and node that holds no run of
    // `changed`. `changed` must name every run where the list differs from `earlier`'s list.
    static MNRootListSnapshot of(const MNBaseObjectList& list, const MNRootListSnapshot& earlier, const ChangedRuns& changed);

    // The list as it was.
    MNBaseObjectList list() const;
    std::size_t size() const { return m_size; }

private:
    using Node = MNRootListSnapshotNode;
    using NodePointer = std::shared_ptr<const Node>;

    // What a build shares with the earlier snapshot.
    struct Sharing {
        const MNRootListSnapshot& earlier;
        const ChangedRuns& changed;
        // The earlier snapshot's last run when the list's new entries were appended to it
        // in place: it counts as unchanged (the earlier snapshot reads only its old entries).
        std::size_t extendedRun = static_cast<std::size_t>(-1);
    };

    static std::size_t heightFor(std::size_t runs);
    static std::size_t runsBelow(std::size_t level);
    // The runs of a list of `entries` entries from `first` on, up to `last`.
    static std::size_t runsIn(std::size_t entries, std::size_t first, std::size_t last);
    // Appends the list's new entries to the earlier snapshot's last run when that is sound,
    // answering which run it extended (none: -1).
    static std::size_t extendLastRun(const MNBaseObjectList& list, const MNRootListSnapshot& earlier, const ChangedRuns& changed);
    // The node of this snapshot's tree at `level` (1: holding runs) covering the runs from
    // `firstRun` on, if the tree has one.
    const NodePointer* nodeAt(std::size_t level, std::size_t firstRun) const;
    // The node at `level` covering the runs of `list` from `firstRun` on; `before` is the
    // earlier snapshot's node there, if it has one.
    static NodePointer build(const MNBaseObjectList& list, std::size_t level, std::size_t firstRun, const NodePointer* before,
                             const Sharing& sharing);
    // Appends the node's entries, as many as remain of `left`.
    static void appendTo(const Node& node, MNBaseObjectList& out, std::size_t& left);

    NodePointer m_root;
    std::size_t m_height = 0;
    std::size_t m_size = 0;
};

// A node of a snapshot's tree: runs at the lowest level, nodes above. How many entries of its
// runs a snapshot reads follows from the snapshot's size: every run but the list's last is full.
struct MNRootListSnapshotNode {
    std::vector<MNRootListSnapshot::Run> runs;
    std::vector<std::shared_ptr<const MNRootListSnapshotNode>> children;
};
