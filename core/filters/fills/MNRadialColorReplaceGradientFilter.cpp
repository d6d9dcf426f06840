/*
 * Holds the gradient's start centre, end offset and radius together in one snapshot, and turns
 * them into two circles when the filter paints. Edits go through `changeParameter` and then
 * replace the snapshot, while painting, archiving and copying take it once and work from that one
 * state. The setters store values without limiting them; decoding and painting bring them into
 * range. Decoding and copying write the snapshot directly, so they do not pass through the
 * undoable setters.
 */
#include "core/filters/fills/MNRadialColorReplaceGradientFilter.h"

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/filters/fills/MNGradientEffectSupport.h"
#include "core/model/MNBaseObject.h"
#include "core/paint/MNGradient.h"
#include "core/paint/MNGradientStep.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cmath>

using Support = MNGradientEffectSupport;

const platform::ClassInfo& MNRadialColorReplaceGradientFilter::classInfo()
{
    // Built once, on the first call. The property names are the same strings the setters report,
    // the edit rows use and the gradient editor is given as keys, so a rename has to be made in
    // all of these places.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNRadialColorReplaceGradientFilter>("MNRadialColorReplaceGradientFilter",
                                                                   MNBaseFilter::classInfo())
            .supportsSecureCoding()
            .property("gradient", &MNRadialColorReplaceGradientFilter::gradient,
                      &MNRadialColorReplaceGradientFilter::setGradient)
            .property("centerRelativePoint", &MNRadialColorReplaceGradientFilter::centerRelativePoint,
                      &MNRadialColorReplaceGradientFilter::setCenterRelativePoint)
            .property("relativeRadius", &MNRadialColorReplaceGradientFilter::relativeRadius,
                      &MNRadialColorReplaceGradientFilter::setRelativeRadius)
            .property("endCenterRelativeOffset", &MNRadialColorReplaceGradientFilter::endCenterRelativeOffset,
                      &MNRadialColorReplaceGradientFilter::setEndCenterRelativeOffset)
            .property("isInSingleObjectToolMode", &MNRadialColorReplaceGradientFilter::isInSingleObjectToolMode,
                      &MNRadialColorReplaceGradientFilter::setIsInSingleObjectToolMode)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNRadialColorReplaceGradientFilter)

void MNRadialColorReplaceGradientFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    // The base is set up before a gradient is installed. Copies and decoded filters skip the
    // cyan-to-green default, as their gradient comes from the source filter or the archive.
    MNGradientOwnerFilter::initForCopyOrDecoder(forCopyOrDecoder);
    if (!forCopyOrDecoder)
        installGradient(MNGradient::createWithStartAndEnd(0, 1, 1, 1, 0, 1, 0, 1));
}

// --- Parameters ------------------------------------------------------------------------------------

void MNRadialColorReplaceGradientFilter::setPoint(const char* key, platform::Point Geometry::*field, platform::Point point,
                                                  void (MNRadialColorReplaceGradientFilter::*setter)(platform::Point))
{
    // `field` picks which of the two points is read and later written, so both point setters share
    // this path.
    const platform::Point old = geometry().get()->*field;
    // An unchanged point leaves before `changeParameter`, so it adds no undo step and no report.
    if (Support::samePoint(point, old))
        return;
    // The undo action holds the old point by value and calls the public setter, so undoing takes
    // this same path in the other direction. The last lambda makes the actual change.
    changeParameter<MNRadialColorReplaceGradientFilter>(
        key, platform::Value(old), platform::Value(point),
        [old, setter](MNRadialColorReplaceGradientFilter& f) { (f.*setter)(old); },
        [&] { m_geometry.edit([&](Geometry& g) { g.*field = point; }); });
}

void MNRadialColorReplaceGradientFilter::setCenterRelativePoint(platform::Point point)
{
    setPoint("centerRelativePoint", &Geometry::center, point, &MNRadialColorReplaceGradientFilter::setCenterRelativePoint);
}

void MNRadialColorReplaceGradientFilter::setEndCenterRelativeOffset(platform::Point offset)
{
    setPoint("endCenterRelativeOffset", &Geometry::offset, offset,
             &MNRadialColorReplaceGradientFilter::setEndCenterRelativeOffset);
}

void MNRadialColorReplaceGradientFilter::setRelativeRadius(double radius)
{
    const double old = relativeRadius();
    // Written as two comparisons so that a radius that is not a number is ignored along with an
    // equal one. The range is not applied here: 7 is stored as 7 and drawn as 5.
    if (!(radius < old || radius > old))
        return;
    // The values are reported as floats, but undo restores the old radius in full double
    // precision.
    changeParameter<MNRadialColorReplaceGradientFilter>(
        "relativeRadius", platform::Value(float(old)), platform::Value(float(radius)),
        [old](MNRadialColorReplaceGradientFilter& f) { f.setRelativeRadius(old); },
        [&] { m_geometry.edit([&](Geometry& g) { g.radius = radius; }); });
}

platform::ValueArray MNRadialColorReplaceGradientFilter::propertyEditDictionaries() const
{
    auto rows = MNGradientOwnerFilter::propertyEditDictionaries();
    // The tool adaptor takes a non-const filter because it edits it, whereas this method is const;
    // hence the cast.
    auto self = std::const_pointer_cast<MNRadialColorReplaceGradientFilter>(
        std::static_pointer_cast<const MNRadialColorReplaceGradientFilter>(shared_from_this()));
    rows.push_back(Support::toolsModeButtonRow(MNGradientSingleObjectToolsModeAdaptor::initWithObjectForGradient(self),
                                               "_EditGradientButton"));
    rows.push_back(Support::pointRow("centerRelativePoint", "_StartPoint"));
    rows.push_back(Support::sliderRow("relativeRadius", 0, float(kLargestRelativeRadius), "_Radius"));
    rows.push_back(Support::pointRow("endCenterRelativeOffset", "_EndPoint"));
    return rows;
}

std::optional<platform::Rect>
MNRadialColorReplaceGradientFilter::gradientAdaptorRectForObjectForAssociatedBaseObject(
    const std::shared_ptr<MNBaseObject>& object) const
{
    // Without an object the answer is an empty rect, not an absent one.
    return object ? object->transformedMaskRectWithAdditionalTransformToApply(std::nullopt) : platform::Rect(0, 0, 0, 0);
}

// --- Painting ------------------------------------------------------------------------------------------

void MNRadialColorReplaceGradientFilter::paintGradientInContextOfObjectRepresentation(
    platform::GraphicsContext& context, const MNCompositorBaseObjectRepresentation&, const platform::Rect& u,
    const platform::Rect& s, double scale) const
{
    // A filter without a gradient paints nothing and leaves the picture as it was.
    const auto gradient = renderGradient();
    if (!gradient)
        return;
    // Taken once, so that centre, offset and radius belong to the same edit even if the main
    // thread replaces the snapshot during the render.
    const auto g = geometry();
    const platform::Point c = Support::finitePoint(g->center);
    const platform::Point o = Support::finitePoint(g->offset);
    const double radius = Support::clamped(g->radius, 0.0, kLargestRelativeRadius);
    // Relative to the planes' union, which a shadow or border earlier in the style enlarges.
    const double hw = u.size.width / 2;
    const double hh = u.size.height / 2;
    // From units of half the union's size to pixels of the picture. With a union at (10, 20) of
    // 200 x 100, a picture at (0, 0), scale 2 and centre (0.5, 0), the start is ((10 + 100 + 50) x
    // 2, (20 + 50) x 2) = (320, 140).
    const platform::Point start((u.origin.x + hw + hw * c.x - s.origin.x) * scale, (u.origin.y + hh + hh * c.y - s.origin.y) * scale);
    // The offset is added to the start centre, not to the middle of the union: in the same example
    // an offset of (0.25, 0) puts the end at x = (10 + 100 + 75) x 2 = 370.
    const platform::Point end((u.origin.x + hw + hw * (c.x + o.x) - s.origin.x) * scale,
                              (u.origin.y + hh + hh * (c.y + o.y) - s.origin.y) * scale);
    // The larger half side sets the radius for both axes, so the end stays a circle on an oblong
    // object: 200 x 100 at scale 2 and radius 1 gives 200 pixels. The start radius is 0, and the
    // Color blend mode takes hue and saturation from the gradient and luminosity from the picture.
    const float endRadius = std::max(float(hw * scale), float(hh * scale)) * float(radius);
    // The whole picture is recoloured, its outermost pixels included.
    gradient->drawRadialWithStartCenterToEndCenterWithStartRadiusAndEndRadiusInContextIsVectorWithBlendModeInRectAndColorModifiers(
        start, end, 0, endRadius, context, false, platform::BlendMode::Color,
        platform::Rect(0, 0, context.width(), context.height()), {});
}

// --- Archive and copy ----------------------------------------------------------------------------------

void MNRadialColorReplaceGradientFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNGradientOwnerFilter::encodeWithCoder(coder);
    const auto g = geometry();
    // Written unconditionally: the decoder recognises the current format by this key and would
    // otherwise look for the older one.
    coder.encodePoint(g->center, "centerRelativePoint");
    coder.encodeFloat(float(g->radius), "relativeRadius");
    coder.encodePoint(g->offset, "endCenterRelativeOffset");
}

void MNRadialColorReplaceGradientFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    // Has to come first, because the branch for older documents moves the steps of the gradient
    // read here.
    MNGradientOwnerFilter::initWithCoder(coder);
    // Starts from the defaults, so an archive with neither set of keys gives a centred gradient of
    // radius 1.
    Geometry read;
    const auto number = [&](const char* key) { return Support::decodedFloat(coder, key, -1e6f, 1e6f); };
    if (coder.containsValueForKey("centerRelativePoint")) {
        read.center = Support::finitePoint(coder.decodePoint("centerRelativePoint"));
        read.radius = Support::decodedFloat(coder, "relativeRadius", 0, float(kLargestRelativeRadius));
        read.offset = Support::finitePoint(coder.decodePoint("endCenterRelativeOffset"));
    } else if (coder.containsValueForKey("startRadiusDelta")) {
        // An older document: an end radius, two centres and an inner start radius.
        read.radius = Support::decodedFloat(coder, "endRadiusDelta", 0, float(kLargestRelativeRadius));
        read.center = platform::Point(number("startCenterXDelta"), number("startCenterYDelta"));
        // The older format stored the end centre as a position of its own, so the start is
        // subtracted: start 0.2 and end 0.5 become an offset of 0.3.
        read.offset = platform::Point(number("endCenterXDelta") - read.center.x, number("endCenterYDelta") - read.center.y);
        // Painting starts from radius 0, so an inner radius is kept by squeezing the steps into
        // the range from `inner` to 1. With 0.25, positions 0, 0.5 and 1 become 0.25, 0.625 and 1.
        const double inner = Support::decodedFloat(coder, "startRadiusDelta", 0, 1);
        if (inner > 0 && gradient())
            for (const auto& step : gradient()->gradientSteps())
                if (step)
                    step->setPosition(float(step->position() * (1 - inner) + inner));
    }
    // One edit for all three values, so a render sees either the defaults or the whole decoded
    // geometry.
    m_geometry.edit([&](Geometry& g) { g = read; });
}

std::shared_ptr<platform::Object> MNRadialColorReplaceGradientFilter::copy() const
{
    auto made = std::static_pointer_cast<MNRadialColorReplaceGradientFilter>(MNGradientOwnerFilter::copy());
    if (!made)
        return nullptr;
    const auto g = geometry();
    // Copies the values into the new filter's own snapshot, so later edits of one filter do not
    // move the other's gradient.
    made->m_geometry.edit([&](Geometry& m) { m = *g; });
    return made;
}
