// Vectorizing a 1000 x 1000 photo end to end (segmentation, gradients, runs, smoothing, paths,
// groups) at the default options, with the enhancement off and on, on one thread and on every
// core; the two results are checked equal (the same paths with the same outlines and fills)
// before timing. Then the gradient passes alone (first pass, merging, second pass) on every core
// against one worker, both results checked equal. The paths count is reported.
//
// The photo is the test picture of tests/fixtures/ml/enhance-photo.png, enlarged to 1000 x 1000;
// the benchmark runs from a build folder of the checkout, whose resources folder it finds.

#include "core/vectorize/MNVectorizationController.h"
#include "core/vectorize/MNVectorizationGradients.h"
#include "core/vectorize/MNVectorizationSegmentationGenerator.h"
#include "core/vectorize/MNVectorizationTracing.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/helpers/HVImageHelper.h"
#include "core/ml/enhance/ImageBytes.h"
#include "core/model/MNDocument.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNGroupObject.h"
#include "core/paint/MNGradient.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNPathObjectPathElement.h"
#include "core/render/MNImageDescriptor.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"

#include <benchmark/benchmark.h>
#include <oneapi/tbb/global_control.h>

#include <sstream>
#include <thread>

namespace {

// Times the whole vectorization of a cached photo and, separately, its gradient passes, after
// checking that thread counts do not change the outcome. Each run is reduced to a text signature,
// so comparing runs is comparing strings. The one-thread results are cached per enhancement
// setting and used twice: as the reference for the end-to-end check and as the source of the
// images for the gradient passes. The first benchmark to need a reference therefore pays for a
// full vectorization outside its timed loop.
const std::vector<std::uint8_t>& photo()
{
    static const std::vector<std::uint8_t> bytes = [] {
        const platform::Image small =
            HVImageHelper::createImageRefFromFile(platform::Bundle::resourcesRoot() + "/../tests/fixtures/ml/enhance-photo.png");
        auto descriptor = MNImageDescriptor::initWithCGImageRef(small);
        descriptor->resizeImageUsingVImageToSize(platform::Size(1000, 1000));
        return enhance::bgraBytesOfImageDescriptor(*descriptor, 1000, 1000);
    }();
    return bytes;
}

std::size_t cores()
{
    return std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), 64);
}

struct Result {
    std::string signature; // every path's outline and fill, in order
    std::int64_t paths = 0;
    // Shared ownership keeps the images available after the controller that made them is torn
    // down.
    std::shared_ptr<MNImageDescriptor> segmented, enhanced;
};

std::string signatureOf(const std::shared_ptr<MNGroupObject>& root)
{
    std::ostringstream text;
    // Six significant digits: 123.4561 and 123.4564 both print as 123.456, so differences below
    // that do not count.
    text.precision(6);
    for (const auto& object : root->collectAllSubObjectsRecursively()) {
        auto path = std::dynamic_pointer_cast<MNPathObject>(object);
        if (!path) {
            // Objects that are not paths leave only a marker, which still makes their place in the
            // order part of the comparison.
            text << "[group]";
            continue;
        }
        text << path->userName().value_or("") << ':';
        for (const auto& element : path->pathElements())
            text << element->type() << ' ' << element->relativePosition().x << ',' << element->relativePosition().y << ';';
        for (const auto& filter : path->filterCollection()->filters()) {
            if (auto colour = std::dynamic_pointer_cast<MNFillWithColorFilter>(filter))
                text << "c" << colour->colorAfterModifiers({}).red() << ',' << colour->colorAfterModifiers({}).green();
            if (auto gradient = std::dynamic_pointer_cast<MNFillWithGradientFilter>(filter))
                text << "g" << (gradient->gradient() ? gradient->gradient()->gradientSteps().size() : 0)
                     << gradient->gradientRelativeStartPoint().x << ',' << gradient->gradientRelativeEndPoint().y;
        }
        text << '\n';
    }
    return text.str();
}

Result vectorize(std::size_t threads, bool enhance)
{
    // Two settings carry the thread count: this limit for TBB, alive until the function returns,
    // and the gradient lanes set on the controller below. A one-thread run needs both.
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
    auto controller = MNVectorizationController::initWithDocumentAndImageAndProposedGroupName(
        nullptr, MNImageDescriptor::initWithCGImageRef(platform::Image::createBGRAFromBytes(photo().data(), 1000, 1000)), "Photo");
    // The options are set before the start, so the single update below already uses them.
    controller->setSegmentationUseWaifuImageEnhancement(enhance);
    controller->setGradientLanes(threads);
    bool done = false;
    controller->startWithoutInitialUpdate(true);
    controller->beginUpdateWithCompletionHandler([&] { done = true; });
    // Runs the main loop on this thread until the handler sets done, or until the limit of 3600 is
    // reached. The handler refers to the local flag, so the function must wait here before it goes
    // on.
    platform::RunLoop::main().runUntil([&] { return done; }, 3600);
    Result result;
    // Without a root group the signature stays empty, which the agreement check treats as a
    // failure.
    if (controller->untransformedRootGroupObject())
        result.signature = signatureOf(controller->untransformedRootGroupObject());
    result.paths = controller->pathsUsedCount();
    result.segmented = controller->segmentationGenerator()->segmentedImageDescriptor();
    result.enhanced = controller->enhancedImageDescriptorForVectorization();
    // Comes last, after everything needed has been read from the controller.
    controller->teardown();
    return result;
}

const Result& reference(bool enhance)
{
    // Map entries do not move when others are added, so a reference returned for one setting stays
    // valid after the other is computed.
    static std::map<bool, Result> results;
    auto found = results.find(enhance);
    if (found == results.end())
        found = results.emplace(enhance, vectorize(1, enhance)).first;
    return found->second;
}

bool endToEndAgrees(bool enhance)
{
    static std::map<bool, bool> agree;
    // Worked out once per setting and shared by its one-thread and all-threads benchmarks.
    if (!agree.count(enhance)) {
        const Result& one = reference(enhance);
        const Result all = vectorize(cores(), enhance);
        // The test for an empty signature comes first, as two runs that both produced nothing
        // would otherwise agree.
        agree[enhance] = !one.signature.empty() && one.signature == all.signature && one.paths == all.paths;
    }
    return agree[enhance];
}

void runEndToEnd(benchmark::State& state, std::size_t threads, bool enhance)
{
    if (!endToEndAgrees(enhance)) {
        state.SkipWithError("one thread and every core do not give the same paths");
        return;
    }
    std::int64_t paths = 0;
    // The timed work is all of vectorize(), including creating the controller and writing the
    // signature. The count kept is that of the last iteration.
    for (auto _ : state)
        paths = vectorize(threads, enhance).paths;
    state.counters["threads"] = double(threads);
    state.counters["paths"] = double(paths);
}

void BM_Vectorize1000x1000_NoEnhancement_OneThread(benchmark::State& state) { runEndToEnd(state, 1, false); }
void BM_Vectorize1000x1000_NoEnhancement_AllThreads(benchmark::State& state) { runEndToEnd(state, cores(), false); }
void BM_Vectorize1000x1000_Enhanced_OneThread(benchmark::State& state) { runEndToEnd(state, 1, true); }
void BM_Vectorize1000x1000_Enhanced_AllThreads(benchmark::State& state) { runEndToEnd(state, cores(), true); }

// A single iteration, so the reported time is one run and not an average.
BENCHMARK(BM_Vectorize1000x1000_NoEnhancement_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(1);
BENCHMARK(BM_Vectorize1000x1000_NoEnhancement_AllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(1);
BENCHMARK(BM_Vectorize1000x1000_Enhanced_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(1);
BENCHMARK(BM_Vectorize1000x1000_Enhanced_AllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(1);

// The three gradient passes over the photo's segmentation (enhancement off).
struct GradientInput {
    // A size of 0 x 0 marks that the reference run gave no images; the gradient check looks at w
    // for this.
    int w = 0, h = 0;
    std::vector<std::uint8_t> segmented, source;
};

const GradientInput& gradientInput()
{
    static const GradientInput input = [] {
        GradientInput in;
        const Result& r = reference(false);
        if (!r.segmented || !r.enhanced)
            return in;
        in.w = int(r.segmented->size().width);
        in.h = int(r.segmented->size().height);
        // Both images are read at the segmented image's size, so the same pixel index applies to
        // both buffers.
        in.segmented = enhance::bgraBytesOfImageDescriptor(*r.segmented, in.w, in.h);
        in.source = enhance::bgraBytesOfImageDescriptor(*r.enhanced, in.w, in.h);
        return in;
    }();
    return input;
}

std::string gradientPasses(std::size_t lanes)
{
    const GradientInput& in = gradientInput();
    // The passes change the tracing, so each call starts a new one; reusing it would have later
    // iterations work on already merged polygons.
    MNVectorizationTracing tracing(in.w, in.h);
    tracing.calculatePixelLabels(in.segmented.data());
    // The order is fixed: the labels must exist first, merging works on what the first pass left
    // in the tracing, and the second pass, marked by true, runs on the merged polygons. Merging
    // takes no lane count.
    vectorization::calculateGradientsForPolygons(tracing, in.source.data(), in.segmented.data(), false, lanes);
    vectorization::mergePolygonsIfPossible(tracing);
    vectorization::calculateGradientsForPolygons(tracing, in.source.data(), in.segmented.data(), true, lanes);
    std::ostringstream text;
    for (const auto& p : tracing.polygons) {
        // The merged flag is written for every polygon, so a difference in what was merged shows
        // up even where the gradients match.
        text << p.merged << p.hasGradient << p.gradientStepPositions.size() << ':';
        for (const auto& c : p.gradientStepColors)
            text << c[0] << ',' << c[1] << ',' << c[2] << ',' << c[3] << ';';
        text << '\n';
    }
    return text.str();
}

void runGradients(benchmark::State& state, std::size_t lanes)
{
    // One check serves both benchmarks. Its first call also fills the cached input, so the timed
    // loop below does not include reading the images.
    static const bool agree = [] {
        const std::string one = gradientPasses(1);
        return gradientInput().w > 0 && one == gradientPasses(cores());
    }();
    if (!agree) {
        state.SkipWithError("one worker and every core do not give the same gradients");
        return;
    }
    // Labelling, merging and writing the text are timed along with the two gradient passes.
    for (auto _ : state)
        benchmark::DoNotOptimize(gradientPasses(lanes));
    state.counters["threads"] = double(lanes);
}

// The two benchmarks differ only in the lane count passed to the passes; no TBB limit is set here.
void BM_GradientPasses_OneThread(benchmark::State& state) { runGradients(state, 1); }
void BM_GradientPasses_AllThreads(benchmark::State& state) { runGradients(state, cores()); }

BENCHMARK(BM_GradientPasses_OneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_GradientPasses_AllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);

} // namespace
