// Feeds bytes to the keyed unarchiver as any of the hole grids, scanlines or piles (the form
// documents keep them in), then cuts a small outline with what was read or lets its pile settle
// on it, copies it and writes it again: a crafted filter must read without crashing, finish in
// bounded time and never put a point that is not a number into a path. Seeds: filters archived
// with KeyedArchiver (an empty corpus works too).
//
//   build-fuzz/fuzz/fuzz_cut_and_pile_generator -max_total_time=600 corpus/

#include "core/filters/paths/MNBaseSlotBasedPathGeneratorFilter.h"
#include "core/filters/paths/MNBaseSubstractPathGeneratorFilter.h"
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

void checkFinite(const std::shared_ptr<MNPathDescriptor>& path)
{
    if (!path || !path->pathRef())
        return;
    for (const auto& element : path->pathRef()->elements())
        for (int i = 0; i < element.pointCount(); ++i)
            if (!std::isfinite(element.points[std::size_t(i)].x) || !std::isfinite(element.points[std::size_t(i)].y))
                std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::ValueData bytes(data, data + size);
    auto read = platform::KeyedUnarchiver::unarchivedObject(
        bytes, {"MNRegularHolesPathGeneratorFilter", "MNRegularRectHolesPathGeneratorFilter",
                "MNScanlinePathGeneratorFilter", "MNSnowPathGeneratorFilter", "MNSandPathGeneratorFilter"});
    if (!read)
        return 0;
    auto filter = read->objectAs<MNBaseFilter>();
    if (!filter)
        return 0;
    platform::MutablePath outline(platform::Path::fromRoundedRect(platform::Rect(0, 0, 60, 40), 8, 8));
    outline.addPath(HVPathsHelper::reversePath(platform::Path::fromEllipseInRect(platform::Rect(20, 10, 20, 20))));
    auto path = MNPathDescriptor::create(outline.path());
    path->flattenWithFlatness(1.0);
    if (auto cut = std::dynamic_pointer_cast<MNBaseSubstractPathGeneratorFilter>(filter)) {
        checkFinite(
            cut->pathDescriptorToSubstractWithCombinedPathDescriptorOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingMode(
                path, {}, {}, nullptr, platform::Rect(0, 0, 60, 40), true, true, 0));
    } else if (auto pile = std::dynamic_pointer_cast<MNBaseSlotBasedPathGeneratorFilter>(filter)) {
        auto settings = pile->renderSettings();
        const auto planks = MNBaseSlotBasedPathGeneratorFilter::generateSlotPlanksFromPathDescriptor(path, settings);
        MNBaseSlotBasedPathGeneratorFilter::simulateSlotPlanks(planks, settings);
        checkFinite(MNBaseSlotBasedPathGeneratorFilter::generatePathDescriptorFromSlotPlanksWithRectForPlane(
            planks, settings, platform::Point(0, 0)));
    }
    auto copy = platform::copyAs<MNBaseFilter>(std::static_pointer_cast<platform::Object>(filter));
    (void)platform::KeyedArchiver::archivedData(platform::Value(std::static_pointer_cast<platform::Object>(filter)));
    if (copy)
        copy->teardown();
    filter->teardown();
    return 0;
}
