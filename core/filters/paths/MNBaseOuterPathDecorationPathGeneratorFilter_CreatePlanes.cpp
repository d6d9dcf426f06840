// The pass of the outline decorations: the walk along the outline and the decoration plane.

#include "core/filters/paths/MNBaseOuterPathDecorationPathGeneratorFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorGroupObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/filters/MNFilterParameterSupport.h"
#include "core/filters/fills/MNFillWithColorFilter.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/helpers/MNPathDescriptorStructuredIterator.h"
#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"
#include "core/model/MNBaseObject.h"

#include <cmath>

using Filter = MNBaseOuterPathDecorationPathGeneratorFilter;
using BasePlane = MNCompositorObjectRepresentationBasePlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using Representation = MNCompositorBaseObjectRepresentation;
using platform::Point;
using platform::Rect;

namespace {

// The identifier ties one pass to the next: the check for a clean pass, the rebuild decision and
// the plane lookup all find the earlier plane through it. Changing the index or the class here
// makes them miss that plane.
std::string decorationPlaneIdentifier(const Filter* filter)
{
    return Representation::planeIdentifierForFilter(filter, 0, PathPlane::classInfo());
}

// The object's effects scaling as sizes use it: 0 without an object, and for a scaling that is
// not a usable factor.
float effectsScalingOfRepresentation(const MNBasePathModifyingFilter::RepresentationPointer& representation)
{
    const MNBaseObject* object = representation ? representation->object().get() : nullptr;
    const float scaling = object ? object->effectsScaling() : 0.0f;
    return std::isfinite(scaling) && scaling > 0 ? scaling : 0.0f;
}

// Pure black and full transparency count as no colour of its own: (0, 0, 0, 1) gives false, while
// (0.1, 0, 0, 1) gives true.
bool paintsWithOwnColor(const std::optional<Filter::Components>& color)
{
    return color && (*color)[3] > 0 && !((*color)[0] == 0 && (*color)[1] == 0 && (*color)[2] == 0);
}

bool sameColor(const platform::Color& a, const platform::Color& b)
{
    // The negated test makes a NaN component count as a difference; a plain greater-than test
    // would let it pass as equal.
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(a.components[i] - b.components[i]) <= 1e-6))
            return false;
    return true;
}

} // namespace

// Mirrors the plane test behind rebuild in the pass. The two must stay in step, or the pass could
// walk an outline the caller was told it need not supply.
bool Filter::combinedOutlineIsNeededForRepresentationWithCleanContent(const RepresentationPointer& representation) const
{
    // A clean pass only moves the plane; the outline is walked again only when the plane is gone.
    return !representation || !representation->planeForIdentifier(decorationPlaneIdentifier(this));
}

Filter::PlaneList Filter::
    alternateCombinedPathDescriptorAndReturnPlanesOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList& pathPlanes, const PlaneList& topLevelPlanes,
        const RepresentationPointer& representation, const Rect& rectOfAllPlanes, bool geometryIsDirty,
        bool contentIsDirty, std::int32_t renderingMode, double)
{
    if (!representation)
        return {};
    // One snapshot for the whole pass: the numbers held to their ranges, the colour copied.
    const Values values = heldValues(*parameterSnapshot());
    const auto color = colorComponents();
    const float scaling = effectsScalingOfRepresentation(representation);
    const auto compositor = representation->compositor();
    Rect rect;
    if (compositor)
        rect = resultRectForBoundsWithOutsetRenderingModeAndContentsScale(
            rectOfAllPlanes, maximumOutsetOfDecorationForValuesAndEffectsScaling(values, scaling), renderingMode,
            compositor->contentsScaleToUseForCurrentRenderingPass());

    // Must be asked before the planes are created below, since that call adds the missing plane
    // and the answer would then be false. It is also handed on in place of contentIsDirty, so that
    // a newly created plane gets its rect and path even in a clean pass.
    const bool rebuild = contentIsDirty || !representation->planeForIdentifier(decorationPlaneIdentifier(this));
    PathPointer walked;
    PathPointer decorations;
    if (rebuild) {
        walked =
            alternatePathDescriptorBeforeDecorationsAreTraversedWithPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
                outline, pathPlanes, representation, rectOfAllPlanes, values, scaling);
        const DecorationPass pass{values, scaling, pathPlanes, representation, rect, 0};
        decorations = MNPathDescriptor::create(decorationPathForOutline(walked, pass));
        // Relative to the plane's rect, so that a moved object keeps its decorations unchanged.
        if (rect.origin.x != 0 || rect.origin.y != 0)
            decorations->transformPathWithAffineTransform(
                platform::transformMakeTranslation(-rect.origin.x, -rect.origin.y));
    }
    return createPathPlanesWithDecorationPathDescriptorWithCombinedOriginPathDescriptorAndOriginPathPlanesAndUnalteredTopLevelPlanesInObjectReprepresentationAndGeometryIsDirtyAndContentIsDirtyWithResultPathPlaneRect(
        decorations, walked, pathPlanes, topLevelPlanes, representation, geometryIsDirty, rebuild, rect, color);
}

// Walks the flattened outline with a running length and places a decoration when that length has
// reached the target. Without an outline the path is empty and placed is 0.
platform::Path Filter::decorationPathForOutline(const PathPointer& outline, const DecorationPass& given,
                                                std::int64_t* placed) const
{
    platform::MutablePath path;
    if (placed)
        *placed = 0;
    if (!outline)
        return path.path();
    auto iterator = MNPathDescriptorStructuredIterator::create(outline);
    iterator->setDeltaLengthThresholdForSubdivision(1.0);
    // The hook runs after the default threshold is set and before the runs are built, so it can
    // replace that default in time for the cutting.
    configurePathIteratorBeforeIterateWithPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(*iterator);
    iterator->buildRuns();

    DecorationPass pass = given;
    const Values& values = pass.values;
    const double scaling = pass.effectsScaling;
    const double factor = values.distanceOnPathRandomnessFactor;
    const std::int64_t seed = values.distanceRandomizeSeed;
    // Randomness scales the spacing by 1 - factor + r * factor: a factor of 0 leaves it whole, and
    // a factor of 0.5 with r at 0.2 gives 0.6 of it.
    const auto spacingAfter = [&](std::int64_t count) {
        const double r = factor > 0 ? randomValue(seed, count) : 0.0;
        return pathLengthUntilNextCreateDecorationCallWithAlreadyMadeCallCount(count, values) * scaling *
               (1.0 - factor + r * factor);
    };
    const std::int32_t mode = values.pathTraverseMode;
    double walkedLength = 0;
    // The first decoration waits for half a spacing: with an even spacing of 10 the targets are 5,
    // 15, 25 and so on. Count 0 is used up by this lead-in, so the decorations are numbered from
    // 1.
    double target = 0.5 * spacingAfter(0);
    std::int64_t count = 1;
    // Length, target and count run on from one contour to the next, so the spacing does not
    // restart at a new contour; skipped contours add nothing to them.
    for (const auto& run : iterator->flattenedChildRunsToIterate()) {
        // Mode 0 walks the runs of type 0, mode 1 the runs of other types, and mode 2 both.
        const bool walk = run->type() == 0 ? (mode == 0 || mode == 2) : (mode == 1 || mode == 2);
        const std::int64_t points = run->pointCount();
        if (!walk || points < 2)
            continue;
        const Point* p = run->points();
        // Windows are capped at the contour's length: measured once per contour, as the walk does.
        double runLength = 0;
        for (std::int64_t i = 1; i < points; ++i) {
            const double dx = p[i].x - p[i - 1].x;
            const double dy = p[i].y - p[i - 1].y;
            // Rounds through float just as the segment lengths below do, so that this sum agrees
            // with what the walk adds up.
            runLength += std::sqrt(float(dx * dx + dy * dy));
        }
        pass.runLength = runLength;
        // The running length is tested before the segment is added to it, so a decoration sits at
        // the segment's start point: with segments of 1 and a target of 0.5 the first one lands on
        // p[1]. A segment takes at most one decoration, so the loop ends even with a spacing of 0.
        for (std::int64_t i = 1; i < points; ++i) {
            const double dx = p[i].x - p[i - 1].x;
            const double dy = p[i].y - p[i - 1].y;
            const double segment = std::sqrt(float(dx * dx + dy * dy));
            // A segment of no length has no normal: its decoration waits for the next one.
            if (walkedLength >= target && segment > 0) {
                // The unit normal of the segment: a step of (3, 4) has length 5 and gives (-0.8,
                // 0.6).
                const Point up(-dy / segment, dx / segment);
                addPathDecorationToPathRefWithPointAndPreviousPointIndexAndNextPointIndexAndLengthFromPreviousPointAndLengthFromPreviousPointToNextPointWithUpVectorWithPathIteratorRunDecorationCountOfPathPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternate(
                    path, p[i - 1], i - 1, i, 0.0, segment, up, *run, count, pass);
                // Advances from the old target and not from walkedLength, so the shift to a
                // segment's start does not add up along the outline.
                target += spacingAfter(count);
                ++count;
            }
            walkedLength += segment;
        }
    }
    iterator->teardown();
    // count is the number of the next decoration, so three placed ones leave it at 4.
    if (placed)
        *placed = count - 1;
    return path.path();
}

// Returns the decoration plane first, followed in mode 2 by the planes of the combination. The
// decorations are read only when contentIsDirty is set; the pass hands over null otherwise.
Filter::PlaneList Filter::
    createPathPlanesWithDecorationPathDescriptorWithCombinedOriginPathDescriptorAndOriginPathPlanesAndUnalteredTopLevelPlanesInObjectReprepresentationAndGeometryIsDirtyAndContentIsDirtyWithResultPathPlaneRect(
        const PathPointer& decorations, const PathPointer&, const PlaneList&, const PlaneList& topLevelPlanes,
        const RepresentationPointer& representation, bool geometryIsDirty, bool contentIsDirty, const Rect& rect,
        const std::optional<Components>& color)
{
    if (!representation)
        return {};
    const std::string identifier = decorationPlaneIdentifier(this);
    auto plane = std::dynamic_pointer_cast<PathPlane>(representation->findPlaneAndMarkUsed(identifier));
    if (!plane) {
        plane = BasePlane::create<PathPlane>(representation, identifier, shared_from_this());
        representation->addPlane(plane);
    }
    const std::int32_t mode = combineModeForDecoration();
    if (geometryIsDirty || contentIsDirty) {
        plane->setRect(rect);
        // Bits are added to those already on the plane and none is cleared. Mode 0 marks it as
        // inside, the other modes as outside.
        plane->setTypeFlags(plane->typeFlags() | (mode == 0 ? kTypeFlagInside : kTypeFlagOutside));
    }
    // A clean pass arrives with null decorations, and setting them would replace the path the
    // plane still holds.
    if (contentIsDirty)
        plane->setPathDescriptor(decorations);
    PlaneList result{plane};

    if (supportsFillColorForResultPlanes() && paintsWithOwnColor(color)) {
        // The plane keeps its one colour fill; an unchanged colour is not set again, so a pass
        // that only moves the object leaves the paint as it was.
        std::shared_ptr<MNFillWithColorFilter> fill;
        if (!plane->pathDrawModifiers().empty())
            fill = std::dynamic_pointer_cast<MNFillWithColorFilter>(plane->pathDrawModifiers().front());
        if (!fill)
            fill = MNFillWithColorFilter::initForCopyOrDecoder();
        const platform::Color wanted = platform::Color::rgb((*color)[0], (*color)[1], (*color)[2], (*color)[3]);
        if (!sameColor(fill->colorAfterModifiers({}), wanted))
            fill->setColor(wanted);
        plane->addPathDrawModifierWithPathDrawModifierContextInfo(fill, nullptr);
    }

    // The decoration plane goes in as the right-hand side, the top-level planes as the left. If no
    // combination comes back, the decoration plane is returned alone.
    if (mode == 2) {
        const auto combined = MNCompositorGroupObjectRepresentation::
            combineLeftHandPlanesWithRightHandPlanesWithCombineModeWithCompositorAndObjectRepresentationWithResponsibleCreator(
                topLevelPlanes, {plane}, 1, representation->compositor(), representation, shared_from_this());
        if (combined)
            result.insert(result.end(), combined->begin(), combined->end());
    }
    return result;
}
