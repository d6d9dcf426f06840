// The pile's render entry and its three planes: the filled pile, its inner shadow (the pile's
// own picture blurred, recoloured where the blur leaves it uncovered) and the combine plane that
// clips the shadow to the pile.

#include "core/filters/paths/MNBaseSlotBasedPathGeneratorFilter.h"

#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/filters/MNColorFillDrawModifier.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include <algorithm>
#include <cmath>

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;
using Representation = MNCompositorBaseObjectRepresentation;

namespace {

// The plane of an earlier pass under the identifier, marked used; else a new one (`made`).
template <class Plane>
std::shared_ptr<Plane> foundOrMadePlane(const std::shared_ptr<Representation>& representation, const std::string& identifier,
                                        const std::shared_ptr<platform::Object>& creator, bool& made)
{
    // A plane of another type under this identifier fails the cast and is treated as not found.
    if (auto found = std::dynamic_pointer_cast<Plane>(representation->findPlaneAndMarkUsed(identifier)))
        return found;
    // Set on creation and otherwise left alone, so the caller has to start it at false.
    made = true;
    auto plane = BasePlane::create<Plane>(representation, identifier, creator);
    // A plane created in the middle of an update is told of the update before it joins the
    // representation.
    if (representation->isCurrentlyUpdating())
        plane->objectRepresentationWillBeginUpdate();
    representation->addPlane(plane);
    return plane;
}

// The scale lowered until a picture of the rect fits the largest context of the type.
double scaleFittingContext(const platform::Rect& rect, double scale, std::int32_t contextType)
{
    // One factor serves both directions, so the picture keeps its proportions. A 1000 by 500 rect
    // at scale 2 against a largest context of 1000 by 4000 needs min(0.5, 4), which lowers the
    // scale to 1.
    const platform::Size maximum = MNDrawingContextProvider::maximumDrawingContextSizeForType(contextType);
    const double width = rect.size.width * scale;
    const double height = rect.size.height * scale;
    if (width > maximum.width || height > maximum.height)
        scale *= std::min(maximum.width / width, maximum.height / height);
    return scale;
}

bool isFiniteRect(const platform::Rect& r)
{
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

} // namespace

platform::Rect MNBaseSlotBasedPathGeneratorFilter::planeRectForBoundsWithSettings(const platform::Rect& bounds,
                                                                                 const Settings& settings,
                                                                                 const MNCompositor* compositor)
{
    if (!compositor)
        return platform::Rect();
    // A negative inset grows the rect on all sides, and the ripple adds room at the top alone.
    // Bounds (0, 0, 100, 40) with height 10 and random height 2 become (-10, -10, 120, 62) before
    // pixel alignment.
    platform::Rect rect = platform::rectInset(bounds, -settings.values.height, -settings.values.height);
    rect.size.height += settings.values.randomHeight;
    return pixelAlignedRectForCompositor(rect, compositor);
}

MNBasePathModifyingFilter::PlaneList MNBaseSlotBasedPathGeneratorFilter::
    alternateCombinedPathDescriptorAndReturnPlanesOfPathPlanesWithOriginalTopLevelPlanesOfObjectRepresentationWithBoundsOfAllPlanesToAlternateAndGeometryIsDirtyAndContentIsDirtyWithRenderingModeAndContentsScale(
        const PathPointer& outline, const PlaneList&, const PlaneList&, const RepresentationPointer& representation,
        const platform::Rect& bounds, bool geometryIsDirty, bool contentIsDirty, std::int32_t renderingMode,
        double contentsScale)
{
    if (!representation)
        return {};
    // Not const, because making the planks may widen the slot width; the simulation and the path
    // must then work with that same width.
    Settings settings = renderSettings();
    const auto compositor = representation->compositor();
    const platform::Rect rect = planeRectForBoundsWithSettings(bounds, settings, compositor.get());
    // Bounds that are infinite or not a number end the pass before any plane is looked up or made.
    if (!isFiniteRect(rect))
        return {};
    // Planes made anew (their predecessors were dropped) need their content whatever the pass.
    const std::string pathIdentifier = Representation::planeIdentifierForFilter(this, 0, PathPlane::classInfo());
    // Has to be asked before the planes are made below, since afterwards the identifier would be
    // found.
    if (!representation->planeForIdentifier(pathIdentifier))
        contentIsDirty = true;
    // Stays null in a pass with clean content, where the path plane keeps the path it already has.
    PathPointer path;
    if (contentIsDirty) {
        // The order matters: slots must exist before they are filled, and the path reads their
        // settled heights. The path holds its own points, so the planks can be torn down once it
        // is built.
        const PlankList planks = generateSlotPlanksFromPathDescriptor(outline, settings);
        simulateSlotPlanks(planks, settings);
        path = generatePathDescriptorFromSlotPlanksWithRectForPlane(planks, settings, rect.origin);
        for (const auto& plank : planks)
            plank->teardown();
    }
    return createPlanesForPathDescriptorWithRectForPlanesAndContentsScaleAndObjectRepresentation(
        path, rect, contentsScale, representation, geometryIsDirty, contentIsDirty, renderingMode);
}

MNBasePathModifyingFilter::PlaneList
MNBaseSlotBasedPathGeneratorFilter::createPlanesForPathDescriptorWithRectForPlanesAndContentsScaleAndObjectRepresentation(
    const PathPointer& path, const platform::Rect& rect, double contentsScale, const RepresentationPointer& representation,
    bool geometryIsDirty, bool contentIsDirty, std::int32_t renderingMode)
{
    if (!representation)
        return {};
    // Needs the filter to be owned by a shared pointer, otherwise shared_from_this() throws.
    const auto creator = std::const_pointer_cast<platform::Object>(shared_from_this());
    bool made = false;
    // The index and class in this identifier must match the lookup in the render entry, which uses
    // it to tell whether the pile has a plane yet.
    auto pathPlane = foundOrMadePlane<PathPlane>(
        representation, Representation::planeIdentifierForFilter(this, 0, PathPlane::classInfo()), creator, made);
    bool bitmapMade = false;
    auto bitmap = foundOrMadePlane<BitmapPlane>(
        representation, Representation::planeIdentifierForFilter(this, 1, BitmapPlane::classInfo()), creator, bitmapMade);
    if (bitmapMade)
        bitmap->setTypeFlags(kPileTypeFlags);
    bool combineMade = false;
    auto combine = foundOrMadePlane<CombinePlane>(
        representation, Representation::planeIdentifierForFilter(this, 2, CombinePlane::classInfo()), creator, combineMade);
    if (combineMade)
        combine->setTypeFlags(kPileTypeFlags);
    // A new plane starts without this filter's path, picture or representing planes, so making any
    // of the three forces the content steps below.
    contentIsDirty = contentIsDirty || made || bitmapMade || combineMade;

    // The pile's paint: a detached colour fill, recoloured every pass from the colour copied
    // for this render (an unchanged colour changes nothing).
    std::shared_ptr<MNColorFillDrawModifier> fill;
    // The fill of an earlier pass is the first modifier on the plane and is used again; an empty
    // list or another kind of modifier leads to a new one.
    if (!pathPlane->pathDrawModifiers().empty())
        fill = std::dynamic_pointer_cast<MNColorFillDrawModifier>(pathPlane->pathDrawModifiers().front());
    if (!fill)
        fill = MNColorFillDrawModifier::make();
    const auto pileColor = m_color.components();
    const Components paint = pileColor ? *pileColor : standardBackgroundColor();
    if (fill) {
        const auto& handle = fill->colorHandle();
        const platform::Color wanted = platform::Color::rgb(paint[0], paint[1], paint[2], paint[3]);
        if (handle && handle->color() && handle->color()->platformColor() != wanted)
            handle->color()->setRAndGAndBAndAFromColorHandle(paint[0], paint[1], paint[2], paint[3], handle);
        pathPlane->addPathDrawModifierWithPathDrawModifierContextInfo(fill, nullptr);
    }
    if (geometryIsDirty || contentIsDirty) {
        // The path's points count from the origin of this rect. When only the geometry changed,
        // the old path is kept and moves along with the new rect.
        pathPlane->setRect(rect);
        pathPlane->setTypeFlags(pathPlane->typeFlags() | kPileTypeFlags);
    }
    // A pile without a path gets a tiny rectangle instead, so that the plane still has a
    // descriptor to draw.
    if (contentIsDirty)
        pathPlane->setPathDescriptor(
            path ? path : MNPathDescriptor::create(platform::Path::fromRect(platform::Rect(0, 0, kPlaceholderSide, kPlaceholderSide))));

    if (contentIsDirty) {
        // The pile is pictured from its own plane, so the paint, rect and path set above must be
        // in place by now. In wireframe mode, or without a compositor, the image stays null.
        std::shared_ptr<MNImageDescriptor> image;
        double scale = contentsScale;
        const auto compositor = representation->compositor();
        if (renderingMode != BasePlane::kRenderingModeWireframe && compositor) {
            // The accelerated context is taken only in optimization mode 1 and outside
            // pixel-aligned rendering; the choice also decides how large the picture may get.
            const std::int32_t contextType =
                compositor->optimizationMode() == 1 && compositor->renderingMode() != BasePlane::kRenderingModePixelAligned
                    ? MNBaseDrawingContext::kTypeAccelerated
                    : MNBaseDrawingContext::kTypeCoreGraphics;
            // Work queued for earlier planes lands before the pile is pictured.
            compositor->commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
            scale = scaleFittingContext(rect, contentsScale, contextType);
            // An empty rect or an unusable scale leaves the shadow without a picture.
            if (scale > 0 && std::isfinite(scale) && rect.size.width > 0 && rect.size.height > 0)
                image =
                    compositor
                        ->compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
                            {pathPlane}, rect, std::nullopt, scale, contextType);
            if (image) {
                // Fetched after the pile was composited. The blur goes in before the recolouring
                // because the latter works on the blurred coverage.
                const auto commands = compositor->commandBufferForRebuildRender();
                // The radius follows the scale, so the softness stays at 3 units of the rect: 6
                // pixels at scale 2.
                image->useMetalToBlurWithRadiusWithCommandBuffer(3 * scale, commands);
                const auto shadow = m_shadowColor.components();
                const Components tint = shadow ? *shadow : standardInnerShadowColor();
                // Source-out puts the colour where the blurred pile does not cover: full outside,
                // fading towards the inside. The tint's red, green and blue are passed on, while
                // its alpha takes no part.
                image->useMetalSourceOutCompositeColorWithRAndGAndBAndAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                    float(tint[0]), float(tint[1]), float(tint[2]), 1.0f, 1.0f, commands,
                    compositor->drawingContextProvider());
            }
        }
        // Set even when null, so a picture from an earlier pass does not linger.
        bitmap->setImageDescriptor(image);
        if (image)
            image->teardown();
        // The scale the picture was really made at, which may be below contentsScale; with the
        // larger one its pixels would not match the rect.
        bitmap->setContentsScale(scale);
    }
    if (geometryIsDirty || contentIsDirty) {
        platform::Rect shadowRect = rect;
        // Moved up by 2, the colour from below the pile reaches into it, so the shadow shows more
        // strongly along the lower edge than along the top.
        shadowRect.origin.y += 2;
        bitmap->setRect(shadowRect);
        combine->setRect(rect);
    }
    // Order counts: the pile is drawn first, then the clip to its shape is set, and the shadow
    // drawn after it shows only inside the pile.
    combine->setCommands({PlanesCommand::initWithPlanesAndCommandType({pathPlane}, PlanesCommand::kDraw),
                          PlanesCommand::initWithPlanesAndCommandType({pathPlane}, PlanesCommand::kClipIn),
                          PlanesCommand::initWithPlanesAndCommandType({bitmap}, PlanesCommand::kDraw)});
    if (contentIsDirty)
        combine->setRepresentingPlanes({bitmap, pathPlane});
    return {pathPlane, bitmap, combine};
}
