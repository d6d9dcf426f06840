#pragma once

// A combine plane draws other planes in its place, under clips and inside transparency groups,
// so that group combine modes, object opacity and blend modes apply to a set of planes at once.
// Its content is an ordered list of commands (draw planes, clip in or out of planes, clip to an
// image, begin or end a transparency group); the planes it draws are represented by it and not
// drawn on their own. Planes are placed at their rect origin minus the combine plane's.

#include "core/compositor/MNCompositorObjectRepresentationBasePlane.h"

#include <memory>
#include <vector>

class MNCompositorObjectRepresentationCombinePlaneBaseCommand;

class MNCompositorObjectRepresentationCombinePlane : public MNCompositorObjectRepresentationBasePlane
{
public:
    using CommandPointer = std::shared_ptr<MNCompositorObjectRepresentationCombinePlaneBaseCommand>;
    using CommandList = std::vector<CommandPointer>;

    MNCompositorObjectRepresentationCombinePlane() = default;

    static const platform::ClassInfo& classInfo();
    const platform::ClassInfo& objectClass() const override { return classInfo(); }

    // Inside one transparency layer of the alpha and the plane's blend mode unless the alpha is
    // at least 1 and the blend mode 0; every command draws in order, then resets in reverse.
    void drawContentInDrawingContextIsVectorContextRenderingModeWithContentsScaleWithAlpha(
        MNBaseDrawingContext& context, bool isVectorContext, std::int32_t renderingMode, double contentsScale,
        double alpha) override;
    // What the draw commands draw, inside the clip-in and outside the clip-out commands before
    // them; null when no draw command gave an outline.
    std::shared_ptr<MNPathDescriptor>
    approximateOutlineOfPlaneGeometricallyCorrectBailIfTooManyPointsWithFlatnessIfRequiredOnlyUseFullyOpaquePlanesOnlyConsiderPlanesToBeUsedForOutlineByObjectRepresentation(
        bool geometricallyCorrect, bool bailIfTooManyPoints, double flatness, bool onlyUseFullyOpaquePlanes,
        bool onlyConsiderPlanesToBeUsedForOutline) override;
    std::optional<PlaneList> planesToUseToApproximateOutlineBySubstitutingSelfWithRepresentingPlanes(bool substitute) override;
    void teardown() override;
    PlanePointer copyToBeUsedForDelegates() override;
    // Always the plane drawn into a PNG "image": clips and transparency groups stay pixels.
    _xmlNode* svgXMLNodePlaneAndReturnSVGDefsNodes(std::vector<_xmlNode*>& defs) override;
    void optimizeForOptimizationMode(std::int32_t mode) override;

    const CommandList& combinePlaneCommands() const { return m_commands; }
    // Takes the commands (each learns this plane as its own) and always records a change.
    void setCommands(const CommandList& commands);

protected:
    PlanePointer newPlaneOfSameClass() const override;

private:
    CommandList m_commands;
};
