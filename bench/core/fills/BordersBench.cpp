// Borders on the compositor's benchmark canvas (1,000 shapes on 2,000 x 2,000 pixels), every
// shape with a colour fill and a border:
// - a full rebuild and render by a new compositor (centred colour ring of radius 3) against
//   drawing the same outlines straight into a cairo context of the same kind, bottom to top,
//   each filled with its colour and stroked by cairo in its ring's colour at width 5 (what the
//   ring covers) and 6; the two must first draw the same frame at width 5; inner, outer and
//   gradient rings are timed for the record, and so is the canvas without rings, which tells the
//   compositor's own share from the rings';
// - moving 100 of the shapes with a kept compositor (passes where only geometry changed) against
//   the same move on the canvas without borders.
// The CPU column of the whole-process timings counts every worker thread.

#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNColorBorderFilter.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNGradientBorderFilter.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNObjectsContainer.h"
#include "core/objects/MNEllipseObject.h"
#include "core/objects/MNRectObject.h"
#include "core/paint/MNGradient.h"
#include "core/render/MNBaseCoreGraphicsDrawingContext.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kShapes = 1000;
constexpr double kSide = 2000;
constexpr std::int32_t kCairo = 0;

// Which rings the canvas carries.
enum Rings : std::int64_t { kNone = -1, kMiddle = 0, kInner = 1, kOuter = 2, kGradient = 3 };

platform::Color ringColour(int i)
{
    return platform::Color::rgb(0.9, 0.1 + 0.5 * double(i % 7) / 7, 0.1, 1);
}

struct Canvas {
    std::shared_ptr<MNObjectsContainer> canvas = MNObjectsContainer::create();
    std::vector<std::shared_ptr<MNBaseAffineTransformObject>> shapes;

    explicit Canvas(Rings rings)
    {
        canvas->setSize(platform::Size(kSide, kSide));
        for (int i = 0; i < kShapes; ++i) {
            std::shared_ptr<MNBaseAffineTransformObject> shape;
            if (i % 2)
                shape = std::make_shared<MNEllipseObject>();
            else
                shape = std::make_shared<MNRectObject>();
            shape->initWithObjectsContainerAndUniqueIdentifierIfAvailable(canvas, std::nullopt);
            const double x = (i * 37) % 1900;
            const double y = (i * 53) % 1900;
            shape->setMaskTransform(platform::transformConcat(platform::transformMakeScale(40 + i % 60, 30 + i % 50),
                                                              platform::transformMakeTranslation(x, y)));
            canvas->addObject(shape);
            shapes.push_back(shape);
            auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
            shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, shape);
            const float hue = float(i % 17) / 17.0f;
            fill->setColor(platform::Color::rgb(hue, 0.4, 1 - hue, 1));
            if (rings == kNone)
                continue;
            if (rings == kGradient) {
                auto border = MNBaseFilter::createNewFilter<MNGradientBorderFilter>();
                shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(border, shape);
                border->setType(kMiddle);
                border->setRadius(3);
                border->setGradient(MNGradient::createWithStartAndEnd(1, 0.8f, 0.1f, 1, hue, 0.1f, 0.4f, 1));
                continue;
            }
            auto border = MNBaseFilter::createNewFilter<MNColorBorderFilter>();
            shape->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(border, shape);
            border->setType(std::int32_t(rings));
            border->setRadius(3);
            border->setColor(ringColour(i));
        }
    }
    ~Canvas() { canvas->teardown(); }
};

Canvas& scene(Rings rings)
{
    static std::map<Rings, std::unique_ptr<Canvas>> scenes;
    auto& made = scenes[rings];
    if (!made)
        made = std::make_unique<Canvas>(rings);
    return *made;
}

std::shared_ptr<MNCompositor> newCompositor(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto compositor = MNCompositor::create(canvas, nullptr, kCairo);
    compositor->setAutomaticallyRebuildForObjectsContainerChanges(false);
    return compositor;
}

platform::Image fullRebuildAndRender(const std::shared_ptr<MNObjectsContainer>& canvas)
{
    auto compositor = newCompositor(canvas);
    auto image = compositor->compositeImageFromObjectRepresentationsWithImageScale(1);
    compositor->teardown();
    return image ? image->createCGImageRef() : platform::Image();
}

// Every shape's outline on the canvas with its fill and ring colours, bottom to top, worked out
// once, outside timing.
struct Outline {
    platform::Path path;
    platform::Color fill;
    platform::Color ring;
};

const std::vector<Outline>& outlines()
{
    static const std::vector<Outline> made = [] {
        std::vector<Outline> result;
        Canvas& plain = scene(kNone);
        auto compositor = newCompositor(plain.canvas);
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
        auto planes = compositor->visiblePlanesOfObjects(std::nullopt);
        std::stable_sort(planes.begin(), planes.end(), [](const auto& a, const auto& b) { return a->zOrder() < b->zOrder(); });
        std::map<const MNBaseObject*, int> index;
        for (int i = 0; i < kShapes; ++i)
            index[plain.shapes[std::size_t(i)].get()] = i;
        for (const auto& plane : planes) {
            auto path = std::dynamic_pointer_cast<MNCompositorObjectRepresentationPathPlane>(plane);
            if (!path || !plane->objectRepresentation())
                continue;
            auto flat = path->transformedPathDescriptorFlattenedWithFlatness(0);
            auto fill = path->pathDrawModifiers().empty()
                            ? nullptr
                            : std::dynamic_pointer_cast<MNFillWithColorFilter>(path->pathDrawModifiers().back());
            if (flat && flat->pathRef() && fill)
                result.push_back({*flat->pathRef(), fill->colorAfterModifiers({}),
                                  ringColour(index[plane->objectRepresentation()->object().get()])});
        }
        compositor->teardown();
        return result;
    }();
    return made;
}

// Every shape drawn straight into a cairo context of the compositor's making, bottom to top: its
// outline filled with its colour, then stroked by cairo in its ring colour. A centred ring of
// radius r covers r - 1/2 on each side (a stroke of 2r - 1, anti-aliased), so width 5 draws what
// the rings of radius 3 draw; width 6 is timed as well.
platform::Image fillsAndCairoStrokes(double width)
{
    auto compositor = newCompositor(scene(kNone).canvas);
    auto context = compositor->newDrawingContextWithWidthAndHeightAndContentsScaleForContextProviderOnlyForTemporaryUseWithContextType(
        std::int64_t(kSide), std::int64_t(kSide), 1.0, compositor->drawingContextProvider(), false, kCairo);
    MNCompositor::beginDrawingToDrawingContext(context);
    auto* cairo = dynamic_cast<MNBaseCoreGraphicsDrawingContext*>(context.get());
    platform::GraphicsContext* gc = cairo ? cairo->coreGraphicsContext() : nullptr;
    if (gc) {
        gc->saveGState();
        gc->setLineWidth(width);
        gc->setLineJoin(platform::LineJoin::Round);
        for (const auto& outline : outlines()) {
            gc->setFillColor(outline.fill);
            gc->fillPath(outline.path, platform::FillRule::NonZero);
            gc->setStrokeColor(outline.ring);
            gc->strokePath(outline.path);
        }
        gc->restoreGState();
    }
    auto image = MNCompositor::endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(context);
    compositor->teardown();
    return image ? image->createCGImageRef() : platform::Image();
}

double meanDifference(const platform::Image& first, const platform::Image& second)
{
    const platform::Image a = first.convertedToBGRA();
    const platform::Image b = second.convertedToBGRA();
    if (a.isNull() || b.isNull() || a.width() != b.width() || a.height() != b.height())
        return 1e9;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const std::uint8_t* p = a.data() + std::size_t(y) * a.bytesPerRow();
        const std::uint8_t* q = b.data() + std::size_t(y) * b.bytesPerRow();
        for (int x = 0; x < a.width() * 4; ++x)
            sum += std::abs(int(p[x]) - int(q[x]));
    }
    return sum / (double(a.width()) * a.height() * 4);
}

void checkAgreement()
{
    static bool checked = false;
    if (checked)
        return;
    checked = true;
    const double difference = meanDifference(fullRebuildAndRender(scene(kMiddle).canvas), fillsAndCairoStrokes(5));
    std::cerr << "bordered canvas against fills and cairo strokes: mean difference per channel " << difference << "\n";
    if (difference > 0.5) {
        std::cerr << "the two frames disagree\n";
        std::abort();
    }
}

const char* ringName(Rings rings)
{
    switch (rings) {
    case kMiddle:
        return "centred colour rings of radius 3";
    case kInner:
        return "inner colour rings of radius 3";
    case kOuter:
        return "outer colour rings of radius 3";
    case kGradient:
        return "centred gradient rings of radius 3";
    default:
        return "no rings";
    }
}

void BM_BorderedCanvasFullRebuildAndRender(benchmark::State& state)
{
    checkAgreement();
    const auto rings = Rings(state.range(0));
    Canvas& canvas = scene(rings);
    for (auto _ : state)
        benchmark::DoNotOptimize(fullRebuildAndRender(canvas.canvas));
    state.SetLabel(std::string("new compositor, cairo contexts, ") + ringName(rings));
}
BENCHMARK(BM_BorderedCanvasFullRebuildAndRender)
    ->Arg(kMiddle)->Arg(kInner)->Arg(kOuter)->Arg(kGradient)->Arg(kNone)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_FillsAndCairoStrokesStraight(benchmark::State& state)
{
    checkAgreement();
    const auto width = double(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(fillsAndCairoStrokes(width));
    state.SetLabel("the same outlines filled and stroked by cairo at the width, one context");
}
BENCHMARK(BM_FillsAndCairoStrokesStraight)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void moveHundred(benchmark::State& state, Rings rings)
{
    Canvas& canvas = scene(rings);
    auto compositor = newCompositor(canvas.canvas);
    compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    double dx = 1;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            canvas.shapes[std::size_t(i * 10)]->moveByDelta(dx, 0);
        dx = -dx;
        compositor->rebuildAndRenderObjectRepresentationsSynchronously();
    }
    compositor->teardown();
}

void BM_MoveHundredBorderedShapes(benchmark::State& state)
{
    const auto rings = Rings(state.range(0));
    moveHundred(state, rings);
    state.SetLabel(std::string("kept compositor, 100 of 1,000 moved, ") + ringName(rings));
}
BENCHMARK(BM_MoveHundredBorderedShapes)
    ->Arg(kMiddle)->Arg(kInner)->Arg(kOuter)->Arg(kGradient)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_MoveHundredShapesWithoutBorders(benchmark::State& state)
{
    moveHundred(state, kNone);
    state.SetLabel("kept compositor, 100 of 1,000 moved, no rings");
}
BENCHMARK(BM_MoveHundredShapesWithoutBorders)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
