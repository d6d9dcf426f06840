#include "core/compositor/MNCompositorObjectRepresentation.h"

#include "core/helpers/HVGeometryHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/model/MNBaseObject.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/graphics/Path.h"

#include <cmath>

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using BitmapPlane = MNCompositorObjectRepresentationBitmapPlane;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;

const platform::ClassInfo& MNCompositorObjectRepresentation::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCompositorObjectRepresentation>("MNCompositorObjectRepresentation",
                                                                 MNCompositorBaseObjectRepresentation::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCompositorObjectRepresentation)

void MNCompositorObjectRepresentation::createUpdateAndRenderPlanes()
{
    const auto& object = this->object();
    if (!object)
        return;
    const bool isPath = object->supportsPathDescriptor();
    const platform::Rect planeRect = maskPlaneRect();

    PlanePointer mask = findPlaneAndMarkUsed(kMaskPlaneIdentifier);
    if (!mask) {
        if (isPath)
            mask = BasePlane::create<PathPlane>(sharedRepresentation(), kMaskPlaneIdentifier, sharedRepresentation());
        else
            mask = BasePlane::create<BitmapPlane>(sharedRepresentation(), kMaskPlaneIdentifier, sharedRepresentation());
        addPlane(mask);
    }
    if (isPath)
        updatePathMask(mask, planeRect);
    else
        updateBitmapMask(mask, planeRect);
}

void MNCompositorObjectRepresentation::updatePathMask(const PlanePointer& plane, const platform::Rect& planeRect)
{
    auto mask = std::dynamic_pointer_cast<PathPlane>(plane);
    if (!mask)
        return;
    const auto& object = this->object();
    const float scale = float(effectiveContentsScale());
    if (!isGeometryCurrent() || !isContentCurrent()) {
        mask->setRect(planeRect);
        mask->setPathClipRect(HVGeometryHelper::scaleRectFactor(
            platform::Rect(0, 0, planeRect.size.width, planeRect.size.height), double(scale)));
    }
    mask->setDrawPathDescriptorIfNoPathCanCompletelyReplace(object->needsToDrawMaskIfNoCompletelyOpaqueMaskReplaceFilterIsPresent());
    mask->setSorting(0);
    mask->setTypeFlags(mask->typeFlags() | BasePlane::kTypeFlagObjectMask);
    if (isContentCurrent())
        return;

    std::shared_ptr<MNPathDescriptor> path;
    const platform::AffineTransform extra = additionalTransformFromSuperInstances();
    const MNBaseObject::OptionalTransform transform =
        platform::transformIsIdentity(extra) ? MNBaseObject::OptionalTransform() : MNBaseObject::OptionalTransform(extra);
    if (object->hasValidMaskRect() && object->supportsPathDescriptor()) {
        const platform::Size size =
            object->transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(transform, 1.0,
                                                                                                           nullptr);
        if (size.width > 0 && size.height > 0) {
            if (auto maskPath = object->finalUntransformedMaskPathDescriptorForMaskSizeWithAdditionalTransformWithBrushApplied(
                    size, transform, true))
                path = tranformPathDescriptorFromObjectMaskPathDescriptorToPlaneSpaceWithAdditionalTransform(maskPath, &extra);
        }
    }
    mask->setPathDescriptor(path);
}

void MNCompositorObjectRepresentation::updateBitmapMask(const PlanePointer& plane, const platform::Rect& planeRect)
{
    auto mask = std::dynamic_pointer_cast<BitmapPlane>(plane);
    if (!mask)
        return;
    const auto& object = this->object();
    const auto compositor = this->compositor();
    mask->setTypeFlags(mask->typeFlags() | BasePlane::kTypeFlagObjectMask);
    mask->setSorting(0);
    const bool geometryOrContentOutOfDate = !isGeometryCurrent() || !isContentCurrent();
    if (geometryOrContentOutOfDate)
        mask->setRect(planeRect);

    std::shared_ptr<MNPathDescriptor> clipPath;
    if (!isContentCurrent() && compositor) {
        const platform::AffineTransform extra = additionalTransformFromSuperInstances();
        const MNBaseObject::OptionalTransform transform = platform::transformIsIdentity(extra)
                                                              ? MNBaseObject::OptionalTransform()
                                                              : MNBaseObject::OptionalTransform(extra);
        const platform::Rect local = object->untransformedMaskRectWithAdditionalSuperTransform(transform);
        double scale = effectiveContentsScale();
        const std::int32_t contextType =
            compositor->optimizationMode() == 1 && compositor->renderingMode() != 1 ? MNBaseDrawingContext::kTypeAccelerated
                                                                                    : MNBaseDrawingContext::kTypeCoreGraphics;
        const platform::Size maximum = MNDrawingContextProvider::maximumDrawingContextSizeForType(contextType);
        const double wantedWidth = scale * planeRect.size.width;
        const double wantedHeight = scale * planeRect.size.height;
        // Never larger than one drawing context: the picture is made at a reduced scale instead.
        if (maximum.width < wantedWidth || maximum.height < wantedHeight)
            scale *= std::min(maximum.width / wantedWidth, maximum.height / wantedHeight);
        const platform::Size size =
            object->transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(transform, scale,
                                                                                                           nullptr);
        auto image =
            object
                ->untransformedMaskImageRefWithMaskSizeWithAdditionalTransformWithColorSpaceWithCompositorAndReturnInvertedImageClipPathDescriptor(
                    platform::Size(std::ceil(float(size.width)), std::ceil(float(size.height))), std::nullopt,
                    compositor->colorSpaceName(), compositor.get(), &clipPath);
        auto rectPath = MNPathDescriptor::create(platform::Path::fromRect(platform::Rect(0, 0, size.width, size.height)));
        const platform::AffineTransform maskTransform = object->maskTransform();
        const auto t1 = [&](double s) {
            return object
                ->transformFromRequestedMaskSizeToLocalUntransformedMaskRectWithTransformedSizeToRequestMaskWithAdditionalTransformAndContentsScaleForCompositor(
                    local, size, transform, s, nullptr);
        };
        const auto t2 = [&](double s) {
            return object
                ->transformFromUntransformedMaskRectToCanvasTransformedRectWithObjectMaskTransformAndAdditionalTransformAndContentsScaleForCompositor(
                    planeRect, maskTransform, transform, s, nullptr);
        };
        const platform::AffineTransform imageTransform = platform::transformConcat(t1(scale), t2(scale));
        const platform::AffineTransform pathTransform = platform::transformConcat(t1(1.0), t2(1.0));
        rectPath->transformPathWithAffineTransform(pathTransform);
        if (clipPath)
            clipPath->transformPathWithAffineTransform(pathTransform);
        mask->setImageDescriptor(image);
        mask->setOutlinePathDescriptorForApproximateOutlineOfPlane(
            platform::copyAs<MNPathDescriptor>(std::static_pointer_cast<platform::Object>(rectPath)));
        mask->setImageTransform(imageTransform);
        mask->setContentsScale(scale);
    }

    if (!clipPath && !(isContentCurrent() && planeForIdentifier(kClipPlaneIdentifier)))
        return;
    auto clip = std::dynamic_pointer_cast<PathPlane>(findPlaneAndMarkUsed(kClipPlaneIdentifier));
    if (!clip) {
        clip = BasePlane::create<PathPlane>(sharedRepresentation(), kClipPlaneIdentifier, sharedRepresentation());
        addPlane(clip);
    }
    if (clipPath)
        clip->setPathDescriptor(clipPath);
    if (geometryOrContentOutOfDate)
        clip->setRect(planeRect);

    auto combine = std::dynamic_pointer_cast<CombinePlane>(findPlaneAndMarkUsed(kCombinePlaneIdentifier));
    if (!combine) {
        combine = BasePlane::create<CombinePlane>(sharedRepresentation(), kCombinePlaneIdentifier, sharedRepresentation());
        combine->setTypeFlags(combine->typeFlags() | BasePlane::kTypeFlagObjectMask);
        addPlane(combine);
    }
    if (!isContentCurrent())
        combine->setCommands({PlanesCommand::initWithPlanesAndCommandType({clip}, PlanesCommand::kClipIn),
                              PlanesCommand::initWithPlanesAndCommandType({mask}, PlanesCommand::kDraw)});
    combine->setRepresentingPlanes({mask, clip});
    if (geometryOrContentOutOfDate)
        combine->setRect(planeRect);
}
