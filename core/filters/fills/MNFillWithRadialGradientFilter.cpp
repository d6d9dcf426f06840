/*
 * Paints a circular gradient behind an object in three forms: into bitmap planes, as a modifier
 * while a path is drawn, and as an SVG definition. The setters change the live members and then
 * publish a snapshot, which the drawing code reads in place of the members. Edits inside the
 * gradient come back through gradientDidChange, which publishes again. The three outputs take
 * their centres from centersAndRadiusForContextInfo, so a change of placement belongs there.
 * Decoding publishes nothing and marks the snapshot stale, and the next reader rebuilds it.
 */
#include "core/filters/fills/MNFillWithRadialGradientFilter.h"

#include "core/filters/fills/MNFilterPaintSupport.h"
#include "core/filters/fills/MNGradientEffectSupport.h"

#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithGradientFilterContextInfo.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseObject.h"
#include "core/modelbase/MNObjectsChangeManager.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNColorsContainer.h"
#include "core/paint/MNGradient.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"
#include "core/paint/MNGradientStep.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"

#include <fmt/format.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>

const platform::ClassInfo& MNFillWithRadialGradientFilter::classInfo()
{
    // The static reference makes the builder run on the first call only. The property names are
    // repeated as strings in the setters' change reports and in the edit rows, so a rename has to
    // reach those places too.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNFillWithRadialGradientFilter>("MNFillWithRadialGradientFilter", MNBaseFillFilter::classInfo())
            .supportsSecureCoding()
            .property("gradient", &MNFillWithRadialGradientFilter::gradient, &MNFillWithRadialGradientFilter::setGradient)
            .property("centerRelativePoint", &MNFillWithRadialGradientFilter::centerRelativePoint,
                      &MNFillWithRadialGradientFilter::setCenterRelativePoint)
            .property("endCenterRelativeOffset", &MNFillWithRadialGradientFilter::endCenterRelativeOffset,
                      &MNFillWithRadialGradientFilter::setEndCenterRelativeOffset)
            .property("relativeRadius", &MNFillWithRadialGradientFilter::relativeRadius,
                      &MNFillWithRadialGradientFilter::setRelativeRadius)
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFillWithRadialGradientFilter)

namespace {

bool sameValue(double a, double b)
{
    // The comparisons of a value with itself are true just for NaN. A NaN radius therefore counts
    // as unchanged, and setRelativeRadius drops it before an undo step or a report is made.
    return a == b || a != a || b != b;
}

double finiteOrZero(double value)
{
    // Keeps NaN and infinities from an archive out of the geometry, where one such number would
    // spread to the centres and the radius.
    return std::isfinite(value) ? value : 0.0;
}

// Whole user-space units for SVG: truncated toward zero, or rounded up; 0 for what is not a
// finite number or does not fit.
long wholeTruncated(double value)
{
    // The 2e9 limit lies below 2147483647, so the cast is defined even where long has 32 bits. 3.7
    // gives 3 and -3.7 gives -3.
    return std::isfinite(value) && std::abs(value) < 2e9 ? long(std::trunc(value)) : 0;
}

long wholeRoundedUp(double value)
{
    // Going through float first removes tiny excesses left by double arithmetic: 50.0000001
    // becomes 50 and stays 50, where rounding the double up would give 51.
    const float single = float(value);
    return std::isfinite(single) && std::abs(single) < 2e9f ? long(std::ceil(single)) : 0;
}

} // namespace

// --- Creation --------------------------------------------------------------------------------------

void MNFillWithRadialGradientFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseFillFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // Set before the early return, so copies and decoded fills also start from radius 1 until
    // their own value arrives.
    m_relativeRadius = 1.0;
    if (forCopyOrDecoder)
        return;
    // Only a brand-new fill gets a default gradient; copy and initWithCoder attach their own
    // afterwards.
    attachGradient(MNGradient::create());
    // attachGradient publishes nothing by itself, so the new gradient has to be put into a
    // snapshot here.
    refreshSnapshot();
}

std::shared_ptr<MNGradientDelegate> MNFillWithRadialGradientFilter::selfAsGradientDelegate()
{
    // The lock fails while no shared_ptr owns the filter, as in a constructor or destructor, and
    // the result is then null. Otherwise the returned pointer shares ownership of the filter.
    auto self = weak_from_this().lock();
    return self ? std::dynamic_pointer_cast<MNGradientDelegate>(std::static_pointer_cast<MNBaseFilter>(self)) : nullptr;
}

// Stores the gradient and ties it to this filter as its delegate, with no undo step, change report
// or snapshot. Callers add what they need of these. The gradient may be null, and only decoding
// turns joinPalette off.
void MNFillWithRadialGradientFilter::attachGradient(const std::shared_ptr<MNGradient>& gradient, bool joinPalette)
{
    m_gradient = gradient;
    MNFilterPaintSupport::adoptGradient(*this, gradient, selfAsGradientDelegate(), joinPalette);
}

void MNFillWithRadialGradientFilter::detachGradient()
{
    // Leaves m_gradient set. Callers reset it afterwards, because the release needs the old
    // pointer.
    MNFilterPaintSupport::releaseGradient(m_gradient, selfAsGradientDelegate());
}

// --- Parameters ------------------------------------------------------------------------------------

void MNFillWithRadialGradientFilter::setGradient(const std::shared_ptr<MNGradient>& gradient)
{
    // Compares identity, not content: an equal gradient in another object still counts as a
    // change.
    if (gradient == m_gradient)
        return;
    // Registered before the swap, while m_gradient is still the old object. The closure keeps that
    // object alive, and since it runs this same setter, undoing registers the opposite step.
    if (auto undo = undoManager())
        undo->registerUndo(*this, [old = m_gradient](MNFillWithRadialGradientFilter& f) { f.setGradient(old); });
    // The old gradient is detached before the new one is attached, so edits to a gradient no
    // longer in use do not reach this filter through its delegate.
    MNFilterPaintSupport::replacePaintObjectForKeyWithReports(
        *this, "gradient", m_gradient, gradient,
        [this] {
            detachGradient();
            m_gradient.reset();
        },
        [&] { attachGradient(gradient); });
    // The snapshot comes before the dirty mark; otherwise a render started by the mark could still
    // read the old gradient.
    refreshSnapshot();
    markUsersDirty();
}

void MNFillWithRadialGradientFilter::setCenterRelativePoint(platform::Point point)
{
    const platform::Point old = m_centerRelativePoint;
    // A NaN coordinate or an unchanged point ends here, without an undo step or a report. The
    // point is measured in half sides from the middle of the mask rect: (0, 0) is the middle and
    // (1, 1) the corner at the far end of both axes.
    if (point.x != point.x || point.y != point.y || (point.x == old.x && point.y == old.y))
        return;
    // The field and the snapshot change in the same closure, so code that runs after it cannot
    // meet the new field with an old snapshot.
    changeParameter<MNFillWithRadialGradientFilter>(
        "centerRelativePoint", platform::Value(old), platform::Value(point),
        [old](MNFillWithRadialGradientFilter& f) { f.setCenterRelativePoint(old); },
        [&] {
            m_centerRelativePoint = point;
            refreshSnapshot();
        });
}

// The offset is counted from the centre point, not from the middle of the object, so moving the
// centre moves the end along. Centre x 0.5 with offset x 0.25 puts the end at 0.75.
void MNFillWithRadialGradientFilter::setEndCenterRelativeOffset(platform::Point offset)
{
    const platform::Point old = m_endCenterRelativeOffset;
    if (offset.x != offset.x || offset.y != offset.y || (offset.x == old.x && offset.y == old.y))
        return;
    changeParameter<MNFillWithRadialGradientFilter>(
        "endCenterRelativeOffset", platform::Value(old), platform::Value(offset),
        [old](MNFillWithRadialGradientFilter& f) { f.setEndCenterRelativeOffset(old); },
        [&] {
            m_endCenterRelativeOffset = offset;
            refreshSnapshot();
        });
}

void MNFillWithRadialGradientFilter::setRelativeRadius(double radius)
{
    const double old = m_relativeRadius;
    if (sameValue(radius, old))
        return;
    // The report carries the radius as float, while the undo closure keeps the full double, so
    // undoing restores the exact earlier value.
    changeParameter<MNFillWithRadialGradientFilter>(
        "relativeRadius", platform::Value(float(old)), platform::Value(float(radius)),
        [old](MNFillWithRadialGradientFilter& f) { f.setRelativeRadius(old); },
        [&] {
            m_relativeRadius = radius;
            refreshSnapshot();
        });
}

// Called for edits inside the gradient, where setGradient is not involved. The snapshot holds a
// copy of the gradient, so without this refresh renders would go on showing the former steps.
void MNFillWithRadialGradientFilter::gradientDidChange(const std::shared_ptr<MNGradient>&)
{
    refreshSnapshot();
    markUsersDirty();
}

void MNFillWithRadialGradientFilter::refreshSnapshot()
{
    // The new snapshot is filled completely before the lock is taken, so readers wait only for the
    // pointer swap. A render that already holds the previous snapshot keeps it alive and finishes
    // with consistent values.
    auto made = std::make_shared<Snapshot>();
    // A copy separates renders from later edits to the live gradient. A null gradient stays null,
    // and readers have to test for it.
    made->gradient = m_gradient ? platform::copyAs<MNGradient>(m_gradient) : nullptr;
    made->center = m_centerRelativePoint;
    made->offset = m_endCenterRelativeOffset;
    made->radius = m_relativeRadius;
    std::lock_guard lock(m_snapshotLock);
    m_snapshot = std::move(made);
    m_snapshotStale = false;
}

std::shared_ptr<const MNFillWithRadialGradientFilter::Snapshot> MNFillWithRadialGradientFilter::snapshot() const
{
    {
        // The inner block ends the lock before refreshSnapshot takes the same one; holding it
        // across that call would lock it twice on one thread.
        std::lock_guard lock(m_snapshotLock);
        if (m_snapshot && !m_snapshotStale)
            return m_snapshot;
    }
    // Reached after decoding, and also when no snapshot exists yet or teardown has dropped it.
    const_cast<MNFillWithRadialGradientFilter*>(this)->refreshSnapshot();
    std::lock_guard lock(m_snapshotLock);
    // Can still be null if teardown clears the pointer between the refresh and this lock, which is
    // why callers test the result.
    return m_snapshot;
}

double MNFillWithRadialGradientFilter::halfLargerSideOfRect(const platform::Rect& rect)
{
    // Each half goes through float, as the pixel radius in the bitmap painting does, so both round
    // alike. A rect of 300 by 100 gives 150.
    return std::max(double(float(rect.size.width / 2)), double(float(rect.size.height / 2)));
}

// Turns the relative values into canvas points and a canvas length. For a mask rect at (10, 20) of
// 200 by 100, centre (0, 0), offset (0.5, 0) and radius 1, the start is (110, 70), the end (160,
// 70) and the radius 100.
void MNFillWithRadialGradientFilter::centersAndRadiusForContextInfo(const MNFillWithGradientFilterContextInfo* info,
                                                                    platform::Point& start, platform::Point& end,
                                                                    double& radius) const
{
    const auto values = snapshot();
    const platform::Point c = values ? values->center : platform::Point(0, 0);
    const platform::Point o = values ? values->offset : platform::Point(0, 0);
    const double relative = values ? values->radius : 1.0;
    // Without context info there is no rect to place anything in, so both centres and the radius
    // become 0. The path and SVG code get here when the object they receive is of another type.
    if (!info) {
        start = end = platform::Point(0, 0);
        radius = 0;
        return;
    }
    const auto place = [](const platform::Rect& r, platform::Point p) {
        return platform::Point(r.origin.x + r.size.width / 2 + p.x * r.size.width / 2,
                               r.origin.y + r.size.height / 2 + p.y * r.size.height / 2);
    };
    const platform::Point endRelative(c.x + o.x, c.y + o.y);
    if (!alignWithObjectTransform()) {
        start = place(info->objectMaskRect(), c);
        end = place(info->objectMaskRect(), endRelative);
    } else {
        // The points are placed in the untransformed rect first and transformed afterwards, so
        // they turn and skew with the object. In the other order they would follow the upright
        // bounds.
        start = platform::pointApplyTransform(place(info->localUntransformedMaskRect(), c), info->objectMaskTransform());
        end = platform::pointApplyTransform(place(info->localUntransformedMaskRect(), endRelative), info->objectMaskTransform());
    }
    // The radius comes from the canvas mask rect also when the centres follow the transform.
    radius = relative * halfLargerSideOfRect(info->objectMaskRect());
}

// --- Filter answers --------------------------------------------------------------------------------

void MNFillWithRadialGradientFilter::didMoveToObjectsContainer(const std::shared_ptr<MNObjectsContainer>& container)
{
    MNBaseFillFilter::didMoveToObjectsContainer(container);
    // Without a container, or when it has no colours, the gradient keeps the palette it had.
    if (m_gradient && container && container->colorsContainer()) {
        m_gradient->setColorsContainer(container->colorsContainer());
        // The published copy was made with the former palette, so it has to be made again.
        refreshSnapshot();
    }
}

std::vector<std::shared_ptr<MNColorHandle>> MNFillWithRadialGradientFilter::collectAllUsedColorHandles() const
{
    // Asks the live gradient, not the snapshot, because a caller needs the handles in use and not
    // those of a copy.
    return m_gradient ? m_gradient->collectAllUsedColorHandles() : std::vector<std::shared_ptr<MNColorHandle>>{};
}

std::vector<std::shared_ptr<MNTimelineAnimateableObject>> MNFillWithRadialGradientFilter::animateableSubObjects() const
{
    auto objects = MNBaseFillFilter::animateableSubObjects();
    if (m_gradient)
        objects.push_back(m_gradient);
    return objects;
}

platform::ValueArray MNFillWithRadialGradientFilter::propertyEditDictionaries() const
{
    using Support = MNGradientEffectSupport;
    auto rows = MNBaseFillFilter::propertyEditDictionaries();
    // The editor adaptor changes the fill, so it needs a non-const owner although this method is
    // const. shared_from_this throws if no shared_ptr owns the filter.
    auto self = std::const_pointer_cast<MNFillWithRadialGradientFilter>(
        std::static_pointer_cast<const MNFillWithRadialGradientFilter>(shared_from_this()));
    rows.push_back(Support::toolsModeButtonRow(MNGradientSingleObjectToolsModeAdaptor::initWithObjectForGradient(self),
                                               "_EditGradientButton"));
    // The 0 to 5 limits belong to the slider alone; setRelativeRadius accepts values outside them.
    rows.push_back(Support::sliderRow("relativeRadius", 0, 5, "_Radius"));
    rows.push_back(Support::pointRow("centerRelativePoint", "_StartPoint"));
    rows.push_back(Support::pointRow("endCenterRelativeOffset", "_EndPoint"));
    return rows;
}

MNBaseFilter::FilterList MNFillWithRadialGradientFilter::configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(
    const std::shared_ptr<MNObjectsContainer>& container, std::int64_t maximum) const
{
    return MNFilterPaintSupport::suggestionsFromPaletteColorsOfContainer(
        container, maximum, MNFilterPaintSupport::acceptsColorForGradientSuggestion,
        [](const std::shared_ptr<MNColor>& color) {
            auto fill = createNewFilter<MNFillWithRadialGradientFilter>();
            const auto steps = fill->gradient() ? fill->gradient()->gradientSteps() : MNGradient::StepList{};
            // The colours go to the first two steps, so a gradient with fewer keeps its default
            // look.
            if (steps.size() >= 2) {
            // From the colour at the centre to a darker edge.
                if (const auto& handle = steps[0]->colorHandle())
                    handle->setColor(platform::copyAs<MNColor>(color));
                // Changes the second step's existing colour in place: red, green and blue shrink
                // to 40 percent and alpha stays. (1, 0.5, 0) becomes (0.4, 0.2, 0).
                if (const auto& handle = steps[1]->colorHandle(); handle && handle->color())
                    handle->color()->setRAndGAndBAndAFromColorHandle(0.4 * color->r(), 0.4 * color->g(), 0.4 * color->b(),
                                                                     color->a(), handle);
            }
            // Publishes both colours without relying on the edits above to report themselves.
            fill->refreshSnapshot();
            return std::static_pointer_cast<MNBaseFilter>(fill);
        });
}

std::optional<platform::Color> MNFillWithRadialGradientFilter::predominantFillColorForXRay() const
{
    const auto values = snapshot();
    return values && values->gradient ? values->gradient->predominantColor() : std::nullopt;
}

void MNFillWithRadialGradientFilter::postProcessAfterLoadingFromFile()
{
    MNBaseFillFilter::postProcessAfterLoadingFromFile();
    // Needed even though decoding marks the snapshot stale: a reader that came in between has
    // cleared the mark, and may have copied a gradient whose loading was not finished.
    refreshSnapshot();
}

// --- Render ----------------------------------------------------------------------------------------

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNFillWithRadialGradientFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double contentsScale,
        MNCompositor& compositor, bool dirtyContent, bool, std::int32_t renderingMode)
{
    if (!representation)
        return {};
    const auto received =
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            0, true, true);
    // One context info serves the whole set of received planes, so the gradient runs on across
    // their borders and does not start anew in each.
    const auto info = gradientContextInfoForPlanesInObjectRepresentation(received, representation.get());
    const auto values = snapshot();
    const auto paint = [&](const BitmapPlanePointer& plane, const PlanePointer& receivedPlane) {
        // Clearing the image removes a picture painted earlier, which would otherwise stay visible
        // after the gradient is gone.
        if (!values || !values->gradient) {
            plane->setImageDescriptor(nullptr);
            return;
        }
        // The old picture is replaced if the gradient is opaque or if this plane does not ask for
        // compositing atop its content.
        const bool replace = willCompletelyReplaceContentIfDrawnAsPathDrawModifier() ||
                             !shouldSourceAtopCompositeToCurrentStateOfPlanesWhenFillingInObjectRepresentation(
                                 {receivedPlane}, representation);
        const platform::Rect r = receivedPlane->rect();
        const platform::Rect t = info->objectMaskRect();
        const platform::Rect u = info->rectOfAllPlanes();
        platform::Point start;
        platform::Point end;
        double unused = 0;
        // Only the centres are used from here; the radius is worked out below in pixels from the
        // bitmap's real width.
        centersAndRadiusForContextInfo(info.get(), start, end, unused);
        repaintBitmapPlaneOverItsPicture(
            plane, replace, &compositor, [&](platform::GraphicsContext& context, int width, int, platform::BlendMode blend) {
                // Written as a negated test so that NaN stops here as well as zero and negative
                // widths, before the divisions by the width.
                if (!(r.size.width > 0))
                    return;
                // Pixels per canvas unit, taken from the real bitmap width. A plane 200 wide in a
                // 400 pixel bitmap gives 2.
                const double s = width / r.size.width;
                // Both half sides are scaled by the width ratio, which keeps the gradient a
                // circle. With a mask rect of 100 by 50 on a plane 200 wide and 400 pixels across,
                // they are 100 and 50, so relative radius 1 gives 100 pixels.
                const double radius =
                    std::max(double(float(width * (t.size.width / 2) / r.size.width)),
                             double(float(width * (t.size.height / 2) / r.size.width))) *
                    values->radius;
                // The centres are moved to the plane's own origin before scaling: x 150 on a plane
                // that starts at 100 with 2 pixels per unit lands at pixel 100.
                values->gradient
                    ->drawRadialWithStartCenterToEndCenterWithStartRadiusAndEndRadiusInContextIsVectorWithBlendModeInRectAndColorModifiers(
                        platform::Point((start.x - r.origin.x) * s, (start.y - r.origin.y) * s),
                        platform::Point((end.x - r.origin.x) * s, (end.y - r.origin.y) * s), 0.0f, float(radius), context,
                        false, blend, platform::Rect(0, 0, u.size.width * contentsScale, u.size.height * contentsScale), {});
            });
    };
    return replacePlanesOneByOneInObjectRepresentation(representation, dirtyContent, renderingMode, info, true, paint);
}

// --- Draw modifier ---------------------------------------------------------------------------------

void MNFillWithRadialGradientFilter::
    drawPathAsPathDrawModifierInDrawingContextOfPathPlaneWithPathDescriptorToDrawWithContextInfoIsVectorContextWithBlendModeWithColorModifiersWithCompositorWithAlpha(
        MNBaseDrawingContext& context, MNCompositorObjectRepresentationPathPlane& plane,
        const std::shared_ptr<MNPathDescriptor>& path, const std::shared_ptr<platform::Object>& contextInfo, bool,
        std::int32_t blendMode, const MNColorModifierList& modifiers, MNCompositor*, double alpha)
{
    if (!path || path->isEmpty())
        return;
    const auto values = snapshot();
    if (!values || !values->gradient)
        return;
    // A context object of another type gives null here, which leads to zero centres, a zero radius
    // and an empty gradient rect below.
    const auto* info = dynamic_cast<const MNFillWithGradientFilterContextInfo*>(contextInfo.get());
    platform::Point start;
    platform::Point end;
    double radius = 0;
    centersAndRadiusForContextInfo(info, start, end, radius);
    const platform::Rect p = plane.rect();
    const platform::Rect u = info ? info->rectOfAllPlanes() : platform::Rect(0, 0, 0, 0);
    // The centres are made relative to the plane's origin: (110, 70) on a plane at (100, 50)
    // becomes (10, 20). The radius is a length and needs no shift.
    context
        .fillPathWithRadialGradientWithGradientRectWithStartCenterToEndCenterWithStartRadiusAndEndRadiusWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
            path, values->gradient, platform::Rect(0, 0, u.size.width, u.size.height),
            platform::Point(start.x - p.origin.x, start.y - p.origin.y), platform::Point(end.x - p.origin.x, end.y - p.origin.y),
            0.0, radius, alpha, blendMode, modifiers);
}

bool MNFillWithRadialGradientFilter::willCompletelyReplaceContentIfDrawnAsPathDrawModifier() const
{
    const auto values = snapshot();
    // Without a gradient the answer is false, since nothing would be painted over the existing
    // content. The bitmap painting uses the same answer to choose between replacing and
    // compositing.
    return values && values->gradient && values->gradient->isOpaque();
}

std::string MNFillWithRadialGradientFilter::svgGradientIdentifierForPathPlane(const MNCompositorObjectRepresentationPathPlane& plane) const
{
    // The plane is part of the name because the coordinates in the definition are relative to it,
    // so two planes of one fill cannot share a definition. Serial 7 and plane 12 give "g7-12".
    return fmt::format("g{}-{}", serialNumber(), plane.globalUniqueIdentifier());
}

std::optional<_xmlNode*> MNFillWithRadialGradientFilter::
    alternateSVGXMLForPathPlaneSVGNodeForPathPlaneAndObjectRepresentationWithContextInfoWithZoomFactorWithColorModifiersWithCompositorAndReturnArrayOfDefsSVGXMLNodes(
        _xmlNode* node, MNCompositorObjectRepresentationPathPlane& plane, const std::shared_ptr<MNCompositorBaseObjectRepresentation>&,
        const std::shared_ptr<platform::Object>& contextInfo, double, const MNColorModifierList& colorModifiers, MNCompositor* compositor,
        std::vector<_xmlNode*>& defs)
{
    const auto values = snapshot();
    // Without a gradient the node goes back as it came, with its fill attribute untouched.
    if (!node || !values || !values->gradient)
        return node;
    // Inside a written document the compositor numbers the ids, so files repeat byte for byte.
    const std::string identifier =
        compositor ? compositor->svgDefinitionIdentifierWithPrefixForOwnerAndPlane("g", serialNumber(), plane.globalUniqueIdentifier())
                   : svgGradientIdentifierForPathPlane(plane);
    platform::Point start;
    platform::Point end;
    double radius = 0;
    centersAndRadiusForContextInfo(dynamic_cast<const MNFillWithGradientFilterContextInfo*>(contextInfo.get()), start, end, radius);
    const platform::Rect p = plane.rect();
    const auto whole = [](long value) { return fmt::format("{}", value); };
    if (_xmlNode* definition =
            values->gradient
                ->radialSVGGradientXMLDefsWithIDAndCXStringAndCYStringAndRStringAndFXStringAndFYStringAndStartDeltaOffsetForStepsWithColorModifiers(
                    identifier, whole(wholeTruncated(start.x - p.origin.x)), whole(wholeTruncated(start.y - p.origin.y)),
                    whole(wholeRoundedUp(radius)), whole(wholeTruncated(end.x - p.origin.x)),
                    whole(wholeTruncated(end.y - p.origin.y)), 0.0f, colorModifiers))
        defs.push_back(definition);
    const std::string reference = "url(#" + identifier + ")";
    // libxml2 copies the value and overwrites an existing fill attribute, so the local string may
    // end with this call.
    xmlSetProp(node, reinterpret_cast<const xmlChar*>("fill"), reinterpret_cast<const xmlChar*>(reference.c_str()));
    return node;
}

// --- Owner of the gradient editor ------------------------------------------------------------------

std::optional<platform::Rect>
MNFillWithRadialGradientFilter::gradientAdaptorRectForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const
{
    // The editor's handles lie on the painted centres only as long as this helper and
    // centersAndRadiusForContextInfo place relative points in the same way.
    return MNFilterPaintSupport::relativeGeometryRectForObject(*this, object);
}

std::optional<platform::AffineTransform>
MNFillWithRadialGradientFilter::gradientAdaptorPointTransformForObjectForAssociatedBaseObject(const std::shared_ptr<MNBaseObject>& object) const
{
    return MNFilterPaintSupport::relativeGeometryTransformForObject(*this, object);
}

std::shared_ptr<MNBaseObject>
MNFillWithRadialGradientFilter::associatedBaseObjectForGradientAdaptorWithSelectedObjects(const MNBaseObjectList& selected) const
{
    return MNFilterPaintSupport::representativeObjectOfStyleForSelectedObjects(*this, selected);
}

std::optional<bool> MNFillWithRadialGradientFilter::isStillValidForGradientAdaptor() const
{
    return MNFilterPaintSupport::isStillInItsStyle(*this);
}

// --- Archive, copy, teardown -----------------------------------------------------------------------

void MNFillWithRadialGradientFilter::encodeWithCoder(platform::KeyedArchiver& coder) const
{
    MNBaseFillFilter::encodeWithCoder(coder);
    coder.encodeObject(platform::Value(std::static_pointer_cast<platform::Object>(m_gradient)), "gradient");
    // This key also marks the current layout: initWithCoder looks for it to tell new archives from
    // older ones, so it must be written even for a centre of (0, 0).
    coder.encodePoint(m_centerRelativePoint, "centerRelativePoint");
    coder.encodeFloat(float(m_relativeRadius), "relativeRadius");
    coder.encodePoint(m_endCenterRelativeOffset, "endCenterRelativeOffset");
}

void MNFillWithRadialGradientFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    // Values go straight into the members, not through the setters, so loading creates no undo
    // steps and no change reports. If neither layout's key is present, the members keep their
    // initial values.
    MNBaseFillFilter::initWithCoder(coder);
    auto gradient = coder.decodeObjectOfClass<MNGradient>("gradient");
    if (coder.containsValueForKey("centerRelativePoint")) {
        m_centerRelativePoint = MNGradientEffectSupport::finitePoint(coder.decodePoint("centerRelativePoint"));
        m_relativeRadius = finiteOrZero(coder.decodeFloat("relativeRadius"));
        m_endCenterRelativeOffset = MNGradientEffectSupport::finitePoint(coder.decodePoint("endCenterRelativeOffset"));
    } else if (coder.containsValueForKey("startRadiusDelta")) {
        // An older document: centres and radii as deltas, the start radius moved into the steps.
        const double startX = finiteOrZero(coder.decodeFloat("startCenterXDelta"));
        const double startY = finiteOrZero(coder.decodeFloat("startCenterYDelta"));
        m_relativeRadius = finiteOrZero(coder.decodeFloat("endRadiusDelta"));
        m_centerRelativePoint = platform::Point(startX, startY);
        // The older layout stores the end centre from the same origin as the start, so the
        // difference becomes the offset: start 0.2 and end 0.5 give 0.3.
        m_endCenterRelativeOffset = platform::Point(finiteOrZero(coder.decodeFloat("endCenterXDelta")) - startX,
                                                    finiteOrZero(coder.decodeFloat("endCenterYDelta")) - startY);
        // Squeezes the steps into the range from s to 1. With s 0.25, positions 0, 0.5 and 1
        // become 0.25, 0.625 and 1. This happens before attachGradient, while the filter is not
        // yet the gradient's delegate.
        const double s = std::clamp(finiteOrZero(coder.decodeFloat("startRadiusDelta")), 0.0, 1.0);
        if (s > 0 && gradient)
            for (const auto& step : gradient->gradientSteps())
                step->setPosition(float(step->position() * (1 - s) + s));
    }
    // The archive holds the gradient's palette already; the style may still be being read.
    attachGradient(gradient, false);
    std::lock_guard lock(m_snapshotLock);
    // Only marked, not rebuilt: a copy made now could catch a palette still being read. The next
    // call of snapshot() does the work.
    m_snapshotStale = true;
}

std::shared_ptr<platform::Object> MNFillWithRadialGradientFilter::copy() const
{
    auto made = std::static_pointer_cast<MNFillWithRadialGradientFilter>(MNBaseFillFilter::copy());
    if (!made)
        return nullptr;
    // The copy gets its own gradient, so edits to one fill do not show in the other. Calling
    // attachGradient and not setGradient avoids an undo step for the swap.
    made->attachGradient(m_gradient ? platform::copyAs<MNGradient>(m_gradient) : nullptr);
    made->setCenterRelativePoint(m_centerRelativePoint);
    made->setRelativeRadius(m_relativeRadius);
    made->setEndCenterRelativeOffset(m_endCenterRelativeOffset);
    // Not covered by the setters above: they return early when a value equals the one already
    // there, and attachGradient does not publish, so the new gradient could be absent from the
    // snapshot.
    made->refreshSnapshot();
    return made;
}

void MNFillWithRadialGradientFilter::teardown()
{
    // Has to precede the reset, since the release works on m_gradient.
    detachGradient();
    m_gradient.reset();
    {
        std::lock_guard lock(m_snapshotLock);
        // Renders that already hold the snapshot can finish with it. A reader arriving later makes
        // a new one without a gradient and so paints nothing.
        m_snapshot.reset();
        m_snapshotStale = false;
    }
    MNBaseFillFilter::teardown();
}
