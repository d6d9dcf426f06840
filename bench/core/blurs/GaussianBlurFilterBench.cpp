// The Gaussian blur filter's content pass on a 1,000 x 1,000 point shape at scale 2 (radius 10
// points, so 20 pixels, over an image of about 2,120 x 2,120 pixels) against compositing the same
// planes over the same rectangle and blurring the image by hand, in both context families. The
// two must give the same pixels first. The CPU column is the whole process's processor time.

#include "core/filters/MNFilterCollection.h"
#include "core/filters/blurs/MNGaussianBlurFilter.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNRectObject.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/render/MNImageDescriptor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

namespace {

using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;

struct Scene {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::shared_ptr<MNRectObject> shape = std::make_shared<MNRectObject>();
    std::shared_ptr<MNGaussianBlurFilter> blur;

    Scene()
    {
        canvas->setSize(platform::Size(1200, 1200));
        shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
        shape->setMaskTransform(platform::AffineTransform(1000, 0, 0, 1000, 100, 100));
        canvas->addObject(shape);
        blur = MNBaseFilter::createNewFilter<MNGaussianBlurFilter>();
        shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(blur, shape);
        blur->setRadius(10);
    }
    ~Scene() { canvas->teardown(); }
};

Scene& scene()
{
    static Scene made;
    return made;
}

// A compositor of the family at scale 2 that has rendered the scene once.
struct Rendered {
    std::shared_ptr<MNCompositor> compositor;
    std::shared_ptr<MNCompositorBaseObjectRepresentation> representation;
    std::shared_ptr<BitmapPlane> plane;

    explicit Rendered(std::int32_t family)
    {
        // A run before this one may have left the radius at the other value of its passes.
        scene().blur->setRadius(10);
        compositor = MNCompositor::create(scene().canvas, nullptr, family);
        compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
        compositor->setContentsScale(2);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        for (const auto& r : compositor->objectRepresentations())
            if (r->object() == scene().shape)
                representation = r;
        if (representation)
            for (const auto& p : representation->planes())
                if (p->responsibleCreator() == scene().blur)
                    plane = std::dynamic_pointer_cast<BitmapPlane>(p);
        if (!plane) {
            std::cerr << "the blur made no plane\n";
            std::abort();
        }
    }
    ~Rendered() { compositor->teardown(); }

    // The filter's content pass, caused the way a person causes it: the radius changes between
    // two values that cost the same, so every pass redoes the blur (marking the representation
    // dirty by hand no longer makes the rebuild redo anything).
    void contentPass()
    {
        m_wider = !m_wider;
        scene().blur->setRadius(m_wider ? 10.25 : 10.0);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    }
    bool m_wider = false;
    // The same planes composited over the same rectangle at the same scale, blurred by hand at
    // the filter's radius in pixels.
    std::shared_ptr<MNImageDescriptor> byHand() const
    {
        const double radius = double(scene().blur->radius()) * double(scene().shape->effectsScaling());
        const auto planes = plane->representingPlanes();
        const double k = plane->contentsScale();
        const std::int32_t type = compositor->optimizationMode() == 1 ? 1 : 0;
        auto image =
            compositor
                ->compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                    planes, plane->rect(), std::nullopt, k, type);
        if (image)
            image->useMetalToBlurWithRadiusWithCommandBuffer(radius * k, nullptr);
        return image;
    }
};

std::vector<std::uint8_t> bytesOf(const std::shared_ptr<MNImageDescriptor>& image)
{
    auto copy = platform::copyAs<MNImageDescriptor>(image);
    const platform::Image pixels = copy ? copy->createCGImageRef().convertedToBGRA() : platform::Image();
    if (pixels.isNull())
        return {};
    return std::vector<std::uint8_t>(pixels.data(), pixels.data() + std::size_t(pixels.bytesPerRow()) * pixels.height());
}

void checkAgreement(Rendered& rendered)
{
    const auto filter = bytesOf(rendered.plane->imageDescriptor());
    const auto hand = bytesOf(rendered.byHand());
    if (filter.empty() || filter.size() != hand.size()) {
        std::cerr << "the filter's image and the hand-made one differ in size\n";
        std::abort();
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < filter.size(); ++i)
        differing += filter[i] != hand[i];
    std::cerr << "filter pass and hand-made blur: " << differing << " of " << filter.size() << " bytes differ\n";
    if (differing)
        std::abort();
}

const char* familyName(std::int64_t family)
{
    return family == 1 ? "accelerated contexts" : "cairo contexts";
}

void BM_GaussianBlurFilterContentPass(benchmark::State& state)
{
    Rendered rendered(std::int32_t(state.range(0)));
    checkAgreement(rendered);
    for (auto _ : state)
        rendered.contentPass();
    state.SetLabel(std::string("1,000 x 1,000 pt at scale 2, radius 10, ") + familyName(state.range(0)));
}
BENCHMARK(BM_GaussianBlurFilterContentPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_CompositeAndBlurByHand(benchmark::State& state)
{
    Rendered rendered(std::int32_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(rendered.byHand());
    state.SetLabel(std::string("the same planes, rectangle and scale, ") + familyName(state.range(0)));
}
BENCHMARK(BM_CompositeAndBlurByHand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
