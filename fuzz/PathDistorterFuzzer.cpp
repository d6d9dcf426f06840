// Feeds bytes to the keyed unarchiver as any of the path distorters (the form documents keep
// them in), then bends a small outline with what was read, estimates the rect it covers, copies
// it and writes it again: a crafted distorter must read without crashing and never put a point
// that is not a number into the outline. Seeds: distorters archived with KeyedArchiver (an empty
// corpus works too).
//
//   build-fuzz/fuzz/fuzz_path_distorter -max_total_time=600 corpus/

#include "core/filters/paths/MNBasePathDistorterFilter.h"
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
        bytes,
        {"MNWavePathDistorterFilter", "MNOffsetPathDistorterFilter", "MNCirclePathDistorterFilter",
         "MNBridgePathDistorterFilter", "MNBarrelPathDistorterFilter", "MNSideBarrelPathDistorterFilter",
         "MNDiamondPathDistorterFilter", "MNEdgePinchPathDistorterFilter", "MNPinchPathDistorterFilter",
         "MNRoofPathDistorterFilter", "MNSheerPathDistorterFilter", "MNFreeformPathDistorterFilter"});
    if (!read)
        return 0;
    auto filter = read->objectAs<MNBasePathDistorterFilter>();
    if (!filter)
        return 0;
    platform::MutablePath outline(platform::Path::fromRoundedRect(platform::Rect(0, 0, 60, 40), 8, 8));
    outline.addPath(
        HVPathsHelper::reversePath(platform::Path::fromEllipseInRect(platform::Rect(20, 10, 20, 20))));
    auto path = MNPathDescriptor::create(outline.path());
    MNBasePathModifyingFilter::preparePathDescriptorWithFlatnessAndThreshold(
        *path, 0.5, filter->subdivisionLengthThreshold(), filter->subdivisionLengthThreshold() != 0);
    const auto bent =
        filter->alternatePathDescriptorOfPathPlaneWithBoundsOfAllPlanesToAlternateWithRenderingModeOfObject(
            path, nullptr, platform::Rect(0, 0, 60, 40), 0, nullptr);
    if (bent && bent->pathRef())
        for (const auto& element : bent->pathRef()->elements())
            for (int i = 0; i < element.pointCount(); ++i)
                if (std::isnan(element.points[std::size_t(i)].x) ||
                    std::isnan(element.points[std::size_t(i)].y))
                    std::abort();
    auto copy = platform::copyAs<MNBaseFilter>(std::static_pointer_cast<platform::Object>(filter));
    (void)platform::KeyedArchiver::archivedData(
        platform::Value(std::static_pointer_cast<platform::Object>(filter)));
    if (copy)
        copy->teardown();
    filter->teardown();
    return 0;
}
