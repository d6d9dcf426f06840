// The set a canvas collects reported objects in, against the node-based standard set it
// replaced, on the work a large undo gives it: 1,000 or 100,000 objects' references inserted in
// the order they were made (after reserving room, as the canvas does), then walked once, then
// let go of. The objects are blocks as far apart as shapes with their styles, so at 100,000 they
// span far more than the caches. Each row checks that its set holds exactly the objects given.

#include "core/modelbase/MNObjectSet.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace {

using Object = std::shared_ptr<MNBaseObject>;
using StandardSet = std::unordered_set<Object>;

// A shape with its style lies about this far from the next one.
constexpr std::size_t kObjectSpacing = 1200;

enum SetKind { kStandard = 0, kFlat = 1, kFlatWithSlotPrefetch = 2 };

std::vector<Object> objectsMadeInOrder(std::size_t count)
{
    std::vector<Object> objects;
    objects.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        // The set never reads the object, only its address and its count.
        auto block = std::make_shared<std::array<std::byte, kObjectSpacing>>();
        objects.emplace_back(block, reinterpret_cast<MNBaseObject*>(block->data()));
    }
    return objects;
}

template <class Set>
std::uintptr_t insertAndWalk(Set& set, const std::vector<Object>& objects, bool prefetchSlots)
{
    set.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if constexpr (std::is_same_v<Set, MNObjectSet>) {
            if (prefetchSlots && i + kObjectSetSlotPrefetchDistance < objects.size())
                set.prefetchSlotOf(objects[i + kObjectSetSlotPrefetchDistance].get());
        }
        set.insert(objects[i]);
    }
    std::uintptr_t sum = 0;
    for (const Object& object : set)
        sum += reinterpret_cast<std::uintptr_t>(object.get());
    return sum;
}

template <class Set>
bool holdsExactly(const Set& set, const std::vector<Object>& objects)
{
    if (set.size() != objects.size())
        return false;
    for (const Object& object : objects)
        if (!set.contains(object))
            return false;
    return true;
}

void BM_ObjectSetInsertAndWalk(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto kind = static_cast<SetKind>(state.range(1));
    const auto objects = objectsMadeInOrder(count);
    std::uintptr_t expected = 0;
    for (const Object& object : objects)
        expected += reinterpret_cast<std::uintptr_t>(object.get());

    // Both sets must hold the same members, each exactly the objects given.
    {
        StandardSet standard;
        MNObjectSet flat;
        const bool sameSums = insertAndWalk(standard, objects, false) == expected &&
                              insertAndWalk(flat, objects, kind == kFlatWithSlotPrefetch) == expected;
        if (!sameSums || !holdsExactly(standard, objects) || !holdsExactly(flat, objects) ||
            flat != MNObjectSet(standard.begin(), standard.end())) {
            state.SkipWithError("the sets do not hold the same objects");
            return;
        }
    }

    for (auto _ : state) {
        std::uintptr_t sum = 0;
        if (kind == kStandard) {
            StandardSet set;
            sum = insertAndWalk(set, objects, false);
        } else {
            MNObjectSet set;
            sum = insertAndWalk(set, objects, kind == kFlatWithSlotPrefetch);
        }
        if (sum != expected) {
            state.SkipWithError("a walk missed objects");
            break;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel(kind == kStandard ? "std::unordered_set" : kind == kFlat ? "MNObjectSet" : "MNObjectSet, slots asked ahead");
    state.counters["objects"] = static_cast<double>(count);
    state.counters["per_object"] = benchmark::Counter(static_cast<double>(count),
                                                      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_ObjectSetInsertAndWalk)
    ->ArgsProduct({{1000, 100000}, {kStandard, kFlat, kFlatWithSlotPrefetch}})
    ->Unit(benchmark::kMicrosecond);
