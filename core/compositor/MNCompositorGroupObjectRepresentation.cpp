/*
 * Turns the finished planes of a group's members into the group's own planes, following each
 * member's combine mode: 0 adds, 1 subtracts, 2 intersects and 3 keeps what only one side covers.
 * Members are folded from first to last, each acting as the right-hand side on the result so far.
 * Where the planes allow it, the combination is made on paths; otherwise a combine plane does it
 * at drawing time with clips, transparency groups or a mask image. The dependency checks hold the
 * group back until its enabled members are current, because it reads their planes. Z orders are
 * given out afterwards from the ranges set for the group, and a changed range makes the geometry
 * stale.
 */
#include "core/compositor/MNCompositorGroupObjectRepresentation.h"

#include "core/model/MNBaseObject.h"
#include "core/model/MNGroupObject.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/compositor/MNCompositor.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"
#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationBitmapPlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlaneImageClipCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlaneTransparencyCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/render/MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"
#include "platform/imaging/Filter.h"

#include <algorithm>
#include <cstdio>
#include <limits>

using BasePlane = MNCompositorObjectRepresentationBasePlane;
using PathPlane = MNCompositorObjectRepresentationPathPlane;
using CombinePlane = MNCompositorObjectRepresentationCombinePlane;
using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;
using TransparencyCommand = MNCompositorObjectRepresentationCombinePlaneTransparencyCommand;
using ImageClipCommand = MNCompositorObjectRepresentationCombinePlaneImageClipCommand;

const platform::ClassInfo& MNCompositorGroupObjectRepresentation::classInfo()
{
    // Held in a function-local static, so the class is registered on the first call and later
    // calls return the same info.
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCompositorGroupObjectRepresentation>("MNCompositorGroupObjectRepresentation",
                                                                      MNCompositorBaseObjectRepresentation::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCompositorGroupObjectRepresentation)

namespace {

// Tells whether a path plane's outline alone describes what it covers, so that geometry can stand
// in for drawing it. Anything below full opacity fails, and so does a modifier that doesn't
// completely replace the content; a plane without modifiers passes on opacity alone.
bool isPurePath(const BasePlane::PlanePointer& plane)
{
    auto path = std::dynamic_pointer_cast<PathPlane>(plane);
    if (!path || path->opacity() != 1.0)
        return false;
    for (const auto& modifier : path->pathDrawModifiers())
        if (!modifier->willCompletelyReplaceContentIfDrawnAsPathDrawModifier())
            return false;
    return true;
}

// A list described by its elements' class names and addresses: another set of plane
// instances gives another text.
std::string describePlanes(const BasePlane::PlaneList& planes)
{
    // Two planes give a text like "(<A: 0x10>, <B: 0x20>)" and an empty list gives "()". The order
    // counts: the same planes in another order give another text, and with it another combine
    // plane.
    std::string text = "(";
    for (std::size_t i = 0; i < planes.size(); ++i) {
        char address[32];
        std::snprintf(address, sizeof address, "%p", static_cast<const void*>(planes[i].get()));
        text += (i ? ", <" : "<") + planes[i]->objectClass().name() + ": " + address + ">";
    }
    return text + ")";
}

// One side of a drawing-time exclusion as a black-and-white picture: white where it covers.
std::shared_ptr<MNImageDescriptor> sideImageForExclude(const BasePlane::PlaneList& planes, const platform::Rect& bounds,
                                                       MNCompositor& compositor)
{
    // The accelerated context is taken only when the optimization mode is 1 and the rendering mode
    // is not 1; every other pairing draws with Core Graphics.
    const std::int32_t contextType = compositor.optimizationMode() == 1 && compositor.renderingMode() != 1
                                         ? MNBaseDrawingContext::kTypeAccelerated
                                         : MNBaseDrawingContext::kTypeCoreGraphics;
    compositor.commitOutstandingCommandBufferIfActiveAndBeginNewCommandBuffer();
    double scale = compositor.contentsScaleToUseForCurrentRenderingPass();
    const platform::Size maximum = MNDrawingContextProvider::maximumDrawingContextSizeForType(contextType);
    const double width = scale * bounds.size.width;
    const double height = scale * bounds.size.height;
    // Never larger than one drawing context.
    if (width > maximum.width || height > maximum.height)
        scale *= std::min(maximum.width / width, maximum.height / height);
    // Written as a negation so that a scale that is not a number is turned away along with zero
    // and negative ones.
    if (!(scale > 0))
        return nullptr;
    auto image = compositor.
        compositeImageFromPlanesIgnoringVisibilityOfPlanesWithRectRebuildObjectRepresentationsBeforeDrawAndBackgroundColorToDrawAndImageScaleWithDrawingContextType(
            planes, bounds, std::nullopt, scale, contextType);
    if (!image)
        return nullptr;
    auto clamp = platform::imaging::Filter::filterWithName("CIColorClamp");
    // The lower limit of 1 lifts red, green and blue to white whatever colour was drawn, while
    // alpha may still run from 0 to 1 and so keeps the shape of the coverage.
    clamp->setValueForKey(platform::imaging::FilterVector{1, 1, 1, 0}, "inputMinComponents");
    clamp->setValueForKey(platform::imaging::FilterVector{1, 1, 1, 1}, "inputMaxComponents");
    image->applyCIFilter(clamp);
    // Black goes behind the picture only after the clamp; filled in earlier, it would have been
    // lifted to white as well and the shape would be lost.
    image->useCIFilterToFillBackgroundWithRGBA(0, 0, 0, 1);
    return image;
}

} // namespace

// --- Combining --------------------------------------------------------------------------------

MNCompositorGroupObjectRepresentation::PlaneList
MNCompositorGroupObjectRepresentation::combineLeftHandPlanesWithRightHandPlanesWithCombineMode(const PlaneList& left,
                                                                                               const PlaneList& right,
                                                                                               std::int32_t mode)
{
    // This representation is both the owner of new planes and their creator. A failed combination
    // comes back as an empty list here, so a caller that must tell failure from an empty result
    // needs the longer call.
    auto result =
        combineLeftHandPlanesWithRightHandPlanesWithCombineModeWithCompositorAndObjectRepresentationWithResponsibleCreator(
            left, right, mode, compositor(), sharedRepresentation(), sharedRepresentation());
    return result ? *result : PlaneList();
}

// Combines two plane lists and returns the planes that stand for the result. Nullopt means there
// was no target or compositor; an empty list is a valid answer, for example for a mode other than
// 1, 2 or 3. Planes of both sides may be marked as represented by a new one, so the call changes
// its inputs as well as the target.
std::optional<MNCompositorGroupObjectRepresentation::PlaneList> MNCompositorGroupObjectRepresentation::
    combineLeftHandPlanesWithRightHandPlanesWithCombineModeWithCompositorAndObjectRepresentationWithResponsibleCreator(
        const PlaneList& left, const PlaneList& right, std::int32_t mode, const std::shared_ptr<MNCompositor>& compositor,
        const RepresentationPointer& target, const std::shared_ptr<platform::Object>& creator)
{
    if (!target || !compositor)
        return std::nullopt;
    const double t = compositor->renderingMode() == BasePlane::kRenderingModePixelAligned
                         ? 1.0
                         : compositor->contentsScaleToUseForCurrentRenderingPass();
    // The left side is split three ways because subtracting and intersecting can cut any path
    // plane, pure or not: its own drawing is kept and only its path changes. The right side only
    // needs two groups, as it lends its outline and must be pure for that.
    PlaneList leftPure, leftOtherPaths, leftNonPaths;
    for (const auto& plane : left) {
        if (isPurePath(plane))
            leftPure.push_back(plane);
        else if (std::dynamic_pointer_cast<PathPlane>(plane))
            leftOtherPaths.push_back(plane);
        else
            leftNonPaths.push_back(plane);
    }
    PlaneList rightPure, rightRest;
    for (const auto& plane : right)
        (isPurePath(plane) ? rightPure : rightRest).push_back(plane);
    // Rounding outward keeps partly covered edge pixels inside the combine plane's rect; in
    // pixel-aligned mode the grid is whole units, because the scale is then 1.
    const platform::Rect leftRect = snapRectOutwardToPixelsAtScale(unionRectOfAllPlanes(left), t);
    const platform::Rect rightRect = snapRectOutwardToPixelsAtScale(unionRectOfAllPlanes(right), t);

    // Path work needs a right side of nothing but pure paths and a left side of nothing but path
    // planes, with at least one plane on each. A single bitmap plane on either side sends the
    // whole combination to drawing time.
    const bool vectorPossible =
        rightRest.empty() && !rightPure.empty() && (leftPure.size() + leftOtherPaths.size()) > 0 && leftNonPaths.empty();
    // Excluding is stricter than the modes above: each side is cut by the other's outline, so both
    // must consist of pure paths.
    const bool leftPathNeeded = mode == 3 && leftOtherPaths.empty() && leftNonPaths.empty() && !leftPure.empty() &&
                                rightRest.empty() && !rightPure.empty();
    const double flatness = compositor->flatnessToUseWhenFlatteningPaths();
    const auto unionOf = [flatness](const PlaneList& planes) {
        return MNCompositor::
            combinePlanesInPathDescriptorAndReturnRectFromAllPlanesAndSubstituteCombinePlanesWithApproximateOutlineAndSubstituteOtherPlanesWithOutlineOnlyUseFullyOpaquePlanesWithFlatnessIfRequired(
                planes, nullptr, false, false, false, flatness);
    };
    // The unions are built only when a path branch may use them, since flattening and joining many
    // outlines is wasted work for a combine plane.
    const auto rightPath = (vectorPossible || leftPathNeeded) ? unionOf(rightPure) : nullptr;
    const auto leftPath = leftPathNeeded ? unionOf(left) : nullptr;

    PlaneList result;
    // Finds the combine plane for exactly these two lists or creates it. As the identifier holds
    // the plane addresses, unchanged inputs reach the same plane in the next pass, and replaced
    // planes lead to a new one.
    const auto combinePlane = [&](const PlaneList& l, const PlaneList& r) {
        const std::string identifier = "Combine Plane for Planes " + describePlanes(l) + " " + describePlanes(r);
        auto plane = std::dynamic_pointer_cast<CombinePlane>(target->findPlaneAndMarkUsed(identifier));
        if (!plane) {
            plane = BasePlane::create<CombinePlane>(target, identifier, creator);
            target->addPlane(plane);
        }
        plane->setTypeFlags(kCombineTypeFlags);
        return plane;
    };

    // Each left path is cut by the joined right outline and gives a plane of its own, so the left
    // planes keep their separate fills. The mode is passed through to choose between subtracting
    // and intersecting.
    if ((mode == 1 || mode == 2) && vectorPossible) {
        PlanePointer first;
        if (rightPath) {
            for (const auto& plane : left) {
                auto path = std::dynamic_pointer_cast<PathPlane>(plane);
                auto made = path ? path->planeBySubstractingOrIntersectingPathDescriptorTargetObjectRepresentationWithResponsibleCreatorCombineMode(
                                       rightPath, target, creator, mode)
                                 : nullptr;
                if (made && made != plane)
                    result.push_back(made);
            }
        }
        // The right planes only served as a cutter and must not show themselves, so they are
        // marked as represented by the first resulting plane. Without a right outline the first
        // left plane takes that part; with an outline but no resulting plane, nothing is marked.
        PlanePointer standIn = !result.empty() ? result.front() : (rightPath || left.empty() ? nullptr : left.front());
        if (!rightPath && !left.empty())
            standIn = left.front();
        if (standIn)
            for (const auto& plane : right)
                plane->setAlreadyRepresentedByPlane(standIn);
    } else if (mode == 1 || mode == 2) {
        auto plane = combinePlane(left, right);
        // Neither subtracting nor intersecting can reach outside the left side, so its rect is
        // enough; the right rect is used only when there is no left plane.
        plane->setRect(left.empty() ? rightRect : leftRect);
        MNCompositorObjectRepresentationCombinePlane::CommandList commands;
        // The clip comes first so that it bounds the drawing that follows: mode 1 keeps what lies
        // outside the right planes, mode 2 what lies inside them.
        commands.push_back(PlanesCommand::initWithPlanesAndCommandType(right, mode == 1 ? PlanesCommand::kClipOut
                                                                                        : PlanesCommand::kClipIn));
        // Several left planes under a clip that isn't purely paths are composed as one picture
        // first, so the clip acts on the result and not on each plane in turn. Two left planes
        // against a bitmap plane give clip, begin, draw, end; a single left plane gives just clip
        // and draw.
        const bool group = left.size() >= 2 && !rightRest.empty();
        if (group)
            commands.push_back(TransparencyCommand::beginTransparencyGroupCommand());
        commands.push_back(PlanesCommand::initWithPlanesAndCommandType(left, PlanesCommand::kDraw));
        if (group)
            commands.push_back(TransparencyCommand::endTransparencyGroupCommand());
        plane->setCommands(commands);
        // Both sides are now drawn by the combine plane, so each is marked as represented;
        // otherwise the uncut planes would show as well.
        for (const auto& p : right)
            p->setAlreadyRepresentedByPlane(plane);
        for (const auto& p : left)
            p->setAlreadyRepresentedByPlane(plane);
        result.push_back(plane);
    } else if (mode == 3 && leftPath && rightPath) {
        // The exclusion is made of two subtractions, hence mode 1 in both loops: left without
        // right, then right without left. Spans 0 to 10 and 5 to 15 leave 0 to 5 and 10 to 15. The
        // right outline was built from the original planes, so cutting the left first doesn't
        // affect the second loop.
        for (const auto& plane : left)
            if (auto path = std::dynamic_pointer_cast<PathPlane>(plane))
                if (auto made = path->planeBySubstractingOrIntersectingPathDescriptorTargetObjectRepresentationWithResponsibleCreatorCombineMode(
                        rightPath, target, creator, 1))
                    result.push_back(made);
        for (const auto& plane : right)
            if (auto path = std::dynamic_pointer_cast<PathPlane>(plane))
                if (auto made = path->planeBySubstractingOrIntersectingPathDescriptorTargetObjectRepresentationWithResponsibleCreatorCombineMode(
                        leftPath, target, creator, 1))
                    result.push_back(made);
    } else if (mode == 3) {
        // At drawing time: both sides drawn in one transparency group, clipped by a mask that
        // is transparent exactly where both sides cover.
        auto plane = combinePlane(left, right);
        // Both side images are drawn over the same joined rect, so a point of the group falls on
        // the same place in each and the multiply below compares like with like.
        const platform::Rect bounds = platform::rectUnion(leftRect, rightRect);
        plane->setRect(bounds);
        const auto leftImage = sideImageForExclude(left, bounds, *compositor);
        const auto rightImage = sideImageForExclude(right, bounds, *compositor);
        if (leftImage) {
            // Multiplying leaves white only where both sides are white; inverting makes that
            // black, and the last step turns black into transparent. Covered by both: 1 x 1 = 1,
            // inverted 0, cut away. Covered by one: 1 x 0 = 0, inverted 1, kept. The three steps
            // depend on this order.
            auto multiply = platform::imaging::Filter::filterWithName("CIMultiplyBlendMode");
            if (rightImage)
                multiply->setValueForKey(rightImage->createCIImage(), "inputBackgroundImage");
            leftImage->applyCIFilter(multiply);
            leftImage->applyCIFilter(platform::imaging::Filter::filterWithName("CIColorInvert"));
            leftImage->applyCIFilter(platform::imaging::Filter::filterWithName("CIMaskToAlpha"));
        }
        // The right image was only an input to the multiply, so it can go now, but not before the
        // filters above have been applied. The left image lives on as the mask in the clip
        // command.
        if (rightImage)
            rightImage->teardown();
        // Left planes come first in the list, so the right side is drawn above the left one where
        // a soft edge lets both through.
        PlaneList both = left;
        both.insert(both.end(), right.begin(), right.end());
        plane->setCommands({ImageClipCommand::initWithClipImageDescriptor(leftImage),
                            TransparencyCommand::beginTransparencyGroupCommand(),
                            PlanesCommand::initWithPlanesAndCommandType(both, PlanesCommand::kDraw),
                            TransparencyCommand::endTransparencyGroupCommand()});
        for (const auto& p : both)
            p->setAlreadyRepresentedByPlane(plane);
        result.push_back(plane);
    }
    return result;
}

// Builds the group's combined planes and, for an anti-aliasing group, the underlay copies. It must
// run after the members have rendered, since it works on their planes and reads their z orders.
void MNCompositorGroupObjectRepresentation::createUpdateAndRenderGroupPlanesAndVisibleStatePlanesOfSubObjectRepresentations()
{
    if (isContentCurrent() && isGeometryCurrent())
        return;
    auto group = std::dynamic_pointer_cast<MNGroupObject>(object());
    const auto compositor = this->compositor();
    if (!group || !compositor)
        return;
    const auto& subObjects = group->subObjects();
    // A first pass finds out whether there is anything to combine. The first visible member has
    // nothing to its left, so its mode is ignored: visible modes 1, 0, 0 need no combining, while
    // 0, 1 do. Hidden members don't count, so hiding the first one passes its role to the next.
    bool combining = false;
    bool firstVisibleSeen = false;
    for (const auto& sub : subObjects) {
        if (!sub->visible())
            continue;
        if (firstVisibleSeen && sub->enclosingGroupObjectCombineMode() != 0)
            combining = true;
        firstVisibleSeen = true;
    }
    if (combining) {
        // The running left side. For members A, B with mode 1 and C with mode 2, it holds A's
        // planes, then A without B, then that result cut to C.
        PlaneList accumulated;
        double sorting = 0;
        int visibleIndex = 0;
        for (const auto& sub : subObjects) {
            if (!sub->visible())
                continue;
            PlaneList planes;
            if (auto representation = compositor->findObjectRepresentationForObjectFromInstanceObjectRepresentations(
                    sub, instantiatedFromInstanceObjectRepresentations())) {
                representation->collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(planes);
                // Planes that another plane already stands for are dropped here, so a nested group
                // enters with its combined result and not also with the pieces it was made from.
                filterOutAlreadyPresentedPlanesInArrayOfPlanes(planes);
            }
            if (!planes.empty()) {
                const std::int32_t mode = sub->enclosingGroupObjectCombineMode();
                // The index counts visible members, including ones without planes. If the first
                // visible member is empty, a second one with mode 1 is still combined, against an
                // empty left side, and isn't simply added.
                if (visibleIndex > 0 && mode != 0) {
                    std::stable_sort(accumulated.begin(), accumulated.end(),
                                     [](const auto& a, const auto& b) { return a->zOrder() < b->zOrder(); });
                    auto combined =
                        combineLeftHandPlanesWithRightHandPlanesWithCombineModeWithCompositorAndObjectRepresentationWithResponsibleCreator(
                            accumulated, planes, mode, compositor, sharedRepresentation(), sharedRepresentation());
                    if (combined) {
                        // The counter runs on through all combinations of the pass: if the first
                        // gives two planes, they get 0 and 1, and the next combination starts at
                        // 2. Later results therefore sort after earlier ones.
                        for (const auto& plane : *combined)
                            plane->setSorting(sorting++);
                        accumulated = *combined;
                    }
                } else {
                    // A member that only adds keeps its own planes untouched; they join the left
                    // side for whatever mode a later member has.
                    accumulated.insert(accumulated.end(), planes.begin(), planes.end());
                }
            }
            ++visibleIndex;
        }
    }
    if (compositor->renderAntiAliasingBitmapUnderlays() && group->isAntiAliasingGroup()) {
        // Gathered after the combining above, so the copies are taken from the planes that show
        // now and not from members a combine plane has just taken over.
        const auto planes =
            allOrderedPlanesAndSubPlanesMatchingTypeFlagsOnlyReturnVisibleOnlyReturnUsedInTheCurrentRenderingPass(0, true, true);
        for (std::size_t i = 0; i < planes.size(); ++i) {
            const auto& source = planes[i];
            // The index in the identifier keeps copies apart when two sources share an identifier,
            // and lets the same position find its copy again in a later pass.
            auto copy =
                findOrCreatePlaneForIdentifierAndCopyPropertiesFromOtherPlaneForResponsibleCreatorAndResetImageOrPathDescriptorsToDefaultReplaceCombinePlaneWithBitmapPlane(
                    source->identifier() + " FromAntiAliasingGroup Plane " + std::to_string(std::int32_t(i)), source,
                    sharedRepresentation(), true, true);
            if (!copy)
                continue;
            copy->setSorting(double(i));
            // A source that already belongs to an anti-aliasing group keeps that membership; this
            // group's identifier is given only when the source has none.
            if (!source->antiAliasingGroupIdentifier())
                copy->setAntiAliasingGroupIdentifier(group->uniqueIdentifier());
            // The link makes the copy stand for its source, and it also decides the copy's depth:
            // planes in the middle band take the lowest z order among the planes they represent.
            copy->setRepresentingPlanes({source});
        }
    }
    // A reused plane has the same identifier although what its members draw may have changed, so
    // with stale content every plane of the group is recorded as changed. A geometry-only pass
    // skips this.
    if (!isContentCurrent())
        for (const auto& plane : this->planes())
            recordContentsChangeOfPlane(plane);
}

// --- Overrides --------------------------------------------------------------------------------

MNCompositorGroupObjectRepresentation::RepresentationSet
MNCompositorGroupObjectRepresentation::unfullfilledDependenciesToOtherObjectRepresentations() const
{
    auto result = MNCompositorBaseObjectRepresentation::unfullfilledDependenciesToOtherObjectRepresentations();
    auto group = std::dynamic_pointer_cast<MNGroupObject>(object());
    const auto compositor = this->compositor();
    if (!group || !compositor)
        return result;
    for (const auto& sub : group->subObjects()) {
        auto representation = compositor->findObjectRepresentationForObjectFromInstanceObjectRepresentations(
            sub, instantiatedFromInstanceObjectRepresentations());
        // Disabled members are left out: their planes aren't collected either, so waiting for them
        // would hold the group up for nothing.
        if (representation && representation->objectShouldBeTreatedAsEnabled() &&
            (!representation->isContentCurrent() || !representation->isGeometryCurrent()))
            result.insert(representation);
    }
    return result;
}

// Gives the same yes or no as asking whether the full dependency set is empty. The test on each
// member has to stay the same as the one there, or the group could be built while a member it
// reads is still stale.
bool MNCompositorGroupObjectRepresentation::waitsOnOtherObjectRepresentations() const
{
    // The first member still out of date answers: in the first wave of an opening every group
    // waits on its first member, and looking up all of them (a hundred in a group, each by its
    // identifier) and collecting them in a set was most of the waves' bookkeeping.
    auto group = std::dynamic_pointer_cast<MNGroupObject>(object());
    const auto compositor = this->compositor();
    if (group && compositor) {
        for (const auto& sub : group->subObjects()) {
            auto representation = compositor->findObjectRepresentationForObjectFromInstanceObjectRepresentations(
                sub, instantiatedFromInstanceObjectRepresentations());
            if (representation && representation->objectShouldBeTreatedAsEnabled() &&
                (!representation->isContentCurrent() || !representation->isGeometryCurrent()))
                return true;
        }
    }
    // The base dependencies are asked last, because that call builds a set; it is reached only
    // when no member gave the answer.
    return !MNCompositorBaseObjectRepresentation::unfullfilledDependenciesToOtherObjectRepresentations().empty();
}

// Appends to the list and never clears it, so the order is the base class's planes first and then
// each member's in group order. A nested group does the same for its own members.
void MNCompositorGroupObjectRepresentation::collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(
    PlaneList& planes) const
{
    MNCompositorBaseObjectRepresentation::collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(planes);
    auto group = std::dynamic_pointer_cast<MNGroupObject>(object());
    const auto compositor = this->compositor();
    if (!group || !compositor)
        return;
    for (const auto& sub : group->subObjects()) {
        // Invalid members are passed over before the lookup, so they add no planes even if a
        // representation for them still exists.
        if (!sub->objectIsValid(nullptr))
            continue;
        auto representation = compositor->findObjectRepresentationForObjectFromInstanceObjectRepresentations(
            sub, instantiatedFromInstanceObjectRepresentations());
        if (representation && representation->objectShouldBeTreatedAsEnabled())
            representation->collectAllPlanesAndSubPlanesFromDependentObjectRepresentations(planes);
    }
}

void MNCompositorGroupObjectRepresentation::determineIfGeometryIsCurrentWithAnySubObjectWithDirtyGeometry(bool dirty)
{
    MNCompositorBaseObjectRepresentation::determineIfGeometryIsCurrentWithAnySubObjectWithDirtyGeometry(dirty);
    // Compares the ranges the group has now with those noted when its geometry was last marked
    // current. A group that only moved up or down in the stack has no other geometry change, yet
    // its planes need new z orders.
    if (isGeometryCurrent() &&
        (m_currentGeometryBelowFromZRange != m_belowFromZRange || m_currentGeometryBelowToZRange != m_belowToZRange ||
         m_currentGeometryAboveFromZRange != m_aboveFromZRange || m_currentGeometryAboveToZRange != m_aboveToZRange))
        setIsGeometryCurrent(false);
    // A sub-object that moved changes what the group combines.
    if (dirty && isContentCurrent())
        setIsContentCurrent(false);
}

void MNCompositorGroupObjectRepresentation::markGeometryAsCurrentAsOf(std::int64_t geometryNumber,
                                                                      std::int64_t instancesGeometryNumber)
{
    MNCompositorBaseObjectRepresentation::markGeometryAsCurrentAsOf(geometryNumber, instancesGeometryNumber);
    // Notes the ranges this geometry was made for. Without it the comparison above would keep
    // finding a difference after a range change and the group would never settle.
    m_currentGeometryBelowFromZRange = m_belowFromZRange;
    m_currentGeometryBelowToZRange = m_belowToZRange;
    m_currentGeometryAboveFromZRange = m_aboveFromZRange;
    m_currentGeometryAboveToZRange = m_aboveToZRange;
}

// Unlike the embedded-document version, this one doesn't call the base method: the group builds
// its planes entirely from those of its members.
void MNCompositorGroupObjectRepresentation::createUpdateAndRenderPlanes()
{
    createUpdateAndRenderGroupPlanesAndVisibleStatePlanesOfSubObjectRepresentations();
}

// Spreads the planes evenly from the lower end of the range in list order. Four planes between 10
// and 20 get 10, 12.5, 15 and 17.5, so the upper end stays free for whatever starts there. An
// empty list returns before the division by its size.
void MNCompositorGroupObjectRepresentation::assignZOrderToPlanesWithFromZOrderToZOrder(const PlaneList& planes,
                                                                                      double from, double to)
{
    if (planes.empty())
        return;
    const float step = 1.0f / float(planes.size());
    for (std::size_t i = 0; i < planes.size(); ++i)
        planes[i]->setZOrder(from + double(float(i) * step) * (to - from));
}

void MNCompositorGroupObjectRepresentation::assignZOrderToPlanes()
{
    // Sorting comes first because the three bands keep the list's order, and that order becomes
    // the stacking order within the lower and upper bands.
    sortPlanesBySorting();
    PlaneList below, above, middle;
    for (const auto& plane : planes()) {
        // Both limits belong to the outer bands: a sorting of -1000 lies below the members and
        // 1000 above them, while -999 and 999 are still in the middle.
        if (plane->sorting() <= -1000)
            below.push_back(plane);
        else if (plane->sorting() >= 1000)
            above.push_back(plane);
        else
            middle.push_back(plane);
    }
    assignZOrderToPlanesWithFromZOrderToZOrder(below, m_belowFromZRange, m_belowToZRange);
    assignZOrderToPlanesWithFromZOrderToZOrder(above, m_aboveFromZRange, m_aboveToZRange);
    // Middle planes replace other planes and so go where those were: one that represents planes at
    // 4.5, 3 and 7 gets 3. The represented planes need their z orders before this runs.
    for (const auto& plane : middle) {
        const auto represented = plane->representingPlanes();
        double lowest = std::numeric_limits<double>::max();
        for (const auto& r : represented)
            lowest = std::min(lowest, r->zOrder());
        plane->setZOrder(represented.empty() ? std::numeric_limits<double>::min() : lowest);
    }
}
