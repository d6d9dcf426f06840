#include "core/model/MNRootListSnapshot.h"

#include <algorithm>

MNRootListSnapshot MNRootListSnapshot::of(const MNBaseObjectList& list, std::vector<std::weak_ptr<const MNBaseObjectList>>& sharing)
{
    MNRootListSnapshot snapshot;
    snapshot.m_size = list.size();
    const std::size_t runs = (list.size() + kRunLength - 1) / kRunLength;
    snapshot.m_runs.reserve(runs);
    sharing.resize(runs);
    for (std::size_t r = 0; r < runs; ++r) {
        const auto first = list.begin() + static_cast<std::ptrdiff_t>(r * kRunLength);
        const auto last = list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), (r + 1) * kRunLength));
        Run run = sharing[r].lock();
        if (!run || !std::equal(run->begin(), run->end(), first, last)) {
            run = std::make_shared<const MNBaseObjectList>(first, last);
            sharing[r] = run;
        }
        snapshot.m_runs.push_back(std::move(run));
    }
    return snapshot;
}

MNBaseObjectList MNRootListSnapshot::list() const
{
    MNBaseObjectList out;
    out.reserve(m_size);
    for (const auto& run : m_runs)
        out.insert(out.end(), run->begin(), run->end());
    return out;
}
