// The vector ring of a border: strokes of the object's outline, cut to the side the border
// type asks for, and the padding by which a ring grows the object.

#include "core/filters/fills/MNBaseBorderFilter.h"

#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseObject.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"

#include <algorithm>

namespace {

// Middle and inner rings are cut at a fixed flatness; outer rings at the compositor's.
constexpr float kRingFlatness = 0.1f;

// The area a stroke of the path covers: the path closed first when asked (so a closed ring
// has no end caps), stroked with round joins. Arcs of the joins and caps follow the flatness
// of the pass, so that corners stay round at the scale drawn.
platform::Path strokeArea(const platform::Path& path, double width, platform::LineCap cap, bool close, double flatness)
{
    platform::Path source = path;
    if (close) {
        platform::MutablePath closed;
        closed.addPath(path);
        if (!closed.isEmpty())
            closed.close();
        source = closed.path();
    }
    return source.copyByStroking(width, cap, platform::LineJoin::Round, MNPathDescriptor::kStrokeMiterLimit,
                                 flatness > 0 ? flatness : platform::kDefaultFlatness);
}

platform::LineCap capOf(std::int32_t number)
{
    return number == 1 ? platform::LineCap::Round : number == 2 ? platform::LineCap::Square : platform::LineCap::Butt;
}

} // namespace

double MNBaseBorderFilter::borderPaddingForBorderTypeAndInnerRadiusAndOuterRadius(std::int32_t type, float innerRadius,
                                                                                float outerRadius)
{
    if (type != kTypeMiddle && type != kTypeOuter)
        return 0;
    return std::max(innerRadius, outerRadius);
}

std::shared_ptr<MNPathDescriptor> MNBaseBorderFilter::borderPathDescriptorFromPlanesWithCompositorWithObjectRepresentation(
    const PlaneList& planes, const MNCompositor* compositor, const MNCompositorBaseObjectRepresentation* representation) const
{
    const MNBaseObject* object = representation ? representation->object().get() : nullptr;
    return ringPath(*parameters(), object ? object->effectsScaling() : 1.0f, planes, compositor, platform::Point(0, 0));
}

std::shared_ptr<MNPathDescriptor> MNBaseBorderFilter::ringPath(const Parameters& values, float effectsScaling,
                                                               const PlaneList& planes, const MNCompositor* compositor,
                                                               platform::Point origin)
{
    if (values.type != kTypeMiddle && values.type != kTypeInner && values.type != kTypeOuter)
        return nullptr;
    const double flatness = compositor ? compositor->flatnessToUseWhenFlatteningPaths() : 0.0;
    const auto outline = MNCompositorBaseObjectRepresentation::
        outlineDescriptorToBeUsedForFiltersFromPlanesSubstitutePlanesWithoutPathSubstitutePlanesWithoutPathByTraversingRepresentedPlanesOnlyUseFullyOpaquePlanesWithFlatnessAndReturnRectOfAllPlanes(
            planes, true, false, false, flatness, nullptr);
    if (!outline)
        return nullptr;
    // Moved before it is stroked: the outline has fewer points than its rings.
    if (origin.x != 0 || origin.y != 0)
        outline->transformPathWithAffineTransform(platform::transformMakeTranslation(-origin.x, -origin.y));
    const std::optional<platform::Path> area = outline->createPathRefWithStrockedElementsAsPath();
    if (!area)
        return nullptr;
    const bool stroked = outline->pathMode() != MNPathDescriptor::kPathModeFill;
    // Width 2r - 1 covers the distances up to r - 1/2 on both sides; 0 or less gives no ring.
    const double width = double(effectsScaling) * 2 * double(values.radius) - 1;
    platform::Path ring = strokeArea(*area, width, platform::LineCap::Round, stroked ? outline->automaticallyClosePath() : true,
                                     flatness);
    std::optional<platform::Path> inner;
    if (values.innerRadius > 0)
        inner = strokeArea(outline->pathRef().value_or(platform::Path()), double(effectsScaling) * 2 * double(values.innerRadius),
                           capOf(outline->lineCap()), outline->automaticallyClosePath(), flatness);

    platform::Path result;
    const auto cut = [&](float f, const platform::Path& from) {
        return inner ? HVPathsHelper::pathRefBySubstractingPathFromPath(from, HVPathsHelper::flattenedPathWithFlatness(*inner, f))
                     : from;
    };
    if (values.type == kTypeMiddle) {
        result = inner ? cut(kRingFlatness, HVPathsHelper::flattenedPathWithFlatness(ring, kRingFlatness)) : ring;
    } else if (values.type == kTypeInner) {
        result = cut(kRingFlatness, HVPathsHelper::pathRefByIntersectingPathWithPath(
                                        HVPathsHelper::flattenedPathWithFlatness(ring, kRingFlatness),
                                        HVPathsHelper::flattenedPathWithFlatness(*area, kRingFlatness)));
    } else {
        const auto f = float(flatness);
        result = cut(f, HVPathsHelper::pathRefBySubstractingPathFromPath(HVPathsHelper::flattenedPathWithFlatness(ring, f),
                                                                         HVPathsHelper::flattenedPathWithFlatness(*area, f)));
    }
    // A failed or empty polygon operation leaves the plane without a path.
    if (result.isEmpty())
        return nullptr;
    return MNPathDescriptor::create(result);
}
