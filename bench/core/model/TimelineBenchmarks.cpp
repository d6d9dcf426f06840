// Writing a timeline back for one time change: 1,000 animated float properties of 10
// keyframes each, interpolated and set through key-value coding, against setting the same
// 1,000 values by key-value coding directly (the floor any write-back pays). Both rows end
// with every object holding the value interpolated for the time, checked against one list.

#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/model/MNObjectsTimelineManager.h"
#include "platform/foundation/RunLoop.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kProperties = 1000;
constexpr int kKeyframes = 10;
// Two times between keyframes, so every time change writes every property.
constexpr float kTimes[2] = {4.3f, 4.7f};

struct Scene {
    std::shared_ptr<MNObjectsContainer> animated = MNObjectsContainer::create();
    std::shared_ptr<MNObjectsContainer> direct = MNObjectsContainer::create();
    std::shared_ptr<MNObjectsTimelineManager> timeline = MNObjectsTimelineManager::create();
    MNBaseObjectList animatedObjects;
    MNBaseObjectList directObjects;
    // The value of every property at each of the two times.
    std::vector<float> expected[2];
};

Scene makeScene()
{
    Scene scene;
    scene.animated->setTimelineManager(scene.timeline);
    for (int i = 0; i < kProperties; ++i) {
        auto object = MNBaseObject::create(scene.animated);
        scene.animatedObjects.push_back(object);
        scene.directObjects.push_back(MNBaseObject::create(scene.direct));
        auto property = MNObjectsTimelineProperty::create(object, "opacity", scene.timeline);
        for (int k = 0; k < kKeyframes; ++k) {
            auto change = MNObjectsTimelinePropertyChange::create(property);
            change->setTime(static_cast<float>(k));
            change->setValue(platform::Value(static_cast<float>(((i * 7 + k * 13) % 17) / 16.0)));
            property->addChange(change);
        }
        scene.timeline->addProperty(property);
    }
    scene.animated->setObjects(scene.animatedObjects);
    scene.direct->setObjects(scene.directObjects);
    for (int t = 0; t < 2; ++t)
        for (const auto& property : scene.timeline->properties())
            scene.expected[t].push_back(property->valueForTime(kTimes[t]).floatValue());
    platform::RunLoop::main().runUntilIdle();
    return scene;
}

Scene& sharedScene()
{
    static Scene scene = makeScene();
    return scene;
}

bool holds(const MNBaseObjectList& objects, const std::vector<float>& values)
{
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (objects[i]->opacity() != values[i])
            return false;
    return true;
}

void BM_TimelineWriteBackForOneTimeChange(benchmark::State& state)
{
    Scene& scene = sharedScene();
    int which = 0;
    for (auto _ : state) {
        which = 1 - which;
        scene.timeline->setCurrentTime(kTimes[which]);
        state.PauseTiming();
        platform::RunLoop::main().runOnePass(); // the canvas's change notices, outside the measure
        state.ResumeTiming();
    }
    if (!holds(scene.animatedObjects, scene.expected[which]))
        state.SkipWithError("the write-back left a value other than the interpolated one");
    state.counters["properties"] = kProperties;
}
BENCHMARK(BM_TimelineWriteBackForOneTimeChange)->Unit(benchmark::kMicrosecond);

void BM_SetTheSameValuesByKeyValueCoding(benchmark::State& state)
{
    Scene& scene = sharedScene();
    int which = 0;
    for (auto _ : state) {
        which = 1 - which;
        const std::vector<float>& values = scene.expected[which];
        for (std::size_t i = 0; i < scene.directObjects.size(); ++i)
            scene.directObjects[i]->setValueForKey(platform::Value(values[i]), "opacity");
        state.PauseTiming();
        platform::RunLoop::main().runOnePass();
        state.ResumeTiming();
    }
    if (!holds(scene.directObjects, scene.expected[which]))
        state.SkipWithError("direct setting left a different value");
    state.counters["properties"] = kProperties;
}
BENCHMARK(BM_SetTheSameValuesByKeyValueCoding)->Unit(benchmark::kMicrosecond);

} // namespace
