/*
 * Adds the embedding's own planes around the planes that the shown objects produce through their
 * own representations. One lookup finds those representations, and both the dependency check and
 * the plane collection run on it, so a pass waits for exactly the representations whose planes it
 * later hands on. The plane pass then runs in a fixed order: the background plane first, next the
 * gathering of what is visible, last the combine plane that clips it. Planes are found again by
 * their identifiers from pass to pass, and the fill filter is kept alongside them so that colour
 * changes can be noticed.
 */
#include "core/compositor/MNCompositorEmbeddedDocumentObjectRepresentation.h"

#include "core/filters/MNColorFillDrawModifier.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/objects/MNEmbeddedDocumentObject.h"
#include "core/paint/MNColor.h"
#include "core/paint/MNColorHandle.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/graphics/Path.h"

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;

const platform::ClassInfo& MNCompositorEmbeddedDocumentObjectRepresentation::classInfo()
{
    // The function-local static makes registration happen once, on the first call; the base class
    // info is an argument, so it is obtained before this class is built.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCompositorEmbeddedDocumentObjectRepresentation>(
            "MNCompositorEmbeddedDocumentObjectRepresentation", MNCompositorBaseObjectRepresentation::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCompositorEmbeddedDocumentObjectRepresentation)

MNCompositorBaseObjectRepresentation::RepresentationList
MNCompositorEmbeddedDocumentObjectRepresentation::embeddedRepresentations() const
{
    RepresentationList result;
    auto embedded = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(object());
    const auto compositor = this->compositor();
    if (!embedded || !compositor)
        return result;
    // The chain is a copy of this representation's own chain with itself added last. An object
    // shown by two embeddings therefore has a separate representation under each, and the lookup
    // needs the chain in this order to find the right one.
    RepresentationList chain = instantiatedFromInstanceObjectRepresentations();
    chain.push_back(std::static_pointer_cast<MNCompositorBaseObjectRepresentation>(
        std::const_pointer_cast<platform::Object>(shared_from_this())));
    // An object without a representation is skipped, so the result can be shorter than the list of
    // shown objects and indexes into the two need not match.
    for (const auto& shown : embedded->embeddedObjects())
        if (auto representation = compositor->findObjectRepresentationForObjectFromInstanceObjectRepresentations(shown, chain))
            result.push_back(representation);
    return result;
}

MNCompositorBaseObjectRepresentation::RepresentationSet
MNCompositorEmbeddedDocumentObjectRepresentation::unfullfilledDependenciesToOtherObjectRepresentations() const
{
    auto result = MNCompositorBaseObjectRepresentation::unfullfilledDependenciesToOtherObjectRepresentations();
    // With no object, or an invalid one, only the base dependencies count, so a broken embedding
    // doesn't wait for the objects it would show.
    if (!object() || !object()->objectIsValid(nullptr))
        return result;
    // Either stale content or stale geometry is enough to wait: the clip below draws finished
    // planes at their final places.
    for (const auto& representation : embeddedRepresentations())
        if (!representation->isContentCurrent() || !representation->isGeometryCurrent())
            result.insert(representation);
    return result;
}

void MNCompositorEmbeddedDocumentObjectRepresentation::collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(
    PlaneList& planes) const
{
    MNCompositorBaseObjectRepresentation::collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(planes);
    // The base call has already run, so a disabled embedding still goes through the base
    // collection but hands on nothing from the shown document.
    if (!objectShouldBeTreatedAsEnabled())
        return;
    // The call recurses: an embedded document inside the shown one adds its own shown objects'
    // planes in turn.
    for (const auto& representation : embeddedRepresentations())
        representation->collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(planes);
}

void MNCompositorEmbeddedDocumentObjectRepresentation::createUpdateAndRenderPlanes()
{
    MNCompositorBaseObjectRepresentation::createUpdateAndRenderPlanes();
    auto embedded = std::dynamic_pointer_cast<MNEmbeddedDocumentObject>(object());
    const auto compositor = this->compositor();
    if (!embedded || !compositor)
        return;
    // An identity transform is passed on as "no transform" in the size request, while the path
    // conversion below takes the transform itself in both cases.
    const platform::AffineTransform extra = additionalTransformFromSuperInstances();
    const platform::Rect planeRect = maskPlaneRect();
    const MNBaseObject::OptionalTransform transform =
        platform::transformIsIdentity(extra) ? MNBaseObject::OptionalTransform() : MNBaseObject::OptionalTransform(extra);

    // A colour that is fully clear (a canvas without background colour) draws no plane: the
    // fill filter's own default colour would otherwise show.
    const std::optional<platform::Color> background = embedded->embeddedBackgroundColor();
    const bool showBackground = embedded->showBackgroundColorFromEmbeddedDocument() && background && background->alpha() > 0;
    const bool clip = embedded->clipToObjectsContainerSizeOfEmbeddedDocument();

    std::shared_ptr<MNPathDescriptor> clipPath;
    // The path is built only when a plane needs it and the content is out of date. In a
    // geometry-only pass it stays null, and the null checks below leave the path a plane already
    // has in place.
    if ((showBackground || clip) && !isContentCurrent()) {
        // The path is a plain rectangle from (0, 0) with the size the object reports for the mask
        // at the effective scale; the conversion then moves it from mask space into plane space.
        const platform::Size size =
            embedded->transformedSizeToRequestMaskWithAdditionalSuperTransformForContentsScaleForCompositor(
                transform, effectiveContentsScale(), nullptr);
        clipPath = tranformPathDescriptorFromObjectMaskPathDescriptorToPlaneSpaceWithAdditionalTransform(
            MNPathDescriptor::create(platform::Path::fromRect(platform::Rect(0, 0, size.width, size.height))), &extra);
    }
    const auto self = sharedRepresentation();
    // The background and clip planes each get their own copy, so a later change to one plane's
    // path can't reach the other.
    const auto copyOf = [](const std::shared_ptr<MNPathDescriptor>& path) {
        return platform::copyAs<MNPathDescriptor>(std::static_pointer_cast<platform::Object>(path));
    };

    if (showBackground) {
        // Looking the plane up also marks it as used in this pass, which the gathering for the
        // clip relies on: it asks only for used planes.
        auto plane = std::dynamic_pointer_cast<PathPlane>(findPlaneAndMarkUsed(kBackgroundColorPlaneIdentifier));
        if (!plane) {
            plane = BasePlane::create<PathPlane>(self, kBackgroundColorPlaneIdentifier, self);
            plane->setTypeFlags(plane->typeFlags() | BasePlane::kTypeFlagObjectMask);
            addPlane(plane);
        }
        if (!m_backgroundColorFillFilter)
            m_backgroundColorFillFilter = MNColorFillDrawModifier::make();
        const auto handle = m_backgroundColorFillFilter ? m_backgroundColorFillFilter->colorHandle() : nullptr;
        const auto rgb = background->toGenericRGB();
        // Both colours are compared as RGB components, so a background given in another colour
        // space isn't taken for a change by its form alone. Only a real difference rewrites the
        // filter's colour and records a content change; an equal colour leaves the plane's content
        // as it was.
        if (handle && handle->color() && handle->color()->platformColor() != platform::Color::rgb(rgb.components[0], rgb.components[1], rgb.components[2], rgb.components[3])) {
            handle->color()->setRAndGAndBAndAFromColorHandle(rgb.components[0], rgb.components[1], rgb.components[2],
                                                            rgb.components[3], handle);
            recordContentsChangeOfPlane(plane);
        }
        plane->setSorting(1.0);
        if (m_backgroundColorFillFilter)
            plane->addPathDrawModifierWithPathDrawModifierContextInfo(m_backgroundColorFillFilter, nullptr);
        plane->setRect(planeRect);
        if (clipPath)
            plane->setPathDescriptor(copyOf(clipPath));
    } else {
        // Without a background the filter goes too, so showing it again starts from a new filter.
        // The plane isn't looked up on this path and so isn't marked as used.
        m_backgroundColorFillFilter.reset();
    }

    if (!clip)
        return;
    auto combine = std::dynamic_pointer_cast<CombinePlane>(findPlaneAndMarkUsed(kClipCombinePlaneIdentifier));
    if (!combine) {
        combine = BasePlane::create<CombinePlane>(self, kClipCombinePlaneIdentifier, self);
        combine->setTypeFlags(combine->typeFlags() | BasePlane::kTypeFlagObjectMask);
        addPlane(combine);
    }
    // What the combine plane stood for in the last pass shows again until it is taken anew:
    // the visible planes are what it draws now.
    combine->setRepresentingPlanes({});
    // This has to follow the release above and come before the combine plane takes its planes
    // again, since represented planes would not count as visible. The background plane was marked
    // as used earlier, so it can be clipped with the rest.
    PlaneList drawn =
        allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(0, true, true);
    combine->setRect(maskPlaneRect());
    combine->setSorting(2.0);
    auto clipPlane = std::dynamic_pointer_cast<PathPlane>(findPlaneAndMarkUsed(kClipPlaneIdentifier));
    if (!clipPlane) {
        clipPlane = BasePlane::create<PathPlane>(self, kClipPlaneIdentifier, self);
        addPlane(clipPlane);
    }
    clipPlane->setSorting(3.0);
    clipPlane->setRect(planeRect);
    if (clipPath)
        clipPlane->setPathDescriptor(copyOf(clipPath));
    // The combine plane was marked as used before the gathering and may be in the list; drawing it
    // would make it draw itself. The clip plane goes as well, because it only shapes the cut.
    std::erase_if(drawn, [&](const PlanePointer& plane) { return plane == combine || plane == clipPlane; });
    // Order matters: the clip has to be in force before the draw command runs, or the planes would
    // be drawn uncut.
    combine->setCommands({PlanesCommand::initWithPlanesAndCommandType({clipPlane}, PlanesCommand::kClipIn),
                          PlanesCommand::initWithPlanesAndCommandType(drawn, PlanesCommand::kDraw)});
    // The clip plane is represented too, although it isn't drawn, so that it doesn't appear as a
    // filled rectangle of its own.
    PlaneList represented = drawn;
    represented.push_back(clipPlane);
    combine->setRepresentingPlanes(represented);
}

void MNCompositorEmbeddedDocumentObjectRepresentation::teardown()
{
    m_backgroundColorFillFilter.reset();
    MNCompositorBaseObjectRepresentation::teardown();
}
