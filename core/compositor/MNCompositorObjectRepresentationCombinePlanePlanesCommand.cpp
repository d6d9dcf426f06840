/*
 * Draws a list of planes, or turns the area they cover into a clip for the commands that follow. A
 * clip draw sums the planes' dirty magic numbers, chooses between a path and a mask image, and
 * reuses the cached clip when that sum still matches. Building a clip of one form drops the cached
 * clip of the other, so a command that has just clipped holds at most one. The draw also notes on
 * a per-thread stack whether it added a clip, and the reset relies on that note, so resets must
 * run on the drawing thread in reverse order.
 */
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"

#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/render/MNBaseMetalDrawingContext.h"
#include "core/compositor/MNCompositor.h"
#include "core/compositor/MNCompositorBaseObjectRepresentation.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationPathPlane.h"
#include "core/render/MNCompositorObjectRepresentationPathPlaneDrawModifierProtocol.h"
#include "core/render/MNDrawingContextProvider.h"
#include "core/render/MNImageDescriptor.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

#include <algorithm>
#include <cmath>

namespace {

using PlaneList = MNCompositorObjectRepresentationBasePlane::PlaneList;

// Takes the list by value, so the caller's order is untouched. The sort is stable: planes with
// equal z order keep their relative order, so z orders 2, 1, 1 become the two 1s as they stood and
// then the 2.
PlaneList sortedByZOrder(PlaneList planes)
{
    std::stable_sort(planes.begin(), planes.end(),
                     [](const auto& a, const auto& b) { return a->zOrder() < b->zOrder(); });
    return planes;
}

// The flattened paths united one after another, each by the non-zero rule.
platform::Path unionOfFlattenedPaths(const std::vector<platform::Path>& paths)
{
    // Works on polygons made of straight segments, which is why the paths must arrive flattened.
    // An empty list leaves the result without polygons.
    ClipperLib::Paths result;
    bool first = true;
    for (const auto& path : paths) {
        ClipperLib::Paths next;
        // A path that cannot be converted is skipped and contributes no area.
        if (!HVPathsHelper::fillClipper2OldPathsFromFlattenedCGPath(next, path))
            continue;
        if (first) {
            // The first usable path is united on its own, which merges its overlapping and
            // self-crossing parts before it becomes the subject of the next round. The flag is
            // cleared only here, so unusable paths at the front of the list do not count as the
            // first.
            ClipperLib::Clipper clipper;
            clipper.AddPaths(next, ClipperLib::ptSubject, true);
            clipper.Execute(ClipperLib::ctUnion, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
            first = false;
            continue;
        }
        // From the second usable path on, the area gathered so far is the subject and the new path
        // the clip. Three paths A, B and C thus give A, then A with B, then that with C.
        ClipperLib::Clipper clipper;
        clipper.AddPaths(result, ClipperLib::ptSubject, true);
        clipper.AddPaths(next, ClipperLib::ptClip, true);
        ClipperLib::Paths united;
        clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        result = std::move(united);
    }
    return HVPathsHelper::cgPathRefFromClipper2OldPath(result);
}

// A null descriptor, or one without a path, counts as 0 points, so callers can add up or compare
// without checking first.
std::int64_t pointCount(const std::shared_ptr<MNPathDescriptor>& path)
{
    const auto ref = path ? path->pathRef() : std::nullopt;
    return ref ? HVPathsHelper::countOfPointsInPath(*ref) : 0;
}

// Flattening changes the descriptor in place, so it is done on a copy and the one passed in keeps
// its curves.
std::shared_ptr<MNPathDescriptor> flattenedCopy(const std::shared_ptr<MNPathDescriptor>& path, double flatness)
{
    auto copy = platform::copyAs<MNPathDescriptor>(path);
    if (copy)
        copy->flattenWithFlatness(flatness);
    return copy;
}

// One entry per clip draw of this thread not yet reset: the command and whether it added a
// clip. A combine plane draws its commands and resets them in reverse on one thread, and the
// planes it draws in between close what they open, so the entries come back last in, first out.
struct AddedClip {
    const void* command;
    bool added;
};

// Being thread local, the stack needs no lock, and bands drawn side by side cannot see each
// other's entries. If clip commands A and B draw in that order the stack holds A, B, and the
// resets take B off first, then A.
std::vector<AddedClip>& addedClipsOfThisThread()
{
    thread_local std::vector<AddedClip> entries;
    return entries;
}

} // namespace

const platform::ClassInfo& MNCompositorObjectRepresentationCombinePlanePlanesCommand::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCompositorObjectRepresentationCombinePlanePlanesCommand>(
            "MNCompositorObjectRepresentationCombinePlanePlanesCommand",
            MNCompositorObjectRepresentationCombinePlaneBaseCommand::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCompositorObjectRepresentationCombinePlanePlanesCommand)

std::shared_ptr<MNCompositorObjectRepresentationCombinePlanePlanesCommand>
MNCompositorObjectRepresentationCombinePlanePlanesCommand::initWithPlanesAndCommandType(const PlaneList& planes,
                                                                                        std::int32_t commandType)
{
    // The order is kept as given here, unlike in setPlanes, so code that depends on z order has to
    // sort for itself, as the draw does.
    auto command = std::make_shared<MNCompositorObjectRepresentationCombinePlanePlanesCommand>();
    command->m_planes = planes;
    command->m_commandType = commandType;
    return command;
}

void MNCompositorObjectRepresentationCombinePlanePlanesCommand::setPlanes(const PlaneList& planes)
{
    // Compares with the stored, usually sorted list, element by element. The same planes in
    // another order therefore count as different and are sorted again, with the same result unless
    // z orders are equal or have changed.
    if (planes == m_planes)
        return;
    m_planes = sortedByZOrder(planes);
}

void MNCompositorObjectRepresentationCombinePlanePlanesCommand::teardown()
{
    // The planes are only let go, not torn down, since the command merely refers to them. The
    // cached clips were made by this command, so their release does tear them down.
    setCombinePlane(nullptr);
    m_planes.clear();
    releasePathCache();
    releaseImageCache();
    MNCompositorObjectRepresentationCombinePlaneBaseCommand::teardown();
}

// Does not take m_cacheLock itself: setPathClip and setImageClip call it while holding that lock,
// and a std::mutex cannot be locked twice by one thread. The same holds for releaseImageCache.
void MNCompositorObjectRepresentationCombinePlanePlanesCommand::releasePathCache()
{
    if (m_cachedClipPath)
        m_cachedClipPath->teardown();
    m_cachedClipPath.reset();
    // Zero is no mark for an empty cache, because a sum of magic numbers may be zero as well. The
    // null descriptor is what tells that nothing is cached.
    m_cachedClipPathMagicNumber = 0;
}

void MNCompositorObjectRepresentationCombinePlanePlanesCommand::releaseImageCache()
{
    if (m_cachedClipImage)
        m_cachedClipImage->teardown();
    m_cachedClipImage.reset();
    m_cachedClipImageMagicNumber = 0;
}

// --- Drawing

void MNCompositorObjectRepresentationCombinePlanePlanesCommand::drawCommandInDrawingContextIsVectorContextWithRenderingModeWithContentsScale(
    MNBaseDrawingContext& context, bool isVectorContext, std::int32_t renderingMode, double contentsScale)
{
    if (m_commandType == kDraw) {
        // Plane rects and the combine plane's rect share one coordinate space, while the context's
        // origin is the combine plane's corner. A plane at 30, 40 in a combine plane at 10, 10 is
        // thus drawn shifted by 20, 30. Without a combine plane the plane's own origin is the
        // shift.
        const auto combine = combinePlane();
        const platform::Point origin = combine ? combine->rect().origin : platform::Point();
        // Sorted at every draw, because the list may have been stored unsorted by
        // initWithPlanesAndCommandType and z orders can change after setPlanes sorted it.
        for (const auto& plane : sortedByZOrder(m_planes)) {
            const platform::AffineTransform saved = context.transform();
            context.setTransform(platform::transformTranslate(saved, plane->rect().origin.x - origin.x,
                                                              plane->rect().origin.y - origin.y));
            plane->drawContentInDrawingContextIsVectorContextRenderingModeWithContentsScaleWithAlpha(
                context, isVectorContext, renderingMode, contentsScale, plane->opacity());
            // Restores the transform so that the shift of one plane does not add to that of the
            // next.
            context.setTransform(saved);
        }
        return;
    }
    if ((m_commandType == kClipIn || m_commandType == kClipOut) &&
        renderingMode != MNCompositorObjectRepresentationBasePlane::kRenderingModeWireframe) {
        // The entry is pushed only after the clip has been set, and also when no clip was added,
        // so that the matching reset finds its own entry on top rather than that of an enclosing
        // command.
        const bool added = setClipInDrawingContextIsVectorContextWithRenderingModeWithContentsScale(
            context, isVectorContext, renderingMode, contentsScale);
        addedClipsOfThisThread().push_back({this, added});
    }
}

void MNCompositorObjectRepresentationCombinePlanePlanesCommand::
    resetCommandAfterDrawingAllOtherCommandsInDrawingContextIsVectorContextWithRenderingModeWithContentsScale(
        MNBaseDrawingContext& context, bool, std::int32_t renderingMode, double)
{
    // Mirrors the conditions of the draw: a plain draw and a wireframe draw push no entry, so they
    // must not pop one. The top entry must also name this command; otherwise the stack and the
    // context's clips are left alone.
    auto& entries = addedClipsOfThisThread();
    if ((m_commandType != kClipIn && m_commandType != kClipOut) ||
        renderingMode == MNCompositorObjectRepresentationBasePlane::kRenderingModeWireframe || entries.empty() ||
        entries.back().command != this)
        return;
    // A draw that added no clip must not pop one: that would remove an enclosing clip or layer.
    const bool added = entries.back().added;
    entries.pop_back();
    if (added)
        context.removeLastClip();
}

// --- Clips

bool MNCompositorObjectRepresentationCombinePlanePlanesCommand::clipIsPathForVectorContext(bool isVectorContext) const
{
    // A path clip is all or nothing coverage, so one plane that is not a path, is partly
    // transparent or has a modifier that keeps content rules it out for the whole list.
    // setPathClip casts the planes without checking and depends on this test having passed.
    std::int64_t points = 0;
    for (const auto& plane : m_planes) {
        const auto pathPlane = std::dynamic_pointer_cast<MNCompositorObjectRepresentationPathPlane>(plane);
        if (!pathPlane || !(pathPlane->opacity() >= 1))
            return false;
        for (const auto& modifier : pathPlane->pathDrawModifiers())
            if (!modifier->willCompletelyReplaceContentIfDrawnAsPathDrawModifier())
                return false;
        points += pointCount(pathPlane->pathDescriptor());
    }
    // With three planes of 100 points each the sum is 300 and the clip is a path; one more point
    // makes 301 and it becomes an image, unless the target is a vector context. Two planes or
    // fewer give a path whatever their point count, and so does an empty list.
    return isVectorContext || m_planes.size() <= 2 || points < kImageClipPointCount;
}

bool MNCompositorObjectRepresentationCombinePlanePlanesCommand::setClipInDrawingContextIsVectorContextWithRenderingModeWithContentsScale(
    MNBaseDrawingContext& context, bool isVectorContext, std::int32_t, double contentsScale)
{
    // Taken once, before the cache lock, and handed on, so that the cache test and the number
    // stored with a new clip use the same value.
    const std::int64_t magicNumber = MNCompositorObjectRepresentationBasePlane::combinedIsDirtyMagicNumberFromPlanes(m_planes);
    if (clipIsPathForVectorContext(isVectorContext))
        return setPathClip(context, magicNumber);
    return setImageClip(context, isVectorContext, contentsScale, magicNumber);
}

bool MNCompositorObjectRepresentationCombinePlanePlanesCommand::setPathClip(MNBaseDrawingContext& context,
                                                                          std::int64_t magicNumber)
{
    // A unique_lock rather than a lock_guard, because the lock is given up before the context is
    // touched. Other threads wait only while the clip is looked up or built, not while it is
    // applied.
    std::unique_lock lock(m_cacheLock);
    releaseImageCache();
    if (!m_cachedClipPath || m_cachedClipPathMagicNumber != magicNumber) {
        const auto combine = combinePlane();
        const platform::Rect combineRect = combine ? combine->rect() : platform::Rect();
        const auto compositor = combine ? combine->compositor() : nullptr;
        // Without a compositor to ask, paths are flattened with a flatness of 0.1.
        const float flatness = float(compositor ? compositor->flatnessToUseWhenFlatteningPaths() : 0.1);

        std::vector<platform::Path> flattened;
        for (const auto& plane : m_planes) {
            const auto pathPlane = std::static_pointer_cast<MNCompositorObjectRepresentationPathPlane>(plane);
            // Uses the outline with its strokes turned into areas, so that a stroked line clips by
            // its width. A plane without a usable path adds no area and is passed over.
            const auto outline =
                pathPlane->pathDescriptor() ? pathPlane->pathDescriptor()->createPathRefWithStrockedElementsAsPath()
                                            : std::nullopt;
            if (!outline)
                continue;
            // Moves the outline from the plane's coordinates to those of the combine plane: a
            // plane at 30, 40 in a combine plane at 10, 10 moves by 20, 30.
            const platform::AffineTransform offset = platform::transformMakeTranslation(
                plane->rect().origin.x - combineRect.origin.x, plane->rect().origin.y - combineRect.origin.y);
            flattened.push_back(HVPathsHelper::flattenedPathWithFlatness(
                HVPathsHelper::transformPathWithAffineTransform(*outline, &offset), flatness));
        }
        // A single path needs no union and is taken as it is. With no paths at all the union of
        // the empty list is used, which leads to the empty case below.
        platform::Path clip = flattened.size() == 1 ? flattened.front() : unionOfFlattenedPaths(flattened);
        if (m_commandType == kClipOut) {
            const platform::Path whole =
                platform::Path::fromRect(platform::Rect(0, 0, combineRect.size.width, combineRect.size.height));
            // Clip out keeps what the planes leave free. If they cover nothing that is the whole
            // combine plane, and if they cover all of it the difference is empty and the next test
            // takes over.
            clip = clip.isEmpty() ? whole : HVPathsHelper::pathRefBySubstractingPathFromPath(whole, clip);
        }
        // Nothing covered: a rectangle outside the plane, so that everything is clipped away. A
        // clip-in of planes that cover nothing hides what it clips, as its mask image would;
        // adding no clip would show everything instead.
        if (clip.isEmpty())
            clip = platform::Path::fromRect(platform::Rect(-1, -1, 0.5, 0.5));
        releasePathCache();
        m_cachedClipPath = MNPathDescriptor::create(clip);
        m_cachedClipPathMagicNumber = magicNumber;
    }
    // The local pointer keeps the descriptor alive after the unlock, when another thread may
    // replace the cached one.
    const std::shared_ptr<MNPathDescriptor> clipPath = m_cachedClipPath;
    lock.unlock();
    const auto path = clipPath->pathRef();
    if (!path || path->isEmpty())
        return false;
    context.addClipToPath(clipPath);
    return true;
}

bool MNCompositorObjectRepresentationCombinePlanePlanesCommand::setImageClip(MNBaseDrawingContext& context,
                                                                           bool isVectorContext, double contentsScale,
                                                                           std::int64_t magicNumber)
{
    std::unique_lock lock(m_cacheLock);
    releasePathCache();
    const auto combine = combinePlane();
    const platform::Rect combineRect = combine ? combine->rect() : platform::Rect();
    const double width = combineRect.size.width;
    const double height = combineRect.size.height;
    const platform::Size maximum =
        MNDrawingContextProvider::maximumDrawingContextSizeForType(MNBaseDrawingContext::kTypeAccelerated);
    // The mask shrinks evenly when either side exceeds the maximum. Were the maximum 16384 both
    // ways, a plane of 20000 by 5000 at scale 2 would need 40000 by 10000 pixels; the smaller
    // ratio, 0.4096, lowers the scale to 0.8192 and gives 16384 by 4096.
    double scale = contentsScale;
    if (width * scale > maximum.width || height * scale > maximum.height)
        scale *= std::min(maximum.width / (width * scale), maximum.height / (height * scale));
    // Rounds up so that a partly covered pixel at the edge is kept. The cast to float first drops
    // tiny double errors: 100.00000001 becomes 100 and stays 100, where rounding up the double
    // would give 101.
    const auto pixelWidth = std::int64_t(std::ceil(float(width * scale)));
    const auto pixelHeight = std::int64_t(std::ceil(float(height * scale)));

    // The magic number speaks for the planes, not for the scale, so the pixel size is compared
    // too. A plane of 100 by 50 has a 200 by 100 mask at scale 2, which is not reused at scale 3,
    // where 300 by 150 is needed.
    const bool cached = m_cachedClipImage && m_cachedClipImageMagicNumber == magicNumber &&
                        m_cachedClipImage->size() == platform::Size(double(pixelWidth), double(pixelHeight));
    if (!cached) {
        releaseImageCache();
        const auto compositor = combine ? combine->compositor() : nullptr;
        std::shared_ptr<MNBaseDrawingContext> maskContext;
        if (compositor)
            maskContext =
                compositor
                    ->newDrawingContextWithWidthAndHeightAndContentsScaleForContextProviderOnlyForTemporaryUseWithContextType(
                        pixelWidth, pixelHeight, scale, context.contextProvider(), false,
                        MNCompositor::kContextTypeAutomatic);
        else if (context.contextProvider())
            maskContext = context.contextProvider()
                              ->newDrawingContextForCoreGraphicsBackedMNImageDescriptorWithWidthAndHeightAndContentsScale(
                                  pixelWidth, pixelHeight, scale);
        if (auto metal = std::dynamic_pointer_cast<MNBaseMetalDrawingContext>(maskContext))
            metal->setCommandBufferLabelAddition("CombineLayer Clip Drawing Context");
        std::shared_ptr<MNImageDescriptor> mask;
        if (maskContext) {
            MNCompositor::beginDrawingToDrawingContext(maskContext);
            // Each plane sets the transform anew from its own offset instead of adding to the
            // previous one, so nothing has to be restored between planes. Opacity is passed along,
            // so a half transparent plane gives partial coverage.
            for (const auto& plane : m_planes) {
                maskContext->setTransform(platform::transformMakeTranslation(plane->rect().origin.x - combineRect.origin.x,
                                                                             plane->rect().origin.y - combineRect.origin.y));
                plane->drawInDrawingContextIsVectorContextWithAlpha(*maskContext, isVectorContext, plane->opacity());
            }
            // Fetched while the mask context is still open, because the compositing below needs it
            // after the drawing has ended.
            const auto commandBuffer = maskContext->commandBufferToUseForImageFilterOperations();
            mask = MNCompositor::endDrawingToDrawingContextAndReleaseAndReturnImageDescriptor(maskContext);
            if (mask) {
                // By the usual compositing rules, source atop keeps the mask's alpha while source
                // out turns it round. Where the planes cover a pixel by 0.25, clip in keeps 0.25
                // and clip out 0.75. The colour is the same in both cases, since only alpha
                // matters for the clip.
                if (m_commandType == kClipIn)
                    mask->useMetalSourceAtopCompositeColorWithRAndGAndBAndAWithCommandBufferAndDrawingContextProvider(
                        1, 0, 0, 1, commandBuffer, context.contextProvider());
                else
                    mask->useMetalSourceOutCompositeColorWithRAndGAndBAndAAndMultiplyAByWithCommandBufferAndDrawingContextProvider(
                        1, 0, 0, 1, 1, commandBuffer, context.contextProvider());
            }
        }
        // A failed mask is stored as null, which the cache test never accepts, so the next draw
        // tries again.
        m_cachedClipImage = mask;
        m_cachedClipImageMagicNumber = magicNumber;
    }
    const std::shared_ptr<MNImageDescriptor> clipImage = m_cachedClipImage;
    // A cairo-family context reads the mask's bitmap, which the descriptor may still have to
    // make: made here, under the lock, so that threads drawing this command at once never
    // make it side by side.
    if (clipImage && context.type() == MNBaseDrawingContext::kTypeCoreGraphics)
        clipImage->createCGImageRef();
    lock.unlock();
    // A mask that could not be made clips everything away (the contexts' rule), never nothing.
    context.addClipToImageWithRect(clipImage, platform::Rect(0, 0, width, height));
    // True even for a null mask, because a clip was pushed in that case too and the reset has to
    // remove it.
    return true;
}

// --- Outline

std::shared_ptr<MNPathDescriptor> MNCompositorObjectRepresentationCombinePlanePlanesCommand::
    approximateOutlineOfCommandGeometricallyCorrectBailIfTooManyPointsWithFlatnessIfRequiredOnlyUseFullyOpaquePlanesOnlyConsiderPlanesToBeUsedForOutlineByObjectRepresentation(
        bool geometricallyCorrect, bool bailIfTooManyPoints, double flatness, bool onlyUseFullyOpaquePlanes,
        bool onlyConsiderPlanesToBeUsedForOutline)
{
    // Stays null until a plane yields an outline, so the result is null when the list is empty or
    // no plane contributes.
    std::shared_ptr<MNPathDescriptor> joined;
    for (const auto& plane : m_planes) {
        if (onlyConsiderPlanesToBeUsedForOutline &&
            (plane->typeFlags() & MNCompositorObjectRepresentationBasePlane::kTypeFlagsLeftOutOfOutlines))
            continue;
        auto outline = plane->
            approximateOutlineOfPlaneGeometricallyCorrectBailIfTooManyPointsWithFlatnessIfRequiredOnlyUseFullyOpaquePlanesOnlyConsiderPlanesToBeUsedForOutlineByObjectRepresentation(
                geometricallyCorrect, bailIfTooManyPoints, flatness, onlyUseFullyOpaquePlanes,
                onlyConsiderPlanesToBeUsedForOutline);
        if (!outline)
            continue;
        if (geometricallyCorrect) {
            // The flatness argument is passed to the planes, whereas the joining always flattens
            // with 1.0, on a copy so that a descriptor the plane may still hold is not altered.
            outline = flattenedCopy(outline, 1.0);
            joined = joined ? joined->pathDescriptorByAddingPathDescriptor(outline) : outline;
        } else {
            joined = joined ? joined->pathDescriptorByFakeAddingPathDescriptor(outline) : outline;
        }
        // Tested after each plane, so the costly joining stops as soon as the limit is passed:
        // 2500 points go on, 2501 return the rectangle at once and later planes are not asked.
        if (bailIfTooManyPoints && pointCount(joined) > kMaximumOutlinePoints)
            return MNPathDescriptor::create(
                platform::Path::fromRect(MNCompositorBaseObjectRepresentation::unionRectOfAllPlanes(m_planes)));
    }
    return joined;
}

// --- Copies

MNCompositorObjectRepresentationCombinePlaneBaseCommand::CommandPointer
MNCompositorObjectRepresentationCombinePlanePlanesCommand::newCommandOfSameClass() const
{
    // Carries over the command type but no planes; the copying methods below fill in the list
    // themselves.
    return initWithPlanesAndCommandType({}, m_commandType);
}

std::shared_ptr<platform::Object> MNCompositorObjectRepresentationCombinePlanePlanesCommand::copy() const
{
    auto command = initWithPlanesAndCommandType({}, m_commandType);
    // The copy refers to the same plane objects, and setPlanes sorts its list even if this one was
    // stored unsorted. Cached clips are not handed over, so the copy builds its own at its first
    // clip draw and neither teardown affects the other's cache.
    command->setPlanes(m_planes);
    return command;
}

MNCompositorObjectRepresentationCombinePlaneBaseCommand::CommandPointer
MNCompositorObjectRepresentationCombinePlanePlanesCommand::copyToBeUsedForDelegates() const
{
    // Unlike copy, this duplicates the planes themselves, so the new command does not draw from
    // this command's plane objects. The copies go through setPlanes and end up in z order.
    PlaneList copies;
    copies.reserve(m_planes.size());
    for (const auto& plane : m_planes)
        copies.push_back(plane->copyToBeUsedForDelegates());
    auto command = initWithPlanesAndCommandType({}, m_commandType);
    command->setPlanes(copies);
    return command;
}
