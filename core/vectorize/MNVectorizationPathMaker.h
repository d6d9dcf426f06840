#pragma once

// From segmented regions to editable path objects: one filled path per region, its outer
// boundary and holes as closed subpaths of straight lines on the pixel-corner grid, filled with
// the region's flat colour. Picture pixels map to canvas points by one scale and an origin, rows
// running down the canvas as they run down the picture.

#include "core/vectorize/MNVectorizationPolygonTracer.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class MNMeanShiftImage;
class MNObjectsContainer;
class MNPathObject;

struct MNVectorizationLabelMap {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::int64_t> labels;            // width x height, row by row
    std::map<std::int64_t, platform::Color> colors; // the flat colour of each label
};

class MNVectorizationPathMaker {
public:
    // A segmented image's labels, each with the mean of its pixels' colours (the image's pixels
    // as B, G, R, A bytes, as the segmentation leaves them).
    static MNVectorizationLabelMap labelMapOfMeanShiftImage(const MNMeanShiftImage& image);

    // One filled path object per region with at least one loop, in ascending label order; a
    // region without a colour in the map is drawn black. The paths belong to the container but
    // are not added to it.
    static std::vector<std::shared_ptr<MNPathObject>> pathObjectsForLabelMap(const MNVectorizationLabelMap& map,
                                                                              const std::shared_ptr<MNObjectsContainer>& container,
                                                                              double scale = 1.0,
                                                                              platform::Point origin = platform::Point(0, 0));
};
