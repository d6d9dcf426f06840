/*
 * Paints a border ring with a linear gradient, either on a path plane or into a bitmap. The path
 * route hands the gradient and its points to a gradient fill that it hangs on the plane as a draw
 * modifier; the bitmap route works out the points in pixels and draws the gradient itself through
 * a ring mask. Both take their values from one snapshot() per call and their geometry from
 * gradientContextInfoForPlaneRectInObjectRepresentation. Code that changes the gradient or the
 * points directly must therefore refresh the snapshot or mark it stale, as decoding and the
 * suggestions do.
 */
#include "core/filters/fills/MNGradientBorderFilter.h"

#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNBaseFillFilter.h"
#include "core/filters/fills/MNFillWithGradientFilter.h"
#include "core/filters/fills/MNFillWithGradientFilterContextInfo.h"
#include "core/filters/fills/MNFilterPaintSupport.h"
#include "core/model/MNBaseObject.h"
#include "core/model/MNObjectsContainer.h"
#include "core/modelbase/MNPropertyDescriptionKeys.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/paint/MNGradient.h"
#include "core/paint/editor/MNGradientSingleObjectToolsModeAdaptor.h"
#include "core/paint/MNGradientStep.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ChangeAnnouncement.h"
#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"

#include <cmath>

const platform::ClassInfo& MNGradientBorderFilter::classInfo()
{
    // A function-local static, so the class is registered once, on the first call, and later calls
    // return the same record.
    static const platform::ClassInfo& info = registerLinearGradientClass("MNGradientBorderFilter");
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNGradientBorderFilter)

namespace {

// Whether two gradients draw the same: equal steps (position and colour) in the same order.
bool drawTheSame(const MNGradient* a, const MNGradient* b)
{
    // Two missing gradients count as equal, a missing and a present one do not.
    if (!a || !b)
        return a == b;
    const auto& first = a->gradientSteps();
    const auto& second = b->gradientSteps();
    if (first.size() != second.size())
        return false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (first[i]->position() != second[i]->position())
            return false;
        const auto& c = first[i]->colorHandle() ? first[i]->colorHandle()->color() : nullptr;
        const auto& d = second[i]->colorHandle() ? second[i]->colorHandle()->color() : nullptr;
        // The conditional covers the whole test: if either colour is missing, the steps match only
        // when both are. Otherwise the channels are compared exactly, so the smallest change of
        // colour makes the gradients differ.
        if (!c || !d ? c != d : (c->r() != d->r() || c->g() != d->g() || c->b() != d->b() || c->a() != d->a()))
            return false;
    }
    return true;
}

platform::Point placed(platform::Point relative, const platform::Rect& rect)
{
    // Relative points are fractions of the rect counted from its origin. In a rect at (10, 20) of
    // size 100 x 50, (0.5, 1.0) lands on (60, 70); values outside 0 to 1 fall outside the rect.
    return platform::Point(rect.origin.x + relative.x * rect.size.width, rect.origin.y + relative.y * rect.size.height);
}

} // namespace

// --- Creation --------------------------------------------------------------------------------------

MNGradientBorderFilter::MNGradientBorderFilter() : m_serialNumber(MNFilterPaintSupport::newSerialNumber()) {}

void MNGradientBorderFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseBorderFilter::initForCopyOrDecoder(forCopyOrDecoder);
    if (forCopyOrDecoder)
        return;
    // A new border runs through the middle of the rect, from its largest y to its smallest. Copies
    // and decoded borders return before this, as their gradient and points are filled in
    // afterwards.
    installNewGradient(platform::Point(0.5, 1.0), platform::Point(0.5, 0.0));
}


std::shared_ptr<MNFillWithGradientFilterContextInfo>
MNGradientBorderFilter::gradientContextInfoForPlaneRectInObjectRepresentation(const platform::Rect& planeRect,
                                                                          const MNCompositorBaseObjectRepresentation& representation)
{
    // No planes are passed, so the rect of all planes is set from the border's own plane on the
    // next line.
    auto info = MNBaseFillFilter::gradientContextInfoForPlanesInObjectRepresentation({}, &representation);
    info->setRectOfAllPlanes(planeRect);
    // A negative inset grows the mask rect by one unit on each side: 100 x 50 at (10, 20) becomes
    // 102 x 52 at (9, 19). Without an object the rect stays as built.
    if (representation.object())
        info->setObjectMaskRect(platform::rectInset(info->objectMaskRect(), -1, -1));
    return info;
}

// --- Filter answers --------------------------------------------------------------------------------

platform::ValueArray MNGradientBorderFilter::propertyEditDictionaries() const
{
    return withGradientEditingRows(MNBaseBorderFilter::propertyEditDictionaries());
}

MNBaseFilter::FilterList MNGradientBorderFilter::configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(
    const std::shared_ptr<MNObjectsContainer>& container, std::int64_t maximum) const
{
    // The shared walk does the choosing and counting; the lambda just builds one border for each
    // accepted colour.
    return MNFilterPaintSupport::suggestionsFromPaletteColorsOfContainer(
        container, maximum, MNFilterPaintSupport::acceptsColorForGradientSuggestion, [](const std::shared_ptr<MNColor>& color) {
            auto border = createNewFilter<MNGradientBorderFilter>();
            if (border->gradient())
                MNFilterPaintSupport::colorLinearGradientForSuggestion(*border->gradient(), color);
            // The steps were recoloured in place after the border was created, so the snapshot is
            // renewed for painting to see the new colours.
            border->refreshSnapshot();
            return std::static_pointer_cast<MNBaseFilter>(border);
        });
}

void MNGradientBorderFilter::postProcessAfterLoadingFromFile()
{
    MNBaseBorderFilter::postProcessAfterLoadingFromFile();
    // Decoding merely marks the snapshot stale. It is renewed here once the base class has
    // finished, and the handling of an older direction comes last.
    refreshSnapshot();
    convertOlderDirectionForTheOneUser();
}

// --- Painting the ring -----------------------------------------------------------------------------

void MNGradientBorderFilter::alternateCompositorBorderPathPlaneWithObjectRepresentationAndCompositorAndObject(
    const PathPlanePointer& plane, const RepresentationPointer& representation, MNCompositor&,
    const std::shared_ptr<MNBaseObject>&)
{
    if (!plane || !representation)
        return;
    // Held for the whole call, so the gradient and both points come from the same state.
    const auto values = snapshot();
    std::shared_ptr<MNFillWithGradientFilter> fill;
    // A gradient fill already first among the plane's modifiers is reused; its gradient is then
    // replaced only if it would draw differently. A first modifier of another type fails the cast
    // and leads to a new fill.
    if (!plane->pathDrawModifiers().empty())
        fill = std::dynamic_pointer_cast<MNFillWithGradientFilter>(plane->pathDrawModifiers().front());
    if (!fill) {
        fill = createNewFilter<MNFillWithGradientFilter>();
        fill->setEnabled(true);
    }
    // The fill gets a gradient of its own: fills of planes drawn by other compositors at the
    // same time must not share one.
    if (!drawTheSame(fill->gradient().get(), values->gradient.get()))
        fill->setGradient(values->gradient ? platform::copyAs<MNGradient>(values->gradient) : nullptr);
    // Points and alignment are set on each call, also on a reused fill, since the comparison above
    // covers the gradient alone.
    fill->setGradientRelativeStartPoint(values->start);
    fill->setGradientRelativeEndPoint(values->end);
    fill->setAlignWithObjectTransform(alignWithObjectTransform());
    plane->addPathDrawModifierWithPathDrawModifierContextInfo(
        fill, gradientContextInfoForPlaneRectInObjectRepresentation(plane->rect(), *representation));
}

void MNGradientBorderFilter::
    alternateCompositorBorderBitmapPlaneWithImageDescriptorInCGContextModeWithBorderMaskImageRefWithContentsScaleAndCompositorAndObject(
        const BitmapPlanePointer& plane, MNImageDescriptor& image, const platform::Image& ringMask, double contentsScale,
        MNCompositor&, const std::shared_ptr<MNBaseObject>& object)
{
    platform::GraphicsContext* context = image.contextRefDuringBeginEndCalls();
    // Taken before the checks because the gradient to test comes from it. If the context, ring
    // mask, plane or gradient is missing, the method returns without drawing.
    const auto values = snapshot();
    if (!context || ringMask.isNull() || !plane || !values->gradient)
        return;
    const auto& representation = plane->objectRepresentation();
    if (!representation)
        return;
    const auto info = gradientContextInfoForPlaneRectInObjectRepresentation(plane->rect(), *representation);
    platform::Point start;
    platform::Point end;
    if (alignWithObjectTransform()) {
        // Laid out on the local rect as the instances place it.
        const platform::AffineTransform instances = representation->additionalTransformFromSuperInstances();
        // Instance transforms are passed on only if they change something; an identity goes in as
        // no transform. Without an object the zero rect puts both points on its origin.
        const platform::Rect local =
            object ? object->untransformedMaskRectWithAdditionalSuperTransform(
                         instances.isIdentity() ? MNBaseObject::OptionalTransform() : MNBaseObject::OptionalTransform(instances))
                   : platform::Rect(0, 0, 0, 0);
        // The points are placed in the local rect first and transformed afterwards, so the
        // gradient turns and skews with the object. Placing them in the transformed bounds would
        // lose that.
        start = platform::pointApplyTransform(placed(values->start, local), info->objectMaskTransform());
        end = platform::pointApplyTransform(placed(values->end, local), info->objectMaskTransform());
    } else {
        // This rect is already in canvas coordinates, so no transform follows. It is the rect
        // grown by one unit on each side, unlike the local rect of the aligned case.
        start = placed(values->start, info->objectMaskRect());
        end = placed(values->end, info->objectMaskRect());
    }
    const platform::Point origin = plane->rect().origin;
    // From canvas to bitmap: subtract the plane's origin, then scale. With the origin at (10, 20)
    // and a scale of 2, (60, 70) becomes pixel (100, 100).
    const auto pixels = [&](platform::Point p) {
        return platform::Point((p.x - origin.x) * contentsScale, (p.y - origin.y) * contentsScale);
    };
    // Sized from the mask itself and already in pixels, so contentsScale must not be applied to
    // it.
    const platform::Rect whole(0, 0, ringMask.width(), ringMask.height());
    context->saveGState();
    // The clip must be set before drawing, as it confines the gradient to the ring. It would stay
    // on the image's context for later drawing, hence the save and restore around it.
    context->clipToMask(whole, ringMask);
    values->gradient->drawInRectFromPointToPointInContextIsVectorWithBlendModeAndColorModifiers(
        whole, pixels(start), pixels(end), *context, false, platform::BlendMode::Normal, {});
    context->restoreGState();
}

// --- Decoding -----------------------------------------------------------------------------------------

void MNGradientBorderFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseBorderFilter::initWithCoder(coder);
    // An older document's angle (when it is a number) waits for the object to give it points.
    const float angle = coder.containsValueForKey("direction") ? coder.decodeFloat("direction") : NAN;
    // A missing direction leaves NAN, so documents without one take the branch that reads points,
    // as does a stored angle that is infinite or not a number.
    if (std::isfinite(angle)) {
        // The stored points are not read in this branch; the angle is handed over together with
        // this filter.
        MNGradientSingleObjectToolsModeAdaptor::prepareForPostponedDecodeWithDirectionAndObjectForGradient(angle, this);
    } else {
        // Written straight to the members, not through setters, so the snapshot has to be marked
        // stale below.
        m_gradientRelativeStartPoint = MNGradientEffectSupport::finitePoint(coder.decodePoint("gradientRelativeStartPoint"));
        m_gradientRelativeEndPoint = MNGradientEffectSupport::finitePoint(coder.decodePoint("gradientRelativeEndPoint"));
    }
    // The archive holds the gradient's palette already; the style may still be being read.
    attachGradient(coder.decodeObjectOfClass<MNGradient>("gradient"), false);
    // Comes last, after the points and the gradient are in place; the snapshot is rebuilt in
    // postProcessAfterLoadingFromFile.
    markSnapshotStale();
}
