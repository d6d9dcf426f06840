/*
 * Builds a hard-edged long shadow by sweeping the object's outline in one direction, and shows it
 * as a path plane with a fading gradient fill. A render pass combines the visible source planes
 * into one outline, sweeps its edges into quadrilaterals, subtracts the outline and shifts the
 * result into the plane's own coordinates. That work is done only when something is dirty or the
 * plane is missing. The gradient is brought up to date on every pass from the plane's current
 * rectangle. Shape and gradient take the angle from the same parameter snapshot, so they agree
 * within a pass.
 */
#include "core/filters/shadows/MNFlatShadowFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/fills/MNFillWithGradientFilterContextInfo.h"
#include "core/filters/shadows/MNBlurredPlanePipeline.h"
#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/helpers/MNPathDescriptorStructuredIterator.h"
#include "core/paint/MNGradient.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace MNShadowFilterSupport;
using BasePlane = MNCompositorObjectRepresentationBasePlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using Representation = MNCompositorBaseObjectRepresentation;

namespace {

// Far beyond anything a drawing context can show at any zoom, yet well inside what the path
// booleans can represent: a longer sweep looks the same on every canvas.
constexpr double kLongestSweep = 1.0e6;

double finiteOrZero(double value)
{
    // Infinity becomes 0 here as well as NaN, so the angle, opacity and fading values that pass
    // through it stay finite.
    return std::isfinite(value) ? value : 0.0;
}

double sweepLength(double length)
{
    // NaN has to be caught first because clamp would hand it back unchanged. Infinity becomes the
    // longest sweep, and a negative length stays negative and sweeps the opposite way.
    if (length != length)
        return 0;
    return std::clamp(length, -kLongestSweep, kLongestSweep);
}

// Brought into [0, 360).
double normalisedDegrees(double degrees)
{
    // fmod keeps the sign of its first argument: -45 stays -45 and becomes 315 in the next step,
    // while 405 becomes 45.
    double a = std::fmod(finiteOrZero(degrees), 360.0);
    if (a < 0)
        a += 360.0;
    // A tiny negative remainder such as -1e-20 plus 360 rounds to exactly 360, which lies outside
    // the range and must read 0.
    return a >= 360.0 ? 0.0 : a;
}

} // namespace

const platform::ClassInfo& MNFlatShadowFilter::classInfo()
{
    // hasEndFadingStrength has a getter only and follows from the strength. Its name is used again
    // as the enabling key of the two offset rows, so the strings must stay equal.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFlatShadowFilter>("MNFlatShadowFilter", MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("shadowLength", &MNFlatShadowFilter::shadowLength, &MNFlatShadowFilter::setShadowLength)
            .property("shadowAngle", &MNFlatShadowFilter::shadowAngle, &MNFlatShadowFilter::setShadowAngle)
            .property("opacity", &MNFlatShadowFilter::opacity, &MNFlatShadowFilter::setOpacity)
            .property("blendMode", &MNFlatShadowFilter::blendMode, &MNFlatShadowFilter::setBlendMode)
            .property("colorHandle", &MNFlatShadowFilter::colorHandle, &MNFlatShadowFilter::setColorHandle)
            .property("colorEndFadingStrength", &MNFlatShadowFilter::colorEndFadingStrength,
                      &MNFlatShadowFilter::setColorEndFadingStrength)
            .property("startFadingOffset", &MNFlatShadowFilter::startFadingOffset, &MNFlatShadowFilter::setStartFadingOffset)
            .property("endFadingOffset", &MNFlatShadowFilter::endFadingOffset, &MNFlatShadowFilter::setEndFadingOffset)
            .property("hasEndFadingStrength", &MNFlatShadowFilter::hasEndFadingStrength)
            // The fading-offset rows enable themselves by it, also on undo.
            .dependentKey("hasEndFadingStrength", {"colorEndFadingStrength"})
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFlatShadowFilter)

// --- Parameters ----------------------------------------------------------------------------------

void MNFlatShadowFilter::setShadowLength(double length)
{
    // This parameter and the others of this filter, except the blend mode, are reported for undo
    // only. That includes the opacity, which the bottom shadow reports in full.
    setParameter("shadowLength", &Parameters::shadowLength, length, Report::undoOnly);
}

void MNFlatShadowFilter::setShadowAngle(double angle)
{
    setParameter("shadowAngle", &Parameters::shadowAngle, angle, Report::undoOnly);
}

void MNFlatShadowFilter::setOpacity(double opacity)
{
    setParameter("opacity", &Parameters::opacity, opacity, Report::undoOnly);
}

void MNFlatShadowFilter::setBlendMode(std::int32_t blendMode)
{
    setParameter("blendMode", &Parameters::blendMode, blendMode);
}

void MNFlatShadowFilter::setColorEndFadingStrength(double strength)
{
    setParameter("colorEndFadingStrength", &Parameters::colorEndFadingStrength, strength, Report::undoOnly);
}

void MNFlatShadowFilter::setStartFadingOffset(double offset)
{
    setParameter("startFadingOffset", &Parameters::startFadingOffset, offset, Report::undoOnly);
}

void MNFlatShadowFilter::setEndFadingOffset(double offset)
{
    setParameter("endFadingOffset", &Parameters::endFadingOffset, offset, Report::undoOnly);
}

// --- Geometry --------------------------------------------------------------------------------------

platform::Point MNFlatShadowFilter::directionForAngle(double degrees)
{
    // Angles run clockwise from straight up: 0 gives (0, 1), 90 gives (1, 0) and 135 gives about
    // (0.707, -0.707), to the right and down. An angle that is not finite counts as 0.
    if (!std::isfinite(degrees) || degrees == 0)
        return {0, 1};
    const double a = degrees * std::numbers::pi / 180.0;
    // Right angles give exact axes: a component of 1e-16 would reach the booleans as a step of
    // their grid below the outline.
    const auto exact = [](double v) { return std::abs(v) < 1e-12 ? 0.0 : v; };
    // The cosine of 90 degrees comes out near 6e-17 and is set to 0. The result keeps unit length
    // for all practical purposes, which the sweep relies on when it multiplies by a length.
    return {exact(std::sin(a)), exact(std::cos(a))};
}

// Turns the straight edges on one side of the outline into quadrilaterals stretched along the
// direction, then cuts the outline out of them. Only a line callback is set, so the shape comes
// from straight segments. The result is null without an outline or when the swept path cannot be
// made.
std::shared_ptr<MNPathDescriptor> MNFlatShadowFilter::shadowPathDescriptorForPathDescriptorWithLengthAndAngle(
    const std::shared_ptr<MNPathDescriptor>& outline, double length, double angle)
{
    if (!outline)
        return nullptr;
    const double l = sweepLength(length);
    const platform::Point d = directionForAngle(angle);
    platform::MutablePath quads;
    auto iterator = MNPathDescriptorStructuredIterator::create(outline);
    iterator->setLineToPoint([&](platform::Point c, platform::Point b, platform::Point, std::int64_t, std::int64_t, double,
                                 double, const MNPathDescriptorStructuredIterator::RunPointer&) {
        // The third point is b moved one unit along the sweep, so the angle tells on which side of
        // the edge the sweep leaves. Opposite edges of a closed outline run in opposite directions
        // and fall on different sides, so only one of them is swept.
        const double facing =
            HVGeometryHelper::angleDifferenceOfRayFromPoint1ToPoint2AndPoint3(c, b, platform::Point(b.x + d.x, b.y + d.y));
        // The negated test also drops an edge whose angle is NaN.
        if (!(facing >= 0 && facing < 180))
            return;
        // An edge along the sweep covers no area; its flat quadrilateral would only leave a
        // rounding sliver in the subtraction.
        const double ex = c.x - b.x, ey = c.y - b.y;
        // The cross product divided by the edge length is the sine of the angle between edge and
        // sweep, so the limit does not depend on the edge's size. An edge of (0, 10) with
        // direction (0, 1) gives 0 and is skipped. Using <= also drops edges of no length.
        if (std::abs(ex * d.y - ey * d.x) <= 1e-9 * std::hypot(ex, ey))
            return;
        // The quadrilateral begins one unit behind the edge and ends l - 1 units past it, so its
        // whole length is l. For l = 100 straight up from y = 0 it spans -1 to 99. The step back
        // makes it overlap the object rather than just touch it, which leaves no hairline gap
        // after the subtraction.
        quads.moveTo({c.x - d.x, c.y - d.y});
        quads.lineTo({b.x - d.x, b.y - d.y});
        quads.lineTo({b.x + (l - 1) * d.x, b.y + (l - 1) * d.y});
        quads.lineTo({c.x + (l - 1) * d.x, c.y + (l - 1) * d.y});
        quads.close();
    });
    iterator->iterate();
    auto swept = MNPathDescriptor::create(quads.path());
    // The subtraction removes the one-unit overlap and any part that crosses the object, so the
    // shadow does not show through a translucent object.
    return swept ? swept->pathDescriptorBySubstractingPathDescriptor(outline) : nullptr;
}

std::shared_ptr<MNPathDescriptor> MNFlatShadowFilter::shadowPathDescriptorForPathDescriptor(
    const std::shared_ptr<MNPathDescriptor>& outline) const
{
    // Reads its own snapshot. The render method calls the static version instead, with the values
    // it already holds.
    const auto p = parameters();
    return shadowPathDescriptorForPathDescriptorWithLengthAndAngle(outline, p->shadowLength, p->shadowAngle);
}

// Finds where the gradient starts and ends as fractions of the rectangle q, then pulls each end
// towards their common middle by its fading offset.
void MNFlatShadowFilter::gradientRelativePointsForRectWithAngleAndOffsets(const platform::Rect& q, double angle,
                                                                          double startFadingOffset,
                                                                          double endFadingOffset, platform::Point& start,
                                                                          platform::Point& end)
{
    const double a = normalisedDegrees(angle) * std::numbers::pi / 180.0;
    const platform::Point S = MNGradient::startPointForDrawingGradientInRectWithAngle(q, a);
    const platform::Point E = MNGradient::stopPointForDrawingGradientInRectWithAngle(q, a);
    const double x = q.origin.x, y = q.origin.y, w = q.size.width, h = q.size.height;
    // An empty rectangle has no relative points: the middle stands for both.
    const auto relative = [&](platform::Point p) {
        // The x fraction is mirrored and the y fraction is not. In a rectangle (0, 0, 100, 50) the
        // point (100, 0) becomes (0, 0) and (0, 50) becomes (1, 1).
        return platform::Point(w > 0 ? 1 - (p.x - x) / w : 0.5, h > 0 ? (p.y - y) / h : 0.5);
    };
    const platform::Point s = relative(S);
    const platform::Point e = relative(E);
    const platform::Point m((s.x + e.x) / 2, (s.y + e.y) / 2);
    const double so = finiteOrZero(startFadingOffset), eo = finiteOrZero(endFadingOffset);
    // An offset of 0 leaves the end in place and 1 would put it on the middle. Along an axis from
    // 0 to 1, offsets 0.3 and 0 give 0.15 and 1. With both at the slider limit of 0.99 the ends
    // are 0.495 and 0.505, still apart.
    start = platform::Point(s.x + (m.x - s.x) * so, s.y + (m.y - s.y) * so);
    end = platform::Point(e.x + (m.x - e.x) * eo, e.y + (m.y - e.y) * eo);
}

// --- Filter answers ----------------------------------------------------------------------------------

void MNFlatShadowFilter::assignDefaultValuesForNewlyCreatedFilterForObject(const std::shared_ptr<MNBaseObject>& object)
{
    MNBaseFilter::assignDefaultValuesForNewlyCreatedFilterForObject(object);
    setShadowLength(
        initialScaledValueDependingOnObjectSizeWithBaseValueWithMinimumValueAndMaximumValueAndDimensionModeAndReferenceValueForDimensionForObject(
            100, 10, 300, 0, 200, object.get()));
    setShadowAngle(135);
    // A colour that is already installed stays; black is only the fallback.
    installColorUnlessPresent({0.f, 0.f, 0.f, 1.f});
    setColorEndFadingStrength(1);
    setStartFadingOffset(0.3);
    setEndFadingOffset(0);
    setOpacity(0.6);
}

void MNFlatShadowFilter::approximateFilterRectWithMaskRectAndCurrentFilterRectAndReturnNewMaskRectAndReturnNewFilterRectForObject(
    const platform::Rect&, const platform::Rect& currentFilterRect, platform::Rect&, platform::Rect& newFilterRect,
    const MNBaseObject&) const
{
    const auto p = parameters();
    // Uses the same clamped length and direction as the sweep, so an endless length still gives a
    // finite rectangle. For a square (0, 0, 100, 100), length 100 and angle 90, the copy lies at x
    // = 100 and the union is (0, 0, 200, 100).
    const double l = sweepLength(p->shadowLength);
    const platform::Point d = directionForAngle(p->shadowAngle);
    platform::Rect moved = currentFilterRect;
    moved.origin.x += l * d.x;
    moved.origin.y += l * d.y;
    newFilterRect = platform::rectUnion(currentFilterRect, moved);
}

platform::ValueArray MNFlatShadowFilter::propertyEditDictionaries() const
{
    auto rows = MNBaseFilter::propertyEditDictionaries();
    rows.push_back(sliderRow("shadowLength", 1, 300, "_Length", {.length = true}));
    rows.push_back(sliderRow("shadowAngle", 0, 360, "_Angle", {.usage = "Angle"}));
    rows.push_back(sliderRow("opacity", 0, 1, "_Opacity"));
    rows.push_back(blendModeRow({{"_BlendMode_Normal", 0}, {"_BlendMode_Multiply", 1}}));
    rows.push_back(colorRow(std::nullopt));
    rows.push_back(sliderRow("colorEndFadingStrength", 0, 1, "_EndFadingStrength"));
    // The range stops short of 1 so that the two gradient ends cannot meet. Both offset rows are
    // enabled only while there is an end fading strength.
    rows.push_back(sliderRow("startFadingOffset", 0, 0.99f, "_StartFadingOffset", {.enabledKey = "hasEndFadingStrength"}));
    rows.push_back(sliderRow("endFadingOffset", 0, 0.99f, "_EndFadingOffset", {.enabledKey = "hasEndFadingStrength"}));
    return rows;
}

// --- Render ------------------------------------------------------------------------------------------

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNFlatShadowFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double,
        MNCompositor& compositor, bool dirtyContent, bool dirtyGeometry, std::int32_t)
{
    // The contents scale and the rendering mode are unnamed and play no part: the shadow is a
    // path, so no image has to be made for a given resolution.
    if (!representation)
        return {};
    const auto p = parameters();
    const auto color = colorComponents();
    const auto sources =
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            kSourcePlaneTypeMask, true, true);
    if (sources.empty())
        return {};

    const std::string identifier = Representation::planeIdentifierForFilter(this, 0, PathPlane::classInfo());
    auto plane = std::dynamic_pointer_cast<PathPlane>(representation->findPlaneAndMarkUsed(identifier));
    // Dirty geometry alone also needs the sweep, because the plane's rectangle comes from the
    // bounds of the swept path.
    if (dirtyContent || dirtyGeometry || !plane) {
        auto outline = MNCompositor::
            combinePlanesInPathDescriptorAndReturnRectFromAllPlanesAndSubstituteCombinePlanesWithApproximateOutlineAndSubstituteOtherPlanesWithOutlineOnlyUseFullyOpaquePlanesWithFlatnessIfRequired(
                sources, nullptr, true, true, false, compositor.flatnessToUseWhenFlatteningPaths());
        if (!outline)
            return {};
        auto shadow = shadowPathDescriptorForPathDescriptorWithLengthAndAngle(outline, p->shadowLength, p->shadowAngle);
        // Stays zero when the shadow is empty, so the plane remains but covers nothing. Bounds
        // that are not finite end the same way.
        platform::Rect rect(0, 0, 0, 0);
        if (shadow && !shadow->isEmpty())
            rect = MNBlurredPlanePipeline::alignedRectForCompositor(shadow->boundsOfPath(), compositor);
        if (!std::isfinite(rect.origin.x) || !std::isfinite(rect.origin.y) || !std::isfinite(rect.size.width) ||
            !std::isfinite(rect.size.height))
            rect = platform::Rect(0, 0, 0, 0);
        // The path has to be relative to the plane's origin. Bounds starting at x = 120.3 and
        // snapped to 120 leave the path starting at 0.3 inside the plane.
        if (shadow && (rect.origin.x != 0 || rect.origin.y != 0))
            shadow->transformPathWithAffineTransform(platform::AffineTransform(1, 0, 0, 1, -rect.origin.x, -rect.origin.y));
        if (!plane) {
            plane = BasePlane::create<PathPlane>(representation, identifier,
                                                 std::static_pointer_cast<MNBaseFilter>(shared_from_this()));
            plane->setTypeFlags(BasePlane::kTypeFlagShadow);
            representation->addPlane(plane);
            // A plane made outside a content pass still needs its path.
            dirtyContent = true;
        }
        plane->setRect(rect);
        // The flag is added to those already set, so the shadow flag from creation is kept.
        plane->setTypeFlags(plane->typeFlags() | BasePlane::kTypeFlagInnerOverContent);
        plane->setBlendMode(p->blendMode);
        // In a geometry pass the plane keeps its stored path. As that path is relative to the
        // plane's origin, setting the rectangle is enough to move the shadow.
        if (dirtyContent)
            plane->setPathDescriptor(shadow);
    }

    // The paint follows the parameters on every pass, whatever changed.
    std::shared_ptr<MNFillWithGradientFilter> fill;
    // The plane cannot be null here, since the block above either made one or returned. An
    // existing gradient fill at the front is reused, so it is created once and then only updated.
    if (!plane->pathDrawModifiers().empty())
        fill = std::dynamic_pointer_cast<MNFillWithGradientFilter>(plane->pathDrawModifiers().front());
    if (!fill) {
        fill = MNBaseFilter::createNewFilter<MNFillWithGradientFilter>();
        fill->setEnabled(true);
    }
    // Without a colour the shadow is clear.
    const ColorComponents rgba = color.value_or(ColorComponents{0, 0, 0, 0});
    const double opacity = finiteOrZero(p->opacity);
    const double strength = finiteOrZero(p->colorEndFadingStrength);
    // A strength of 1 fades this end to nothing. With alpha 1, opacity 0.6 and strength 0.25, far
    // is 0.75 x 0.6 = 0.45 and near is 0.6.
    const float far = float((1 - strength) * double(rgba[3]) * opacity);
    const float near = float(double(rgba[3]) * opacity);
    const auto current = fill->gradient();
    const auto same = [](const std::optional<platform::Color>& c, const ColorComponents& want, float alpha) {
        return c && float(c->components[0]) == want[0] && float(c->components[1]) == want[1] &&
               float(c->components[2]) == want[2] && float(c->components[3]) == alpha;
    };
    // A new gradient is made only when the steps or colours differ, because this code runs in
    // every pass. The comparison is exact in float precision, and a mismatch costs no more than
    // one new gradient.
    if (!current || current->gradientSteps().size() != 2 || !same(current->colorAtPosition(0), rgba, far) ||
        !same(current->colorAtPosition(1), rgba, near))
        fill->setGradient(MNGradient::createWithStartAndEnd(rgba[0], rgba[1], rgba[2], far, rgba[0], rgba[1], rgba[2], near));

    // Read back from the plane, because a pass with nothing dirty has not computed a rectangle.
    const platform::Rect q = plane->rect();
    platform::Point start, end;
    gradientRelativePointsForRectWithAngleAndOffsets(q, p->shadowAngle, p->startFadingOffset, p->endFadingOffset, start, end);
    fill->setGradientRelativeStartPoint(start);
    fill->setGradientRelativeEndPoint(end);
    auto info = MNFillWithGradientFilterContextInfo::create(q, q, q, platform::AffineTransform());
    plane->addPathDrawModifierWithPathDrawModifierContextInfo(fill, info);
    return {plane};
}

// --- Archive, copy ------------------------------------------------------------------------------------

void MNFlatShadowFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFilter::encodeWithCoder(coder);
    const auto p = parameters();
    // Writes each number in the table as a double, at full precision. initWithCoder walks the same
    // table, so a field added there is both saved and loaded.
    for (const auto& n : kStoredNumbers)
        coder.encodeDouble((*p).*(n.field), n.key);
    coder.encodeInt32(p->blendMode, "blendMode");
    encodeColor(coder);
}

void MNFlatShadowFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFilter::initWithCoder(coder);
    Parameters read;
    for (const auto& n : kStoredNumbers)
        read.*(n.field) = decodedDouble(coder, n.key);
    read.blendMode = coder.decodeInt32("blendMode");
    storeParameters([&](Parameters& p) { p = read; });
    // Decoding comes first so that the black fallback applies only when no colour was installed.
    // The bottom shadow differs: without a stored colour it stays without one and draws nothing.
    decodeColor(coder);
    installColorUnlessPresent({0.f, 0.f, 0.f, 1.f});
}

std::shared_ptr<platform::Object> MNFlatShadowFilter::copy() const
{
    // The base copy is taken to be of this class, as the cast does not check it. Parameters and
    // colour are added afterwards, and a failed base copy gives null.
    auto made = std::static_pointer_cast<MNFlatShadowFilter>(MNBaseFilter::copy());
    if (!made)
        return nullptr;
    copyParametersTo(*made);
    copyColorTo(*made);
    return made;
}
