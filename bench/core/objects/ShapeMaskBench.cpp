// The cost of asking a shape for its stroked mask outline (parameters, stroke allowance,
// descriptor, stroke outline) against building the same outline straight from the path kernel.
// Both must give the same outline; a run where they differ is reported as an error.

#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/objects/MNRectObject.h"
#include "core/objects/MNStarObject.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Both sides of each comparison work at this one size, so the outlines can only match if the
// object and the baseline lay out the same 400 by 300 area.
const platform::Size kMaskSize(400, 300);

std::shared_ptr<MNRectObject> strokedRect()
{
    auto rect = std::make_shared<MNRectObject>();
    rect->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    rect->setPathMode(1);
    rect->setStrokeLineWidth(12);
    rect->setLineJoin(1);
    // Only this one corner radius is set, while the baseline rounds all four corners by 40. The
    // equality check therefore also requires that this value reaches the other three corners.
    rect->setEdgeRadius_leftTop(40);
    return rect;
}

platform::Path ourRectOutline(const MNRectObject& rect)
{
    auto descriptor = rect.untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(kMaskSize, std::nullopt);
    return *descriptor->createPathRefWithStrockedElementsAsPath();
}

// The same outline without the object: inset by half the stroke, radius 40, stroke 12.
platform::Path baselineRectOutline()
{
    // Half of the 12 pt stroke falls on each side of the path, so the frame starts at 6 and
    // measures 388 by 288. The stroked outline then reaches exactly from 0 to 400 and from 0 to
    // 300.
    const platform::Rect frame(6, 6, kMaskSize.width - 12, kMaskSize.height - 12);
    const platform::Path path = HVPathsHelper::
        roundRectPathInRectWithCornerRadiusLeftTopWithCornerRadiusLeftBottomWithCornerRadiusRightTopWithCornerRadiusRightBottomWithTransform(
            frame, 40, 40, 40, 40, nullptr);
    // Joins are round, so the miter limit does not shape this outline; it is passed to fill the
    // parameter.
    return path.copyByStroking(12, platform::LineCap::Butt, platform::LineJoin::Round, MNPathDescriptor::kStrokeMiterLimit);
}

void BM_StrokedRectMaskOutline(benchmark::State& state)
{
    auto rect = strokedRect();
    // The check comes before the timing loop, so its cost is not measured. SkipWithError only
    // marks the run as failed, and the return is what leaves the function.
    if (!(ourRectOutline(*rect) == baselineRectOutline())) {
        state.SkipWithError("the shape's outline differs from the kernel's");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ourRectOutline(*rect));
}
BENCHMARK(BM_StrokedRectMaskOutline)->Unit(benchmark::kMicrosecond);

void BM_StrokedRectMaskOutline_Baseline(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(baselineRectOutline());
}
BENCHMARK(BM_StrokedRectMaskOutline_Baseline)->Unit(benchmark::kMicrosecond);

void BM_FilledStarMaskOutline(benchmark::State& state)
{
    auto star = std::make_shared<MNStarObject>();
    star->initWithObjectsContainerAndUniqueIdentifierIfAvailable(nullptr, std::nullopt);
    // Only the number of sides is set. The inner width of 0.6 and the two zero spacings of the
    // expected path have to agree with the object's own defaults, so a changed default shows up as
    // the error below.
    star->setNumberOfSides(64);
    const platform::Path expected =
        HVPathsHelper::starPathWithFrameAndInnerWidthAndNumberOfSidesAndInnerSideSpacingAndOuterSideWidth(
            platform::Rect(0, 0, kMaskSize.width, kMaskSize.height), 0.6f, 64, 0, 0);
    // The lambda returns a Path by value: the descriptor is a temporary that lasts only until the
    // end of the return statement, so a reference into it must not get out.
    auto outline = [&] {
        return *star->untransformedMaskPathDescriptorForMaskSizeWithAdditionalTransform(kMaskSize, std::nullopt)
                    ->createPathRefWithStrockedElementsAsPath();
    };
    if (!(outline() == expected)) {
        state.SkipWithError("the star's outline differs from the kernel's");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(outline());
}
BENCHMARK(BM_FilledStarMaskOutline)->Unit(benchmark::kMicrosecond);

void BM_FilledStarMaskOutline_Baseline(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(HVPathsHelper::starPathWithFrameAndInnerWidthAndNumberOfSidesAndInnerSideSpacingAndOuterSideWidth(
            platform::Rect(0, 0, kMaskSize.width, kMaskSize.height), 0.6f, 64, 0, 0));
}
BENCHMARK(BM_FilledStarMaskOutline_Baseline)->Unit(benchmark::kMicrosecond);

} // namespace
