#pragma once

// The top-level list of a canvas as an undo step keeps it. Every edit of that list registers a
// step holding the list as it was, and a plain copy per step made adding loose objects one at a
// time cost time and memory in proportion to the list: 10,000 of them took a second and 800 MB.
// A snapshot holds the list in fixed runs shared with the snapshot before it wherever the list
// did not change there, so an addition at the end copies one run and the run pointers.

#include "core/model/MNObjectCollections.h"

#include <cstddef>
#include <memory>
#include <vector>

class MNRootListSnapshot {
public:
    static constexpr std::size_t kRunLength = 64;
    using Run = std::shared_ptr<const MNBaseObjectList>;

    MNRootListSnapshot() = default;
    // The list as it stands, sharing the runs of the earlier snapshots that `sharing` still
    // reaches where they hold exactly what the list holds there; `sharing` then reaches these.
    static MNRootListSnapshot of(const MNBaseObjectList& list, std::vector<std::weak_ptr<const MNBaseObjectList>>& sharing);

    // The list as it was.
    MNBaseObjectList list() const;
    std::size_t size() const { return m_size; }

private:
    std::vector<Run> m_runs;
    std::size_t m_size = 0;
};
