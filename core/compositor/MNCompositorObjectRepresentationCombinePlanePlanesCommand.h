#pragma once

// Draws planes (type 0), clips to the area they cover (type 1, clip in) or to the part of the
// combine plane they do not cover (type 2, clip out). Clips last until every command of the
// plane has drawn.
//
// A clip is a path where that is exact and cheap: every plane an opaque path plane whose
// modifiers all replace the content, and a vector target, at most two planes or fewer than 301
// points in all. Otherwise it is a mask image of the planes, drawn at most at the accelerated
// family's maximum size. Either form is cached against the sum of the planes' dirty magic
// numbers, so unchanged planes never rebuild their clip.
//
// Several threads may draw one command at once (bands of one picture drawn side by side): the
// first to need the clip builds it under the command's lock while the others wait for it, and
// whether a draw added a clip is remembered on the drawing thread, not in the command.

#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlaneBaseCommand.h"

#include <mutex>
#include <vector>

class MNImageDescriptor;

class MNCompositorObjectRepresentationCombinePlanePlanesCommand
    : public MNCompositorObjectRepresentationCombinePlaneBaseCommand
{
public:
    using PlaneList = MNCompositorObjectRepresentationBasePlane::PlaneList;

    static constexpr std::int32_t kDraw = 0;
    static constexpr std::int32_t kClipIn = 1;
    static constexpr std::int32_t kClipOut = 2;
    // Outlines asked to bail give up beyond this many points.
    static constexpr std::int64_t kMaximumOutlinePoints = 2500;
    // Image clips from this many points on (unless vector output or at most two planes).
    static constexpr std::int64_t kImageClipPointCount = 301;

    MNCompositorObjectRepresentationCombinePlanePlanesCommand() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Keeps the planes in the given order.
    static std::shared_ptr<MNCompositorObjectRepresentationCombinePlanePlanesCommand>
    initWithPlanesAndCommandType(const PlaneList& planes, std::int32_t commandType);

    // Adds the command's clip to the context (a path or an image, from the cache when the
    // planes are unchanged). Planes that cover nothing clip everything away in either form.
    // Answers whether a clip was added, which the reset honours.
    bool setClipInDrawingContextIsVectorContextWithRenderingModeWithContentsScale(MNBaseDrawingContext& context,
                                                                                 bool isVectorContext,
                                                                                 std::int32_t renderingMode,
                                                                                 double contentsScale);
    void drawCommandInDrawingContextIsVectorContextWithRenderingModeWithContentsScale(
        MNBaseDrawingContext& context, bool isVectorContext, std::int32_t renderingMode, double contentsScale) override;
    // Removes the clip of the matching draw, and only one that was really added.
    void resetCommandAfterDrawingAllOtherCommandsInDrawingContextIsVectorContextWithRenderingModeWithContentsScale(
        MNBaseDrawingContext& context, bool isVectorContext, std::int32_t renderingMode, double contentsScale) override;
    void teardown() override;

    const PlaneList& planes() const { return m_planes; }
    // Equal lists change nothing; otherwise stored sorted by z order, lowest first.
    void setPlanes(const PlaneList& planes);
    std::int32_t commandType() const { return m_commandType; }
    void setCommandType(std::int32_t type) { m_commandType = type; }

    // Whether the clip of these planes is a path for a target of the kind.
    bool clipIsPathForVectorContext(bool isVectorContext) const;
    const std::shared_ptr<MNPathDescriptor>& cachedClipPathDescriptor() const { return m_cachedClipPath; }
    std::int64_t cachedClipPathDescriptorCombinedPlanesMagicNumber() const { return m_cachedClipPathMagicNumber; }
    const std::shared_ptr<MNImageDescriptor>& cachedClipImageDescriptor() const { return m_cachedClipImage; }
    std::int64_t cachedClipImageDescriptorCombinedPlanesMagicNumber() const { return m_cachedClipImageMagicNumber; }

    // The planes' outlines joined (united when geometrically correct, else appended), leaving
    // out effect planes when asked to consider only outline planes; the union rect of the
    // planes beyond 2,500 points when asked to bail.
    std::shared_ptr<MNPathDescriptor>
    approximateOutlineOfCommandGeometricallyCorrectBailIfTooManyPointsWithFlatnessIfRequiredOnlyUseFullyOpaquePlanesOnlyConsiderPlanesToBeUsedForOutlineByObjectRepresentation(
        bool geometricallyCorrect, bool bailIfTooManyPoints, double flatness, bool onlyUseFullyOpaquePlanes,
        bool onlyConsiderPlanesToBeUsedForOutline) override;

    std::shared_ptr<platform::Object> copy() const override;
    CommandPointer copyToBeUsedForDelegates() const override;

protected:
    CommandPointer newCommandOfSameClass() const override;

private:
    bool setPathClip(MNBaseDrawingContext& context, std::int64_t magicNumber);
    bool setImageClip(MNBaseDrawingContext& context, bool isVectorContext, double contentsScale,
                      std::int64_t magicNumber);
    void releasePathCache();
    void releaseImageCache();

    PlaneList m_planes;
    std::int32_t m_commandType = kDraw;
    std::shared_ptr<MNPathDescriptor> m_cachedClipPath;
    std::int64_t m_cachedClipPathMagicNumber = 0;
    std::shared_ptr<MNImageDescriptor> m_cachedClipImage;
    std::int64_t m_cachedClipImageMagicNumber = 0;
    // Guards the two cached clips.
    std::mutex m_cacheLock;
};
