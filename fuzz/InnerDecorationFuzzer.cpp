// Feeds bytes to the keyed unarchiver as any of the inner decorations (the form documents keep
// them in), then builds what a pass would from a small star with a hole: the smears' buckets, the
// mesh, the circle packing. A crafted filter must read without crashing, never hang on its numbers
// and never put a point that is not a number into a path. Seeds: the filters archived with
// KeyedArchiver (an empty corpus works too).
//
//   build-fuzz/fuzz/fuzz_inner_decoration -max_total_time=600 corpus/

#include "core/filters/paths/MNBaseEdgeSmearPathGenerationFilter.h"
#include "core/filters/paths/MNColorMeshPathGeneratorFilter.h"
#include "core/filters/paths/MNInnerRandomGeometryPathGenerationFilter.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void checkFinite(const platform::Path& path)
{
    for (const auto& element : path.elements())
        for (int i = 0; i < element.pointCount(); ++i)
            if (!std::isfinite(element.points[std::size_t(i)].x) || !std::isfinite(element.points[std::size_t(i)].y))
                std::abort();
}

platform::Path starWithHole()
{
    platform::MutablePath outline;
    for (int i = 0; i < 10; ++i) {
        const double angle = M_PI / 2 + M_PI * i / 5;
        const double r = i % 2 ? 22 : 40;
        const platform::Point p(50 + r * std::cos(angle), 50 + r * std::sin(angle));
        i == 0 ? outline.moveTo(p) : outline.lineTo(p);
    }
    outline.close();
    outline.addPath(HVPathsHelper::reversePath(platform::Path::fromEllipseInRect(platform::Rect(42, 42, 16, 16))));
    auto flat = MNPathDescriptor::create(outline.path());
    flat->flattenWithFlatness(0.5);
    return flat->pathRef().value_or(platform::Path());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::ValueData bytes(data, data + size);
    auto read = platform::KeyedUnarchiver::unarchivedObject(
        bytes, {"MNSplatterEdgeSmearPathGenerationFilter", "MNDotsEdgeSmearPathGenerationFilter",
                "MNRectsEdgeSmearPathGenerationFilter", "MNBorderDotsPathGenerationFilter",
                "MNOuterBorderDotsPathGenerationFilter", "MNColorMeshPathGeneratorFilter",
                "MNInnerCirclesGeometryPathGenerationFilter"});
    if (!read)
        return 0;
    auto filter = read->objectAs<MNBaseFilter>();
    if (!filter)
        return 0;
    static const platform::Path outline = starWithHole();
    if (auto smear = std::dynamic_pointer_cast<MNBaseEdgeSmearPathGenerationFilter>(filter)) {
        for (const auto& bucket : smear->bucketsForOutline(outline, smear->passForEffectsScaling(1)))
            checkFinite(bucket.path());
    } else if (auto mesh = std::dynamic_pointer_cast<MNColorMeshPathGeneratorFilter>(filter)) {
        const auto values = mesh->usableCurrentValues();
        for (const auto& path : MNColorMeshPathGeneratorFilter::meshForOutline(outline, platform::Rect(10, 10, 80, 80), values).meshPaths)
            checkFinite(path.path());
    } else if (auto packing = std::dynamic_pointer_cast<MNInnerRandomGeometryPathGenerationFilter>(filter)) {
        const auto values = packing->usableCurrentValues();
        for (const auto& bucket : packing->bucketsForOutlineInBoundsOfSize(outline, 100, 100, values))
            checkFinite(bucket.path());
    }
    auto copy = platform::copyAs<MNBaseFilter>(std::static_pointer_cast<platform::Object>(filter));
    (void)platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(filter)));
    if (copy)
        copy->teardown();
    filter->teardown();
    return 0;
}
