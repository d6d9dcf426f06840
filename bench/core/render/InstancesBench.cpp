// 100 instances of a group of 20 shapes against 100 copies of that group, each drawn by a new
// compositor from scratch (rebuild and render into one picture). An instance is drawn from a
// second representation of its root, so it should cost about what a copy costs: the goal is
// at most 1.2 times the copies' time. Before timing, both canvases must draw the same picture.

#include "../../support/PictureAgreement.h"

#include "core/model/MNGroupObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNInstanceObject.h"
#include "core/objects/MNRectObject.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/graphics/Image.h"

#include <benchmark/benchmark.h>

namespace {

// Times drawing a canvas that shows one group a hundred more times, either through instance
// objects that point at the group or through copies of it. makeGroup puts the original in the
// first cell, Scene adds the showings in one of the two ways and owns the canvas, and draw makes a
// picture with its own compositor. sameDrawing compares one scene of each kind; each benchmark
// calls it first and returns untimed when it fails.
constexpr int kShapesInGroup = 20;
constexpr int kShowings = 100;
constexpr double kCell = 120;

// The group sits in the first cell; the showings fill a 10 x 10 grid of cells after it.
platform::Rect cell(int index)
{
    // Integer division gives the row and the remainder the column, eleven to a row. Index 0 is at
    // (0, 0) and index 100 lands in column 1 of row 9, at (120, 1080), so the original and its 100
    // showings need ten rows.
    return platform::Rect(kCell * (index % 11), kCell * (index / 11), kCell - 20, kCell - 20);
}

std::shared_ptr<MNGroupObject> makeGroup(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto group = MNGroupObject::create(canvas);
    const platform::Rect area = cell(0);
    for (int i = 0; i < kShapesInGroup; ++i) {
        std::shared_ptr<MNBaseAffineTransformObject> shape;
        if (i % 2)
            shape = std::make_shared<MNEllipseObject>();
        else
            shape = std::make_shared<MNRectObject>();
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        // Offsets reach at most 69 and sizes at most 30 x 27, so no shape leaves the 100 x 100
        // cell. For i = 5 the offset is (85 % 70, 145 % 70) = (15, 5) and the size 25 x 20.
        const double x = area.origin.x + (i * 17) % 70;
        const double y = area.origin.y + (i * 29) % 70;
        shape->setMaskTransform(platform::transformConcat(platform::transformMakeScale(20 + i % 11, 15 + i % 13),
                                                          platform::transformMakeTranslation(x, y)));
        group->addSubObject(shape);
    }
    canvas->addObject(group);
    return group;
}

struct Scene
{
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();

    explicit Scene(bool instances)
    {
        canvas->setSize(platform::Size(kCell * 11, kCell * 10));
        auto group = makeGroup(canvas);
        // Each showing fills its cell like the group fills its own.
        const platform::Rect groupRect = group->transformedMaskRectWithAdditionalTransformToApply(std::nullopt);
        for (int i = 1; i <= kShowings; ++i) {
            // Keeps the group's size and its offset within the cell, so an instance is drawn at
            // the original's scale and a copy needs only a shift. For i = 12 that shift is (120,
            // 120).
            const platform::Rect target(cell(i).origin.x + groupRect.origin.x - cell(0).origin.x,
                                        cell(i).origin.y + groupRect.origin.y - cell(0).origin.y, groupRect.size.width,
                                        groupRect.size.height);
            if (instances) {
                auto instance = std::make_shared<MNInstanceObject>();
                instance->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
                instance->setMaskTransform(platform::transformConcat(
                    platform::transformMakeScale(target.size.width, target.size.height),
                    platform::transformMakeTranslation(target.origin.x, target.origin.y)));
                canvas->addObject(instance);
                instance->setRootObjectOfInstance(group);
            } else {
                auto copy = std::dynamic_pointer_cast<MNBaseObject>(group->copy());
                copy->transformUsingAffineTransform(
                    platform::transformMakeTranslation(target.origin.x - groupRect.origin.x, target.origin.y - groupRect.origin.y));
                canvas->addObject(copy);
            }
        }
    }
    ~Scene() { canvas->teardown(); }

    platform::Image draw() const
    {
        auto compositor = MNCompositor::create(canvas, nullptr, 0);
        compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
        // With automatic rebuilding off and no explicit rebuild before it, this call has to do the
        // whole work, and a new compositor has nothing from an earlier draw to reuse.
        auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(1);
        compositor->teardown();
        return image ? image->createCGImageRef() : platform::Image();
    }
};

bool sameDrawing(benchmark::State& state)
{
    // Each Scene is a temporary that is torn down at the end of its statement, so a picture has to
    // outlive its canvas.
    const platform::Image ours = Scene(true).draw();
    const platform::Image theirs = Scene(false).draw();
    if (ours.isNull() || theirs.isNull() || ours.width() != theirs.width() || ours.height() != theirs.height()) {
        state.SkipWithError("no picture");
        return false;
    }
    const auto summary = [](const platform::Image& image) {
        return bench::summarize(image.data(), std::size_t(image.width()), std::size_t(image.height()), image.bytesPerRow());
    };
    const double difference = bench::meanDifference(ours.data(), ours.bytesPerRow(), theirs.data(), theirs.bytesPerRow(),
                                                    std::size_t(ours.width()), std::size_t(ours.height()));
    return bench::picturesAgree(state, summary(ours), summary(theirs), difference);
}

void BM_HundredInstancesOfAGroup(benchmark::State& state)
{
    if (!sameDrawing(state))
        return;
    // Built before the loop, so the time covers draw alone and not the making of the showings.
    Scene scene(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.draw());
}

void BM_HundredCopiesOfAGroup_Baseline(benchmark::State& state)
{
    if (!sameDrawing(state))
        return;
    Scene scene(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.draw());
}

// Without UseRealTime the iteration count follows the main thread's CPU time; both rows are
// registered alike so that their times can be divided.
BENCHMARK(BM_HundredInstancesOfAGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HundredCopiesOfAGroup_Baseline)->Unit(benchmark::kMillisecond);

} // namespace
