/*
 * Lays a linear gradient over an object's planes in two ways: bitmap planes are repainted during
 * the render, while path planes call back into the fill when they are drawn or written as SVG.
 * Both ways turn the two relative points into canvas points with startAndEndPointForContextInfo
 * and then subtract the plane's origin, because painting happens in the plane's own space. The
 * geometry for this comes from one context record made per pass. Gradient and points are read from
 * snapshot(), so code that writes the fields directly has to refresh the snapshot or mark it stale
 * afterwards.
 */
#include "core/filters/fills/MNFillWithGradientFilter.h"

#include "core/filters/fills/MNFilterPaintSupport.h"

#include "core/model/MNFilterCollection.h"
#include "core/filters/fills/MNFillWithGradientFilterContextInfo.h"
#include "core/helpers/HVNumberText.h"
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

const platform::ClassInfo& MNFillWithGradientFilter::classInfo()
{
    // The static reference makes the registration run once, on the first call; later calls return
    // the same class record.
    static const platform::ClassInfo& info = registerLinearGradientClass("MNFillWithGradientFilter");
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNFillWithGradientFilter)

namespace {

// The percentage of the offset along a side; 0 for a side without length.
std::string percentOf(double offset, double side)
{
    // An offset of 30 along a side of 120 gives 25 percent. The result is not clamped: an offset
    // of -30 gives -25 percent, which is needed because a gradient point may lie outside the
    // plane. A zero or non-finite side gives 0, so that no infinity or NaN gets into the SVG text.
    std::string text = HVNumberText::sixDecimals(side != 0 && std::isfinite(side) ? 100 * offset / side : 0.0);
    text += '%';
    return text;
}

} // namespace

// --- Creation --------------------------------------------------------------------------------------

void MNFillWithGradientFilter::initForCopyOrDecoder(bool forCopyOrDecoder)
{
    MNBaseFillFilter::initForCopyOrDecoder(forCopyOrDecoder);
    // A decoded fill gets its gradient attached in initWithCoder, so making one here would be
    // wasted.
    if (forCopyOrDecoder)
        return;
    // On a mask of 200 by 100 at the canvas origin these points run from (100, 100) to (100, 0).
    installNewGradient(platform::Point(0.5, 1.0), platform::Point(0.5, 0.0));
}


// Scales the relative points by a mask rect and adds its origin. Which rect is used depends on the
// alignment: the mask on the canvas, or the local mask followed by the object's transform.
void MNFillWithGradientFilter::startAndEndPointForContextInfo(const MNFillWithGradientFilterContextInfo* info,
                                                              platform::Point& start, platform::Point& end) const
{
    const auto values = snapshot();
    // Without a snapshot both points count as (0, 0), which the code below still maps to the
    // origin of the mask.
    const platform::Point s = values ? values->start : platform::Point(0, 0);
    const platform::Point e = values ? values->end : platform::Point(0, 0);
    // Callers get here with null when the context object they were handed is missing or of another
    // class, since their dynamic_cast then yields null.
    if (!info) {
        start = end = platform::Point(0, 0);
        return;
    }
    if (!alignWithObjectTransform()) {
        // With a mask at (10, 20) of 200 by 100, the relative point (0.5, 1) becomes (110, 120)
        // and (0.5, 0) becomes (110, 20).
        const platform::Rect& t = info->objectMaskRect();
        start = platform::Point(t.origin.x + s.x * t.size.width, t.origin.y + s.y * t.size.height);
        end = platform::Point(t.origin.x + e.x * t.size.width, t.origin.y + e.y * t.size.height);
        return;
    }
    // The points are laid out in the untransformed rect first and transformed afterwards, so the
    // gradient turns and scales with the object. With a local rect of 100 by 50 at the origin and
    // a transform that doubles both axes, (0.5, 1) becomes (50, 50) and then (100, 100).
    const platform::Rect& m = info->localUntransformedMaskRect();
    const platform::AffineTransform& x = info->objectMaskTransform();
    start = platform::pointApplyTransform(platform::Point(m.origin.x + s.x * m.size.width, m.origin.y + s.y * m.size.height), x);
    end = platform::pointApplyTransform(platform::Point(m.origin.x + e.x * m.size.width, m.origin.y + e.y * m.size.height), x);
}

// --- Filter answers --------------------------------------------------------------------------------

platform::ValueArray MNFillWithGradientFilter::propertyEditDictionaries() const
{
    return withGradientEditingRows(MNBaseFillFilter::propertyEditDictionaries());
}

MNBaseFilter::FilterList MNFillWithGradientFilter::configuredFilterSuggestionsForObjectsContainerMaximumSuggestions(
    const std::shared_ptr<MNObjectsContainer>& container, std::int64_t maximum) const
{
    return MNFilterPaintSupport::suggestionsFromPaletteColorsOfContainer(
        container, maximum, MNFilterPaintSupport::acceptsColorForGradientSuggestion, [](const std::shared_ptr<MNColor>& color) {
            auto fill = createNewFilter<MNFillWithGradientFilter>();
            if (fill->gradient())
                MNFilterPaintSupport::colorLinearGradientForSuggestion(*fill->gradient(), color);
            // The colors were put into the gradient object itself, while renders read a separate
            // copy. Without this refresh the suggestion could still be drawn in the default
            // colors.
            fill->refreshSnapshot();
            return std::static_pointer_cast<MNBaseFilter>(fill);
        });
}

std::optional<platform::Color> MNFillWithGradientFilter::predominantFillColorForXRay() const
{
    const auto values = snapshot();
    return values && values->gradient ? values->gradient->predominantColor() : std::nullopt;
}

void MNFillWithGradientFilter::postProcessAfterLoadingFromFile()
{
    MNBaseFillFilter::postProcessAfterLoadingFromFile();
    // Decoding only marked the snapshot stale, because the style could still be incomplete then.
    // It is taken here, after the base has finished its own work on the loaded data.
    refreshSnapshot();
    convertOlderDirectionForTheOneUser();
}

// --- Render ----------------------------------------------------------------------------------------

std::vector<std::shared_ptr<MNCompositorObjectRepresentationBasePlane>> MNFillWithGradientFilter::
    alternateCompositorObjectRepresentationAndReturnNewPlanesWithContentsScaleWithCompositorWithDirtyContentAndDirtyGeometryWithRenderingMode(
        const std::shared_ptr<MNCompositorBaseObjectRepresentation>& representation, double, MNCompositor& compositor,
        bool dirtyContent, bool, std::int32_t renderingMode)
{
    if (!representation)
        return {};
    // Only planes that are visible and used in the current pass count towards the geometry record.
    const auto received =
        representation->allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(
            0, true, true);
    // One record serves the whole pass: it is handed on with the planes below and is also the
    // source of the bitmap paint's geometry.
    const auto info = gradientContextInfoForPlanesInObjectRepresentation(received, representation.get());
    const auto values = snapshot();
    // The first plane receives the new picture; the second is the one it stands for and supplies
    // the rect and the compositing choice.
    const auto paint = [&](const BitmapPlanePointer& plane, const PlanePointer& receivedPlane) {
        if (!values || !values->gradient) {
            plane->setImageDescriptor(nullptr);
            return;
        }
        // The old picture is replaced outright when the gradient is opaque or when the received
        // plane does not call for source-atop compositing. Otherwise the gradient is blended with
        // what is there.
        const bool replace = willCompletelyReplaceContentIfDrawnAsPathDrawModifier() ||
                             !shouldSourceAtopCompositeToCurrentStateOfPlanesWhenFillingInObjectRepresentation(
                                 {receivedPlane}, representation);
        // The record is copied before its mask rect is adjusted, so a rect filled in for one plane
        // does not reach the other planes through the shared record.
        const platform::Rect r = receivedPlane->rect();
        // A zero mask rect: the gradient spans the plane's own rect.
        auto geometry = platform::copyAs<MNFillWithGradientFilterContextInfo>(info);
        if (geometry->objectMaskRect() == platform::Rect(0, 0, 0, 0))
            geometry->setObjectMaskRect(r);
        platform::Point start;
        platform::Point end;
        startAndEndPointForContextInfo(geometry.get(), start, end);
        repaintBitmapPlaneOverItsPicture(
            plane, replace, &compositor, [&](platform::GraphicsContext& context, int width, int, platform::BlendMode blend) {
                // Written as a negated comparison so that a NaN width is turned away along with
                // zero and negative ones; the width is the divisor of the next step.
                if (!(r.size.width > 0))
                    return;
                // Pixels per canvas point, taken from the width and used for both axes. A bitmap
                // 400 pixels wide for a rect of 200 points gives 2; a start at x 110 in a plane
                // whose origin is at x 10 then lands on pixel 200.
                const double s = width / r.size.width;
                values->gradient->drawInRectFromPointToPointInContextIsVectorWithBlendModeAndColorModifiers(
                    platform::Rect(0, 0, r.size.width * s, r.size.height * s),
                    platform::Point((start.x - r.origin.x) * s, (start.y - r.origin.y) * s),
                    platform::Point((end.x - r.origin.x) * s, (end.y - r.origin.y) * s), context, false, blend, {});
            });
    };
    return replacePlanesOneByOneInObjectRepresentation(representation, dirtyContent, renderingMode, info, true, paint);
}

// --- Draw modifier ---------------------------------------------------------------------------------

void MNFillWithGradientFilter::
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
    platform::Point start;
    platform::Point end;
    // A context of another class casts to null and leaves both points at (0, 0).
    startAndEndPointForContextInfo(dynamic_cast<const MNFillWithGradientFilterContextInfo*>(contextInfo.get()), start, end);
    // The gradient rect starts at (0, 0) of the plane, so the canvas points have to be shifted by
    // the plane's origin: x 110 in a plane at x 10 becomes 100. The alpha is passed on, not
    // multiplied in here.
    const platform::Rect p = plane.rect();
    context
        .fillPathWithLinearGradientWithGradientRectFromGradientStartPointToGradientEndPointWithAdditionalMultipliedAlphaWithBlendModeAndColorModifiers(
            path, values->gradient, platform::Rect(0, 0, p.size.width, p.size.height),
            platform::Point(start.x - p.origin.x, start.y - p.origin.y), platform::Point(end.x - p.origin.x, end.y - p.origin.y),
            alpha, blendMode, modifiers);
}

// The bitmap paint asks this too. Without a gradient the answer must be false, since nothing would
// be drawn over the content that is given up.
bool MNFillWithGradientFilter::willCompletelyReplaceContentIfDrawnAsPathDrawModifier() const
{
    const auto values = snapshot();
    return values && values->gradient && values->gradient->isOpaque();
}

std::string MNFillWithGradientFilter::svgGradientIdentifierForPathPlane(const MNCompositorObjectRepresentationPathPlane& plane) const
{
    // Serial 7 and plane identifier 42 give "g7-42", so two planes painted by the same fill get
    // definitions of their own.
    return fmt::format("g{}-{}", serialNumber(), plane.globalUniqueIdentifier());
}

std::optional<_xmlNode*> MNFillWithGradientFilter::
    alternateSVGXMLForPathPlaneSVGNodeForPathPlaneAndObjectRepresentationWithContextInfoWithZoomFactorWithColorModifiersWithCompositorAndReturnArrayOfDefsSVGXMLNodes(
        _xmlNode* node, MNCompositorObjectRepresentationPathPlane& plane, const std::shared_ptr<MNCompositorBaseObjectRepresentation>&,
        const std::shared_ptr<platform::Object>& contextInfo, double, const MNColorModifierList& colorModifiers, MNCompositor* compositor,
        std::vector<_xmlNode*>& defs)
{
    // With nothing to paint, the node goes back unchanged. A null node comes back as an optional
    // holding null, which is not the same as an empty optional.
    const auto values = snapshot();
    if (!node || !values || !values->gradient)
        return node;
    // Inside a written document the compositor numbers the ids, so files repeat byte for byte.
    const std::string identifier =
        compositor ? compositor->svgDefinitionIdentifierWithPrefixForOwnerAndPlane("g", serialNumber(), plane.globalUniqueIdentifier())
                   : svgGradientIdentifierForPathPlane(plane);
    platform::Point start;
    platform::Point end;
    startAndEndPointForContextInfo(dynamic_cast<const MNFillWithGradientFilterContextInfo*>(contextInfo.get()), start, end);
    // The percentages refer to the plane's rect, not to the mask: a start at x 110 in a plane at x
    // 10 with a width of 200 gives 50 percent.
    const platform::Rect p = plane.rect();
    if (_xmlNode* definition =
            values->gradient->linearSVGGradientXMLDefsWithIDAndX1StringAndY1StringAndX2StringAndY2StringWithColorModifiers(
                identifier, percentOf(start.x - p.origin.x, p.size.width), percentOf(start.y - p.origin.y, p.size.height),
                percentOf(end.x - p.origin.x, p.size.width), percentOf(end.y - p.origin.y, p.size.height), colorModifiers))
        defs.push_back(definition);
    // The reference must use the very identifier given to the definition above. xmlSetProp
    // replaces an existing "fill" attribute and copies the text, so the local string may go out of
    // scope.
    const std::string reference = "url(#" + identifier + ")";
    xmlSetProp(node, reinterpret_cast<const xmlChar*>("fill"), reinterpret_cast<const xmlChar*>(reference.c_str()));
    return node;
}

// --- Decoding -----------------------------------------------------------------------------------------

void MNFillWithGradientFilter::initWithCoder(platform::KeyedUnarchiver& coder)
{
    MNBaseFillFilter::initWithCoder(coder);
    // The archive holds the gradient's palette already; the style may still be being read.
    attachGradient(coder.decodeObjectOfClass<MNGradient>("gradient"), false);
    // The presence of this key alone decides which form is read; when it is there, stored points
    // are ignored.
    if (coder.containsValueForKey("direction")) {
        // An older document: the points follow from the angle once the object is known.
        const float angle = coder.decodeFloat("direction");
        MNGradientSingleObjectToolsModeAdaptor::prepareForPostponedDecodeWithDirectionAndObjectForGradient(
            std::isfinite(angle) ? angle : 0.0, this);
    } else {
        // The points go straight into the fields, so nothing updates the snapshot until it is
        // marked stale below.
        m_gradientRelativeStartPoint = MNGradientEffectSupport::finitePoint(coder.decodePoint("gradientRelativeStartPoint"));
        m_gradientRelativeEndPoint = MNGradientEffectSupport::finitePoint(coder.decodePoint("gradientRelativeEndPoint"));
    }
    markSnapshotStale();
}
