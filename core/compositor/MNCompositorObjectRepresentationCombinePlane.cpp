#include "core/compositor/MNCompositorObjectRepresentationCombinePlane.h"

#include "core/helpers/HVPathsHelper.h"
#include "core/helpers/MNPathDescriptor.h"
#include "core/render/MNBaseDrawingContext.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlaneImageClipCommand.h"
#include "core/compositor/MNCompositorObjectRepresentationCombinePlanePlanesCommand.h"

#include "platform/foundation/ClassBuilder.h"
#include "platform/foundation/ClassRegistration.h"

namespace {

using PlanesCommand = MNCompositorObjectRepresentationCombinePlanePlanesCommand;

std::shared_ptr<MNPathDescriptor> flattened(const std::shared_ptr<MNPathDescriptor>& path, double flatness)
{
    auto copy = platform::copyAs<MNPathDescriptor>(path);
    if (copy)
        copy->flattenWithFlatness(flatness > 0 ? flatness : 1.0);
    return copy;
}

std::int64_t pointCount(const std::shared_ptr<MNPathDescriptor>& path)
{
    const auto ref = path ? path->pathRef() : std::nullopt;
    return ref ? HVPathsHelper::countOfPointsInPath(*ref) : 0;
}

} // namespace

const platform::ClassInfo& MNCompositorObjectRepresentationCombinePlane::classInfo()
{
    static const platform::ClassInfo& info =
        platform::ClassBuilder<MNCompositorObjectRepresentationCombinePlane>(
            "MNCompositorObjectRepresentationCombinePlane", MNCompositorObjectRepresentationBasePlane::classInfo())
            .registerClass();
    return info;
}

MONDREL_REGISTER_CLASS_AT_LOAD(MNCompositorObjectRepresentationCombinePlane)

MNCompositorObjectRepresentationBasePlane::PlanePointer MNCompositorObjectRepresentationCombinePlane::newPlaneOfSameClass() const
{
    return std::make_shared<MNCompositorObjectRepresentationCombinePlane>();
}

void MNCompositorObjectRepresentationCombinePlane::setCommands(const CommandList& commands)
{
    const auto self = std::static_pointer_cast<MNCompositorObjectRepresentationCombinePlane>(shared_from_this());
    m_commands = commands;
    for (const auto& command : m_commands)
        if (command)
            command->setCombinePlane(self);
    recordChange();
}

void MNCompositorObjectRepresentationCombinePlane::teardown()
{
    for (const auto& command : m_commands)
        if (command)
            command->teardown();
    m_commands.clear();
    MNCompositorObjectRepresentationBasePlane::teardown();
}

void MNCompositorObjectRepresentationCombinePlane::drawContentInDrawingContextIsVectorContextRenderingModeWithContentsScaleWithAlpha(
    MNBaseDrawingContext& context, bool isVectorContext, std::int32_t renderingMode, double contentsScale, double alpha)
{
    const bool layer = !(alpha >= 1) || blendMode() != 0;
    if (layer)
        context.beginTransparencyLayerWithTransparencyWithBlendModeInRect(
            alpha, blendMode(), platform::Rect(0, 0, rect().size.width, rect().size.height));
    const CommandList commands = m_commands;
    for (const auto& command : commands)
        if (command)
            command->drawCommandInDrawingContextIsVectorContextWithRenderingModeWithContentsScale(
                context, isVectorContext, renderingMode, contentsScale);
    for (auto it = commands.rbegin(); it != commands.rend(); ++it)
        if (*it)
            (*it)->resetCommandAfterDrawingAllOtherCommandsInDrawingContextIsVectorContextWithRenderingModeWithContentsScale(
                context, isVectorContext, renderingMode, contentsScale);
    if (layer)
        context.endTransparencyLayer();
}

std::shared_ptr<MNPathDescriptor> MNCompositorObjectRepresentationCombinePlane::
    approximateOutlineOfPlaneGeometricallyCorrectBailIfTooManyPointsWithFlatnessIfRequiredOnlyUseFullyOpaquePlanesOnlyConsiderPlanesToBeUsedForOutlineByObjectRepresentation(
        bool geometricallyCorrect, bool bailIfTooManyPoints, double flatness, bool onlyUseFullyOpaquePlanes,
        bool onlyConsiderPlanesToBeUsedForOutline)
{
    std::shared_ptr<MNPathDescriptor> result;
    std::shared_ptr<MNPathDescriptor> clipIn;
    std::shared_ptr<MNPathDescriptor> clipOut;
    for (const auto& command : CommandList(m_commands)) {
        const auto planes = std::dynamic_pointer_cast<PlanesCommand>(command);
        if (!planes)
            continue;
        const std::int32_t type = planes->commandType();
        auto outline = planes->
            approximateOutlineOfCommandGeometricallyCorrectBailIfTooManyPointsWithFlatnessIfRequiredOnlyUseFullyOpaquePlanesOnlyConsiderPlanesToBeUsedForOutlineByObjectRepresentation(
                geometricallyCorrect, bailIfTooManyPoints, flatness,
                type == PlanesCommand::kClipIn && onlyUseFullyOpaquePlanes, onlyConsiderPlanesToBeUsedForOutline);
        if (!outline)
            continue;
        if (type == PlanesCommand::kDraw) {
            if (clipIn)
                outline = flattened(outline, flatness)->pathDescriptorByIntersectingPathDescriptor(clipIn);
            if (clipOut && outline)
                outline = flattened(outline, flatness)->pathDescriptorBySubstractingPathDescriptor(clipOut);
            if (!outline)
                continue;
            if (!result)
                result = outline;
            else if (geometricallyCorrect)
                result = flattened(result, flatness)->pathDescriptorByAddingPathDescriptor(flattened(outline, flatness));
            else
                result = result->pathDescriptorByFakeAddingPathDescriptor(outline);
        } else if (type == PlanesCommand::kClipIn) {
            clipIn = clipIn ? flattened(clipIn, flatness)->pathDescriptorByIntersectingPathDescriptor(flattened(outline, flatness))
                            : flattened(outline, flatness);
        } else if (type == PlanesCommand::kClipOut) {
            clipOut = clipOut ? flattened(clipOut, flatness)->pathDescriptorByAddingPathDescriptor(flattened(outline, flatness))
                              : flattened(outline, flatness);
        }
        if (bailIfTooManyPoints && pointCount(result) > PlanesCommand::kMaximumOutlinePoints)
            return MNPathDescriptor::create(platform::Path::fromRect(rect()));
    }
    return result;
}

std::optional<MNCompositorObjectRepresentationBasePlane::PlaneList>
MNCompositorObjectRepresentationCombinePlane::planesToUseToApproximateOutlineBySubstitutingSelfWithRepresentingPlanes(bool substitute)
{
    bool clipInSeen = false;
    bool fallback = false;
    for (const auto& command : CommandList(m_commands)) {
        if (std::dynamic_pointer_cast<MNCompositorObjectRepresentationCombinePlaneImageClipCommand>(command)) {
            if (!clipInSeen)
                fallback = true;
            continue;
        }
        const auto planes = std::dynamic_pointer_cast<PlanesCommand>(command);
        if (!planes)
            continue;
        bool allSubstitute = true;
        for (const auto& plane : planes->planes()) {
            const auto substitutes =
                plane->planesToUseToApproximateOutlineBySubstitutingSelfWithRepresentingPlanes(substitute);
            if (!substitutes || substitutes->empty()) {
                allSubstitute = false;
                break;
            }
        }
        if (!allSubstitute) {
            if (!clipInSeen)
                fallback = true;
        } else if (!fallback && planes->commandType() == PlanesCommand::kClipIn) {
            clipInSeen = true;
        }
    }
    if (!clipInSeen && fallback)
        return MNCompositorObjectRepresentationBasePlane::planesToUseToApproximateOutlineBySubstitutingSelfWithRepresentingPlanes(
            substitute);
    return PlaneList{std::static_pointer_cast<MNCompositorObjectRepresentationBasePlane>(shared_from_this())};
}

MNCompositorObjectRepresentationBasePlane::PlanePointer MNCompositorObjectRepresentationCombinePlane::copyToBeUsedForDelegates()
{
    auto copy = std::static_pointer_cast<MNCompositorObjectRepresentationCombinePlane>(
        MNCompositorObjectRepresentationBasePlane::copyToBeUsedForDelegates());
    CommandList commands;
    for (const auto& command : m_commands)
        if (command)
            commands.push_back(command->copyToBeUsedForDelegates());
    copy->setCommands(commands);
    return copy;
}

void MNCompositorObjectRepresentationCombinePlane::optimizeForOptimizationMode(std::int32_t mode)
{
    for (const auto& command : CommandList(m_commands))
        if (command)
            command->optimizeForOptimizationMode(mode);
}
