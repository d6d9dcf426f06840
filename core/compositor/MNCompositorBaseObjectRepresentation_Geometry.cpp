// Plane templates, mask placement, outlines of plane lists and the pixel-aligned copies.

#include "core/compositor/MNCompositorBaseObjectRepresentation.h"

#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseObject.h"
#include "core/objects/MNEmbeddedDocumentObject.h"
#include "core/objects/MNInstanceObject.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlaneBaseCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/render/MNDrawingContextProvider.h"

#include "platform/graphics/Path.h"

#include <cmath>

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;

// --- Templates --------------------------------------------------------------------------------

MNCompositorBaseObjectRepresentation::PlanePointer MNCompositorBaseObjectRepresentation::
    findOrCreatePlaneForIdentifierAndCopyPropertiesFromOtherPlaneForResponsibleCreatorAndResetImageOrPathDescriptorsToDefaultReplaceCombinePlaneWithBitmapPlane(
        const std::string& identifier, const PlanePointer& templatePlane,
        const std::shared_ptr<platform::Object>& responsibleCreator, bool reset, bool combineToBitmap)
{
    // Every caller passes a template: its class decides the result's class.
    if (!templatePlane)
        return nullptr;
    // The lookup also marks the plane as used, so a plane that is kept here survives the removal
    // of unused planes at the end of the pass.
    PlanePointer existing = findPlaneAndMarkUsed(identifier);

    const bool templateIsCombine = std::dynamic_pointer_cast<CombinePlane>(templatePlane) != nullptr;
    // Compares the class object itself, so only a plain combine plane is turned into a bitmap. A
    // template of a class derived from it stays on the combine path even when the caller asks for
    // the conversion.
    const bool wantBitmap = combineToBitmap && templateIsCombine &&
                            &templatePlane->objectClass() == &CombinePlane::classInfo();
    const platform::ClassInfo& wanted = wantBitmap ? BitmapPlane::classInfo() : templatePlane->objectClass();

    PlanePointer result;
    // Reuse needs both a fitting class (the wanted one or a subclass) and the same creator,
    // compared by pointer. The creator matters because unused planes are removed per creator: a
    // plane kept under another creator would be cleaned up with the wrong group.
    if (existing && existing->objectClass().isSubclassOf(wanted.name()) &&
        existing->responsibleCreator() == responsibleCreator) {
        result = existing;
    } else {
        // The store finds planes by identifier, so the misfit has to leave before a new plane is
        // added under the same name.
        if (existing)
            removePlane(existing);
        if (wantBitmap || std::dynamic_pointer_cast<BitmapPlane>(templatePlane))
            result = BasePlane::create<BitmapPlane>(sharedRepresentation(), identifier, responsibleCreator);
        else if (std::dynamic_pointer_cast<PathPlane>(templatePlane))
            result = BasePlane::create<PathPlane>(sharedRepresentation(), identifier, responsibleCreator);
        else if (templateIsCombine)
            result = BasePlane::create<CombinePlane>(sharedRepresentation(), identifier, responsibleCreator);
        else
            result = BasePlane::create<BasePlane>(sharedRepresentation(), identifier, responsibleCreator);
        // A plane made in the middle of a pass was not there when the pass began, so it gets the
        // begin notice here, before it joins the store.
        if (m_isCurrentlyUpdating)
            result->objectRepresentationWillBeginUpdate();
        addPlane(result);
    }

    // These properties follow the template on each call, for reused planes too and whatever the
    // reset argument says. Only the image or path below can be kept.
    result->setRect(templatePlane->rect());
    result->setOpacity(templatePlane->opacity());
    result->setBlendMode(templatePlane->blendMode());
    result->setTypeFlags(templatePlane->typeFlags());
    result->setSorting(templatePlane->sorting());
    result->setAntiAliasingGroupIdentifier(templatePlane->antiAliasingGroupIdentifier());

    if (auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(result)) {
        // Without reset, a bitmap that already has an image keeps it together with its scale and
        // transform, which belong to that image. This lets a producer keep its processed image,
        // and it spares the rendering of a combine template below.
        if (!reset && bitmap->imageDescriptor())
            return result;
        if (auto source = std::dynamic_pointer_cast<BitmapPlane>(templatePlane)) {
            bitmap->setImageDescriptor(source->imageDescriptor());
            bitmap->setContentsScale(source->contentsScale());
            bitmap->setImageTransform(source->imageTransform());
        } else if (templateIsCombine) {
            // A combine plane holds commands and no image, so its result is rendered into one
            // here. The image carries no transform of its own, hence the identity set below.
            bitmap->setImageDescriptor(templatePlane->createImageDescriptor());
            const auto& owner = templatePlane->objectRepresentation();
            // The scale comes from the representation that owns the template, which need not be
            // this one. A template without an owner gives 0.
            bitmap->setContentsScale(owner ? owner->effectiveContentsScale() : 0);
            bitmap->setImageTransform(platform::AffineTransform::identity());
        }
    } else if (auto path = std::dynamic_pointer_cast<PathPlane>(result)) {
        if (auto source = std::dynamic_pointer_cast<PathPlane>(templatePlane)) {
            // Without reset, the path is filled in only when the plane has none, so an outline
            // that a producer has already altered stays. The clip rect and the drawing settings
            // below are taken over in both cases.
            if (reset || !path->pathDescriptor())
                path->setPathDescriptor(source->pathDescriptor());
            path->setPathClipRect(source->pathClipRect());
            path->setDrawPathDescriptorIfNoPathCanCompletelyReplace(source->drawPathDescriptorIfNoPathCanCompletelyReplace());
            path->addPathDrawModifiersAndPathDrawModifiersColorModifiersFromOtherPlane(*source);
        }
    } else if (auto combine = std::dynamic_pointer_cast<CombinePlane>(result)) {
        if (auto source = std::dynamic_pointer_cast<CombinePlane>(templatePlane)) {
            CombinePlane::CommandList commands;
            // Each command is copied, so that changing the commands of the new plane leaves the
            // template's own commands alone. The list is replaced as a whole on each call, with or
            // without reset.
            for (const auto& command : source->combinePlaneCommands())
                commands.push_back(platform::copyAs<MNCompositorObjectRepresentationCombinePlaneBaseCommand>(command));
            combine->setCommands(commands);
        }
    }
    return result;
}

// --- Mask placement ---------------------------------------------------------------------------

namespace {

// How one entry of an instance chain places what it shows: the source's transform and local
// rect, and the showing object's. Entries that are neither instances nor embedded documents
// map the unit square onto itself.
struct ChainPlacement {
    // The defaults matter: an entry that is neither an instance nor an embedded document returns
    // them untouched, and placementOf then works out to the identity, so such an entry moves
    // nothing.
    platform::AffineTransform rootTransform = platform::AffineTransform::identity();
    platform::Rect rootRect{0, 0, 1, 1};
    platform::AffineTransform objectTransform = platform::AffineTransform::identity();
    platform::Rect objectRect{0, 0, 1, 1};
};

// Both rects are untransformed mask rects, asked for without an additional transform. The effect
// of outer instances is left out here, because additionalTransformFromSuperInstances chains the
// entries itself.
ChainPlacement placementOfChainEntry(const MNBaseObject& shower)
{
    ChainPlacement placement;
    if (auto instance = dynamic_cast<const MNInstanceObject*>(&shower)) {
        if (const auto& root = instance->rootObjectOfInstance()) {
            placement.rootTransform = root->maskTransform();
            placement.rootRect = root->untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
        } else {
            // An instance without a root has nothing to place. The empty rect makes placementOf
            // return no value before it would invert this all-zero matrix, and its callers then
            // fall back to the identity.
            placement.rootTransform = platform::AffineTransform{0, 0, 0, 0, 0, 0};
            placement.rootRect = platform::Rect(0, 0, 0, 0);
        }
    } else if (auto embedded = dynamic_cast<const MNEmbeddedDocumentObject*>(&shower)) {
        // The embedded canvas starts at the origin and has no transform of its own, so
        // rootTransform keeps the identity and only the size is needed.
        placement.rootRect = platform::Rect(platform::Point(0, 0), embedded->embeddedCanvasSize());
    } else {
        return placement;
    }
    placement.objectTransform = shower.maskTransform();
    placement.objectRect = shower.untransformedMaskRectWithAdditionalSuperTransform(std::nullopt);
    return placement;
}

std::optional<platform::AffineTransform> placementOf(const MNBaseObject& shower)
{
    const ChainPlacement p = placementOfChainEntry(shower);
    // Written as a negated "greater than" so that NaN sizes are turned away along with zero and
    // negative ones. The root sizes are divisors below.
    if (!(p.rootRect.size.width > 0) || !(p.rootRect.size.height > 0) || !(p.objectRect.size.width > 0) ||
        !(p.objectRect.size.height > 0))
        return std::nullopt;
    // transformConcat applies its first argument first, so the steps read in the order in which
    // they act on a point. The first three undo the root's transform and bring its rect to the
    // unit square: with a root rect of (10, 20, 100, 50), the point (60, 45) becomes (50, 25) and
    // then (0.5, 0.5).
    platform::AffineTransform m = platform::transformInvert(p.rootTransform);
    m = platform::transformConcat(m, platform::transformMakeTranslation(-p.rootRect.origin.x, -p.rootRect.origin.y));
    m = platform::transformConcat(m, platform::transformMakeScale(1 / p.rootRect.size.width, 1 / p.rootRect.size.height));
    m = platform::transformConcat(m, platform::transformMakeTranslation(-p.objectRect.origin.x, -p.objectRect.origin.y));
    m = platform::transformConcat(m, platform::transformMakeScale(p.objectRect.size.width, p.objectRect.size.height));
    return platform::transformConcat(m, p.objectTransform);
}

} // namespace

// Has to run again whenever the object's or its root's geometry may have changed, and before
// nested representations ask, because they read the stored value without checking its age.
void MNCompositorBaseObjectRepresentation::updatePlacementAsInstanceChainEntry()
{
    // A missing object or an empty rect is stored as the identity, so after this call the optional
    // is filled in each case and the getter no longer computes.
    m_placementAsInstanceChainEntry =
        m_object ? placementOf(*m_object).value_or(platform::AffineTransform::identity()) : platform::AffineTransform::identity();
}

platform::AffineTransform MNCompositorBaseObjectRepresentation::placementAsInstanceChainEntry() const
{
    if (m_placementAsInstanceChainEntry)
        return *m_placementAsInstanceChainEntry;
    // Before the first update the value is worked out on each call and not stored, since the
    // method is const.
    return m_object ? placementOf(*m_object).value_or(platform::AffineTransform::identity())
                    : platform::AffineTransform::identity();
}

platform::AffineTransform MNCompositorBaseObjectRepresentation::additionalTransformFromSuperInstances() const
{
    // For a chain of A (outer) and B (inner), the result is A after the first step and "B, then A"
    // after the second. An empty chain leaves the identity, and null entries are skipped.
    platform::AffineTransform result = platform::AffineTransform::identity();
    // Outer entries come first in the chain and act last on a point.
    for (const auto& entry : m_instanceChain)
        if (entry)
            result = platform::transformConcat(entry->placementAsInstanceChainEntry(), result);
    return result;
}

platform::Rect MNCompositorBaseObjectRepresentation::maskPlaneRect() const
{
    if (!m_object)
        return platform::Rect();
    const platform::AffineTransform extra = additionalTransformFromSuperInstances();
    // An identity is passed on as "no transform", which spares the object the work of applying it.
    const MNBaseObject::OptionalTransform transform =
        platform::transformIsIdentity(extra) ? MNBaseObject::OptionalTransform() : MNBaseObject::OptionalTransform(extra);
    // Negative insets grow the rect on all four sides: (10, 10, 20, 20) becomes (9, 9, 22, 22).
    return platform::rectInset(m_object->transformedMaskRectWithAdditionalTransformToApply(transform), -1, -1);
}

std::shared_ptr<MNPathDescriptor> MNCompositorBaseObjectRepresentation::
    tranformPathDescriptorFromObjectMaskPathDescriptorToPlaneSpaceWithAdditionalTransform(
        const std::shared_ptr<MNPathDescriptor>& path, const platform::AffineTransform* additionalTransform) const
{
    // Note that the path is changed in place and the same pointer is returned, here and at the
    // end. A caller that still needs the mask-space path has to pass a copy.
    if (!path || !m_object)
        return path;
    const MNBaseObject::OptionalTransform extra =
        additionalTransform && !platform::transformIsIdentity(*additionalTransform)
            ? MNBaseObject::OptionalTransform(*additionalTransform)
            : MNBaseObject::OptionalTransform();
    const platform::Size size =
        m_object->transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(extra, 1.0, nullptr);
    // This rect is built with the representation's own instance chain and not with the argument.
    // The two agree when the caller passes the result of additionalTransformFromSuperInstances.
    const platform::Rect planeRect = maskPlaneRect();
    const platform::Rect local = m_object->untransformedMaskRectWithAdditionalSuperTransform(extra);
    const double scale = effectiveContentsScale();
    const platform::AffineTransform t1 =
        m_object
            ->transformFromRequestedMaskSizeToLocalUntransformedMaskRectWithTransformedSizeToRequestMaskWithAdditionalTransformAndContentsScaleForCompositor(
                local, size, extra, scale, nullptr);
    const platform::AffineTransform t2 =
        m_object
            ->transformFromUntransformedMaskRectToCanvasTransformedRectWithObjectMaskTransformAndAdditionalTransformAndContentsScaleForCompositor(
                planeRect, m_object->maskTransform(), extra, 1.0, nullptr);
    // T2 ends in the frame of the rect it is given: subtracting the plane rect's origin gives
    // plane space.
    path->transformPathWithAffineTransform(platform::transformConcat(t1, t2));
    return path;
}

bool MNCompositorBaseObjectRepresentation::areAllPlanesPathPlanes(const PlaneList& planes) const
{
    // Without this test an empty list would pass the loop and count as "all paths".
    if (planes.empty())
        return false;
    for (const auto& plane : planes)
        if (!std::dynamic_pointer_cast<PathPlane>(plane))
            return false;
    return true;
}

// Follows bitmap planes down to the planes they stand for, at any depth. If bitmap A represents
// path P and bitmap B, and B represents path Q, the answer for A is P and Q. No value means that
// the plane is no bitmap or represents nothing; an empty list means that each candidate was left
// out by its type flags. The recursion relies on the representing links having no cycle.
std::optional<MNCompositorBaseObjectRepresentation::PlaneList>
MNCompositorBaseObjectRepresentation::findBestRepresentingPlanesForPlane(const PlanePointer& plane) const
{
    if (!std::dynamic_pointer_cast<BitmapPlane>(plane))
        return std::nullopt;
    const auto representing = plane->representingPlanes();
    if (representing.empty())
        return std::nullopt;
    PlaneList result;
    for (const auto& candidate : representing) {
        if (candidate->typeFlags() & BasePlane::kTypeFlagsLeftOutOfOutlines)
            continue;
        const auto sub = findBestRepresentingPlanesForPlane(candidate);
        // A candidate that cannot be resolved further stands for itself.
        if (sub && !sub->empty())
            result.insert(result.end(), sub->begin(), sub->end());
        else
            result.push_back(candidate);
    }
    return result;
}

std::string MNCompositorBaseObjectRepresentation::pixelAlignCollapsedPlaneIdentifierForPlane(const BasePlane& plane)
{
    // Derived from the source plane's identifier alone, so the next pass finds the same copy again
    // and updates it.
    return "PixelAlignCollapse " + plane.identifier();
}

// --- Rects and outlines -----------------------------------------------------------------------

platform::Rect MNCompositorBaseObjectRepresentation::unionRectOfAllPlanes(const PlaneList& planes)
{
    platform::Rect result(0, 0, 0, 0);
    for (const auto& plane : planes) {
        if (!plane)
            continue;
        // The all-zero rect means "nothing collected yet". Joining it like a real rect would pull
        // the origin into the result: a single plane at (10, 10, 5, 5) would give (0, 0, 15, 15).
        result = result == platform::Rect(0, 0, 0, 0) ? plane->rect() : platform::rectUnion(result, plane->rect());
    }
    return result;
}

platform::Rect MNCompositorBaseObjectRepresentation::snapRectOutwardToPixelsAtScale(const platform::Rect& rect,
                                                                                     double t)
{
    if (!(t > 0))
        return rect;
    // The fraction of a pixel by which the origin lies past the pixel edge before it. Using floor
    // keeps this in the range from 0 up to 1 for negative origins too: -0.3 at scale 1 gives 0.7,
    // and the origin moves to -1.
    const double fx = rect.origin.x * t - std::floor(rect.origin.x * t);
    const double fy = rect.origin.y * t - std::floor(rect.origin.y * t);
    // The size takes up the fraction the origin moved by, so the far edge is not cut. At scale 2,
    // x 10.3 and width 5.5 give a fraction of 0.6, an origin of 10 and a width of ceil(11.6) / 2 =
    // 6, which reaches 16 and covers 15.8. Rounding to float before ceil drops tiny double errors,
    // so 12.000000001 stays 12 pixels and does not become 13.
    return platform::Rect(rect.origin.x - fx / t, rect.origin.y - fy / t,
                          double(std::ceil(float(rect.size.width * t + fx))) / t,
                          double(std::ceil(float(rect.size.height * t + fy))) / t);
}

std::shared_ptr<MNPathDescriptor> MNCompositorBaseObjectRepresentation::
    outlineDescriptorToBeUsedForFiltersFromPlanesSubstitutePlanesWithoutPathSubstitutePlanesWithoutPathByTraversingRepresentedPlanesOnlyUseFullyOpaquePlanesWithFlatnessAndReturnRectOfAllPlanes(
        const PlaneList& planes, bool, bool traverse, bool onlyOpaque, double flatness, platform::Rect* rectOfAllPlanes)
{
    PlaneList collected;
    for (const auto& plane : planes) {
        const auto substitutes = plane->planesToUseToApproximateOutlineBySubstitutingSelfWithRepresentingPlanes(traverse);
        // One plane without a usable substitute gives up the whole outline, since a partial one
        // would miss part of the object. In that case rectOfAllPlanes is not written, so callers
        // must check the result before reading it.
        if (!substitutes || substitutes->empty())
            return nullptr;
        collected.insert(collected.end(), substitutes->begin(), substitutes->end());
    }
    return MNCompositor::
        combinePlanesInPathDescriptorAndReturnRectFromAllPlanesAndSubstituteCombinePlanesWithApproximateOutlineAndSubstituteOtherPlanesWithOutlineOnlyUseFullyOpaquePlanesWithFlatnessIfRequired(
            collected, rectOfAllPlanes, false, false, onlyOpaque, flatness);
}

// Runs the same substitution test as the outline method above, but without combining any paths, so
// a caller can ask first at less cost. An empty list answers true.
bool MNCompositorBaseObjectRepresentation::
    canCreateOutlineDescriptorToBeUsedForFiltersFromPlanesWithoutSubstitutingWithRectButSubstitutingWithRepresentingPlanes(
        const PlaneList& planes, bool substitute)
{
    for (const auto& plane : planes) {
        const auto substitutes = plane->planesToUseToApproximateOutlineBySubstitutingSelfWithRepresentingPlanes(substitute);
        if (!substitutes || substitutes->empty())
            return false;
    }
    return true;
}

// --- Pixel-aligned copies ---------------------------------------------------------------------

void MNCompositorBaseObjectRepresentation::postProcessForPixelAlignedMode()
{
    const auto compositor = this->compositor();
    if (!compositor || compositor->renderingMode() != BasePlane::kRenderingModePixelAligned)
        return;
    // Collected first and handled in a second loop, because that loop adds planes to the store and
    // m_planes must not grow while it is being walked.
    PlaneList candidates;
    for (const auto& plane : m_planes) {
        // Skips the copies made by earlier passes; otherwise each pass would make copies of
        // copies.
        if (plane->typeFlags() & BasePlane::kTypeFlagPixelAligned)
            continue;
        const auto representer = plane->alreadyRepresentedByPlane();
        const bool visible = plane->isCopyForPresentation() ? plane->hackIsVisibleForCopies() : !representer;
        // A plane that is hidden only because its aligned copy stands in for it still counts, so
        // that the copy is refreshed with the plane's present content.
        const bool standsInForCopy = representer && (representer->typeFlags() & BasePlane::kTypeFlagPixelAligned);
        if (!visible && !standsInForCopy)
            continue;
        if (auto bitmap = std::dynamic_pointer_cast<BitmapPlane>(plane))
            if (platform::transformIsIdentity(bitmap->imageTransform()))
                continue;
        candidates.push_back(plane);
    }
    for (const auto& plane : candidates) {
        const std::string identifier = pixelAlignCollapsedPlaneIdentifierForPlane(*plane);
        const platform::Rect rect = snapRectOutwardToPixelsAtScale(plane->rect(), 1.0);
        const std::int32_t contextType = MNBaseDrawingContext::kTypeCoreGraphics;
        compositor->commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
        const platform::Size maximum = MNDrawingContextProvider::maximumDrawingContextSizeForType(contextType);
        // Shrinks the image evenly when the rect exceeds the largest context. For a maximum of
        // 8192 by 8192 and a rect of 16384 by 4096, the factors are 0.5 and 2, and the smaller
        // one, 0.5, is used for both axes.
        double scale = 1.0;
        if (maximum.width < rect.size.width || maximum.height < rect.size.height)
            scale = std::min(maximum.width / rect.size.width, maximum.height / rect.size.height);
        std::shared_ptr<MNImageDescriptor> image;
        // A maximum size of 0 makes the scale 0 and nothing can be drawn. The copy is then still
        // set up, with a null image and a scale of 1.
        if (scale > 0)
            image = compositor->
                compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                    {plane}, rect, std::nullopt, scale, contextType);
        else
            scale = 1.0;
        auto copy = std::dynamic_pointer_cast<BitmapPlane>(planeForIdentifier(identifier));
        if (copy) {
            // A reused copy may carry outline marks from an earlier pass, so they are cleared
            // before it is used again.
            copy->setShouldBeUsedInOutlineForObjectIdentifiers(std::nullopt);
        } else {
            copy = BasePlane::create<BitmapPlane>(sharedRepresentation(), identifier, sharedRepresentation());
            addPlane(copy);
        }
        copy->setRepresentingPlanes({plane});
        copy->setRect(rect);
        // Replaces the flags as a whole and does not take over those of the source. This flag is
        // what the first loop looks for when it skips copies and when it recognises planes that
        // have one.
        copy->setTypeFlags(BasePlane::kTypeFlagPixelAligned);
        // Taking the source's sorting and z order puts the copy at the same place in the stack as
        // the plane it stands for.
        copy->setSorting(plane->sorting());
        copy->setZOrder(plane->zOrder());
        copy->setBlendMode(plane->blendMode());
        copy->setImageDescriptor(image);
        copy->setContentsScale(scale);
    }
}
