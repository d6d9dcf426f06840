/*
 * Turns an object's outline into stroked planes of straight chords and contour lines. A
 * content-dirty pass clamps the stored numbers, flattens the outline, simplifies it into a tree of
 * runs, joins the vertices of each mesh, deals the lines over a few paths and gives each non-empty
 * path a plane. Any other pass looks those planes up again by index and repaints them with the
 * current colours. Both passes depend on one numbering: mesh planes count up from 0, contour
 * planes from kContourColorIndex, without gaps in either group. The numbers live in one snapshot
 * that setters, copying and decoding replace through edits, while the two colours sit in slots of
 * the base class.
 */
#include "core/filters/paths/MNColorMeshPathGeneratorFilter.h"

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/filters/MNFilterParameterSupport.h"
#include "core/filters/paths/MNColorMeshChords.h"
#include "core/filters/paths/MNInnerPlanePaint.h"
#include "core/helpers/HVRandomHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/helpers/MNPathDescriptorStructuredIterator.h"
#include "core/helpers/MNPathDescriptorStructuredIteratorRun.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNFilterCollection.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColorHandle.h"

#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"

#include <algorithm>
#include <cmath>

using ColorMesh = MNColorMeshPathGeneratorFilter;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using RunPointer = MNPathDescriptorStructuredIterator::RunPointer;
using platform::Point;
using platform::Rect;

// The property names here are also the keys the setters report changes under and the targets of
// the editor rows, so a rename has to be made in all three places. The archive uses the same names
// for the numbers, but "meshColor" and "contourColor" for the handles.
const platform::ClassInfo& ColorMesh::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<ColorMesh>("MNColorMeshPathGeneratorFilter", MNBaseInnerPathDecorationPathGeneratorFilter::classInfo())
            .supportsSecureCoding()
            .property("meshLineWidth", &ColorMesh::meshLineWidth, &ColorMesh::setMeshLineWidth)
            .property("contourLineWidth", &ColorMesh::contourLineWidth, &ColorMesh::setContourLineWidth)
            .property("precision", &ColorMesh::precision, &ColorMesh::setPrecision)
            .property("meshColorHandle", &ColorMesh::meshColorHandle, &ColorMesh::setMeshColorHandle)
            .property("meshColorVariation", &ColorMesh::meshColorVariation, &ColorMesh::setMeshColorVariation)
            .property("contourColorHandle", &ColorMesh::contourColorHandle, &ColorMesh::setContourColorHandle)
            .property("contourColorVariation", &ColorMesh::contourColorVariation, &ColorMesh::setContourColorVariation)
            .property("limitLength", &ColorMesh::limitLength, &ColorMesh::setLimitLength)
            .property("lengthLimitation", &ColorMesh::lengthLimitation, &ColorMesh::setLengthLimitation)
            .property("colorVariationSizeRandomnessSeed", &ColorMesh::colorVariationSizeRandomnessSeed,
                      &ColorMesh::setColorVariationSizeRandomnessSeed)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNColorMeshPathGeneratorFilter)

namespace {

using MNFilterParameterSupport::localized;
namespace Keys = MNPropertyDescriptionKeys;
namespace Editors = MNPropertyEditorClassNames;

// Components are red, green, blue and alpha, the order in which variedColor hands them to
// Color::rgb. Both defaults are saturated, so a variation has a hue to turn.
constexpr ColorMesh::Components kMeshColor{0, 0, 1, 1};
constexpr ColorMesh::Components kContourColor{0, 0, 0.5, 1};
constexpr double kMaximumEffectsScaling = 100;
// Plane indices from here on belong to the contour planes.
constexpr std::int64_t kContourColorIndex = 10000;

// The self-comparison fails just for not-a-number, which std::clamp would otherwise pass through.
// It becomes 0 first and then the nearest limit: with limits 0.5 and 1.5 it gives 0.5, while
// infinity gives 1.5.
double within(double value, double minimum, double maximum)
{
    return std::clamp(value == value ? value : 0.0, minimum, maximum);
}

// Seeds are passed through here before they are stored, so the sequence length agreed with the
// random helper is the same kSeedSequenceLength that variedColor wraps its index to.
std::int64_t newSeed(std::int64_t seed)
{
    return HVRandomHelper::initRandomNumberSequenceWithSeedWithLengthClampedToRangeOnlyIntegerValues(
        seed, ColorMesh::kSeedSequenceLength, HVRandomRange{0, 1}, false);
}

// The vertices a run adds to a mesh (its points but the repeated last one; none below 4 points).
std::int64_t meshVertexCount(const RunPointer& run)
{
    // Has to agree with what fillEdgeListAndDoNotCrossLinesListForRun adds, or the vertex cap
    // would be checked against the wrong size. A square comes as 5 points and counts 4; a run of 3
    // points has two distinct ones, encloses nothing and counts 0.
    const std::int64_t count = run->pointCount();
    return count < 4 ? 0 : count - 1;
}

// The largest mesh of the tree: an outer contour or island with its holes.
std::int64_t largestMesh(const std::vector<RunPointer>& outer)
{
    // Holes add to the mesh of the contour around them, while islands start a count of their own
    // through the recursion. An outer contour of 40 vertices with holes of 10 and 12 makes 62; an
    // island of 70 inside one hole would raise the answer to 70. An empty list gives 0.
    std::int64_t largest = 0;
    for (const auto& run : outer) {
        std::int64_t vertices = meshVertexCount(run);
        for (const auto& hole : run->childRuns()) {
            vertices += meshVertexCount(hole);
            largest = std::max(largest, largestMesh(hole->childRuns()));
        }
        largest = std::max(largest, vertices);
    }
    return largest;
}

std::int64_t pointsOfAllRuns(const std::vector<RunPointer>& outer)
{
    // Counts raw points at every depth, the repeated closing points and the runs too short for a
    // mesh included. The sum just sets the number of planes, so it need not match the vertex
    // count.
    std::int64_t total = 0;
    for (const auto& run : outer) {
        total += run->pointCount();
        total += pointsOfAllRuns(run->childRuns());
    }
    return total;
}

// Builds the mesh of one outer contour or island and appends it to the shared paths. Both path
// lists must have the same, non-zero size, because line numbers are taken modulo that size. The
// vertices of the contour and its holes go into one list, so chords can run between contour and
// hole or between two holes.
void buildMesh(const RunPointer& run, ColorMesh::MeshPaths& mesh, const ColorMesh::Values& values, bool useGrid)
{
    std::vector<MNColorMeshVertex> vertices;
    std::vector<MNColorMeshSegment> segments;
    MNColorMeshChords::fillEdgeListAndDoNotCrossLinesListForRun(vertices, segments, run->points(), run->pointCount());
    for (const auto& hole : run->childRuns()) {
        MNColorMeshChords::fillEdgeListAndDoNotCrossLinesListForRun(vertices, segments, hole->points(), hole->pointCount());
        // An island gets fresh vertex and segment lists in its own call, so it neither joins nor
        // blocks chords of the mesh around it. Its lines still land in the same paths.
        for (const auto& island : hole->childRuns())
            buildMesh(island, mesh, values, useGrid);
    }
    const std::size_t n = mesh.meshPaths.size();
    std::size_t count = 0;
    MNColorMeshChords::connectVertices(vertices, segments, values.limitLength, values.lengthLimitation, useGrid,
                                       [&](std::size_t i, std::size_t j) {
                                           // Lines are dealt in turn, so neighbouring chords get
                                           // different planes and with them different hues. With 3
                                           // paths, chords 0, 1, 2, 3 go to paths 0, 1, 2, 0. The
                                           // count restarts for each mesh, so every mesh begins
                                           // again at path 0.
                                           auto& path = mesh.meshPaths[count % n];
                                           path.moveTo(vertices[i].point);
                                           path.lineTo(vertices[j].point);
                                           ++count;
                                       });
    if (values.contourLineWidth > 0)
        for (const auto& segment : segments) {
            // The deal goes on from the chord count: after 4 chords and with 3 paths, the first
            // contour segment goes to path 1. Every segment is a subpath of its own, so the stroke
            // has line ends at the outline's corners, not joins.
            auto& path = mesh.contourPaths[count % n];
            path.moveTo(segment.from);
            path.lineTo(segment.to);
            ++count;
        }
}

} // namespace

// --- Creation --------------------------------------------------------------------------------------

void ColorMesh::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseInnerPathDecorationPathGeneratorFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // A copy or a decoded filter stops here, because copy() and initWithCoder supply its numbers
    // and colours themselves.
    if (forCopyOrDecoder)
        return;
    m_values.edit([](Values& v) {
        v = Values{};
        v.colorVariationSizeRandomnessSeed = newSeed(0);
    });
    installMissingColors();
}

void ColorMesh::installMissingColors()
{
    // The two flags tell which slots were empty and have just been filled. A colour that was
    // already there keeps its variation, so calling this again changes nothing.
    const auto [installedMesh, installedContour] = MNTwoColorHandleFilter::installMissingColors(kMeshColor, kContourColor);
    // A new colour comes with its variation.
    if (installedMesh)
        m_values.edit([](Values& v) { v.meshColorVariation = 0.3; });
    if (installedContour)
        m_values.edit([](Values& v) { v.contourColorVariation = 0; });
}

void ColorMesh::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseInnerPathDecorationPathGeneratorFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    // Line widths follow the object's size, measured against a reference of 200 and held between
    // 0.1 and 10, so the starting widths lie inside the ranges usableValues allows.
    const auto scaled = [&](double base, double minimum, double maximum) {
        return initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            base, minimum, maximum, 0, 200, object.get());
    };
    const double mesh = scaled(0.5, 0.1, 10);
    const double contour = scaled(2.5, 0.1, 10);
    // Written straight into the snapshot, not through the setters, so the defaults leave no undo
    // steps. The colour variations are left to installMissingColors below.
    m_values.edit([&](Values& v) {
        v.meshLineWidth = mesh;
        v.contourLineWidth = contour;
        v.precision = 1;
        v.limitLength = false;
        v.lengthLimitation = 300;
        v.colorVariationSizeRandomnessSeed = newSeed(v.colorVariationSizeRandomnessSeed);
    });
    installMissingColors();
}

// --- Parameters ------------------------------------------------------------------------------------

void ColorMesh::setNumber(const char* key, double Values::*field, double value)
{
    const double old = values().get()->*field;
    // Equal values and not-a-number both fail the two comparisons, so neither is stored nor leaves
    // an undo step. Other values are stored as given, even outside the editor's range;
    // usableValues limits them when a pass runs.
    if (!(value < old || value > old))
        return;
    // The undo step captures the full double, not the 32-bit float that is reported, so undoing
    // restores the exact earlier number. It goes through setNumber again and is therefore itself
    // handled as a change.
    changeParameter<ColorMesh>(
        key, platform::Value(float(old)), platform::Value(float(value)),
        [key, field, old](ColorMesh& f) { f.setNumber(key, field, old); },
        [&] { m_values.edit([&](Values& p) { p.*field = value; }); });
}

void ColorMesh::setMeshLineWidth(double width)
{
    setNumber("meshLineWidth", &Values::meshLineWidth, width);
}

void ColorMesh::setContourLineWidth(double width)
{
    setNumber("contourLineWidth", &Values::contourLineWidth, width);
}

void ColorMesh::setPrecision(double precision)
{
    setNumber("precision", &Values::precision, precision);
}

void ColorMesh::setMeshColorVariation(double variation)
{
    setNumber("meshColorVariation", &Values::meshColorVariation, variation);
}

void ColorMesh::setContourColorVariation(double variation)
{
    setNumber("contourColorVariation", &Values::contourColorVariation, variation);
}

void ColorMesh::setLengthLimitation(double length)
{
    setNumber("lengthLimitation", &Values::lengthLimitation, length);
}

void ColorMesh::setLimitLength(bool limit)
{
    const bool old = values()->limitLength;
    if (limit == old)
        return;
    changeParameter<ColorMesh>(
        "limitLength", platform::Value(old), platform::Value(limit), [old](ColorMesh& f) { f.setLimitLength(old); },
        [&] { m_values.edit([&](Values& p) { p.limitLength = limit; }); });
}

void ColorMesh::setColorVariationSizeRandomnessSeed(std::int64_t seed)
{
    // The value read back later is the one newSeed returns, which need not equal the argument.
    const std::int64_t named = newSeed(seed);
    m_values.edit([&](Values& p) { p.colorVariationSizeRandomnessSeed = named; });
}

void ColorMesh::setMeshColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    // The setter is handed over along with the slot and key, so the swap can be reversed through
    // the same entry point.
    replaceColorHandle(firstColor(), handle, "meshColorHandle", &ColorMesh::setMeshColorHandle);
}

void ColorMesh::setContourColorHandle(const std::shared_ptr<MNColorHandle>& handle)
{
    replaceColorHandle(secondColor(), handle, "contourColorHandle", &ColorMesh::setContourColorHandle);
}

ColorMesh::Values ColorMesh::usableValues(const Values& stored) const
{
    // The limits repeat those of the editor rows and must change with them. The contour width may
    // be 0, which switches the contour lines off, while the mesh width stops at 0.1. The switch
    // and the seed pass through unchanged.
    Values v = stored;
    v.meshLineWidth = within(v.meshLineWidth, 0.1, 10);
    v.contourLineWidth = within(v.contourLineWidth, 0, 10);
    v.precision = within(v.precision, 0.5, 1.5);
    v.meshColorVariation = within(v.meshColorVariation, 0, 1);
    v.contourColorVariation = within(v.contourColorVariation, 0, 1);
    v.lengthLimitation = within(v.lengthLimitation, 10, 500);
    return v;
}

// --- The mesh --------------------------------------------------------------------------------------

ColorMesh::MeshPaths ColorMesh::meshForOutline(const platform::Path& outline, const Rect& bounds, const Values& values, bool useGrid)
{
    MeshPaths result;
    const double d = bounds.size.width + bounds.size.height;
    // Width plus height sets the scale of all length thresholds below, so an infinite, undefined
    // or zero size could not give usable ones. The result then has no paths at all, which leads to
    // no planes.
    if (outline.isEmpty() || !std::isfinite(d) || !(d > 0))
        return result;
    // The precision divides the thresholds, so it must be above 0; the plane pass ensures this by
    // calling usableValues first.
    const double p = values.precision;
    auto iterator = MNPathDescriptorStructuredIterator::create(outline);
    // Every threshold shrinks as the precision grows, which keeps more points. For bounds of 200
    // by 100, d is 300: precision 1 gives a dropping length of 6 and a subdivision length of 30,
    // precision 1.5 gives 4 and about 13.3. They are set before buildRuns so that the runs are
    // built with them.
    iterator->setDeltaDifferenceThresholdForDroppingPoints(0.5 / p);
    iterator->setDeltaLengthThresholdForDroppingPoints(0.02 * d / p);
    iterator->setDeltaLengthThresholdForSubdivision(0.1 * d / (p * p));
    iterator->setMaximumLengthBetweenDeltaDifferenceThresholdForDroppingPoints(0.125 * d / p);
    iterator->buildRuns();
    // Coarser and coarser until no mesh has more vertices than the cap (the cost grows with the
    // cube of the count): the runs drop more points, as a larger length threshold would.
    double coarser = 1;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::int64_t largest = largestMesh(iterator->runs());
        if (largest <= kMaximumMeshVertices)
            break;
        // The factor is above 1.25 in each round, since the largest mesh exceeds the cap here.
        // With 3000 vertices against 1500 it is 2.5, so a dropping length of 6 becomes 15. The
        // factors multiply up over the rounds, and the 16 attempts bound the loop for outlines
        // that will not thin out.
        coarser *= 1.25 * double(largest) / double(kMaximumMeshVertices);
        iterator->setDeltaLengthThresholdForDroppingPoints(coarser * 0.02 * d / p);
        for (const auto& run : iterator->flattenedChildRunsToIterate())
            run->removePointsBasedOnLengthDifference();
    }
    const auto& runs = iterator->runs();
    // If the attempts ran out with a mesh still above the cap, no mesh is built and the result
    // stays empty, rather than paying the cubic cost.
    if (largestMesh(runs) <= kMaximumMeshVertices) {
        // About one path per 30 points, but at least 3: 95 points give 3 paths, 150 give 5.
        std::int64_t n = pointsOfAllRuns(runs) / 30;
        if (n < 4)
            n = 3;
        // Keeps mesh plane indices below those of the contour planes. The highest possible one is
        // 9998, so index 9999 stays free and the lookup of existing planes finds an end between
        // the two groups.
        n = std::min<std::int64_t>(n, kContourColorIndex - 1);
        result.meshPaths.resize(std::size_t(n));
        result.contourPaths.resize(std::size_t(n));
        for (const auto& run : runs)
            buildMesh(run, result, values, useGrid);
    }
    // The runs are borrowed from the iterator, so this has to follow their last use. The mesh
    // paths hold their own points and outlive it.
    iterator->teardown();
    return result;
}

platform::Color ColorMesh::variedColor(const Components& base, double variation, std::int64_t seed, std::int64_t index)
{
    const platform::Color color = platform::Color::rgb(base[0], base[1], base[2], base[3]);
    // Written as a negation so that a variation that is not a number also keeps the base colour.
    if (!(variation > 0))
        return color;
    double hue = 0, saturation = 0, brightness = 0;
    color.getHSB(&hue, &saturation, &brightness);
    // A grey has no hue to turn.
    if (!(saturation > 0))
        return color;
    // The index must not be negative. Since 10000 is a multiple of 500, contour plane k draws the
    // same random value as mesh plane k.
    const double w = HVRandomHelper::randomFloatValueFromSeedAtIndex(seed, index % kSeedSequenceLength);
    // The shift is centred, so a variation of 0.3 turns the hue by at most 0.15 of a circle, or 54
    // degrees, either way for w between 0 and 1. Blue at hue 2/3 with w 0.9 lands at (0.4 * 0.3 +
    // 2/3) * 360, about 283 degrees.
    double degrees = ((w - 0.5) * variation + hue) * 360.0;
    degrees = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its argument. Red at hue 0 with w 0 and variation 0.3 gives -54,
    // which becomes 306.
    if (degrees < 0)
        degrees += 360.0;
    return platform::Color::hsb(degrees / 360.0, saturation, brightness, base[3]);
}

// --- Inner planes ----------------------------------------------------------------------------------

MNBasePathModifyingFilter::PlaneList ColorMesh::
    innerPlanesFromCombinedPathDescriptorOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList&, const PlaneList&, const RepresentationPointer& representation,
        const Rect& bounds, bool, bool contentIsDirty, std::int32_t, double)
{
    if (!representation)
        return {};
    // The numbers are read once here and passed on, so a setter running during the pass cannot mix
    // old and new ones.
    const Values v = usableValues(*values());
    const auto meshColor = firstColor().components();
    const auto contourColor = secondColor().components();
    // Both colours are needed, even when the contour width is 0 and no contour plane will be made.
    if (!meshColor || !contourColor)
        return {};
    const double es = within(double(MNFilterParameterSupport::effectsScalingOf(representation->object().get())), 0,
                             kMaximumEffectsScaling);
    const auto colorOf = [&](std::int64_t index) {
        const bool contour = index >= kContourColorIndex;
        return variedColor(contour ? *contourColor : *meshColor, contour ? v.contourColorVariation : v.meshColorVariation,
                           v.colorVariationSizeRandomnessSeed, index);
    };
    PlaneList planes;
    // Only this branch rebuilds paths and stroke widths; the loop further down reuses what an
    // earlier pass left in the planes.
    if (contentIsDirty) {
        std::optional<platform::Path> flat;
        if (outline)
            flat = outline->createPathRefWithStrockedElementsAsPath();
        // Without an outline an empty path goes in, the mesh comes back without paths, and the
        // pass returns no planes.
        const ColorMesh::MeshPaths mesh = meshForOutline(flat ? *flat : platform::Path(), bounds, v);
        const auto addPlanes = [&](const std::vector<platform::MutablePath>& paths, std::int64_t firstColorIndex,
                                   double width, std::int32_t cap, std::uint32_t typeFlags) {
            std::int64_t k = 0;
            for (const auto& path : paths) {
                // A path stays empty when there are fewer lines than paths, or in the contour
                // group when the contour width is 0. Since k counts just the paths used, plane
                // indices have no gaps, which the lookup below needs: it takes the first missing
                // index as the end of a group.
                if (path.isEmpty())
                    continue;
                const std::int64_t colorIndex = firstColorIndex + k;
                auto plane = foundOrMadeInnerPathPlane(representation, std::int32_t(colorIndex + kFirstInnerPlaneIndex),
                                                       typeFlags, true);
                auto descriptor = MNPathDescriptor::create(path.path());
                descriptor->setPathMode(MNPathDescriptor::kPathModeStroke);
                descriptor->setStrokeLineWidth(float(width * es));
                descriptor->setLineCap(cap);
                // The plane's rectangle is `bounds`, and its path is stored relative to that
                // rectangle's origin. With an origin of (30, 40), the point (35, 50) becomes (5,
                // 10).
                if (bounds.origin.x != 0 || bounds.origin.y != 0)
                    descriptor->transformPathWithAffineTransform(
                        platform::transformMakeTranslation(-bounds.origin.x, -bounds.origin.y));
                plane->setPathDescriptor(descriptor);
                MNInnerPlanePaint::paintPlaneWithColor(*representation, plane, colorOf(colorIndex));
                plane->setRect(bounds);
                plane->setTypeFlags(typeFlags);
                planes.push_back(plane);
                ++k;
            }
        };
        addPlanes(mesh.meshPaths, 0, v.meshLineWidth, 0, kMeshPlaneTypeFlags);
        addPlanes(mesh.contourPaths, kContourColorIndex, v.contourLineWidth, 1, kContourPlaneTypeFlags);
        return planes;
    }
    // Walks the planes that already exist, asking for each without creating it. With 3 mesh and 3
    // contour planes it finds 0 to 2, misses 3, jumps to 10000, finds up to 10002 and ends at
    // 10003. If no mesh plane exists it goes straight to the contour group.
    for (std::int64_t i = 0;;) {
        auto plane = foundOrMadeInnerPathPlane(representation, std::int32_t(i + kFirstInnerPlaneIndex), 0, false);
        if (!plane) {
            if (i >= kContourColorIndex)
                break;
            i = kContourColorIndex;
            continue;
        }
        plane->setRect(bounds);
        // Repainting here lets a new colour, variation or seed show without building the mesh
        // again.
        MNInnerPlanePaint::paintPlaneWithColor(*representation, plane, colorOf(i));
        planes.push_back(plane);
        ++i;
    }
    return planes;
}

// --- Filter answers --------------------------------------------------------------------------------

platform::ValueArray ColorMesh::propertyEditDictionaries() const
{
    using MNFilterParameterSupport::sliderRow;
    auto rows = MNBaseInnerPathDecorationPathGeneratorFilter::propertyEditDictionaries();
    // The slider ranges match the limits in usableValues. A wider slider would offer values that a
    // pass then cuts back without the editor showing it.
    rows.push_back(sliderRow("meshLineWidth", 0.1f, 10, "_LineWidth", true));
    rows.push_back(sliderRow("contourLineWidth", 0, 10, "_ContourLineWidth", true));
    rows.push_back(sliderRow("precision", 0.5f, 1.5f, "_Precision"));
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kColorHandleValueEditor},
        {Keys::kValueTargetKey, "meshColorHandle"},
        {Keys::kTextDescription, localized("_Color")},
        {Keys::kHasAdditionalSpacingToPrevious, true},
    });
    rows.push_back(sliderRow("meshColorVariation", 0, 1, "_ColorVariation"));
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kColorHandleValueEditor},
        {Keys::kValueTargetKey, "contourColorHandle"},
        {Keys::kTextDescription, localized("_ContourColor")},
    });
    rows.push_back(sliderRow("contourColorVariation", 0, 1, "_ContourColorVariation"));
    rows.emplace_back(platform::ValueDictionary{
        {Keys::kPropertyEditorClassName, Editors::kBoolValueEditor},
        {Keys::kValueTargetKey, "limitLength"},
        {Keys::kTextDescription, localized("_LimitLength")},
        {Keys::kHasAdditionalSpacingToPrevious, true},
    });
    auto limitation = sliderRow("lengthLimitation", 10, 500, "_LengthLimitation");
    // The row is copied out, extended and wrapped again to tie its enabled state to the
    // limitLength switch. If it holds no dictionary, it is added unchanged.
    if (auto* dictionary = limitation.asDictionary()) {
        platform::ValueDictionary copy = *dictionary;
        copy.emplace(Keys::kValueEnabledKey, "limitLength");
        limitation = platform::Value(std::move(copy));
    }
    rows.push_back(std::move(limitation));
    return rows;
}

// --- Archive, copy, teardown -----------------------------------------------------------------------

std::shared_ptr<platform::Object> ColorMesh::copy() const
{
    auto made = std::static_pointer_cast<ColorMesh>(MNBaseInnerPathDecorationPathGeneratorFilter::copy());
    if (!made)
        return nullptr;
    // One snapshot supplies all the copied numbers. They are written without undo steps, and the
    // seed goes through newSeed again, as it does in the setter.
    const Values v = *values();
    made->m_values.edit([&](Values& p) {
        p = v;
        p.colorVariationSizeRandomnessSeed = newSeed(v.colorVariationSizeRandomnessSeed);
    });
    made->copyColorsFrom(*this);
    return made;
}

void ColorMesh::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseInnerPathDecorationPathGeneratorFilter::encodeWithCoder(coder);
    // The numbers are written as stored, not clamped; the limits are applied on reading.
    const auto v = values();
    coder.encodeDouble(v->meshLineWidth, "meshLineWidth");
    coder.encodeDouble(v->contourLineWidth, "contourLineWidth");
    coder.encodeDouble(v->precision, "precision");
    // An empty colour slot writes no key.
    if (firstColor().handle())
        firstColor().encode(coder, "meshColor");
    coder.encodeDouble(v->meshColorVariation, "meshColorVariation");
    if (secondColor().handle())
        secondColor().encode(coder, "contourColor");
    coder.encodeDouble(v->contourColorVariation, "contourColorVariation");
    coder.encodeBool(v->limitLength, "limitLength");
    coder.encodeDouble(v->lengthLimitation, "lengthLimitation");
    coder.encodeInt64(v->colorVariationSizeRandomnessSeed, "colorVariationSizeRandomnessSeed");
}

void ColorMesh::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseInnerPathDecorationPathGeneratorFilter::initWithCoder(coder);
    Values read;
    read.meshLineWidth = coder.decodeDouble("meshLineWidth");
    read.contourLineWidth = coder.decodeDouble("contourLineWidth");
    read.precision = coder.decodeDouble("precision");
    read.meshColorVariation = coder.decodeDouble("meshColorVariation");
    read.contourColorVariation = coder.decodeDouble("contourColorVariation");
    read.limitLength = coder.decodeBool("limitLength");
    read.lengthLimitation = coder.decodeDouble("lengthLimitation");
    // An archived seed takes the same route through newSeed as one given to the setter.
    read.colorVariationSizeRandomnessSeed = newSeed(coder.decodeInt64("colorVariationSizeRandomnessSeed"));
    firstColor().decode(coder, "meshColor", selfAsHandleDelegate());
    secondColor().decode(coder, "contourColor", selfAsHandleDelegate());
    // A damaged or crafted file's numbers are held to the editors' ranges from the start.
    read = usableValues(read);
    // The numbers are collected in a local value and published in one edit, so a reader of the
    // snapshot sees either the earlier set or the complete decoded one.
    m_values.edit([&](Values& p) { p = read; });
}
