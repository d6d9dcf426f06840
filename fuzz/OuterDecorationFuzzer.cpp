// Feeds bytes to the keyed unarchiver as any of the outline decorations or the separated outlines
// (the form documents keep them in), then decorates a small ring with what was read, copies it
// and writes it again: a crafted decoration must read without crashing, finish its walk however
// large its numbers, and never put a point that is not a number into its path. Seeds: the filters
// archived with KeyedArchiver (an empty corpus works too).
//
//   build-fuzz/fuzz/fuzz_outer_decoration -max_total_time=600 corpus/

#include "core/filters/paths/MNBaseOuterPathDecorationPathGeneratorFilter.h"
#include "core/filters/paths/MNSeparateOutlinesPathGeneratorFilter.h"
#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::ValueData bytes(data, data + size);
    auto read = platform::KeyedUnarchiver::unarchivedObject(
        bytes, {"MNGrassPathGeneratorFilter", "MNSpikesPathGeneratorFilter", "MNInnerSpikesPathGeneratorFilter",
                "MNBranchesPathGeneratorFilter", "MNSplatterPathGeneratorFilter", "MNCracksPathGeneratorFilter",
                "MNCirclesPathDecorationPathGeneratorFilter", "MNSeparateOutlinesPathGeneratorFilter"});
    if (!read)
        return 0;
    auto filter = read->objectAs<MNBaseFilter>();
    if (!filter)
        return 0;
    if (auto decorations = std::dynamic_pointer_cast<MNBaseOuterPathDecorationPathGeneratorFilter>(filter)) {
        platform::MutablePath outline(platform::Path::fromRoundedRect(platform::Rect(0, 0, 60, 40), 8, 8));
        outline.addPath(
            HVPathsHelper::reversePath(platform::Path::fromEllipseInRect(platform::Rect(20, 10, 20, 20))));
        auto path = MNPathDescriptor::create(outline.path());
        path->flattenWithFlatness(0.5);
        const auto values = decorations->heldValues(*decorations->parameterSnapshot());
        const MNBasePathModifyingFilter::PlaneList none;
        const MNBasePathModifyingFilter::RepresentationPointer noRepresentation;
        const auto walked =
            decorations->
            alternatePathDescriptorBeforeDecorationsAreTraversedWithPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
                path, none, noRepresentation, platform::Rect(0, 0, 60, 40), values, 1.0f);
        const platform::Path made =
            decorations->decorationPathForOutline(walked, {values, 1.0f, none, noRepresentation, platform::Rect(), 0});
        for (const auto& element : made.elements())
            for (int i = 0; i < element.pointCount(); ++i)
                if (std::isnan(element.points[std::size_t(i)].x) || std::isnan(element.points[std::size_t(i)].y))
                    std::abort();
    } else if (auto outlines = std::dynamic_pointer_cast<MNSeparateOutlinesPathGeneratorFilter>(filter)) {
        if (outlines->heldValues().replicationCount > MNSeparateOutlinesPathGeneratorFilter::kMaximumReplicationCount)
            std::abort();
    }
    auto copy = platform::copyAs<MNBaseFilter>(std::static_pointer_cast<platform::Object>(filter));
    (void)platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(filter)));
    if (copy)
        copy->teardown();
    filter->teardown();
    return 0;
}
