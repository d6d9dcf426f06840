/*
 * Turns a segmentation into filled vector paths in two stages: the first averages the pixel
 * colours under each label, the second traces the label grid and gives each outline a path with a
 * fill. The label joins the two, as the key of the colour sums and later to find the fill of a
 * traced region. An image that fails the size check yields a zero-sized map, for which the tracer
 * finds no regions, so the failure ends as an empty list.
 */
#include "core/vectorize/MNVectorizationPathMaker.h"

#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/model/MNBaseFilter.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/paths_text/MNPathObject.h"
#include "core/paths_text/MNPathObjectPathElement.h"
#include "core/vectorize/MNMeanShiftImage.h"

#include <array>

MNVectorizationLabelMap MNVectorizationPathMaker::labelMapOfMeanShiftImage(const MNMeanShiftImage& image)
{
    MNVectorizationLabelMap map;
    const std::uint64_t count = image.width * image.height;
    if (count == 0 || image.labelIndexes.size() != count || !image.pixelBytes)
        return map;
    map.width = static_cast<std::int32_t>(image.width);
    map.height = static_cast<std::int32_t>(image.height);
    map.labels = image.labelIndexes;
    std::map<std::int64_t, std::array<std::uint64_t, 5>> sums; // B, G, R, A, pixels
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::int64_t label = map.labels[i];
        if (label < 0)
            continue;
        auto& sum = sums[label];
        const std::uint8_t* pixel = image.pixelBytes + i * 4;
        for (int c = 0; c < 4; ++c)
            sum[c] += pixel[c];
        ++sum[4];
    }
    for (const auto& [label, sum] : sums) {
        // Dividing by pixels times 255 averages and scales to 0 ... 1 in one step: two pixels with
        // red 255 and 127 give 382 / 510, about 0.75.
        const double n = static_cast<double>(sum[4]) * 255.0;
        map.colors[label] = platform::Color::rgb(sum[2] / n, sum[1] / n, sum[0] / n, sum[3] / n);
    }
    return map;
}

std::vector<std::shared_ptr<MNPathObject>> MNVectorizationPathMaker::pathObjectsForLabelMap(const MNVectorizationLabelMap& map,
                                                                                             const std::shared_ptr<MNObjectsContainer>& container,
                                                                                             double scale, platform::Point origin)
{
    std::vector<std::shared_ptr<MNPathObject>> paths;
    for (const auto& region : MNVectorizationPolygonTracer::traceRegions(map.labels, map.width, map.height)) {
        if (region.loops.empty())
            continue;
        auto path = MNPathObject::create(container);
        path->setPathMode(MNPathObject::kPathModeFill);
        for (const auto& loop : region.loops) {
            bool first = true;
            for (const auto& corner : loop) {
                auto element = MNPathObjectPathElement::create(path);
                // The first corner of each loop opens a new subpath, which keeps a hole apart from
                // the outer boundary.
                element->setType(first ? MNPathObjectPathElement::TypeStartClosedByLine : MNPathObjectPathElement::TypeLine);
                // With scale 2 and origin (10, 20), corner (3, 1) lands at (16, 22).
                element->setRelativePosition(platform::Point(origin.x + corner.x * scale, origin.y + corner.y * scale));
                path->addPathElement(element);
                first = false;
            }
        }
        auto fill = MNBaseFilter::createNewFilter<MNFillWithColorFilter>();
        path->filterCollection()->addFilterAndAssignDefaultValuesAndInsertWhereAppropriateForObject(fill, path);
        const auto color = map.colors.find(region.label);
        // Set after the filter has joined the collection, so the region's colour is the last value
        // written here.
        fill->setColor(color != map.colors.end() ? color->second : platform::Color::rgb(0, 0, 0, 1));
        paths.push_back(std::move(path));
    }
    return paths;
}
