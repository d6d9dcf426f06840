// The filter catalogue pruned for a selection of 1,000 shapes, against the same catalogue
// listed for no objects (which walks the names and prunes nothing), in the same run. The goal is
// a pruning well inside one frame (16.7 ms), since the add-filter bar and the filter menus prune
// whenever the selection changes. Single-threaded: both run on the main thread.
//
// Two sizes: the classes the program holds now, and all 87 rows made present by stand-in
// classes that answer as their rows say (distorters needing path planes, generators an outline
// estimate), so the figure for the full catalogue is known before every family has landed.
// Every row checks that pruning for the shapes gives exactly the list for no objects: plain
// shapes take every filter.

#include "bench/support/BenchShapes.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "platform/foundation/ClassBuilder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kRows = 87;

// A class answering as catalogue row N does.
template <std::size_t N> class RowFilter : public MNBaseFilter {
public:
    static const platform::ClassInfo& classInfo()
    {
        static const platform::ClassInfo& info =
            platform::ClassBuilder<RowFilter>("MNBenchCatalogueRow" + std::to_string(N), MNBaseFilter::classInfo())
                .registerClass();
        return info;
    }
    const platform::ClassInfo& objectClass() const override { return classInfo(); }
    static const FilterCatalogueRow& row() { return filterCatalogueRows()[N]; }
    std::int32_t principalCategory() const override { return row().principalCategory; }
    std::int32_t filterType() const override { return row().filterType; }
    std::int32_t defaultFilterPlacement() const override { return row().defaultFilterPlacement; }
    std::string categoryNameKey() const override { return std::string(row().categoryNameKey); }
    std::string displayNameKey() const override { return std::string(row().displayNameKey); }
    bool filterRequiresPathPlanesOnly() const override { return row().principalCategory == 6; }
    bool filterRequiresEducatedGuessAboutFinalOutlineOfObject() const override { return row().principalCategory == 5; }
};

template <std::size_t... N> std::vector<std::string> registerRowClasses(std::index_sequence<N...>)
{
    return {RowFilter<N>::classInfo().name()...};
}

// The stand-in classes' names, looked up by name on every run as the catalogue's are.
const std::vector<std::string_view>& rowClassNames()
{
    static const std::vector<std::string> owned = registerRowClasses(std::make_index_sequence<kRows>());
    static const std::vector<std::string_view> names(owned.begin(), owned.end());
    return names;
}

struct Selection {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    MNBaseFilter::CatalogueEntries shapes;

    explicit Selection(int count)
    {
        for (int i = 0; i < count; ++i)
            shapes.push_back(benchsupport::addShape<MNRectObject>(
                canvas, platform::Rect((i % 40) * 30.0, (i / 40) * 30.0, 25, 25)));
    }
    ~Selection() { canvas->teardown(); }
};

enum Catalogue { kProgram = 0, kFullTable = 1 };

MNBaseFilter::FilterClassList pruned(Catalogue catalogue, const MNBaseFilter::CatalogueEntries& entries)
{
    if (catalogue == kProgram)
        return MNBaseFilter::filterClassesForObjects(entries);
    return MNBaseFilter::filterClassesFromClassesForObjectsIncludingCategoryNamesExcludingCategoryNames(
        MNBaseFilter::filterClassesNamed(rowClassNames()), entries, std::nullopt, std::nullopt);
}

void BM_FilterCatalogue(benchmark::State& state)
{
    const auto catalogue = static_cast<Catalogue>(state.range(0));
    const int shapes = static_cast<int>(state.range(1));
    Selection selection(shapes);
    const MNBaseFilter::CatalogueEntries none;

    // Both workloads must agree before either is timed.
    const auto listed = pruned(catalogue, none);
    if (pruned(catalogue, selection.shapes) != listed || (catalogue == kFullTable && listed.size() != kRows)) {
        state.SkipWithError("pruning for the shapes and listing for no objects differ");
        return;
    }

    const auto& entries = shapes == 0 ? none : selection.shapes;
    for (auto _ : state) {
        auto classes = pruned(catalogue, entries);
        if (classes.size() != listed.size()) {
            state.SkipWithError("a run gave another list");
            break;
        }
        benchmark::DoNotOptimize(classes.data());
    }
    state.SetLabel(std::string(catalogue == kProgram ? "classes in the program" : "all 87 rows") +
                   (shapes == 0 ? ", listed for no objects" : ", pruned for the shapes"));
    state.counters["classes"] = static_cast<double>(listed.size());
    state.counters["shapes"] = shapes;
    state.counters["threads"] = 1;
}

} // namespace

BENCHMARK(BM_FilterCatalogue)->ArgsProduct({{kProgram, kFullTable}, {0, 1000}})->Unit(benchmark::kMicrosecond);
